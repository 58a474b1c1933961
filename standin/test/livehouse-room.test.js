'use strict';
// The live house's stand-in: its presenter, the resolvers behind "v2/stream/get",
// the presenter's band in the pattern, the event page and the presence bought
// once a day.
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');
const { ffmpegArgs } = require('../lib/live-streams');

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

test('the house streams its presenter behind resolvers, and nobody presenting means not live', async () => {
  await withServer(async (base) => {
    const get = await signIn(base, 10231);
    const stream = (await get(`${base}v2/stream/get?roomId=30001`)).response.data;
    assert.strictEqual(stream.roomStatus, 1);
    const video = stream.data.psUrlList.find((entry) => entry.definition === stream.defaultDefinition).av;
    assert.match(video, /lh\/resolve\?rid=30001&d=2$/);
    assert.match(stream.data.a, /lh\/resolve\?rid=30001&d=2&audio=1$/);
    assert.deepStrictEqual(await (await fetch(video)).json(), { s: 7, u: `${base}live/30001_2.flv` });
    assert.deepStrictEqual(await (await fetch(stream.data.a)).json(), { s: 7, u: `${base}live/30001_2a.flv` });
    // The profile names the presenter.
    assert.strictEqual((await get(`${base}v1/room/get?roomId=30001&roomFlag=1`)).response.data.anchor.id, 10201);

    assert.strictEqual((await post(base, '__test/live/30001/presenter', { anchorId: 10202 })).response.data.presenter, 10202);
    assert.strictEqual((await get(`${base}v1/room/get?roomId=30001&roomFlag=1`)).response.data.anchor.id, 10202);
    const refused = await fetch(`${base}__test/live/30001/presenter`, { method: 'POST', body: JSON.stringify({ anchorId: 10231 }) });
    assert.strictEqual(refused.status, 400);

    await post(base, '__test/live/30001/presenter', { anchorId: 0 });
    assert.deepStrictEqual((await get(`${base}v2/stream/get?roomId=30001`)).response.data, { roomStatus: 0 });
    assert.deepStrictEqual(await (await fetch(video)).json(), { s: 0, u: '' });
  });
});

test('the pattern of a house carries its presenter on a band of the presenter\'s colour; the sound alone has no picture', () => {
  const args = ffmpegArgs('30001', 640, 360, { band: { id: 10202, color: '0x00FF00' } }).join(' ');
  assert.match(args, /drawbox=x=0:y=ih\/3:w=iw:h=ih\/3:color=0x00FF00:t=fill/);
  assert.match(args, /text='10202'/);
  assert.doesNotMatch(args, /color=0xFF0000/);
  const sound = ffmpegArgs('30001', 640, 360, { audioOnly: true });
  assert.ok(!sound.includes('-c:v'));
  assert.ok(sound.includes('-c:a'));
});

test('a presence is bought once a day per user and room', async () => {
  await withServer(async (base) => {
    const get = await signIn(base, 10231);
    const buy = () => get(`${base}v1/room/pending?rid=30001`, { method: 'POST' });
    assert.strictEqual((await buy()).response.code, 'SUCCESS');
    const again = (await buy()).response;
    assert.strictEqual(again.code, 'PENDING_EXISTS');
    const state = await (await fetch(`${base}__test/room/state?uid=10231`)).json();
    assert.strictEqual(state.response.data.coins, 49000);
    assert.deepStrictEqual(state.response.data.requests.filter((r) => r.path === 'v1/room/pending').length, 2);
  });
});

test('the house\'s event page names its viewer and links to sign-in, a room and somewhere else', async () => {
  await withServer(async (base) => {
    const get = await signIn(base, 10231);
    const conf = (await get(`${base}v1/lh/event/conf?roomId=30001`)).response.data;
    assert.strictEqual(conf.open, true);
    const page = await (await fetch(conf.returnUrl)).text();
    for (const link of ['qv://startLogin', 'qv://room/20001', 'http://127.0.0.2:9/outside']) assert.ok(page.includes(link), link);
    assert.strictEqual((await get(`${base}v1/lh/event/conf?roomId=20001`)).response.data.open, false);
  });
});
