'use strict';
// The stand-in's audience and votes, met around the client: signed HTTP
// calls and raw socket.io 0.9 peers. Every refused vote leaves balances and
// counts as they were; each accepted vote reaches the room.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const standin = path.join(__dirname, '..', '..', 'standin');
const io = require(path.join(standin, 'node_modules', 'socket.io-client'));
const { signedValues, computeMac } = require(path.join(standin, 'lib', 'signature'));
const { withChat } = require(path.join(standin, 'test', 'helpers'));

const SHOW = '20001';
const LIVE = '30001';
const JIA = 10231;   // 观众甲, 50,000 coins
const YI = 10232;    // 观众乙, 0 coins

async function post(api, route, body) {
  const res = await fetch(`${api}${route}`, { method: 'POST', body: JSON.stringify(body) });
  return (await res.json()).response;
}

async function get(api, route) {
  return (await (await fetch(`${api}${route}`)).json()).response;
}

async function user(api, userId) {
  const data = (await post(api, `__test/sign-in?userId=${userId}`, {})).data;
  let nonce = 0;
  const call = async (method, route, query = {}, signed = true) => {
    const url = new URL(`${api}${route}`);
    for (const [k, v] of Object.entries(query)) url.searchParams.set(k, String(v));
    const ts = Math.floor(Date.now() / 1000);
    const n = nonce++ % 10000;
    const mac = computeMac(ts, n, signedValues(url.searchParams), data.secretKey);
    const headers = signed ? { authorization: `MAC id=${data.token},ts=${ts},nonce=${n},mac=${mac}` } : {};
    const res = await fetch(url, { method, headers });
    return (await res.json()).response;
  };
  return {
    post: (route, query) => call('POST', route, query),
    get: (route, query) => call('GET', route, query),
    anonymous: (route, query) => call('POST', route, query, false),
  };
}

const coinsOf = async (api, uid) => (await get(api, `__test/room/state?uid=${uid}&rid=${LIVE}`)).data.coins;

// A viewer's socket in a room, collecting the events named.
async function peer(api, port, roomId, userId, events) {
  const token = `tok-${roomId}-${userId}-${Math.random()}`;
  await post(api, '__test/chat/token', { roomId, token, userId });
  const socket = io.connect(`http://127.0.0.1:${port}`, { transports: ['websocket'], 'force new connection': true, reconnect: false });
  const seen = [];
  const waiting = [];
  for (const name of events) {
    socket.on(name, (data) => {
      seen.push({ name, data });
      while (waiting.length) waiting.shift()();
    });
  }
  await new Promise((resolve) => {
    socket.on('connect', () => socket.emit('enter', { roomid: roomId, uid: String(userId), token, isPushHis: '0' }));
    socket.on('result', resolve);
  });
  const next = (count) => new Promise((resolve) => {
    const check = () => (seen.length > count ? resolve(seen[count]) : waiting.push(check));
    check();
  });
  return { socket, seen, next };
}

async function optionCounts(jia) {
  const counts = {};
  for (const voteId of [501, 502, 503, 504, 509]) {
    const reply = await jia.get('v1/vote/list_options', { voteId });
    for (const o of (reply.data && reply.data.options) || []) counts[o.id] = o.num;
  }
  return counts;
}

test('"v1/vote/do" refuses as a server would and takes nothing for a refusal', async () => {
  await withChat(async ({ api }) => {
    const jia = await user(api, JIA);
    const yi = await user(api, YI);
    assert.strictEqual((await jia.post('v1/vote/do', { roomId: LIVE, optionId: 5011, quantity: 1 })).message || '', '');
    // The closed vote 503 and a vote closed by the message status 9, each with an option to aim at.
    await post(api, '__test/room/vote', { roomId: LIVE, vote: { id: 503, options: [{ id: 5031, description: '甲' }] } });
    await post(api, '__test/room/vote', { roomId: LIVE, vote: { id: 509, status: 9, options: [{ id: 5091, description: '乙' }] } });
    const before = { jia: await coinsOf(api, JIA), yi: await coinsOf(api, YI), counts: await optionCounts(jia) };
    const cases = [
      [jia, { roomId: LIVE, optionId: 5031, quantity: 1 }, '投票已结束'],          // 503 closed
      [jia, { roomId: LIVE, optionId: 5091, quantity: 1 }, '投票已结束'],          // closed by status 9
      [jia, { roomId: LIVE, optionId: 5041, quantity: 1 }, '投票已结束'],          // 504 ended
      [jia, { roomId: SHOW, optionId: 5011, quantity: 1 }, '投票不存在'],          // another room
      [jia, { roomId: LIVE, optionId: 9999, quantity: 1 }, '投票不存在'],          // made up
      [jia, { roomId: LIVE, optionId: 5012, quantity: 1 }, '您已经投过票了'],      // free vote twice
      [jia, { roomId: LIVE, optionId: 5022, quantity: 0 }, '参数错误'],
      [jia, { roomId: LIVE, optionId: 5022, quantity: -1 }, '参数错误'],
      [jia, { roomId: LIVE, optionId: 5022, quantity: 1.5 }, '参数错误'],
      [jia, { roomId: LIVE, optionId: 5022, quantity: 10000 }, '参数错误'],
      [yi, { roomId: LIVE, optionId: 5021, quantity: 1 }, '余额不足'],
      [yi, { roomId: LIVE, optionId: 5011, quantity: 2 }, '参数错误'],            // free vote, quantity 2
    ];
    for (const [caller, query, message] of cases) {
      const reply = await caller.post('v1/vote/do', query);
      assert.strictEqual(reply.message, message, JSON.stringify(query));
    }
    const signedOut = await yi.anonymous('v1/vote/do', { roomId: LIVE, optionId: 5011, quantity: 1 });
    assert.notStrictEqual(signedOut.code, 0);
    assert.strictEqual((await jia.post('v1/vote/do', { roomId: LIVE, optionId: '', quantity: 1 })).message, '投票不存在');
    assert.deepStrictEqual({ jia: await coinsOf(api, JIA), yi: await coinsOf(api, YI), counts: await optionCounts(jia) }, before);
  });
});

