'use strict';
// The rooms' red packets as the chat server keeps them: each room's pond (the
// treasury packets are sent from), who may send from it, the packets with
// their split, grabs and times, gift-item ("PLU") packets, and the shares a
// phone broadcast asks for before a grab. Red packets run on a clock of
// their own, the process clock plus an offset that __test/redpack/clock moves:
// "at" and "ct" are read from it, and so are countdowns and expiry. A test may
// hold that clock, so that it moves only when the test moves it: a slow client
// then never finds a packet expired before the test lets it expire.
//
// The server enforces everything the client checks: pond access, one live
// packet per room, 1 to 50 parts, parts ≤ coins ≤ pond, fixed splits dividing
// the coins, slogans of width 30 at most, one grab per user.
//
// Coins are never made or lost here: a pond packet's coins leave the pond, a
// red-packet item's leave its buyer (the chat server charges the gift), every
// grab credits the grabber, and what an expired packet still holds goes back
// to its room's pond.
const { people } = require('./accounts');

const SHOW_ROOM = '20001';
const PHONE_ROOM = '20004';
const LEVEL_ROOM = '20002';
const LIVE_HOUSE_ROOM = '30001';
const POND_VIEWER = 10101;
const MAX_PARTS = 50;
const MAX_SLOGAN_WIDTH = 30;
const SHARE_FIRST = '分享链接后才能抢红包';

function seedRooms(w) {
  const room = (pond, access, levelNeeded) => ({ pond, access: new Set(access), levelNeeded, packets: [] });
  w.rooms.set(SHOW_ROOM, room(1000, [10001, POND_VIEWER], null));
  w.rooms.set(PHONE_ROOM, room(1000, [10004, POND_VIEWER], null));
  w.rooms.set(LEVEL_ROOM, room(1000, [10002, POND_VIEWER], 'V3'));
  // The live house's pond: its presenters send from it.
  w.rooms.set(LIVE_HOUSE_ROOM, room(1000, [10201, 10202, 10203], null));
}

function world(state) {
  if (state.redpack) return state.redpack;
  const w = {
    offsetMs: 0,
    heldAt: null,          // the process clock where a test holds the packets' clock
    countDownSec: 3,
    expireSec: 60,
    rooms: new Map(),
    plu: new Map(),        // id -> packet
    shared: new Set(),     // `${roomId}:${uid}` whose share report the room took
    refusals: [],          // {event, from, roomId, cd?, s?, m}
    nextId: 7001,
    emit: null,            // (roomId, event, data) -> clients, set by the chat server
  };
  seedRooms(w);
  state.redpack = w;
  return w;
}

function reset(state) {
  const emit = state.redpack && state.redpack.emit;
  delete state.redpack;
  world(state).emit = emit;
}

function now(state) {
  const w = world(state);
  return (w.heldAt === null ? Date.now() : w.heldAt) + w.offsetMs;
}

function roomOf(state, roomId) {
  const w = world(state);
  const key = String(roomId);
  if (!w.rooms.has(key)) w.rooms.set(key, { pond: 0, access: new Set(), levelNeeded: null, packets: [] });
  return w.rooms.get(key);
}

function roomType(state, roomId) {
  const room = people(state).rooms.get(String(roomId));
  return room ? Number(room.type) : 0;
}

function roomNumber(roomId) {
  const n = Number(roomId);
  return Number.isSafeInteger(n) ? n : roomId;
}

function userNick(state, uid) {
  const user = people(state).users.get(Number(uid));
  return user ? user.nickName : `user${uid}`;
}

function userFace(state, uid) {
  const user = people(state).users.get(Number(uid));
  return user && user.faceUrl ? user.faceUrl : '';
}

function userLevel(state, uid) {
  const user = people(state).users.get(Number(uid));
  return user && Number.isFinite(Number(user.level)) ? Number(user.level) : 0;
}

// The composer's width: the non-zero bytes of the UTF-16 units, plus one, halved.
function sloganWidth(text) {
  let bytes = 0;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    if (unit & 0xff) bytes += 1;
    if (unit >> 8) bytes += 1;
  }
  return Math.floor((bytes + 1) / 2);
}

// Whole decimal text in its one form only ("7", not "7.5", "0x7", "07" or " 7").
function wholeNumber(value) {
  const text = typeof value === 'number' ? String(value) : value;
  if (typeof text !== 'string' || !/^(0|[1-9]\d{0,11})$/.test(text)) return null;
  return Number(text);
}

