'use strict';
// Guardians and the honor roll: the prices, the purchases (both the months
// purchase and the live house's one-month seat go through one check), the
// seat prompt and the four boards.
//
// Test controls (JSON bodies):
//   POST __test/guardian/set   {rid, uid, days, super}     sets (days > 0) or ends a guardianship; announced
//   GET  __test/guardian/state ?rid=                        the room's list as "psUpdate" carries it, the prompts
//   POST __test/guardian/reset                             guardians, prompts and boards back to the seeds
//   POST __test/guardian/pulse {rid, everyMs, forMs, uid}   on a timer, the guardian uid (if given) comes or
//                                                          goes and the room's list is announced (benchmarks)
//   POST __test/honor/board    {rid, board, entries, shape} replaces a board: week, screen, gold or active;
//                                                          shape "array", "data" or "garbage"
const { success, failure } = require('../lib/envelope');
const { authed, params, baseUrlOf } = require('../lib/accounts');
const rw = require('../lib/room-world');
const guardians = require('../lib/guardian-world');
const honor = require('../lib/honor-boards');

function bodyOf(ctx) {
  if (!ctx.body || ctx.body.length === 0) return {};
  try { return JSON.parse(ctx.body.toString('utf8')); } catch (_) { return null; }
}

function install(router, state) {
  const purchase = (count) => (ctx) => {
    const done = guardians.buy(ctx.state, ctx.user.id, params(ctx).anchorId, count(ctx));
    if (done.refused) return { json: failure(...done.refused) };
    return { json: success({ months: done.months, coins: done.coins }) };
  };
  router.post('v1/room/patronsaint/buy', authed(purchase(() => '1'), { login: true }));
  router.post('v2/room/patronsaint/buy', authed(purchase((ctx) => params(ctx).count), { login: true }));
  router.post('v1/patronsaint/config/get', authed(() => ({ json: success({ ...rw.PATRON }) })));
  router.post('v1/room/patronsaint/prompt', authed((ctx) => {
    if (!guardians.prompt(ctx.state, params(ctx).roomId, ctx.user.id)) return { json: failure('ROOM_NOT_EXIST', '房间不存在') };
    rw.record(ctx.state, { action: 'patronsaint/prompt', by: ctx.user.id, rid: String(params(ctx).roomId) });
    return { json: success({}) };
  }, { login: true }));

  const board = (name) => authed((ctx) => {
    const done = honor.reply(ctx.state, ctx.params.rid, name, params(ctx).anchor, baseUrlOf(ctx));
    if (done.refused) return { json: failure(...done.refused) };
    return { json: success(done.data) };
  });
  router.get('v2/show/:rid/top/week', board('week'));
  router.get('v2/show/:rid/top/screen', board('screen'));
  router.get('v2/show/:rid/top/gold', board('gold'));
  router.get('v2/show/:rid/top/active', board('active'));

  const control = (handler) => (ctx) => {
    const body = bodyOf(ctx);
    if (body === null) return { status: 400, json: failure('BAD_BODY', 'body is not JSON') };
    return handler(body, ctx);
  };
  router.post('__test/guardian/set', control((body) => {
    const uid = Number(body.uid);
    if (!Number.isSafeInteger(uid) || uid <= 0) return { status: 400, json: failure('BAD_BODY', 'uid') };
    if (!guardians.set(state, body.rid, uid, Number(body.days) || 0, body.super)) {
      return { json: failure('ROOM_NOT_EXIST', '房间不存在') };
    }
    return { json: success({ list: guardians.listOf(state, body.rid, '') }) };
  }));
  router.post('__test/guardian/reset', () => {
    guardians.reset(state);
    honor.reset(state);
    return { json: success({}) };
  });
  router.post('__test/guardian/pulse', control((body) => {
    const w = guardians.world(state);
    if (w.pulse) clearInterval(w.pulse);
    const everyMs = Math.max(10, Number(body.everyMs) || 100);
    const until = Date.now() + Math.min(120000, Math.max(0, Number(body.forMs) || 0));
    let sent = 0;
    w.pulse = setInterval(() => {
      if (Date.now() >= until || !w.emit) { clearInterval(w.pulse); w.pulse = null; return; }
      const uid = Number(body.uid);
      if (uid) { if (w.present.has(uid)) w.present.delete(uid); else w.present.add(uid); }
      w.emit(String(body.rid), 'psUpdate', (baseUrl) => guardians.psUpdate(state, body.rid, baseUrl));
      sent += 1;
    }, everyMs);
    w.pulse.unref();
    return { json: success({ everyMs, pulsing: until > Date.now(), sent }) };
  }));
  router.get('__test/guardian/state', (ctx) => {
    const rid = String(ctx.query.get('rid') || '');
    const w = guardians.world(state);
    return { json: success({ list: guardians.listOf(state, rid, ''), prompts: w.prompts.filter((p) => !rid || p.rid === rid) }) };
  });
  router.post('__test/honor/board', control((body) => {
    if (!honor.replace(state, body.rid, body.board, body.entries, body.shape || 'array')) {
      return { status: 400, json: failure('BAD_BODY', 'board or shape') };
    }
    return { json: success({}) };
  }));
}

module.exports = { install };
