'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');

test('tourist token comes in the response envelope', async () => {
  await withServer(async (base, server) => {
    const res = await fetch(`${base}v1/token/tr?v=3.2.0&cl=AppStore`);
    assert.strictEqual(res.status, 200);
    assert.match(res.headers.get('content-type'), /^application\/json/);
    const body = await res.json();
    assert.strictEqual(body.response.code, 'SUCCESS');
    assert.match(body.response.data.token, /^[0-9a-f]{32}$/);
    assert.match(body.response.data.secretKey, /^[0-9a-f]{32}$/);
    assert.ok(server.state.tokens.lookup(body.response.data.token));
  });
});

test('each tourist gets its own token', async () => {
  await withServer(async (base) => {
    const a = await (await fetch(`${base}v1/token/tr`)).json();
    const b = await (await fetch(`${base}v1/token/tr`)).json();
    assert.notStrictEqual(a.response.data.token, b.response.data.token);
  });
});

test('unknown endpoints and wrong methods answer with an enveloped error', async () => {
  const cases = [
    { method: 'GET', path: 'v1/no/such', status: 404 },
    { method: 'POST', path: 'v1/token/tr', status: 405 },
  ];
  await withServer(async (base) => {
    for (const c of cases) {
      const res = await fetch(`${base}${c.path}`, { method: c.method });
      assert.strictEqual(res.status, c.status, `${c.method} ${c.path}`);
      const body = await res.json();
      assert.notStrictEqual(body.response.code, 'SUCCESS');
      assert.ok(body.response.message.length > 0);
    }
  });
});