// NUL and the bidirectional embeddings, overrides and isolates, which would
// reorder or cut the text around a slogan wherever it is shown.
const UNSAFE_SLOGAN = /[\u0000\u202A-\u202E\u2066-\u2069]/;

function expired(state, packet) { return now(state) >= packet.at + packet.expire * 1000; }
function started(state, packet) { return now(state) >= packet.at + packet.countDown * 1000; }
function partsLeft(packet) { return packet.split.length - packet.grabs.length; }
function coinsLeft(packet) { return packet.split.slice(packet.grabs.length).reduce((a, b) => a + b, 0); }
function live(state, packet) { return !expired(state, packet) && partsLeft(packet) > 0; }
// The coins a packet still holds: none once its remainder went back to the pond.
function held(packet) { return packet.returned === null ? coinsLeft(packet) : 0; }
function grabOf(packet, uid) { return packet.grabs.find((g) => g.uid === Number(uid)); }

// Random parts of at least 1 summing to the coins, or equal ones.
function split(coins, parts, random) {
  if (!random) return Array.from({ length: parts }, () => coins / parts);
  const cuts = new Set();
  while (cuts.size < parts - 1) cuts.add(1 + Math.floor(Math.random() * (coins - 1)));
  const sorted = [0, ...[...cuts].sort((a, b) => a - b), coins];
  const amounts = [];
  for (let i = 1; i < sorted.length; i++) amounts.push(sorted[i] - sorted[i - 1]);
  return amounts;
}

function currentPond(state, roomId) {
  const packets = roomOf(state, roomId).packets;
  return packets.length ? packets[packets.length - 1] : null;
}

function findPacket(state, id) {
  const key = String(id);
  for (const room of world(state).rooms.values()) {
    const found = room.packets.find((p) => p.id === key);
    if (found) return found;
  }
  return world(state).plu.get(key) || null;
}

function pondBody(state, roomId, uid) {
  const room = roomOf(state, roomId);
  const packet = currentPond(state, roomId);
  const body = {
    pc: room.pond, ap: room.access.has(Number(uid)), ca: !(packet && live(state, packet)), ct: now(state),
  };
  if (!packet) return { ...body, id: '0', ig: false, ac: 0, c: 0, at: 0, s: '', e: 0 };
  return {
    ...body, id: packet.id, ig: Boolean(grabOf(packet, uid)), ac: packet.coins, c: packet.countDown, at: packet.at,
    s: packet.slogan, e: packet.expire,
  };
}

function pluBody(state, packet, uid) {
  return {
    id: packet.id, aui: String(packet.senderId), aun: packet.senderNick, aua: packet.senderFace, aut: 0,
    ig: Boolean(grabOf(packet, uid)), rc: coinsLeft(packet), ac: packet.coins, c: packet.countDown,
    e: packet.expire, at: packet.at, ct: now(state), s: packet.slogan,
  };
}

function emit(state, roomId, event, body) {
  const w = world(state);
  if (typeof w.emit === 'function') w.emit(String(roomId), event, { roomid: roomNumber(roomId), body });
}

function refuse(state, entry) {
  world(state).refusals.push({ ...entry, at: now(state) });
  return { cd: entry.cd, m: entry.m };
}

// ---- sending

