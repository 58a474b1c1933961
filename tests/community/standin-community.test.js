'use strict';
// The stand-in's community, met around the client: raw socket.io 0.9 peers in
// the phone room 20004. Claims, hot circles, buys and notice edits are
// checked by the server; a refusal changes nothing.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const standin = path.join(__dirname, '..', '..', 'standin');
const io = require(path.join(standin, 'node_modules', 'socket.io-client'));
const community = require(path.join(standin, 'lib', 'community-world'));
const { withChat } = require(path.join(standin, 'test', 'helpers'));

const ROOM = '20004';   // 手机主播小叶 (10004)
const ANCHOR = 10004;
const JIA = 10231;      // 观众甲, 50,000 coins
const YI = 10232;       // 观众乙

function waitFor(check, what, ms = 60000) {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const poll = () => {
      const value = check();
      if (value) return resolve(value);
      if (Date.now() - started > ms) return reject(new Error(`timed out waiting for ${what}`));
      setTimeout(poll, 10);
    };
    poll();
  });
}

const PUSHES = ['daily_task_init', 'daily_task_update', 'active_level_update', 'hot_circle_update', 'community_notice_update'];

async function enter(ctx, userId, roomId = ROOM) {
  const token = `cm-${roomId}-${userId}-${ctx.clients.length}`;
  ctx.state.chat.addRoomToken(roomId, token, userId);
  const socket = io.connect(`http://127.0.0.1:${ctx.state.chat.port}`, {
    transports: ['websocket'], 'force new connection': true, reconnect: false,
  });
  const client = { socket, received: [], replies: new Map(), next: 1 };
  ctx.clients.push(client);
  for (const name of ['result', ...PUSHES]) socket.on(name, (data) => client.received.push({ name, data }));
  socket.on('connect', () => socket.emit('enter', { roomid: roomId, uid: String(userId), token }));
  await waitFor(() => client.received.find((e) => e.name === 'result' && e.data.cd === 0), 'enter');
  const listening = new Set();
  client.send = (event, params = {}) => {
    const sid = `${event}${client.next++}`;
    if (!listening.has(event)) {
      listening.add(event);
      socket.on(`${event}_response`, (data) => client.replies.set(data.body._sid, data));
    }
    socket.emit(event, { ...params, _sid: sid });
    return sid;
  };
  client.reply = async (sid) => (await waitFor(() => client.replies.get(sid), sid)).body;
  client.request = (event, params) => client.reply(client.send(event, params));
  client.seen = (name) => client.received.filter((e) => e.name === name).map((e) => e.data.body);
  return client;
}

const stateOf = (ctx, uid) => community.snapshot(ctx.state, ROOM, uid);
const taskOf = (ctx, uid, local) => stateOf(ctx, uid).tasks.find((t) => t.id === String(community.taskId(uid, local)));

test('the task list follows the reply to the asking socket, with the seconds to the day end', async () => {
  await withChat(async (ctx) => {
    community.follow(ctx.state, JIA, ANCHOR);
    const jia = await enter(ctx, JIA);
    assert.deepStrictEqual(await jia.request('DailyTaskInit', { t: '0' }), { _sid: 'DailyTaskInit1', cd: 0, m: '' });
    const list = await waitFor(() => jia.seen('daily_task_init')[0], 'daily_task_init');
    assert.strictEqual(list.t, 0);
    assert.strictEqual(list.isf, 1);
    assert.ok(list.toend > 0 && list.toend <= 86400);
    assert.deepStrictEqual(Object.values(list.data[0].data).map((s) => s.d),
      ['累计观看直播10分钟', '累计观看直播30分钟', '累计观看直播90分钟']);
    assert.deepStrictEqual(list.data.slice(1).map((t) => t.n), ['一次性赠送10颗星星', '赠送任意数量礼物,不包括包裹内的礼物']);
    await jia.request('DailyTaskInit', { t: '1' });
    const team = await waitFor(() => jia.seen('daily_task_init')[1], 'team list');
    assert.strictEqual(team.t, 1);
    assert.ok(team.data.some((t) => t.ty === 3));
  });
});

