'use strict';
// What the gift panels read of the stand-in: the rooms' tabs in the
// catalogue, the live house's anchors rank and its switches, the red-packet
// items, and packet items only for an anchor of the room.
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

test('the catalogue gives every seeded room its tabs and the six counts', async () => {
  await withServer(async (base) => {
    const get = await signIn(base, 10101);
    const data = (await get(`${base}v2/gift/get`)).response.data;
    const phone = data.show['2000301'];
    assert.strictEqual(phone.length, 2);
    assert.strictEqual(phone[0].giftIds.length, 9);
    assert.strictEqual(data.show['3000101'].length, 2);
    assert.strictEqual(data.show['3000101'][0].giftIds.length, 12);
    assert.strictEqual(data.show['2000101'][0].giftIds[0], 10);
    assert.deepStrictEqual(data.multiConf['1'].map((c) => c.num), [1, 10, 66, 99, 520, 1314]);
    for (const [id, price] of [['31', 10], ['32', 1], ['33', 100000], ['34', 30000000]]) {
      assert.strictEqual(data.gifts[id].price, price, id);
      assert.strictEqual(data.gifts[id].multi, undefined, id);
    }
  });
});

test('the live house is a house of several anchors, ranked, and the rank can lack its list', async () => {
  await withServer(async (base) => {
    const get = await signIn(base, 10231);
    const profile = (await get(`${base}v1/room/get?roomId=30001`)).response.data;
    assert.strictEqual(profile.room.lhType, 9);
    const rank = async () => (await get(`${base}v1/lh/multi/anchorsRank?roomId=30001`)).response.data;
    assert.deepStrictEqual((await rank()).rank.map((a) => a.anchorId), ['10201', '10202', '10203']);
    await post(base, '__test/room/anchors_rank', { mode: 'no-rank' });
    assert.strictEqual((await rank()).rank, undefined);
    await post(base, '__test/room/anchors_rank', { mode: 'empty' });
    assert.deepStrictEqual((await rank()).rank, []);
    await post(base, '__test/room/gifts', { rid: '30001', sendGift: 0 });
    assert.strictEqual((await get(`${base}v1/room/get?roomId=30001`)).response.data.room.sendGift, 0);
  });
});

test('red-packet items come keyed, and a packet item goes only to an anchor of the room', async () => {
  await withServer(async (base) => {
    const get = await signIn(base, 10101);
    const redpacks = (await get(`${base}v1/redpack/get`)).response.data.redpacks;
    assert.deepStrictEqual(Object.keys(redpacks), ['rp1', 'rp2']);
    assert.deepStrictEqual([redpacks.rp1.coin, redpacks.rp2.coin], [500, 1000]);
    const use = (aid) => get(`${base}v1/pack/use?gid=31&aid=${aid}&rid=20003&q=1`, { method: 'POST' });
    assert.strictEqual((await use(10001)).response.message, '送礼对象不存在');
    const used = (await use(10003)).response;
    assert.strictEqual(used.code, 'SUCCESS');
    assert.strictEqual(used.data.left, '2');
  });
});
