'use strict';
// The fans-group API (see lib/fansgroup-world.js for the seeds): the entry
// record and roles, feeds and pictures, one post, likes, comments, lollipop
// sponsorships and thanks, deleting, kicking out, the daily check-in and moods.
// The caller is always the token's user; "role", "right", "uid" or "pid" in a
// request count for nothing. Every write, taken or refused, goes into the room
// world's actions (GET __test/room/state) with its reason.
//
// Test controls:
//   POST __test/fw/advance {ms}   moves the groups' clock on (kick-outs end, days turn);
//                                 {to} sets it (it then stands still until set or moved again) and
//                                 lays the seeded check-ins out around its day
//   GET  __test/fw/state?aid=     a group's posts {fid, bid, type, pid, commentCount, likeCount, deleted,
//                                 comments}, running kick-outs {uid, until} and today's check-ins {uid, tt}
//   GET  __test/fw/checkins?aid=  a group's check-ins, oldest first: {uid, tt, day ("yyyy-MM-dd"), seed}
//   GET  __test/fw/requests       the fans-group requests taken, in order: {method, path, params}
//                                 with every parameter as text (query and form body)
//   POST __test/fw/reply {path, data, count}   the next `count` (default 1) replies of a
//                                 fans-group path succeed with `data` as given (an odd shape)
//   GET  __test/fw/seeds          the detail's seeded posts A, B and D: {fid, bid, aid, type,
//                                 pictures, comments, likes, sponsors, deleted}
const { success, failure } = require('../lib/envelope');
const { authed, params, avatarUrl, baseUrlOf } = require('../lib/accounts');
const rw = require('../lib/room-world');
const fw = require('../lib/fansgroup-world');

const REFUSALS = {
  login: ['LOGIN_INNEED', '请先登录'],
  param: ['PARAM_ERROR', '参数错误'],
  noUser: ['USER_NOT_EXIST', '用户不存在'],
  noPost: ['DATA_NOT_EXIST', '动态不存在'],
  deleted: ['DATA_DEL', '该动态已被删除'],
  noComment: ['COMMENT_NOT_EXIST', '评论不存在'],
  noRight: ['NO_RIGHT', '没有权限'],
  fans: ['FANS_INNEED', '需要先关注才可以与其互动'],
  kicked: ['KICKED_OUT', '你已被踢出粉丝团'],
  text: ['CONTENT_INVALID', '内容需为1到150个字'],
  toUser: ['TO_USER_INVALID', '回复的用户不存在'],
  liked: ['ALREADY_LIKED', '已经赞过了'],
  coins: ['COIN_INNEED', '星币不足'],
  count: ['COUNT_INVALID', '棒棒糖数量需为1到100'],
  noReward: ['REWARD_NOT_ALLOWED', '这条动态不能赞助'],
  thanked: ['ALREADY_THANKED', '已经答谢过了'],
  time: ['TIME_INVALID', '时长不正确'],
  anchor: ['CANNOT_OPERATE_ANCHOR', '不能对主播进行操作'],
  self: ['CANNOT_OPERATE_SELF', '不能对自己进行操作'],
  checked: ['ALREADY_CHECKED_IN', '已签到'],
};

function bodyJson(ctx) {
  if (!ctx.body || ctx.body.length === 0) return {};
  try { return JSON.parse(ctx.body.toString('utf8')); } catch (_) { return null; }
}

// A user id as a server takes one: canonical decimal digits of a known user.
function knownUser(state, value) {
  const id = rw.canonicalNumber(value);
  return id && fw.userOf(state, id) ? id : null;
}

