'use strict';
// The fans-group world: standing from the stand-in's own records, the seeded
// feeds and their paging, and every write the server refuses, recorded with
// its reason.
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

async function signIn(base, userId) {
  const reply = await (await fetch(`${base}__test/sign-in?userId=${userId}`, { method: 'POST' })).json();
  const { token, secretKey } = reply.response.data;
  let nonce = 0;
  const call = (method) => (path, query = {}, form) => {
    const url = new URL(`${base}${path}`);
    for (const [key, value] of Object.entries(query)) url.searchParams.set(key, String(value));
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(url.searchParams), secretKey);
    const authorization = `MAC id=${token},ts=${ts},nonce=${nonce++},mac=${mac}`;
    const body = form && new URLSearchParams(form).toString();
    const headers = form ? { authorization, 'content-type': 'application/x-www-form-urlencoded' } : { authorization };
    return fetch(url, { method, headers, body }).then((r) => r.json()).then((j) => j.response);
  };
  return { get: call('GET'), post: call('POST') };
}

async function hook(base, path, body) {
  const init = body === undefined ? {} : { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) };
  return (await (await fetch(`${base}${path}`, init)).json()).response.data;
}

const follow = (base, userId, target) => fetch(`${base}__test/account/follow?userId=${userId}&targetUser=${target}`, { method: 'POST' });
const actions = async (base) => (await hook(base, '__test/room/state')).actions;
const coins = async (base, uid) => (await hook(base, `__test/room/state?uid=${uid}`)).coins;

// The first page's entries of a group as a viewer sees them.
async function firstPage(who, aid) {
  return (await who.get('v3/fw/fds', { aid, lid: '-1', pageNo: 1 })).data;
}

test('standing comes from the group\'s records: anchor, follower, administrator, stranger', async () => {
  await withServer(async (base) => {
    await follow(base, 10231, 10201);
    const cases = [
      // [user, anchor, role, right]
      [10201, 10201, 0x04, 0x01 | 0x02 | 0x04 | 0x20 | 0x80],
      [10231, 10201, 0x40, 0x01 | 0x02],
      [10211, 10201, 0, 0x20 | 0x80],
      [10221, 10201, 0, 0x20 | 0x80],
      [10232, 10201, 0, 0],
      [10211, 10001, 0, 0],
      [10001, 10001, 0x04, 0x01 | 0x02 | 0x04 | 0x20 | 0x80],
    ];
    for (const [uid, aid, role, right] of cases) {
      const who = await signIn(base, uid);
      // What a request claims about the caller counts for nothing.
      const lie = { aid, role: 0xff, right: 0xff, uid: 10201, pid: 10201 };
      const enter = (await who.get('v1/fw/enter', lie)).data;
      assert.deepStrictEqual([enter.role, enter.right], [role, right], `enter ${uid} in ${aid}`);
      assert.deepStrictEqual((await who.get('v1/fw/roles', lie)).data, { role, right }, `roles ${uid} in ${aid}`);
      // A phone number reaches only its own user.
      assert.strictEqual('phone' in enter.anchor, uid === aid, `phone ${uid} in ${aid}`);
    }
    const own = (await (await signIn(base, 10201)).get('v1/fw/enter', { aid: 10201 })).data;
    assert.strictEqual(own.anchor.phone, '13700000201');
    assert.strictEqual(own.anchor.roomId, '30001');
    assert.strictEqual((await (await signIn(base, 10231)).get('v1/fw/enter', { aid: 99999 })).code, 'USER_NOT_EXIST');
  });
});

