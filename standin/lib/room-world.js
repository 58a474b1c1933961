'use strict';
// The rooms' administrative and paid world: a live house with three anchors,
// per-room roles and rights, user statuses, votes, guardians, stars, packet
// items, the gift prices the chat server charges, and a record of what the
// servers accepted. Seeded once per stand-in on top of the people seeds.
const { people } = require('./accounts');
const { hashWhenRead, md5Hex } = require('./passwords');

const LIVE_HOUSE_ROOM = '30001';
const ROLE = { viewer: 0, superAdmin: 2, anchor: 4, admin: 8 };
const RIGHT = { silence: 1, kick: 2, managers: 4, siteWide: 8 };
const HORN_PRICE = 2000;
const PATRON = { price: 500, yearPrice: 5000 };

const SEED_USERS = [
  { id: 10201, nickName: '乐队主唱阿木', isAnchor: 1, anchorLevel: 20, level: 16, medals: ['102'], gender: 0, coins: 100, phone: '13700000201', password: 'lh-anchor-01', roomId: LIVE_HOUSE_ROOM, living: 1, signature: '周末现场见', hasBeans: 70000, needBean: 30000, birthday: '1990-03-07', city: 110101 },
  { id: 10202, nickName: '吉他手小七', isAnchor: 1, anchorLevel: 15, level: 9, medals: [], gender: 1, coins: 100, phone: '13700000202', password: 'lh-anchor-02', roomId: LIVE_HOUSE_ROOM, living: 1 },
  { id: 10203, nickName: '鼓手大熊', isAnchor: 1, anchorLevel: 11, level: 6, medals: [], gender: 0, coins: 100, phone: '13700000203', password: 'lh-anchor-03', roomId: LIVE_HOUSE_ROOM, living: 1 },
  { id: 10211, nickName: '一级管理员', isAnchor: 0, coins: 3000, phone: '13700000211', password: 'lh-admin-01' },
  { id: 10212, nickName: '二级管理员', isAnchor: 0, coins: 3000, phone: '13700000212', password: 'lh-admin-02' },
  { id: 10221, nickName: '超级管理员', isAnchor: 0, coins: 3000, phone: '13700000221', password: 'lh-super-01' },
  { id: 10231, nickName: '观众甲', isAnchor: 0, level: 8, medals: ['101', '103'], gender: 0, coins: 50000, phone: '13700000231', password: 'lh-viewer-01' },
  { id: 10232, nickName: '观众乙', isAnchor: 0, level: 3, medals: ['103'], gender: 1, coins: 0, phone: '13700000232', password: 'lh-viewer-02' },
  // The show room's viewers: levels and worn medals of each kind (picture 101,
  // active-level 102, picture 103); the first has coins for a peer's gifts and horns.
  { id: 10241, nickName: '路过的小李', isAnchor: 0, level: 12, medals: ['101', '102', '103'], gender: 0, coins: 200000, phone: '13700000241', password: 'show-viewer-01' },
  // A user in invisible mode, in the show room 20001.
  { id: 10251, nickName: '隐身的神秘人', isAnchor: 0, level: 4, medals: [], gender: 0, coins: 0, ghost: 1, phone: '13700000251', password: 'ghost-viewer-01' },
  { id: 10242, nickName: '老观众阿强', isAnchor: 0, level: 5, medals: ['103'], gender: 1, coins: 0, phone: '13700000242', password: 'show-viewer-02' },
];

// The catalogue's gifts beyond "1" to "30": the packet items' gifts and the
// extreme prices, and the red-packet items sold in the panel.
const SPECIAL_GIFTS = {
  31: { name: '棒棒糖', price: 10 },
  32: { name: '鲜花', price: 1 },
  33: { name: '跑车', price: 100000 },
  34: { name: '城堡', price: 30000000 },
};
const RED_PACKET_ITEMS = {
  rp1: { id: 9001, name: '小红包', coin: 500, copies: 10, allocType: 'random' },
  rp2: { id: 9002, name: '大红包', coin: 1000, copies: 5, allocType: 'random' },
};

// A whole number written the one way a server writes it: decimal digits, no
// sign, no leading zero, no exponent, within the exactly representable range
// (or a JSON number that is such an integer). Anything else is null, so "1e1",
// "010", " 7" and [7] name nothing.
function canonicalNumber(value) {
  if (typeof value === 'number') return Number.isSafeInteger(value) && value >= 0 ? value : null;
  if (typeof value !== 'string' || !/^(0|[1-9][0-9]{0,15})$/.test(value)) return null;
  const n = Number(value);
  return Number.isSafeInteger(n) ? n : null;
}

// The red-packet item a gift id names, or undefined.
function redPacketItem(giftId) {
  const n = canonicalNumber(giftId);
  return n === null ? undefined : Object.values(RED_PACKET_ITEMS).find((item) => item.id === n);
}

