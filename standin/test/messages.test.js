'use strict';
// The message centre and the dynamic messages: the acting user is the
// token's, every number is checked, cursors only move forward.
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

async function signIn(base, userId) {
  const reply = await (await fetch(`${base}__test/sign-in?userId=${userId}`, { method: 'POST' })).json();
  const { token, secretKey } = reply.response.data;
  let nonce = 0;
  // The signature covers the query only, as the client's does.
  return async (method, path, query = {}, body = null) => {
    const url = new URL(`${base}${path}`);
    for (const [key, value] of Object.entries(query)) url.searchParams.set(key, String(value));
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(url.searchParams), secretKey);
    const headers = { authorization: `MAC id=${token},ts=${ts},nonce=${nonce++},mac=${mac}` };
    let payload;
    if (body && body.json) {
      headers['content-type'] = 'application/json';
      payload = JSON.stringify(body.json);
    } else if (body) {
      headers['content-type'] = 'application/x-www-form-urlencoded';
      payload = new URLSearchParams(body).toString();
    }
    return (await (await fetch(url, { method, headers, body: payload })).json()).response;
  };
}

const hook = async (base, path, body) => {
  const init = body ? { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) } : {};
  return (await (await fetch(`${base}${path}`, init)).json()).response;
};
const stateOf = async (base, uid) => (await hook(base, `__test/msg/state?uid=${uid}`)).data.kinds;

test('the seeded messages of 看客老王 come newest first above the cursor asked for', async () => {
  await withServer(async (base) => {
    const call = await signIn(base, 10101);
    const cursor = (await call('GET', 'v1/notify/msg/cursor/get', { msgType: 1 })).data.cursor;
    const gifts = (await call('GET', 'v1/notify/msg/get', { msgType: 1, cursor: 0 })).data;
    assert.strictEqual(gifts.items.length, 3);
    assert.deepStrictEqual(gifts.items.map((item) => item.id), [3, 2, 1]);
    assert.strictEqual(gifts.cursor, cursor);
    assert.strictEqual(gifts.items.filter((item) => item.id > cursor).length, 2);
    const system = (await call('GET', 'v1/notify/msg/get', { msgType: 3, cursor: 0 })).data;
    assert.strictEqual(system.items[0].template, 2);
    assert.strictEqual(system.items[0].content.hu, 'qv://activity/home');
    const dynamic = (await call('GET', 'v1/fw/msg/news', { cursor: 0 })).data.items;
    assert.deepStrictEqual(dynamic.map((item) => item.btype), [10, 9, 8, 5]);
    assert.strictEqual(dynamic.filter((item) => item.status === 0).length, 1);
    const dynCursor = (await call('GET', 'v1/fw/msg/cursor')).data.cursor;
    assert.strictEqual(dynamic.filter((item) => Number(item.id) > dynCursor).length, 2);
  });
});

test('numbers that are not decimal ids and types outside 1 to 5 and 7 are refused and recorded', async () => {
  await withServer(async (base) => {
    const call = await signIn(base, 10101);
    const cases = [
      ['GET', 'v1/notify/msg/get', { msgType: 6, cursor: 0 }],
      ['GET', 'v1/notify/msg/get', { msgType: 'abc', cursor: 0 }],
      ['GET', 'v1/notify/msg/get', { msgType: '1; drop', cursor: 0 }],
      ['GET', 'v1/notify/msg/get', { msgType: 1, cursor: '-1' }],
      ['GET', 'v1/notify/msg/get', { msgType: 1, cursor: '9223372036854775808' }],
      ['GET', 'v1/notify/msg/history', { msgType: 1, lastId: '1e3' }],
      ['POST', 'v1/notify/msg/deleteHistory', { msgType: 1, id: ' 3' }],
      ['GET', 'v1/fw/msg/news', { cursor: 'abc' }],
      ['POST', 'v1/fw/msg/delete', { id: '1; drop' }],
    ];
    for (const [method, path, query] of cases) {
      const reply = await call(method, path, query);
      assert.strictEqual(reply.code, 'FAILED', `${path} ${JSON.stringify(query)}`);
      assert.ok(reply.message);
    }
    const actions = (await hook(base, '__test/room/state?uid=10101')).data.actions.filter((a) => a.action.includes('/msg/'));
    assert.strictEqual(actions.filter((a) => a.taken === false).length, cases.length);
    assert.strictEqual((await stateOf(base, 10101))['1'].ids.length, 3);
  });
});

