'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

// A signed-in user's requests, signed as the client signs.
async function userOf(base, userId) {
  const data = (await (await fetch(`${base}__test/sign-in?userId=${userId}`, { method: 'POST' })).json()).response.data;
  let nonce = 0;
  const call = async (method, path) => {
    const url = `${base}${path}`;
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(new URL(url).searchParams), data.secretKey);
    nonce += 1;
    const res = await fetch(url, { method, headers: { authorization: `MAC id=${data.token},ts=${ts},nonce=${nonce - 1},mac=${mac}` } });
    return (await res.json()).response;
  };
  return { get: (path) => call('GET', path), post: (path) => call('POST', path) };
}

async function actions(base) {
  return (await (await fetch(`${base}__test/room/state`)).json()).response.data.actions;
}

test('his 45 follows come 20 a page with the page numbers, each row as the Me lists read it', async () => {
  await withServer(async (base) => {
    const chen = await userOf(base, 10801);
    const pages = [];
    for (const n of [1, 2, 3, 4]) pages.push((await chen.get(`v2/anchors/get?fanId=10801&pageNo=${n}&limit=20`)).data);
    assert.deepStrictEqual(pages.map((p) => p.dataList.length), [20, 20, 5, 0]);
    assert.deepStrictEqual(pages.map((p) => [p.pageNo, p.nextPageNo, p.lastPageNo]), [[1, 2, 3], [2, 3, 3], [3, 3, 3], [4, 3, 3]]);
    const rows = pages.flatMap((p) => p.dataList);
    const deer = rows.find((r) => r.userId === '10001');
    assert.strictEqual(deer.nickName, '星光小鹿');
    assert.deepStrictEqual([deer.state, deer.showType, deer.roomId, deer.relation], ['1', '1', '20001', '1']);
    assert.ok(deer.showTime > 0);
    const today = rows.find((r) => r.userId === '10811');
    assert.strictEqual(today.showType, '2');
    assert.match(today.nextShow, /^\d{4}-\d\d-\d\d 20:30:00$/);
    const now = new Date(today.timeStamp);
    const day = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
    assert.strictEqual(today.nextShow.slice(0, 10), day);
    const other = rows.find((r) => r.userId === '10812');
    assert.notStrictEqual(other.nextShow.slice(0, 10), day);
    const titled = rows.find((r) => r.userId === '10854');
    assert.deepStrictEqual([titled.showType, titled.showTitle, titled.nickName], ['3', '关注对象44的节目', '关注对象44']);
    // Followed back: 关注对象01-03.
    assert.deepStrictEqual(rows.filter((r) => r.relation === '2').map((r) => r.userId), ['10811', '10812', '10813']);
  });
});

test('relation is computed for the caller; a hidden list is refused to others only', async () => {
  await withServer(async (base) => {
    const chen = await userOf(base, 10801);
    const wang = await userOf(base, 10101);
    const fans = (await chen.get('v1/fans/get?anchorId=10801&pageNo=1&limit=20')).data;
    assert.strictEqual(fans.lastPageNo, 2);
    const second = (await chen.get('v1/fans/get?anchorId=10801&pageNo=2&limit=20')).data;
    assert.strictEqual(fans.dataList.length + second.dataList.length, 25);
    const byId = Object.fromEntries(fans.dataList.map((r) => [r.userId, r.relation]));
    assert.deepStrictEqual([byId['10802'], byId['10811'], byId['10861']], ['0', '2', '0']);
    const seenByWang = (await wang.get('v1/fans/get?anchorId=10801&pageNo=1&limit=20')).data;
    assert.ok(seenByWang.dataList.every((r) => r.relation === '0' || r.relation === '1'));
    const hidden = await chen.get('v2/anchors/get?fanId=10802&pageNo=1&limit=20');
    assert.deepStrictEqual([hidden.code, hidden.message], ['FANS_AUTH_A', 'Ta设置了关注隐私权限']);
    const zhou = await userOf(base, 10802);
    assert.strictEqual((await zhou.get('v2/anchors/get?fanId=10802&pageNo=1&limit=20')).code, 'SUCCESS');
    // The privacy switch: his own only.
    assert.strictEqual((await chen.get('v1/user/set_fanauth?flag=1&userId=10101')).code, 'NO_PERMIT');
    assert.strictEqual((await chen.get('v1/user/set_fanauth?flag=1&userId=10801')).code, 'SUCCESS');
    assert.strictEqual((await wang.get('v2/anchors/get?fanId=10801&pageNo=1&limit=20')).code, 'FANS_AUTH_A');
    assert.strictEqual((await chen.get('v2/mine/get_u')).data.info.fanAuth, '1');
    assert.strictEqual((await chen.get('v2/anchors/get?fanId=10801&pageNo=abc&limit=20')).code, 'PARAM_ERROR');
  });
});

