'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');
const { nextShowOf } = require('../lib/discover-world');

// A signed-in user's GET, signed as the client signs.
async function discoverUser(base, userId) {
  const data = (await (await fetch(`${base}__test/sign-in?userId=${userId}`, { method: 'POST' })).json()).response.data;
  let nonce = 0;
  return async (path) => {
    const url = `${base}${path}`;
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(new URL(url).searchParams), data.secretKey);
    nonce += 1;
    const res = await fetch(url, { headers: { authorization: `MAC id=${data.token},ts=${ts},nonce=${nonce - 1},mac=${mac}` } });
    return (await res.json()).response;
  };
}

test('the index names the banners and the categories in order', async () => {
  await withServer(async (base) => {
    const get = await discoverUser(base, 10101);
    const index = (await get('v4/show/index')).data;
    assert.deepStrictEqual(index.categories.map((c) => c.name), ['推荐', '手机直播', '新秀']);
    assert.deepStrictEqual(index.banners.map((b) => b.link.split(':')[0]), ['qv', 'http', 'javascript']);
    assert.ok(index.banners[1].link.includes('/h5/'));
    await fetch(`${base}__test/discover/banners`, { method: 'POST', body: '[]' });
    assert.deepStrictEqual((await get('v4/show/index')).data.banners, []);
  });
});

test('category pages come 10 at a time, living first, with hasNext', async () => {
  await withServer(async (base) => {
    const get = await discoverUser(base, 10101);
    const cases = [
      { id: 'recommend', pages: [10, 10, 0], hasNext: [1, 0, 0] },
      { id: 'mobile', pages: [7], hasNext: [0] },
      { id: 'rookie', pages: [10, 6], hasNext: [1, 0] },
    ];
    for (const c of cases) {
      const items = [];
      for (let i = 0; i < c.pages.length; i++) {
        const data = (await get(`v4/catagory_anchors/scan?catagory=${c.id}&pageNo=${i + 1}`)).data;
        assert.strictEqual(data.items.length, c.pages[i], `${c.id} page ${i + 1}`);
        assert.strictEqual(data.hasNext, c.hasNext[i], `${c.id} page ${i + 1}`);
        items.push(...data.items);
      }
      const living = items.map((e) => e.living);
      assert.deepStrictEqual(living, [...living].sort((a, b) => b - a), `${c.id}: living first`);
      if (c.id === 'recommend') {
        assert.ok(items.every((e) => e.living === 1));
        assert.ok(items.some((e) => e.rid === '30001' && e.nickName === '乐队主唱阿木' && e.roomType === 3));
      }
      if (c.id === 'mobile') assert.ok(items.every((e) => e.roomType === 8 && e.living === 1));
      if (c.id === 'rookie') assert.ok(items.some((e) => !e.living && e.nextShow > 0));
    }
    // Without a known category: the 45 test anchors, as before.
    const plain = (await get('v4/catagory_anchors/scan?catagory=1&pageNo=1')).data;
    assert.strictEqual(plain.items[0].nickName, '测试主播 1');
  });
});

test('search pages, blank words fail, visits follow room profiles, records keep the queries', async () => {
  await withServer(async (base) => {
    const get = await discoverUser(base, 10101);
    await fetch(`${base}__test/discover/records/clear`, { method: 'POST' });
    const blank = await get('v2/search?words=%20&pageNo=1');
    assert.strictEqual(blank.code, 'FAILED');
    assert.strictEqual(blank.message, '请输入搜索内容');
    const first = (await get(`v2/search?words=${encodeURIComponent('主播')}&pageNo=1`)).data;
    assert.strictEqual(first.items.length, 10);
    assert.strictEqual(first.hasNext, true);
    assert.ok(first.timestamp > 0);
    const tree = (await get(`v2/search?words=${encodeURIComponent('小树')}&pageNo=1`)).data;
    assert.deepStrictEqual(tree.items.map((e) => e.nickName), ['手机主播小树']);

    assert.deepStrictEqual((await get('v2/user/visit_history')).data.map((v) => v.id), ['10001', '10003']);
    await get('v1/room/get?roomId=20002');
    await get('v1/room/get?roomId=20001');
    const visits = (await get('v2/user/visit_history')).data;
    assert.deepStrictEqual(visits.map((v) => v.id), ['10001', '10002', '10003']);
    assert.ok(visits.every((v) => v.timestamp > 0));

    const records = (await (await fetch(`${base}__test/discover/records`)).json()).response.data.records;
    assert.deepStrictEqual(records.slice(0, 3).map((r) => [r.path, r.query.words]),
      [['v2/search', ' '], ['v2/search', '主播'], ['v2/search', '小树']]);
    assert.strictEqual(records.filter((r) => r.path === 'v2/user/visit_history').length, 2);
  });
});

test('seeded next shows fall today, tomorrow and later by calendar day', () => {
  const day = (ms) => { const d = new Date(ms); d.setHours(0, 0, 0, 0); return d.getTime(); };
  for (const now of [new Date(2024, 4, 1, 0, 1).getTime(), new Date(2024, 4, 1, 23, 59).getTime(), Date.now()]) {
    const today = nextShowOf({ nextShowDay: 0 }, now);
    assert.ok(today >= now && day(today) === day(now));
    assert.strictEqual(Math.round((day(nextShowOf({ nextShowDay: 1 }, now)) - day(now)) / 86400000), 1);
    assert.strictEqual(Math.round((day(nextShowOf({ nextShowDay: 3 }, now)) - day(now)) / 86400000), 3);
  }
});
