'use strict';
// The stand-in's gift ranking of the show room 20001 that the information
// page and the home page read.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const standin = path.join(__dirname, '..', '..', 'standin');
const { signedValues, computeMac } = require(path.join(standin, 'lib', 'signature'));
const { withServer } = require(path.join(standin, 'test', 'helpers'));

async function signedGet(api, userId, route) {
  const res = await fetch(`${api}__test/sign-in?userId=${userId}`, { method: 'POST', body: '{}' });
  const data = (await res.json()).response.data;
  const url = new URL(`${api}${route}`);
  const ts = Math.floor(Date.now() / 1000);
  const mac = computeMac(ts, 1, signedValues(url.searchParams), data.secretKey);
  const reply = await fetch(url, { headers: { authorization: `MAC id=${data.token},ts=${ts},nonce=1,mac=${mac}` } });
  return (await reply.json()).response;
}

test('20001 ranks twelve givers, highest first, 观众甲 fourth under a third of 5,000', async () => {
  await withServer(async (api) => {
    const reply = await signedGet(api, 10232, 'v1/room/20001/all_ranking');
    const list = reply.data;
    assert.strictEqual(list.length, 12);
    for (let i = 1; i < list.length; ++i) assert.ok(list[i - 1].coins > list[i].coins, `entry ${i} below ${i - 1}`);
    assert.strictEqual(list[3].nickName, '观众甲');
    assert.strictEqual(list[3].coins, 2000);
    assert.strictEqual(list[2].coins, 5000);
    for (const entry of list) assert.ok(entry.userId && entry.nickName && 'faceUrl' in entry && 'level' in entry);
  });
});

test('an unknown room still answers an empty ranking', async () => {
  await withServer(async (api) => {
    const reply = await signedGet(api, 10232, 'v1/room/99999/all_ranking');
    assert.deepStrictEqual(reply.data, []);
    const other = await signedGet(api, 10232, 'v1/room/20002/all_ranking');
    assert.strictEqual(other.data.length, 3);
  });
});

test('every room ranks its givers highest first', async () => {
  await withServer(async (api) => {
    for (const rid of ['20001', '20002', '20004', '30001']) {
      const list = (await signedGet(api, 10232, `v1/room/${rid}/all_ranking`)).data;
      assert.ok(list.length >= 2, rid);
      for (let i = 1; i < list.length; ++i) assert.ok(list[i - 1].coins >= list[i].coins, `${rid}: entry ${i} above ${i - 1}`);
    }
  });
});
