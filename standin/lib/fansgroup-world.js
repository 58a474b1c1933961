'use strict';
// The anchors' fans groups: posts with their pictures, comments, likes and
// lollipop sponsorships, the daily check-in, kick-outs, the picture walls and
// the notices. Every decision is taken here from the group's own records (who
// is the anchor, who follows, who administers); nothing a request says about
// the caller's role or rights counts.
//
// Seeds, per stand-in: 10201 乐队主唱阿木 (live house 30001) and 10001 星光小鹿
// (room 20001) have 25 posts each, newest first:
//   0  the anchor's photo post: 5 text lines, 4 pictures, 5 sponsors, 2 likes, 2 comments (a reply among them)
//   1  the anchor's photo post: one 2000 × 3000 picture, 12 comments with replies
//   2  the anchor's mood, its content a dictionary
//   3  a super fan's photo post, 9 pictures
//   4  the anchor's mood, its content JSON text
//   5… photo posts of the anchor and fans with 0 to 12 pictures (i mod 13)
// 10201's group also holds the notice "周末现场欢迎你" (first on the first
// page), a picture wall of 7 pictures, and today's check-in board of 12 users
// (after the first page's two newest posts); 10001's wall is empty.
// 10001's check-ins: the same twelve today between 08:00 and 08:11, 看客老王
// on the three days before today that fall in this month, 37 fans yesterday
// and the board's fans on spread days earlier in the month (20 or more in the
// month list once yesterday is in the month).
// 10211, 10212 and 10221 administer 10201's group (rights 0x20 | 0x80).
// 10001's group also holds the detail's posts, newer than the 25 (named in
// GET __test/fw/seeds): post A, the anchor's 3 pictures "今晚八点见" with 45
// comments (three by 看客老王, one by 观众甲), 23 likes and 3 sponsorships of 20,
// 10 and 5 lollipops; post B, 12 pictures with 6 sponsors, one of 12345
// lollipops; and post D, deleted (DATA_DEL).
//
// The groups keep Asia/Shanghai days on a clock of their own (the process
// clock plus an offset __test/fw/advance moves or sets), never started within
// two hours of a day's end: check-ins and kick-outs count on it. Setting the
// clock lays the seeded check-ins out again around the new day; check-ins the
// users made stay.
const { people } = require('./accounts');
const rw = require('./room-world');
const community = require('./community-world');

const PAGE_SIZE = 10;
const DETAIL_PAGE_SIZE = 20;
const LOLLIPOP_PRICE = 100;
const MAX_LOLLIPOPS = 100;
const COMMENT_MAX = 150;
const KICK_SECONDS = new Set([3600, 86400, 2592000, 31536000]);
const CHECKIN_BOARD_USERS = [10001, 10002, 10003, 10004, 10101, 10102, 10103, 10211, 10212, 10221, 10241, 10242];
const SEEDED_GROUPS = [10201, 10001];
// Fans of 10001's yesterday who have no account: ids and names of their own.
const SEED_FANS = Array.from({ length: 25 }, (_, k) => [40001 + k, `签到粉丝${String(k + 1).padStart(2, '0')}`]);
const SEED_FAN_NAMES = new Map(SEED_FANS);
const CHECKIN_LIST_MAX = 60;
const BOARD_MAX = 10;
const RANK_ITEM_ROWS = 7;
const NOTICES = { 10201: '周末现场欢迎你' };
const ADMINS = { 10201: [10211, 10212, 10221] };
const SUPER_FANS = { 10201: [10241], 10001: [10101] };
const WALL_PICTURES = { 10201: 7 };
// The first-visit guide's figures of a group (others count arrivals and views).
const PROMPTS = { 10201: { enterRank: 12, scanNum: 30, firstShow: Date.parse('2014-06-01T20:00:00+08:00') } };

// A poster's role bits in posts and comments.
const POSTER = { admin: 2, anchor: 4, superFan: 8 };
// The viewer's role and right bits.
const ROLE = { anchor: 0x04, fan: 0x40 };
const RIGHT = { wall: 0x01, post: 0x02, mood: 0x04, remove: 0x20, kick: 0x80 };

const LONG_TEXT = ['周末的现场真的太棒了', '感谢每一位来到现场的朋友', '下周我们还会带来新歌',
  '记得提前到场占位置哦', '爱你们，我们下次见！'].join('\n');