// Gift prices as the seeded catalogue sets them: "1" to "30" cost id × 10
// coins, its first gift "100" costs 100; then the special gifts and the
// red-packet items.
function giftPrice(state, giftId) {
  const n = canonicalNumber(giftId);
  if (n === null) return undefined;
  const catalogue = state.giftPrices;
  if (catalogue && catalogue[String(n)] !== undefined) return Number(catalogue[String(n)]);
  if (n === 100) return 100;
  if (SPECIAL_GIFTS[n]) return SPECIAL_GIFTS[n].price;
  const packet = Object.values(RED_PACKET_ITEMS).find((item) => item.id === n);
  if (packet) return packet.coin;
  return Number.isInteger(n) && n >= 1 && n <= 30 ? n * 10 : undefined;
}

// The anchors of a room: a live house's several, another room's one.
function anchorsOf(state, rid) {
  const room = people(state).rooms.get(String(rid));
  if (!room) return [];
  return Array.isArray(room.anchors) ? room.anchors.slice() : [room.anchorId];
}

function isAnchorOf(state, rid, uid) {
  const n = Number(uid);
  return Number.isInteger(n) && n > 0 && anchorsOf(state, rid).includes(n);
}

function world(state) {
  if (state.roomWorld) return state.roomWorld;
  const p = people(state);
  for (const seed of SEED_USERS) {
    if (p.users.has(seed.id)) continue;
    p.users.set(seed.id, hashWhenRead({
      gender: 0, guizuLevel: 0, follows: [], visits: [], packs: [], blocks: [], fansNum: 10, notice: '',
      posterUrl: '', ...seed,
    }, md5Hex(seed.password)));
  }
  if (!p.rooms.has(LIVE_HOUSE_ROOM)) {
    p.rooms.set(LIVE_HOUSE_ROOM, { rid: LIVE_HOUSE_ROOM, anchorId: 10201, anchors: [10201, 10202, 10203], type: 3, title: '周末现场', onlineNum: 88, lhType: 9 });
  }
  const w = {
    // rid -> Map(userId -> {role, rights, adminLevel})
    roles: new Map(),
    // `${rid}:${uid}` -> {ban, kickout, gkickout}
    statuses: new Map(),
    globalKicked: new Set(),
    votes: new Map([[LIVE_HOUSE_ROOM, [
      { id: 501, owner: 10201, title: '下一首唱什么', isFree: 1, price: 0, status: 2, options: [
        { id: 5011, description: '晴天', url: '', num: 3 }, { id: 5012, description: '夜曲', url: '', num: 1 }] },
      { id: 502, owner: 10201, title: '打赏投票', isFree: 0, price: 10, status: 2, options: [
        { id: 5021, description: '加一首', url: '', num: 0 }, { id: 5022, description: '返场', url: '', num: 0 }] },
      { id: 503, owner: 10201, title: '已关闭的投票', isFree: 1, price: 0, status: 4, options: [] },
      { id: 504, owner: 10201, title: '已结束的投票', isFree: 1, price: 0, status: 3, options: [
        { id: 5041, description: '是', url: '', num: 9 }] },
    ]]]),
    freeVoted: new Set(),     // `${voteId}:${uid}`
    // Guardian days seeded (lib/guardian-world takes them over): 看客老王 guards 20001's anchor.
    guardianDays: new Map([['10001:10101', 3]]),
    pending: new Set(),       // `${rid}:${uid}`
    stars: new Map(),         // uid -> free-star status (starsOf), on the star clock
    starNotReady: 0,          // how many star status requests answer a negative "starAvail"
    activitySign: 'act-1',
    activitySignsSeen: [],    // the signs activity requests sent, in order
    activities: [
      { midUrl: 'http://127.0.0.1/img/act1.png', name: '冬日活动', start: 0, end: 4102444800000, link: 'http://127.0.0.1/act/1', adPattern: 0 },
      // Show rooms' own; its addresses are the stand-in's, completed per request.
      { midUrl: 'img/cover/41.png?w=188&h=140', name: '秀场周年庆', start: 0, end: 4102444800000, link: 'h5/activity41', adPattern: 1 },
    ],
    impressions: [],
    noGiftRooms: new Set(),   // rooms whose profile says "sendGift" 0
    anchorsRankMode: 'normal', // "v1/lh/multi/anchorsRank": normal, no-rank or empty
    actions: [],              // what administration and paid requests changed
    presenters: new Map([[LIVE_HOUSE_ROOM, 10201]]), // live house -> who presents now (0: nobody)
    eventPages: [],           // what the live house's event pages were asked with
    pendingDays: new Map(),   // `${rid}:${uid}` -> the local day the presence was bought
  };
  const seedRole = (rid, uid, role, rights, adminLevel = 0) => {
    if (!w.roles.has(rid)) w.roles.set(rid, new Map());
    w.roles.get(rid).set(uid, { role, rights, adminLevel });
  };
  for (const [rid, room] of p.rooms) {
    seedRole(rid, room.anchorId, ROLE.anchor, RIGHT.silence | RIGHT.kick | RIGHT.managers);
    seedRole(rid, 10211, ROLE.admin, RIGHT.silence | RIGHT.kick, 1);
    seedRole(rid, 10212, ROLE.admin, RIGHT.silence | RIGHT.kick, 2);
    seedRole(rid, 10221, ROLE.superAdmin, RIGHT.silence | RIGHT.kick | RIGHT.managers | RIGHT.siteWide);
  }
  for (const anchorId of p.rooms.get(LIVE_HOUSE_ROOM).anchors) seedRole(LIVE_HOUSE_ROOM, anchorId, ROLE.anchor, 7);
  starsOf(state, 10231, w).avail = 8;
  p.users.get(10231).packs = [{ id: 'p1', gid: '5', n: '玫瑰', price: 50, count: 12, desc: '', type: '1' }];
  state.roomWorld = w;
  return w;
}

