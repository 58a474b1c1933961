'use strict';
// The stand-in's guardians and honor boards, met around the client: signed
// HTTP calls and raw socket.io 0.9 peers. Refusals change nothing; a
// purchase is checked and charged in one step, whatever arrives at once.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const standin = path.join(__dirname, '..', '..', 'standin');
const io = require(path.join(standin, 'node_modules', 'socket.io-client'));
const { signedValues, computeMac } = require(path.join(standin, 'lib', 'signature'));
const { withChat } = require(path.join(standin, 'test', 'helpers'));

const SHOW = '20001';       // anchor 星光小鹿 (10001)
const FULL = '20002';       // anchor 夜曲阿城 (10002), 32 guardians
const STAR = 10001;
const NIGHT = 10002;
const WANG = 10101;         // 看客老王, 8,800 coins, 3 days in 20001
const JIA = 10231;          // 观众甲, 361 days in 20001
const YI = 10232;           // 观众乙, 0 coins
const FIRST_SEAT = 10401;   // 守护者01, guards 20002

async function post(api, route, body) {
  const res = await fetch(`${api}${route}`, { method: 'POST', body: JSON.stringify(body) });
  return (await res.json()).response;
}

async function get(api, route) {
  return (await (await fetch(`${api}${route}`)).json()).response;
}

// A signed-in user's calls, signed as the client signs them.
async function user(api, userId) {
  const data = (await post(api, `__test/sign-in?userId=${userId}`, {})).data;
  let nonce = 0;
  const call = async (method, route, query = {}) => {
    const url = new URL(`${api}${route}`);
    for (const [k, v] of Object.entries(query)) url.searchParams.set(k, String(v));
    const ts = Math.floor(Date.now() / 1000);
    const n = nonce++ % 10000;
    const mac = computeMac(ts, n, signedValues(url.searchParams), data.secretKey);
    const res = await fetch(url, { method, headers: { authorization: `MAC id=${data.token},ts=${ts},nonce=${n},mac=${mac}` } });
    return (await res.json()).response;
  };
  return { post: (route, query) => call('POST', route, query), get: (route, query) => call('GET', route, query) };
}

async function coinsOf(api, uid) {
  return (await get(api, `__test/room/state?uid=${uid}&rid=${SHOW}`)).data.coins;
}

async function setCoins(api, uid, coins) {
  await post(api, '__test/room/balance', { uid, coins });
}

async function peer(api, port, roomId, userId) {
  const token = `tok-${roomId}-${userId}-${Math.random()}`;
  await post(api, '__test/chat/token', { roomId, token, userId });
  const socket = io.connect(`http://127.0.0.1:${port}`, { transports: ['websocket'], 'force new connection': true, reconnect: false });
  const updates = [];
  const waiting = [];
  socket.on('psUpdate', (data) => {
    updates.push(data);
    while (waiting.length) waiting.shift()();
  });
  await new Promise((resolve) => {
    socket.on('connect', () => socket.emit('enter', { roomid: roomId, uid: String(userId), token, isPushHis: '0' }));
    socket.on('result', resolve);
  });
  // The next update after `count` have arrived.
  const update = (count) => new Promise((resolve) => {
    const check = () => (updates.length > count ? resolve(updates[count]) : waiting.push(check));
    check();
  });
  return { socket, updates, update };
}

test('"PatronSaint" answers its own room with the live guardians in purchase order, and another room not at all', async () => {
  await withChat(async ({ api, port }) => {
    const yi = await peer(api, port, SHOW, YI);
    yi.socket.emit('PatronSaint', { rid: FULL });
    yi.socket.emit('PatronSaint', { rid: SHOW });
    const reply = await yi.update(0);
    assert.strictEqual(reply.roomid, 20001);
    const list = reply.body.list;
    assert.deepStrictEqual(list.map((g) => [g.u, g.n, g.i, g.ld, g.io]), [['10101', '看客老王', 0, 3, 0], ['10231', '观众甲', 1, 361, 0]]);
    assert.match(list[0].f, /img\/avatar\/10101\.png$/);
    for (const key of ['u', 'i', 'l', 'f', 'io', 'ld', 'lh', 'n']) assert.ok(key in list[0], key);
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.strictEqual(yi.updates.length, 1, 'the other room was not answered');
    // A guardian's socket entering is announced, with him in the room.
    const wang = await peer(api, port, SHOW, WANG);
    assert.deepStrictEqual((await yi.update(1)).body.list.map((g) => g.io), [1, 0]);
    yi.socket.disconnect();

    const seats = await peer(api, port, FULL, YI);
    seats.socket.emit('PatronSaint', { rid: FULL });
    const full = (await seats.update(0)).body.list;
    assert.strictEqual(full.length, 32);
    assert.strictEqual(full.filter((g) => g.io).length, 5);
    assert.strictEqual(full[0].n, '守护者01');
    wang.socket.disconnect();
    seats.socket.disconnect();
  });
});