function startOffset() {
  const toEnd = community.msToDayEnd(Date.now());
  return toEnd < community.START_MARGIN_MS ? toEnd + 1000 : 0;
}

function now(state) {
  const w = world(state);
  return w.heldAt === null ? Date.now() + w.offsetMs : w.heldAt;
}
function today(state) { return community.dayOf(now(state)); }
// "2026-12" of a Shanghai day number.
function monthOf(day) {
  const date = new Date(day * community.DAY_MS);
  return `${date.getUTCFullYear()}-${date.getUTCMonth() + 1}`;
}
const SHANGHAI_MS = 8 * 3600000;
// The first instant of a Shanghai day number.
function dayStart(day) { return day * community.DAY_MS - SHANGHAI_MS; }
const pad = (n) => String(n).padStart(2, '0');
// "yyyy-MM-dd HH:mm:ss" of an instant, as a wall time in Shanghai.
function platformText(ms) {
  const d = new Date(ms + SHANGHAI_MS);
  return `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())} `
    + `${pad(d.getUTCHours())}:${pad(d.getUTCMinutes())}:${pad(d.getUTCSeconds())}`;
}
function dayText(day) { return platformText(dayStart(day)).slice(0, 10); }

function world(state) {
  if (state.fansGroups) return state.fansGroups;
  rw.world(state); // the live house's people
  const w = {
    offsetMs: startOffset(),
    heldAt: null,          // a set clock stands still until set or moved again
    groups: new Map(),     // anchor id -> group
    posts: new Map(),      // fid -> post
    byBid: new Map(),      // bid -> post
    comments: new Map(),   // comment id -> {comment, post}
    requests: [],          // what the routes took, for tests
    canned: new Map(),     // path -> {data, left}: replies tests set
    nextId: 1,
    // Photo posts being published (routes/fansgroup-publish.js).
    pending: new Map(),    // group id -> post being published
    pubIds: new Map(),     // "<uid>:<publish id>" -> group id
    nextGroupId: 3000000001,
  };
  state.fansGroups = w;
  for (const aid of SEEDED_GROUPS) seedGroup(state, w, aid);
  return w;
}

function nextId(w, base) { return String(base + w.nextId++); }

function group(state, aid) {
  const w = world(state);
  const id = Number(aid);
  if (!w.groups.has(id)) {
    w.groups.set(id, {
      aid: id, admins: ADMINS[id] || [], superFans: SUPER_FANS[id] || [], notice: NOTICES[id] || '',
      noticeFid: '', pictures: [], checkins: new Map(), kicks: new Map(), arrivals: [],
    });
  }
  return w.groups.get(id);
}

function userOf(state, uid) { return people(state).users.get(Number(uid)); }

function follows(state, uid, aid) {
  const user = userOf(state, uid);
  return Boolean(user && (user.follows || []).map(Number).includes(Number(aid)));
}

function posterRole(state, aid, uid) {
  const g = group(state, aid);
  const id = Number(uid);
  if (id === g.aid) return POSTER.anchor;
  if (g.admins.includes(id)) return POSTER.admin;
  return g.superFans.includes(id) ? POSTER.superFan : 0;
}

// The viewer's standing in a group (0s for a tourist).
function standing(state, aid, uid) {
  const g = group(state, aid);
  const id = Number(uid);
  if (!id) return { role: 0, right: 0 };
  const anchor = id === g.aid;
  const fan = follows(state, id, g.aid);
  let right = 0;
  if (anchor || fan) right |= RIGHT.wall | RIGHT.post;
  if (anchor) right |= RIGHT.mood;
  if (anchor || g.admins.includes(id)) right |= RIGHT.remove | RIGHT.kick;
  return { role: (anchor ? ROLE.anchor : 0) | (fan ? ROLE.fan : 0), right };
}

function addPost(w, fields) {
  const fid = nextId(w, 100000);
  const post = { fid, bid: String(Number(fid) + 200000), pics: [], likes: [], comments: [], sponsors: [],
    deleted: false, ...fields };
  w.posts.set(post.fid, post);
  w.byBid.set(post.bid, post);
  return post;
}

function addComment(w, post, fields) {
  const comment = { id: nextId(w, 500000), tuid: 0, ...fields };
  post.comments.push(comment);
  w.comments.set(comment.id, { comment, post });
  return comment;
}

