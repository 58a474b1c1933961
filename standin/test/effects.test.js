'use strict';
// Gift effects: the resource list and its packs with their switches, and the
// chat server's likes, gift drops and claims.
const test = require('node:test');
const assert = require('node:assert');
const { createServer } = require('../lib/app');
const chatService = require('../services/chat');
const { withServer } = require('./helpers');

async function post(api, path, body) {
  const res = await fetch(`${api}${path}`, { method: 'POST', body: JSON.stringify(body) });
  return { status: res.status, body: await res.json() };
}

async function effectsState(api) {
  return (await (await fetch(`${api}__test/effects/state`)).json()).response.data;
}

// The names in a zip's central directory.
function zipNames(buffer) {
  const names = [];
  let at = buffer.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  if (at < 0) return null;
  let offset = buffer.readUInt32LE(at + 16);
  const count = buffer.readUInt16LE(at + 10);
  for (let i = 0; i < count; i++) {
    const length = buffer.readUInt16LE(offset + 28);
    const extra = buffer.readUInt16LE(offset + 30) + buffer.readUInt16LE(offset + 32);
    names.push(buffer.toString('utf8', offset + 46, offset + 46 + length));
    offset += 46 + length + extra;
  }
  return names;
}

test('the resource list names packs that download, and every download is recorded', async () => {
  await withServer(async (api) => {
    const reply = await fetch(`${api}__test/effects/state`);
    assert.strictEqual(reply.status, 200);
    const state = await effectsState(api);
    const time = state.times['2'];
    const pack = await fetch(`${api}packs/2/${time}.zip`);
    assert.strictEqual(pack.status, 200);
    const names = zipNames(Buffer.from(await pack.arrayBuffer()));
    assert.ok(names.includes('actor0/path.json'));
    assert.ok(names.includes('actor0/frame0.png'));
    const wrong = await fetch(`${api}packs/2/9999.zip`);
    assert.strictEqual(wrong.status, 404);
    const records = (await effectsState(api)).downloads;
    assert.deepStrictEqual(records.map((r) => [r.id, r.status]), [['2', 200], ['2', 404]]);
    assert.ok(records.every((r) => r.end >= r.start));
  });
});

test('pack switches: a 404 page, hostile names, a bomb; unknown modes are refused', async () => {
  await withServer(async (api) => {
    const { times } = await effectsState(api);
    const cases = [
      { mode: 'html404', status: 404, check: (b) => assert.match(b.toString(), /<html>/) },
      { mode: 'hostile', status: 200, check: (b) => assert.ok(zipNames(b).includes('../escaped.png')) },
      { mode: 'bomb', status: 200, check: (b) => assert.ok(b.length < 1 << 20) },
      { mode: 'folders-013', status: 200, check: (b) => assert.ok(!zipNames(b).some((n) => n.startsWith('actor2/'))) },
    ];
    for (const c of cases) {
      assert.strictEqual((await post(api, '__test/effects', { packs: { 5: c.mode } })).status, 200);
      const res = await fetch(`${api}packs/5/${times['5']}.zip`);
      assert.strictEqual(res.status, c.status, c.mode);
      c.check(Buffer.from(await res.arrayBuffer()));
    }
    assert.strictEqual((await post(api, '__test/effects', { packs: { 5: 'nonsense' } })).status, 400);
    assert.strictEqual((await post(api, '__test/effects', { list: 'nonsense' })).status, 400);
  });
});

// A socket.io client in the room, bound to a seeded user.
async function viewer(api, chatPort, roomId, userId, token) {
  await post(api, '__test/chat/token', { roomId, token, userId });
  const client = require('socket.io-client');
  const socket = client.connect(`http://127.0.0.1:${chatPort}`, {
    transports: ['websocket'], 'force new connection': true, reconnect: false,
    query: `peer=${encodeURIComponent(token)}`,
  });
  const events = [];
  socket.on('user_praised', (data) => events.push(['user_praised', data]));
  socket.on('praise_winning', (data) => events.push(['praise_winning', data]));
  socket.on('UserPraise_response', (data) => events.push(['reply', data]));
  await new Promise((resolve) => {
    socket.on('connect', () => socket.emit('enter', { roomid: roomId, uid: String(userId), token }));
    socket.on('result', resolve);
  });
  return { socket, events };
}

// The limit only ends a wait that failed: long enough for a loaded machine.
async function until(predicate, ms = 60000) {
  const started = Date.now();
  while (!predicate() && Date.now() - started < ms) await new Promise((resolve) => setTimeout(resolve, 10));
  return predicate();
}

