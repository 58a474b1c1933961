'use strict';
// Sign-in by phone and password, phone sign-up, the captcha rule, stored
// password hashes, outside sign-ins with simulator grants and the black list.
const test = require('node:test');
const assert = require('node:assert');
const crypto = require('node:crypto');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { withServer } = require('./helpers');
const { computeMac, signedValues } = require('../lib/signature');
const { people } = require('../lib/accounts');

const md5 = (text) => crypto.createHash('md5').update(text, 'utf8').digest('hex');
const b64 = (value) => Buffer.from(JSON.stringify(value), 'utf8').toString('base64');

class Caller {
  constructor(base, token, secretKey) {
    Object.assign(this, { base, token, secretKey, nonce: 0 });
  }

  static async tourist(base) {
    const data = (await (await fetch(`${base}v1/token/tr`)).json()).response.data;
    return new Caller(base, data.token, data.secretKey);
  }

  async call(method, pathAndQuery, { cookie } = {}) {
    const url = `${this.base}${pathAndQuery}`;
    const ts = Math.floor(Date.now() / 1000);
    const nonce = this.nonce++ % 10000;
    const mac = computeMac(ts, nonce, signedValues(new URL(url).searchParams), this.secretKey);
    const headers = { authorization: `MAC id=${this.token},ts=${ts},nonce=${nonce},mac=${mac}` };
    if (cookie) headers.cookie = cookie;
    return (await (await fetch(url, { method, headers })).json()).response;
  }
}

async function captcha(base) {
  const picture = await fetch(`${base}v1/captcha/get`);
  const cookie = picture.headers.get('set-cookie').split(';')[0];
  const code = (await (await fetch(`${base}__test/captcha`, { headers: { cookie } })).json()).response.data.code;
  return { cookie, code };
}

const login = (caller, phone, typed, extra = '') =>
  caller.call('POST', `v1/login?userName=${phone}&password=${md5(typed)}${extra}`);

test('no stored password equals or contains the digest the client sends', async () => {
  await withServer(async (base, server) => {
    const caller = await Caller.tourist(base);
    const reply = await login(caller, '13800000001', 'deer-pass-01');
    assert.strictEqual(reply.code, 'SUCCESS');
    for (const key of ['token', 'secretKey', 'zbtk']) assert.ok(reply.data[key], key);
    for (const user of people(server.state).users.values()) {
      if (!user.password) continue;
      assert.match(user.password, /^scrypt\$/);
      if (user.id === 10001) assert.ok(!user.password.includes(md5('deer-pass-01')));
    }
    // A reset stores a hash of the new digest too.
    const world = people(server.state);
    world.sms.set('13800000001', { code: '123456', purpose: 'reset', at: Date.now() });
    const reset = await caller.call('POST', `v1/pwd/reset?tel=13800000001&captcha=123456&pwd=${md5('new-pass-77')}`);
    assert.strictEqual(reset.code, 'SUCCESS');
    assert.match(world.users.get(10001).password, /^scrypt\$/);
    assert.strictEqual((await login(caller, '13800000001', 'new-pass-77')).code, 'SUCCESS');
  });
});

test('three wrong passwords, then the captcha of the caller\'s cookie is needed', async () => {
  await withServer(async (base) => {
    const caller = await Caller.tourist(base);
    const wrong = await login(caller, '13800000001', 'nope');
    const unknown = await login(caller, '13999999999', 'nope');
    assert.strictEqual(wrong.code, unknown.code, 'unknown account and wrong password look alike');
    assert.strictEqual(wrong.message, unknown.message);
    await login(caller, '13800000001', 'nope');
    await login(caller, '13800000001', 'nope');
    // Now even the right password needs a captcha.
    assert.strictEqual((await login(caller, '13800000001', 'deer-pass-01')).code, 'CAPTCHA_INNEED');
    const first = await captcha(base);
    const wrongCaptcha = first.code === '0000' ? '0001' : '0000';
    const reply = await caller.call('POST', `v1/login?userName=13800000001&password=${md5('deer-pass-01')}&captcha=${wrongCaptcha}`,
      { cookie: first.cookie });
    assert.strictEqual(reply.code, 'CAPTCHA_WRONG');
    const second = await captcha(base);
    const ok = await caller.call('POST', `v1/login?userName=13800000001&password=${md5('deer-pass-01')}&captcha=${second.code}`,
      { cookie: second.cookie });
    assert.strictEqual(ok.code, 'SUCCESS');
    // A good sign-in clears the count.
    assert.strictEqual((await login(caller, '13800000001', 'deer-pass-01')).code, 'SUCCESS');
  });
});

