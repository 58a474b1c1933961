'use strict';
// A post's detail at the stand-in: the seeded posts A, B and D of 星光小鹿's
// group, the detail reply, the pages of likes, comments and sponsorships, all
// comments, and the writes of the detail screen refused with their reason.
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

const ANCHOR = 10001; // 星光小鹿
const WANG = 10101;   // 看客老王, a follower with 8,800 coins
const JIA = 10231;    // 观众甲
const YI = 10232;     // 观众乙: follows nobody, no coins

async function signIn(base, userId) {
  const reply = await (await fetch(`${base}__test/sign-in?userId=${userId}`, { method: 'POST' })).json();
  const { token, secretKey } = reply.response.data;
  let nonce = 0;
  const call = (method) => (path, query = {}) => {
    const url = new URL(`${base}${path}`);
    for (const [key, value] of Object.entries(query)) url.searchParams.set(key, String(value));
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(url.searchParams), secretKey);
    const authorization = `MAC id=${token},ts=${ts},nonce=${nonce++},mac=${mac}`;
    return fetch(url, { method, headers: { authorization } }).then((r) => r.json()).then((j) => j.response);
  };
  return { get: call('GET'), post: call('POST') };
}

async function hook(base, path, body) {
  const init = body === undefined ? {} : { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) };
  return (await (await fetch(`${base}${path}`, init)).json()).response.data;
}

const actions = async (base) => (await hook(base, '__test/room/state')).actions;
const coins = async (base, uid) => (await hook(base, `__test/room/state?uid=${uid}`)).coins;
const seeds = (base) => hook(base, '__test/fw/seeds');

// Every page of a post's list, following "lid" from "-1"; the replies in order.
async function allPages(who, path, post) {
  const pages = [];
  let lid = '-1';
  for (;;) {
    const reply = await who.get(path, { bid: post.bid, aid: post.aid, lid, type: post.type });
    assert.strictEqual(reply.code, 'SUCCESS', `${path} lid ${lid}`);
    pages.push(reply.data);
    const items = Array.isArray(reply.data.items) ? reply.data.items : reply.data.items.cs;
    const more = reply.data.hasNext === true || reply.data.hasNext === 'true';
    if (!more) return pages;
    lid = items[items.length - 1].id;
  }
}

const rowsOf = (page) => (Array.isArray(page.items) ? page.items : page.items.cs);

test('the seeds: post A, post B and the deleted post D, and what the detail reply carries', async () => {
  await withServer(async (base) => {
    const { A, B, D } = await seeds(base);
    assert.deepStrictEqual([A.pictures, A.comments, A.likes, A.sponsors, A.deleted], [3, 45, 23, 3, false]);
    assert.deepStrictEqual([B.pictures, B.sponsors, B.deleted], [12, 6, false]);
    assert.strictEqual(D.deleted, true);
    const wang = await signIn(base, WANG);
    const a = (await wang.get('v1/fw/feed_detail', { eid: A.fid, etype: 1 })).data;
    assert.strictEqual(a.content, '今晚八点见');
    assert.deepStrictEqual([a.ln, a.cn, a.spNum, a.pics.length], [23, 45, 3, 3]);
    assert.deepStrictEqual([a.isLiked, a.allowReward, a.postUid], [false, true, String(ANCHOR)]);
    assert.strictEqual(a.cs.filter((c) => c.uid === String(WANG)).length, 3);
    assert.strictEqual(a.cs.filter((c) => c.uid === String(JIA)).length, 1);
    assert.ok(Array.isArray(a.lcs) && a.sps.length === 3 && a.spl.length === 3);
    // The sponsors rank 20, 10, 5: a sponsorship of 3 takes the fourth seat.
    assert.deepStrictEqual(a.spl.map((s) => s.q).sort((x, y) => y - x), [20, 10, 5]);
    const b = (await wang.get('v1/fw/feed_detail', { eid: B.fid, etype: 1 })).data;
    assert.deepStrictEqual([b.pics.length, b.spl.length, Math.max(...b.spl.map((s) => s.q))], [12, 6, 12345]);
    assert.strictEqual((await wang.get('v1/fw/feed_detail', { eid: D.fid, etype: 1 })).code, 'DATA_DEL');
    // The detail page names the post by its business id: the same reply, and D still gone.
    const byBid = (await wang.get('v1/fw/feed_detail', { eid: A.bid, etype: 1 })).data;
    assert.deepStrictEqual([byBid.fid, byBid.bid, byBid.cn], [A.fid, A.bid, 45]);
    assert.strictEqual((await wang.get('v1/fw/feed_detail', { eid: D.bid, etype: 1 })).code, 'DATA_DEL');
    // A and B are the newest posts of the group's wall; D is not on it.
    const wall = (await wang.get('v3/fw/fds', { aid: ANCHOR, lid: '-1', pageNo: 1 })).data.items.filter((i) => i.type === 1);
    assert.deepStrictEqual(wall.slice(0, 2).map((i) => i.fid), [A.fid, B.fid]);
    assert.ok(!wall.some((i) => i.fid === D.fid));
    // The caller's own like shows once taken.
    assert.strictEqual((await wang.post('v1/fw/pub_like', { aid: ANCHOR, bid: A.bid, type: 1 })).code, 'SUCCESS');
    const liked = (await wang.get('v1/fw/feed_detail', { eid: A.fid, etype: 1 })).data;
    assert.deepStrictEqual([liked.isLiked, liked.liked, liked.ln], [true, true, 24]);
  });
});

