'use strict';
// Test-only controls of the rooms' communities (lib/community-world). Bodies are JSON.
//   POST __test/community/clock  {advanceMs}        moves the community clock (watch minutes, the day's end)
//   POST __test/community/follow {uid, anchorId}    the user follows the anchor
//   POST __test/community/flood {rid, uid, rate, seconds} the user's task and hot-circle pushes, steadily
//   GET  __test/community/state  ?rid=&uid=         tasks, claims, exp, hot circles, refusals and the flood
const { success, failure } = require('../lib/envelope');
const community = require('../lib/community-world');

function bodyOf(ctx) {
  if (!ctx.body || ctx.body.length === 0) return {};
  try { return JSON.parse(ctx.body.toString('utf8')); } catch (_) { return null; }
}

function install(router, state) {
  const control = (handler) => async (ctx) => {
    const body = bodyOf(ctx);
    if (body === null) return { status: 400, json: failure('BAD_BODY', 'body is not JSON') };
    return handler(body, ctx);
  };
  router.post('__test/community/clock', control((body) => {
    if (!(Number(body.advanceMs) >= 0)) return { status: 400, json: failure('BAD_BODY', 'advanceMs') };
    return { json: success({ now: community.advance(state, Number(body.advanceMs)) }) };
  }));
  router.post('__test/community/follow', control((body) => {
    if (!community.follow(state, body.uid, body.anchorId)) return { status: 404, json: failure('NO_USER', 'no such user') };
    return { json: success({}) };
  }));
  router.post('__test/community/flood', control((body) => {
    if (body.rid === undefined || !(Number(body.uid) > 0) || !(Number(body.rate) > 0)) {
      return { status: 400, json: failure('BAD_BODY', 'rid, uid and rate') };
    }
    return { json: success(community.flood(state, body.rid, body.uid, body.rate, body.seconds)) };
  }));
  router.get('__test/community/state', (ctx) => {
    const query = Object.fromEntries(ctx.query || []);
    if (query.rid === undefined) return { status: 400, json: failure('BAD_QUERY', 'rid') };
    return { json: success(community.snapshot(state, query.rid, query.uid)) };
  });
}

module.exports = { install };
