'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

// A tourist's token, signing requests as the client does.
async function categoryTourist(base) {
  const data = (await (await fetch(`${base}v1/token/tr`)).json()).response.data;
  let nonce = 0;
  return (url) => {
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(new URL(url).searchParams), data.secretKey);
    const header = `MAC id=${data.token},ts=${ts},nonce=${nonce},mac=${mac}`;
    nonce += 1;
    return fetch(url, { headers: { authorization: header } });
  };
}

test('category anchors come 20 a page over 45 of their own', async () => {
  await withServer(async (base) => {
    const get = await categoryTourist(base);
    const pages = [];
    for (const page of [1, 2, 3, 4]) {
      const reply = (await (await get(`${base}v4/catagory_anchors/scan?catagory=1&pageNo=${page}`)).json()).response;
      assert.strictEqual(reply.code, 'SUCCESS');
      pages.push(reply.data);
    }
    assert.deepStrictEqual(pages.map((p) => p.items.length), [20, 20, 5, 0]);
    assert.deepStrictEqual(pages.map((p) => p.hasNext), [1, 1, 0, 0]);
    assert.strictEqual(pages[0].items[0].nickName, '测试主播 1');
    assert.strictEqual(pages[1].items[0].nickName, '测试主播 21');
    assert.strictEqual(pages[2].items[4].nickName, '测试主播 45');
    assert.match(pages[0].items[0].faceUrl, /\/img\/avatar\/\d+\.png$/);
    const avatar = await fetch(pages[0].items[0].faceUrl);
    assert.strictEqual(avatar.headers.get('content-type'), 'image/png');
    // No page number: the first page.
    const first = (await (await get(`${base}v4/catagory_anchors/scan`)).json()).response.data;
    assert.strictEqual(first.pageNo, 1);
  });
});

test('the fault switch fails the category list until cleared', async () => {
  await withServer(async (base) => {
    const get = await categoryTourist(base);
    const set = await fetch(`${base}__test/fault`, {
      method: 'POST', headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ path: 'v4/catagory_anchors/', mode: 'status', status: 503 }),
    });
    assert.strictEqual(set.status, 200);
    assert.strictEqual((await get(`${base}v4/catagory_anchors/scan?pageNo=1`)).status, 503);
    await fetch(`${base}__test/fault/clear`, { method: 'POST' });
    assert.strictEqual((await get(`${base}v4/catagory_anchors/scan?pageNo=1`)).status, 200);
  });
});