test('the read cursor moves forward only, never past the newest id, also from 2^63 - 1', async () => {
  await withServer(async (base) => {
    const call = await signIn(base, 10101);
    const update = (cursor) => call('POST', 'v1/notify/msg/cursor/update', { msgType: 1, cursor });
    assert.strictEqual((await update(2)).data.cursor, 2);
    assert.strictEqual((await update(1)).data.cursor, 2); // moved back: stays
    assert.strictEqual((await update('9223372036854775807')).data.cursor, 3);
    assert.strictEqual((await stateOf(base, 10101))['1'].cursor, 3);
    const everything = await call('GET', 'v1/notify/msg/get', { msgType: 1, cursor: '9223372036854775807' });
    assert.deepStrictEqual(everything.data.items, []);
    assert.strictEqual((await call('POST', 'v1/fw/msg/up_read', { latestId: '9223372036854775807' })).data.cursor, 4);
  });
});

test('deleteBatch takes "ids" as JSON or as a form field and leaves other users\' messages', async () => {
  await withServer(async (base) => {
    const other = await hook(base, '__test/msg/add', { uid: 10003, msgType: 1, count: 3 });
    assert.deepStrictEqual(other.data.ids, [1, 2, 3]);
    const call = await signIn(base, 10101);
    const asJson = await call('POST', 'v1/notify/msg/deleteBatch', { msgType: 1 }, { json: { ids: '1' } });
    assert.strictEqual(asJson.code, 'SUCCESS');
    const asForm = await call('POST', 'v1/notify/msg/deleteBatch', { msgType: 1 }, { ids: '2,77' });
    assert.strictEqual(asForm.code, 'SUCCESS');
    assert.deepStrictEqual((await stateOf(base, 10101))['1'].ids, [3]);
    assert.deepStrictEqual((await stateOf(base, 10003))['1'].ids, [1, 2, 3]);
    const bad = await call('POST', 'v1/notify/msg/deleteBatch', { msgType: 1 }, { ids: '3,x' });
    assert.strictEqual(bad.code, 'FAILED');
    assert.deepStrictEqual((await stateOf(base, 10101))['1'].ids, [3]);
  });
});

test('pulls answer the newest messages up to the cap, history pages 20 older ones', async () => {
  await withServer(async (base) => {
    await hook(base, '__test/msg/add', { uid: 10101, msgType: 2, count: 1001 });
    const call = await signIn(base, 10101);
    const pulled = (await call('GET', 'v1/notify/msg/get', { msgType: 2, cursor: 0 })).data.items;
    assert.strictEqual(pulled.length, 1000);
    assert.strictEqual(pulled[0].id, 1001);
    assert.strictEqual(pulled[999].id, 2);
    const page = (await call('GET', 'v1/notify/msg/history', { msgType: 2, lastId: 30 })).data.items;
    assert.deepStrictEqual(page.map((item) => item.id), Array.from({ length: 20 }, (_, k) => 29 - k));
    await hook(base, '__test/msg/cap', { cap: 5 });
    assert.strictEqual((await call('GET', 'v1/notify/msg/get', { msgType: 2, cursor: 0 })).data.items.length, 5);
    await hook(base, '__test/msg/add', { uid: 10101, msgType: 'dynamic', count: 30 });
    const older = (await call('GET', 'v1/fw/msg/history', { lastId: 25 })).data;
    assert.strictEqual(older.items.length, 20);
    assert.strictEqual(older.hasNext, 1);
    assert.strictEqual((await call('GET', 'v1/fw/msg/history', { lastId: 5 })).data.hasNext, 0);
    const deleted = await call('POST', 'v1/notify/msg/deleteHistory', { msgType: 2, id: 500 });
    assert.strictEqual(deleted.code, 'SUCCESS');
    assert.strictEqual((await stateOf(base, 10101))['2'].ids[0], 501);
  });
});