function picture(w, width, height) {
  return { id: nextId(w, 800000), width, height };
}

function seedGroup(state, w, aid) {
  const g = group(state, aid);
  const start = now(state);
  const fans = [10231, 10232, 10241, 10211, 10101].filter((id) => userOf(state, id));
  const hour = 3600000;
  const posts = [];
  for (let i = 24; i >= 0; i--) {
    const tt = start - 10 * 60000 - i * 3 * hour;
    const fields = { aid, type: 1, pid: aid, tt, content: `第${i + 1}条动态`, pics: [] };
    if (i === 0) {
      Object.assign(fields, { content: LONG_TEXT, pics: [0, 1, 2, 3].map(() => picture(w, 600, 600)) });
    } else if (i === 1) {
      Object.assign(fields, { content: '新海报来啦，大图慢慢看', pics: [picture(w, 2000, 3000)] });
    } else if (i === 2) {
      Object.assign(fields, { type: 4, content: { id: 3, desc: '今天排练很开心' } });
    } else if (i === 3) {
      const fan = g.superFans[0] || fans[0];
      Object.assign(fields, { pid: fan, content: '现场随手拍', pics: Array.from({ length: 9 }, () => picture(w, 480, 640)) });
    } else if (i === 4) {
      Object.assign(fields, { type: 4, content: JSON.stringify({ id: 5, desc: '期待下一场' }) });
    } else {
      const count = i % 13;
      Object.assign(fields, {
        pid: i % 2 ? aid : fans[i % fans.length],
        pics: Array.from({ length: count }, (_, k) => picture(w, 400 + 40 * k, 300 + 30 * k)),
      });
    }
    posts.push(addPost(w, fields));
  }
  const [first, second] = posts.slice(-2).reverse();
  const minute = 60000;
  // The newest post: sponsors, likes, and a fan's comment answered by the anchor.
  [10231, 10241, 10101, 10211, 10242].forEach((uid, k) => {
    if (userOf(state, uid)) first.sponsors.push({ id: nextId(w, 700000), uid, q: 10 - k, status: k === 0, t: first.tt + (k + 1) * minute });
  });
  for (const uid of [10241, 10101]) first.likes.push({ id: nextId(w, 900000), uid, tt: first.tt + minute });
  addComment(w, first, { uid: 10232, con: '前排支持！', tt: first.tt + 2 * minute });
  addComment(w, first, { uid: aid, con: '谢谢你来', tuid: 10232, tt: first.tt + 3 * minute });
  // The second: twelve comments, every third a reply to the one before.
  for (let k = 0; k < 12; k++) {
    const uid = fans[k % fans.length];
    const before = second.comments[second.comments.length - 1];
    const reply = k % 3 === 2 && before;
    addComment(w, second, { uid: reply ? aid : uid, con: reply ? `回复第${k}条` : `第${k + 1}条评论`,
      tuid: reply ? before.uid : 0, tt: second.tt + (k + 1) * minute });
  }
  second.likes.push({ id: nextId(w, 900000), uid: 10101, tt: second.tt + minute });
  if (aid === 10001) seedDetailPosts(state, w, aid, start);
  if (g.notice) g.noticeFid = nextId(w, 100000);
  for (let k = 0; k < (WALL_PICTURES[aid] || 0); k++) g.pictures.push({ dataId: nextId(w, 600000), ...picture(w, 640, 480 + 40 * k) });
  seedCheckins(state, aid);
}