test('a wrong captcha on the SMS-code requests is CAPTCHA_WRONG', async () => {
  await withServer(async (base) => {
    const caller = await Caller.tourist(base);
    const { cookie, code } = await captcha(base);
    const wrong = code === '1111' ? '2222' : '1111';
    const reply = await caller.call('GET', `v2/register/m_v?tel=13700000009&pcode=${wrong}`, { cookie });
    assert.strictEqual(reply.code, 'CAPTCHA_WRONG');
  });
});

test('phone sign-up takes the register SMS code once and keeps a hash', async () => {
  await withServer(async (base, server) => {
    const caller = await Caller.tourist(base);
    people(server.state).sms.set('13700000042', { code: '654321', purpose: 'register', at: Date.now() });
    const path1 = `v1/register/m?tel=13700000042&captcha=654321&password=${md5('pw-0042')}`;
    const reply = await caller.call('POST', path1);
    assert.strictEqual(reply.code, 'SUCCESS');
    assert.ok(reply.data.token && reply.data.secretKey);
    assert.strictEqual((await caller.call('POST', path1)).code, 'PHONE_EXIST');
    assert.strictEqual((await login(caller, '13700000042', 'pw-0042')).code, 'SUCCESS');
  });
});

test('outside sign-ins accept only the simulator\'s grants, one account per person', async () => {
  await withServer(async (base) => {
    const caller = await Caller.tourist(base);
    const grant = async (query) => (await (await fetch(`${base}__test/sim/grant?${query}`, { method: 'POST' })).json()).response.data;
    const signIn = (platform, token) => caller.call('POST', `v1/login/${platform}?token=${encodeURIComponent(b64(token))}`);

    const forged = [
      ['wechat', { code: 'made-up' }],
      ['wechat', {}],
      ['qq', { access_token: 'FORGED', expires_in: 7200, openid: 'X' }],
      ['wb', { access_token: '2.00forged', expires_in: 7200, uid: '1' }],
    ];
    for (const [platform, token] of forged) {
      assert.notStrictEqual((await signIn(platform, token)).code, 'SUCCESS', JSON.stringify(token));
    }

    const code = (await grant('platform=wechat&person=bob')).code;
    const first = await signIn('wechat', { code });
    assert.strictEqual(first.code, 'SUCCESS');
    assert.notStrictEqual((await signIn('wechat', { code })).code, 'SUCCESS', 'a code is good once');
    const again = await signIn('wechat', { code: (await grant('platform=wechat&person=bob')).code });
    assert.strictEqual(again.data.userId, first.data.userId, 'the same person, the same account');
    const otherApp = (await grant('platform=wechat&person=bob&appId=wx00000000000000a1')).code;
    assert.notStrictEqual((await signIn('wechat', { code: otherApp })).code, 'SUCCESS', 'only the login app id');

    const qq = await grant('platform=qq&person=bob');
    assert.strictEqual((await signIn('qq', { access_token: qq.token, expires_in: 7200, openid: 'OTHER' })).code !== 'SUCCESS', true);
    const qqReply = await signIn('qq', { access_token: qq.token, expires_in: 7200, openid: qq.openid });
    assert.strictEqual(qqReply.code, 'SUCCESS');
    assert.notStrictEqual((await signIn('qq', { access_token: qq.token, expires_in: 7200, openid: qq.openid })).code,
      'SUCCESS', 'a QQ token is good once');
    const wb = await grant('platform=weibo&person=carol');
    const wbReply = await signIn('wb', { access_token: wb.token, expires_in: 7200, uid: wb.uid });
    assert.strictEqual(wbReply.code, 'SUCCESS');
    assert.notStrictEqual((await signIn('wb', { access_token: wb.token, expires_in: 7200, uid: wb.uid })).code,
      'SUCCESS', 'a Weibo token is good once');
    const wbAgain = await grant('platform=weibo&person=carol');
    assert.strictEqual((await signIn('wb', { access_token: wbAgain.token, expires_in: 7200, uid: wbAgain.uid })).data.userId,
      wbReply.data.userId, 'the same person, the same account');
  });
});