test('every refused purchase names its reason, in order, and takes nothing', async () => {
  await withChat(async ({ api }) => {
    const wang = await user(api, WANG);
    const jia = await user(api, JIA);
    const star = await user(api, STAR);
    const seat = await user(api, FIRST_SEAT);
    const yi = await user(api, YI);
    await setCoins(api, JIA, 100000);
    await setCoins(api, FIRST_SEAT, 100000);
    await setCoins(api, STAR, 100000);
    await setCoins(api, WANG, 4999);
    const cases = [
      [wang, WANG, 'v2/room/patronsaint/buy', { anchorId: STAR, count: 2 }, '参数错误'],
      [wang, WANG, 'v2/room/patronsaint/buy', { anchorId: STAR, count: 0 }, '参数错误'],
      [wang, WANG, 'v2/room/patronsaint/buy', { anchorId: STAR, count: '3a' }, '参数错误'],
      [wang, WANG, 'v2/room/patronsaint/buy', { anchorId: STAR }, '参数错误'],
      [wang, WANG, 'v2/room/patronsaint/buy', { anchorId: 99999, count: 1 }, '主播不存在'],
      [wang, WANG, 'v2/room/patronsaint/buy', { anchorId: WANG, count: 1 }, '主播不存在'],
      [star, STAR, 'v2/room/patronsaint/buy', { anchorId: STAR, count: 1 }, '不能购买自己的守护'],
      [star, STAR, 'v1/room/patronsaint/buy', { anchorId: STAR }, '不能购买自己的守护'],
      [jia, JIA, 'v2/room/patronsaint/buy', { anchorId: STAR, count: 12 }, '最长只可守护24个月'],
      [wang, WANG, 'v2/room/patronsaint/buy', { anchorId: NIGHT, count: 1 }, '守护席位已满'],
      [wang, WANG, 'v1/room/patronsaint/buy', { anchorId: NIGHT }, '守护席位已满'],
      [yi, YI, 'v2/room/patronsaint/buy', { anchorId: STAR, count: 1 }, '余额不足'],
      [wang, WANG, 'v2/room/patronsaint/buy', { anchorId: STAR, count: 12 }, '余额不足'],
    ];
    for (const [who, uid, route, query, message] of cases) {
      const before = await coinsOf(api, uid);
      const reply = await who.post(route, query);
      assert.strictEqual(reply.message, message, `${route} ${JSON.stringify(query)}`);
      assert.strictEqual(await coinsOf(api, uid), before, 'nothing was taken');
    }
    // The same people where the rule lets them: an extension in a full room, 6 more months on 361 days.
    assert.deepStrictEqual((await seat.post('v2/room/patronsaint/buy', { anchorId: NIGHT, count: 1 })).data.coins, 99500);
    assert.deepStrictEqual((await jia.post('v2/room/patronsaint/buy', { anchorId: STAR, count: 6 })).data.coins, 97000);
    const list = (await get(api, `__test/guardian/state?rid=${SHOW}`)).data.list;
    assert.strictEqual(list.find((g) => g.u === String(JIA)).ld, 541);
  });
});

test('a guardian on the last day of his term extends in a full room; a newcomer is still refused', async () => {
  await withChat(async ({ api }) => {
    const seat = await user(api, FIRST_SEAT);
    const wang = await user(api, WANG);
    await setCoins(api, FIRST_SEAT, 100000);
    await setCoins(api, WANG, 100000);
    // Hours left: 0 whole days, still in the list.
    await post(api, '__test/guardian/set', { rid: FULL, uid: FIRST_SEAT, days: 0.02 });
    let list = (await get(api, `__test/guardian/state?rid=${FULL}`)).data.list;
    assert.strictEqual(list.length, 32);
    assert.strictEqual(list.find((g) => g.u === String(FIRST_SEAT)).ld, 0);
    const reply = await seat.post('v2/room/patronsaint/buy', { anchorId: NIGHT, count: 1 });
    assert.strictEqual(reply.code, 'SUCCESS', reply.message);
    assert.strictEqual(reply.data.coins, 99500);
    list = (await get(api, `__test/guardian/state?rid=${FULL}`)).data.list;
    assert.strictEqual(list.length, 32);
    assert.strictEqual(list.find((g) => g.u === String(FIRST_SEAT)).ld, 30);
    assert.strictEqual((await wang.post('v2/room/patronsaint/buy', { anchorId: NIGHT, count: 1 })).message, '守护席位已满');
  });
});

test('ten purchases at once with coins for one: one succeeds, one price is taken, one update follows', async () => {
  await withChat(async ({ api, port }) => {
    const watcher = await peer(api, port, SHOW, YI);
    await setCoins(api, WANG, 1500);
    const wang = await user(api, WANG);
    const replies = await Promise.all(Array.from({ length: 10 }, () => wang.post('v2/room/patronsaint/buy', { anchorId: STAR, count: 3 })));
    const ok = replies.filter((r) => r.code === 'SUCCESS');
    assert.strictEqual(ok.length, 1);
    assert.deepStrictEqual(ok[0].data, { months: 4, coins: 0 });
    assert.ok(replies.filter((r) => r.code !== 'SUCCESS').every((r) => r.message === '余额不足'));
    assert.strictEqual(await coinsOf(api, WANG), 0);
    const update = await watcher.update(0);
    assert.strictEqual(update.body.list.find((g) => g.u === String(WANG)).ld, 93);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.strictEqual(watcher.updates.length, 1);
    watcher.socket.disconnect();
  });
});

