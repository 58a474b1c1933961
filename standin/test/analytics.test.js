'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');

const postJson = (url, body) => fetch(url, { method: 'POST', body: typeof body === 'string' ? body : JSON.stringify(body) });
const records = async (base) => (await (await fetch(`${base}__test/analytics`)).json()).response.data;

test('the update check answers what tests set and records who asked', async () => {
  await withServer(async (base) => {
    const ask = async () => (await postJson(`${base}sim/analytics/update`, { appkey: 'k', version: '3.1.0', channel: '小米' })).json();
    assert.deepStrictEqual(await ask(), { update: false });
    await postJson(`${base}__test/analytics/update`, { version: '3.2.0', link: 'https://example.invalid/app' });
    assert.deepStrictEqual(await ask(), { update: true, version: '3.2.0', link: 'https://example.invalid/app', note: '' });
    await postJson(`${base}__test/analytics/update`, {});
    assert.deepStrictEqual(await ask(), { update: false });
    assert.strictEqual((await postJson(`${base}sim/analytics/update`, 'not json')).status, 400);
    const kept = await records(base);
    assert.deepStrictEqual(kept.checks.map((c) => [c.version, c.channel]), [['3.1.0', '小米'], ['3.1.0', '小米'], ['3.1.0', '小米']]);
  });
});

test('crash reports are kept unless refused or malformed; events are recorded', async () => {
  await withServer(async (base) => {
    const crash = (body) => postJson(`${base}sim/analytics/crash`, body);
    const cases = [
      { body: { version: '1', name: 'a.crash', report: 'signal 11' }, status: 200 },
      { body: { version: '1', name: 'b.crash' }, status: 400 },
      { body: '[1]', status: 400 },
      { body: { name: 'c.crash', report: 'x'.repeat(300 * 1024) }, status: 413 },
    ];
    for (const c of cases) assert.strictEqual((await crash(c.body)).status, c.status, JSON.stringify(c.body).slice(0, 60));
    await postJson(`${base}__test/analytics/fail`, { fail: true });
    assert.strictEqual((await crash({ name: 'd.crash', report: 'signal 6' })).status, 503);
    await postJson(`${base}__test/analytics/fail`, { fail: false });
    assert.strictEqual((await postJson(`${base}sim/analytics/events`, { appkey: 'k', events: [{ name: 'tap' }, 7] })).status, 200);
    assert.strictEqual((await postJson(`${base}sim/analytics/events`, { events: 'no' })).status, 400);
    const kept = await records(base);
    assert.deepStrictEqual(kept.crashes.map((c) => [c.name, c.report]), [['a.crash', 'signal 11']]);
    assert.deepStrictEqual(kept.events.map((e) => e.name), ['tap']);
    await postJson(`${base}__test/analytics/clear`, {});
    assert.deepStrictEqual((await records(base)).crashes, []);
  });
});