test('the black list acts for the token\'s user only', async () => {
  await withServer(async (base) => {
    const data = (await (await fetch(`${base}__test/sign-in?userId=10101`, { method: 'POST' })).json()).response.data;
    const me = new Caller(base, data.token, data.secretKey);
    await fetch(`${base}__test/account/follow?userId=10101&targetUser=10001`, { method: 'POST' });
    const cases = [
      ['POST', 'v1/fan/black/add?targetUser=10101', false], // oneself
      ['POST', 'v1/fan/black/add?targetUser=99999', false], // unknown
      ['POST', 'v1/fan/black/add?targetUser=10001', true],
      ['POST', 'v1/fan/black/delete?userId=10002&targetUser=10001', false], // somebody else's list
      ['POST', 'v1/fan/black/delete?userId=10101&targetUser=10001', true],
    ];
    for (const [method, pathAndQuery, ok] of cases) {
      const reply = await me.call(method, pathAndQuery);
      assert.strictEqual(reply.code === 'SUCCESS', ok, `${pathAndQuery}: ${reply.code}`);
      if (pathAndQuery === 'v1/fan/black/add?targetUser=10001') {
        const relations = (await (await fetch(`${base}__test/account/relations?userId=10101`)).json()).response.data;
        assert.deepStrictEqual(relations.blocks, [10001]);
        assert.ok(!relations.follows.includes(10001), 'blocking drops the follow');
      }
    }
  });
});

test('the simulator answers on the app\'s socket in the phone\'s order', async () => {
  await withServer(async (base) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-sim-'));
    const socketPath = path.join(dir, 'app.sock');
    const lines = [];
    const app = net.createServer((c) => {
      let buffer = '';
      c.on('data', (chunk) => { buffer += chunk; });
      c.on('end', () => { lines.push(...buffer.split('\n').filter(Boolean).map((l) => JSON.parse(l))); });
    });
    await new Promise((resolve) => app.listen(socketPath, resolve));
    try {
      const until = async (n) => { while (lines.length < n) await new Promise((r) => setTimeout(r, 10)); };
      await fetch(`${base}sim/wechat/auth`, {
        method: 'POST', body: JSON.stringify({ appId: 'wx00000000000000b2', scope: 'snsapi_userinfo', state: 'S1', socket: socketPath }),
      });
      await until(4);
      assert.deepStrictEqual(lines.slice(0, 2).map((l) => l.event), ['background', 'foreground']);
      assert.match(lines[2].url, /^wx00000000000000b2:\/\/oauth\?errCode=0&errStr=&state=S1&code=[0-9a-f]{32}$/);
      assert.strictEqual(lines[3].event, 'active');

      await fetch(`${base}sim/qq/auth`, { method: 'POST', body: JSON.stringify({ state: 'Q1', socket: socketPath }) });
      await until(8);
      assert.match(lines[6].url, /^tencent100000001:\/\/qzapp\/auth\?access_token=[0-9A-F]{32}&expires_in=7200&openid=[0-9A-F]{32}&state=Q1$/);
      lines.splice(4, 4);

      await fetch(`${base}__test/sim/next?platform=qq&outcome=silent`, { method: 'POST' });
      await fetch(`${base}sim/qq/auth`, { method: 'POST', body: JSON.stringify({ socket: socketPath }) });
      await until(7);
      assert.deepStrictEqual(lines.slice(4).map((l) => l.event), ['background', 'foreground', 'active']);

      await fetch(`${base}__test/sim/wechat-pay?errCode=-2&socket=${encodeURIComponent(socketPath)}`, { method: 'POST' });
      await until(8);
      assert.match(lines[7].url, /:\/\/pay\/\?errCode=-2/);
      const log = (await (await fetch(`${base}__test/sim/log`)).json()).response.data.log;
      assert.ok(log.some((e) => e.kind === 'request' && e.platform === 'wechat'));
    } finally {
      app.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

test('the simulator page queues what a person chooses', async () => {
  await withServer(async (base) => {
    const page = await fetch(`${base}sim/`);
    assert.match(page.headers.get('content-type'), /text\/html/);
    assert.match(await page.text(), /name="outcome"/);
    const queued = await fetch(`${base}__test/sim/next`, {
      method: 'POST', redirect: 'manual',
      headers: { 'content-type': 'application/x-www-form-urlencoded' },
      body: 'platform=qq&outcome=cancel&delay=0&person=erin&page=1',
    });
    assert.strictEqual(queued.status, 303);
    assert.match(await (await fetch(`${base}sim/`)).text(), /qq: cancel/);
    const refused = await (await fetch(`${base}__test/sim/next?outcome=explode`, { method: 'POST' })).json();
    assert.strictEqual(refused.response.code, 'FAILED');
  });
});

test('a seeded password is hashed once, when first read, and a new one replaces it', () => {
  const { hashWhenRead, verifyPassword } = require('../lib/passwords');
  const user = hashWhenRead({ id: 1 }, md5('seed-pass'));
  const stored = user.password;
  assert.match(stored, /^scrypt\$/);
  assert.strictEqual(user.password, stored);
  assert.ok(verifyPassword(stored, md5('seed-pass')));
  assert.match(JSON.parse(JSON.stringify(hashWhenRead({}, md5('seed-pass')))).password, /^scrypt\$/);
  user.password = 'replaced';
  assert.strictEqual(user.password, 'replaced');
});
