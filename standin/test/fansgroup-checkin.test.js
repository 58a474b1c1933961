'use strict';
// The daily check-in of the fans groups: one per user, group and Shanghai day,
// the calendar's reply, and the boards and rank items of the feed pages.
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

async function hook(base, path, body) {
  const init = body === undefined ? {} : { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) };
  return (await (await fetch(`${base}${path}`, init)).json()).response.data;
}

const follow = (base, userId, target) => fetch(`${base}__test/account/follow?userId=${userId}&targetUser=${target}`, { method: 'POST' });
const records = async (base, aid, uid) => (await hook(base, `__test/fw/checkins?aid=${aid}`)).checkins
  .filter((entry) => entry.uid === uid);
const checkinActions = async (base, uid) => (await hook(base, '__test/room/state')).actions
  .filter((a) => a.action === 'v2/fw/check_in' && a.by === uid);

test('one check-in per user and platform day, also for two sent at once', async () => {
  await withServer(async (base) => {
    await follow(base, 10232, 10001);
    const yi = await signIn(base, 10232);
    const both = await Promise.all([yi.post('v2/fw/check_in', { aid: 10001 }), yi.post('v2/fw/check_in', { aid: 10001 })]);
    assert.deepStrictEqual(both.map((r) => r.code).sort(), ['ALREADY_CHECKED_IN', 'SUCCESS']);
    assert.strictEqual(both.find((r) => r.code !== 'SUCCESS').message, '已签到');
    assert.strictEqual((await yi.post('v2/fw/check_in', { aid: 10001 })).message, '已签到');
    assert.strictEqual((await records(base, 10001, 10232)).length, 1);
    const taken = await checkinActions(base, 10232);
    assert.deepStrictEqual(taken.map((a) => [a.taken, a.reason]),
      [[true, undefined], [false, 'ALREADY_CHECKED_IN'], [false, 'ALREADY_CHECKED_IN']]);
    // The board the check-in answers: the caller's place, at most ten fans.
    const board = both.find((r) => r.code === 'SUCCESS').data;
    const today = (await hook(base, '__test/fw/checkins?aid=10001')).checkins.filter((e) => e.day === taken[0].day);
    assert.deepStrictEqual([board.type, board.count, board.rank], [6, today.length, today.length]);
    assert.strictEqual(board.cis.length, Math.min(10, today.length));
    assert.deepStrictEqual(board.cis.map((c) => Number(c.uid)), today.slice(0, 10).map((e) => e.uid));
  });
});

test('days turn at midnight in Shanghai, whatever the UTC date', async () => {
  const cases = [
    // [first check-in, second, the platform days]
    ['2026-03-14T15:59:59Z', '2026-03-14T16:00:00Z', ['2026-03-14', '2026-03-15']],
    // 23:59:59 on the last of February and 00:00:00 on the first of March, platform time.
    ['2026-02-28T15:59:59Z', '2026-02-28T16:00:00Z', ['2026-02-28', '2026-03-01']],
  ];
  for (const [first, second, days] of cases) {
    await withServer(async (base) => {
      await follow(base, 10232, 10001);
      const yi = await signIn(base, 10232);
      await hook(base, '__test/fw/advance', { to: Date.parse(first) });
      assert.strictEqual((await yi.post('v2/fw/check_in', { aid: 10001 })).code, 'SUCCESS', first);
      const before = (await yi.get('v1/fw/check_in/all', { aid: 10001 })).data;
      await hook(base, '__test/fw/advance', { to: Date.parse(second) });
      assert.strictEqual((await yi.post('v2/fw/check_in', { aid: 10001 })).code, 'SUCCESS', second);
      assert.deepStrictEqual((await records(base, 10001, 10232)).map((e) => e.day), days);
      // The calendar lists this month's check-ins as Shanghai wall times.
      const after = (await yi.get('v1/fw/check_in/all', { aid: 10001 })).data;
      const shanghai = (iso) => new Date(Date.parse(iso) + 8 * 3600000).toISOString().replace('T', ' ').slice(0, 19);
      assert.deepStrictEqual(before.calendar, [shanghai(first)]);
      const sameMonth = days[0].slice(0, 7) === days[1].slice(0, 7);
      assert.deepStrictEqual(after.calendar, sameMonth ? [shanghai(first), shanghai(second)] : [shanghai(second)]);
      assert.strictEqual(after.cd, Date.parse(second));
    });
  }
});

test('a stranger and a kicked-out fan are refused, and nothing is recorded', async () => {
  await withServer(async (base) => {
    await follow(base, 10231, 10001);
    const anchor = await signIn(base, 10001);
    assert.strictEqual((await anchor.post('v1/fw/kick_out', { aid: 10001, tid: 10231, t: 3600 })).code, 'SUCCESS');
    const cases = [[10232, 'FANS_INNEED', '需要先关注才可以与其互动'], [10231, 'KICKED_OUT', '你已被踢出粉丝团']];
    for (const [uid, code, message] of cases) {
      const who = await signIn(base, uid);
      const reply = await who.post('v2/fw/check_in', { aid: 10001 });
      assert.deepStrictEqual([reply.code, reply.message], [code, message], String(uid));
      assert.strictEqual((await records(base, 10001, uid)).filter((e) => !e.seed).length, 0);
      assert.deepStrictEqual((await checkinActions(base, uid)).map((a) => [a.taken, a.reason]), [[false, code]]);
    }
  });
});