function assign(state, roomId, uid, data, event) {
  const room = roomOf(state, roomId);
  const fail = (m) => refuse(state, { event, from: String(uid), roomId: String(roomId), cd: -1, m });
  const phoneEvent = event === 'PeopleLiveAssignRedpack';
  if ((roomType(state, roomId) === 8) !== phoneEvent) return fail('房间不支持这种红包');
  if (!room.access.has(Number(uid))) return fail('没有发红包的权限');
  const current = currentPond(state, roomId);
  if (current && live(state, current)) return fail('红包未抢完，不能再发红包');
  const coins = wholeNumber(data.c);
  const parts = wholeNumber(data.p);
  const type = wholeNumber(data.t);
  const slogan = typeof data.s === 'string' ? data.s : '';
  if (parts === null || parts < 1 || parts > MAX_PARTS) return fail('红包个数须在1到50之间');
  if (coins === null || coins < parts) return fail('总星币数不能小于红包个数');
  if (coins > room.pond) return fail('小金库余额不足');
  if (type !== 0 && type !== 1) return fail('红包类型不对');
  if (type === 0 && coins % parts !== 0) return fail('每份红包金额须相同');
  if (sloganWidth(slogan) > MAX_SLOGAN_WIDTH) return fail('红包口令不能超过30个字');
  if (UNSAFE_SLOGAN.test(slogan)) return fail('红包口令含有不支持的字符');
  room.pond -= coins;
  const w = world(state);
  // The announcement is the server's answer at the moment of sending: its "ct" is "at".
  const sentAt = now(state);
  const packet = {
    id: String(w.nextId++), roomId: String(roomId), kind: 'pond', senderId: Number(uid), senderNick: userNick(state, uid),
    senderFace: userFace(state, uid), coins, parts, type, slogan, at: sentAt, countDown: w.countDownSec,
    expire: w.expireSec, split: split(coins, parts, type === 1), grabs: [], overdueSent: false, pickedSent: false,
    returned: null,
  };
  room.packets.push(packet);
  emit(state, roomId, 'assign_redpack', {
    id: packet.id, pc: room.pond, ca: 0, ac: coins, c: packet.countDown, at: packet.at, s: slogan, ct: sentAt,
    e: packet.expire, an: packet.senderNick, ig: false,
  });
  emit(state, roomId, 'pond_remain_change', { rc: room.pond });
  return { cd: 0, m: '', packet };
}

function addPLU(state, roomId, uid, { coins, parts, slogan }) {
  const w = world(state);
  const total = wholeNumber(coins) || 100;
  const count = Math.min(Math.max(wholeNumber(parts) || 5, 1), Math.min(MAX_PARTS, total));
  const text = String(slogan || '');
  const packet = {
    id: String(w.nextId++), roomId: String(roomId), kind: 'plu', senderId: Number(uid), senderNick: userNick(state, uid),
    senderFace: userFace(state, uid), coins: total, parts: count, type: 1, slogan: UNSAFE_SLOGAN.test(text) ? '' : text,
    at: now(state), countDown: w.countDownSec, expire: w.expireSec, split: split(total, count, true), grabs: [],
    overdueSent: false, pickedSent: false, returned: null,
  };
  w.plu.set(packet.id, packet);
  emit(state, roomId, 'plu_assign_redpack', { ...pluBody(state, packet, 0), ct: packet.at });
  return packet;
}

// A red-packet item the chat server has charged its buyer for: its coins and
// parts become a gift-item packet in the room.
function sendItem(state, roomId, uid, item) {
  return addPLU(state, roomId, uid, { coins: String(item.coin), parts: String(item.copies), slogan: '' });
}

// ---- grabbing

// The grab reply's states; the list replies number them 0 (not yet), 1 (all
// gone), 2 (expired), except the gift-item list, which keeps the grab
// reply's numbers (11 not yet, 3 gone, 5 expired). 4: this user has a part.
function resultBody(state, packet, uid, s, m, extra = {}) {
  const mine = grabOf(packet, uid);
  return {
    r: packet.id, s, m, ts: new Date(packet.at).toISOString(), sn: '', t: now(state), c: mine ? mine.coins : 0,
    l: packet.grabs.map((g, i) => ({ r: i + 1, u: String(g.uid), n: g.nick, c: g.coins })),
    an: packet.senderNick, tp: packet.parts, tc: packet.coins, rp: partsLeft(packet), rc: coinsLeft(packet), ...extra,
  };
}

