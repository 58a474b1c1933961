'use strict';
// Scripted runs fix the next captcha text and SMS code; each is used once.
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');

test('a fixed captcha text is drawn once, bound to the cookie, then codes are random again', async () => {
  await withServer(async (base) => {
    const refused = await fetch(`${base}__test/captcha/next?code=12x`, { method: 'POST' });
    assert.strictEqual(refused.status, 400);
    assert.strictEqual((await fetch(`${base}__test/captcha/next?code=4821`, { method: 'POST' })).status, 200);
    const codes = [];
    for (let i = 0; i < 2; i++) {
      const picture = await fetch(`${base}v1/captcha/get`);
      assert.strictEqual(picture.headers.get('content-type'), 'image/png');
      const cookie = picture.headers.get('set-cookie').split(';')[0];
      const reply = await (await fetch(`${base}__test/captcha`, { headers: { cookie } })).json();
      codes.push(reply.response.data.code);
    }
    assert.strictEqual(codes[0], '4821');
    assert.match(codes[1], /^[0-9]{4}$/);
  });
});

test('a fixed SMS code must be six digits and is queued', async () => {
  await withServer(async (base) => {
    assert.strictEqual((await fetch(`${base}__test/sms/next?code=12345`, { method: 'POST' })).status, 400);
    const queued = await (await fetch(`${base}__test/sms/next?code=246810`, { method: 'POST' })).json();
    assert.strictEqual(queued.response.data.queued, 1);
  });
});
