'use strict';
// The message centre behind the message box: per user, the notices of the
// types 1 to 5 and 7 and the fans-wall activity messages ("dynamic"), each
// kind with its messages (ids growing with time per user and kind), the
// user's read cursor and the deletions made. Replies list newest first.
//
// Seeds for 看客老王 (10101): type 1, three gift notices (two unread); type 3,
// one unread template-2 notice with a picture and the link
// "qv://activity/home"; type 5, one read anchor message; four dynamic
// messages about 星光小鹿's posts (a reply to his comment on post A, a like
// of the deleted post D, a sponsorship of post A, a live-house notice of
// btype 10), the last two unread.
const fw = require('./fansgroup-world');

const TYPES = new Set(['1', '2', '3', '4', '5', '7']);
const DYNAMIC = 'dynamic';
const MAX_ID = (1n << 63n) - 1n;
const HISTORY_PAGE = 20;
const DEFAULT_CAP = 1000;
const PICTURE = 'http://127.0.0.1/img/file/msg-card.png';

function world(state) {
  if (state.messages) return state.messages;
  state.messages = { users: new Map(), cap: DEFAULT_CAP, seeded: false };
  seed(state);
  return state.messages;
}

function box(state, uid) {
  const w = world(state);
  const id = Number(uid);
  if (!w.users.has(id)) w.users.set(id, new Map());
  return w.users.get(id);
}

// One kind of one user: ascending messages, the read cursor, the deletions.
function kind(state, uid, msgType) {
  const user = box(state, uid);
  const key = String(msgType);
  if (!user.has(key)) user.set(key, { items: [], cursor: 0, deletions: [], nextId: 1 });
  return user.get(key);
}

// A decimal 64-bit text (also a number's text) as a BigInt, or null.
function decimalId(value) {
  const text = typeof value === 'number' && Number.isSafeInteger(value) ? String(value) : value;
  if (typeof text !== 'string' || !/^\d{1,19}$/.test(text)) return null;
  const id = BigInt(text);
  return id <= MAX_ID ? id : null;
}

function isType(value) { return typeof value === 'string' && TYPES.has(value); }

function newestId(k) { return k.items.length ? k.items[k.items.length - 1].id : 0; }

function append(k, build) {
  const id = k.nextId++;
  const item = build(id);
  item.id = id;
  k.items.push(item);
  return item;
}

const LONG = '长'.repeat(700);

// A notice of the message centre: template 1 (icon and text) or 2 (card).
function notice(id, template, n, ct) {
  const texts = [`第${n}条通知`, '😀😁😂', LONG, `  链接前有空格 ${n}`];
  const content = { tt: `通知标题${n}`, c: texts[n % texts.length], uid: '10001' };
  if (template === 2) Object.assign(content, { pu: PICTURE, hu: 'qv://activity/home', ht: '去看看' });
  return { id, ct, template, bid: 22, st: 2, tip: 1, content };
}

function dynamicItem(id, fields) {
  return { id: String(id), bid: String(300000 + id), btype: 5, tip: 1, status: 1, template: 1, ...fields };
}

function addMessages(state, uid, msgType, { count = 1, template = 1, unread = true } = {}) {
  const k = kind(state, uid, msgType);
  const added = [];
  const now = Date.now();
  for (let n = 0; n < count; n++) {
    if (msgType === DYNAMIC) {
      added.push(append(k, (id) => dynamicItem(id, {
        btype: 8, template,
        content: { uid: '10231', nn: '观众甲', furl: PICTURE, body: `赞了你的动态 ${n + 1}`, frame: template === 2 || template === 4 ? PICTURE : JSON.stringify({ desc: `动态${n + 1}` }),
          exp: '粉丝团', eid: fw.world(state).seeds.A.fid, etype: 1, tt: now + n },
      })));
    } else {
      added.push(append(k, (id) => notice(id, template, k.items.length + 1, now + n)));
    }
  }
  if (!unread) k.cursor = newestId(k);
  return added;
}