test('likes, comments and sponsorships come in pages of twenty, newest first, "lid" the last id shown', async () => {
  await withServer(async (base) => {
    const { A, B, D } = await seeds(base);
    const wang = await signIn(base, WANG);
    const cases = [
      // [path, post, page sizes, the flag's form, the time of a row]
      ['v1/fw/scan_comments', A, [20, 20, 5], 'boolean', (r) => r.tt],
      ['v1/fw/scan_likes', A, [20, 3], 'string', (r) => r.tt],
      ['v1/fw/scan_sponsor', B, [6], 'boolean', (r) => r.t],
    ];
    for (const [path, post, sizes, form, timeOf] of cases) {
      const pages = await allPages(wang, path, post);
      assert.deepStrictEqual(pages.map((p) => rowsOf(p).length), sizes, path);
      assert.deepStrictEqual(pages.map((p) => p.hasNext),
        sizes.map((_, k) => (form === 'string' ? String(k < sizes.length - 1) : k < sizes.length - 1)), path);
      const rows = pages.flatMap(rowsOf);
      assert.strictEqual(new Set(rows.map((r) => r.id)).size, rows.length, `${path}: no row twice`);
      for (let k = 1; k < rows.length; k++) assert.ok(timeOf(rows[k - 1]) >= timeOf(rows[k]), `${path}: newest first`);
    }
    // Comments come under the post's header.
    const first = (await wang.get('v1/fw/scan_comments', { bid: A.bid, aid: ANCHOR, lid: '-1', type: 1 })).data;
    assert.deepStrictEqual([first.items.fid, first.items.bid, first.items.cn, first.items.ln, first.items.spNum],
      [A.fid, A.bid, 45, 23, 3]);
    // A new comment heads the first page; a page after a deleted comment goes on from its place.
    const sent = await wang.post('v1/fw/pub_com', { aid: ANCHOR, bid: A.bid, type: 1, content: '好看' });
    assert.strictEqual(sent.code, 'SUCCESS');
    const fresh = (await wang.get('v1/fw/scan_comments', { bid: A.bid, aid: ANCHOR, lid: '-1', type: 1 })).data;
    assert.deepStrictEqual([fresh.items.cs[0].id, fresh.items.cs[0].con, fresh.items.cn], [sent.data.id, '好看', 46]);
    const cursor = fresh.items.cs[19];
    const following = (await wang.get('v1/fw/scan_comments', { bid: A.bid, aid: ANCHOR, lid: cursor.id, type: 1 })).data.items.cs;
    if (cursor.uid === String(WANG)) {
      assert.strictEqual((await wang.post('v1/fw/del_c', { comId: cursor.id, aid: ANCHOR })).code, 'SUCCESS');
    } else {
      const anchor = await signIn(base, ANCHOR);
      assert.strictEqual((await anchor.post('v1/fw/del_c', { comId: cursor.id, aid: ANCHOR })).code, 'SUCCESS');
    }
    const afterDeleted = (await wang.get('v1/fw/scan_comments', { bid: A.bid, aid: ANCHOR, lid: cursor.id, type: 1 })).data.items.cs;
    assert.deepStrictEqual(afterDeleted.map((c) => c.id), following.map((c) => c.id));
    // What names no entry, another group or a deleted post is refused.
    const refusals = [
      ['v1/fw/scan_likes', { bid: A.bid, aid: ANCHOR, lid: '424242', type: 1 }, 'PARAM_ERROR'],
      ['v1/fw/scan_comments', { bid: A.bid, aid: 10201, lid: '-1', type: 1 }, 'DATA_NOT_EXIST'],
      ['v1/fw/scan_sponsor', { bid: D.bid, aid: ANCHOR, lid: '-1', type: 1 }, 'DATA_DEL'],
    ];
    for (const [path, query, code] of refusals) assert.strictEqual((await wang.get(path, query)).code, code, path);
  });
});

