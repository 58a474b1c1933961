'use strict';
// The simulated social SDK's shares: what the simulator records and answers,
// and the claims a room report may make on a completed share.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { withServer } = require('./helpers');
const claims = require('../lib/share-claims');

test('shares are recorded and answered by code or, for QQ, by link', async () => {
  await withServer(async (base, server) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-share-'));
    const socketPath = path.join(dir, 'app.sock');
    const lines = [];
    const app = net.createServer((c) => {
      let buffer = '';
      c.on('data', (chunk) => { buffer += chunk; });
      c.on('end', () => { lines.push(...buffer.split('\n').filter(Boolean).map((l) => JSON.parse(l))); });
    });
    await new Promise((resolve) => app.listen(socketPath, resolve));
    const share = async (fields) => (await (await fetch(`${base}sim/share`, {
      method: 'POST', body: JSON.stringify({ socket: socketPath, ...fields }),
    })).json()).response.data;
    try {
      assert.deepStrictEqual(await share({ platform: 'wxsession', title: 'T', text: 'X', link: 'https://l', messageType: '4' }),
        { responseCode: 200 });
      await fetch(`${base}__test/sim/next?platform=share&outcome=cancel`, { method: 'POST' });
      assert.deepStrictEqual(await share({ platform: 'sina' }), { responseCode: 5005 });
      await fetch(`${base}__test/sim/next?platform=share&outcome=cancel`, { method: 'POST' });
      assert.deepStrictEqual(await share({ platform: 'qq' }), { byLink: true });
      assert.deepStrictEqual(await share({ platform: 'qzone' }), { byLink: true });
      const links = lines.filter((l) => l.url).map((l) => l.url);
      assert.deepStrictEqual(links, [
        'tencent100000001://qqauth.example.invalid/share/cancel',
        'tencent100000001://response_from_qq?source=qq&source_scheme=mqqapi&error=0',
      ]);
      const log = (await (await fetch(`${base}__test/sim/log`)).json()).response.data.log;
      const shares = log.filter((e) => e.kind === 'share');
      assert.deepStrictEqual(shares.map((e) => e.platform), ['wxsession', 'sina', 'qq', 'qzone']);
      assert.strictEqual(shares[0].messageType, '4');
      // Completed: wxsession and qzone, each claimable once.
      assert.strictEqual(claims.claim(server.state, '1'), false);
      assert.strictEqual(claims.claim(server.state, '5'), true);
      assert.strictEqual(claims.claim(server.state, '5'), false);
      assert.strictEqual(claims.claim(server.state, '3'), true);
    } finally {
      app.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