test('progress comes from what the user did: watch minutes and a 10-star send, never a refused gift', async () => {
  await withChat(async (ctx) => {
    const jia = await enter(ctx, JIA);
    community.advance(ctx.state, 9 * 60000);
    assert.strictEqual(taskOf(ctx, JIA, 101).re, -1);
    community.advance(ctx.state, 60000);
    assert.strictEqual(taskOf(ctx, JIA, 101).re, 1);
    assert.strictEqual(taskOf(ctx, JIA, 102).re, -1);
    const update = await waitFor(() => jia.seen('daily_task_update')[0], 'daily_task_update');
    assert.deepStrictEqual(update, { id: community.taskId(JIA, 101), ty: 1, re: 1, cur: 0 });

    require(path.join(standin, 'lib', 'room-world')).starsOf(ctx.state, JIA).avail = 20;
    await jia.request('SendStar', { q: 9 });
    assert.strictEqual(taskOf(ctx, JIA, 201).re, -1);
    await jia.request('SendStar', { q: 10 });
    assert.strictEqual(taskOf(ctx, JIA, 201).re, 1);

    // A gift the server refuses (no such anchor) makes no progress.
    const refused = await jia.request('PeopleLiveSendGift', { g: '1', q: 1, ti: '99999' });
    assert.notStrictEqual(refused.cd, 0);
    assert.strictEqual(taskOf(ctx, JIA, 301).re, -1);
  });
});

test('claims: only an earned task of the asking user pays, once', async () => {
  await withChat(async (ctx) => {
    const jia = await enter(ctx, JIA);
    const yi = await enter(ctx, YI);
    const signedOut = await enter(ctx, 0);
    community.advance(ctx.state, 10 * 60000);
    const ready = community.taskId(JIA, 101);
    const cases = [
      ['not yet earned', jia, community.taskId(JIA, 102), '任务未完成'],
      ['unknown tid', jia, 42, '任务不存在'],
      ["another user's tid", yi, ready, '任务不存在'],
      ['signed out', signedOut, ready, '请先登录'],
    ];
    for (const [name, who, tid, message] of cases) {
      const reply = await who.request('DailyTaskReceive', { tid: String(tid) });
      assert.notStrictEqual(reply.cd, 0, name);
      assert.strictEqual(reply.m, message, name);
      assert.strictEqual(stateOf(ctx, JIA).exp, 0, name);
      assert.strictEqual(taskOf(ctx, JIA, 101).re, 1, name);
    }
    // Two claims at once: one pays.
    const first = jia.send('DailyTaskReceive', { tid: String(ready) });
    const second = jia.send('DailyTaskReceive', { tid: String(ready) });
    const replies = [await jia.reply(first), await jia.reply(second)];
    assert.deepStrictEqual(replies.map((r) => r.cd).sort(), [0, 2]);
    const after = stateOf(ctx, JIA);
    assert.strictEqual(after.exp, 3);
    assert.strictEqual(after.claims.length, 1);
    assert.strictEqual(taskOf(ctx, JIA, 101).re, 0);
    const claimed = await jia.request('DailyTaskReceive', { tid: String(ready) });
    assert.strictEqual(claimed.m, '奖励已领取');
    assert.strictEqual(stateOf(ctx, JIA).exp, 3);
    await waitFor(() => jia.seen('daily_task_update').some((u) => u.id === ready && u.re === 0), 'the claimed push');
    const level = await waitFor(() => jia.seen('active_level_update')[0], 'active_level_update');
    assert.strictEqual(level.ue, 3);
  });
});

test('hot circles and buys are refused without changing owned circles or coins', async () => {
  await withChat(async (ctx) => {
    const jia = await enter(ctx, JIA);
    const people = require(path.join(standin, 'lib', 'accounts')).people(ctx.state);
    const coins = () => people.users.get(JIA).coins;
    // Not following, below LV3: nothing to take, nothing to send.
    assert.strictEqual((await jia.request('HotCircleInit')).c, 0);
    assert.strictEqual((await jia.request('HotCircleTake')).cd, 4);
    assert.strictEqual((await jia.request('HotCircleSend')).m, '热情环没有了');
    people.users.get(JIA).coins = 400;
    const poor = await jia.request('BuyEnthusiasm');
    assert.strictEqual(poor.m, '余额不足');
    assert.strictEqual(coins(), 400);
    assert.strictEqual(stateOf(ctx, JIA).hot.sent, 0);
    people.users.get(JIA).coins = 1200;
    assert.strictEqual((await jia.request('BuyEnthusiasm')).cd, 0);
    assert.strictEqual(coins(), 700);
    assert.strictEqual(stateOf(ctx, JIA).hot.pc, 99);
    await waitFor(() => jia.seen('hot_circle_update')[0], 'hot_circle_update');
    // A follower at LV3 takes the day's circles once and sends them.
    community.follow(ctx.state, JIA, ANCHOR);
    community.world(ctx.state).users.get(`${ROOM}:${JIA}`).exp = 30;
    const taken = await jia.request('HotCircleTake');
    assert.deepStrictEqual([taken.c, taken.t, taken.f, taken.a, taken.l], [3, 3, 1, 1, 1]);
    assert.strictEqual((await jia.request('HotCircleTake')).m, '今日已领取');
    const sent = await jia.request('HotCircleSend');
    assert.deepStrictEqual([sent.t, sent.pc], [2, 98]);
  });
});

