'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

async function signIn(base, userId) {
  const data = (await (await fetch(`${base}__test/sign-in?userId=${userId}`, { method: 'POST' })).json()).response.data;
  let nonce = 0;
  // Signed as the client signs.
  return async (path, method = 'GET') => {
    const url = `${base}${path}`;
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(new URL(url).searchParams), data.secretKey);
    const authorization = `MAC id=${data.token},ts=${ts},nonce=${nonce++},mac=${mac}`;
    return (await (await fetch(url, { method, headers: { authorization } })).json()).response;
  };
}

test('the show-end statistics count the show itself: length, viewers, coins and new fans', async () => {
  await withServer(async (base) => {
    const anchor = await signIn(base, 10003);
    const viewer = await signIn(base, 10101);
    const other = await signIn(base, 10102);
    const late = await signIn(base, 10103);
    const advance = (seconds) => fetch(`${base}__test/show/advance?seconds=${seconds}`, { method: 'POST' });
    const stats = async () => (await anchor('v1/people/20003/stat/info')).data;
    const balance = async () => (await (await fetch(`${base}__test/room/state?uid=10101`)).json()).response.data.coins;

    assert.strictEqual((await anchor('v2/people/preview?notify=1&hd=0&rt=800', 'POST')).code, 'SUCCESS');
    assert.strictEqual((await anchor('v1/people/20003/start_live?uk=abc', 'POST')).code, 'SUCCESS');
    // Two viewers open the room (one twice); the anchor's own opening is no viewer.
    for (const who of [viewer, viewer, other, anchor]) assert.strictEqual((await who('v2/people/20003/get_room_info')).code, 'SUCCESS');
    const before = await balance();
    assert.strictEqual((await viewer('v1/gift/send?giftId=5&count=2&roomId=20003', 'POST')).code, 'SUCCESS');
    const spentHere = before - await balance();
    assert.ok(spentHere > 0);
    assert.strictEqual((await viewer('v1/gift/send?giftId=5&count=1&roomId=20004', 'POST')).code, 'SUCCESS', 'a gift elsewhere');
    assert.strictEqual((await other('v2/attention/attios?id=10003', 'POST')).code, 'SUCCESS');
    assert.strictEqual((await viewer('v2/attention/attios?id=10003', 'POST')).code, 'SUCCESS', 'a fan already');
    await advance(125);

    const running = await stats();
    assert.ok(running.duration >= 125 && running.duration < 185, `running ${running.duration}`);
    assert.strictEqual((await anchor('v1/people/20003/stop_live', 'POST')).code, 'SUCCESS');
    // After the end nothing counts any more.
    await advance(600);
    assert.strictEqual((await late('v2/people/20003/get_room_info')).code, 'SUCCESS');
    assert.strictEqual((await viewer('v1/gift/send?giftId=5&count=1&roomId=20003', 'POST')).code, 'SUCCESS');
    const ended = await stats();
    assert.ok(ended.duration >= 125 && ended.duration < 185, `ended ${ended.duration}`);
    assert.deepStrictEqual([ended.uvTotal, ended.coins, ended.newFans], [2, spentHere, 1]);

    // The next show counts from nothing.
    assert.strictEqual((await anchor('v1/people/20003/start_live?uk=abc', 'POST')).code, 'SUCCESS');
    const again = await stats();
    assert.ok(again.duration < 60, `again ${again.duration}`);
    assert.deepStrictEqual([again.uvTotal, again.coins, again.newFans], [0, 0, 0]);
  });
});
