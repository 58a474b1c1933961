'use strict';
// The room API around a room: administration (status, silence, kick-out,
// managers), votes, presence, ranks, artists cards, recommendations,
// impressions, activities, show-end statistics, and the HTTP room actions and
// items. Rights and balances are enforced as a server would.
//
// Test controls (JSON bodies):
//   POST __test/room/balance  {uid, coins}                  set a balance
//   POST __test/room/role     {rid, uid, role, rights, adminLevel}
//   POST __test/room/status   {rid, uid, ban?, kickout?, gkickout?}
//   POST __test/room/stars    {uid, stars?, notReady?, todayGain?, todayMax?, totalMax?, gap?, leftSeconds?,
//                              advanceMs?}                      a user's free stars; negative replies to come;
//                                                             advanceMs moves the star clock of every user
//   POST __test/room/activity {sign, empty?}                  the current activity sign; empty: no items
//   POST __test/room/pack     {leftAs, uid?, gid?, count?}    "left" of item replies: text, number or list;
//                                                             with uid, gid and count: that item's count
//   POST __test/room/gifts    {rid, sendGift}                 whether a room's profile takes gifts
//   POST __test/room/anchors_rank {mode}                      normal, no-rank or empty
//   GET  __test/room/state    ?uid=&rid=                      balance, status, role, actions, stars
const { success, failure } = require('../lib/envelope');
const { authed, params, people, avatarUrl, baseUrlOf } = require('../lib/accounts');
const rw = require('../lib/room-world');
const userCards = require('../lib/user-cards');
const honor = require('../lib/honor-boards');
const votes_ = require('../lib/votes');
const audience = require('../lib/audience');
const showTally = require('../lib/show-tally');

const NO_RIGHT = ['NO_RIGHT', '没有权限'];
const ANCHOR_UNTOUCHABLE = ['CANNOT_OPERATE_ANCHOR', '不能对主播进行操作'];
const SHORT = ['COINS_NOT_ENOUGH', '余额不足'];
const VOTE_MISSING = ['VOTE_NOT_EXIST', '投票不存在'];

// What __test/room/state lists of the app's requests around opening a room.
const ROOM_REQUESTS = new Set(['v1/tj_a', 'v1/room/get', 'v1/fw/enter', 'v2/stream/get', 'lh/resolve', 'v1/room/enter',
  'v1/room/pending', 'v2/attention/attios', 'v2/attention/cancel', 'v1/lh/event/conf', 'v2/room/patronsaint/buy',
  'v1/room/roles_rights', 'v1/lh/multi/anchorsRank']);

function bodyJson(ctx) {
  if (!ctx.body || ctx.body.length === 0) return {};
  try { return JSON.parse(ctx.body.toString('utf8')); } catch (_) { return null; }
}

// One entry of a room's gift ranking.
function rankUser(ctx, user, coins) {
  return { userId: user.id, nickName: user.nickName, faceUrl: avatarUrl(ctx, user), gender: user.gender || 0,
    level: user.guizuLevel || 0, coins };
}

// An administration action: the caller needs `right` in the room, and the
// target must not be the anchor (nor a super administrator for others).
function administer(right, apply) {
  return authed((ctx) => {
    const p = params(ctx);
    const rid = String(p.rid || '');
    const tid = Number(p.tid);
    const room = people(ctx.state).rooms.get(rid);
    if (!room) return { json: failure('ROOM_NOT_EXIST', '房间不存在') };
    if (!rw.userOf(ctx.state, tid)) return { json: failure('USER_NOT_EXIST', '用户不存在') };
    const caller = rw.roleOf(ctx.state, rid, ctx.user.id);
    const target = rw.roleOf(ctx.state, rid, tid);
    if (target.role === rw.ROLE.anchor || tid === room.anchorId) return { json: failure(...ANCHOR_UNTOUCHABLE) };
    if (!(caller.rights & right)) return { json: failure(...NO_RIGHT) };
    if (target.role === rw.ROLE.superAdmin && caller.role !== rw.ROLE.superAdmin) return { json: failure(...NO_RIGHT) };
    const t = p.t === undefined ? undefined : Number(p.t);
    if (p.t !== undefined && !(Number.isInteger(t) && t >= 0)) return { json: failure('PARAM_ERROR', '参数错误') };
    apply(ctx.state, rid, tid, t);
    rw.record(ctx.state, { action: ctx.path, rid, tid, by: ctx.user.id, t });
    return { json: success({}) };
  }, { login: true });
}

