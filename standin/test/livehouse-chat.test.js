'use strict';
// The chat server as the live-house chat meets it: senders' profiles in the
// bodies, entrances, horns, the live house's shorter lines, dear gifts
// announced twice, and the stand-in's own peer viewer.
const test = require('node:test');
const assert = require('node:assert');
const io = require('socket.io-client');
const { withChat } = require('./helpers');

async function post(api, path, body) {
  const res = await fetch(`${api}${path}`, { method: 'POST', body: JSON.stringify(body) });
  return res.json();
}

async function chatLog(api) {
  const res = await fetch(`${api}__test/chat/state`);
  return (await res.json()).response.data.log;
}

// A viewer client entering `roomId` as `userId`; collects every event it receives.
async function viewer(api, port, roomId, userId) {
  const token = `tok-${roomId}-${userId}`;
  await post(api, '__test/chat/token', { roomId, token, userId });
  const socket = io.connect(`http://127.0.0.1:${port}`, { transports: ['websocket'], 'force new connection': true, reconnect: false });
  const received = [];
  const waiters = [];
  const $emit = socket.$emit;
  socket.$emit = function collect(name, ...args) {
    received.push({ name, data: args[0] });
    for (const w of waiters.slice()) w();
    return $emit.call(this, name, ...args);
  };
  // The limit only ends a wait that failed: long enough for a loaded machine.
  const next = (predicate, ms = 60000) => new Promise((resolve, reject) => {
    const check = () => {
      const found = received.find(predicate);
      if (!found) return false;
      waiters.splice(waiters.indexOf(check), 1);
      clearTimeout(timer);
      resolve(found);
      return true;
    };
    const timer = setTimeout(() => reject(new Error('no such event')), ms);
    waiters.push(check);
    check();
  });
  socket.on('connect', () => socket.emit('enter', { roomid: roomId, uid: String(userId), token, isPushHis: '0' }));
  await next((e) => e.name === 'result');
  const request = (event, data) => new Promise((resolve) => {
    const sid = `${event}${Math.random()}`;
    socket.once(`${event}_response`, (reply) => resolve(reply.body));
    socket.emit(event, { ...data, _sid: sid });
  });
  return { socket, received, next, request };
}

const han = (n) => '字'.repeat(n);

test('a peer enters and chats: the room hears who it is', async () => {
  await withChat(async ({ api, port }) => {
    const me = await viewer(api, port, '30001', 10231);
    await post(api, '__test/chat/peer', { roomId: '30001', userId: 10232, events: [{ afterMs: 50, event: 'Chat', data: { m: '你好', ai: '10201', r: '30001' } }] });
    const enter = await me.next((e) => e.name === 'enterMessage' && e.data.body.i === '10232');
    assert.deepStrictEqual(enter.data, {
      roomid: 30001, body: { i: '10232', n: '观众乙', f: '', l: 3, al: 0, oms: ['103'], gf: 0, gd: 1 },
    });
    const line = await me.next((e) => e.name === 'chatMessage');
    assert.strictEqual(line.data.body.m, '你好');
    assert.strictEqual(line.data.body.n, '观众乙');
    const log = await chatLog(api);
    assert.ok(log.some((e) => e.event === 'Chat' && e.from === '10232' && !e.refused));
    me.socket.disconnect();
  });
});

test('live-house lines and horns stop at 30; show rooms keep 50', async () => {
  await withChat(async ({ api, port }) => {
    const house = await viewer(api, port, '30001', 10231);
    const cases = [
      { event: 'Chat', m: han(30), cd: 0 },
      { event: 'Chat', m: 'a'.repeat(61), cd: 0 },
      { event: 'Chat', m: han(31), cd: 2, text: '留言不能超过30个字' },
      { event: 'GoldHorn', m: han(31), cd: 2, text: '弹幕不能超过30个字' },
      { event: 'Chat', m: '', cd: 1, text: '留言不能为空' },
      { event: 'GoldHorn', m: '', cd: 1, text: '弹幕不能为空' },
      { event: 'Chat', m: '   ', cd: 1, text: '留言不能为空' },
      { event: 'GoldHorn', m: ' \u3000\t', cd: 1, text: '弹幕不能为空' },
      { event: 'Chat', m: '\n\u00a0\u0007', cd: 1, text: '留言不能为空' },
      { event: 'Chat', m: ' 好 ', cd: 0 },
    ];
    for (const c of cases) {
      const reply = await house.request(c.event, { m: c.m, ai: '10201', r: '30001' });
      assert.strictEqual(reply.cd, c.cd, `${c.event} ${c.m.length}`);
      if (c.text) assert.strictEqual(reply.m, c.text);
    }
    house.socket.disconnect();
    const show = await viewer(api, port, '20001', 10231);
    assert.strictEqual((await show.request('Chat', { m: han(50), ai: '10001', r: '20001' })).cd, 0);
    assert.strictEqual((await show.request('Chat', { m: han(51), ai: '10001', r: '20001' })).m, '留言不能超过50个字');
    show.socket.disconnect();
  });
});

test('a horn is charged and goes out as "hornMessage" with the profile', async () => {
  await withChat(async ({ api, port }) => {
    const me = await viewer(api, port, '30001', 10231);
    const reply = await me.request('GoldHorn', { m: '大家好' });
    assert.strictEqual(reply.cd, 0);
    const horn = await me.next((e) => e.name === 'hornMessage');
    assert.strictEqual(horn.data.body.m, '大家好');
    assert.strictEqual(horn.data.body.l, 8);
    assert.deepStrictEqual(horn.data.body.oms, ['101', '103']);
    assert.ok(!me.received.some((e) => e.name === 'horn'));
    const res = await fetch(`${api}__test/room/state?uid=10231`);
    assert.strictEqual((await res.json()).response.data.coins, 48000);
    me.socket.disconnect();
  });
});

test('gifts worth the mark are also announced as "sendBigGift"', async () => {
  await withChat(async ({ api, port }) => {
    const me = await viewer(api, port, '30001', 10231);
    // Gift "20" costs 200 coins: 49 stay below 10,000, 50 reach it.
    const cases = [{ q: 49, big: false }, { q: 50, big: true }];
    for (const c of cases) {
      me.received.length = 0;
      assert.strictEqual((await me.request('SendGift', { g: '20', q: c.q, ti: '10201', r: '30001' })).cd, 0);
      const gift = await me.next((e) => e.name === 'sendGift');
      assert.strictEqual(gift.data.body.tn, '乐队主唱阿木');
      // Whatever the room heard of the gift came before a chat line sent after it.
      assert.strictEqual((await me.request('Chat', { m: `after ${c.q}`, ai: '10201', r: '30001' })).cd, 0);
      await me.next((e) => e.name === 'chatMessage' && e.data.body.m === `after ${c.q}`);
      const big = me.received.find((e) => e.name === 'sendBigGift');
      assert.strictEqual(Boolean(big), c.big, `q ${c.q}`);
      if (big) assert.deepStrictEqual(big.data.body, { n: '观众甲', tn: '乐队主唱阿木', g: '20', q: 50, r: 0 });
    }
    await post(api, '__test/chat/big-gift', { coins: 100 });
    me.received.length = 0;
    await me.request('SendGift', { g: '20', q: 1, ti: '10201', r: '30001' });
    await me.next((e) => e.name === 'sendBigGift');
    me.socket.disconnect();
  });
});