// A write: `decide(ctx, p)` answers {refuse: key, note} or {data, message, note};
// either way the outcome is recorded.
function write(router, path, decide) {
  router.post(path, authed((ctx) => {
    const p = params(ctx);
    const outcome = ctx.user ? decide(ctx, p) : { refuse: 'login' };
    const entry = { action: path, by: ctx.user ? ctx.user.id : 0, ...(outcome.note || {}) };
    if (outcome.refuse) {
      const [code, message] = REFUSALS[outcome.refuse];
      rw.record(ctx.state, { ...entry, taken: false, refused: true, reason: code });
      return { json: failure(code, message) };
    }
    rw.record(ctx.state, { ...entry, taken: true });
    return { json: success(outcome.data || {}, outcome.message || '') };
  }));
}

// The trimmed text of a comment or mood, or null when it is empty or too long
// (counted in UTF-16 units, as the client counts: an emoji is two).
function textOf(value) {
  if (typeof value !== 'string') return null;
  const text = value.trim();
  return text.length >= 1 && text.length <= fw.COMMENT_MAX ? text : null;
}

// The first show as "yyyy-MM-dd HH:mm:ss" (seeds may hold the day alone); "" without one.
function showTime(text) {
  const value = String(text || '');
  return /^\d{4}-\d{2}-\d{2}$/.test(value) ? `${value} 00:00:00` : value;
}

// "birthday" in ms (Beijing midnight) and "age" in whole years, from a
// "yyyy-MM-dd" seed; 0 and "" without one.
function birthdayFields(text, now) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(text || ''));
  const at = m ? Date.parse(`${m[1]}-${m[2]}-${m[3]}T00:00:00+08:00`) : NaN;
  if (!Number.isFinite(at) || at > now) return { birthday: 0, age: '' };
  const today = new Date(now + 8 * 3600000);
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  let age = today.getUTCFullYear() - y;
  if (today.getUTCMonth() + 1 < mo || (today.getUTCMonth() + 1 === mo && today.getUTCDate() < d)) age -= 1;
  return { birthday: at, age: String(age) };
}

function enterRecord(ctx, user) {
  const viewer = ctx.user;
  const viewerId = viewer ? viewer.id : 0;
  const { role, right } = fw.standing(ctx.state, user.id, viewerId);
  const anchor = {
    roomId: user.roomId || '', anchorId: String(user.id), nickName: user.nickName, al: user.anchorLevel || 0,
    fansNum: user.fansNum || 0, attrNum: (user.follows || []).length, psNum: 0, nextShow: user.nextShowAt || user.nextShow || 0,
    faceUrl: avatarUrl(ctx, user), faceUrl600: avatarUrl(ctx, user), coverUrl: avatarUrl(ctx, user),
    birthday: 0, city: user.city || 0, checkNum: fw.checkinsToday(ctx.state, user.id).length,
    signature: user.signature || '', age: '', gender: user.gender, type: 0,
    firstPlayTimeStr: showTime(user.firstPlayTimeStr), show: user.living ? 1 : 0,
    // Both follow the caller: whom he follows, whom he has black-listed.
    relation: Boolean(viewerId) && fw.follows(ctx.state, viewerId, user.id),
    fanBlack: Boolean(viewer) && (viewer.blocks || []).map(Number).includes(user.id),
    ...birthdayFields(user.birthday, fw.now(ctx.state)),
  };
  // A phone number reaches only its own user.
  if (viewerId === user.id) anchor.phone = user.phone || '';
  return {
    role, right, checkRank: fw.checkRank(ctx.state, user.id, viewerId), prompt: false, timestamp: fw.now(ctx.state),
    anchor,
  };
}

// Routes whose requests are kept, with their parameters, for tests to read.
function logging(router, state) {
  const keep = (method, path, handler) => (ctx) => {
    const requests = fw.world(state).requests;
    requests.push({ method, path, params: params(ctx) });
    if (requests.length > 2000) requests.splice(0, requests.length - 1000);
    const canned = fw.world(state).canned.get(path);
    if (canned && canned.left > 0) {
      canned.left -= 1;
      return { json: success(canned.data) };
    }
    return handler(ctx);
  };
  return {
    get: (path, handler) => router.get(path, keep('GET', path, handler)),
    post: (path, handler) => router.post(path, keep('POST', path, handler)),
  };
}