// The posts the detail screen is tried on, newer than the group's 25: A, B and
// the deleted D. Their likes, comments and sponsorships are ten seconds apart,
// all before the clock's start.
function seedDetailPosts(state, w, aid, start) {
  const second = 1000;
  const fan = (k) => SEED_FANS[k % SEED_FANS.length][0];
  const a = addPost(w, { aid, type: 1, pid: aid, tt: start - 9 * 60 * second, content: '今晚八点见',
    pics: [0, 1, 2].map((k) => picture(w, 800, 600 + 100 * k)) });
  // 45 comments: 看客老王's 5th, 20th and 35th, 观众甲's 12th, seeded fans otherwise.
  const own = { 4: 10101, 19: 10101, 34: 10101, 11: 10231 };
  for (let k = 0; k < 45; k++) {
    addComment(w, a, { uid: own[k] || fan(k), con: `第${k + 1}条评论`, tt: a.tt + (k + 1) * 10 * second });
  }
  for (let k = 0; k < 23; k++) a.likes.unshift({ id: nextId(w, 900000), uid: fan(k), tt: a.tt + (k + 1) * 10 * second });
  [[10231, 20], [10241, 10], [10211, 5]].forEach(([uid, q], k) => {
    a.sponsors.unshift({ id: nextId(w, 700000), uid, q, status: false, t: a.tt + (k + 1) * 10 * second });
  });
  const b = addPost(w, { aid, type: 1, pid: aid, tt: start - 9 * 60 * second - 30 * second, content: '十二张现场照片',
    pics: Array.from({ length: 12 }, (_, k) => picture(w, 640, 480 + 20 * k)) });
  [[10231, 12345], [10241, 50], [10211, 30], [10242, 20], [fan(0), 8], [fan(1), 3]].forEach(([uid, q], k) => {
    b.sponsors.unshift({ id: nextId(w, 700000), uid, q, status: false, t: b.tt + (k + 1) * 10 * second });
  });
  const d = addPost(w, { aid, type: 1, pid: aid, tt: start - 9 * 60 * second - 60 * second, content: '这条已经删除了',
    deleted: true });
  w.seeds = { A: a, B: b, D: d };
}

// A day's check-ins stay in the order they came; seeds go in by their time.
function addCheckin(g, day, entry) {
  if (!g.checkins.has(day)) g.checkins.set(day, []);
  const list = g.checkins.get(day);
  list.push(entry);
  if (entry.seed) list.sort((a, b) => a.tt - b.tt);
}

// The seeded check-ins of a group around the clock's day (any earlier seeds go).
function seedCheckins(state, aid) {
  const g = group(state, aid);
  for (const [day, list] of g.checkins) {
    const kept = list.filter((entry) => !entry.seed);
    if (kept.length) g.checkins.set(day, kept); else g.checkins.delete(day);
  }
  const minute = 60000;
  const at = now(state);
  const day = today(state);
  const board = CHECKIN_BOARD_USERS.filter((uid) => userOf(state, uid));
  const add = (d, uid, tt) => {
    const list = g.checkins.get(d) || [];
    if (!list.some((entry) => entry.uid === uid)) addCheckin(g, d, { uid, tt, seed: true });
  };
  if (aid === 10201) board.forEach((uid, k) => add(day, uid, at - (12 - k) * minute));
  if (aid !== 10001) return;
  const hour = 3600000;
  board.forEach((uid, k) => add(day, uid, dayStart(day) + 8 * hour + k * minute));
  // Yesterday: the board's fans and the fans without accounts, 37 in all.
  const yesterday = [...board, ...SEED_FANS.map(([uid]) => uid)].slice(0, 37);
  yesterday.forEach((uid, k) => add(day - 1, uid, dayStart(day - 1) + 7 * hour + k * minute));
  // 看客老王 on the three days before today that fall in this month.
  for (let d = day - 3; d < day; d++) if (monthOf(d) === monthOf(day)) add(d, 10101, dayStart(d) + 9 * hour);
  // Earlier days of the month: fan k on every (k % 4 + 2)-th day, so the month counts differ.
  for (let d = day - 2; monthOf(d) === monthOf(day); d--) {
    [...board, ...SEED_FANS.slice(0, 8).map(([uid]) => uid)].forEach((uid, k) => {
      if ((day - d) % (k % 4 + 2) === 0) add(d, uid, dayStart(d) + 10 * hour + k * minute);
    });
  }
}

// ---- reading ----

function avatarOf(base, user) {
  return user.faceUrl || `${base}img/avatar/${user.id}.png`;
}

function coverUrl(base, pic, width, height) {
  return `${base}img/cover/${pic.id}.png?w=${width}&h=${height}`;
}

function pictureJson(base, pic) {
  const scale = Math.max(1, Math.ceil(Math.max(pic.width, pic.height) / 300));
  const tw = Math.max(1, Math.round(pic.width / scale));
  const th = Math.max(1, Math.round(pic.height / scale));
  return { id: pic.id, images: [
    { type: 1, width: pic.width, height: pic.height, url: coverUrl(base, pic, pic.width, pic.height) },
    { type: 2, width: tw, height: th, url: coverUrl(base, pic, tw, th) },
  ] };
}

