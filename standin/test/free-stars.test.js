'use strict';
// Free stars on the stand-in's star clock: the seeded status, stars that come
// as tests advance the clock up to the daily and total caps, and what a test
// sets through __test/room/stars.
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

async function signIn(base, userId) {
  const reply = await (await fetch(`${base}__test/sign-in?userId=${userId}`, { method: 'POST' })).json();
  const { token, secretKey } = reply.response.data;
  let nonce = 0;
  return (url, init = {}) => {
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(new URL(url).searchParams), secretKey);
    const authorization = `MAC id=${token},ts=${ts},nonce=${nonce++},mac=${mac}`;
    return fetch(url, { ...init, headers: { ...(init.headers || {}), authorization } }).then((r) => r.json());
  };
}

async function post(base, path, body) {
  return (await fetch(`${base}${path}`, { method: 'POST', headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body) })).json();
}

test('a user starts with the seeded stars and the clock brings one after the seconds left, then every gap', async () => {
  await withServer(async (base) => {
    const get = await signIn(base, 10101);
    const status = async () => (await get(`${base}v1/star/get`)).response.data;
    assert.deepStrictEqual(await status(), { userId: 10101, starAvail: 2, starTodayGain: 4, leftSeconds: 30,
      starTotalMax: 50, starTodayMax: 10, starGap: 180 });
    await post(base, '__test/room/stars', { advanceMs: 29000 });
    assert.strictEqual((await status()).starAvail, 2);
    assert.strictEqual((await status()).leftSeconds, 1);
    await post(base, '__test/room/stars', { advanceMs: 1000 });
    const after = await status();
    assert.strictEqual(after.starAvail, 3);
    assert.strictEqual(after.starTodayGain, 5);
    assert.strictEqual(after.leftSeconds, 180);
    // Up to today's cap of 10 gained, then no more.
    await post(base, '__test/room/stars', { advanceMs: 180000 * 20 });
    const capped = await status();
    assert.strictEqual(capped.starAvail, 8);
    assert.strictEqual(capped.starTodayGain, 10);
  });
});

test('tests set every field, the total cap stops the clock, and not-ready replies come first', async () => {
  await withServer(async (base) => {
    const get = await signIn(base, 10101);
    const status = async () => (await get(`${base}v1/star/get`)).response.data;
    const set = await post(base, '__test/room/stars', { uid: 10101, stars: 49, todayGain: 0, totalMax: 50, gap: 60,
      leftSeconds: 5, notReady: 1 });
    assert.strictEqual(set.response.data.avail, 49);
    assert.strictEqual((await status()).starAvail, -1);
    await post(base, '__test/room/stars', { advanceMs: 3600000 });
    const full = await status();
    assert.strictEqual(full.starAvail, 50);
    assert.strictEqual(full.starTodayGain, 1);
    assert.strictEqual(full.leftSeconds, 60);
    const state = (await (await fetch(`${base}__test/room/state?uid=10101`)).json()).response.data;
    assert.strictEqual(state.stars, 50);
    assert.strictEqual(state.starStatus.gap, 60);
  });
});