// The post a "bid" names in "aid"'s group.
function postInGroup(s, p) {
  const post = fw.world(s).byBid.get(String(p.bid || ''));
  const aid = rw.canonicalNumber(p.aid);
  if (!post || post.aid !== aid) return { refuse: 'noPost' };
  if (post.deleted) return { refuse: 'deleted' };
  return { post };
}

function install(plainRouter, state) {
  fw.world(state);
  const router = logging(plainRouter, state);

  // ---- reading ----
  router.get('v1/fw/enter', authed((ctx) => {
    const id = knownUser(ctx.state, params(ctx).aid);
    if (!id) return { json: failure(...REFUSALS.noUser) };
    if (ctx.user) fw.arrive(ctx.state, id, ctx.user.id);
    return { json: success(enterRecord(ctx, fw.userOf(ctx.state, id))) };
  }));

  router.get('v1/fw/roles', authed((ctx) => {
    const id = knownUser(ctx.state, params(ctx).aid);
    if (!id) return { json: failure(...REFUSALS.noUser) };
    return { json: success(fw.standing(ctx.state, id, ctx.user ? ctx.user.id : 0)) };
  }));

  router.get('v1/fw/prompt_info', authed((ctx) => {
    const id = knownUser(ctx.state, params(ctx).aid);
    if (!id) return { json: failure(...REFUSALS.noUser) };
    const user = fw.userOf(ctx.state, id);
    const first = Date.parse(`${(user.firstPlayTimeStr || '').replace(' ', 'T')}+08:00`);
    const arrived = ctx.user ? fw.arrive(ctx.state, id, ctx.user.id) : 0;
    const seeded = fw.PROMPTS[id];
    return {
      json: success({
        enterRank: seeded ? seeded.enterRank : arrived, scanNum: seeded ? seeded.scanNum : (user.fansNum || 0) * 37,
        firstShow: Number.isFinite(first) ? first : (seeded ? seeded.firstShow : 0),
      }),
    };
  }));

  for (const path of ['v1/fw/fds', 'v2/fw/fds', 'v3/fw/fds']) {
    router.get(path, authed((ctx) => {
      const p = params(ctx);
      const id = knownUser(ctx.state, p.aid);
      if (!id) return { json: failure(...REFUSALS.noUser) };
      const page = fw.feedPage(ctx.state, baseUrlOf(ctx), id, p.lid, p.pageNo, ctx.user ? ctx.user.id : 0);
      return { json: page ? success(page) : failure(...REFUSALS.param) };
    }));
  }

  router.get('v1/fw/fpics', authed((ctx) => {
    const p = params(ctx);
    const id = knownUser(ctx.state, p.aid);
    if (!id) return { json: failure(...REFUSALS.noUser) };
    const page = fw.picturePage(ctx.state, baseUrlOf(ctx), id, p.lid);
    return { json: page ? success(page) : failure(...REFUSALS.param) };
  }));

  router.get('v1/fw/feed_detail', authed((ctx) => {
    // "eid" names the post by its business id (the detail page) or its feed id.
    const eid = String(params(ctx).eid || '');
    const post = fw.world(ctx.state).byBid.get(eid) || fw.world(ctx.state).posts.get(eid);
    if (!post) return { json: failure(...REFUSALS.noPost) };
    if (post.deleted) return { json: failure(...REFUSALS.deleted) };
    return { json: success(fw.detailJson(ctx.state, baseUrlOf(ctx), post, ctx.user ? ctx.user.id : 0)) };
  }));

  // A post's likes, comments and sponsorships in pages of twenty, newest first.
  const detailPages = { 'v1/fw/scan_likes': 'likes', 'v1/fw/scan_comments': 'comments', 'v1/fw/scan_sponsor': 'sponsors' };
  for (const [path, kind] of Object.entries(detailPages)) {
    router.get(path, authed((ctx) => {
      const p = params(ctx);
      const found = postInGroup(ctx.state, p);
      if (!found.post) return { json: failure(...REFUSALS[found.refuse]) };
      const page = fw.detailPage(ctx.state, baseUrlOf(ctx), found.post, kind, p.lid, ctx.user ? ctx.user.id : 0);
      return { json: page ? success(page) : failure(...REFUSALS.param) };
    }));
  }

  router.get('v1/fw/all_comments', authed((ctx) => {
    const post = fw.world(ctx.state).posts.get(String(params(ctx).fid || ''));
    if (!post) return { json: failure(...REFUSALS.noPost) };
    if (post.deleted) return { json: failure(...REFUSALS.deleted) };
    return { json: success(fw.allComments(ctx.state, baseUrlOf(ctx), post, ctx.user ? ctx.user.id : 0)) };
  }));

  router.get('v1/sponsor/pr', authed(() => ({ json: success({ price: fw.LOLLIPOP_PRICE }) })));

  router.get('v1/fw/check_in/all', authed((ctx) => {
    const id = knownUser(ctx.state, params(ctx).aid);
    if (!id) return { json: failure(...REFUSALS.noUser) };
    return { json: success(fw.checkinAll(ctx.state, baseUrlOf(ctx), id, ctx.user ? ctx.user.id : 0)) };
  }));

  // ---- writes ----

  write(router, 'v1/fw/pub_like', (ctx, p) => {
    const note = { aid: p.aid, bid: p.bid };
    const found = postInGroup(ctx.state, p);
    if (!found.post) return { refuse: found.refuse, note };
    const { post } = found;
    if (post.likes.some((like) => like.uid === ctx.user.id)) return { refuse: 'liked', note };
    post.likes.unshift({ id: fw.nextId(fw.world(ctx.state), 900000), uid: ctx.user.id, tt: fw.now(ctx.state) });
    return { data: { ln: post.likes.length }, note };
  });

  write(router, 'v1/fw/pub_com', (ctx, p) => {
    const note = { aid: p.aid, bid: p.bid, toUser: p.toUser };
    const found = postInGroup(ctx.state, p);
    if (!found.post) return { refuse: found.refuse, note };
    const { post } = found;
    const until = fw.kickedUntil(ctx.state, post.aid, ctx.user.id);
    if (until) return { refuse: 'kicked', note: { ...note, until } };
    if (ctx.user.id !== post.aid && !fw.follows(ctx.state, ctx.user.id, post.aid)) return { refuse: 'fans', note };
    const text = textOf(p.content);
    if (text === null) return { refuse: 'text', note };
    let tuid = 0;
    if (p.toUser !== undefined && p.toUser !== '') {
      tuid = rw.canonicalNumber(p.toUser);
      if (!tuid || !post.comments.some((comment) => comment.uid === tuid)) return { refuse: 'toUser', note };
    }
    const comment = fw.addComment(fw.world(ctx.state), post, { uid: ctx.user.id, con: text, tuid, tt: fw.now(ctx.state) });
    return { data: { id: comment.id, tt: comment.tt }, note: { ...note, comId: comment.id } };
  });

  write(router, 'v1/sponsor', (ctx, p) => {
    const note = { fid: p.fid, q: p.q };
    const post = fw.world(ctx.state).posts.get(String(p.fid || ''));
    if (!post) return { refuse: 'noPost', note };
    if (post.deleted) return { refuse: 'deleted', note };
    if (fw.posterRole(ctx.state, post.aid, post.pid) !== fw.POSTER.anchor) return { refuse: 'noReward', note };
    const q = rw.canonicalNumber(p.q);
    if (q === null || q < 1 || q > fw.MAX_LOLLIPOPS) return { refuse: 'count', note };
    if (!rw.charge(ctx.state, ctx.user.id, q * fw.LOLLIPOP_PRICE)) return { refuse: 'coins', note };
    const sponsorship = { id: fw.nextId(fw.world(ctx.state), 700000), uid: ctx.user.id, q, status: false, t: fw.now(ctx.state) };
    post.sponsors.unshift(sponsorship);
    return {
      data: { srid: sponsorship.id, coins: ctx.user.coins }, message: '感谢你的赞助',
      note: { ...note, srid: sponsorship.id, coins: ctx.user.coins },
    };
  });

  write(router, 'v1/fw/sponsor_back', (ctx, p) => {
    const note = { fid: p.fid, srid: p.srid, code: p.code };
    const post = fw.world(ctx.state).posts.get(String(p.fid || ''));
    if (!post || post.deleted) return { refuse: post ? 'deleted' : 'noPost', note };
    // Only the group's anchor thanks, with one of the three thanks, a
    // sponsorship of this post that is not the anchor's own.
    if (ctx.user.id !== post.aid) return { refuse: 'noRight', note };
    const code = rw.canonicalNumber(p.code);
    if (code === null || code < 1 || code > 3) return { refuse: 'param', note };
    const sponsorship = post.sponsors.find((s) => s.id === String(p.srid || ''));
    if (!sponsorship || sponsorship.uid === post.aid) return { refuse: 'param', note };
    if (sponsorship.status) return { refuse: 'thanked', note };
    sponsorship.status = true;
    sponsorship.code = code;
    return { data: {}, message: '答谢成功', note };
  });

  write(router, 'v1/fw/del_f', (ctx, p) => {
    const note = { bid: p.bid };
    const post = fw.world(ctx.state).byBid.get(String(p.bid || ''));
    // A photo post still being published is its poster's to delete.
    const publishing = fw.world(ctx.state).pending.get(String(p.bid || ''));
    if (!post && publishing && !publishing.finished) {
      if (publishing.deleted) return { refuse: 'deleted', note };
      if (ctx.user.id !== publishing.uid) return { refuse: 'noRight', note };
      publishing.deleted = true;
      return { note: { ...note, group: publishing.uid, publishing: true } };
    }
    if (!post) return { refuse: 'noPost', note };
    if (post.deleted) return { refuse: 'deleted', note };
    // The group is the post's own, whatever "aid" the request names.
    const allowed = ctx.user.id === post.pid || (fw.standing(ctx.state, post.aid, ctx.user.id).right & fw.RIGHT.remove);
    if (!allowed) return { refuse: 'noRight', note: { ...note, group: post.aid } };
    post.deleted = true;
    return { note: { ...note, group: post.aid, fid: post.fid } };
  });

  write(router, 'v1/fw/del_c', (ctx, p) => {
    const note = { comId: p.comId };
    const found = fw.world(ctx.state).comments.get(String(p.comId || ''));
    if (!found || !found.post.comments.includes(found.comment)) return { refuse: 'noComment', note };
    const { comment, post } = found;
    const allowed = ctx.user.id === comment.uid || (fw.standing(ctx.state, post.aid, ctx.user.id).right & fw.RIGHT.remove);
    if (!allowed) return { refuse: 'noRight', note: { ...note, group: post.aid } };
    post.comments.splice(post.comments.indexOf(comment), 1);
    return { note: { ...note, group: post.aid, bid: post.bid } };
  });

  write(router, 'v1/fw/kick_out', (ctx, p) => {
    const note = { aid: p.aid, tid: p.tid, t: p.t };
    const aid = knownUser(ctx.state, p.aid);
    if (!aid) return { refuse: 'noUser', note };
    if (!(fw.standing(ctx.state, aid, ctx.user.id).right & fw.RIGHT.kick)) return { refuse: 'noRight', note };
    const t = rw.canonicalNumber(p.t);
    if (t === null || !fw.KICK_SECONDS.has(t)) return { refuse: 'time', note };
    const tid = knownUser(ctx.state, p.tid);
    if (!tid) return { refuse: 'noUser', note };
    if (tid === aid) return { refuse: 'anchor', note };
    if (tid === ctx.user.id) return { refuse: 'self', note };
    const until = fw.now(ctx.state) + t * 1000;
    fw.group(ctx.state, aid).kicks.set(tid, until);
    return { note: { ...note, until } };
  });

  // A follower or the anchor, once a platform day; a kicked-out fan is refused.
  for (const path of ['v1/fw/check_in', 'v2/fw/check_in']) {
    write(router, path, (ctx, p) => {
      const note = { aid: p.aid };
      const aid = knownUser(ctx.state, p.aid);
      if (!aid) return { refuse: 'noUser', note };
      const done = fw.checkIn(ctx.state, aid, ctx.user.id);
      if (done.refuse) return { refuse: done.refuse, note };
      return { data: fw.boardJson(ctx.state, baseUrlOf(ctx), aid, ctx.user.id),
        note: { ...note, rank: done.rank, day: done.day } };
    });
  }

  write(router, 'v1/fw/send/mood', (ctx, p) => {
    const note = { aid: p.aid, moodId: p.moodId };
    const aid = knownUser(ctx.state, p.aid);
    if (!aid) return { refuse: 'noUser', note };
    if (!(fw.standing(ctx.state, aid, ctx.user.id).right & fw.RIGHT.mood)) return { refuse: 'noRight', note };
    const moodId = rw.canonicalNumber(p.moodId);
    const text = textOf(p.content);
    if (moodId === null || text === null) return { refuse: 'text', note };
    const post = fw.addPost(fw.world(ctx.state), { aid, type: 4, pid: ctx.user.id, tt: fw.now(ctx.state),
      content: { id: moodId, desc: text } });
    return { data: { fid: post.fid, bid: post.bid }, note: { ...note, fid: post.fid } };
  });

  // ---- test control ----
  plainRouter.get('__test/fw/seeds', (ctx) => ({ json: success(fw.seedsJson(ctx.state)) }));
  plainRouter.get('__test/fw/requests', (ctx) => ({ json: success({ requests: fw.world(ctx.state).requests }) }));
  plainRouter.post('__test/fw/reply', (ctx) => {
    const body = bodyJson(ctx);
    const count = Number(body && body.count !== undefined ? body.count : 1);
    if (!body || typeof body.path !== 'string' || !('data' in body) || !Number.isInteger(count) || count < 0) {
      return { status: 400, json: failure('BAD_BODY', '{path, data, count}') };
    }
    fw.world(ctx.state).canned.set(body.path, { data: body.data, left: count });
    return { json: success({}) };
  });
  plainRouter.post('__test/fw/advance', (ctx) => {
    const body = bodyJson(ctx);
    if (body && body.to !== undefined) {
      const to = Number(body.to);
      if (!Number.isFinite(to) || to < 0) return { status: 400, json: failure('BAD_BODY', '{to} must be a time in milliseconds') };
      return { json: success({ now: fw.setClock(ctx.state, to), day: fw.today(ctx.state) }) };
    }
    const ms = Number(body && body.ms !== undefined ? body.ms : ctx.query.get('ms'));
    if (!Number.isFinite(ms) || ms < 0) return { status: 400, json: failure('BAD_BODY', '{ms} must be a number of milliseconds') };
    return { json: success({ now: fw.advance(ctx.state, ms), day: fw.today(ctx.state) }) };
  });
  plainRouter.get('__test/fw/state', (ctx) => {
    const aid = knownUser(ctx.state, ctx.query.get('aid'));
    if (!aid) return { status: 400, json: failure(...REFUSALS.noUser) };
    return { json: success(fw.stateJson(ctx.state, aid)) };
  });
  plainRouter.get('__test/fw/checkins', (ctx) => {
    const aid = knownUser(ctx.state, ctx.query.get('aid'));
    if (!aid) return { status: 400, json: failure(...REFUSALS.noUser) };
    return { json: success({ checkins: fw.checkinRecords(ctx.state, aid) }) };
  });
}

module.exports = { install };
