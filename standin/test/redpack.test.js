'use strict';
// Red packets against the real chat server, spoken to around the client:
// sending is checked by the server (access, parts, coins, pond, slogan, one
// live packet), grabs are refused again, early, late and past the parts, the
// split sums to the total and the pond follows; phone broadcasts ask for a
// share first and the level room for a level. The packets' own clock is moved
// instead of waited for.
const test = require('node:test');
const assert = require('node:assert');
const ioClient = require('socket.io-client');
const redpack = require('../lib/redpack-world');
const { withChat } = require('./helpers');

function waitFor(check, what, ms = 3000) {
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

// A viewer entered in a room: what it received, and requests answered by "_sid".
async function enter(ctx, roomId, userId) {
  const token = `rp-${roomId}-${userId}`;
  ctx.state.chat.addRoomToken(roomId, token, userId);
  const socket = ioClient.connect(`http://127.0.0.1:${ctx.state.chat.port}`, {
    transports: ['websocket'], 'force new connection': true, reconnect: false,
  });
  const client = { socket, received: [], replies: new Map(), next: 1 };
  ctx.clients.push(client);
  const events = ['result', 'assign_redpack', 'pond_remain_change', 'user_grabed_redpack', 'redpack_picked_up',
    'redpack_overdue', 'plu_assign_redpack'];
  for (const name of events) socket.on(name, (data) => client.received.push({ name, data }));
  socket.on('connect', () => socket.emit('enter', { roomid: roomId, uid: String(userId), token }));
  await waitFor(() => client.received.find((e) => e.name === 'result' && e.data.cd === 0), 'enter');
  client.request = async (event, params = {}) => {
    const sid = `${event}${client.next++}`;
    socket.once(`${event}_response`, (data) => client.replies.set(sid, data));
    socket.emit(event, { ...params, _sid: sid });
    return (await waitFor(() => client.replies.get(sid), event)).body;
  };
  client.seen = (name) => client.received.filter((e) => e.name === name).map((e) => e.data);
  return client;
}

test('sending is checked by the server, and an accepted packet is announced with the pond', async () => {
  await withChat(async (ctx) => {
    const sender = await enter(ctx, '20001', 10101);
    const other = await enter(ctx, '20001', 10231);
    const refusals = [
      [other, { c: '30', p: '3', t: '1', s: '' }, '没有发红包的权限'],
      [sender, { c: '30', p: '0', t: '1', s: '' }, '红包个数须在1到50之间'],
      [sender, { c: '300', p: '51', t: '1', s: '' }, '红包个数须在1到50之间'],
      [sender, { c: '2', p: '3', t: '1', s: '' }, '总星币数不能小于红包个数'],
      [sender, { c: '1001', p: '3', t: '1', s: '' }, '小金库余额不足'],
      [sender, { c: '10', p: '3', t: '0', s: '' }, '每份红包金额须相同'],
      [sender, { c: '30', p: '3', t: '1', s: '红'.repeat(31) }, '红包口令不能超过30个字'],
      [sender, { c: '3.5', p: '3', t: '1', s: '' }, '总星币数不能小于红包个数'],
    ];
    for (const [client, params, message] of refusals) {
      const reply = await client.request('AssignRedpack', params);
      assert.deepStrictEqual([reply.cd, reply.m], [-1, message], JSON.stringify(params));
    }
    assert.strictEqual((await sender.request('PeopleLiveAssignRedpack', { c: '30', p: '3', t: '1', s: '' })).cd, -1,
      'a show room takes only its own event');
    assert.strictEqual(redpack.roomOf(ctx.state, '20001').pond, 1000, 'refusals take nothing');

    const accepted = await sender.request('AssignRedpack', { c: '300', p: '3', t: '1', s: '红'.repeat(30) });
    assert.strictEqual(accepted.cd, 0);
    const announced = await waitFor(() => other.seen('assign_redpack')[0], 'the announcement');
    assert.strictEqual(announced.roomid, 20001);
    assert.deepStrictEqual([announced.body.ac, announced.body.c, announced.body.e, announced.body.s],
      [300, 3, 60, '红'.repeat(30)]);
    assert.strictEqual((await waitFor(() => other.seen('pond_remain_change')[0], 'the pond')).body.rc, 700);
    const again = await sender.request('AssignRedpack', { c: '30', p: '3', t: '1', s: '' });
    assert.deepStrictEqual([again.cd, again.m], [-1, '红包未抢完，不能再发红包'], 'one live packet a room');

    const pond = await other.request('PondData');
    assert.deepStrictEqual([pond.pc, pond.ap, pond.ca, pond.id, pond.ac, pond.ig], [700, false, false, announced.body.id, 300, false]);
    assert.strictEqual((await sender.request('PondData')).ap, true);
  });
});

test('grabs: early, once each, past the parts and late are refused; the split sums to the total', async () => {
  await withChat(async (ctx) => {
    const sender = await enter(ctx, '20001', 10101);
    const viewers = [await enter(ctx, '20001', 10231), await enter(ctx, '20001', 10232), await enter(ctx, '20001', 10211)];
    assert.strictEqual((await sender.request('AssignRedpack', { c: '90', p: '3', t: '1', s: '' })).cd, 0);
    const rid = redpack.currentPond(ctx.state, '20001').id;
    const early = await viewers[0].request('GrabRedpack', { r: rid, n: 1 });
    assert.deepStrictEqual([early.s, early.c], [1, 0]);
    redpack.advance(ctx.state, 3000);
    const got = [];
    for (const viewer of viewers) got.push(await viewer.request('GrabRedpack', { r: rid, n: 1 }));
    assert.deepStrictEqual(got.map((r) => r.s), [0, 0, 0]);
    assert.strictEqual(got.reduce((sum, r) => sum + r.c, 0), 90, 'the parts sum to the total');
    assert.ok(got.every((r) => r.c >= 1));
    assert.strictEqual((await viewers[0].request('GrabRedpack', { r: rid, n: 1 })).s, 6, 'a second grab');
    assert.strictEqual((await sender.request('GrabRedpack', { r: rid, n: 1 })).s, 3, 'past the parts');
    await waitFor(() => sender.seen('redpack_picked_up').length === 1, 'emptied');
    assert.strictEqual(sender.seen('redpack_picked_up')[0].body.r, Number(rid));
    assert.strictEqual(sender.seen('user_grabed_redpack').length, 3);

    const list = await viewers[1].request('GrabedRedpackUserList', { r: rid });
    assert.deepStrictEqual(list.l.map((line) => line.n), ['观众甲', '观众乙', '一级管理员']);
    assert.deepStrictEqual(list.l.map((line) => line.c), got.map((r) => r.c), 'in grab order');
    assert.deepStrictEqual([list.s, list.tp, list.tc, list.rp, list.rc, list.c], [4, 3, 90, 0, 0, got[1].c]);
    assert.strictEqual((await sender.request('GrabedRedpackUserList', { r: rid })).s, 1, 'gone, for one who did not grab');

    // A late grab, and the expiry announced on the packets' clock.
    assert.strictEqual((await sender.request('AssignRedpack', { c: '30', p: '3', t: '0', s: '' })).cd, 0);
    const late = redpack.currentPond(ctx.state, '20001');
    assert.deepStrictEqual(late.split, [10, 10, 10], 'a fixed split');
    redpack.advance(ctx.state, 61000);
    assert.strictEqual((await viewers[0].request('GrabRedpack', { r: late.id, n: 1 })).s, 5);
    assert.strictEqual((await viewers[0].request('GrabedRedpackUserList', { r: late.id })).s, 2);
    await waitFor(() => sender.seen('redpack_overdue').some((d) => d.body.r === Number(late.id)), 'expiry');
    assert.strictEqual(redpack.roomOf(ctx.state, '20001').pond, 1000 - 90 - 30, 'the pond follows');
  });
});

test('a phone broadcast asks for a share, the level room for a level', async () => {
  await withChat(async (ctx) => {
    const sender = await enter(ctx, '20004', 10101);
    const viewer = await enter(ctx, '20004', 10231);
    assert.strictEqual((await sender.request('PeopleLiveAssignRedpack', { c: '30', p: '3', t: '1', s: '' })).cd, 0);
    redpack.advance(ctx.state, 3000);
    const rid = redpack.currentPond(ctx.state, '20004').id;
    const first = await viewer.request('PeopleLiveGrabRedpack', { r: rid, n: 1 });
    assert.deepStrictEqual([first.s, first.m], [2, '分享链接后才能抢红包']);
    redpack.markShared(ctx.state, '20004', 10231);
    assert.strictEqual((await viewer.request('PeopleLiveGrabRedpack', { r: rid, n: 1 })).s, 0);

    const levelSender = await enter(ctx, '20002', 10101);
    const below = await enter(ctx, '20002', 10211);   // no level
    const above = await enter(ctx, '20002', 10231);   // level 8
    assert.strictEqual((await levelSender.request('AssignRedpack', { c: '30', p: '3', t: '1', s: '' })).cd, 0);
    redpack.advance(ctx.state, 3000);
    const levelRid = redpack.currentPond(ctx.state, '20002').id;
    const level = await below.request('GrabRedpack', { r: levelRid, n: 1 });
    assert.deepStrictEqual([level.s, level.sn], [2, 'V3']);
    assert.strictEqual((await above.request('GrabRedpack', { r: levelRid, n: 1 })).s, 0);
  });
});

test('a gift-item packet answers from its own state', async () => {
  await withChat(async (ctx) => {
    const viewer = await enter(ctx, '20004', 10231);
    const packet = redpack.addPLU(ctx.state, '20004', 10004, { coins: 50, parts: 2, slogan: '新年快乐' });
    const announced = await waitFor(() => viewer.seen('plu_assign_redpack')[0], 'the announcement');
    assert.deepStrictEqual([announced.body.id, announced.body.aun, announced.body.s], [packet.id, '手机主播小叶', '新年快乐']);
    const info = await viewer.request('PLURedpackInfo', { r: packet.id });
    assert.deepStrictEqual([info.id, info.ac, info.rc, info.ig], [packet.id, 50, 50, false]);
    assert.strictEqual((await viewer.request('PLUGrabedRedpackUserList', { r: packet.id, n: 1 })).s, 11);
    redpack.advance(ctx.state, 3000);
    const grabbed = await viewer.request('PLUGrabRedpack', { r: packet.id });
    assert.strictEqual(grabbed.s, 0, 'no share asked for a gift item');
    assert.strictEqual((await viewer.request('PLURedpackInfo', { r: packet.id })).ig, true);
    assert.strictEqual((await viewer.request('PLUAssignRedpack', { rdid: '1', s: '' })).cd, -1);
    assert.strictEqual((await viewer.request('PLURedpackInfo', { r: '999999' })).cd, -1);
  });
});
