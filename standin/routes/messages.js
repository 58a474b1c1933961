'use strict';
// The message centre and the fans-wall activity messages (lib/message-world.js).
// The acting user is always the token's; "msgType" must be 1 to 5 or 7; ids,
// cursors and "lastId" are decimal 64-bit texts, else FAILED with a message.
//   GET  v1/notify/msg/cursor/get   {msgType}          -> {cursor}: the read cursor
//   GET  v1/notify/msg/get          {msgType, cursor}  -> {cursor, items}: every message above "cursor",
//                                                         newest first, at most the cap (the newest)
//   POST v1/notify/msg/cursor/update {msgType, cursor} moves the read cursor forward only, never past
//                                                         the newest id
//   GET  v1/notify/msg/history      {msgType, lastId}  -> {items}: 20 older ones
//   POST v1/notify/msg/deleteBatch  ?msgType, "ids" (JSON body or form field, comma-joined): the
//                                   caller's listed messages go; ids that are not his are ignored
//   POST v1/notify/msg/deleteHistory {msgType, id}     every message up to "id" goes
//   GET  v1/fw/msg/cursor -> {cursor}; GET v1/fw/msg/news {cursor} -> {items};
//   GET  v1/fw/msg/history {lastId} -> {items, hasNext}; POST v1/fw/msg/up_read {latestId};
//   POST v1/fw/msg/delete {id}: the same rules for the dynamic messages
// Every request, taken or refused, goes into GET __test/room/state "actions".
// Test control:
//   POST __test/msg/add    {uid, msgType or "dynamic", count, template, unread, push}: appends
//                          messages; "push" publishes event 14 {"t"} (or 12) on the account's topic
//   POST __test/msg/read   {uid, msgType, cursor}: moves the read cursor, publishes event 16 {"t","c"}
//   POST __test/msg/delete {uid, msgType, ids or upTo}: deletes, publishes event 15 {"t", "ds" or "d"}
//   POST __test/msg/cap    {cap}: the most messages one pull answers
//   GET  __test/msg/state?uid=  per kind: the ids held, the read cursor and the deletions
const { success, failure } = require('../lib/envelope');
const { authed, params } = require('../lib/accounts');
const rw = require('../lib/room-world');
const mw = require('../lib/message-world');

function readJson(body) {
  try { return JSON.parse(body.toString('utf8') || '{}'); } catch (_) { return null; }
}

// Query, form or JSON body fields.
function fieldsOf(ctx) {
  const out = params(ctx);
  const type = ctx.req.headers['content-type'] || '';
  if (ctx.body && ctx.body.length && type.startsWith('application/json')) {
    const json = readJson(ctx.body);
    if (json && typeof json === 'object' && !Array.isArray(json)) Object.assign(out, json);
  }
  return out;
}

class Refusal extends Error {}
const refuse = (message) => { throw new Refusal(message); };

function typeOf(p) { return mw.isType(p.msgType) ? p.msgType : refuse('msgType 参数错误'); }
function idOf(p, name) {
  const id = mw.decimalId(p[name]);
  return id === null ? refuse(`${name} 参数错误`) : id;
}

// A request of the message box: refused unless signed in; `decide(ctx, p)`
// answers the data or throws a Refusal. Both are recorded.
function route(router, method, path, decide) {
  router[method](path, authed((ctx) => {
    const p = fieldsOf(ctx);
    const query = Object.fromEntries(ctx.query);
    const entry = { action: path, by: ctx.user ? ctx.user.id : 0, query };
    if (!ctx.user) {
      rw.record(ctx.state, { ...entry, taken: false, reason: 'LOGIN_INNEED' });
      return { json: failure('LOGIN_INNEED', '请先登录') };
    }
    try {
      const data = decide(ctx, p, ctx.user.id);
      rw.record(ctx.state, { ...entry, taken: true, ...(data.note || {}) });
      delete data.note;
      return { json: success(data) };
    } catch (err) {
      if (!(err instanceof Refusal)) throw err;
      rw.record(ctx.state, { ...entry, taken: false, reason: 'FAILED', message: err.message });
      return { json: failure('FAILED', err.message) };
    }
  }));
}

async function push(state, uid, payload) {
  if (!state.broker) return false;
  await state.broker.publish(state.broker.accountTopic(String(uid)), JSON.stringify(payload));
  return true;
}

