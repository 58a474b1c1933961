'use strict';
// Push delivery to a device's socket: order of the lines, waiting while the
// app is away, and the test hooks' checks.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { withServer } = require('./helpers');

const DEVICE = 'ab'.repeat(32);

function post(base, route, body) {
  return fetch(base + route, {
    method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body),
  }).then(async (r) => ({ status: r.status, body: await r.json() }));
}

// A listening socket that collects the lines the stand-in writes. until(n)
// resolves once n lines have come: a loaded machine delivers late, so tests
// wait for the lines, not for a time (the limit only ends a failed wait).
async function appSocket() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-links-'));
  const file = path.join(dir, 'app.sock');
  const lines = [];
  let arrived = () => {};
  const server = net.createServer((c) => {
    let buffer = '';
    c.on('data', (d) => { buffer += d; });
    c.on('end', () => {
      lines.push(...buffer.split('\n').filter(Boolean).map((l) => JSON.parse(l)));
      arrived();
    });
  });
  await new Promise((resolve) => server.listen(file, resolve));
  const until = (count) => new Promise((resolve, reject) => {
    const limit = setTimeout(() => reject(new Error(`${lines.length} of ${count} lines came`)), 60000);
    const check = () => {
      if (lines.length < count) return;
      clearTimeout(limit);
      resolve();
    };
    arrived = check;
    check();
  });
  return { file, lines, until, close: () => new Promise((resolve) => server.close(() => {
      fs.rmSync(dir, { recursive: true, force: true });
      resolve();
    })) };
}

test('a tapped push arrives between foreground and active; one in front alone', async () => {
  await withServer(async (base) => {
    const app = await appSocket();
    try {
      assert.strictEqual((await post(base, 'sim/push/register', { deviceId: DEVICE, socket: app.file })).status, 200);
      let reply = await post(base, '__test/push', { deviceId: DEVICE, payload: { link: 'qv://home' }, tapped: true });
      assert.strictEqual(reply.body.response.data.delivered, true);
      reply = await post(base, '__test/push', { deviceId: DEVICE, payload: { link: 'qv://room/1' }, tapped: false });
      assert.strictEqual(reply.body.response.data.delivered, true);
      await app.until(4);
      assert.deepStrictEqual(app.lines, [
        { event: 'foreground' }, { push: { link: 'qv://home' } }, { event: 'active' }, { push: { link: 'qv://room/1' } },
      ]);
    } finally {
      await app.close();
    }
  });
});

test('pushes wait while the app is away and go out when it registers again', async () => {
  await withServer(async (base) => {
    const reply = await post(base, '__test/push', { deviceId: DEVICE, payload: { link: 'qv://home' } });
    assert.strictEqual(reply.body.response.data.delivered, false);
    assert.strictEqual(reply.body.response.data.queued, 1);
    const app = await appSocket();
    try {
      await post(base, 'sim/push/register', { deviceId: DEVICE, socket: app.file });
      await app.until(1);
      assert.deepStrictEqual(app.lines, [{ push: { link: 'qv://home' } }]);
    } finally {
      await app.close();
    }
  });
});

test('bad device ids and payloads are refused', async () => {
  await withServer(async (base) => {
    assert.strictEqual((await post(base, 'sim/push/register', { deviceId: 'xyz' })).status, 400);
    assert.strictEqual((await post(base, '__test/push', { deviceId: DEVICE, payload: 'text' })).status, 400);
  });
});