test('a set, an end, a guardian coming and going each announce the whole list', async () => {
  await withChat(async ({ api, port }) => {
    const watcher = await peer(api, port, SHOW, YI);
    await post(api, '__test/guardian/set', { rid: SHOW, uid: YI, days: 40, super: true });
    let list = (await watcher.update(0)).body.list;
    assert.deepStrictEqual(list.map((g) => g.u), ['10101', '10231', '10232']);
    assert.deepStrictEqual([list[2].i, list[2].ld, list[2].io], [1, 40, 1]);
    const jia = await peer(api, port, SHOW, JIA);
    list = (await watcher.update(1)).body.list;
    assert.strictEqual(list.find((g) => g.u === String(JIA)).io, 1);
    jia.socket.disconnect();
    list = (await watcher.update(2)).body.list;
    assert.strictEqual(list.find((g) => g.u === String(JIA)).io, 0);
    await post(api, '__test/guardian/set', { rid: SHOW, uid: JIA, days: 0 });
    list = (await watcher.update(3)).body.list;
    assert.deepStrictEqual(list.map((g) => g.u), ['10101', '10232']);
    watcher.socket.disconnect();
  });
});

test('the seat prompt takes an existing room once per caller', async () => {
  await withChat(async ({ api }) => {
    const yi = await user(api, YI);
    for (const [roomId, code] of [[FULL, 'SUCCESS'], [FULL, 'SUCCESS'], ['99999', 'ROOM_NOT_EXIST'], ['2000a', 'ROOM_NOT_EXIST'], ['', 'ROOM_NOT_EXIST']]) {
      assert.strictEqual((await yi.post('v1/room/patronsaint/prompt', { roomId })).code, code, roomId);
    }
    assert.deepStrictEqual((await get(api, `__test/guardian/state?rid=${FULL}`)).data.prompts, [{ rid: FULL, uid: YI }]);
  });
});

test('the boards: seeded shapes, the anchor check, unknown rooms, replaced boards and gifts adding up', async () => {
  await withChat(async ({ api }) => {
    const wang = await user(api, WANG);
    const week = (await wang.get(`v2/show/${SHOW}/top/week`)).data;
    assert.ok(Array.isArray(week));
    assert.strictEqual(week.length, 45);
    const ranks = week.map((e) => e.rank);
    assert.notDeepStrictEqual(ranks, [...ranks].sort((a, b) => a - b), 'shuffled');
    assert.deepStrictEqual(week.find((e) => e.rank === 1), { ...week.find((e) => e.rank === 1), nickName: '看客老王', coins: 1234567 });
    assert.ok(Array.isArray((await wang.get(`v2/show/${SHOW}/top/screen`)).data.data));
    const active = (await wang.get(`v2/show/${SHOW}/top/active`, { anchor: STAR })).data.data;
    assert.ok(active.every((e) => 'exp' in e && 'as' in e && 'medal' in e && !('coins' in e)));
    assert.strictEqual(active.filter((e) => 'un' in e && !('nickName' in e)).length, 1);
    for (const [route, query, code] of [
      [`v2/show/${SHOW}/top/gold`, { anchor: NIGHT }, 'PARAM_ERROR'],
      [`v2/show/${SHOW}/top/active`, {}, 'PARAM_ERROR'],
      ['v2/show/99999/top/week', {}, 'ROOM_NOT_EXIST'],
      ['v2/show/20001abc/top/week', {}, 'ROOM_NOT_EXIST'],
    ]) assert.strictEqual((await wang.get(route, query)).code, code, route);

    const before = (await wang.get(`v2/show/${SHOW}/top/gold`, { anchor: STAR })).data.find((e) => e.userId === String(WANG)).coins;
    assert.strictEqual((await wang.post('v1/gift/send', { giftId: 10, count: 2, roomId: SHOW })).code, 'SUCCESS');
    const after = (await wang.get(`v2/show/${SHOW}/top/gold`, { anchor: STAR })).data.find((e) => e.userId === String(WANG)).coins;
    assert.strictEqual(after - before, 200);
    assert.strictEqual((await wang.get(`v2/show/${SHOW}/top/screen`)).data.data.find((e) => e.userId === String(WANG)).coins, 3200);

    for (const shape of ['array', 'data', 'garbage']) {
      await post(api, '__test/honor/board', { rid: SHOW, board: 'week', entries: [{ userId: '1', rank: 1, coins: 5 }], shape });
      const data = (await wang.get(`v2/show/${SHOW}/top/week`)).data;
      const expected = { array: [{ userId: '1', rank: 1, coins: 5 }], data: { data: [{ userId: '1', rank: 1, coins: 5 }] } }[shape];
      if (expected) assert.deepStrictEqual(data, expected);
      else assert.ok(!Array.isArray(data) && !Array.isArray(data.data));
    }
  });
});