test('the seeded feed: a notice, posts newest first in pages of ten with "lid" the cursor, a check-in board', async () => {
  await withServer(async (base) => {
    const viewer = await signIn(base, 10231);
    const page = await firstPage(viewer, 10201);
    assert.strictEqual(page.hasNext, true);
    assert.strictEqual(page.items[0].type, 7);
    assert.strictEqual(page.items[0].content, '周末现场欢迎你');
    const posts = page.items.filter((item) => item.type === 1 || item.type === 4);
    assert.strictEqual(posts.length, 10);
    for (let i = 1; i < posts.length; i++) assert.ok(posts[i - 1].tt > posts[i].tt);
    assert.deepStrictEqual(page.items.map((item) => item.type).slice(0, 4), [7, 1, 1, 6]);
    assert.ok([1, 4].includes(page.items[page.items.length - 1].type), 'a page ends in a post');
    const board = page.items.find((item) => item.type === 6);
    // At most ten fans on a board; "count" holds them all.
    assert.strictEqual(board.cis.length, 10);
    assert.deepStrictEqual([board.count, board.rank], [12, 0]);
    // The newest post: five text lines, a 2 × 2 grid, five sponsors, a reply.
    const [first, second] = posts;
    assert.strictEqual(first.content.split('\n').length, 5);
    assert.strictEqual(first.pics.length, 4);
    assert.deepStrictEqual([first.spNum, first.spl.length, first.role], [5, 5, 4]);
    assert.ok(first.cs.some((comment) => comment.tuid === '10232' && comment.tnn === '观众乙'));
    assert.strictEqual(second.cn, 12);
    const large = second.pics[0].images.find((image) => image.type === 1);
    assert.deepStrictEqual([large.width, large.height], [2000, 3000]);
    assert.match(large.url, /img\/cover\/\d+\.png\?w=2000&h=3000$/);
    const moods = posts.filter((item) => item.type === 4);
    assert.deepStrictEqual(moods.map((mood) => typeof mood.content), ['object', 'string']);
    assert.strictEqual(JSON.parse(moods[1].content).id, 5);

    const seen = new Set(posts.map((post) => post.fid));
    let lid = posts[posts.length - 1].fid;
    let pageNo = 1;
    let more = page.hasNext;
    while (more) {
      const next = (await viewer.get('v3/fw/fds', { aid: 10201, lid, pageNo: ++pageNo })).data;
      assert.ok(next.items.every((item) => item.type === 1 || item.type === 4), 'notice and board are on the first page only');
      for (const item of next.items) {
        assert.ok(!seen.has(item.fid));
        seen.add(item.fid);
      }
      lid = next.items[next.items.length - 1].fid;
      more = next.hasNext;
    }
    assert.strictEqual(seen.size, 25);
    // The older paths answer alike.
    assert.deepStrictEqual((await viewer.get('v1/fw/fds', { aid: 10201, lid: '-1', pageNo: 1 })).data.items.map((i) => i.fid),
      page.items.map((i) => i.fid));

    // 10201's picture wall holds seven; 10001's none, nor a notice or board.
    const pictures = (await viewer.get('v1/fw/fpics', { aid: 10201, lid: '-1' })).data;
    assert.strictEqual(pictures.items.length, 7);
    assert.strictEqual(pictures.hasNext, false);
    assert.strictEqual((await viewer.get('v1/fw/fpics', { aid: 10001, lid: '-1' })).data.items.length, 0);
    const other = await firstPage(viewer, 10001);
    assert.ok(other.items.every((item) => item.type === 1 || item.type === 4 || item.type === 6));
    assert.strictEqual(other.items.filter((item) => item.type !== 6).length, 10);
    const picture = await fetch(pictures.items[0].picUrl);
    assert.strictEqual(picture.status, 200);
  });
});