function grab(state, packet, uid, event) {
  const userId = Number(uid);
  const refused = (s, m, extra) => {
    world(state).refusals.push({ event, from: String(uid), roomId: packet.roomId, s, m, at: now(state) });
    return resultBody(state, packet, uid, s, m, extra);
  };
  if (grabOf(packet, userId)) return refused(6, '你已经抢过这个红包了');
  if (!started(state, packet)) return refused(1, '红包还没开抢，请稍候');
  if (partsLeft(packet) <= 0) return refused(3, '红包已经被抢光了');
  if (expired(state, packet)) return refused(5, '红包已过期');
  if (packet.kind === 'pond') {
    if (roomType(state, packet.roomId) === 8 && !world(state).shared.has(`${packet.roomId}:${userId}`)) {
      return refused(2, SHARE_FIRST);
    }
    const needed = roomOf(state, packet.roomId).levelNeeded;
    if (needed && userLevel(state, userId) < Number(needed.replace(/\D/g, ''))) {
      return refused(2, '活跃等级不够', { sn: needed });
    }
  }
  // The share goes to the grabber's balance; one the server does not know gets none.
  const grabber = people(state).users.get(userId);
  if (!grabber) return refused(2, '用户不存在');
  const coins = packet.split[packet.grabs.length];
  const balance = (Number(grabber.coins) || 0) + coins;
  if (!Number.isSafeInteger(balance)) return refused(2, '余额超出上限');
  grabber.coins = balance;
  const nick = userNick(state, userId);
  packet.grabs.push({ uid: userId, nick, coins, at: now(state) });
  const plu = packet.kind === 'plu';
  emit(state, packet.roomId, plu ? 'plu_user_grabed_redpack' : 'user_grabed_redpack',
    { u: String(userId), i: String(userId), n: nick, c: coins, r: packet.id });
  if (partsLeft(packet) === 0 && !packet.pickedSent) {
    packet.pickedSent = true;
    emit(state, packet.roomId, plu ? 'plu_redpack_picked_up' : 'redpack_picked_up', { r: Number(packet.id) });
  }
  return resultBody(state, packet, uid, 0, '');
}

function list(state, packet, uid) {
  const plu = packet.kind === 'plu';
  let s;
  if (grabOf(packet, uid)) s = 4;
  else if (partsLeft(packet) <= 0) s = plu ? 3 : 1;
  else if (expired(state, packet)) s = plu ? 5 : 2;
  else s = plu ? 11 : 0;
  return resultBody(state, packet, uid, s, '');
}

// ---- the clock

// What expired packets still hold goes back to their room's pond, once.
function settle(state) {
  const w = world(state);
  const all = [...[...w.rooms.values()].flatMap((room) => room.packets), ...w.plu.values()];
  for (const packet of all) {
    if (packet.returned !== null || !expired(state, packet)) continue;
    const rest = coinsLeft(packet);
    packet.returned = rest;
    if (rest <= 0) continue;
    const room = roomOf(state, packet.roomId);
    room.pond += rest;
    emit(state, packet.roomId, 'pond_remain_change', { rc: room.pond });
  }
}

// Every coin the world knows of: the users' balances, the ponds and what the
// open packets hold. Sends, grabs and expiries leave the total as it was.
function ledger(state) {
  settle(state);
  const w = world(state);
  let balances = 0;
  for (const user of people(state).users.values()) balances += Number(user.coins) || 0;
  let ponds = 0;
  for (const room of w.rooms.values()) ponds += room.pond;
  let open = 0;
  for (const packet of [...[...w.rooms.values()].flatMap((room) => room.packets), ...w.plu.values()]) open += held(packet);
  return { balances, ponds, open, total: balances + ponds + open };
}

// Packets whose validity ran out are announced once, and their remainder returned.
function tick(state) {
  settle(state);
  for (const [roomId, room] of world(state).rooms) {
    for (const packet of room.packets) {
      if (packet.overdueSent || !expired(state, packet)) continue;
      packet.overdueSent = true;
      emit(state, roomId, 'redpack_overdue', { r: Number(packet.id) });
    }
  }
}

function advance(state, ms) {
  const step = Number(ms);
  if (Number.isFinite(step) && step > 0) world(state).offsetMs += step;
  tick(state);
  return now(state);
}

// Held, the clock stays where it is but for advance; let go, it runs on from there.
function hold(state, held) {
  const w = world(state);
  if (held && w.heldAt === null) w.heldAt = Date.now();
  if (!held && w.heldAt !== null) {
    w.offsetMs += w.heldAt - Date.now();
    w.heldAt = null;
  }
  return now(state);
}

function markShared(state, roomId, uid) {
  world(state).shared.add(`${roomId}:${Number(uid)}`);
}

// ---- the socket events

const EVENTS = new Set([
  'PondData', 'RecentRedpack', 'MyRedpack', 'AssignRedpack', 'GrabRedpack', 'GrabedRedpackUserList',
  'PeopleLivePondData', 'PeopleLiveAssignRedpack', 'PeopleLiveGrabRedpack', 'PeopleLiveGrabedRedpackUserList',
  'PLURedpackData', 'PLUAssignRedpack', 'PLUGrabRedpack', 'PLUGrabedRedpackUserList', 'PLURedpackInfo',
]);