test('private reads and writes refuse another user id and are recorded', async () => {
  await withServer(async (base) => {
    const chen = await userOf(base, 10801);
    const cases = [
      ['v3/user/visit_history?anchorId=10101&pageNo=1&limit=20'],
      ['v1/fan/black/list?fanId=10101&pageNo=1&limit=20'],
      ['v1/earn/yestoday?userId=10001'],
      ['v1/earn/total?userId=10001'],
      ['v1/user/set_fanauth?flag=0&userId=10001'],
    ];
    for (const [path] of cases) {
      const reply = await chen.get(path);
      assert.deepStrictEqual([reply.code, reply.message], ['NO_PERMIT', '无权操作'], path);
    }
    const visits = (await chen.get('v3/user/visit_history?anchorId=10801&pageNo=1&limit=20')).data;
    assert.ok(Array.isArray(visits));
    assert.strictEqual(visits.length, 12);
    const blocks = (await chen.get('v1/fan/black/list?fanId=10801&pageNo=1&limit=20')).data;
    assert.deepStrictEqual(blocks.dataList.map((r) => r.nickName), ['黑名单01', '黑名单02', '黑名单03']);
    assert.deepStrictEqual([blocks.pageNo, blocks.lastPageNo], [1, 1]);
    const recorded = (await actions(base)).filter((a) => a.by === 10801);
    assert.deepStrictEqual(recorded.slice(0, 5).map((a) => [a.taken, a.reason]), cases.map(() => [false, 'NO_PERMIT']));
    assert.ok(recorded.slice(5).every((a) => a.taken));
    assert.strictEqual(recorded[0].query.anchorId, '10101');
  });
});

test('an anchor sees his contributors; others get no rank', async () => {
  await withServer(async (base) => {
    const deer = await userOf(base, 10001);
    const yesterday = (await deer.get('v1/earn/yestoday?userId=10001')).data.rank;
    assert.deepStrictEqual(yesterday.map((r) => [r.nickName, r.coins]), [['看客老王', '1234567'], ['追星小陈', '88']]);
    assert.strictEqual((await deer.get('v1/earn/total?userId=10001')).data.rank.length, 5);
    const info = (await deer.get('v2/mine/get_u')).data.info;
    assert.deepStrictEqual([info.yEarnings, info.tEarnings], [5200, 880000]);
    const chen = await userOf(base, 10801);
    assert.deepStrictEqual((await chen.get('v1/earn/total?userId=10801')).data, {});
  });
});

test('follow answers the new relation as "code"; att answers the row', async () => {
  await withServer(async (base) => {
    const chen = await userOf(base, 10801);
    assert.strictEqual((await chen.post('v2/attention/attios?id=10861&rid=0')).data.code, 2);
    assert.strictEqual((await chen.post('v2/attention/attios?id=10101&rid=0')).data.code, 1);
    const att = (await chen.post('v1/attention/att?id=10862')).data;
    assert.deepStrictEqual(att.dataList.map((r) => [r.userId, r.relation]), [['10862', '2']]);
    const recorded = (await actions(base)).filter((a) => a.action === 'v2/attention/attios');
    assert.deepStrictEqual(recorded.map((a) => a.query.id), ['10861', '10101']);
  });
});

test('sign-ups skip the seeded ids', async () => {
  const { people, newUser } = require('../lib/accounts');
  const state = {};
  const world = people(state);
  world.nextUserId = 10800;
  assert.strictEqual(newUser(state, {}).id, 10800);
  assert.strictEqual(newUser(state, {}).id, 10803);
});