test('refused writes change nothing and are recorded with their reason', async () => {
  await withServer(async (base) => {
    await follow(base, 10231, 10201);
    const jia = await signIn(base, 10231);     // a follower
    const yi = await signIn(base, 10232);      // follows nobody
    const anchor = await signIn(base, 10201);
    const otherAnchor = await signIn(base, 10001);
    const admin = await signIn(base, 10211);
    const page = await firstPage(jia, 10201);
    const [first, second] = page.items.filter((item) => item.type === 1);
    const foreign = (await firstPage(otherAnchor, 10001)).items.find((item) => item.type === 1);

    const comment = await jia.post('v1/fw/pub_com', { aid: 10201, bid: first.bid, type: 1, content: '  好听！ ' });
    assert.strictEqual(comment.code, 'SUCCESS');
    const jiaComment = comment.data.id;
    await hook(base, '__test/room/balance', { uid: 10232, coins: 250 });

    const cases = [
      ['观众乙 deletes 观众甲\'s comment', yi, 'v1/fw/del_c', { comId: jiaComment, aid: 10201 }, 'NO_RIGHT'],
      ['a viewer kicks', jia, 'v1/fw/kick_out', { tid: 10232, aid: 10201, t: 3600 }, 'NO_RIGHT'],
      ['a kick of 1234 s', admin, 'v1/fw/kick_out', { tid: 10232, aid: 10201, t: 1234 }, 'TIME_INVALID'],
      ['the anchor kicked', admin, 'v1/fw/kick_out', { tid: 10201, aid: 10201, t: 3600 }, 'CANNOT_OPERATE_ANCHOR'],
      ['oneself kicked', admin, 'v1/fw/kick_out', { tid: 10211, aid: 10201, t: 3600 }, 'CANNOT_OPERATE_SELF'],
      ['another anchor deletes the post by its bid', otherAnchor, 'v1/fw/del_f', { bid: first.bid, type: 1, aid: 10001 }, 'NO_RIGHT'],
      ['claimed rights', yi, 'v1/fw/del_f', { bid: first.bid, type: 1, role: 4, right: 255, uid: 10201, pid: 10232 }, 'NO_RIGHT'],
      ['a comment of a stranger', yi, 'v1/fw/pub_com', { aid: 10201, bid: first.bid, type: 1, content: '你好' }, 'FANS_INNEED'],
      ['a stranger claiming the anchor', yi, 'v1/fw/pub_com', { aid: 10201, bid: first.bid, type: 1, content: '你好', uid: 10201, role: 4 }, 'FANS_INNEED'],
      ['151 characters', jia, 'v1/fw/pub_com', { aid: 10201, bid: first.bid, type: 1, content: '字'.repeat(151) }, 'CONTENT_INVALID'],
      ['blank text', jia, 'v1/fw/pub_com', { aid: 10201, bid: first.bid, type: 1, content: '   ' }, 'CONTENT_INVALID'],
      ['a post of another group', jia, 'v1/fw/pub_com', { aid: 10201, bid: foreign.bid, type: 1, content: '你好' }, 'DATA_NOT_EXIST'],
      ['a reply to nobody who commented', jia, 'v1/fw/pub_com', { aid: 10201, bid: first.bid, type: 1, content: '你好', toUser: 10101 }, 'TO_USER_INVALID'],
      ['q 0', yi, 'v1/sponsor', { fid: first.fid, q: 0 }, 'COUNT_INVALID'],
      ['q 101', yi, 'v1/sponsor', { fid: first.fid, q: 101 }, 'COUNT_INVALID'],
      ['q -1', yi, 'v1/sponsor', { fid: first.fid, q: -1 }, 'COUNT_INVALID'],
      ['q 3 on a short balance', yi, 'v1/sponsor', { fid: first.fid, q: 3 }, 'COIN_INNEED'],
      ['thanks by someone else', jia, 'v1/fw/sponsor_back', { fid: first.fid, srid: first.sps[1].id, code: 1 }, 'NO_RIGHT'],
      ['thanks twice', anchor, 'v1/fw/sponsor_back', { fid: first.fid, srid: first.sps[0].id, code: 1 }, 'ALREADY_THANKED'],
      ['a check-in of a stranger', yi, 'v2/fw/check_in', { aid: 10201 }, 'FANS_INNEED'],
    ];
    for (const [name, who, path, query, code] of cases) {
      const before = (await actions(base)).length;
      const reply = await who.post(path, query);
      assert.strictEqual(reply.code, code, name);
      const recorded = (await actions(base)).slice(before);
      assert.strictEqual(recorded.length, 1, name);
      assert.deepStrictEqual([recorded[0].action, recorded[0].taken, recorded[0].reason], [path, false, code], name);
    }
    assert.strictEqual(await coins(base, 10232), 250, 'a refused sponsorship takes nothing');
    const after = (await jia.get('v1/fw/feed_detail', { eid: first.fid, etype: 1 })).data;
    assert.ok(after.cs.some((c) => c.id === jiaComment));
    assert.strictEqual(after.spNum, 5);

    // Taken: a like once, a sponsorship of 2 paid from the balance, the thanks once.
    assert.strictEqual((await jia.post('v1/fw/pub_like', { aid: 10201, bid: second.bid, type: 1 })).code, 'SUCCESS');
    assert.strictEqual((await jia.post('v1/fw/pub_like', { aid: 10201, bid: second.bid, type: 1 })).code, 'ALREADY_LIKED');
    const sponsored = await yi.post('v1/sponsor', { fid: first.fid, q: 2 });
    assert.strictEqual(sponsored.code, 'SUCCESS');
    assert.ok(sponsored.message.length > 0);
    assert.strictEqual(await coins(base, 10232), 50);
    assert.strictEqual((await anchor.post('v1/fw/sponsor_back', { fid: first.fid, srid: sponsored.data.srid, code: 2 })).code, 'SUCCESS');
    const last = (await actions(base)).slice(-1)[0];
    assert.deepStrictEqual([last.action, last.taken, last.by], ['v1/fw/sponsor_back', true, 10201]);

    // The comment's author, an administrator and the anchor may delete; the post's group decides.
    assert.strictEqual((await jia.post('v1/fw/del_c', { comId: jiaComment, aid: 10001 })).code, 'SUCCESS');
    assert.strictEqual((await admin.post('v1/fw/del_f', { bid: second.bid, type: 1, aid: 10001 })).code, 'SUCCESS');
    assert.strictEqual((await jia.get('v1/fw/feed_detail', { eid: second.fid, etype: 1 })).code, 'DATA_DEL');
  });
});