function personJson(state, base, aid, uid) {
  const user = userOf(state, uid) || { id: Number(uid), nickName: SEED_FAN_NAMES.get(Number(uid)) || String(uid) };
  return { uid: String(user.id), ul: user.level || 0, role: posterRole(state, aid, user.id), nn: user.nickName,
    furl: avatarOf(base, user), gender: user.gender || 0 };
}

function commentJson(state, base, post, comment) {
  const out = { id: comment.id, ...personJson(state, base, post.aid, comment.uid), con: comment.con, tt: comment.tt };
  if (comment.tuid) {
    out.tuid = String(comment.tuid);
    out.tnn = (userOf(state, comment.tuid) || { nickName: '' }).nickName;
  }
  return out;
}

function sponsorJson(state, base, post, s) {
  const p = personJson(state, base, post.aid, s.uid);
  return { id: s.id, uid: p.uid, ul: p.ul, role: p.role, nn: p.nn, furl: p.furl, q: s.q, status: s.status, t: s.t };
}

// The sponsor ranking: one line per sponsor with the lollipops summed.
function sponsorRanking(state, base, post) {
  const byUser = new Map();
  for (const s of post.sponsors) {
    const line = byUser.get(s.uid);
    if (line) {
      line.q += s.q;
      line.t = Math.max(line.t, s.t);
    } else {
      byUser.set(s.uid, { ...s });
    }
  }
  return [...byUser.values()].map((s) => sponsorJson(state, base, post, s));
}

function postJson(state, base, post, viewerId, { allComments = false } = {}) {
  const anchor = userOf(state, post.aid) || {};
  const poster = personJson(state, base, post.aid, post.pid);
  const shown = allComments || post.type === 4 ? post.comments : post.comments.slice(0, 5);
  return {
    type: post.type, fid: post.fid, bid: post.bid, tt: post.tt, aid: String(post.aid), roomId: anchor.roomId || '',
    al: anchor.anchorLevel || 0, pid: poster.uid, role: poster.role, nn: poster.nn, furl: poster.furl,
    content: post.content, pics: post.pics.map((pic) => pictureJson(base, pic)), ann: anchor.nickName || '',
    showing: anchor.living ? 1 : 0, showT: 0, linkF: '', linkR: '', atted: follows(state, viewerId, post.aid) ? 1 : 0,
    fnum: anchor.fansNum || 0, ln: post.likes.length, liked: post.likes.some((like) => like.uid === Number(viewerId)),
    cn: post.comments.length, spNum: post.sponsors.length,
    cs: shown.map((comment) => commentJson(state, base, post, comment)),
    lcs: post.likes.slice(0, 10).map((like) => {
      const p = personJson(state, base, post.aid, like.uid);
      return { id: like.id, uid: p.uid, ul: p.ul, role: p.role, nn: p.nn, furl: p.furl, tt: like.tt };
    }),
    sps: post.sponsors.map((s) => sponsorJson(state, base, post, s)),
    spl: sponsorRanking(state, base, post),
  };
}

// What "v1/fw/feed_detail" answers: the post with every comment, and the
// caller's like, whether it takes sponsorships and its poster spelled out.
function detailJson(state, base, post, viewerId) {
  const out = postJson(state, base, post, viewerId, { allComments: true });
  return { ...out, isLiked: out.liked, allowReward: posterRole(state, post.aid, post.pid) === POSTER.anchor,
    postUid: out.pid };
}

// The post's header as the comment pages carry it, with `cs` the comments given.
function headerJson(state, base, post, viewerId, comments) {
  const anchor = userOf(state, post.aid) || {};
  const poster = personJson(state, base, post.aid, post.pid);
  return {
    fid: post.fid, aid: String(post.aid), pid: poster.uid, bid: post.bid, role: poster.role, ln: post.likes.length,
    liked: post.likes.some((like) => like.uid === Number(viewerId)), cn: post.comments.length, nn: poster.nn,
    al: anchor.anchorLevel || 0, tt: post.tt, spNum: post.sponsors.length,
    cs: comments.map((comment) => commentJson(state, base, post, comment)),
  };
}

// Newest first: the later time, then the larger id.
const newestFirst = (timeOf) => (a, b) => timeOf(b) - timeOf(a) || Number(b.id) - Number(a.id);

