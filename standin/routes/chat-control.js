'use strict';
// Test-only controls of the chat server (services/chat.js). Bodies are JSON.
//   POST __test/chat/token      {roomId, token, userId?} accept a room token (bound to the user)
//   POST __test/chat/transports {transports: [...]}    what the handshake offers ([] = all)
//   POST __test/chat/drop       {roomId?}              cut the clients' connections
//   POST __test/chat/stall      {stalled, delayMs?}    leave requests unanswered / answer late
//   POST __test/chat/emit       {roomId, event, data}  emit an event to a room
//   POST __test/chat/reply      {event, body, count?}  answer the next requests of an event with this body
//   POST __test/chat/push       {roomId, count, size?} push chat lines as fast as possible (texts of `size` characters)
//   POST __test/chat/raw        {roomId?, frames: [...]} write frames as they stand
//   POST __test/chat/silence    {silent}               stop heartbeats (and poll no-ops)
//   POST __test/chat/handshake  {hang}                 leave handshakes unanswered
//   POST __test/chat/peer       {roomId, userId, events: [{afterMs, event, data}]} a second viewer
//   POST __test/chat/peer/stop                         end every peer
//   POST __test/chat/big-gift   {coins}                the worth from which a gift is also "sendBigGift"
//   POST __test/chat/combo      {windowMs?, levels?: [[from, level]...]} how gift combos continue and rise
//   POST __test/chat/flood      {roomId, rate, seconds, seed} a steady seeded stream of room events
//   POST __test/chat/flood/stop                        end it early
//   POST __test/chat/praise     {dropAfter, mostPerSecond?, burst?}  likes after which a liker wins a gift drop;
//                                                      the like budget's refill rate and size
//   GET  __test/chat/state                             port, clients, keep-alives, what clients sent, drop claims
const { success, failure } = require('../lib/envelope');
const community = require('../lib/community-world');

function bodyOf(ctx) {
  if (!ctx.body || ctx.body.length === 0) return {};
  try { return JSON.parse(ctx.body.toString('utf8')); } catch (_) { return null; }
}