test('all comments: the post\'s header with every comment', async () => {
  await withServer(async (base) => {
    const { A, D } = await seeds(base);
    const jia = await signIn(base, JIA);
    const all = (await jia.get('v1/fw/all_comments', { fid: A.fid })).data;
    assert.deepStrictEqual([all.items.fid, all.items.cs.length, all.hasNext], [A.fid, 45, false]);
    assert.strictEqual((await jia.get('v1/fw/all_comments', { fid: D.fid })).code, 'DATA_DEL');
    assert.strictEqual((await jia.get('v1/fw/all_comments', { fid: 'nothing' })).code, 'DATA_NOT_EXIST');
  });
});

test('the detail\'s writes the server refuses change nothing and are recorded with "refused" and the reason', async () => {
  await withServer(async (base) => {
    const { A, B } = await seeds(base);
    const wang = await signIn(base, WANG);
    const yi = await signIn(base, YI);
    const anchor = await signIn(base, ANCHOR);
    const detail = async (post) => (await wang.get('v1/fw/feed_detail', { eid: post.fid, etype: 1 })).data;
    const a = await detail(A);
    const b = await detail(B);
    const wangComment = a.cs.find((c) => c.uid === String(WANG)).id;
    // The anchor's own sponsorship of A (she may sponsor, never thank herself).
    await hook(base, '__test/room/balance', { uid: ANCHOR, coins: 1000 });
    const own = await anchor.post('v1/sponsor', { fid: A.fid, q: 1 });
    assert.deepStrictEqual([own.code, own.message], ['SUCCESS', '感谢你的赞助']);
    const cases = [
      ['观众乙 deletes 看客老王\'s comment', yi, 'v1/fw/del_c', { comId: wangComment, aid: ANCHOR }, 'NO_RIGHT'],
      ['观众乙 claims rights to delete', yi, 'v1/fw/del_c', { comId: wangComment, aid: ANCHOR, role: 4, right: 255 }, 'NO_RIGHT'],
      ['a viewer kicks', wang, 'v1/fw/kick_out', { tid: JIA, aid: ANCHOR, t: 3600 }, 'NO_RIGHT'],
      ['a viewer claims rights to kick', wang, 'v1/fw/kick_out', { tid: JIA, aid: ANCHOR, t: 3600, role: 4, right: 0x80 }, 'NO_RIGHT'],
      ['a kick of 1234 s', anchor, 'v1/fw/kick_out', { tid: JIA, aid: ANCHOR, t: 1234 }, 'TIME_INVALID'],
      ['thanks by a fan', wang, 'v1/fw/sponsor_back', { fid: A.fid, srid: a.sps[0].id, code: 1 }, 'NO_RIGHT'],
      ['thanks by a fan claiming the anchor', wang, 'v1/fw/sponsor_back', { fid: A.fid, srid: a.sps[0].id, code: 1, role: 4, uid: ANCHOR }, 'NO_RIGHT'],
      ['thanks with another post\'s srid', anchor, 'v1/fw/sponsor_back', { fid: A.fid, srid: b.sps[0].id, code: 1 }, 'PARAM_ERROR'],
      ['thanks of code 0', anchor, 'v1/fw/sponsor_back', { fid: A.fid, srid: a.sps[0].id, code: 0 }, 'PARAM_ERROR'],
      ['thanks of code 4', anchor, 'v1/fw/sponsor_back', { fid: A.fid, srid: a.sps[0].id, code: 4 }, 'PARAM_ERROR'],
      ['thanks of the anchor\'s own sponsorship', anchor, 'v1/fw/sponsor_back', { fid: A.fid, srid: own.data.srid, code: 2 }, 'PARAM_ERROR'],
      ['q 0', wang, 'v1/sponsor', { fid: A.fid, q: 0 }, 'COUNT_INVALID'],
      ['q 101', wang, 'v1/sponsor', { fid: A.fid, q: 101 }, 'COUNT_INVALID'],
      ['q -1', wang, 'v1/sponsor', { fid: A.fid, q: -1 }, 'COUNT_INVALID'],
      ['q 1.5', wang, 'v1/sponsor', { fid: A.fid, q: 1.5 }, 'COUNT_INVALID'],
      ['151 units', wang, 'v1/fw/pub_com', { aid: ANCHOR, bid: A.bid, type: 1, content: '字'.repeat(151) }, 'CONTENT_INVALID'],
      ['76 emoji are 152 units', wang, 'v1/fw/pub_com', { aid: ANCHOR, bid: A.bid, type: 1, content: '😀'.repeat(76) }, 'CONTENT_INVALID'],
      ['a comment of a stranger', yi, 'v1/fw/pub_com', { aid: ANCHOR, bid: A.bid, type: 1, content: '好看' }, 'FANS_INNEED'],
    ];
    for (const [name, who, path, query, code] of cases) {
      const before = (await actions(base)).length;
      const reply = await who.post(path, query);
      assert.strictEqual(reply.code, code, name);
      const recorded = (await actions(base)).slice(before);
      assert.strictEqual(recorded.length, 1, name);
      assert.deepStrictEqual([recorded[0].action, recorded[0].taken, recorded[0].refused, recorded[0].reason],
        [path, false, true, code], name);
    }
    assert.strictEqual(await coins(base, WANG), 8800, 'a refused sponsorship takes nothing');
    const after = await detail(A);
    assert.deepStrictEqual([after.cn, after.spNum], [45, 4]);
    assert.ok(after.cs.some((c) => c.id === wangComment));
    assert.ok(after.sps.every((s) => s.status === false), 'nothing thanked');

    // Taken: 150 units either way, a sponsorship of 3, the thanks of code 2 once.
    for (const content of ['字'.repeat(150), '😀'.repeat(75)]) {
      assert.strictEqual((await wang.post('v1/fw/pub_com', { aid: ANCHOR, bid: A.bid, type: 1, content })).code, 'SUCCESS');
    }
    const sponsored = await wang.post('v1/sponsor', { fid: A.fid, q: 3 });
    assert.deepStrictEqual([sponsored.code, sponsored.message], ['SUCCESS', '感谢你的赞助']);
    assert.strictEqual(await coins(base, WANG), 8500);
    const thanks = { fid: A.fid, srid: sponsored.data.srid, code: 2 };
    assert.strictEqual((await anchor.post('v1/fw/sponsor_back', thanks)).code, 'SUCCESS');
    const held = (await actions(base)).slice(-1)[0];
    assert.deepStrictEqual([held.action, held.taken, held.code, held.srid], ['v1/fw/sponsor_back', true, '2', sponsored.data.srid]);
    assert.strictEqual((await anchor.post('v1/fw/sponsor_back', thanks)).code, 'ALREADY_THANKED');
    const thanked = (await actions(base)).slice(-1)[0];
    assert.deepStrictEqual([thanked.refused, thanked.reason], [true, 'ALREADY_THANKED']);
  });
});