function install(router) {
  route(router, 'get', 'v1/notify/msg/cursor/get', (ctx, p, uid) => ({ cursor: mw.kind(ctx.state, uid, typeOf(p)).cursor }));

  route(router, 'get', 'v1/notify/msg/get', (ctx, p, uid) => {
    const k = mw.kind(ctx.state, uid, typeOf(p));
    const items = mw.newer(ctx.state, k, idOf(p, 'cursor'));
    return { cursor: k.cursor, items, note: { count: items.length } };
  });

  route(router, 'post', 'v1/notify/msg/cursor/update', (ctx, p, uid) => {
    const k = mw.kind(ctx.state, uid, typeOf(p));
    return { cursor: mw.moveCursor(k, idOf(p, 'cursor')) };
  });

  route(router, 'get', 'v1/notify/msg/history', (ctx, p, uid) => {
    const k = mw.kind(ctx.state, uid, typeOf(p));
    return { items: mw.older(k, idOf(p, 'lastId')).items };
  });

  route(router, 'post', 'v1/notify/msg/deleteBatch', (ctx, p, uid) => {
    const k = mw.kind(ctx.state, uid, typeOf(p));
    const text = Array.isArray(p.ids) ? p.ids.join(',') : String(p.ids === undefined ? '' : p.ids);
    const ids = text.split(',').filter((part) => part !== '').map((part) => mw.decimalId(part.trim()));
    if (!ids.length || ids.some((id) => id === null)) refuse('ids 参数错误');
    const gone = mw.deleteIds(k, ids.map(String));
    return { note: { ids: ids.map(String), deleted: gone } };
  });

  route(router, 'post', 'v1/notify/msg/deleteHistory', (ctx, p, uid) => {
    const k = mw.kind(ctx.state, uid, typeOf(p));
    const gone = mw.deleteUpTo(k, idOf(p, 'id'));
    return { note: { deleted: gone.length } };
  });

  route(router, 'get', 'v1/fw/msg/cursor', (ctx, p, uid) => ({ cursor: mw.kind(ctx.state, uid, mw.DYNAMIC).cursor }));

  route(router, 'get', 'v1/fw/msg/news', (ctx, p, uid) => {
    const items = mw.newer(ctx.state, mw.kind(ctx.state, uid, mw.DYNAMIC), idOf(p, 'cursor'));
    return { items, note: { count: items.length } };
  });

  route(router, 'get', 'v1/fw/msg/history', (ctx, p, uid) => mw.older(mw.kind(ctx.state, uid, mw.DYNAMIC), idOf(p, 'lastId')));

  route(router, 'post', 'v1/fw/msg/up_read', (ctx, p, uid) => ({ cursor: mw.moveCursor(mw.kind(ctx.state, uid, mw.DYNAMIC), idOf(p, 'latestId')) }));

  route(router, 'post', 'v1/fw/msg/delete', (ctx, p, uid) => {
    const gone = mw.deleteUpTo(mw.kind(ctx.state, uid, mw.DYNAMIC), idOf(p, 'id'));
    return { note: { deleted: gone.length } };
  });

  // ---- test control ----
  const control = (handler) => async (ctx) => {
    const body = ctx.body && ctx.body.length ? readJson(ctx.body) : Object.fromEntries(ctx.query);
    if (!body || typeof body !== 'object') return { json: failure('FAILED', 'JSON body expected') };
    if (!/^\d+$/.test(String(body.uid || ''))) return { json: failure('FAILED', 'uid missing') };
    const kindKey = body.msgType === mw.DYNAMIC ? mw.DYNAMIC : String(body.msgType);
    if (kindKey !== mw.DYNAMIC && !mw.isType(kindKey)) return { json: failure('FAILED', 'msgType 1 to 5, 7 or "dynamic"') };
    return handler(ctx, body, Number(body.uid), kindKey);
  };

  router.post('__test/msg/add', control(async (ctx, body, uid, kindKey) => {
    const count = Math.max(0, Math.min(100000, Number(body.count) || 1));
    const unread = ![false, 'false', 0, '0'].includes(body.unread);
    const added = mw.addMessages(ctx.state, uid, kindKey, { count, template: Number(body.template) || 1, unread });
    let pushed = false;
    if ([true, 'true', 1, '1'].includes(body.push)) pushed = await push(ctx.state, uid, kindKey === mw.DYNAMIC ? { e: 12, d: {} } : { e: 14, d: { t: Number(kindKey) } });
    return { json: success({ ids: added.map((item) => Number(item.id)), pushed }) };
  }));

  router.post('__test/msg/read', control(async (ctx, body, uid, kindKey) => {
    const cursor = mw.decimalId(String(body.cursor));
    if (cursor === null) return { json: failure('FAILED', 'cursor') };
    const k = mw.kind(ctx.state, uid, kindKey);
    mw.moveCursor(k, cursor);
    const pushed = await push(ctx.state, uid, { e: 16, d: { t: Number(kindKey), c: Number(cursor) } });
    return { json: success({ cursor: k.cursor, pushed }) };
  }));

  router.post('__test/msg/delete', control(async (ctx, body, uid, kindKey) => {
    const k = mw.kind(ctx.state, uid, kindKey);
    let payload;
    if (Array.isArray(body.ids)) {
      const gone = mw.deleteIds(k, body.ids.map(String));
      payload = { t: Number(kindKey), ds: gone };
    } else {
      const upTo = mw.decimalId(String(body.upTo));
      if (upTo === null) return { json: failure('FAILED', 'ids or upTo') };
      mw.deleteUpTo(k, upTo);
      payload = { t: Number(kindKey), d: Number(upTo) };
    }
    const pushed = await push(ctx.state, uid, { e: 15, d: payload });
    return { json: success({ pushed, ...payload }) };
  }));

  router.post('__test/msg/cap', (ctx) => {
    const body = ctx.body && ctx.body.length ? readJson(ctx.body) : Object.fromEntries(ctx.query);
    const cap = Number(body && body.cap);
    if (!Number.isInteger(cap) || cap < 1) return { json: failure('FAILED', 'cap') };
    mw.world(ctx.state).cap = cap;
    return { json: success({ cap }) };
  });

  router.get('__test/msg/state', (ctx) => {
    const uid = ctx.query.get('uid');
    if (!/^\d+$/.test(String(uid || ''))) return { json: failure('FAILED', 'uid missing') };
    return { json: success(mw.stateOf(ctx.state, uid)) };
  });
}

module.exports = { install };
