'use strict';
// The Me tab's lists and earnings (lib/me-world.js). The acting user always
// comes from the token; a "userId", "fanId" or "anchorId" naming anybody
// else is refused (NO_PERMIT) by the private reads and the privacy switch.
//   GET  v2/anchors/get       {fanId, pageNo, limit}   whom fanId follows; FANS_AUTH_A when he hides them
//   GET  v1/fans/get          {anchorId, pageNo, limit} who follows anchorId
//   GET  v3/user/visit_history {anchorId}               the caller's browse history (an array)
//   GET  v1/fan/black/list    {fanId, pageNo, limit}   the caller's black list
//   GET  v1/earn/yestoday, v1/earn/total {userId}      the caller's contributors ("rank"; anchors only)
//   GET  v1/user/set_fanauth  {flag "1"/"0", userId}   hides or shows the caller's follows
//   POST v1/attention/att     {id}                     follows; answers {dataList: [the row]}
// Pages hold 20 rows unless "limit" says otherwise, with "pageNo",
// "nextPageNo" and "lastPageNo". Every call, taken or refused, goes into
// GET __test/room/state "actions".
const { success, failure } = require('../lib/envelope');
const { people, authed, params, avatarUrl } = require('../lib/accounts');
const rw = require('../lib/room-world');
const me = require('../lib/me-world');

class Refusal extends Error {
  constructor(code, message) {
    super(message);
    this.code = code;
  }
}
const refuse = (code, message) => { throw new Refusal(code, message); };

function route(router, method, path, decide) {
  router[method](path, authed((ctx) => {
    const p = params(ctx);
    const entry = { action: path, by: ctx.user.id, query: { ...p } };
    try {
      const data = decide(ctx, p);
      rw.record(ctx.state, { ...entry, taken: true });
      return { json: success(data) };
    } catch (err) {
      if (!(err instanceof Refusal)) throw err;
      rw.record(ctx.state, { ...entry, taken: false, reason: err.code });
      return { json: failure(err.code, err.message) };
    }
  }, { login: true }));
}

// The caller, unless the named id is somebody else.
function ownId(ctx, p, key) {
  const claimed = p[key];
  if (claimed !== undefined && claimed !== '' && String(claimed) !== String(ctx.user.id)) refuse('NO_PERMIT', '无权操作');
  return ctx.user;
}

function userNamed(ctx, p, key) {
  const id = Number(p[key]);
  const user = Number.isInteger(id) ? people(ctx.state).users.get(id) : undefined;
  return user || refuse('USER_NOT_EXIST', '用户不存在');
}

function paging(p) {
  const pageNo = me.positive(p.pageNo, 1);
  const limit = me.positive(p.limit, 20);
  if (pageNo === null) refuse('PARAM_ERROR', 'pageNo 参数错误');
  if (limit === null || limit > 100) refuse('PARAM_ERROR', 'limit 参数错误');
  return { pageNo, limit };
}

function rowsOf(ctx, users) {
  const now = Date.now();
  return users.map((u) => me.row(ctx.user, u, avatarUrl(ctx, u), now));
}

function usersOf(ctx, ids) {
  const all = people(ctx.state).users;
  return ids.map((id) => all.get(Number(id))).filter(Boolean);
}

function install(router) {
  route(router, 'get', 'v2/anchors/get', (ctx, p) => {
    const owner = userNamed(ctx, p, 'fanId');
    const { pageNo, limit } = paging(p);
    if (owner.id !== ctx.user.id && String(owner.fanAuth || '0') !== '0') refuse('FANS_AUTH_A', 'Ta设置了关注隐私权限');
    return me.page(rowsOf(ctx, usersOf(ctx, owner.follows)), pageNo, limit);
  });

  route(router, 'get', 'v1/fans/get', (ctx, p) => {
    const owner = userNamed(ctx, p, 'anchorId');
    const { pageNo, limit } = paging(p);
    const fans = [...people(ctx.state).users.values()].filter((u) => (u.follows || []).includes(owner.id));
    return me.page(rowsOf(ctx, fans), pageNo, limit);
  });

  route(router, 'get', 'v3/user/visit_history', (ctx, p) => {
    const owner = ownId(ctx, p, 'anchorId');
    paging(p);
    return rowsOf(ctx, usersOf(ctx, owner.visits || []));
  });

  route(router, 'get', 'v1/fan/black/list', (ctx, p) => {
    const owner = ownId(ctx, p, 'fanId');
    const { pageNo, limit } = paging(p);
    const rows = usersOf(ctx, owner.blocks || []).map((u) => ({
      userId: String(u.id), faceUrl: avatarUrl(ctx, u), nickName: u.nickName,
    }));
    return me.page(rows, pageNo, limit);
  });

  for (const [path, key] of [['v1/earn/yestoday', 'earnYesterday'], ['v1/earn/total', 'earnTotal']]) {
    route(router, 'get', path, (ctx, p) => {
      const owner = ownId(ctx, p, 'userId');
      if (!owner.isAnchor) return {};
      const all = people(ctx.state).users;
      const rank = (owner[key] || []).filter((entry) => all.has(entry.userId)).map((entry) => {
        const u = all.get(entry.userId);
        return {
          userId: String(u.id), roomId: u.roomId ? String(u.roomId) : '', nickName: u.nickName,
          faceUrl: avatarUrl(ctx, u), relation: me.relationOf(ctx.user, u), coins: String(entry.coins),
        };
      });
      return { rank };
    });
  }

  route(router, 'get', 'v1/user/set_fanauth', (ctx, p) => {
    const owner = ownId(ctx, p, 'userId');
    if (p.flag !== '0' && p.flag !== '1') refuse('PARAM_ERROR', 'flag 参数错误');
    owner.fanAuth = p.flag;
    return {};
  });

  route(router, 'post', 'v1/attention/att', (ctx, p) => {
    const target = userNamed(ctx, p, 'id');
    if (target.id === ctx.user.id) refuse('FAILED', '不能关注自己');
    if (!ctx.user.follows.includes(target.id)) ctx.user.follows.push(target.id);
    return { dataList: rowsOf(ctx, [target]) };
  });
}

module.exports = { install };