test('likes are broadcast with the liker\'s own count; a drop goes to the liker alone and is claimed once', async () => {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const api = `http://127.0.0.1:${server.address().port}/`;
  const stop = await chatService.start({ state: server.state, server, args: { options: {} }, baseUrl: api });
  try {
    server.state.chat.peerTokens.add('liker-token');
    server.state.chat.peerTokens.add('other-token');
    const liker = await viewer(api, server.state.chat.port, '20004', 10101, 'liker-token');
    const other = await viewer(api, server.state.chat.port, '20004', 10102, 'other-token');
    await post(api, '__test/chat/praise', { dropAfter: 5 });
    liker.socket.emit('UserPraise', { c: 0, aid: '1', wt: -1, wid: 0, _sid: 'p0' });
    liker.socket.emit('UserPraise', { c: 5, aid: '1', wt: -1, wid: 0, _sid: 'p1' });
    assert.ok(await until(() => liker.events.some(([name]) => name === 'praise_winning')));
    assert.ok(await until(() => other.events.some(([name]) => name === 'user_praised')));
    const replies = liker.events.filter(([name]) => name === 'reply').map(([, data]) => data.body.cd);
    assert.strictEqual(replies[0], 6);
    assert.strictEqual(replies[1], 0);
    const praised = other.events.find(([name]) => name === 'user_praised')[1].body;
    assert.strictEqual(praised.c, 5);
    assert.deepStrictEqual(praised.m, { 10101: 5 });
    assert.ok(!other.events.some(([name]) => name === 'praise_winning'));
    const drop = liker.events.find(([name]) => name === 'praise_winning')[1].body;
    assert.match(drop.wu, /img\/drop\/\d+\.png$/);
    assert.strictEqual((await fetch(drop.pu)).status, 200);

    other.socket.emit('UserPraise', { c: 1, aid: '1', wt: drop.type, wid: drop.id, _sid: 'o1' });
    liker.socket.emit('UserPraise', { c: 1, aid: '1', wt: drop.type, wid: drop.id, _sid: 'c1' });
    liker.socket.emit('UserPraise', { c: 1, aid: '1', wt: drop.type, wid: drop.id, _sid: 'c2' });
    assert.ok(await until(() => liker.events.filter(([name]) => name === 'reply').length === 4));
    const codes = liker.events.filter(([name]) => name === 'reply').map(([, data]) => data.body.cd);
    assert.deepStrictEqual(codes.slice(2), [0, 8]);
    const state = (await (await fetch(`${api}__test/chat/state`)).json()).response.data;
    assert.deepStrictEqual(state.claims.map((c) => [c.userId, c.id]), [['10101', drop.id]]);
    liker.socket.disconnect();
    other.socket.disconnect();
  } finally {
    await stop();
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  }
});

test('a like count beyond what one user can tap is refused, broadcast to nobody and wins nothing', async () => {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const api = `http://127.0.0.1:${server.address().port}/`;
  const stop = await chatService.start({ state: server.state, server, args: { options: {} }, baseUrl: api });
  try {
    server.state.chat.peerTokens.add('liker-token');
    server.state.chat.peerTokens.add('other-token');
    const liker = await viewer(api, server.state.chat.port, '20004', 10101, 'liker-token');
    const other = await viewer(api, server.state.chat.port, '20004', 10102, 'other-token');
    // A budget of 10 that hardly refills while the test runs.
    assert.strictEqual((await post(api, '__test/chat/praise', { dropAfter: 10, mostPerSecond: 0.001, burst: 10 })).status, 200);
    const cases = [
      { c: 1e15, cd: 9 },
      { c: 2 ** 53, cd: 9 },
      { c: 11, cd: 9 },
      { c: 4, cd: 0 },
      { c: 6, cd: 0 },  // the budget's last six
      { c: 1, cd: 9 },  // nothing left
      { c: 1, cd: 8, wt: 2, wid: 999 },  // a claim is one like, outside the budget, but names no drop
      { c: 5, cd: 9, wt: 2, wid: 999 },  // a claim of more than one like
    ];
    cases.forEach((c, i) => liker.socket.emit('UserPraise', { c: c.c, aid: '1', wt: c.wt || -1, wid: c.wid || 0, _sid: `u${i}` }));
    assert.ok(await until(() => liker.events.filter(([name]) => name === 'reply').length === cases.length));
    const codes = liker.events.filter(([name]) => name === 'reply').map(([, data]) => data.body.cd);
    assert.deepStrictEqual(codes, cases.map((c) => c.cd));
    assert.ok(await until(() => other.events.filter(([name]) => name === 'user_praised').length === 2));
    const counts = other.events.filter(([name]) => name === 'user_praised').map(([, data]) => data.body.c);
    assert.deepStrictEqual(counts, [4, 6]);
    // Ten accepted likes win the one drop; the refused ones counted for nothing.
    assert.strictEqual(liker.events.filter(([name]) => name === 'praise_winning').length, 1);
    assert.strictEqual((await post(api, '__test/chat/praise', { dropAfter: 10, burst: 0 })).status, 400);
    liker.socket.disconnect();
    other.socket.disconnect();
  } finally {
    await stop();
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  }
});
