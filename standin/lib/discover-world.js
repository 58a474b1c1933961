'use strict';
// Discover: the banners and categories of "v4/show/index", the pages of its
// categories ("v4/catagory_anchors/scan"), search pages, the anchor entries
// they share, next shows by calendar day, and a record of the query each of
// these paths got. Categories: "推荐" every living room, hottest first (the
// live house under its first anchor), "手机直播" living phone broadcasts, "新秀" low-level
// anchors (living first, then offline ones with their next shows).
const { people, avatarUrl, baseUrlOf } = require('./accounts');
const roomWorld = require('./room-world');

const PAGE_SIZE = 10;
const ROOKIE_LEVEL = 5;
const DAY_MS = 86400000;
const CATEGORIES = [
  { id: 'recommend', name: '推荐' },
  { id: 'mobile', name: '手机直播' },
  { id: 'rookie', name: '新秀' },
];

function discoverState(state) {
  if (!state.discover) state.discover = { banners: null, records: [] };
  return state.discover;
}

function record(state, path, query) {
  discoverState(state).records.push({ path, query });
}

function defaultBanners(ctx) {
  const base = baseUrlOf(ctx);
  return [
    { image: `${base}img/cover/901.png?w=750&h=300`, link: 'qv://room/20001?rt=0', title: '星光小鹿的夜晚电台' },
    { image: `${base}img/cover/902.png?w=750&h=300`, link: `${base}h5/discover-week`, title: '本周活动' },
    { image: `${base}img/cover/903.png?w=750&h=300`, link: 'javascript:alert(1)', title: '神秘链接' },
  ];
}

function banners(ctx) {
  const set = discoverState(ctx.state).banners;
  return set || defaultBanners(ctx);
}

// Next show in milliseconds: seeds say a calendar day from today
// ("nextShowDay" 0 today, 1 tomorrow, more later), or an offset from now.
function nextShowOf(anchor, now) {
  if (anchor.nextShowDay !== undefined) {
    const day = new Date(now);
    day.setHours(0, 0, 0, 0);
    const start = day.getTime();
    if (anchor.nextShowDay === 0) {
      // Halfway to midnight: still today whenever it is asked.
      const end = new Date(start + DAY_MS + 3600000);
      end.setHours(0, 0, 0, 0);
      return Math.floor(now + (end.getTime() - now) / 2);
    }
    const target = new Date(start + anchor.nextShowDay * DAY_MS + 12 * 3600000);
    target.setHours(20, 30, 0, 0);
    return target.getTime();
  }
  return anchor.nextShow ? now + anchor.nextShow : 0;
}

function roomOfAnchor(state, anchor) {
  return people(state).rooms.get(anchor.roomId) || { rid: anchor.roomId || '', onlineNum: 0, type: 0 };
}

function anchorEntry(ctx, anchor, now, room = roomOfAnchor(ctx.state, anchor)) {
  const rid = room.rid || anchor.roomId || '';
  return {
    id: String(anchor.id), nickName: anchor.nickName, faceUrl: avatarUrl(ctx, anchor),
    cover: `${baseUrlOf(ctx)}img/cover/${rid || anchor.id}.png?w=300&h=300`,
    anchorLevel: anchor.anchorLevel, fans: anchor.fansNum || 0, rid, roomType: room.type || 0,
    living: anchor.living ? 1 : 0, link: `quenvar://room?id=${rid}`, nextShow: anchor.living ? 0 : nextShowOf(anchor, now),
    onlineNum: room.onlineNum || 0, timestamp: now,
  };
}

// Every room whose anchor lives, in seed order: one entry per room.
function livingRooms(state) {
  roomWorld.world(state);
  const world = people(state);
  return [...world.rooms.values()]
    .map((room) => ({ room, anchor: world.users.get(room.anchorId) }))
    .filter(({ anchor }) => anchor && anchor.isAnchor && anchor.living);
}

function categoryEntries(ctx, id, now) {
  if (id === BENCH_CATEGORY) return benchEntries(ctx, now);
  if (id === 'recommend') {
    // The hottest rooms first (their online counts), seed order among equals.
    return livingRooms(ctx.state).map((entry, i) => ({ ...entry, i }))
      .sort((a, b) => (b.room.onlineNum || 0) - (a.room.onlineNum || 0) || a.i - b.i)
      .map(({ room, anchor }) => anchorEntry(ctx, anchor, now, room));
  }
  if (id === 'mobile') {
    return livingRooms(ctx.state).filter(({ room }) => room.type === 8)
      .map(({ room, anchor }) => anchorEntry(ctx, anchor, now, room));
  }
  const rookies = [...people(ctx.state).users.values()]
    .filter((u) => u.isAnchor && u.roomId && u.anchorLevel <= ROOKIE_LEVEL)
    .map((u) => anchorEntry(ctx, u, now));
  return [...rookies.filter((e) => e.living), ...rookies.filter((e) => !e.living)];
}

// A long list for the benchmark (not in the index): 400 living anchors of its own.
const BENCH_CATEGORY = 'bench-400';
function benchEntries(ctx, now) {
  const base = baseUrlOf(ctx);
  return Array.from({ length: 400 }, (_, i) => ({
    id: String(95001 + i), nickName: `测速主播 ${i + 1}`, faceUrl: `${base}img/avatar/${95001 + i}.png`,
    cover: `${base}img/cover/${95001 + i}.png?w=300&h=300`, anchorLevel: 1 + (i % 20), fans: 5000 - i,
    rid: String(95001 + i), roomType: i % 3 === 0 ? 8 : 0, living: 1, link: '', nextShow: 0, onlineNum: 10,
    timestamp: now,
  }));
}

function isCategory(id) {
  return id === BENCH_CATEGORY || CATEGORIES.some((c) => c.id === id);
}

function page(entries, pageNo) {
  const start = (pageNo - 1) * PAGE_SIZE;
  return { items: entries.slice(start, start + PAGE_SIZE), hasNext: start + PAGE_SIZE < entries.length };
}

function searchEntries(ctx, words, now) {
  return [...people(ctx.state).users.values()]
    .filter((a) => a.isAnchor && (a.nickName.includes(words) || String(a.id) === words))
    .map((a) => anchorEntry(ctx, a, now));
}

module.exports = {
  CATEGORIES, PAGE_SIZE, discoverState, record, banners, nextShowOf, anchorEntry, categoryEntries, isCategory, page,
  searchEntries,
};
