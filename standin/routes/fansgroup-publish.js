'use strict';
// Publishing a photo post in three steps, as the client's publish queue does:
//   POST v2/fw/send/pic_text?aid&picNum&pubId   form "content"  -> {id}: the group id
//   POST v1/fw/single_upload?aid&i&gid          multipart "sourceImg", one JPEG per "i"
//   POST v1/fw/pic_text_finished?aid&gid        -> {st}: the post's time; it joins the feed
// "aid" must be the token's user. A publish id seen before answers its first
// group id and makes no second post; an "i" sent again replaces that picture;
// a second finish answers the same "st". Refusals are FAILED with a message the
// client shows. Every step, taken or refused, goes into GET __test/room/state
// "actions" with its query, content length, picture size and refusal.
//
// Replies set through POST __test/fw/reply (routes/fansgroup.js) answer these
// paths too. Test control:
//   GET __test/fw/posts?uid=   the user's photo posts, being published or finished:
//                              {gid, fid, pubId, content, picNum, finished, deleted, st,
//                               pics: [{i, width, height, bytes}]} in "i" order
const { success, failure } = require('../lib/envelope');
const { authed, params } = require('../lib/accounts');
const rw = require('../lib/room-world');
const fw = require('../lib/fansgroup-world');

const MAX_PICTURES = 9;
const MAX_TEXT = 500;
const MAX_PICTURE_BYTES = 5 * 1024 * 1024;
const MAX_PICTURE_SIDE = 12040;

const REFUSALS = {
  login: ['LOGIN_INNEED', '请先登录'],
  param: ['PARAM_ERROR', '参数错误'],
  notSelf: ['NO_RIGHT', '没有权限'],
  noPost: ['DATA_NOT_EXIST', '动态不存在'],
  empty: ['FAILED', '至少需要一张图片'],
  tooMany: ['FAILED', '最多9张图片'],
  tooLong: ['FAILED', '字数超出限制'],
  tooBig: ['FAILED', '图片过大'],
  format: ['FAILED', '图片格式不正确'],
  unfinished: ['FAILED', '图片未上传完'],
};

// The client's count: every UTF-16 unit from 32 to 126 counts one half, every
// other unit one, the sum truncated.
function countedLength(text) {
  let halves = 0;
  for (let k = 0; k < text.length; k++) {
    const unit = text.charCodeAt(k);
    halves += unit >= 32 && unit <= 126 ? 1 : 2;
  }
  return Math.floor(halves / 2);
}

// The size in a JPEG's frame header, or null when the bytes are no JPEG.
function jpegSize(bytes) {
  if (!Buffer.isBuffer(bytes) || bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  let at = 2;
  while (at + 4 <= bytes.length) {
    if (bytes[at] !== 0xff) return null;
    const marker = bytes[at + 1];
    if (marker === 0xff) { at += 1; continue; }
    if (marker === 0xd8 || marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) { at += 2; continue; }
    if (marker === 0xd9 || marker === 0xda) return null;
    const length = bytes.readUInt16BE(at + 2);
    if (length < 2 || at + 2 + length > bytes.length) return null;
    const frame = marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker);
    if (frame) {
      if (length < 7) return null;
      const height = bytes.readUInt16BE(at + 5);
      const width = bytes.readUInt16BE(at + 7);
      return width > 0 && height > 0 ? { width, height } : null;
    }
    at += 2 + length;
  }
  return null;
}

function queryOf(ctx) {
  const out = {};
  for (const [key, value] of ctx.query) out[key] = value;
  return out;
}

// A step: `decide(ctx, p)` answers {refuse, note} or {data, note}; either way
// the step is recorded.
function step(router, path, decide) {
  router.post(path, authed((ctx) => {
    const p = params(ctx);
    const base = { action: path, by: ctx.user ? ctx.user.id : 0, query: queryOf(ctx), contentLength: ctx.body ? ctx.body.length : 0 };
    // A reply a test set through POST __test/fw/reply (an odd shape).
    const canned = fw.world(ctx.state).canned.get(path);
    if (canned && canned.left > 0) {
      canned.left -= 1;
      rw.record(ctx.state, { ...base, taken: true, canned: true });
      return { json: success(canned.data) };
    }
    let outcome = { refuse: 'login' };
    if (ctx.user) outcome = rw.canonicalNumber(p.aid) === ctx.user.id ? decide(ctx, p) : { refuse: 'notSelf' };
    const entry = { ...base, ...(outcome.note || {}) };
    if (outcome.refuse) {
      const [code, message] = REFUSALS[outcome.refuse];
      rw.record(ctx.state, { ...entry, taken: false, reason: code, message });
      return { json: failure(code, message) };
    }
    rw.record(ctx.state, { ...entry, taken: true });
    return { json: success(outcome.data) };
  }));
}

