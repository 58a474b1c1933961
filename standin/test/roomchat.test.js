'use strict';
// The chat server as the single-anchor room's chat meets it: gift combos,
// the seeded flood, the show room's viewers and notices, medal pictures.
const test = require('node:test');
const assert = require('node:assert');
const io = require('socket.io-client');
const { withServer } = require('./helpers');
const { pngSize } = require('../lib/png');
const { signedValues, computeMac } = require('../lib/signature');
const { withChat } = require('./helpers');

async function post(api, path, body) {
  const res = await fetch(`${api}${path}`, { method: 'POST', body: JSON.stringify(body) });
  return (await res.json()).response;
}

async function viewer(api, port, roomId, userId) {
  const token = `tok-${roomId}-${userId}`;
  await post(api, '__test/chat/token', { roomId, token, userId });
  const socket = io.connect(`http://127.0.0.1:${port}`, { transports: ['websocket'], 'force new connection': true, reconnect: false });
  const received = [];
  const $emit = socket.$emit;
  socket.$emit = function collect(name, ...args) {
    received.push({ name, data: args[0] });
    return $emit.call(this, name, ...args);
  };
  await new Promise((resolve) => {
    socket.on('connect', () => socket.emit('enter', { roomid: roomId, uid: String(userId), token, isPushHis: '0' }));
    socket.on('result', resolve);
  });
  const request = (event, data) => new Promise((resolve) => {
    socket.once(`${event}_response`, (reply) => resolve(reply.body));
    socket.emit(event, { ...data, _sid: `${event}${Math.random()}` });
  });
  return { socket, received, request };
}

// The limit only ends a wait that failed: long enough for a loaded machine.
const until = async (check, ms = 60000) => {
  const end = Date.now() + ms;
  while (!check()) {
    if (Date.now() > end) throw new Error('timed out');
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
};

test('the same gift from the same sender within the window continues a combo that rises by the table', async () => {
  await withChat(async ({ api, port }) => {
    const me = await viewer(api, port, '20001', 10241);
    // A window no busy machine outlasts between two sends; past it is then
    // made by shrinking the window, so no step races the wall clock.
    await post(api, '__test/chat/combo', { windowMs: 60000, levels: [[2, 1], [3, 2], [4, 4]] });
    const gifts = () => me.received.filter((e) => e.name === 'sendGift').map((e) => [e.data.body.g, e.data.body.cn, e.data.body.cl]);
    for (const g of ['10', '10', '10', '10', '11']) assert.strictEqual((await me.request('SendGift', { g, q: 1, ti: '10001', r: '20001' })).cd, 0);
    await until(() => gifts().length === 5);
    assert.deepStrictEqual(gifts(), [['10', 1, 0], ['10', 2, 1], ['10', 3, 2], ['10', 4, 4], ['11', 1, 0]]);
    // Past the window the combo starts again.
    await post(api, '__test/chat/combo', { windowMs: 1 });
    await new Promise((resolve) => setTimeout(resolve, 20));
    await me.request('SendGift', { g: '10', q: 1, ti: '10001', r: '20001' });
    await until(() => gifts().length === 6);
    assert.deepStrictEqual(gifts()[5], ['10', 1, 0]);
    // The bodies name the sender's level and medals.
    const body = me.received.find((e) => e.name === 'sendGift').data.body;
    assert.strictEqual(body.l, 12);
    assert.deepStrictEqual(body.oms, ['101', '102', '103']);
    assert.strictEqual((await post(api, '__test/chat/combo', { levels: 'x' })).code, 'BAD_BODY');
    me.socket.disconnect();
  });
});

test('a flood holds its rate with numbered bodies and ends on a chat line', async () => {
  await withChat(async ({ api, port }) => {
    const me = await viewer(api, port, '20001', 10242);
    const started = await post(api, '__test/chat/flood', { roomId: '20001', rate: 500, seconds: 1, seed: 5 });
    assert.strictEqual(started.code, 'SUCCESS');
    const floodEvents = () => me.received.filter((e) => e.data && e.data.body && e.data.body.seq !== undefined);
    await until(() => floodEvents().length === 500);
    const events = floodEvents();
    assert.deepStrictEqual(events.map((e) => e.data.body.seq), [...Array(500).keys()]);
    assert.strictEqual(events[499].name, 'chatMessage');
    const names = new Set(events.map((e) => e.name));
    for (const name of ['chatMessage', 'enterMessage', 'sendGift', 'hornMessage']) assert.ok(names.has(name), name);
    for (const e of events.filter((x) => x.name === 'chatMessage')) {
      const han = e.data.body.m.replace(/\[[^\]]+\]/g, '');
      assert.ok(han.length >= 5 && han.length <= 40, e.data.body.m);
      assert.ok(typeof e.data.body.ts === 'number');
    }
    assert.ok(events.some((e) => e.name === 'chatMessage' && e.data.body.i === '10001'), 'the anchor speaks too');
    const state = (await (await fetch(`${api}__test/chat/state`)).json()).response.data.flood;
    assert.strictEqual(state.sent, 500);
    assert.strictEqual(state.done, true);
    assert.strictEqual(state.lastChatSeq, 499);
    // Paced by the clock, it never runs ahead of its rate (how close it keeps
    // to it on a busy machine is the benchmarks' business).
    assert.ok(state.heldRate > 0 && state.heldRate <= 500 * 1.01, `held ${state.heldRate}`);
    // The same seed gives the same stream.
    me.received.length = 0;
    await post(api, '__test/chat/flood', { roomId: '20001', rate: 500, seconds: 0.2, seed: 5 });
    await until(() => floodEvents().length === 100);
    assert.deepStrictEqual(floodEvents().slice(0, 50).map((e) => e.data.body.m), events.slice(0, 50).map((e) => e.data.body.m));
    // Stopped early, it sends no more.
    await post(api, '__test/chat/flood', { roomId: '20001', rate: 1000, seconds: 30, seed: 1 });
    await new Promise((resolve) => setTimeout(resolve, 50));
    const stopped = await post(api, '__test/chat/flood/stop', {});
    const sent = stopped.data.sent;
    await new Promise((resolve) => setTimeout(resolve, 100));
    const after = (await (await fetch(`${api}__test/chat/state`)).json()).response.data.flood;
    assert.strictEqual(after.sent, sent);
    assert.strictEqual(after.running, false);
    assert.strictEqual((await post(api, '__test/chat/flood', { roomId: '20001', rate: 0, seconds: 1 })).code, 'BAD_BODY');
    me.socket.disconnect();
  });
});