function roleOf(state, rid, uid) {
  const w = world(state);
  const room = w.roles.get(String(rid));
  const entry = room && room.get(Number(uid));
  return entry || { role: ROLE.viewer, rights: 0, adminLevel: 0 };
}

function setRole(state, rid, uid, entry) {
  const w = world(state);
  if (!w.roles.has(String(rid))) w.roles.set(String(rid), new Map());
  w.roles.get(String(rid)).set(Number(uid), { role: entry.role || 0, rights: entry.rights || 0, adminLevel: entry.adminLevel || 0 });
}

function statusOf(state, rid, uid) {
  const w = world(state);
  const key = `${rid}:${Number(uid)}`;
  if (!w.statuses.has(key)) w.statuses.set(key, { ban: 0, kickout: 0 });
  return w.statuses.get(key);
}

function userOf(state, uid) {
  return people(state).users.get(Number(uid));
}

// Free stars per user on the stand-in's own star clock, which only tests move
// (advanceStars): a star comes when the time to the next one runs out, while
// today's gain is below the daily cap and the stars held below the total cap.
const STAR_SEED = { avail: 2, todayGain: 4, gap: 180, leftMs: 30000, todayMax: 10, totalMax: 50 };

function starsOf(state, uid, w = world(state)) {
  const id = Number(uid);
  if (!w.stars.has(id)) w.stars.set(id, { ...STAR_SEED });
  return w.stars.get(id);
}

function starComes(entry) {
  return entry.todayGain < entry.todayMax && entry.avail < entry.totalMax;
}

function advanceStars(state, ms) {
  for (const entry of world(state).stars.values()) {
    let left = Math.max(0, Number(ms) || 0);
    while (starComes(entry) && left >= entry.leftMs) {
      left -= entry.leftMs;
      entry.avail += 1;
      entry.todayGain += 1;
      entry.leftMs = entry.gap * 1000;
    }
    if (starComes(entry)) entry.leftMs -= left;
  }
}

function record(state, entry) {
  world(state).actions.push({ ...entry, at: Date.now() });
}

// Weighted length: half for printable ASCII, one for everything else, truncated.
function weightedLength(text) {
  let units = 0;
  for (const ch of String(text)) {
    const code = ch.codePointAt(0);
    units += code >= 32 && code <= 126 ? 1 : 2;
  }
  return Math.floor(units / 2);
}

// Takes `amount` coins from a user; false (and nothing taken) when short.
function charge(state, uid, amount) {
  const user = userOf(state, uid);
  if (!user || !Number.isFinite(amount) || amount < 0) return false;
  if ((user.coins || 0) < amount) return false;
  user.coins = (user.coins || 0) - amount;
  return true;
}

// Who presents in a live house now (0: nobody); other rooms have their anchor.
function presenterOf(state, rid) {
  const w = world(state);
  if (w.presenters.has(String(rid))) return w.presenters.get(String(rid));
  const room = people(state).rooms.get(String(rid));
  return room ? room.anchorId : 0;
}

function setPresenter(state, rid, anchorId) {
  world(state).presenters.set(String(rid), Number(anchorId) || 0);
}

module.exports = {
  presenterOf, setPresenter,
  LIVE_HOUSE_ROOM, ROLE, RIGHT, HORN_PRICE, PATRON, world, roleOf, setRole, statusOf, userOf, record, weightedLength,
  charge, giftPrice, anchorsOf, isAnchorOf, SPECIAL_GIFTS, RED_PACKET_ITEMS, starsOf, advanceStars,
  canonicalNumber, redPacketItem,
};