// The caller's own post being published under "gid".
function ownPending(ctx, p) {
  const post = fw.world(ctx.state).pending.get(String(p.gid || ''));
  return post && post.uid === ctx.user.id && !post.deleted ? post : null;
}

function postRecord(w, post) {
  const feedPost = post.finished ? w.posts.get(post.finished.fid) : null;
  return {
    gid: post.gid, fid: post.finished ? post.finished.fid : '', pubId: post.pubId, content: post.content,
    picNum: post.picNum, finished: Boolean(post.finished), deleted: Boolean(post.deleted || (feedPost && feedPost.deleted)),
    st: post.finished ? post.finished.st : 0,
    pics: post.pics.map((pic, k) => (pic ? { i: k + 1, width: pic.width, height: pic.height, bytes: pic.bytes } : null))
      .filter(Boolean),
  };
}

function install(router) {
  step(router, 'v2/fw/send/pic_text', (ctx, p) => {
    const w = fw.world(ctx.state);
    const content = typeof p.content === 'string' ? p.content : '';
    const note = { picNum: p.picNum, pubId: p.pubId, textLength: countedLength(content) };
    if (!/^\d{1,2}$/.test(String(p.picNum || ''))) return { refuse: 'param', note };
    const picNum = Number(p.picNum);
    if (picNum < 1) return { refuse: 'empty', note };
    if (picNum > MAX_PICTURES) return { refuse: 'tooMany', note };
    if (countedLength(content) > MAX_TEXT) return { refuse: 'tooLong', note };
    const pubId = typeof p.pubId === 'string' ? p.pubId : '';
    const key = `${ctx.user.id}:${pubId}`;
    if (pubId && w.pubIds.has(key)) {
      const gid = w.pubIds.get(key);
      return { data: { id: Number(gid) }, note: { ...note, gid, repeated: true } };
    }
    const gid = String(w.nextGroupId++);
    w.pending.set(gid, { gid, uid: ctx.user.id, pubId, picNum, content, pics: new Array(picNum).fill(null), finished: null, deleted: false });
    if (pubId) w.pubIds.set(key, gid);
    return { data: { id: Number(gid) }, note: { ...note, gid } };
  });

  step(router, 'v1/fw/single_upload', (ctx, p) => {
    const picture = p.sourceImg;
    const bytes = Buffer.isBuffer(picture) ? picture.length : typeof picture === 'string' ? Buffer.byteLength(picture) : 0;
    const note = { gid: p.gid, i: p.i, bytes };
    const post = ownPending(ctx, p);
    if (!post || post.finished) return { refuse: 'noPost', note };
    const i = rw.canonicalNumber(p.i);
    if (i === null || i < 1 || i > post.picNum) return { refuse: 'param', note };
    if (!Buffer.isBuffer(picture) || picture.length === 0) return { refuse: 'format', note };
    if (picture.length > MAX_PICTURE_BYTES) return { refuse: 'tooBig', note };
    const size = jpegSize(picture);
    if (!size) return { refuse: 'format', note };
    const sized = { ...note, width: size.width, height: size.height };
    if (size.width > MAX_PICTURE_SIDE || size.height > MAX_PICTURE_SIDE) return { refuse: 'tooBig', note: sized };
    const replaced = post.pics[i - 1] !== null;
    post.pics[i - 1] = { ...size, bytes: picture.length };
    return { data: {}, note: { ...sized, replaced } };
  });

  step(router, 'v1/fw/pic_text_finished', (ctx, p) => {
    const note = { gid: p.gid };
    const post = ownPending(ctx, p);
    if (!post) return { refuse: 'noPost', note };
    if (post.finished) return { data: { st: post.finished.st }, note: { ...note, repeated: true } };
    if (post.pics.some((pic) => pic === null)) return { refuse: 'unfinished', note };
    const w = fw.world(ctx.state);
    const st = fw.now(ctx.state);
    const feedPost = fw.addPost(w, {
      aid: post.uid, type: 1, pid: post.uid, tt: st, content: post.content, bid: post.gid,
      pics: post.pics.map((pic) => fw.picture(w, pic.width, pic.height)),
    });
    post.finished = { st, fid: feedPost.fid };
    return { data: { st }, note: { ...note, fid: feedPost.fid, st } };
  });

  router.get('__test/fw/posts', (ctx) => {
    const uid = rw.canonicalNumber(ctx.query.get('uid') || '');
    if (uid === null) return { status: 400, json: failure('BAD_QUERY', 'uid') };
    const w = fw.world(ctx.state);
    const posts = [...w.pending.values()].filter((post) => post.uid === uid).map((post) => postRecord(w, post));
    return { json: success({ posts }) };
  });
}

module.exports = { install, countedLength, jpegSize };
