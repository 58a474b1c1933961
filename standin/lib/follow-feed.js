'use strict';
// The home follow feed: the caller's followed anchors who are live now (first
// page only) over the posts of their fans groups, newest first, and the
// follow-living strip. Posts come from the fans-group world with its keys;
// each carries its three newest comments.
//
// Test controls (routes/home.js):
//   POST __test/home/online {uid, items}   replaces one user's follow-living answer (items: the array sent)
//   GET  __test/home/records               the follow feed's and strip's requests: {path, uid, params}
//   POST __test/home/bench {uid, aid, posts}  the benchmark's long feed: `uid` follows only `aid`,
//                                          whose group gets `posts` posts of nine pictures, a five-line
//                                          text with emoticons and links, three comments and four sponsors
const { people, avatarUrl, baseUrlOf } = require('./accounts');
const fw = require('./fansgroup-world');

const DATA_LIVE = 14;
const DATA_POST = 15;
const MAX_PAGE_SIZE = 20;

function feedState(state) {
  if (!state.followFeed) state.followFeed = { records: [], online: new Map() };
  return state.followFeed;
}

function record(state, path, uid, params) {
  const records = feedState(state).records;
  records.push({ path, uid, params: { ...params } });
  if (records.length > 2000) records.splice(0, records.length - 1000);
}

function followedAnchors(state, user) {
  const world = people(state);
  return (user.follows || []).map((id) => world.users.get(Number(id))).filter(Boolean);
}

function roomOf(state, anchor) {
  return people(state).rooms.get(anchor.roomId) || { rid: anchor.roomId || '', onlineNum: 0, type: 0, title: '' };
}

// The app's own room link, as the router takes it.
function roomLink(room) {
  return `qv://room/${room.rid}?rt=${room.type || 0}`;
}

function liveItem(ctx, anchor) {
  const room = roomOf(ctx.state, anchor);
  const base = baseUrlOf(ctx);
  return {
    dataT: DATA_LIVE, tt: fw.now(ctx.state), aid: String(anchor.id), rid: String(room.rid),
    nfurl: avatarUrl(ctx, anchor), furl: avatarUrl(ctx, anchor), nn: anchor.nickName,
    city: String(anchor.city || ''), online: room.onlineNum || 0,
    bcl: `${base}img/cover/${9000 + anchor.id}.png?w=750&h=750`, bt: room.title || '', type: room.type || 0,
    link: roomLink(room),
  };
}

function postsOf(state, anchors) {
  const ids = new Set(anchors.map((a) => a.id));
  return [...fw.world(state).posts.values()].filter((post) => ids.has(post.aid) && !post.deleted)
    .sort((a, b) => b.tt - a.tt || Number(b.fid) - Number(a.fid));
}

function postItem(ctx, post) {
  const out = fw.postJson(ctx.state, baseUrlOf(ctx), post, ctx.user.id);
  // The three newest comments, newest first.
  const newest = [...post.comments].sort((a, b) => b.tt - a.tt || Number(b.id) - Number(a.id)).slice(0, 3);
  out.cs = fw.postJson(ctx.state, baseUrlOf(ctx), { ...post, comments: newest }, ctx.user.id, { allComments: true }).cs;
  return { dataT: DATA_POST, ...out };
}

const isWholeNumber = (text) => typeof text === 'string' && /^[0-9]+$/.test(text);