function install(router, state) {
  rw.world(state);

  // ---- administration ----
  router.get('v1/room/user_status', authed((ctx) => {
    const p = params(ctx);
    const status = rw.statusOf(ctx.state, p.rid, p.uid);
    const role = rw.roleOf(ctx.state, p.rid, p.uid);
    const admin = role.role === rw.ROLE.admin;
    return {
      json: success({
        kickout: status.kickout ? 1 : 0, gkickout: rw.world(ctx.state).globalKicked.has(Number(p.uid)) ? 1 : 0,
        ban: status.ban ? 1 : 0, admin: admin ? 1 : 0, adminLv2: admin && role.adminLevel === 2 ? 1 : 0,
      }),
    };
  }));
  router.post('v1/room/ban_speak', administer(rw.RIGHT.silence, (s, rid, tid) => { rw.statusOf(s, rid, tid).ban = 1; }));
  router.post('v1/room/unban_speak', administer(rw.RIGHT.silence, (s, rid, tid) => { rw.statusOf(s, rid, tid).ban = 0; }));
  router.post('v1/room/kick_out', administer(rw.RIGHT.kick, (s, rid, tid) => { rw.statusOf(s, rid, tid).kickout = 1; }));
  router.post('v1/room/unkick_out', administer(rw.RIGHT.kick, (s, rid, tid) => { rw.statusOf(s, rid, tid).kickout = 0; }));
  router.post('v1/room/up_mg', administer(rw.RIGHT.managers, (s, rid, tid) => {
    rw.setRole(s, rid, tid, { role: rw.ROLE.admin, rights: rw.RIGHT.silence | rw.RIGHT.kick, adminLevel: 1 });
  }));
  router.post('v1/room/up_mg2', administer(rw.RIGHT.managers, (s, rid, tid) => {
    rw.setRole(s, rid, tid, { role: rw.ROLE.admin, rights: rw.RIGHT.silence | rw.RIGHT.kick, adminLevel: 2 });
  }));
  router.post('v1/room/deg_mg', administer(rw.RIGHT.managers, (s, rid, tid) => {
    rw.setRole(s, rid, tid, { role: rw.ROLE.viewer, rights: 0, adminLevel: 0 });
  }));
  router.post('v1/room/global_kick_out', administer(rw.RIGHT.siteWide, (s, rid, tid) => {
    rw.world(s).globalKicked.add(tid);
  }));

  // ---- votes, guardians, presence ----
  router.get('v1/vote/list_cons', authed((ctx) => {
    const votes = rw.world(ctx.state).votes.get(String(params(ctx).roomId)) || [];
    const uid = ctx.user ? ctx.user.id : 0;
    return { json: success(votes.map((vote) => votes_.listed(ctx.state, vote, uid))) };
  }));
  router.get('v1/vote/list_options', authed((ctx) => {
    const found = votes_.find(ctx.state, (v) => String(v.id) === String(params(ctx).voteId));
    if (!found) return { json: failure(...VOTE_MISSING) };
    return { json: success(votes_.optionsReply(ctx.state, found.vote, ctx.user ? ctx.user.id : 0)) };
  }));
  // Checked as a server would: the option belongs to a vote of the named
  // room, the vote runs, a free vote takes one vote per user, a paid one is
  // charged in full or not at all. Each accepted vote goes to the room.
  router.post('v1/vote/do', authed((ctx) => {
    const p = params(ctx);
    const rid = String(p.roomId || '');
    const found = votes_.find(ctx.state, (v, vrid) => vrid === rid && v.options.some((o) => String(o.id) === String(p.optionId)));
    if (!found || String(p.optionId || '') === '') return { json: failure(...VOTE_MISSING) };
    const { vote } = found;
    if (vote.status !== 2) return { json: failure('VOTE_CLOSED', '投票已结束') };
    const quantity = Number(p.quantity);
    const free = vote.isFree === 1;
    if (!Number.isInteger(quantity) || quantity < 1 || (free && quantity !== 1) || quantity > votes_.MAX_QUANTITY) {
      return { json: failure('PARAM_ERROR', '参数错误') };
    }
    const w = rw.world(ctx.state);
    const key = `${vote.id}:${ctx.user.id}`;
    if (free) {
      if (w.freeVoted.has(key)) return { json: failure('VOTED', '您已经投过票了') };
      w.freeVoted.add(key);
    } else if (!rw.charge(ctx.state, ctx.user.id, vote.price * quantity)) {
      return { json: failure(...SHORT) };
    }
    const option = vote.options.find((o) => String(o.id) === String(p.optionId));
    option.num += quantity;
    votes_.addOwn(ctx.state, option.id, ctx.user.id, quantity);
    rw.record(ctx.state, { action: ctx.path, by: ctx.user.id, rid, voteId: vote.id, optionId: option.id, quantity });
    if (ctx.state.chat) ctx.state.chat.emitToRoom(rid, 'vote', { roomid: Number(rid), body: votes_.countMessage(vote, option, ctx.user.id, quantity) });
    return { json: success({}) };
  }, { login: true }));
  // Adds or changes a vote of a room and tells the room ("voteStatus").
  router.post('__test/room/vote', (ctx) => {
    const body = bodyJson(ctx);
    if (!body || body.roomId === undefined || !body.vote || body.vote.id === undefined) {
      return { status: 400, json: failure('BAD_BODY', 'roomId and vote') };
    }
    const rid = String(body.roomId);
    const vote = votes_.upsert(ctx.state, rid, body.vote);
    if (ctx.state.chat) {
      ctx.state.chat.emitToRoom(rid, 'voteStatus', {
        roomid: Number(rid), body: { vi: vote.id, st: vote.status, v: votes_.listed(ctx.state, vote, 0) },
      });
    }
    return { json: success(votes_.listed(ctx.state, vote, 0)) };
  });

  // A steady stream of "vote" messages for one vote (one in `ownEvery` cast by
  // `ownUid`), at `perSecond` for `count` messages; for the benchmark. Each
  // carries "sentAt", the wall-clock milliseconds of its sending (fractional),
  // so a receiver on this machine can time it from its arrival.
  router.post('__test/room/vote-flood', (ctx) => {
    const body = bodyJson(ctx);
    if (!body || body.roomId === undefined || body.voteId === undefined) {
      return { status: 400, json: failure('BAD_BODY', 'roomId and voteId') };
    }
    const rid = String(body.roomId);
    const found = votes_.find(ctx.state, (v, vrid) => vrid === rid && String(v.id) === String(body.voteId));
    if (!found || !found.vote.options.length || !ctx.state.chat) return { json: failure(...VOTE_MISSING) };
    const count = Math.max(0, Math.min(Number(body.count) || 0, 100000));
    const perSecond = Math.max(1, Math.min(Number(body.perSecond) || 200, 5000));
    const ownEvery = Math.max(1, Number(body.ownEvery) || 10);
    let sent = 0;
    const w = rw.world(ctx.state);
    if (w.voteFlood) clearInterval(w.voteFlood);
    const tick = Math.max(1, Math.round(1000 / perSecond));
    const batch = Math.max(1, Math.round(perSecond * tick / 1000));
    w.voteFlood = setInterval(() => {
      for (let i = 0; i < batch && sent < count; i += 1, sent += 1) {
        const { vote } = found;
        const option = vote.options[sent % vote.options.length];
        option.num += 1;
        const uid = sent % ownEvery === 0 ? Number(body.ownUid) || 0 : 99999;
        ctx.state.chat.emitToRoom(rid, 'vote', {
          roomid: Number(rid), body: votes_.countMessage(vote, option, uid, 1), sentAt: performance.timeOrigin + performance.now(),
        });
      }
      if (sent >= count) { clearInterval(w.voteFlood); w.voteFlood = null; }
    }, tick);
    return { json: success({ count }) };
  });

  // Guardian purchases, prices and prompts: routes/guardian.js.
  router.post('v1/room/pending', authed((ctx) => {
    const rid = String(params(ctx).rid || '');
    const room = people(ctx.state).rooms.get(rid);
    if (!room || room.type !== 3) return { json: failure('ROOM_NOT_EXIST', '房间不存在') };
    // One presence a day per user and room; it lasts until midnight.
    const key = `${rid}:${ctx.user.id}`;
    const today = new Date().toDateString();
    const w = rw.world(ctx.state);
    if (w.pendingDays.get(key) === today) return { json: failure('PENDING_EXISTS', '今天已经在这里放置了替身') };
    if (!rw.charge(ctx.state, ctx.user.id, 1000)) return { json: failure(...SHORT) };
    w.pendingDays.set(key, today);
    w.pending.add(key);
    rw.record(ctx.state, { action: ctx.path, by: ctx.user.id, rid });
    return { json: success({}) };
  }, { login: true }));

  // ---- ranks and artists cards ----
  // Ranks from the accepted gifts (lib/audience), highest first, at most ten.
  const screenBoard = (ctx, rid) => audience.givers(ctx.state, rid, false).map(({ user, coins }) => ({
    userId: user.id, nickName: user.nickName, faceUrl: avatarUrl(ctx, user), userLevel: Number(user.level) || 0,
    gender: user.gender || 0, coins,
  }));
  const fans = (ctx) => screenBoard(ctx, '20001').map(({ userLevel, ...entry }) => ({ ...entry, level: userLevel }));
  router.get('v1/room/:rid/screen_ranking', authed((ctx) => {
    if (!people(ctx.state).rooms.has(ctx.params.rid)) return { json: success([]) };
    return { json: success(screenBoard(ctx, ctx.params.rid)) };
  }));
  router.get('v1/room/rank/consume', authed((ctx) => {
    const aid = Number(params(ctx).aid);
    const room = [...people(ctx.state).rooms.values()].find((r) => Number(r.anchorId) === aid);
    if (!room) return { json: success([]) };
    return {
      json: success(audience.givers(ctx.state, room.rid, true).map(({ user, coins }) => ({
        userId: user.id, nickName: user.nickName, gm: 0, am: 0, faceUrl: avatarUrl(ctx, user),
        guizuL: Number(user.level) || 0, consumeCoin: coins, gender: user.gender || 0,
      }))),
    };
  }));
  const liveHouseBoard = (ctx, allTime) => {
    const rid = String(params(ctx).roomId);
    const room = people(ctx.state).rooms.get(rid);
    if (!room || room.type !== 3) return { title: '', desc: '', rank: [] };
    return {
      title: allTime ? '总贡献榜' : '本场贡献榜', desc: allTime ? '' : '本场送出的星币',
      rank: audience.givers(ctx.state, rid, allTime).map(({ user, coins }) => ({
        userId: user.id, nickName: user.nickName, faceUrl: avatarUrl(ctx, user), level: Number(user.level) || 0, sendCoins: coins,
      })),
    };
  };
  // The show room 20001 has a whole season of givers (观众甲 fourth, 2,000 under a third of 5,000).
  const SEASON_20001 = [[10241, 20000], [10101, 8000], [10242, 5000], [10231, 2000], [10211, 1800], [10212, 1500],
    [10221, 1200], [10301, 900], [10302, 600], [10303, 400], [10304, 200], [10305, 100]];
  router.get('v1/room/:rid/all_ranking', authed((ctx) => {
    if (!people(ctx.state).rooms.has(ctx.params.rid)) return { json: success([]) };
    if (ctx.params.rid === '20001') {
      return { json: success(SEASON_20001.map(([id, coins]) => [rw.userOf(ctx.state, id), coins])
        .filter(([user]) => user).map(([user, coins]) => rankUser(ctx, user, coins))) };
    }
    return { json: success(fans(ctx)) };
  }));
  const anchorsOf = (ctx) => {
    const room = people(ctx.state).rooms.get(String(params(ctx).roomId));
    return room && room.anchors ? room.anchors.map((id) => rw.userOf(ctx.state, id)) : [];
  };
  // The live house's anchors as the rank's items; a switch leaves out "rank" or empties it.
  router.get('v1/lh/multi/anchorsRank', authed((ctx) => {
    const mode = rw.world(ctx.state).anchorsRankMode;
    const rid = String(params(ctx).roomId);
    const rank = mode === 'empty' ? [] : anchorsOf(ctx).map((a, i) => ({
      anchorId: String(a.id), roomId: rid, anchorCoin: 900 - i * 100, faceUrl: avatarUrl(ctx, a),
      anchorName: a.nickName, anchorResume: `${a.nickName}的现场`, anchorLevel: a.anchorLevel,
    }));
    const data = { title: '艺人榜', desc: '本场收到的星币' };
    if (mode !== 'no-rank') data.rank = rank;
    return { json: success(data) };
  }));
  router.get('v1/lh/multi/fansRank', authed((ctx) => ({ json: success(liveHouseBoard(ctx, false)) })));
  router.get('v1/lh/multi/fansHistoryRank', authed((ctx) => ({ json: success(liveHouseBoard(ctx, true)) })));
  // One card per anchor of the live house, the room's owner marked; the
  // caller's rights in the room ride on every card. Fans' levels come as
  // numbers and as texts, as the platform sends both.
  // The older card of one user, read from the same world as the socket card;
  // "rights" and "role" are the caller's in the room.
  router.get('v2/card/get', authed((ctx) => {
    const p = params(ctx);
    const target = userCards.existingUser(ctx.state, p.targetUserId);
    if (!target) return { json: failure('USER_NOT_EXIST', '用户不存在') };
    const viewerId = ctx.user ? ctx.user.id : 0;
    return { json: success(userCards.httpCard(ctx.state, baseUrlOf(ctx), String(p.roomId || ''), viewerId, target, p.anchorId)) };
  }));
  router.get('v2/card/multisend', authed((ctx) => {
    const rid = String(params(ctx).roomId || '');
    const room = people(ctx.state).rooms.get(rid);
    const rights = ctx.user ? rw.roleOf(ctx.state, rid, ctx.user.id).rights : 0;
    return {
      json: success(anchorsOf(ctx).map((a, i) => ({
        uid: a.id, nickName: a.nickName, faceUrl: avatarUrl(ctx, a), anchorLevel: a.anchorLevel || 0,
        userLevel: a.guizuLevel || 0, attentioned: false, attentionedNum: a.fansNum || 0, isShowing: a.living ? 1 : 0,
        userRole: 1, rights, role: 0, medal: [], localAnchor: room.anchorId === a.id,
        roomId: String(a.roomId || rid), roomUri: `${baseUrlOf(ctx)}room/${a.roomId || rid}`,
        coin: 12345 * (i + 1), anchorResume: `${a.nickName}的介绍`,
        topFans: fans(ctx).slice(0, 3 - i).map((f, j) => ({
          nickName: f.nickName, faceUrl: f.faceUrl, coins: f.coins, indexUrl: `${baseUrlOf(ctx)}u/${f.userId}`,
          userLevel: j % 2 ? String(f.level) : f.level,
        })),
      }))),
    };
  }));

  // ---- recommendations, impressions, activities, show end ----
  router.get('v1/room/recom', authed((ctx) => {
    const aid = Number(params(ctx).aid);
    const list = [...people(ctx.state).users.values()].filter((u) => u.isAnchor && u.living && u.id !== aid).slice(0, 4);
    return {
      json: success(list.map((u) => ({ rid: u.roomId, nn: u.nickName, al: u.anchorLevel || 0, headUrl: avatarUrl(ctx, u),
        link: `qvroom://${u.roomId}` }))),
    };
  }));
  router.get('v1/impression/has_right', authed((ctx) => ({
    json: success({ needed: ctx.user ? 1 : 0, imprg: { desc: '给主播一个印象吧', name: '主播印象',
      imprs: [{ id: 1, name: '唱功好' }, { id: 2, name: '颜值高' }, { id: 3, name: '有趣' }] } }),
  })));
  router.post('v1/impression/do', authed((ctx) => {
    const p = params(ctx);
    if (!['1', '2', '3'].includes(String(p.imprId))) return { json: failure('PARAM_ERROR', '参数错误') };
    rw.world(ctx.state).impressions.push({ by: ctx.user.id, aid: p.aid, imprId: p.imprId });
    return { json: success({}) };
  }, { login: true }));
  router.get('v1/room/ads', authed((ctx) => {
    const w = rw.world(ctx.state);
    w.activitySignsSeen.push(params(ctx).sign);
    if (params(ctx).sign === w.activitySign) return { json: failure('C304', '活动没有变化') };
    // Addresses seeded without a host are the stand-in's own.
    const own = (url) => (/^[a-z]+:/i.test(url) ? url : `${baseUrlOf(ctx)}${url}`);
    const items = w.activities.map((item) => ({ ...item, midUrl: own(item.midUrl), link: own(item.link) }));
    return { json: success({ sign: w.activitySign, items: w.activitiesEmpty ? [] : items }) };
  }));
  // The live house's event: its page (routes/web-pages.js) and its button picture.
  router.get('v1/lh/event/conf', authed((ctx) => ({
    json: success({ sendUrl: 'http://127.0.0.1/lh/send', returnUrl: `${baseUrlOf(ctx)}lh/event/page?rid=${rw.LIVE_HOUSE_ROOM}`,
      picUrl: `${baseUrlOf(ctx)}img/cover/45.png?w=94&h=70`, open: String(params(ctx).roomId) === rw.LIVE_HOUSE_ROOM }),
  })));
  router.get('v1/people/share', authed((ctx) => ({ json: success({ roomId: params(ctx).roomId, shared: 1 }) })));
  // The room's last show as the stand-in counted it.
  const statInfo = (ctx) => {
    const room = people(ctx.state).rooms.get(ctx.params.rid);
    if (!room) return { json: failure('ROOM_NOT_EXIST', '房间不存在') };
    return { json: success({ rid: room.rid, type: room.type, audience: room.onlineNum, ...showTally.statsOf(ctx.state, room.rid) }) };
  };
  router.get('v1/people/:rid/stat/info', authed(statInfo));
  router.get('v2/show/:rid/stat/info', authed(statInfo));

  // ---- HTTP room actions and items ----
  const lineCheck = (ctx, p) => {
    const text = String(p.content || '');
    if (!text) return failure('EMPTY', '内容不能为空');
    if (rw.weightedLength(text) > 50) return failure('TOO_LONG', '留言不能超过50个字');
    if (rw.statusOf(ctx.state, p.roomId, ctx.user.id).ban) return failure('BANNED', '你已被禁言');
    return null;
  };
  router.post('v1/chat/send', authed((ctx) => {
    const p = params(ctx);
    const refused = lineCheck(ctx, p);
    if (refused) return { json: refused };
    rw.record(ctx.state, { action: ctx.path, by: ctx.user.id, rid: p.roomId, content: p.content });
    return { json: success({}) };
  }, { login: true }));
  router.post('v1/horn/send', authed((ctx) => {
    const p = params(ctx);
    const refused = lineCheck(ctx, p);
    if (refused) return { json: refused };
    if (!rw.charge(ctx.state, ctx.user.id, rw.HORN_PRICE)) return { json: failure(...SHORT) };
    rw.record(ctx.state, { action: ctx.path, by: ctx.user.id, rid: p.roomId, content: p.content });
    return { json: success({}) };
  }, { login: true }));
  router.post('v1/gift/send', authed((ctx) => {
    const p = params(ctx);
    const giftId = rw.canonicalNumber(p.giftId);
    const price = giftId === null ? undefined : rw.giftPrice(ctx.state, giftId);
    const count = rw.canonicalNumber(p.count);
    if (price === undefined) return { json: failure('GIFT_NOT_EXIST', '礼物不存在') };
    // Red-packet items are sold in show rooms, over the room's socket.
    if (rw.redPacketItem(giftId)) return { json: failure('GIFT_NOT_SUPPORT', '暂不支持赠送该礼物') };
    if (count === null || count < 1) return { json: failure('PARAM_ERROR', '参数错误') };
    if (!Number.isSafeInteger(price * count) || !rw.charge(ctx.state, ctx.user.id, price * count)) return { json: failure(...SHORT) };
    rw.record(ctx.state, { action: ctx.path, by: ctx.user.id, giftId: String(giftId), count, rid: p.roomId });
    honor.gift(ctx.state, p.roomId, ctx.user.id, price * count);
    showTally.gift(ctx.state, p.roomId, price * count);
    return { json: success({ coins: rw.userOf(ctx.state, ctx.user.id).coins }) };
  }, { login: true }));
  router.post('v1/pack/use', authed((ctx) => {
    const p = params(ctx);
    const q = Number(p.q);
    const item = (ctx.user.packs || []).find((pack) => pack.gid === String(p.gid));
    if (!item) return { json: failure('PACK_NOT_EXIST', '背包里没有这个礼物') };
    if (!rw.isAnchorOf(ctx.state, p.rid, p.aid)) return { json: failure('ANCHOR_NOT_EXIST', '送礼对象不存在') };
    if (!Number.isInteger(q) || q < 1 || q > item.count) return { json: failure('PACK_NOT_ENOUGH', '数量不足') };
    item.count -= q;
    rw.record(ctx.state, { action: ctx.path, by: ctx.user.id, gid: p.gid, q, aid: p.aid, rid: p.rid });
    const leftAs = rw.world(ctx.state).packLeftAs || 'text';
    const left = leftAs === 'number' ? item.count : leftAs === 'list' ? [item.count] : String(item.count);
    return { json: success({ left }) };
  }, { login: true }));
  router.get('v1/star/get', authed((ctx) => {
    const w = rw.world(ctx.state);
    const uid = ctx.user ? ctx.user.id : 0;
    const stars = rw.starsOf(ctx.state, uid);
    let avail = stars.avail;
    if (w.starNotReady > 0) { w.starNotReady -= 1; avail = -1; }
    return { json: success({ userId: uid, starAvail: avail, starTodayGain: stars.todayGain,
      leftSeconds: Math.ceil(stars.leftMs / 1000), starTotalMax: stars.totalMax, starTodayMax: stars.todayMax,
      starGap: stars.gap }) };
  }));
  router.post('v1/star/send', authed((ctx) => {
    const stars = rw.starsOf(ctx.state, ctx.user.id);
    const left = stars.avail;
    if (left < 1) return { json: failure('NO_STAR', '没有可用的星星') };
    stars.avail = left - 1;
    rw.record(ctx.state, { action: ctx.path, by: ctx.user.id, rid: params(ctx).roomId });
    return { json: success({ leftStars: left - 1 }) };
  }, { login: true }));
  // "redpacks": the red-packet items the gift panel sells, by key.
  router.get('v1/redpack/get', authed((ctx) => {
    const redpacks = {};
    for (const [key, item] of Object.entries(rw.RED_PACKET_ITEMS)) {
      const icon = `${baseUrlOf(ctx)}img/gift/${item.id}.png`;
      redpacks[key] = { ...item, sIcon: icon, mIcon: icon, bIcon: icon };
    }
    return {
      json: success({ list: [{ id: 'rp1', name: '小红包', coin: 100, count: 10 }, { id: 'rp2', name: '大红包', coin: 1000, count: 5 }], redpacks }),
    };
  }));

  // ---- test controls ----
  // Values come as JSON or as query parameters.
  const control = (handler) => (ctx) => {
    const body = bodyJson(ctx);
    if (body === null) return { status: 400, json: failure('BAD_BODY', 'body is not JSON') };
    return handler(ctx.state, { ...Object.fromEntries(ctx.query), ...body });
  };
  router.post('__test/room/balance', control((s, body) => {
    const user = rw.userOf(s, body.uid);
    if (!user || !Number.isFinite(Number(body.coins))) return { status: 400, json: failure('BAD_BODY', 'uid and coins') };
    user.coins = Number(body.coins);
    return { json: success({ coins: user.coins }) };
  }));
  router.post('__test/room/role', control((s, body) => {
    rw.setRole(s, body.rid, body.uid, { role: Number(body.role), rights: Number(body.rights), adminLevel: Number(body.adminLevel) });
    return { json: success(rw.roleOf(s, body.rid, body.uid)) };
  }));
  router.post('__test/room/status', control((s, body) => {
    const status = rw.statusOf(s, body.rid, body.uid);
    if (body.ban !== undefined) status.ban = Number(body.ban) ? 1 : 0;
    if (body.kickout !== undefined) status.kickout = Number(body.kickout) ? 1 : 0;
    if (body.gkickout !== undefined) {
      if (Number(body.gkickout)) rw.world(s).globalKicked.add(Number(body.uid));
      else rw.world(s).globalKicked.delete(Number(body.uid));
    }
    return { json: success(status) };
  }));
  router.post('__test/room/stars', control((s, body) => {
    const w = rw.world(s);
    if (body.advanceMs !== undefined) rw.advanceStars(s, Number(body.advanceMs));
    if (body.uid !== undefined) {
      const stars = rw.starsOf(s, body.uid);
      const fields = { stars: 'avail', todayGain: 'todayGain', todayMax: 'todayMax', totalMax: 'totalMax', gap: 'gap' };
      for (const [key, field] of Object.entries(fields)) if (body[key] !== undefined) stars[field] = Number(body[key]);
      if (body.leftSeconds !== undefined) stars.leftMs = Number(body.leftSeconds) * 1000;
    }
    if (body.notReady !== undefined) w.starNotReady = Number(body.notReady);
    return { json: success(body.uid !== undefined ? { ...rw.starsOf(s, body.uid) } : {}) };
  }));
  router.post('__test/room/activity', control((s, body) => {
    rw.world(s).activitySign = String(body.sign || '');
    rw.world(s).activitiesEmpty = Boolean(Number(body.empty || 0));
    return { json: success({}) };
  }));
  router.post('__test/room/pack', control((s, body) => {
    rw.world(s).packLeftAs = ['text', 'number', 'list'].includes(body.leftAs) ? body.leftAs : 'text';
    const user = body.uid ? rw.userOf(s, body.uid) : null;
    const item = user && (user.packs || []).find((pack) => pack.gid === String(body.gid));
    if (item && Number.isInteger(Number(body.count))) item.count = Number(body.count);
    return { json: success({}) };
  }));
  // {rid, sendGift}: a room's profile says whether it takes gifts.
  router.post('__test/room/gifts', control((s, body) => {
    const rooms = rw.world(s).noGiftRooms;
    if (Number(body.sendGift)) rooms.delete(String(body.rid));
    else rooms.add(String(body.rid));
    return { json: success({ noGiftRooms: [...rooms] }) };
  }));
  // {mode}: the anchors rank as normal, without "rank" ("no-rank") or empty.
  router.post('__test/room/anchors_rank', control((s, body) => {
    const mode = ['normal', 'no-rank', 'empty'].includes(body.mode) ? body.mode : 'normal';
    rw.world(s).anchorsRankMode = mode;
    return { json: success({ mode }) };
  }));
  router.get('__test/room/state', (ctx) => {
    const w = rw.world(ctx.state);
    const uid = ctx.query.get('uid');
    const rid = ctx.query.get('rid');
    const user = uid ? rw.userOf(ctx.state, uid) : undefined;
    return {
      json: success({
        coins: user ? user.coins : undefined,
        status: uid && rid ? { ...rw.statusOf(ctx.state, rid, uid), gkickout: w.globalKicked.has(Number(uid)) ? 1 : 0 } : undefined,
        role: uid && rid ? rw.roleOf(ctx.state, rid, uid) : undefined,
        stars: uid ? rw.starsOf(ctx.state, uid).avail : undefined,
        starStatus: uid ? { ...rw.starsOf(ctx.state, uid) } : undefined,
        activitySigns: w.activitySignsSeen,
        presenters: Object.fromEntries(w.presenters),
        // The room requests the app made, with their queries, in order.
        requests: ctx.state.log.filter((entry) => ROOM_REQUESTS.has(entry.path))
          .map(({ method, path, query }) => ({ method, path, query: query || '' })),
        actions: w.actions,
      }),
    };
  });
}

module.exports = { install };
