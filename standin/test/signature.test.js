'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { TokenStore } = require('../lib/tokens');
const { verify, signed, parseAuthorization, signedValues, computeMac } = require('../lib/signature');

function makeState(now) {
  return { tokens: new TokenStore({ now }), log: [] };
}

function ctxFor(state, query, authorization) {
  const headers = authorization === undefined ? {} : { authorization };
  return { state, path: 'v1/x', req: { headers, method: 'GET' }, query: new URLSearchParams(query), body: Buffer.alloc(0) };
}

function sign(entry, query, { ts, nonce = 7, numeric = [] }) {
  const mac = computeMac(ts, nonce, signedValues(new URLSearchParams(query), numeric), entry.secretKey);
  return `MAC id=${entry.token},ts=${ts},nonce=${nonce},mac=${mac}`;
}

test('the MAC is md5 of ts, nonce, sorted text values and the secret key', () => {
  // Digests computed independently of this code.
  assert.strictEqual(computeMac('1700000000', '42', 'aBb中', 'secretKey1'), '883a5647ecf725fed5bcf9a1771c9308');
  assert.strictEqual(computeMac('1700000000', '0', '', 'secretKey1'), '4862e654d30f228ab50bfa411ae9af3c');
});

test('signed values skip numeric names and sort by code units', () => {
  const query = new URLSearchParams('b=b&a=aB&page=3&z=中&y=Z');
  assert.strictEqual(signedValues(query, ['page']), 'ZaBb中');
  assert.strictEqual(signedValues(query), '3ZaBb中');
});

test('authorization headers are parsed or refused', () => {
  assert.deepStrictEqual(parseAuthorization('MAC id=tok,ts=12,nonce=5,mac=' + 'a'.repeat(32)),
    { token: 'tok', ts: '12', nonce: '5', mac: 'a'.repeat(32) });
  for (const bad of [undefined, '', 'Bearer x', 'MAC id=tok,ts=x,nonce=5,mac=' + 'a'.repeat(32), 'MAC id=tok,ts=1,nonce=5,mac=short']) {
    assert.strictEqual(parseAuthorization(bad), null, String(bad));
  }
});

test('verify accepts a good signature once and refuses what is wrong', () => {
  let nowMs = 1_700_000_000_000;
  const now = () => nowMs;
  const state = makeState(now);
  const tourist = state.tokens.issueTourist();
  const query = 'v=1&cl=3724001&page=2&name=x';
  const ts = Math.floor(nowMs / 1000);
  const header = sign(tourist, query, { ts, numeric: ['page'] });
  const options = { numeric: ['page'], now };

  const ok = verify(ctxFor(state, query, header), options);
  assert.ok(ok.auth && ok.auth.tourist);
  // The same four values again: a replay.
  assert.strictEqual(verify(ctxFor(state, query, header), options).refusal.json.response.code, 'REPEAT_REQUEST');
  // Another nonce passes.
  assert.ok(verify(ctxFor(state, query, sign(tourist, query, { ts, nonce: 8, numeric: ['page'] })), options).auth);

  const cases = [
    ['no header', undefined, 'INVALID_TOKEN'],
    ['unknown token', sign({ token: 'nope', secretKey: tourist.secretKey }, query, { ts, numeric: ['page'] }), 'INVALID_TOKEN'],
    ['numeric value signed', sign(tourist, query, { ts, nonce: 9 }), 'SIGN_ERROR'],
    ['wrong key', sign({ token: tourist.token, secretKey: 'other' }, query, { ts, nonce: 10, numeric: ['page'] }), 'SIGN_ERROR'],
    ['too old', sign(tourist, query, { ts: ts - 301, numeric: ['page'] }), 'SIGN_ERROR'],
    ['too new', sign(tourist, query, { ts: ts + 301, numeric: ['page'] }), 'SIGN_ERROR'],
  ];
  for (const [name, auth, code] of cases) {
    const result = verify(ctxFor(state, query, auth), options);
    assert.ok(result.refusal, name);
    assert.strictEqual(result.refusal.json.response.code, code, name);
  }
});

test('user tokens expire; user endpoints refuse tourists', () => {
  let nowMs = 1_700_000_000_000;
  const now = () => nowMs;
  const state = makeState(now);
  const user = state.tokens.issueUser(42, { ttlMs: 1000 });
  const tourist = state.tokens.issueTourist();
  const ts = Math.floor(nowMs / 1000);
  const handler = signed({ user: true, now }, (ctx) => ({ json: { userId: ctx.auth.userId } }));
  assert.deepStrictEqual(handler(ctxFor(state, 'a=1', sign(user, 'a=1', { ts }))).json, { userId: 42 });
  assert.strictEqual(handler(ctxFor(state, 'a=1', sign(tourist, 'a=1', { ts }))).json.response.code, 'LOGIN_INNEED');
  nowMs += 2000;
  assert.strictEqual(handler(ctxFor(state, 'a=1', sign(user, 'a=1', { ts, nonce: 1 }))).json.response.code, 'INVALID_TOKEN');
  assert.ok(state.tokens.lookup(user.token));
  assert.strictEqual(state.tokens.expire('missing'), false);
});

test('the version switch answers VERSION_UPGRAD after a good signature', () => {
  const state = makeState(() => Date.now());
  const tourist = state.tokens.issueTourist();
  state.versionUpgrade = { message: '发现新版本', data: { version: '9.9.9', tactics: 2 } };
  const handler = signed(() => ({ json: 'never' }));
  const reply = handler(ctxFor(state, 'a=1', sign(tourist, 'a=1', { ts: Math.floor(Date.now() / 1000) })));
  assert.strictEqual(reply.json.response.code, 'VERSION_UPGRAD');
  assert.strictEqual(reply.json.response.data.tactics, 2);
});

test('optional signing lets unsigned requests through', () => {
  const state = makeState(() => Date.now());
  const handler = signed({ optional: true }, (ctx) => ({ json: { auth: ctx.auth } }));
  assert.deepStrictEqual(handler(ctxFor(state, '', undefined)).json, { auth: null });
});
