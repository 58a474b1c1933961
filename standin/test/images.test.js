'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { withServer } = require('./helpers');
const { pngSize } = require('../lib/png');

async function bytesOf(res) {
  return Buffer.from(await res.arrayBuffer());
}

async function postJson(url, body) {
  return fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
}

test('covers are distinct per number and sized by the query', async () => {
  await withServer(async (base) => {
    const one = await fetch(`${base}img/cover/1.png?w=120&h=90`);
    assert.strictEqual(one.status, 200);
    assert.strictEqual(one.headers.get('content-type'), 'image/png');
    const a = await bytesOf(one);
    assert.deepStrictEqual(pngSize(a), { width: 120, height: 90 });
    const b = await bytesOf(await fetch(`${base}img/cover/2.png?w=120&h=90`));
    assert.notDeepStrictEqual(a, b);
    const again = await bytesOf(await fetch(`${base}img/cover/1.png?w=120&h=90`));
    assert.deepStrictEqual(again, a);
    assert.deepStrictEqual(pngSize(await bytesOf(await fetch(`${base}img/cover/7.png`))), { width: 200, height: 200 });
    for (const bad of ['x.png', '1.jpg', '1.png?w=0', '1.png?w=99999']) {
      assert.strictEqual((await fetch(`${base}img/cover/${bad}`)).status, 404, bad);
    }
  });
});

test('files of the image folder are served, nothing outside it', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'standin-img-'));
  fs.writeFileSync(path.join(folder, 'a.gif'), Buffer.from('GIF89a'));
  try {
    await withServer(async (base, server) => {
      assert.strictEqual((await fetch(`${base}img/file/a.gif`)).status, 404); // no folder yet
      server.state.imageFolder = folder;
      const res = await fetch(`${base}img/file/a.gif`);
      assert.strictEqual(res.status, 200);
      assert.strictEqual(res.headers.get('content-type'), 'image/gif');
      assert.strictEqual((await bytesOf(res)).toString(), 'GIF89a');
      assert.strictEqual((await fetch(`${base}img/file/missing.png`)).status, 404);
      assert.strictEqual((await fetch(`${base}img/file/..%2Fetc%2Fpasswd`)).status, 404);
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('faults answer matching requests for their count, then the real reply returns', async () => {
  await withServer(async (base) => {
    const set = await postJson(`${base}__test/fault`, { path: 'img/cover/', mode: 'status', status: 404, count: 2 });
    assert.strictEqual(set.status, 200);
    assert.strictEqual((await fetch(`${base}img/cover/1.png`)).status, 404);
    assert.strictEqual((await fetch(`${base}v1/token/tr`)).status, 200); // another path
    assert.strictEqual((await fetch(`${base}/img/cover/2.png`)).status, 404);
    assert.strictEqual((await fetch(`${base}img/cover/1.png`)).status, 200);

    await postJson(`${base}__test/fault`, { path: '/img/cover/3', mode: 'garbage' });
    for (let i = 0; i < 3; i++) {
      const res = await fetch(`${base}img/cover/3.png`);
      assert.strictEqual(res.status, 200);
      assert.strictEqual(pngSize(await bytesOf(res)), null);
    }
    await postJson(`${base}__test/fault/clear`, {});
    assert.ok(pngSize(await bytesOf(await fetch(`${base}img/cover/3.png`))));

    await postJson(`${base}__test/fault`, { path: 'img/cover/4', mode: 'truncate', count: 1 });
    const whole = await bytesOf(await fetch(`${base}img/cover/5.png`));
    const cut = await bytesOf(await fetch(`${base}img/cover/4.png`));
    assert.ok(cut.length > 0 && cut.length < whole.length);

    await postJson(`${base}__test/fault`, { path: 'img/cover/6', mode: 'drop', count: 1 });
    await assert.rejects(fetch(`${base}img/cover/6.png`));

    await postJson(`${base}__test/fault`, { path: 'img/cover/8', mode: 'delay', ms: 150, count: 1 });
    const started = Date.now();
    assert.strictEqual((await fetch(`${base}img/cover/8.png`)).status, 200);
    assert.ok(Date.now() - started >= 140);

    const bad = await postJson(`${base}__test/fault`, { path: 'x', mode: 'explode' });
    assert.strictEqual(bad.status, 400);
  });
});

test('request counts by path prefix', async () => {
  await withServer(async (base) => {
    await fetch(`${base}img/cover/1.png`);
    await fetch(`${base}img/cover/1.png?w=10&h=10`);
    await fetch(`${base}img/cover/12.png`);
    const count = async (p) => (await (await fetch(`${base}__test/requests?path=${encodeURIComponent(p)}`)).json()).count;
    assert.strictEqual(await count('img/cover/1.png'), 2);
    assert.strictEqual(await count('/img/cover/1'), 3);
    assert.strictEqual(await count('img/'), 3);
    assert.strictEqual(await count('nothing/'), 0);
  });
});
