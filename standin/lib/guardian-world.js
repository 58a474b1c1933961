'use strict';
// Guardianships, kept per (anchor, user): an end time, a super flag (any
// 12-month purchase sets it) and the order of the first purchase. The room's
// list goes out as "psUpdate" with the whole list; every change is announced
// to the anchor's rooms through `emit`, set by the chat server.
const { people } = require('./accounts');
const rw = require('./room-world');

const DAY_MS = 86400000;
const HOUR_MS = 3600000;
const MAX_SEATS = 32;
const MAX_MONTHS = 24;
const SEAT_ROOM = '20002';
const SEAT_ANCHOR = 10002;
const SEAT_USERS_FROM = 10401;

// What a purchase may be refused with, in the order it is checked.
const REFUSE = {
  count: ['PARAM_ERROR', '参数错误'],
  anchor: ['ANCHOR_NOT_EXIST', '主播不存在'],
  self: ['CANNOT_BUY_SELF', '不能购买自己的守护'],
  months: ['MONTHS_EXCEEDED', '最长只可守护24个月'],
  seats: ['SEATS_FULL', '守护席位已满'],
  coins: ['COINS_NOT_ENOUGH', '余额不足'],
};

// Back to the seeds; the chat server's hooks stay.
function reset(state) {
  const old = state.guardianWorld;
  delete state.guardianWorld;
  const w = world(state);
  if (old) { w.emit = old.emit; w.socketsOf = old.socketsOf; }
  return w;
}

function world(state) {
  if (state.guardianWorld) return state.guardianWorld;
  const rooms = rw.world(state);
  const p = people(state);
  const now = Date.now();
  const w = {
    // `${anchorId}:${uid}` -> {anchorId, uid, end, isSuper, order}
    guardians: new Map(),
    nextOrder: 1,
    prompts: [],              // {rid, uid} once each
    emit: null,               // (roomId, event, data) from the chat server
    socketsOf: null,          // (roomId) -> user ids with a socket in the room
    present: new Set(),       // seeded guardians counted as in their room
  };
  state.guardianWorld = w;
  const seed = (anchorId, uid, days, isSuper = false) => {
    // Half an hour over the whole days, so the seeded days still read whole a moment later.
    w.guardians.set(`${anchorId}:${uid}`, { anchorId, uid, end: now + days * DAY_MS + HOUR_MS / 2, isSuper, order: w.nextOrder++ });
  };
  // Days seeded by the user cards first (看客老王 in 20001), then 观众甲.
  for (const [key, days] of rooms.guardianDays) {
    const [anchorId, uid] = key.split(':').map(Number);
    seed(anchorId, uid, days);
  }
  seed(10001, 10231, 361, true);
  // Room 20002 is full: 守护者01 to 守护者32, five of them in the room.
  for (let i = 0; i < MAX_SEATS; i += 1) {
    const uid = SEAT_USERS_FROM + i;
    const name = `守护者${String(i + 1).padStart(2, '0')}`;
    if (!p.users.has(uid)) {
      p.users.set(uid, { id: uid, nickName: name, isAnchor: 0, gender: i % 2, guizuLevel: i % 5, level: 1 + (i % 9), coins: 0,
        follows: [], visits: [], packs: [], blocks: [], fansNum: 1, notice: '', posterUrl: '', medals: [] });
    }
    seed(SEAT_ANCHOR, uid, 10 + i * 7, i % 4 === 0);
    if (i < 5) w.present.add(uid);
  }
  return w;
}

function daysLeft(entry, now = Date.now()) {
  return Math.max(0, Math.floor((entry.end - now) / DAY_MS));
}

function live(entry, now = Date.now()) {
  return entry.end > now;
}

// Live guardians of an anchor in purchase order.
function guardiansOf(state, anchorId, now = Date.now()) {
  const w = world(state);
  return [...w.guardians.values()].filter((g) => g.anchorId === Number(anchorId) && live(g, now))
    .sort((a, b) => a.order - b.order);
}

function entryOf(state, anchorId, uid) {
  return world(state).guardians.get(`${Number(anchorId)}:${Number(uid)}`);
}

// Whole days the user still holds for the anchor.
function daysHeld(state, anchorId, uid, now = Date.now()) {
  const entry = entryOf(state, anchorId, uid);
  return entry && live(entry, now) ? daysLeft(entry, now) : 0;
}

function anchorOfRoom(state, rid) {
  const room = people(state).rooms.get(String(rid));
  return room ? room.anchorId : undefined;
}

function isAnchor(state, uid) {
  for (const room of people(state).rooms.values()) {
    if (room.anchorId === uid || (Array.isArray(room.anchors) && room.anchors.includes(uid))) return true;
  }
  return false;
}

function faceOf(user, baseUrl) {
  return user.faceUrl || `${baseUrl || ''}img/avatar/${user.id}.png`;
}

// The "psUpdate" list of a room, as its sockets see it.
function listOf(state, rid, baseUrl, now = Date.now()) {
  const w = world(state);
  const anchorId = anchorOfRoom(state, rid);
  if (anchorId === undefined) return [];
  const inRoom = new Set((w.socketsOf ? w.socketsOf(String(rid)) : []).map(Number));
  return guardiansOf(state, anchorId, now).map((g) => {
    const user = rw.userOf(state, g.uid) || { id: g.uid, nickName: `user${g.uid}` };
    const left = g.end - now;
    return {
      u: String(g.uid), i: g.isSuper ? 1 : 0, l: Number(user.guizuLevel) || 0, f: faceOf(user, baseUrl),
      io: inRoom.has(g.uid) || w.present.has(g.uid) ? 1 : 0,
      ld: Math.floor(left / DAY_MS), lh: Math.floor((left % DAY_MS) / HOUR_MS), n: user.nickName,
    };
  });
}