let nonce = 0;
function signed(base, creds, path) {
  const url = `${base}${path}`;
  const ts = Math.floor(Date.now() / 1000);
  nonce += 1;
  const mac = computeMac(ts, nonce, signedValues(new URL(url).searchParams), creds.secretKey);
  return fetch(url, { headers: { authorization: `MAC id=${creds.token},ts=${ts},nonce=${nonce},mac=${mac}` } });
}

test('the show room names its notices; medals come with pictures', async () => {
  await withServer(async (base) => {
    const creds = (await (await fetch(`${base}v1/token/tr`)).json()).response.data;
    const room = (await (await signed(base, creds, 'v3/show/20001/get_room_info')).json()).response.data.room;
    assert.deepStrictEqual(room.rollMsg.map((m) => m.content), ['欢迎来到小鹿的夜晚电台，文明聊天哦', '每晚八点准时开播，记得关注主播']);
    const other = (await (await signed(base, creds, 'v3/show/20002/get_room_info')).json()).response.data.room;
    assert.deepStrictEqual(other.rollMsg, []);
    const medals = (await (await signed(base, creds, 'v1/medal/list?sign=0')).json()).response.data.medalConf;
    const kinds = new Set(medals.filter((m) => m.medalId).map((m) => m.type));
    for (const raw of [10, 8, 4]) assert.ok(kinds.has(raw), `raw type ${raw}`);
    for (const medal of medals.filter((m) => m.medalId)) {
      assert.ok(medal.url.startsWith(base), medal.url);
      const picture = await fetch(medal.url);
      assert.strictEqual(picture.status, 200, medal.url);
      assert.deepStrictEqual(pngSize(Buffer.from(await picture.arrayBuffer())), { width: 56, height: 42 });
    }
  });
});