// One page of the caller's follow feed, or {error} for a parameter it refuses.
function page(ctx, p) {
  record(ctx.state, 'v1/show/getAttentionList', ctx.user.id, p);
  if (!isWholeNumber(p.pageSize) || Number(p.pageSize) < 1 || Number(p.pageSize) > MAX_PAGE_SIZE) {
    return { error: 'pageSize需为1到20的整数' };
  }
  if (!isWholeNumber(p.pageNo) || Number(p.pageNo) < 1) return { error: 'pageNo需为正整数' };
  const anchors = followedAnchors(ctx.state, ctx.user);
  const posts = postsOf(ctx.state, anchors);
  const fid = p.fid === undefined || p.fid === '' ? '-1' : String(p.fid);
  let start = 0;
  if (fid !== '-1') {
    const at = posts.findIndex((post) => post.fid === fid);
    if (at < 0) return { error: '动态不存在' };
    start = at + 1;
  }
  const now = fw.now(ctx.state);
  const since = Number(p.timestamp);
  const freshNo = p.timestamp && Number.isFinite(since) && since > 0 ? posts.filter((post) => post.tt > since).length : 0;
  const reply = { timestamp: now, anchroNo: anchors.length, items: [], hasNext: 'false', freshNo };
  if (anchors.length === 0) return { data: reply };
  const size = Number(p.pageSize);
  const shown = posts.slice(start, start + size).map((post) => postItem(ctx, post));
  if (fid === '-1') reply.items.push(anchors.filter((a) => a.living && a.roomId).map((a) => liveItem(ctx, a)));
  reply.items.push(shown);
  reply.hasNext = start + size < posts.length ? 'true' : 'false';
  return { data: reply };
}

// The follow-living strip: the followed anchors who are live, or the items a test set.
function online(ctx) {
  record(ctx.state, 'v1/anchors/getOnline', ctx.user.id, {});
  const set = feedState(ctx.state).online.get(ctx.user.id);
  if (set) return set;
  return followedAnchors(ctx.state, ctx.user).filter((a) => a.living).map((a) => {
    const room = roomOf(ctx.state, a);
    return {
      rid: String(room.rid), anchorId: String(a.id), faceUrl: avatarUrl(ctx, a), coverLink: avatarUrl(ctx, a),
      smallCoverLink: avatarUrl(ctx, a), nickName: a.nickName, showTime: -a.showStart || 0,
      onlineNum: room.onlineNum || 0, link: roomLink(room),
    };
  });
}

function setOnline(state, uid, items) {
  const id = Number(uid);
  if (!Number.isInteger(id) || !Array.isArray(items)) return false;
  feedState(state).online.set(id, items);
  return true;
}

const BENCH_LINES = ['今晚的现场[微笑]太好听了 http://quenvar.example/live', '第二首歌[鼓掌]唱哭了好多人',
  '返场视频在这里 https://quenvar.example/v/2 [爱心]', '下周六我们还在老地方[大笑]不见不散', '谢谢每一位来的朋友[可爱]'];

function seedBenchFeed(state, uid, aid, count) {
  const users = people(state).users;
  const user = users.get(Number(uid));
  const anchor = users.get(Number(aid));
  if (!user || !anchor || !Number.isInteger(count) || count < 1 || count > 1000) return false;
  const w = fw.world(state);
  fw.group(state, anchor.id);
  user.follows = [anchor.id];
  const fans = [10231, 10232, 10241, 10211].filter((id) => users.has(id));
  const start = fw.now(state);
  for (let i = 0; i < count; i++) {
    const tt = start - 60000 * (i + 1);
    const pics = Array.from({ length: 9 }, (_, k) => fw.picture(w, 480 + 8 * k, 640));
    const post = fw.addPost(w, { aid: anchor.id, type: 1, pid: anchor.id, tt, content: `${i + 1}. ${BENCH_LINES.join('\n')}`, pics });
    fans.forEach((fan, k) => post.sponsors.push({ id: fw.nextId(w, 700000), uid: fan, q: 4 - k, status: false, t: tt + (k + 1) * 1000 }));
    for (let k = 0; k < 3; k++) fw.addComment(w, post, { uid: fans[k % fans.length], con: `第${k + 1}条评论[微笑]好听`, tt: tt + (k + 1) * 1000 });
  }
  return true;
}

module.exports = { page, online, setOnline, seedBenchFeed, records: (state) => feedState(state).records, roomLink };