// One page of a post's likes, comments or sponsorships ('likes', 'comments',
// 'sponsors') after the entry `lid` ("-1", empty or none: the first page);
// null for a cursor of none of the post's entries. A deleted comment's cursor
// still places the page by its time.
function detailPage(state, base, post, kind, lid, viewerId) {
  const timeOf = kind === 'sponsors' ? (e) => e.t : (e) => e.tt;
  const list = [...post[kind]].sort(newestFirst(timeOf));
  let start = 0;
  if (lid !== undefined && lid !== '' && lid !== '-1') {
    const at = list.findIndex((e) => e.id === String(lid));
    if (at >= 0) {
      start = at + 1;
    } else {
      const gone = kind === 'comments' && world(state).comments.get(String(lid));
      if (!gone || gone.post !== post) return null;
      const order = newestFirst(timeOf);
      start = list.filter((e) => order(e, gone.comment) < 0).length;
    }
  }
  const shown = list.slice(start, start + DETAIL_PAGE_SIZE);
  const more = start + DETAIL_PAGE_SIZE < list.length;
  const page = { hasNext: more, pageNo: Math.floor(start / DETAIL_PAGE_SIZE) + 1, timestamp: now(state) };
  if (kind === 'comments') return { ...page, items: headerJson(state, base, post, viewerId, shown) };
  if (kind === 'sponsors') return { ...page, items: shown.map((s) => sponsorJson(state, base, post, s)) };
  // Likes say "hasNext" in words.
  return {
    ...page, hasNext: more ? 'true' : 'false',
    items: shown.map((like) => {
      const p = personJson(state, base, post.aid, like.uid);
      return { id: like.id, uid: p.uid, ul: p.ul, role: p.role, nn: p.nn, furl: p.furl, tt: like.tt };
    }),
  };
}

// "v1/fw/all_comments": the header with every comment, newest first.
function allComments(state, base, post, viewerId) {
  const comments = [...post.comments].sort(newestFirst((e) => e.tt));
  return { items: headerJson(state, base, post, viewerId, comments), hasNext: false, pageNo: 1, timestamp: now(state) };
}

// The detail's seeded posts by name, with their ids.
function seedsJson(state) {
  const seeds = world(state).seeds || {};
  const out = {};
  for (const [name, post] of Object.entries(seeds)) {
    out[name] = { fid: post.fid, bid: post.bid, aid: String(post.aid), type: post.type, pictures: post.pics.length,
      comments: post.comments.length, likes: post.likes.length, sponsors: post.sponsors.length, deleted: post.deleted };
  }
  return out;
}

function checkinsOn(state, aid, day) {
  return group(state, aid).checkins.get(day) || [];
}

function checkinsToday(state, aid) {
  return checkinsOn(state, aid, today(state));
}

function checkRank(state, aid, uid, day = today(state)) {
  const index = checkinsOn(state, aid, day).findIndex((entry) => entry.uid === Number(uid));
  return index < 0 ? 0 : index + 1;
}

// A day's check-in board (type 6; today's unless a day is given), or null when
// nobody checked in. An earlier day's board is stamped with its last check-in.
function boardJson(state, base, aid, viewerId, day = today(state)) {
  const list = checkinsOn(state, aid, day);
  if (list.length === 0) return null;
  const mine = list.find((entry) => entry.uid === Number(viewerId));
  return {
    type: 6, fid: `${aid}${day}`, tt: day === today(state) ? now(state) : list[list.length - 1].tt, aid: String(aid),
    rank: checkRank(state, aid, viewerId, day), count: list.length, uct: mine ? mine.tt : 0,
    cis: list.slice(0, BOARD_MAX).map((entry) => {
      const p = personJson(state, base, aid, entry.uid);
      return { uid: p.uid, ul: p.ul, role: p.role, nn: p.nn, fu: p.furl, tt: entry.tt };
    }),
  };
}

function livePosts(state, aid) {
  return [...world(state).posts.values()].filter((post) => post.aid === Number(aid) && !post.deleted)
    .sort((a, b) => b.tt - a.tt || Number(b.fid) - Number(a.fid));
}

