'use strict';
// The profile fields of the fans-group entry record as the personal page reads
// them: each follows the caller (follow, black list) or the subject's seed.
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

async function signIn(base, userId) {
  const reply = await (await fetch(`${base}__test/sign-in?userId=${userId}`, { method: 'POST' })).json();
  const { token, secretKey } = reply.response.data;
  let nonce = 0;
  const call = (method) => (path, query = {}) => {
    const url = new URL(`${base}${path}`);
    for (const [key, value] of Object.entries(query)) url.searchParams.set(key, String(value));
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(url.searchParams), secretKey);
    const authorization = `MAC id=${token},ts=${ts},nonce=${nonce++},mac=${mac}`;
    return fetch(url, { method, headers: { authorization } }).then((r) => r.json()).then((j) => j.response);
  };
  return { get: call('GET'), post: call('POST') };
}

const follow = (base, userId, target) => fetch(`${base}__test/account/follow?userId=${userId}&targetUser=${target}`, { method: 'POST' });
const anchorOf = async (who, aid) => (await who.get('v1/fw/enter', { aid })).data.anchor;

// Whole years from a "yyyy-MM-dd" birthday to the stand-in's now, in Beijing time.
function yearsSince(birthday, now) {
  const [y, m, d] = birthday.split('-').map(Number);
  const t = new Date(now + 8 * 3600000);
  const before = t.getUTCMonth() + 1 < m || (t.getUTCMonth() + 1 === m && t.getUTCDate() < d);
  return String(t.getUTCFullYear() - y - (before ? 1 : 0));
}

test('the entry record\'s profile fields come from the subject\'s seed', async () => {
  await withServer(async (base) => {
    const jia = await signIn(base, 10231);
    const now = (await (await fetch(`${base}__test/fw/advance`, {
      method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ ms: 0 }),
    })).json()).response.data.now;
    const cases = [
      // [subject, signature, birthday text or '', city, show]
      [10001, '每晚八点 电台见', '1996-04-12', 110100, 1],
      [10201, '周末现场见', '1990-03-07', 110101, 1],
      [10003, '', '2000-02-29', 440100, 0],
    ];
    for (const [aid, signature, birthday, city, show] of cases) {
      const a = await anchorOf(jia, aid);
      assert.strictEqual(a.signature, signature, `signature of ${aid}`);
      assert.notStrictEqual(a.signature, '每晚八点不见不散', 'the room notice is no signature');
      assert.strictEqual(a.birthday, birthday ? Date.parse(`${birthday}T00:00:00+08:00`) : 0, `birthday of ${aid}`);
      assert.strictEqual(a.age, birthday ? yearsSince(birthday, now) : '', `age of ${aid}`);
      assert.strictEqual(a.city, city, `city of ${aid}`);
      assert.strictEqual(a.show, show, `show of ${aid}`);
      assert.ok(a.coverUrl && a.faceUrl600, `pictures of ${aid}`);
    }
  });
});

test('"relation" and "fanBlack" follow the caller', async () => {
  await withServer(async (base) => {
    const jia = await signIn(base, 10231);
    const yi = await signIn(base, 10232);
    const state = async () => [await anchorOf(jia, 10201), await anchorOf(yi, 10201)]
      .map((a) => [a.relation, a.fanBlack]);
    assert.deepStrictEqual(await state(), [[false, false], [false, false]]);
    await follow(base, 10231, 10201);
    assert.deepStrictEqual(await state(), [[true, false], [false, false]]);
    // Blocking also unfollows; only the blocker's record says so.
    assert.strictEqual((await jia.post('v1/fan/black/add', { targetUser: 10201 })).code, 'SUCCESS');
    assert.deepStrictEqual(await state(), [[false, true], [false, false]]);
    assert.strictEqual((await jia.post('v1/fan/black/delete', { userId: 10231, targetUser: 10201 })).code, 'SUCCESS');
    assert.deepStrictEqual(await state(), [[false, false], [false, false]]);
  });
});