test('the calendar reply: seeds around the day, the lists, the month order', async () => {
  await withServer(async (base) => {
    await hook(base, '__test/fw/advance', { to: Date.parse('2026-03-20T04:00:00Z') });
    await follow(base, 10232, 10001);
    const yi = await signIn(base, 10232);
    assert.strictEqual((await yi.post('v2/fw/check_in', { aid: 10001 })).code, 'SUCCESS');
    const all = (await yi.get('v1/fw/check_in/all', { aid: 10001 })).data;
    const kept = (await hook(base, '__test/fw/checkins?aid=10001')).checkins;
    const on = (day) => kept.filter((e) => e.day === day);
    // Twelve fans today between 08:00 and 08:11 Shanghai, then the caller.
    const today = on('2026-03-20');
    assert.deepStrictEqual([all.dc, all.dr, all.day.length], [13, 13, 13]);
    assert.ok(today.slice(0, 12).every((e) => {
      const wall = new Date(e.tt + 8 * 3600000);
      return wall.getUTCHours() === 8 && wall.getUTCMinutes() <= 11;
    }));
    assert.deepStrictEqual(all.day.map((e) => Number(e.userId)), today.map((e) => e.uid));
    assert.strictEqual(all.lc, on('2026-03-19').length);
    assert.strictEqual(all.lc, 37);
    // 看客老王 on the three days before.
    for (const day of ['2026-03-17', '2026-03-18', '2026-03-19']) assert.ok(on(day).some((e) => e.uid === 10101), day);
    // The month: most days first, then the earlier last check-in; at most 60.
    const lines = new Map();
    for (const e of kept.filter((k) => k.day.startsWith('2026-03'))) {
      const line = lines.get(e.uid) || { count: 0, last: 0 };
      lines.set(e.uid, { count: line.count + 1, last: Math.max(line.last, e.tt) });
    }
    const expected = [...lines.entries()].sort((a, b) => b[1].count - a[1].count || a[1].last - b[1].last);
    assert.ok(all.month.length >= 20 && all.month.length <= 60);
    assert.strictEqual(all.mc, lines.size);
    assert.deepStrictEqual(all.month.map((e) => [Number(e.userId), e.checkCount, e.lastTime]),
      expected.slice(0, 60).map(([uid, line]) => [uid, line.count, line.last]));
    assert.strictEqual(all.mr, expected.findIndex(([uid]) => uid === 10232) + 1);
    assert.strictEqual(all.mcc, 1);
    for (const key of ['userId', 'userName', 'faceUrl', 'level', 'role', 'lastTime', 'checkCount']) {
      assert.ok(key in all.month[0] && key in all.day[0], key);
    }
    assert.strictEqual(all.day.find((e) => e.userId === '10232').userName, '观众乙');
  });
});

test('the feed pages carry a board per day with check-ins and the caller\'s rank item', async () => {
  await withServer(async (base) => {
    await follow(base, 10232, 10001);
    const yi = await signIn(base, 10232);
    const page = async (lid, pageNo) => (await yi.get('v3/fw/fds', { aid: 10001, lid, pageNo })).data;
    assert.ok(!(await page('-1', 1)).items.some((item) => item.type === 11), 'no rank item before the check-in');
    await yi.post('v2/fw/check_in', { aid: 10001 });
    const items = [];
    let next = await page('-1', 1);
    const first = next.items;
    items.push(...next.items);
    for (let pageNo = 2; next.hasNext; pageNo++) {
      const last = next.items[next.items.length - 1];
      assert.ok([1, 4].includes(last.type), 'a page ends in a post');
      next = await page(last.fid, pageNo);
      items.push(...next.items);
    }
    const rank = first.find((item) => item.type === 11);
    assert.deepStrictEqual([rank.dr, rank.dc, rank.mcc, rank.day.length, rank.month.length], [13, 13, 1, 7, 7]);
    assert.deepStrictEqual(rank.day.map((e) => e.userId), first.find((i) => i.type === 6).cis.slice(0, 7).map((c) => c.uid));
    // One board per day with check-ins, newest first, down to the oldest post's day.
    const boards = items.filter((item) => item.type === 6);
    const kept = (await hook(base, '__test/fw/checkins?aid=10001')).checkins;
    const posts = items.filter((item) => item.type === 1 || item.type === 4);
    const dayOf = (ms) => Math.floor((ms + 8 * 3600000) / 86400000);
    const oldest = dayOf(posts[posts.length - 1].tt);
    const counts = new Map();
    for (const e of kept) {
      const day = dayOf(e.tt);
      if (day > oldest) counts.set(day, (counts.get(day) || 0) + 1);
    }
    const expected = [...counts.entries()].sort((a, b) => b[0] - a[0]).map(([, count]) => count);
    assert.deepStrictEqual(boards.map((b) => b.count), expected);
    assert.deepStrictEqual(boards.slice(0, 2).map((b) => b.count), [13, 37]);
    assert.ok(boards.every((b) => b.cis.length === Math.min(10, b.count)));
  });
});