function install(router, state) {
  const withChat = (handler) => async (ctx) => {
    if (!state.chat) return { status: 503, json: failure('NO_CHAT', 'chat server not running') };
    const body = bodyOf(ctx);
    if (body === null) return { status: 400, json: failure('BAD_BODY', 'body is not JSON') };
    return handler(state.chat, body, ctx);
  };

  router.post('__test/chat/token', withChat((chat, body) => {
    if (body.roomId === undefined || !body.token) return { status: 400, json: failure('BAD_BODY', 'roomId and token') };
    chat.addRoomToken(body.roomId, body.token, body.userId);
    return { json: success({}) };
  }));
  router.post('__test/chat/transports', withChat((chat, body) => {
    chat.setTransports(Array.isArray(body.transports) ? body.transports : []);
    return { json: success({ transports: chat.transports }) };
  }));
  router.post('__test/chat/drop', withChat((chat, body) => ({ json: success({ dropped: chat.dropClients(body.roomId) }) })));
  router.post('__test/chat/stall', withChat((chat, body) => {
    chat.stalled = Boolean(body.stalled);
    chat.replyDelayMs = Number(body.delayMs) || 0;
    return { json: success({ stalled: chat.stalled, delayMs: chat.replyDelayMs }) };
  }));
  router.post('__test/chat/reply', withChat((chat, body) => {
    if (!body.event || typeof body.body !== 'object' || body.body === null) return { status: 400, json: failure('BAD_BODY', 'event and body') };
    chat.replyOverrides.set(String(body.event), { body: body.body, count: Math.max(1, Number(body.count) || 1) });
    return { json: success({ event: body.event }) };
  }));
  router.post('__test/chat/emit', withChat((chat, body) => {
    if (body.roomId === undefined || !body.event) return { status: 400, json: failure('BAD_BODY', 'roomId and event') };
    // Team tasks announced this way change the room's community list too.
    if (String(body.event).startsWith('community_collective_task_')) {
      community.teamEvent(state, body.roomId, body.event, (body.data && body.data.body) || {});
    }
    return { json: success({ clients: chat.emitToRoom(body.roomId, body.event, body.data || {}) }) };
  }));
  router.post('__test/chat/push', withChat(async (chat, body) => {
    const count = Math.max(0, Math.min(Number(body.count) || 0, 1000000));
    const size = Math.max(0, Math.min(Number(body.size) || 0, 1 << 20));
    return { json: success({ sent: await chat.pushChat(body.roomId, count, size) }) };
  }));
  router.post('__test/chat/raw', withChat((chat, body) => {
    if (!Array.isArray(body.frames)) return { status: 400, json: failure('BAD_BODY', 'frames') };
    return { json: success({ clients: chat.sendRaw(body.roomId, body.frames) }) };
  }));
  router.post('__test/chat/silence', withChat((chat, body) => {
    chat.silent = Boolean(body.silent);
    return { json: success({ silent: chat.silent }) };
  }));
  router.post('__test/chat/handshake', withChat((chat, body) => {
    chat.hangHandshakes = Boolean(body.hang);
    return { json: success({ hang: chat.hangHandshakes }) };
  }));
  router.post('__test/chat/peer', withChat((chat, body) => {
    if (body.roomId === undefined || body.userId === undefined) return { status: 400, json: failure('BAD_BODY', 'roomId and userId') };
    if (body.events !== undefined && !Array.isArray(body.events)) return { status: 400, json: failure('BAD_BODY', 'events') };
    chat.startPeer(body);
    return { json: success({ peers: chat.peers.length }) };
  }));
  router.post('__test/chat/peer/stop', withChat((chat) => ({ json: success({ stopped: chat.stopPeers() }) })));
  router.post('__test/chat/big-gift', withChat((chat, body) => {
    const coins = Number(body.coins);
    if (!Number.isFinite(coins) || coins < 1) return { status: 400, json: failure('BAD_BODY', 'coins') };
    chat.bigGiftCoins = coins;
    return { json: success({ coins }) };
  }));
  router.post('__test/chat/combo', withChat((chat, body) => {
    if (body.windowMs !== undefined) {
      const windowMs = Number(body.windowMs);
      if (!Number.isFinite(windowMs) || windowMs < 0) return { status: 400, json: failure('BAD_BODY', 'windowMs') };
      chat.combo.windowMs = windowMs;
    }
    if (body.levels !== undefined) {
      const ok = Array.isArray(body.levels) && body.levels.every((p) => Array.isArray(p) && p.length === 2 && p.every(Number.isFinite));
      if (!ok) return { status: 400, json: failure('BAD_BODY', 'levels') };
      chat.combo.levels = body.levels.map(([from, level]) => [Number(from), Number(level)]).sort((a, b) => a[0] - b[0]);
    }
    chat.combos.clear();
    return { json: success(chat.combo) };
  }));
  router.post('__test/chat/flood', withChat((chat, body) => {
    if (body.roomId === undefined) return { status: 400, json: failure('BAD_BODY', 'roomId') };
    const rate = Number(body.rate);
    const seconds = Number(body.seconds);
    if (!(rate > 0 && rate <= 100000) || !(seconds >= 0 && seconds <= 600)) {
      return { status: 400, json: failure('BAD_BODY', 'rate and seconds') };
    }
    chat.startFlood({ roomId: body.roomId, rate, seconds, seed: body.seed });
    return { json: success(chat.floodReport()) };
  }));
  router.post('__test/chat/flood/stop', withChat((chat) => {
    chat.stopFlood();
    return { json: success(chat.floodReport() || {}) };
  }));
  router.post('__test/chat/praise', withChat((chat, body) => {
    const after = Number(body.dropAfter);
    if (!Number.isInteger(after) || after < 1) return { status: 400, json: failure('BAD_BODY', 'dropAfter') };
    const rate = body.mostPerSecond === undefined ? chat.praise.mostPerSecond : Number(body.mostPerSecond);
    const burst = body.burst === undefined ? chat.praise.burst : Number(body.burst);
    if (!(Number.isFinite(rate) && rate >= 0) || !(Number.isInteger(burst) && burst >= 1)) {
      return { status: 400, json: failure('BAD_BODY', 'mostPerSecond, burst') };
    }
    chat.praise.dropAfter = after;
    chat.praise.mostPerSecond = rate;
    chat.praise.burst = burst;
    chat.praise.counts.clear();
    chat.praise.budgets.clear();
    return { json: success({ dropAfter: after, mostPerSecond: rate, burst }) };
  }));
  router.get('__test/chat/state', withChat((chat) => ({
    json: success({
      port: chat.port,
      transports: chat.transports,
      clients: chat.clientsOf().length,
      refusedUpgrades: chat.refusedUpgrades,
      keepAlives: chat.keepAlives,
      log: chat.log.map(({ event, data, from, refused }) => ({ event, data, from, refused })),
      flood: chat.floodReport(),
      claims: chat.praise.claims,
    }),
  })));
}

module.exports = { install };
