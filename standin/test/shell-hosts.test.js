'use strict';
// The content and channel-binding hosts on their own ports: their answers by
// switch, the faults they honour and the records of what they were sent.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { withServer } = require('./helpers');
const hostsService = require('../services/shell-hosts');

async function withHosts(fn) {
  await withServer(async (base, server) => {
    const stop = await hostsService.start({ state: server.state, server });
    try {
      await fn(base, server.state.hosts);
    } finally {
      await stop();
    }
  });
}

const postJson = (url, body) => fetch(url, { method: 'POST', body: JSON.stringify(body) });
const records = async (base) => (await (await fetch(`${base}__test/hosts/records`)).json()).response.data;

test('each host listens on a loopback port of its own, not the API\'s', async () => {
  await withHosts(async (base, hosts) => {
    const apiPort = new URL(base).port;
    const ports = new Set([apiPort]);
    for (const name of ['cms', 'bind']) {
      assert.match(hosts[name], /^http:\/\/127\.0\.0\.1:\d+\/$/, name);
      ports.add(new URL(hosts[name]).port);
    }
    assert.strictEqual(ports.size, 3);
    // The old routes on the API are gone.
    for (const gone of ['cms/app/share_binding/get', 'bind'])
      assert.strictEqual((await fetch(`${base}${gone}`)).status, 404, gone);
    assert.strictEqual((await fetch(`${hosts.cms}bind`)).status, 404);
    assert.strictEqual((await fetch(`${hosts.bind}cms/app/share_binding/get`)).status, 404);
  });
});

test('the share binding answers bare JSON with the switched room id', async () => {
  await withHosts(async (base, hosts) => {
    const cases = [
      { switches: {}, answer: {} },
      { switches: { shareRoomId: '20001' }, answer: { roomId: '20001', roomType: 0 } },
      { switches: { shareRoomId: 0 }, answer: { roomId: 0, roomType: 0 } },
      { switches: { shareRoomId: '' }, answer: { roomId: '', roomType: 0 } },
    ];
    for (const c of cases) {
      await postJson(`${base}__test/shell/switches`, c.switches);
      const res = await fetch(`${hosts.cms}cms/app/share_binding/get`);
      assert.strictEqual(res.status, 200);
      assert.match(res.headers.get('content-type'), /^text\/plain/);
      const answer = JSON.parse(await res.text());
      assert.deepStrictEqual(answer, c.answer, JSON.stringify(c.switches));
      assert.strictEqual(answer.response, undefined, 'no envelope');
    }
  });
});

test('the channel binding answers a bare JSON value by switch, or fails', async () => {
  await withHosts(async (base, hosts) => {
    const cases = [
      { switches: {}, status: 200, body: JSON.stringify(hostsService.DEFAULT_BOUND_CHANNEL) },
      { switches: { bindAnswer: 'chan-77' }, status: 200, body: '"chan-77"' },
      { switches: { bindAnswer: 'error' }, status: 200, body: '"error"' },
      { switches: { bindAnswer: '' }, status: 200, body: '""' },
      { switches: { bindAnswer: 5 }, status: 200, body: '5' },
      { switches: { bindAnswer: 'FAIL' }, status: 500, body: 'down' },
    ];
    for (const c of cases) {
      await postJson(`${base}__test/shell/switches`, c.switches);
      // A base URL with its trailing "/" joined to "/bind".
      const res = await fetch(`${hosts.bind}/bind`);
      assert.strictEqual(res.status, c.status, JSON.stringify(c.switches));
      assert.strictEqual(await res.text(), c.body, JSON.stringify(c.switches));
    }
  });
});

test('both hosts record headers and query; an empty switch set clears the records', async () => {
  await withHosts(async (base, hosts) => {
    await postJson(`${base}__test/shell/switches`, {});
    await fetch(`${hosts.cms}cms/app/share_binding/get?x=1`, { headers: { info: 'client', authorization: 'QV t' } });
    await fetch(`${hosts.bind}bind`, { headers: { 'user-agent': 'quenvar-test' } });
    await fetch(`${hosts.bind}bind?cl=3`);
    let seen = await records(base);
    assert.strictEqual(seen.cms.length, 1);
    assert.deepStrictEqual(seen.cms[0].query, { x: '1' });
    assert.strictEqual(seen.cms[0].path, 'cms/app/share_binding/get');
    assert.strictEqual(seen.cms[0].headers.info, 'client');
    assert.strictEqual(seen.cms[0].headers.authorization, 'QV t');
    assert.strictEqual(seen.bind[0].headers['user-agent'], 'quenvar-test');
    assert.deepStrictEqual(seen.bind[1].query, { cl: '3' });
    await postJson(`${base}__test/shell/switches`, {});
    seen = await records(base);
    assert.deepStrictEqual(seen, { cms: [], bind: [] });
    await fetch(`${hosts.bind}bind`);
    await postJson(`${base}__test/hosts/records/clear`, {});
    assert.deepStrictEqual(await records(base), { cms: [], bind: [] });
  });
});

test('the API\'s test faults reach the hosts\' paths', async () => {
  await withHosts(async (base, hosts) => {
    await postJson(`${base}__test/fault`, { path: 'cms/app/share_binding/get', mode: 'status', status: 503, count: 1 });
    assert.strictEqual((await fetch(`${hosts.cms}cms/app/share_binding/get`)).status, 503);
    assert.strictEqual((await fetch(`${hosts.cms}cms/app/share_binding/get`)).status, 200, 'used up');
    await postJson(`${base}__test/fault`, { path: 'bind', mode: 'drop', count: 1 });
    await assert.rejects(fetch(`${hosts.bind}bind`));
    const counted = await (await fetch(`${base}__test/requests?path=bind`)).json();
    assert.strictEqual(counted.count, 1);
  });
});

test('the server names both hosts on its HOSTS line, beside the others', async () => {
  const child = spawn(process.execPath, [path.join(__dirname, '..', 'server.js'), '--port', '0'],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const line = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/^HOSTS (.*)$/m);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`exited early with ${code}`)));
  });
  const hosts = Object.fromEntries(line.trim().split(/\s+/).map((pair) => pair.split('=')));
  assert.ok(hosts.outside, line);
  for (const name of ['cms', 'bind']) {
    const res = await fetch(`${hosts[name]}${name === 'cms' ? 'cms/app/share_binding/get' : 'bind'}`);
    assert.strictEqual(res.status, 200, name);
  }
  child.kill('SIGTERM');
  assert.strictEqual(await exited, 0);
});