function psUpdate(state, rid, baseUrl) {
  return { roomid: Number(rid), body: { list: listOf(state, rid, baseUrl) } };
}

// Every room whose anchor the change touches hears the whole list again.
function announce(state, anchorId) {
  const w = world(state);
  if (!w.emit) return;
  for (const [rid, room] of people(state).rooms) {
    if (room.anchorId === Number(anchorId)) w.emit(rid, 'psUpdate', (baseUrl) => psUpdate(state, rid, baseUrl));
  }
}

// The price of `count` months: the annual price for 12, else monthly × count.
function priceOf(count) {
  return count === 12 ? rw.PATRON.yearPrice : rw.PATRON.price * count;
}

// One purchase, checked and charged in one synchronous step: returns
// {refused: [code, message]} or {months, coins}.
function buy(state, buyerId, anchorIdText, countText) {
  const countString = String(countText === undefined ? '' : countText);
  const count = /^[0-9]{1,2}$/.test(countString) ? Number(countString) : NaN;
  if (![1, 3, 6, 12].includes(count)) return { refused: REFUSE.count };
  const anchorString = String(anchorIdText === undefined ? '' : anchorIdText);
  const anchorId = /^[0-9]{1,18}$/.test(anchorString) ? Number(anchorString) : NaN;
  if (!Number.isSafeInteger(anchorId) || !isAnchor(state, anchorId)) return { refused: REFUSE.anchor };
  if (anchorId === Number(buyerId)) return { refused: REFUSE.self };
  const now = Date.now();
  const held = daysHeld(state, anchorId, buyerId, now);
  if (Math.ceil(held / 30) + count > MAX_MONTHS) return { refused: REFUSE.months };
  // A current guardian keeps his seat, on his last day too; only a newcomer needs a free one.
  const current = entryOf(state, anchorId, buyerId);
  if (!(current && live(current, now)) && guardiansOf(state, anchorId, now).length >= MAX_SEATS) {
    return { refused: REFUSE.seats };
  }
  const cost = priceOf(count);
  if (!rw.charge(state, buyerId, cost)) return { refused: REFUSE.coins };
  const w = world(state);
  const key = `${anchorId}:${Number(buyerId)}`;
  const entry = w.guardians.get(key);
  if (entry && live(entry, now)) {
    entry.end += count * 30 * DAY_MS;
    if (count === 12) entry.isSuper = true;
  } else {
    w.guardians.set(key, { anchorId, uid: Number(buyerId), end: now + count * 30 * DAY_MS, isSuper: count === 12,
      order: w.nextOrder++ });
  }
  const months = Math.ceil(daysHeld(state, anchorId, buyerId, now) / 30);
  rw.record(state, { action: 'patronsaint/buy', by: Number(buyerId), anchorId, months: count, cost });
  announce(state, anchorId);
  return { months, coins: rw.userOf(state, buyerId).coins };
}

// Sets (days > 0) or ends (days 0) a guardianship in a room's anchor's list.
function set(state, rid, uid, days, isSuper) {
  const anchorId = anchorOfRoom(state, rid);
  if (anchorId === undefined) return false;
  const w = world(state);
  const key = `${anchorId}:${Number(uid)}`;
  const entry = w.guardians.get(key);
  const now = Date.now();
  if (!(days > 0)) {
    w.guardians.delete(key);
  } else if (entry && live(entry, now)) {
    entry.end = now + days * DAY_MS + HOUR_MS / 2;
    if (isSuper !== undefined) entry.isSuper = Boolean(isSuper);
  } else {
    w.guardians.set(key, { anchorId, uid: Number(uid), end: now + days * DAY_MS + HOUR_MS / 2, isSuper: Boolean(isSuper),
      order: w.nextOrder++ });
  }
  announce(state, anchorId);
  return true;
}

// Guardianships that ran out since the last look are announced once.
function tick(state, now = Date.now()) {
  const w = world(state);
  const anchors = new Set();
  for (const [key, g] of w.guardians) {
    if (live(g, now)) continue;
    w.guardians.delete(key);
    anchors.add(g.anchorId);
  }
  for (const anchorId of anchors) announce(state, anchorId);
}

// A guardian's socket came or went: the room hears the list again.
function presenceChanged(state, rid, uid) {
  const anchorId = anchorOfRoom(state, rid);
  if (anchorId === undefined || !daysHeld(state, anchorId, uid)) return;
  announce(state, anchorId);
}

function prompt(state, ridText, uid) {
  const text = typeof ridText === 'number' ? String(ridText) : String(ridText === undefined ? '' : ridText);
  if (!/^[0-9]{1,18}$/.test(text) || !people(state).rooms.has(text)) return false;
  const w = world(state);
  if (!w.prompts.some((p) => p.rid === text && p.uid === Number(uid))) w.prompts.push({ rid: text, uid: Number(uid) });
  return true;
}

module.exports = {
  DAY_MS, MAX_SEATS, SEAT_ROOM, SEAT_ANCHOR, REFUSE, world, listOf, psUpdate, buy, set, tick, presenceChanged,
  prompt, daysHeld, anchorOfRoom, priceOf, reset,
};