test('a kicked-out fan may comment again once the kick-out ends on the group\'s clock', async () => {
  await withServer(async (base) => {
    await follow(base, 10231, 10201);
    const jia = await signIn(base, 10231);
    const admin = await signIn(base, 10211);
    const post = (await firstPage(jia, 10201)).items.find((item) => item.type === 1);
    const comment = () => jia.post('v1/fw/pub_com', { aid: 10201, bid: post.bid, type: 1, content: '我回来了' });
    const kick = await admin.post('v1/fw/kick_out', { tid: 10231, aid: 10201, t: 3600 });
    assert.strictEqual(kick.code, 'SUCCESS');
    const kicked = (await actions(base)).slice(-1)[0];
    assert.ok(kicked.until > 0 && kicked.taken);
    assert.strictEqual((await comment()).code, 'KICKED_OUT');
    await hook(base, '__test/fw/advance', { ms: 3599 * 1000 });
    assert.strictEqual((await comment()).code, 'KICKED_OUT');
    await hook(base, '__test/fw/advance', { ms: 2000 });
    assert.strictEqual((await comment()).code, 'SUCCESS');
  });
});

test('a follower checks in once a day; the rank shows in the board, the entry record and the calendar', async () => {
  await withServer(async (base) => {
    await follow(base, 10231, 10201);
    const jia = await signIn(base, 10231);
    const first = await jia.post('v2/fw/check_in', { aid: 10201 });
    assert.strictEqual(first.code, 'SUCCESS');
    assert.deepStrictEqual([first.data.type, first.data.rank, first.data.count], [6, 13, 13]);
    const again = await jia.post('v2/fw/check_in', { aid: 10201 });
    assert.deepStrictEqual([again.code, again.message], ['ALREADY_CHECKED_IN', '已签到']);
    assert.strictEqual((await jia.post('v1/fw/check_in', { aid: 10201 })).message, '已签到');
    assert.strictEqual((await jia.get('v1/fw/enter', { aid: 10201 })).data.checkRank, 13);
    const all = (await jia.get('v1/fw/check_in/all', { aid: 10201 })).data;
    assert.deepStrictEqual([all.type, all.dr, all.dc, all.mcc], [11, 13, 13, 1]);
    assert.strictEqual(all.day.length, 13);
    assert.ok(all.mr >= 1);
    // The next day on the group's clock is a new day.
    await hook(base, '__test/fw/advance', { ms: 86400 * 1000 });
    assert.strictEqual((await jia.get('v1/fw/enter', { aid: 10201 })).data.checkRank, 0);
    assert.strictEqual((await jia.post('v2/fw/check_in', { aid: 10201 })).data.rank, 1);
  });
});

test('moods come from the anchor alone; the reward price and the prompt facts', async () => {
  await withServer(async (base) => {
    await follow(base, 10231, 10201);
    const anchor = await signIn(base, 10201);
    const jia = await signIn(base, 10231);
    assert.strictEqual((await jia.post('v1/fw/send/mood', { aid: 10201, moodId: 3 }, { content: '开心' })).code, 'NO_RIGHT');
    const sent = await anchor.post('v1/fw/send/mood', { aid: 10201, moodId: 3 }, { content: ' 开心 ' });
    assert.strictEqual(sent.code, 'SUCCESS');
    const kept = (await hook(base, '__test/fw/requests')).requests.filter((r) => r.path === 'v1/fw/send/mood');
    assert.deepStrictEqual(kept.map((r) => [r.method, r.params.aid, r.params.moodId, r.params.content]),
      [['POST', '10201', '3', '开心'], ['POST', '10201', '3', ' 开心 ']]);
    const top = (await firstPage(jia, 10201)).items.find((item) => item.type === 4);
    assert.deepStrictEqual([top.fid, top.content.desc], [sent.data.fid, '开心']);
    assert.deepStrictEqual((await jia.get('v1/sponsor/pr')).data, { price: 100 });
    const prompt = (await jia.get('v1/fw/prompt_info', { aid: 10201 })).data;
    assert.deepStrictEqual(Object.keys(prompt).sort(), ['enterRank', 'firstShow', 'scanNum']);
    assert.ok(prompt.enterRank >= 1);
    // A reply of an odd shape, once.
    await hook(base, '__test/fw/reply', { path: 'v1/fw/roles', data: [1, 2] });
    assert.deepStrictEqual((await jia.get('v1/fw/roles', { aid: 10201 })).data, [1, 2]);
    assert.deepStrictEqual((await jia.get('v1/fw/roles', { aid: 10201 })).data, { role: 0x40, right: 3 });
  });
});