test('a paid vote charges price times quantity and the caller sees its own votes', async () => {
  await withChat(async ({ api }) => {
    const jia = await user(api, JIA);
    assert.strictEqual((await jia.post('v1/vote/do', { roomId: LIVE, optionId: 5021, quantity: 6 })).message || '', '');
    assert.strictEqual(await coinsOf(api, JIA), 49940);
    const options = (await jia.get('v1/vote/list_options', { voteId: 502 })).data.options;
    assert.deepStrictEqual(options.map((o) => [o.id, o.num, o.quantity]), [[5021, 6, 6], [5022, 0, 0]]);
    const listed = (await jia.get('v1/vote/list_cons', { roomId: LIVE })).data.find((v) => v.id === 502);
    assert.strictEqual(listed.voted, 1);
  });
});

test('two free votes of one user sent at once: exactly one counts', async () => {
  await withChat(async ({ api }) => {
    const jia = await user(api, JIA);
    const replies = await Promise.all([5011, 5012].map((optionId) => jia.post('v1/vote/do', { roomId: LIVE, optionId, quantity: 1 })));
    assert.strictEqual(replies.filter((r) => !r.message).length, 1);
    const counts = await optionCounts(jia);
    assert.strictEqual(counts[5011] + counts[5012], 5);
  });
});

test('an accepted vote reaches a second socket of the room as "vote" with the new counts', async () => {
  await withChat(async ({ api, port }) => {
    const other = await peer(api, port, LIVE, YI, ['vote']);
    const jia = await user(api, JIA);
    await jia.post('v1/vote/do', { roomId: LIVE, optionId: 5011, quantity: 1 });
    const { data } = await other.next(0);
    assert.strictEqual(data.body.vi, 501);
    assert.strictEqual(data.body.pi, 5011);
    assert.strictEqual(data.body.u, JIA);
    assert.strictEqual(data.body.q, 5);
    assert.strictEqual(data.body.oq, 1);
    assert.deepStrictEqual(data.body.options.map((o) => [o.oi, o.q, o.pc]), [[5011, 4, 80], [5012, 1, 20]]);
    other.socket.disconnect();
  });
});

test('"__test/room/vote" changes a vote, tells the room and the server follows it', async () => {
  await withChat(async ({ api, port }) => {
    const viewer = await peer(api, port, LIVE, YI, ['voteStatus']);
    await post(api, '__test/room/vote', { roomId: LIVE, vote: { id: 501, status: 3 } });
    const { data } = await viewer.next(0);
    assert.deepStrictEqual([data.body.vi, data.body.st, data.body.v.title], [501, 3, '下一首唱什么']);
    const jia = await user(api, JIA);
    assert.strictEqual((await jia.post('v1/vote/do', { roomId: LIVE, optionId: 5011, quantity: 1 })).message, '投票已结束');
    viewer.socket.disconnect();
  });
});

test('"userlist" pages 20 at a time in the entry keys, and a foreign room gets nothing', async () => {
  await withChat(async ({ api, port }) => {
    const jia = await user(api, JIA);
    await setPending(jia);
    const viewer = await peer(api, port, LIVE, JIA, ['userlist']);
    viewer.socket.emit('userlist', { batch: 0, roomid: SHOW });
    for (const batch of [0, 1, 2, 3]) viewer.socket.emit('userlist', { batch, roomid: LIVE });
    const pages = [];
    for (let i = 0; i < 4; i += 1) pages.push((await viewer.next(i)).data);
    assert.deepStrictEqual(pages.map((p) => [p.batch, p.roomid, p.data.length]), [[0, LIVE, 20], [1, LIVE, 20], [2, LIVE, 5], [3, LIVE, 0]]);
    const first = pages[0].data[0];
    for (const key of ['uid', 'nickname', 'avtarURL', 'level', 'anchorLevel', 'muted', 'gender', 'zip', 'ontype', 'medal',
      'as', 'orid', 'authority', 'enterRoomTime', 'defaultEndpointType', 'alivetm']) assert.ok(key in first, key);
    assert.deepStrictEqual([first.uid, first.nickname, first.ontype], [JIA, '观众甲', 1]);
    const ids = pages.flatMap((p) => p.data.map((u) => u.uid));
    assert.strictEqual(new Set(ids).size, 45);
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.strictEqual(viewer.seen.length, 4, 'the other room was not answered');
    viewer.socket.disconnect();
  });
});

async function setPending(jia) {
  const reply = await jia.post('v1/room/pending', { rid: LIVE });
  assert.strictEqual(reply.message || '', '');
}
