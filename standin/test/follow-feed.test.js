'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

// A GET signed as the client signs, for the user (or a tourist with no id).
async function client(base, userId) {
  const url = userId ? `${base}__test/sign-in?userId=${userId}` : `${base}v1/token/tr`;
  const data = (await (await fetch(url, { method: userId ? 'POST' : 'GET' })).json()).response.data;
  let nonce = 0;
  return async (path) => {
    const full = `${base}${path}`;
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(new URL(full).searchParams), data.secretKey);
    nonce += 1;
    const res = await fetch(full, { headers: { authorization: `MAC id=${data.token},ts=${ts},nonce=${nonce - 1},mac=${mac}` } });
    return (await res.json()).response;
  };
}

const feed = (q) => `v1/show/getAttentionList?${new URLSearchParams({ pageSize: '5', pageNo: '1', fid: '-1', anchorIds: '', timestamp: '', ...q })}`;

test('the first page leads with the live follows over the newest posts of their groups', async () => {
  await withServer(async (base) => {
    const get = await client(base, 10101);
    const first = (await get(feed({}))).data;
    assert.strictEqual(first.anchroNo, 3);
    assert.strictEqual(first.hasNext, 'true');
    assert.strictEqual(first.freshNo, 0);
    assert.strictEqual(first.items.length, 2);
    const [live, posts] = first.items;
    assert.deepStrictEqual(live.map((i) => [i.dataT, i.aid, i.online, i.city]), [[14, '10001', 1520, '110100'], [14, '10002', 233, '310100']]);
    assert.deepStrictEqual(live.map((i) => i.link), ['qv://room/20001?rt=0', 'qv://room/20002?rt=0']);
    assert.ok(live.every((i) => i.nn && i.nfurl && i.bcl && 'bt' in i));
    assert.strictEqual(posts.length, 5);
    assert.ok(posts.every((p) => p.dataT === 15 && p.aid === '10001' && 'al' in p));
    const times = posts.map((p) => p.tt);
    assert.deepStrictEqual(times, [...times].sort((a, b) => b - a));
    for (const p of posts) {
      assert.ok(p.cs.length <= 3 && p.cs.length === Math.min(3, p.cn), p.fid);
      const commentTimes = p.cs.map((c) => c.tt);
      assert.deepStrictEqual(commentTimes, [...commentTimes].sort((a, b) => b - a), p.fid);
    }

    // The next page continues below the last post, with no live array.
    const second = (await get(feed({ pageNo: '2', fid: posts[4].fid }))).data;
    assert.strictEqual(second.items.length, 1);
    assert.ok(second.items[0][0].tt <= posts[4].tt);
    assert.ok(!second.items[0].some((p) => posts.some((q) => q.fid === p.fid)));

    // Posts newer than the timestamp sent are counted.
    const fresh = (await get(feed({ timestamp: String(posts[2].tt - 1) }))).data;
    assert.strictEqual(fresh.freshNo, 3);
  });
});

test('the follow feed refuses bad parameters, tourists, and has nothing for a follower of nobody', async () => {
  await withServer(async (base) => {
    const get = await client(base, 10101);
    const cases = [
      [{ pageSize: '0' }, 'FAILED'], [{ pageSize: 'x' }, 'FAILED'], [{ pageSize: '21' }, 'FAILED'],
      [{ pageNo: '0' }, 'FAILED'], [{ fid: 'abc' }, 'FAILED'], [{ pageSize: '20' }, 'SUCCESS'],
    ];
    for (const [q, code] of cases) {
      const answer = await get(feed(q));
      assert.strictEqual(answer.code, code, JSON.stringify(q));
      if (code === 'FAILED') assert.ok(answer.message, JSON.stringify(q));
    }
    const tourist = await client(base, 0);
    assert.strictEqual((await tourist(feed({}))).code, 'LOGIN_INNEED');
    const nobody = await client(base, 10102);
    const empty = (await nobody(feed({}))).data;
    assert.strictEqual(empty.anchroNo, 0);
    assert.deepStrictEqual(empty.items, []);
    // What was sent is recorded, anchor ids and timestamp as given.
    await get(feed({ anchorIds: '10001,10002', timestamp: '123' }));
    const records = (await (await fetch(`${base}__test/home/records`)).json()).response.data.records;
    const last = records[records.length - 1];
    assert.deepStrictEqual([last.uid, last.params.anchorIds, last.params.timestamp], [10101, '10001,10002', '123']);
  });
});