// One page of a group's feed after the entry `lid` ("-1": the first page).
function feedPage(state, base, aid, lid, pageNo, viewerId) {
  const posts = livePosts(state, aid);
  let start = 0;
  const first = lid === undefined || lid === '' || lid === '-1';
  if (!first) {
    const cursor = world(state).posts.get(String(lid));
    if (!cursor || cursor.aid !== Number(aid)) return null;
    start = posts.filter((post) => post.tt > cursor.tt || (post.tt === cursor.tt && Number(post.fid) >= Number(cursor.fid))).length;
  }
  const shown = posts.slice(start, start + PAGE_SIZE);
  const items = [];
  // An earlier day's board stands before the page's first post of an older
  // day; a page still ends in a post, whose fid is the next page's cursor.
  let upper = first ? today(state) - 1 : community.dayOf(posts[start - 1].tt);
  for (const post of shown) {
    const postDay = community.dayOf(post.tt);
    for (let d = Math.min(upper, today(state) - 1); d > postDay; d--) {
      const board = boardJson(state, base, aid, viewerId, d);
      if (board) items.push(board);
    }
    upper = Math.min(upper, postDay);
    items.push(postJson(state, base, post, viewerId));
  }
  if (first) {
    // Today's board (and the viewer's rank item) after the two newest posts,
    // the notice on top.
    const g = group(state, aid);
    const board = boardJson(state, base, aid, viewerId);
    const at = Math.min(2, items.length);
    const ranks = checkRank(state, aid, viewerId) ? rankItemJson(state, base, aid, viewerId) : null;
    items.splice(at, 0, ...[board, ranks].filter(Boolean));
    if (g.notice) items.unshift({ type: 7, fid: g.noticeFid, aid: String(aid), tt: now(state), content: g.notice });
  }
  return { items, hasNext: start + PAGE_SIZE < posts.length, pageNo: Number(pageNo) || 1, timestamp: now(state) };
}

function picturePage(state, base, aid, lid) {
  const pictures = group(state, aid).pictures;
  let start = 0;
  if (lid !== undefined && lid !== '' && lid !== '-1') {
    const at = pictures.findIndex((pic) => pic.dataId === String(lid));
    if (at < 0) return null;
    start = at + 1;
  }
  const items = pictures.slice(start, start + PAGE_SIZE).map((pic) => ({
    dataId: pic.dataId, picUrl: coverUrl(base, pic, pic.width, pic.height), type: 1, width: pic.width, height: pic.height,
  }));
  return { items, hasNext: start + PAGE_SIZE < pictures.length, pageNo: Math.floor(start / PAGE_SIZE) + 1 };
}

// This month's check-in standings of a group: one line per fan with the days
// checked in and the last check-in, most days first, then the earlier last one.
function monthStandings(state, aid) {
  const day = today(state);
  const month = monthOf(day);
  const lines = new Map(); // uid -> {count, last}
  for (const [d, list] of group(state, aid).checkins) {
    if (monthOf(d) !== month || d > day) continue;
    for (const entry of list) {
      const line = lines.get(entry.uid) || { count: 0, last: 0 };
      line.count += 1;
      line.last = Math.max(line.last, entry.tt);
      lines.set(entry.uid, line);
    }
  }
  return [...lines.entries()].sort((a, b) => b[1].count - a[1].count || a[1].last - b[1].last);
}

function rankLine(state, base, aid, uid, lastTime, checkCount) {
  const p = personJson(state, base, aid, uid);
  return { userId: p.uid, userName: p.nn, faceUrl: p.furl, level: p.ul, role: p.role, lastTime, checkCount };
}

// The viewer's ranks and the day and month lists, each cut to `max`.
function standingsJson(state, base, aid, viewerId, max) {
  const todayList = checkinsToday(state, aid);
  const monthList = monthStandings(state, aid);
  const counts = new Map(monthList);
  const mine = todayList.find((entry) => entry.uid === Number(viewerId));
  const monthAt = monthList.findIndex(([uid]) => uid === Number(viewerId));
  return {
    aid: String(aid), tt: now(state), dr: checkRank(state, aid, viewerId), dc: todayList.length,
    cd: mine ? mine.tt : 0, mcc: monthAt < 0 ? 0 : monthList[monthAt][1].count, mr: monthAt + 1,
    mc: monthList.length,
    day: todayList.slice(0, max).map((entry) => rankLine(state, base, aid, entry.uid, entry.tt,
      (counts.get(entry.uid) || { count: 0 }).count)),
    month: monthList.slice(0, max).map(([uid, line]) => rankLine(state, base, aid, uid, line.last, line.count)),
  };
}

