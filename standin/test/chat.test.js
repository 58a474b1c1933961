'use strict';
// The chat server spoken to in its own wire form (socket.io 0.9 over XHR
// polling and raw upgrades), so the token checks are seen from outside.
const test = require('node:test');
const assert = require('node:assert');
const http = require('node:http');
const net = require('node:net');
const { createServer } = require('../lib/app');
const chatService = require('../services/chat');

async function withChat(fn, options = {}) {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const api = `http://127.0.0.1:${server.address().port}/`;
  const stop = await chatService.start({ state: server.state, server, args: { options }, baseUrl: api });
  const chat = `http://127.0.0.1:${server.state.chat.port}`;
  try {
    await fn({ api, chat, state: server.state });
  } finally {
    await stop();
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  }
}

async function control(api, path, body) {
  const res = await fetch(`${api}__test/chat/${path}`, { method: 'POST', body: JSON.stringify(body) });
  return (await res.json()).response;
}

const FRAME = '\ufffd';
function packetsOf(body) {
  if (!body.startsWith(FRAME)) return body ? [body] : [];
  const packets = [];
  let rest = body;
  while (rest.startsWith(FRAME)) {
    const end = rest.indexOf(FRAME, 1);
    const length = Number(rest.slice(1, end));
    packets.push(rest.slice(end + 1, end + 1 + length));
    rest = rest.slice(end + 1 + length);
  }
  return packets;
}

async function handshake(chat, cookie) {
  const res = await fetch(`${chat}/socket.io/1/?t=${Date.now()}`, { headers: cookie ? { Cookie: cookie } : {} });
  return { status: res.status, body: await res.text() };
}

async function poll(chat, sid, cookie) {
  const res = await fetch(`${chat}/socket.io/1/xhr-polling/${sid}?t=${Date.now()}`, { headers: { Cookie: cookie } });
  return packetsOf(await res.text());
}

async function send(chat, sid, cookie, packet) {
  await fetch(`${chat}/socket.io/1/xhr-polling/${sid}?t=${Date.now()}`, { method: 'POST', headers: { Cookie: cookie }, body: packet });
}

async function pollUntil(chat, sid, cookie, predicate) {
  for (let i = 0; i < 10; i++) {
    const found = (await poll(chat, sid, cookie)).find(predicate);
    if (found) return found;
  }
  return undefined;
}

test('the handshake wants a room token issued for some room', async () => {
  await withChat(async ({ api, chat }) => {
    await control(api, 'token', { roomId: '1001', token: 'tok-a', userId: 10101 });
    const cases = [
      { cookie: undefined, status: 403 },
      { cookie: 'cmk=wrong', status: 403 },
      { cookie: 'cmk=tok-a', status: 200 },
      { cookie: 'other=1; cmk=tok-a', status: 200 },
    ];
    for (const c of cases) {
      const reply = await handshake(chat, c.cookie);
      assert.strictEqual(reply.status, c.status, String(c.cookie));
      if (c.status === 200) assert.match(reply.body, /^[^:]+:\d+:\d+:websocket,.*xhr-polling/);
    }
  });
});

test('enter answers with the user count; requests get their _response', async () => {
  await withChat(async ({ api, chat }) => {
    await control(api, 'token', { roomId: '1001', token: 'tok-a', userId: 10101 });
    const cookie = 'cmk=tok-a';
    const sid = (await handshake(chat, cookie)).body.split(':')[0];
    assert.deepStrictEqual(await poll(chat, sid, cookie), ['1::']);
    await send(chat, sid, cookie, `5:::${JSON.stringify({ name: 'enter', args: [{ roomid: '1001', uid: '7', token: 'tok-a', isPushHis: '0' }] })}`);
    const result = await pollUntil(chat, sid, cookie, (p) => p.includes('"result"'));
    const event = JSON.parse(result.slice(4));
    assert.deepStrictEqual(event.args[0], { command: 'enter', cd: 0, uc: 1, roomid: 1001 });

    await send(chat, sid, cookie, `5:::${JSON.stringify({ name: 'SendGift', args: [{ g: '3', q: 1, r: '1001', ti: '10001', _sid: 'SendGift42' }] })}`);
    const reply = await pollUntil(chat, sid, cookie, (p) => p.includes('SendGift_response'));
    assert.deepStrictEqual(JSON.parse(reply.slice(4)).args[0].body, { _sid: 'SendGift42', cd: 0, m: '' });
  });
});