// The reply body's fields for a red-packet event from `user` ({roomId,
// userId}), or null for any other event. A refusal carries a non-zero "cd".
function handle(state, user, event, data) {
  if (!EVENTS.has(event)) return null;
  if (!user) return { cd: 401, m: '请先进入房间' };
  const roomId = user.roomId;
  const uid = Number(user.userId);
  if (!uid) return { cd: -2, m: '未登录' };
  settle(state);
  const packetFor = (id, kind) => {
    if (wholeNumber(id) === null) return null;
    const packet = findPacket(state, id);
    return packet && packet.kind === kind && packet.roomId === String(roomId) ? packet : null;
  };
  switch (event) {
  case 'PondData':
  case 'PeopleLivePondData':
    return pondBody(state, roomId, uid);
  case 'RecentRedpack':
    return { rr: roomOf(state, roomId).packets.slice(-10).reverse().map((p) => ({ r: p.id, an: p.senderNick, c: p.coins, t: p.at })) };
  case 'MyRedpack': {
    const mine = roomOf(state, roomId).packets.filter((p) => p.senderId === uid);
    return { q: mine.length, c: mine.reduce((sum, p) => sum + p.coins, 0) };
  }
  case 'AssignRedpack':
  case 'PeopleLiveAssignRedpack': {
    const result = assign(state, roomId, uid, data, event);
    return { cd: result.cd, m: result.m };
  }
  case 'GrabRedpack':
  case 'PeopleLiveGrabRedpack':
  case 'GrabedRedpackUserList':
  case 'PeopleLiveGrabedRedpackUserList': {
    const packet = packetFor(data.r, 'pond');
    if (!packet) return refuse(state, { event, from: String(uid), roomId: String(roomId), cd: -1, m: '红包不存在' });
    return event.endsWith('UserList') ? list(state, packet, uid) : grab(state, packet, uid, event);
  }
  case 'PLURedpackData':
    return { rdl: [...world(state).plu.values()].filter((p) => p.roomId === String(roomId) && live(state, p)).map((p) => pluBody(state, p, uid)) };
  case 'PLUAssignRedpack':
    return refuse(state, { event, from: String(uid), roomId: String(roomId), cd: -1, m: '没有可发的红包' });
  case 'PLUGrabRedpack':
  case 'PLUGrabedRedpackUserList':
  case 'PLURedpackInfo': {
    const packet = packetFor(data.r, 'plu');
    if (!packet) return refuse(state, { event, from: String(uid), roomId: String(roomId), cd: -1, m: '红包不存在' });
    if (event === 'PLURedpackInfo') return pluBody(state, packet, uid);
    return event === 'PLUGrabRedpack' ? grab(state, packet, uid, event) : list(state, packet, uid);
  }
  default:
    return null;
  }
}

// What the tests read: ponds, packets with their splits and grabbers, refusals.
function snapshot(state, roomId) {
  settle(state);
  const w = world(state);
  const ponds = {};
  for (const [id, room] of w.rooms) ponds[id] = { pond: room.pond, access: [...room.access], levelNeeded: room.levelNeeded };
  const all = [...[...w.rooms.values()].flatMap((room) => room.packets), ...w.plu.values()]
    .filter((p) => roomId === undefined || p.roomId === String(roomId));
  return {
    now: now(state), ponds,
    packets: all.map((p) => ({
      id: p.id, roomId: p.roomId, kind: p.kind, sender: String(p.senderId), coins: p.coins, parts: p.parts, type: p.type,
      slogan: p.slogan, at: p.at, countDown: p.countDown, expire: p.expire, split: p.split.slice(), returned: p.returned,
      grabs: p.grabs.map((g) => ({ uid: String(g.uid), nick: g.nick, coins: g.coins })),
    })),
    refusals: w.refusals.filter((r) => roomId === undefined || r.roomId === String(roomId)),
    shared: [...w.shared],
  };
}

module.exports = {
  SHOW_ROOM, PHONE_ROOM, LEVEL_ROOM, POND_VIEWER, SHARE_FIRST, world, reset, now, roomOf, handle, assign, addPLU, grab,
  list, findPacket, currentPond, tick, advance, hold, markShared, snapshot, sloganWidth, sendItem, settle, ledger,
};