test('a kicked-out fan\'s comment is refused with "你已被踢出粉丝团" until the kick-out ends', async () => {
  await withServer(async (base) => {
    const { A } = await seeds(base);
    const wang = await signIn(base, WANG);
    const anchor = await signIn(base, ANCHOR);
    const comment = () => wang.post('v1/fw/pub_com', { aid: ANCHOR, bid: A.bid, type: 1, content: '我还在' });
    assert.strictEqual((await anchor.post('v1/fw/kick_out', { tid: WANG, aid: ANCHOR, t: 86400 })).code, 'SUCCESS');
    const kick = (await actions(base)).slice(-1)[0];
    assert.deepStrictEqual([kick.action, kick.taken, kick.t, kick.tid], ['v1/fw/kick_out', true, '86400', String(WANG)]);
    const refused = await comment();
    assert.deepStrictEqual([refused.code, refused.message], ['KICKED_OUT', '你已被踢出粉丝团']);
    const recorded = (await actions(base)).slice(-1)[0];
    assert.deepStrictEqual([recorded.action, recorded.refused, recorded.reason], ['v1/fw/pub_com', true, 'KICKED_OUT']);
    await hook(base, '__test/fw/advance', { ms: 86399 * 1000 });
    assert.strictEqual((await comment()).code, 'KICKED_OUT');
    await hook(base, '__test/fw/advance', { ms: 2000 });
    assert.strictEqual((await comment()).code, 'SUCCESS');
  });
});