test('enter with a token of another room is refused', async () => {
  await withChat(async ({ api, chat }) => {
    await control(api, 'token', { roomId: '1001', token: 'tok-a', userId: 10101 });
    await control(api, 'token', { roomId: '2002', token: 'tok-b' });
    const cookie = 'cmk=tok-b';
    const sid = (await handshake(chat, cookie)).body.split(':')[0];
    await poll(chat, sid, cookie);
    await send(chat, sid, cookie, `5:::${JSON.stringify({ name: 'enter', args: [{ roomid: '1001', uid: '7', token: 'tok-b' }] })}`);
    const result = await pollUntil(chat, sid, cookie, (p) => p.includes('"result"'));
    assert.strictEqual(JSON.parse(result.slice(4)).args[0].cd, 401);
  });
});

test('the WebSocket upgrade is refused without the cookie', async () => {
  await withChat(async ({ api, chat, state }) => {
    await control(api, 'token', { roomId: '1001', token: 'tok-a', userId: 10101 });
    const sid = (await handshake(chat, 'cmk=tok-a')).body.split(':')[0];
    const status = await new Promise((resolve) => {
      const req = http.request(`${chat}/socket.io/1/websocket/${sid}`, {
        headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13', 'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==' },
      });
      req.on('response', (res) => resolve(res.statusCode));
      req.on('upgrade', () => resolve(101));
      req.on('error', () => resolve(0));
      req.end();
    });
    assert.strictEqual(status, 403);
    assert.strictEqual(state.chat.refusedUpgrades, 1);
  });
});

test('a client resetting its upgraded socket leaves the chat server answering', async () => {
  await withChat(async ({ api, chat }) => {
    await control(api, 'token', { roomId: '1001', token: 'tok-a', userId: 10101 });
    const sid = (await handshake(chat, 'cmk=tok-a')).body.split(':')[0];
    for (const c of [{ cookie: '', status: '403' }, { cookie: 'Cookie: cmk=tok-a\r\n', status: '101' }]) {
      const socket = net.connect(Number(new URL(chat).port), '127.0.0.1');
      socket.on('error', () => {});
      await new Promise((resolve) => socket.on('connect', resolve));
      socket.write(`GET /socket.io/1/websocket/${sid} HTTP/1.1\r\nHost: chat\r\nConnection: Upgrade\r\n` +
        'Upgrade: websocket\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n' +
        `${c.cookie}\r\n`);
      const reply = await new Promise((resolve) => socket.once('data', (data) => resolve(String(data))));
      assert.strictEqual(reply.split(' ')[1], c.status);
      socket.resetAndDestroy();
      await new Promise((resolve) => socket.on('close', resolve));
      assert.strictEqual((await handshake(chat, 'cmk=tok-a')).status, 200, c.status);
    }
  });
});

test('transports offered follow the control', async () => {
  await withChat(async ({ api, chat }) => {
    await control(api, 'token', { roomId: '1', token: 't' });
    await control(api, 'transports', { transports: ['xhr-polling'] });
    assert.match((await handshake(chat, 'cmk=t')).body, /:xhr-polling$/);
    await control(api, 'transports', { transports: [] });
    assert.match((await handshake(chat, 'cmk=t')).body, /:websocket,xhr-polling$/);
  });
});

test('raw frames reach a client as they stand; handshakes can be left unanswered', async () => {
  await withChat(async ({ api, chat }) => {
    await control(api, 'token', { roomId: '1001', token: 'tok-a', userId: 10101 });
    const cookie = 'cmk=tok-a';
    const sid = (await handshake(chat, cookie)).body.split(':')[0];
    assert.deepStrictEqual(await poll(chat, sid, cookie), ['1::']);
    const sent = await control(api, 'raw', { frames: ['9::', '5:::{"name":'] });
    assert.strictEqual(sent.data.clients, 1);
    assert.deepStrictEqual(await poll(chat, sid, cookie), ['9::', '5:::{"name":']);

    await control(api, 'handshake', { hang: true });
    await assert.rejects(fetch(`${chat}/socket.io/1/?t=${Date.now()}`, {
      headers: { Cookie: cookie }, signal: AbortSignal.timeout(300),
    }));
    await control(api, 'handshake', { hang: false });
    assert.strictEqual((await handshake(chat, cookie)).status, 200);
  });
});
