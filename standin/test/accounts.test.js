'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { pngSize, captchaPng, avatarPng, Canvas } = require('../lib/png');
const { signedValues, computeMac } = require('../lib/signature');

// Credentials that sign each request as the client does.
class Credentials {
  constructor(token, secretKey) {
    this.token = token;
    this.secretKey = secretKey;
    this.nonce = 0;
  }

  sign(url) {
    const ts = Math.floor(Date.now() / 1000);
    const nonce = this.nonce++ % 10000;
    const mac = computeMac(ts, nonce, signedValues(new URL(url).searchParams), this.secretKey);
    return `MAC id=${this.token},ts=${ts},nonce=${nonce},mac=${mac}`;
  }
}

// fetch, signed when credentials are given.
function call(url, creds, init = {}) {
  const headers = { ...(init.headers || {}) };
  if (creds) headers.authorization = creds.sign(url);
  return fetch(url, { ...init, headers });
}

async function json(res) {
  return (await res.json()).response;
}

async function signIn(base, userId) {
  const data = (await json(await fetch(`${base}__test/sign-in?userId=${userId}`, { method: 'POST' }))).data;
  return new Credentials(data.token, data.secretKey);
}

async function tourist(base) {
  const data = (await json(await fetch(`${base}v1/token/tr`))).data;
  return new Credentials(data.token, data.secretKey);
}

test('pictures are well-formed PNGs of the right size', () => {
  assert.deepStrictEqual(pngSize(captchaPng('0427')), { width: 100, height: 40 });
  assert.deepStrictEqual(pngSize(avatarPng('10001', 48)), { width: 48, height: 48 });
  assert.deepStrictEqual(pngSize(new Canvas(600, 601).png()), { width: 600, height: 601 });
  assert.strictEqual(pngSize(Buffer.from('GIF89a not a png at all')), null);
  assert.strictEqual(pngSize(undefined), null);
});

test('captcha is bound to its cookie and good for one SMS request', async () => {
  await withServer(async (base) => {
    const headers = await tourist(base);
    const picture = await fetch(`${base}v1/captcha/get`);
    assert.strictEqual(picture.headers.get('content-type'), 'image/png');
    assert.ok(pngSize(Buffer.from(await picture.arrayBuffer())));
    const cookie = picture.headers.get('set-cookie');
    assert.match(cookie, /^qv_captcha=/);
    const code = (await json(await fetch(`${base}__test/captcha`, { headers: { cookie } }))).data.code;
    assert.match(code, /^\d{4}$/);

    const cases = [
      { cookie: '', pcode: code, expect: 'CAPTCHA_INNEED' },
      { cookie, pcode: code, expect: 'SUCCESS' },
      { cookie, pcode: code, expect: 'CAPTCHA_INNEED' }, // used up
    ];
    for (const c of cases) {
      const reply = await json(await call(`${base}v2/register/m_v?tel=13700000001&pcode=${c.pcode}`, headers,
        { headers: { cookie: c.cookie } }));
      assert.strictEqual(reply.code, c.expect, JSON.stringify(c));
      if (c.expect === 'SUCCESS') assert.strictEqual(reply.data.sens, 60);
    }
    const sms = (await json(await fetch(`${base}__test/sms?phone=13700000001`))).data;
    assert.match(sms.code, /^\d{6}$/);
    assert.strictEqual(sms.purpose, 'register');
  });
});

test('requests without a known token get INVALID_TOKEN; tourists get LOGIN_INNEED where a user is needed', async () => {
  await withServer(async (base) => {
    const none = await json(await fetch(`${base}v1/user/get`));
    assert.strictEqual(none.code, 'INVALID_TOKEN');
    const asTourist = await json(await call(`${base}v1/user/get`, await tourist(base)));
    assert.strictEqual(asTourist.code, 'LOGIN_INNEED');
    const asUser = await json(await call(`${base}v1/user/get`, await signIn(base, 10101)));
    assert.strictEqual(asUser.code, 'SUCCESS');
    assert.strictEqual(asUser.data.id, 10101);
    assert.strictEqual(asUser.data.logined, 1);
  });
});

test('avatar upload parses multipart and refuses pictures under 600 pixels', async () => {
  await withServer(async (base) => {
    const headers = await signIn(base, 10101);
    const cases = [
      { bytes: new Canvas(599, 800).png(), expect: 'IMAGE_TOO_SMALL' },
      { bytes: Buffer.from('not a picture'), expect: 'IMAGE_INVALID' },
      { bytes: new Canvas(600, 600).png(), expect: 'SUCCESS' },
    ];
    for (const c of cases) {
      const form = new FormData();
      form.append('up', 'new');
      form.append('sourceImg', new Blob([c.bytes], { type: 'multipart/form-data' }), 'userfile0.png');
      const reply = await json(await call(`${base}v3/user/up_head_photo`, headers, { method: 'POST', body: form }));
      assert.strictEqual(reply.code, c.expect);
      if (c.expect === 'SUCCESS') {
        const stored = await fetch(reply.data.faceUrl);
        assert.deepStrictEqual(pngSize(Buffer.from(await stored.arrayBuffer())), { width: 600, height: 600 });
      }
    }
  });
});

test('go-live check and preview answer by user', async () => {
  await withServer(async (base) => {
    const cases = [
      { user: 10101, path: 'v2/people/go_live', code: 'SUCCESS' },
      { user: 10101, path: 'v2/show/go_live', code: 'PL_NO_PERMIT' },
      { user: 10001, path: 'v2/show/go_live', code: 'SUCCESS' },
      { user: 10102, path: 'v2/people/go_live', code: 'PL_NO_PERMIT' },
      { user: 10103, path: 'v2/people/go_live', code: 'FAILED' },
      { user: 10103, path: 'v2/people/preview', code: 'FAILED' },
    ];
    for (const c of cases) {
      const reply = await json(await call(`${base}${c.path}`, await signIn(base, c.user), { method: 'POST' }));
      assert.strictEqual(reply.code, c.code, JSON.stringify(c));
      if (c.code === 'FAILED') assert.strictEqual(reply.data.reason, '实名认证审核中');
    }
    const headers = await signIn(base, 10001);
    const preview = await json(await call(`${base}v2/show/preview?notify=1&hd=0&rt=24`, headers, { method: 'POST' }));
    assert.strictEqual(preview.code, 'SUCCESS');
    assert.strictEqual(preview.data.stream.r, '20001');
    assert.strictEqual(preview.data.stream.uid, '10001');
    const started = await json(await call(`${base}v1/show/20001/start_live?uk=abc`, headers, { method: 'POST' }));
    assert.strictEqual(started.code, 'SUCCESS');
    const foreign = await json(await call(`${base}v1/show/20002/stop_live`, headers, { method: 'POST' }));
    assert.strictEqual(foreign.code, 'FAILED');
  });
});

test('medal configuration answers C304 for the current sign', async () => {
  await withServer(async (base) => {
    const headers = await tourist(base);
    const first = await json(await call(`${base}v1/medal/list?sign=0`, headers));
    assert.strictEqual(first.code, 'SUCCESS');
    const again = await json(await call(`${base}v1/medal/list?sign=${first.data.sign}`, headers));
    assert.strictEqual(again.code, 'C304');
  });
});
