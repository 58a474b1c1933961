'use strict';
// The profile edits act on the caller's own user, check what they store and
// record every call; the entry record and the Me summary answer what they set.
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

// A client signing each request with the token of `path` (a sign-in or the tourist token).
async function client(base, path, method = 'POST') {
  const { token, secretKey } = (await (await fetch(`${base}${path}`, { method })).json()).response.data;
  let nonce = 0;
  return (verb, route, query = {}) => {
    const url = new URL(`${base}${route}`);
    for (const [key, value] of Object.entries(query)) url.searchParams.set(key, String(value));
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(url.searchParams), secretKey);
    const authorization = `MAC id=${token},ts=${ts},nonce=${nonce++},mac=${mac}`;
    return fetch(url, { method: verb, headers: { authorization } }).then((r) => r.json()).then((j) => j.response);
  };
}
const signIn = (base, userId) => client(base, `__test/sign-in?userId=${userId}`);

const pad = (n) => String(n).padStart(2, '0');
// Beijing wall-clock text of a moment, "yyyy-MM-dd HH:mm:00".
function beijing(ms) {
  const t = new Date(ms + 8 * 3600000);
  return `${t.getUTCFullYear()}-${pad(t.getUTCMonth() + 1)}-${pad(t.getUTCDate())} ${pad(t.getUTCHours())}:${pad(t.getUTCMinutes())}:00`;
}

async function actions(base) {
  return (await (await fetch(`${base}__test/room/state`)).json()).response.data.actions;
}

test('every profile edit refuses a tourist and another user named by the call', async () => {
  await withServer(async (base) => {
    const wang = await signIn(base, 10101);
    const guest = await client(base, 'v1/token/tr', 'GET');
    const routes = [
      ['v1/user/change_name', { nickName: '小王' }],
      ['v1/user/set_sign', { sign: '你好' }],
      ['v1/user/set_gender', { gender: '1' }],
      ['v1/user/set_birth', { birthStr: '1990-01-01' }],
      ['v1/user/set_city', { city: '110101' }],
      ['v2/room/foreshow/set_next', { date: beijing(Date.now() + 3600000) }],
    ];
    for (const [route, query] of routes) {
      for (const key of ['userId', 'uid', 'aid']) {
        const reply = await wang('POST', route, { ...query, [key]: 10001 });
        assert.strictEqual(reply.message, '无权操作', `${route} with ${key}`);
      }
      assert.strictEqual((await guest('POST', route, query)).message, '请先登录', route);
    }
    const recorded = (await actions(base)).filter((a) => routes.some(([r]) => r === a.action));
    assert.strictEqual(recorded.length, routes.length * 4);
    assert.ok(recorded.every((a) => a.taken === false));
    assert.ok(recorded.some((a) => a.by === 10101) && recorded.some((a) => a.by === 0));
  });
});

test('names, signatures, birthdays, cities and next shows are checked before they are stored', async () => {
  await withServer(async (base) => {
    const wang = await signIn(base, 10101);
    const anchor = await signIn(base, 10001);
    const now = Date.now();
    const today = beijing(now).slice(0, 10);
    const tomorrow = beijing(now + 86400000).slice(0, 10);
    const cases = [
      // [who, route, query, taken]
      [wang, 'v1/user/change_name', { nickName: '' }, false],
      [wang, 'v1/user/change_name', { nickName: '   ' }, false],
      [wang, 'v1/user/change_name', { nickName: '一二三四五六七八' }, false],
      [wang, 'v1/user/change_name', { nickName: '老王\u0007' }, false],
      [wang, 'v1/user/change_name', { nickName: 'abcdefghijklmn' }, true],
      [wang, 'v1/user/change_name', { nickName: '  老王看直播 ' }, true],
      [wang, 'v1/user/set_sign', { sign: 'x'.repeat(51) }, false],
      [wang, 'v1/user/set_sign', { sign: '今晚也来' }, true],
      [wang, 'v1/user/set_birth', { birthStr: '1990-02-30' }, false],
      [wang, 'v1/user/set_birth', { birthStr: '1899-12-31' }, false],
      [wang, 'v1/user/set_birth', { birthStr: tomorrow }, false],
      [wang, 'v1/user/set_birth', { birthStr: today }, true],
      [wang, 'v1/user/set_birth', { birthStr: '1990-03-07' }, true],
      [wang, 'v1/user/set_city', { city: '110100' }, false],
      [wang, 'v1/user/set_city', { city: '110101' }, true],
      [wang, 'v1/user/set_gender', { gender: '2' }, false],
      [wang, 'v1/user/set_gender', { gender: '1' }, true],
      [wang, 'v2/room/foreshow/set_next', { date: beijing(now + 3600000) }, false],  // a viewer
      [anchor, 'v2/room/foreshow/set_next', { date: beijing(now - 3600000) }, false],
      [anchor, 'v2/room/foreshow/set_next', { date: beijing(now + 61 * 86400000) }, false],
      [anchor, 'v2/room/foreshow/set_next', { date: beijing(now + 3600000).replace(/:00$/, ':30') }, false],
      [anchor, 'v2/room/foreshow/set_next', { date: beijing(now + 2 * 3600000) }, true],
    ];
    for (const [who, route, query, taken] of cases) {
      const reply = await who('POST', route, query);
      assert.strictEqual(reply.code === 'SUCCESS', taken, `${route} ${JSON.stringify(query)}: ${reply.message}`);
    }
    const record = (await wang('GET', 'v1/fw/enter', { aid: 10101 })).data.anchor;
    assert.strictEqual(record.nickName, '老王看直播');
    assert.strictEqual(record.signature, '今晚也来');
    assert.strictEqual(record.birthday, Date.parse('1990-03-07T00:00:00+08:00'));
    assert.strictEqual(record.city, 110101);
    assert.strictEqual(record.gender, 1);
    const summary = (await anchor('GET', 'v2/mine/get_u')).data.info;
    assert.strictEqual(summary.notice, beijing(now + 2 * 3600000));
    const shown = (await anchor('GET', 'v1/fw/enter', { aid: 10001 })).data.anchor;
    assert.strictEqual(shown.nextShow, Date.parse(`${summary.notice.replace(' ', 'T')}+08:00`));
    assert.strictEqual(shown.firstPlayTimeStr, '2015-06-01 00:00:00', 'the first show as a time, as the profile reads it');
    assert.strictEqual(record.firstPlayTimeStr, '');
    const edits = (await actions(base)).filter((a) => cases.some(([, r]) => r === a.action));
    assert.strictEqual(edits.length, cases.length);
  });
});
