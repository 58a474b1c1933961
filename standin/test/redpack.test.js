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
const { people } = require('../lib/accounts');
const { withChat } = require('./helpers');

// The limit only ends a wait that failed: long enough for a loaded machine.
function waitFor(check, what, ms = 20000) {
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
    'redpack_overdue', 'plu_assign_redpack', 'sendGift'];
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
    assert.strictEqual(redpack.roomOf(ctx.state, '20001').pond, 1000 - 90 - 30 + 30,
      'the pond follows, and takes back what an expired packet held');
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

test('a held clock moves only when advanced: a slow grab is not late, and the packet expires when the test says', () => {
  // The process clock is stood in for, so that its passing is given rather than waited for.
  const realNow = Date.now;
  let processMs = realNow();
  Date.now = () => processMs;
  try {
    const state = {};
    const overdue = [];
    redpack.world(state).emit = (roomId, event, data) => { if (event === 'redpack_overdue') overdue.push(data.body.r); };
    const heldAt = redpack.hold(state, true);
    const sent = redpack.assign(state, '20004', 10101, { c: '30', p: '3', t: '1', s: '' }, 'PeopleLiveAssignRedpack');
    assert.strictEqual(sent.cd, 0);
    processMs += 10 * 60 * 1000;
    assert.strictEqual(redpack.now(state), heldAt, 'ten minutes of the process clock move nothing');
    assert.strictEqual(redpack.grab(state, sent.packet, 10102, 'test').s, 1, 'not started before the test moves it');
    redpack.advance(state, 3000);
    redpack.markShared(state, '20004', 10102);
    processMs += 10 * 60 * 1000;
    redpack.tick(state);
    assert.deepStrictEqual(overdue, []);
    assert.strictEqual(redpack.grab(state, sent.packet, 10102, 'test').s, 0, 'a slow grab still goes through');
    redpack.advance(state, 61000);
    assert.deepStrictEqual(overdue, [Number(sent.packet.id)], 'expired when the test moved the clock past it');
    assert.strictEqual(redpack.grab(state, sent.packet, 10103, 'test').s, 5);

    // Let go, it runs on from where it stood.
    const stood = redpack.now(state);
    assert.strictEqual(redpack.hold(state, false), stood);
    processMs += 1000;
    assert.strictEqual(redpack.now(state), stood + 1000);
    redpack.reset(state);
    processMs += 1000;
    assert.strictEqual(redpack.now(state), processMs, 'a reset runs on the process clock again');
  } finally {
    Date.now = realNow;
  }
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

// Every coin the stand-in knows of, counted from its raw state: balances, ponds
// and what each packet not yet returned still holds.
function coinsInTheWorld(state) {
  let total = 0;
  for (const user of people(state).users.values()) total += Number(user.coins) || 0;
  const snap = redpack.snapshot(state);
  for (const pond of Object.values(snap.ponds)) total += pond.pond;
  for (const packet of snap.packets) {
    if (packet.returned !== null) continue;
    total += packet.split.slice(packet.grabs.length).reduce((a, b) => a + b, 0);
  }
  return total;
}

const coinsOf = (state, uid) => people(state).users.get(uid).coins;

test('the ledger balances: grabs reach the grabbers, expired packets return to the pond, nothing is made or lost', async () => {
  await withChat(async (ctx) => {
    const sender = await enter(ctx, '20001', 10101);
    const viewers = [await enter(ctx, '20001', 10231), await enter(ctx, '20001', 10241)];
    const phone = await enter(ctx, '20004', 10231);
    const before = coinsInTheWorld(ctx.state);
    const steps = [];
    const grab = async (client, event, rid, uid) => {
      const had = coinsOf(ctx.state, uid);
      const reply = await client.request(event, { r: rid, n: 1 });
      steps.push(event);
      if (reply.s === 0) assert.strictEqual(coinsOf(ctx.state, uid), had + reply.c, `${event}: the grab reaches ${uid}`);
      else assert.strictEqual(coinsOf(ctx.state, uid), had, `${event}: a refused grab pays nothing`);
      assert.strictEqual(coinsInTheWorld(ctx.state), before, `after ${event}`);
      return reply;
    };

    // A pond packet, partly grabbed, then expired: its rest goes back.
    assert.strictEqual((await sender.request('AssignRedpack', { c: '90', p: '3', t: '1', s: '' })).cd, 0);
    assert.strictEqual(coinsInTheWorld(ctx.state), before, 'after a send');
    const first = redpack.currentPond(ctx.state, '20001');
    redpack.advance(ctx.state, 3000);
    const got = await grab(viewers[0], 'GrabRedpack', first.id, 10231);
    assert.strictEqual(got.s, 0);
    await grab(viewers[0], 'GrabRedpack', first.id, 10231);  // a second grab is refused
    const pondBefore = redpack.roomOf(ctx.state, '20001').pond;
    redpack.advance(ctx.state, 61000);
    assert.strictEqual(redpack.roomOf(ctx.state, '20001').pond, pondBefore + 90 - got.c, 'the rest is back');
    await waitFor(() => sender.seen('pond_remain_change').some((d) => d.body.rc === pondBefore + 90 - got.c), 'the pond told');
    await grab(viewers[1], 'GrabRedpack', first.id, 10241);  // too late
    assert.strictEqual(coinsInTheWorld(ctx.state), before, 'after an expiry');

    // A red-packet item bought in the show room: a gift-item packet, emptied.
    const buyer = coinsOf(ctx.state, 10241);
    assert.strictEqual((await viewers[1].request('SendGift', { g: '9001', q: 1, ti: '10001' })).cd, 0);
    assert.strictEqual(coinsOf(ctx.state, 10241), buyer - 500, 'the item is charged once');
    const announced = await waitFor(() => viewers[0].seen('plu_assign_redpack')[0], 'the item packet');
    assert.deepStrictEqual([announced.body.ac, announced.body.aui], [500, '10241']);
    assert.strictEqual(coinsInTheWorld(ctx.state), before, 'after an item');
    redpack.advance(ctx.state, 3000);
    let item = 0;
    for (const [client, uid] of [[viewers[0], 10231], [viewers[1], 10241], [sender, 10101]]) {
      item += (await grab(client, 'PLUGrabRedpack', announced.body.id, uid)).c;
    }
    // A second item, left to expire untouched.
    assert.strictEqual((await viewers[1].request('SendGift', { g: '9002', q: 1, ti: '10001' })).cd, 0);
    const second = await waitFor(() => viewers[0].seen('plu_assign_redpack')[1], 'the second item packet');
    const pondNow = redpack.roomOf(ctx.state, '20001').pond;
    redpack.advance(ctx.state, 61000);
    assert.strictEqual(redpack.roomOf(ctx.state, '20001').pond, pondNow + 1000 + (500 - item),
      'an untouched item goes back whole, the first one its rest');
    await grab(viewers[0], 'PLUGrabRedpack', second.body.id, 10231);

    // A phone broadcast's pond packet after a share.
    const phoneSender = await enter(ctx, '20004', 10101);
    assert.strictEqual((await phoneSender.request('PeopleLiveAssignRedpack', { c: '40', p: '2', t: '0', s: '' })).cd, 0);
    redpack.advance(ctx.state, 3000);
    redpack.markShared(ctx.state, '20004', 10231);
    const shared = await grab(phone, 'PeopleLiveGrabRedpack', redpack.currentPond(ctx.state, '20004').id, 10231);
    assert.deepStrictEqual([shared.s, shared.c], [0, 20]);
    redpack.advance(ctx.state, 61000);
    assert.ok(item > 0);
    assert.strictEqual(coinsInTheWorld(ctx.state), before, 'nothing made or lost');
    assert.deepStrictEqual(redpack.ledger(ctx.state).total, before);
    assert.ok(steps.length >= 8);
  });
});

test('a red-packet item is sold in a show room only, and never charged where it is refused', async () => {
  await withChat(async (ctx) => {
    const phone = await enter(ctx, '20004', 10101);
    const had = coinsOf(ctx.state, 10101);
    for (const g of ['9001', '9002']) {
      const reply = await phone.request('PeopleLiveSendGift', { g, q: 1, ti: '10004' });
      assert.deepStrictEqual([reply.cd, reply.m], [9, '暂不支持赠送该礼物'], g);
    }
    const show = await enter(ctx, '20001', 10101);
    assert.strictEqual((await show.request('SendGift', { g: '9001', q: 2, ti: '10001' })).cd, 6, 'one item a send');
    ctx.state.people.users.get(10101).coins = 499;
    assert.strictEqual((await show.request('SendGift', { g: '9001', q: 1, ti: '10001' })).m, '余额不足');
    assert.strictEqual(coinsOf(ctx.state, 10101), 499, 'refusals take nothing');
    ctx.state.people.users.get(10101).coins = had;
    assert.strictEqual(redpack.snapshot(ctx.state).packets.length, 0, 'and make no packet');
    assert.strictEqual(show.seen('sendGift').length + phone.seen('sendGift').length, 0);
  });
});

test('gift ids and counts are read in their one decimal form, and slogans refuse hidden controls', async () => {
  await withChat(async (ctx) => {
    const viewer = await enter(ctx, '20001', 10101);
    const cases = [
      // [g, q, accepted]
      ['10', 1, true],
      ['10', '2', true],
      [10, 1, true],
      ['1e1', 1, false],
      ['010', 1, false],
      ['10.0', 1, false],
      [' 10', 1, false],
      ['0x0a', 1, false],
      [['10'], 1, false],
      ['10', [1], false],
      ['10', '1e0', false],
      ['10', '01', false],
      ['10', 1.5, false],
      ['10', -1, false],
      ['10', '99999999999999999999', false],
    ];
    for (const [g, q, accepted] of cases) {
      const had = coinsOf(ctx.state, 10101);
      const gifts = viewer.seen('sendGift').length;
      const reply = await viewer.request('SendGift', { g, q, ti: '10001' });
      const label = JSON.stringify([g, q]);
      assert.strictEqual(reply.cd === 0, accepted, label);
      if (!accepted) {
        assert.strictEqual(coinsOf(ctx.state, 10101), had, `${label}: nothing charged`);
        continue;
      }
      const sent = await waitFor(() => viewer.seen('sendGift')[gifts], 'the broadcast');
      assert.deepStrictEqual([sent.body.g, sent.body.q], ['10', Number(q)], `${label}: re-broadcast as read`);
      assert.strictEqual(coinsOf(ctx.state, 10101), had - 100 * Number(q), `${label}: charged as read`);
    }
    const stars = await viewer.request('SendStar', { q: [1] });
    assert.notStrictEqual(stars.cd, 0, 'a star count in a list');

    const slogans = [
      ['恭喜发财', 0],
      ['恭喜\u0000发财', -1],
      ['恭喜\u202E财发', -1],
      ['恭喜\u2066发财\u2069', -1],
      ['恭喜\u202A发财\u202C', -1],
    ];
    for (const [s, cd] of slogans) {
      const pond = redpack.roomOf(ctx.state, '20001').pond;
      const reply = await viewer.request('AssignRedpack', { c: '10', p: '1', t: '1', s });
      assert.strictEqual(reply.cd, cd, JSON.stringify(s));
      if (cd) assert.strictEqual(redpack.roomOf(ctx.state, '20001').pond, pond, 'a refused slogan takes nothing');
      else redpack.advance(ctx.state, 61000);
    }
    assert.strictEqual((await viewer.request('GrabRedpack', { r: [redpack.currentPond(ctx.state, '20001').id] })).cd, -1,
      'a packet id in a list names nothing');
  });
});