test("the notice is edited only by the anchor, at most 30 characters, and broadcast", async () => {
  await withChat(async (ctx) => {
    const anchor = await enter(ctx, ANCHOR);
    const jia = await enter(ctx, JIA);
    assert.strictEqual((await jia.request('CommunityNoticeGet')).rs.ise, 0);
    assert.strictEqual((await anchor.request('CommunityNoticeGet')).rs.ise, 1);
    const refused = await jia.request('CommunityNoticeUpdate', { nt: '观众改的公告' });
    assert.strictEqual(refused.m, '没有修改公告的权限');
    assert.strictEqual((await anchor.request('CommunityNoticeUpdate', { nt: '字'.repeat(31) })).cd, 10);
    assert.strictEqual(stateOf(ctx, JIA).notice, community.DEFAULT_NOTICE);
    assert.strictEqual((await anchor.request('CommunityNoticeUpdate', { nt: '今晚八点不见不散' })).cd, 0);
    await waitFor(() => jia.seen('community_notice_update').some((b) => b.nt === '今晚八点不见不散'), 'the broadcast');
    assert.strictEqual((await jia.request('CommunityNoticeGet')).m, '今晚八点不见不散');
  });
});

test('a cleared notice stays empty on the next load', async () => {
  await withChat(async (ctx) => {
    const anchor = await enter(ctx, ANCHOR);
    const jia = await enter(ctx, JIA);
    assert.strictEqual((await anchor.request('CommunityNoticeUpdate', { nt: '今晚八点不见不散' })).cd, 0);
    assert.strictEqual((await anchor.request('CommunityNoticeUpdate', { nt: '' })).cd, 0);
    await waitFor(() => jia.seen('community_notice_update').some((b) => b.nt === ''), 'the cleared broadcast');
    assert.strictEqual((await jia.request('CommunityNoticeGet')).m, '');
    assert.strictEqual((await anchor.request('CommunityNoticeGet')).m, '');
    assert.strictEqual(stateOf(ctx, JIA).notice, '');
  });
});

test("the benchmark's push stream: task and hot-circle updates by turns to the user's socket, counted, nothing changed", async () => {
  await withChat(async (ctx) => {
    const jia = await enter(ctx, JIA);
    const yi = await enter(ctx, YI);
    const before = stateOf(ctx, JIA);
    const report = community.flood(ctx.state, ROOM, JIA, 200, 0.1);
    assert.strictEqual(report.total, 20);
    await waitFor(() => stateOf(ctx, JIA).flood.done, 'the stream to end');
    await waitFor(() => jia.seen('daily_task_update').length + jia.seen('hot_circle_update').length === 20, '20 pushes');
    assert.strictEqual(jia.seen('daily_task_update').length, 10);
    assert.strictEqual(jia.seen('hot_circle_update').length, 10);
    assert.strictEqual(yi.seen('daily_task_update').length + yi.seen('hot_circle_update').length, 0);
    const after = stateOf(ctx, JIA);
    assert.deepStrictEqual(after.tasks, before.tasks);
    assert.strictEqual(after.exp, before.exp);
    assert.strictEqual(after.flood.sent, 20);
  });
});

test('a community started five minutes before the day ends starts at the next day, so ten watch minutes stay in one day', (t) => {
  // 23:55 in Shanghai (15:55 UTC).
  const late = Date.UTC(2026, 11, 15, 15, 55, 0);
  t.mock.method(Date, 'now', () => late);
  const state = {};
  assert.ok(community.secondsToDayEnd(state) * 1000 > community.START_MARGIN_MS);
  community.advance(state, 10 * 60000);
  assert.ok(community.secondsToDayEnd(state) * 1000 > community.START_MARGIN_MS - 10 * 60000);
  // Away from the day's end the clock is the process clock.
  const noon = Date.UTC(2026, 11, 15, 4, 0, 0);
  t.mock.method(Date, 'now', () => noon);
  assert.strictEqual(community.now({}), noon);
});
