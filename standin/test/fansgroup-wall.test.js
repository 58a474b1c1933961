'use strict';
// What the wall's tests read back from the fans-group world: a group's posts
// with their counts, the kick-outs still running and today's check-ins; and
// the guide's seeded figures.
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

const state = async (base, aid) => (await (await fetch(`${base}__test/fw/state?aid=${aid}`)).json()).response;

test('the group state follows likes, comments, deletions, kick-outs and check-ins', async () => {
  await withServer(async (base) => {
    await fetch(`${base}__test/account/follow?userId=10231&targetUser=10201`, { method: 'POST' });
    const jia = await signIn(base, 10231);
    const admin = await signIn(base, 10211);
    const before = (await state(base, 10201)).data;
    assert.strictEqual(before.posts.length, 25);
    assert.deepStrictEqual([before.kicks, before.checkins.some((c) => c.uid === 10231)], [[], false]);
    const post = before.posts.find((p) => p.type === 1 && !p.deleted);

    assert.strictEqual((await jia.post('v1/fw/pub_like', { aid: 10201, bid: post.bid, type: 1 })).code, 'SUCCESS');
    const sent = await jia.post('v1/fw/pub_com', { aid: 10201, bid: post.bid, type: 1, content: '好看' });
    assert.strictEqual(sent.code, 'SUCCESS');
    assert.strictEqual((await jia.post('v2/fw/check_in', { aid: 10201 })).code, 'SUCCESS');
    assert.strictEqual((await admin.post('v1/fw/kick_out', { aid: 10201, tid: 10231, t: 86400 })).code, 'SUCCESS');
    assert.strictEqual((await admin.post('v1/fw/del_f', { bid: post.bid, type: 1 })).code, 'SUCCESS');

    const after = (await state(base, 10201)).data;
    const changed = after.posts.find((p) => p.fid === post.fid);
    assert.deepStrictEqual([changed.likeCount, changed.commentCount, changed.deleted],
      [post.likeCount + 1, post.commentCount + 1, true]);
    assert.deepStrictEqual(changed.comments.at(-1), { id: sent.data.id, uid: 10231, con: '好看', tuid: 0 });
    assert.strictEqual(after.kicks.length, 1);
    assert.strictEqual(after.kicks[0].uid, 10231);
    assert.ok(after.checkins.some((c) => c.uid === 10231));
    // An unknown group is refused.
    assert.strictEqual((await fetch(`${base}__test/fw/state?aid=99`)).status, 400);
  });
});

test('the guide of 10201 has its seeded figures', async () => {
  await withServer(async (base) => {
    const jia = await signIn(base, 10231);
    const prompt = (await jia.get('v1/fw/prompt_info', { aid: 10201 })).data;
    assert.deepStrictEqual([prompt.enterRank, prompt.scanNum], [12, 30]);
    assert.strictEqual(prompt.firstShow, Date.parse('2014-06-01T20:00:00+08:00'));
  });
});