function seed(state) {
  const uid = 10101;
  const now = Date.now();
  const gifts = kind(state, uid, '1');
  for (let n = 1; n <= 3; n++) append(gifts, (id) => ({ ...notice(id, 1, n, now - (4 - n) * 60000), content: { tt: '礼物通知', c: `观众甲送了你${n}个棒棒糖`, uid: '10231' } }));
  gifts.cursor = gifts.items[0].id;
  const system = kind(state, uid, '3');
  append(system, (id) => notice(id, 2, 1, now - 30000));
  const anchor = kind(state, uid, '5');
  append(anchor, (id) => ({ ...notice(id, 1, 1, now - 90000), content: { tt: '播客消息', c: '星光小鹿开播了', uid: '10001' } }));
  anchor.cursor = newestId(anchor);

  const seeds = fw.world(state).seeds;
  const dyn = kind(state, uid, DYNAMIC);
  const about = (post) => ({ eid: post.fid, etype: post.type });
  const base = now - 5 * 60000;
  append(dyn, (id) => dynamicItem(id, { btype: 5, content: { uid: '10001', nn: '星光小鹿', furl: PICTURE, body: '回复了你的评论：谢谢支持', frame: JSON.stringify({ desc: '第5条评论' }), exp: '粉丝团', ...about(seeds.A), tt: base } }));
  append(dyn, (id) => dynamicItem(id, { btype: 8, status: 0, content: { uid: '10231', nn: '观众甲', furl: PICTURE, body: '赞了你的动态', frame: JSON.stringify({ desc: '这条已经删除了' }), exp: '粉丝团', ...about(seeds.D), tt: base + 60000 } }));
  append(dyn, (id) => dynamicItem(id, { btype: 9, template: 2, content: { uid: '10241', nn: '铁粉小七', furl: PICTURE, body: '赞助了你关注的动态 10 个棒棒糖', frame: PICTURE, exp: '粉丝团', ...about(seeds.A), tt: base + 120000 } }));
  append(dyn, (id) => dynamicItem(id, { btype: 10, content: { uid: '10201', nn: '乐队主唱阿木', furl: PICTURE, body: '周末现场欢迎你', frame: JSON.stringify({ desc: '点击查看' }), exp: 'Live House', link: 'qv://home', tt: base + 180000 } }));
  dyn.cursor = dyn.items[1].id;
}

// Messages above `cursor`, newest first, at most the cap (the newest ones).
function newer(state, k, cursor) {
  const list = k.items.filter((item) => BigInt(item.id) > cursor);
  return list.slice(-world(state).cap).reverse();
}

function older(k, lastId, limit = HISTORY_PAGE) {
  const list = k.items.filter((item) => BigInt(item.id) < lastId);
  return { items: list.slice(-limit).reverse(), hasNext: list.length > limit ? 1 : 0 };
}

// Forward only, never past the newest id.
function moveCursor(k, cursor) {
  const newest = BigInt(newestId(k));
  const target = cursor > newest ? newest : cursor;
  if (target > BigInt(k.cursor)) k.cursor = Number(target);
  return k.cursor;
}

function deleteIds(k, ids) {
  const wanted = new Set(ids.map(String));
  const gone = k.items.filter((item) => wanted.has(String(item.id))).map((item) => item.id);
  k.items = k.items.filter((item) => !wanted.has(String(item.id)));
  if (gone.length) k.deletions.push({ ids: gone, at: Date.now() });
  return gone;
}

function deleteUpTo(k, upTo) {
  const gone = k.items.filter((item) => BigInt(item.id) <= upTo).map((item) => item.id);
  k.items = k.items.filter((item) => BigInt(item.id) > upTo);
  k.deletions.push({ upTo: String(upTo), count: gone.length, at: Date.now() });
  return gone;
}

function stateOf(state, uid) {
  const out = {};
  for (const [key, k] of box(state, uid)) {
    out[key] = { ids: k.items.map((item) => Number(item.id)), cursor: k.cursor, deletions: k.deletions };
  }
  return { cap: world(state).cap, kinds: out };
}

module.exports = {
  DYNAMIC, MAX_ID, HISTORY_PAGE, world, kind, decimalId, isType, newestId, addMessages, newer, older, moveCursor,
  deleteIds, deleteUpTo, stateOf,
};
