'use strict';
// Test-only controls of the rooms' red packets (lib/redpack-world). Bodies are JSON.
//   POST __test/redpack/clock  {advanceMs?, hold?}                 moves the red packets' clock on; hold: true
//                                                                  stops it but for advanceMs, false lets it run
//   POST __test/redpack/switch {countDown?, expire?}               seconds for packets sent from now on
//   POST __test/redpack/room   {roomId, pond?, access?, level?}    a room's pond, who sends, the level grabs need
//   POST __test/redpack/reset                                      back to the seeds
//   POST __test/redpack/assign {roomId, coins, parts, type, slogan} the room's anchor sends from the pond
//   POST __test/redpack/grab   {roomId, userId, rid?}              a bot grabs (the room's current packet by default)
//   POST __test/redpack/plu    {roomId, userId?, coins?, parts?, slogan?} a gift-item packet is announced
//   GET  __test/redpack/state  ?roomId=                            ponds, packets with splits and grabbers, refusals
const { success, failure } = require('../lib/envelope');
const { people } = require('../lib/accounts');
const redpack = require('../lib/redpack-world');

function bodyOf(ctx) {
  if (!ctx.body || ctx.body.length === 0) return {};
  try { return JSON.parse(ctx.body.toString('utf8')); } catch (_) { return null; }
}

function install(router, state) {
  const control = (handler) => async (ctx) => {
    const body = bodyOf(ctx);
    if (body === null) return { status: 400, json: failure('BAD_BODY', 'body is not JSON') };
    return handler(body, ctx);
  };
  const anchorOf = (roomId) => {
    const room = people(state).rooms.get(String(roomId));
    return room ? room.anchorId : undefined;
  };

  router.post('__test/redpack/clock', control((body) => {
    if (typeof body.hold === 'boolean') redpack.hold(state, body.hold);
    return { json: success({ now: redpack.advance(state, body.advanceMs) }) };
  }));
  router.post('__test/redpack/switch', control((body) => {
    const w = redpack.world(state);
    if (Number(body.countDown) >= 0 && body.countDown !== undefined) w.countDownSec = Number(body.countDown);
    if (Number(body.expire) > 0) w.expireSec = Number(body.expire);
    return { json: success({ countDown: w.countDownSec, expire: w.expireSec }) };
  }));
  router.post('__test/redpack/room', control((body) => {
    if (body.roomId === undefined) return { status: 400, json: failure('BAD_BODY', 'roomId') };
    const room = redpack.roomOf(state, body.roomId);
    if (body.pond !== undefined) room.pond = Number(body.pond) || 0;
    if (Array.isArray(body.access)) room.access = new Set(body.access.map(Number));
    if (body.level !== undefined) room.levelNeeded = body.level || null;
    return { json: success({ pond: room.pond, access: [...room.access], levelNeeded: room.levelNeeded }) };
  }));
  router.post('__test/redpack/reset', control(() => {
    redpack.reset(state);
    return { json: success({}) };
  }));
  router.post('__test/redpack/assign', control((body) => {
    const anchor = anchorOf(body.roomId);
    if (anchor === undefined) return { status: 404, json: failure('NO_ROOM', 'no such room') };
    const event = Number(people(state).rooms.get(String(body.roomId)).type) === 8 ? 'PeopleLiveAssignRedpack' : 'AssignRedpack';
    const result = redpack.assign(state, body.roomId, anchor, {
      c: String(body.coins), p: String(body.parts), t: String(body.type === undefined ? 1 : body.type), s: String(body.slogan || ''),
    }, event);
    return { json: success({ cd: result.cd, m: result.m, id: result.packet ? result.packet.id : '' }) };
  }));
  router.post('__test/redpack/grab', control((body) => {
    const packet = body.rid !== undefined ? redpack.findPacket(state, body.rid) : redpack.currentPond(state, body.roomId);
    if (!packet || body.userId === undefined) return { status: 404, json: failure('NO_PACKET', 'no such packet or user') };
    return { json: success(redpack.grab(state, packet, body.userId, 'bot')) };
  }));
  router.post('__test/redpack/plu', control((body) => {
    if (body.roomId === undefined) return { status: 400, json: failure('BAD_BODY', 'roomId') };
    const sender = body.userId !== undefined ? body.userId : anchorOf(body.roomId) || 10101;
    const packet = redpack.addPLU(state, body.roomId, sender, body);
    return { json: success({ id: packet.id }) };
  }));
  router.get('__test/redpack/state', (ctx) => {
    const roomId = ctx.query && ctx.query.get('roomId') !== null ? String(ctx.query.get('roomId')) : undefined;
    return { json: success(redpack.snapshot(state, roomId)) };
  });
}

module.exports = { install };