// The type-11 rank item of a feed page: the lists of seven.
function rankItemJson(state, base, aid, viewerId) {
  const out = { type: 11, fid: `${aid}r${today(state)}`, ...standingsJson(state, base, aid, viewerId, RANK_ITEM_ROWS) };
  delete out.mc;
  return out;
}

// The check-in calendar's reply: the ranks, yesterday's count, the viewer's
// check-in times this month as Shanghai wall times, and the lists of 60.
function checkinAll(state, base, aid, viewerId) {
  const day = today(state);
  const calendar = [];
  for (const [d, list] of [...group(state, aid).checkins].sort((a, b) => a[0] - b[0])) {
    if (monthOf(d) !== monthOf(day) || d > day) continue;
    const mine = list.find((entry) => entry.uid === Number(viewerId));
    if (mine) calendar.push(platformText(mine.tt));
  }
  return {
    type: 11, ...standingsJson(state, base, aid, viewerId, CHECKIN_LIST_MAX),
    lc: checkinsOn(state, aid, day - 1).length, calendar,
  };
}

// Every check-in of a group with its Shanghai day, oldest first.
function checkinRecords(state, aid) {
  return [...group(state, aid).checkins].sort((a, b) => a[0] - b[0]).flatMap(([d, list]) =>
    list.map((entry) => ({ uid: entry.uid, tt: entry.tt, day: dayText(d), seed: Boolean(entry.seed) })));
}

// Checks a user in to a group for the day, or answers why not (one step: no
// other request runs between the check and the write).
function checkIn(state, aid, uid) {
  if (kickedUntil(state, aid, uid)) return { refuse: 'kicked' };
  if (Number(uid) !== Number(aid) && !follows(state, uid, aid)) return { refuse: 'fans' };
  if (checkRank(state, aid, uid)) return { refuse: 'checked' };
  const day = today(state);
  addCheckin(group(state, aid), day, { uid: Number(uid), tt: now(state) });
  return { day: dayText(day), rank: checkRank(state, aid, uid) };
}

function arrive(state, aid, uid) {
  const g = group(state, aid);
  const id = Number(uid);
  if (id && !g.arrivals.includes(id)) g.arrivals.push(id);
  return id ? g.arrivals.indexOf(id) + 1 : 0;
}

// A group's results for tests: its posts (deleted ones too), the kick-outs
// still running and today's check-ins.
function stateJson(state, aid) {
  const g = group(state, aid);
  const posts = [...world(state).posts.values()].filter((post) => post.aid === g.aid).map((post) => ({
    fid: post.fid, bid: post.bid, type: post.type, pid: post.pid, commentCount: post.comments.length,
    likeCount: post.likes.length, deleted: Boolean(post.deleted),
    comments: post.comments.map((c) => ({ id: c.id, uid: c.uid, con: c.con, tuid: c.tuid || 0 })),
  }));
  const kicks = [...g.kicks].filter(([, until]) => until > now(state)).map(([uid, until]) => ({ uid, until }));
  const checkins = checkinsToday(state, g.aid).map((entry) => ({ uid: entry.uid, tt: entry.tt }));
  return { posts, kicks, checkins };
}

function kickedUntil(state, aid, uid) {
  const until = group(state, aid).kicks.get(Number(uid)) || 0;
  return until > now(state) ? until : 0;
}

function advance(state, ms) {
  const w = world(state);
  const step = Math.max(0, Number(ms) || 0);
  if (w.heldAt === null) w.offsetMs += step; else w.heldAt += step;
  return now(state);
}

// Sets the groups' clock, which then stands still until set or moved again
// (a test's midnight stays a second before midnight), and lays the seeded
// check-ins out around its day.
function setClock(state, to) {
  const w = world(state);
  w.heldAt = Number(to);
  for (const aid of SEEDED_GROUPS) seedCheckins(state, aid);
  return now(state);
}

module.exports = {
  PAGE_SIZE, DETAIL_PAGE_SIZE, LOLLIPOP_PRICE, MAX_LOLLIPOPS, COMMENT_MAX, KICK_SECONDS, POSTER, ROLE, RIGHT,
  world, group, now, today, standing, follows, userOf, posterRole, addPost, addComment, postJson, boardJson,
  feedPage, picturePage, checkinAll, checkRank, checkinsToday, arrive, kickedUntil, advance, nextId, picture,
  setClock, checkIn, checkinRecords, stateJson, PROMPTS, rankItemJson, platformText, detailJson, detailPage, allComments, seedsJson,
};