test('the benchmark\'s long feed: only that anchor\'s rich posts, newest first', async () => {
  await withServer(async (base) => {
    const seeded = await fetch(`${base}__test/home/bench`, { method: 'POST', body: JSON.stringify({ uid: 10102, aid: 10003, posts: 30 }) });
    assert.strictEqual((await seeded.json()).response.code, 'SUCCESS');
    const get = await client(base, 10102);
    const first = (await get(feed({ pageSize: '20' }))).data;
    assert.strictEqual(first.anchroNo, 1);
    assert.strictEqual(first.hasNext, 'true');
    const posts = first.items[first.items.length - 1];
    assert.strictEqual(posts.length, 20);
    assert.ok(posts.every((p) => p.aid === '10003' && p.pics.length === 9 && p.cs.length === 3 && p.spl.length === 4));
    assert.strictEqual(posts[0].content.split('\n').length, 5);
    assert.match(posts[0].content, /\[微笑\].*http:\/\//);
    assert.ok(posts[0].tt > posts[1].tt);
  });
});

test('a refusing fault answers the server\'s FAILED with its message, then is used up', async () => {
  await withServer(async (base) => {
    const get = await client(base, 10101);
    await fetch(`${base}__test/fault`, {
      method: 'POST', body: JSON.stringify({ path: 'v1/show/getAttentionList', mode: 'refuse', message: '稍后再试', count: 1 }),
    });
    const refused = await get(feed({}));
    assert.deepStrictEqual([refused.code, refused.message], ['FAILED', '稍后再试']);
    assert.strictEqual((await get(feed({}))).code, 'SUCCESS');
  });
});

test('the follow-living strip links the app\'s own room route, and a test can replace it', async () => {
  await withServer(async (base) => {
    const get = await client(base, 10101);
    const living = (await get('v1/anchors/getOnline')).data;
    assert.deepStrictEqual(living.map((u) => [u.rid, u.link]), [['20001', 'qv://room/20001?rt=0'], ['20002', 'qv://room/20002?rt=0']]);
    const items = [{ rid: '7', link: 'https://example.invalid/x' }];
    await fetch(`${base}__test/home/online`, { method: 'POST', body: JSON.stringify({ uid: 10101, items }) });
    assert.deepStrictEqual((await get('v1/anchors/getOnline')).data, items);
    await fetch(`${base}__test/home/online`, { method: 'POST', body: JSON.stringify({ uid: 10101, items: [] }) });
    assert.deepStrictEqual((await get('v1/anchors/getOnline')).data, []);
  });
});

test('the simulated geocoder answers a few cities in the locale asked for', async () => {
  await withServer(async (base) => {
    const cases = [
      [{ lat: 39.9, lng: 116.4, locale: 'zh-Hans' }, { administrativeArea: '北京市', locality: '北京市' }],
      [{ lat: 22.54, lng: 114.06, locale: 'zh-Hans' }, { administrativeArea: '广东省', locality: '深圳市' }],
      [{ lat: 31.23, lng: 121.47, locale: 'en' }, { administrativeArea: 'Shanghai', locality: 'Shanghai' }],
      [{ lat: 0, lng: 0, locale: 'zh-Hans' }, {}],
    ];
    for (const [q, want] of cases) {
      const byQuery = (await (await fetch(`${base}sim/geo/reverse?${new URLSearchParams(q)}`)).json()).response.data;
      assert.deepStrictEqual(byQuery, want, JSON.stringify(q));
      const byBody = (await (await fetch(`${base}sim/geo/reverse`, { method: 'POST', body: JSON.stringify(q) })).json()).response.data;
      assert.deepStrictEqual(byBody, want, JSON.stringify(q));
    }
    const log = (await (await fetch(`${base}__test/sim/log`)).json()).response.data.log;
    assert.ok(log.some((e) => e.kind === 'geo' && e.locale === 'en'));
  });
});
