'use strict';
// The rooms' fan communities as the chat server keeps them, per room and
// user: the daily tasks and their progress from what the user did in the
// room (watching, a 10-star send, a paid gift), the claims that pay activity
// points, the hot circles (claimed once a day, sent under a daily cap, or
// bought for 500 coins), the community level, the notice and the group
// colours. Team tasks are seeded per room and changed through the chat
// server's emit hook.
//
// The community runs on a clock of its own, the process clock plus an
// offset that __test/community/clock moves: watch minutes count on it, and
// the day ends at midnight in Asia/Shanghai on it.
const { people } = require('./accounts');
const roomWorld = require('./room-world');

const DAY_MS = 86400000;
const SHANGHAI_MS = 8 * 3600000;
const HOT_CIRCLE_PRICE = 500;
const HOT_CIRCLE_DAILY_SENDS = 100;
const HOT_CIRCLES_A_DAY = 3;
const NOTICE_MAX = 30;
const DEFAULT_NOTICE = '欢迎来到我们的小社团,做任务,送礼物,填满小金库,抢红包!';
// Activity points at which each active level starts; LV3 may claim hot circles.
const ACTIVE_LEVELS = [0, 3, 10, 30, 80, 200, 500];
const CONSUME_LEVELS = [0, 1000, 5000, 20000, 100000, 500000];
const STAGES = [{ sg: 1, sgn: '路人' }, { sg: 2, sgn: '铁粉' }, { sg: 3, sgn: '挚爱' }];
const GROUP_COLORS = [{ id: 1, color: 'ffd855' }, { id: 2, color: '7bc8e0' }];

// The personal tasks: `local` makes the task id (uid × 1000 + local), so a
// task belongs to one user. Watching pays out in stages.
const WATCH_STAGES = [
  { local: 101, minutes: 10, d: '累计观看直播10分钟', tc: 3 },
  { local: 102, minutes: 30, d: '累计观看直播30分钟', tc: 1 },
  { local: 103, minutes: 90, d: '累计观看直播90分钟', tc: 2 },
];
const STAR_TASK = { local: 201, pid: 2, n: '一次性赠送10颗星星', max: 1, tc: 1, stars: 10 };
const GIFT_TASK = { local: 301, pid: 3, n: '赠送任意数量礼物,不包括包裹内的礼物', max: 1, tc: 2 };

function seedTeamTasks() {
  return [
    { id: 901, ty: 3, n: '秀出热情', d: '30分钟内，当前频道累积积攒300热情度', s: 0, c: 0, g: 300, t: 0, r: '', cur: 0, max: 3, tc: 5 },
    { id: 902, ty: 1, n: '礼物冲榜', d: '10分钟内，当前频道送出100个礼物', s: 0, c: 0, g: 100, t: 0, r: '', cur: 0, max: 1, tc: 3 },
  ];
}

// A community clock never starts within this of its day's end: tests move it
// on by minutes and expect the same day (a stand-in started at 23:55 Shanghai
// time would roll the watch minutes over under them), so it then starts at
// the next day's beginning instead.
const START_MARGIN_MS = 2 * 3600000;

function startOffset() {
  const toEnd = msToDayEnd(Date.now());
  return toEnd < START_MARGIN_MS ? toEnd + 1000 : 0;
}

function world(state) {
  if (state.community) return state.community;
  state.community = {
    offsetMs: startOffset(),
    users: new Map(),     // `${rid}:${uid}` -> record
    notices: new Map(),   // rid -> text
    teamTasks: new Map(), // rid -> [task]
    levels: new Map(),    // rid -> {l, exp, nexp, pal, p, np}
    claims: [],           // {rid, uid, tid, tc, at}
    refusals: [],         // {event, rid, uid, cd, m, at}
    emitToUser: null,     // (rid, uid, event, data), set by the chat server
    emitToRoom: null,     // (rid, event, data)
  };
  return state.community;
}

function now(state) { return Date.now() + world(state).offsetMs; }
function dayOf(ms) { return Math.floor((ms + SHANGHAI_MS) / DAY_MS); }
function msToDayEnd(t) { return (dayOf(t) + 1) * DAY_MS - SHANGHAI_MS - t; }
function secondsToDayEnd(state) {
  return Math.max(1, Math.ceil(msToDayEnd(now(state)) / 1000));
}
function roomNumber(rid) {
  const n = Number(rid);
  return Number.isSafeInteger(n) ? n : rid;
}

function anchorOf(state, rid) {
  const room = people(state).rooms.get(String(rid));
  return room ? Number(room.anchorId) : 0;
}

function follows(state, rid, uid) {
  const user = people(state).users.get(Number(uid));
  const anchor = anchorOf(state, rid);
  return Boolean(user && anchor && (user.follows || []).map(Number).includes(anchor));
}

function freshTasks() {
  const tasks = new Map();
  for (const stage of WATCH_STAGES) tasks.set(stage.local, { re: -1, cur: 0 });
  tasks.set(STAR_TASK.local, { re: -1, cur: 0 });
  tasks.set(GIFT_TASK.local, { re: -1, cur: 0 });
  return tasks;
}

// The user's record in a room, rolled over to the community clock's day.
function recordOf(state, rid, uid) {
  const w = world(state);
  const key = `${rid}:${Number(uid)}`;
  const today = dayOf(now(state));
  let r = w.users.get(key);
  if (!r) {
    r = { rid: String(rid), uid: Number(uid), exp: 0, spent: 0, day: today, watchMs: 0, present: 0, since: 0,
      tasks: freshTasks(), hot: { owned: 0, got: false, sent: 0 } };
    w.users.set(key, r);
  }
  if (r.day !== today) {
    settleWatch(state, r);
    r.day = today;
    r.watchMs = 0;
    r.tasks = freshTasks();
    r.hot.got = false;
    r.hot.sent = 0;
  }
  return r;
}

function settleWatch(state, r) {
  if (r.present > 0) {
    const t = now(state);
    r.watchMs += Math.max(0, t - r.since);
    r.since = t;
  }
}

function levelOf(table, points) {
  let level = 0;
  for (let i = 0; i < table.length; i++) if (points >= table[i]) level = i;
  const start = table[level];
  const end = level + 1 < table.length ? table[level + 1] : start;
  return { level, start, end };
}

function stageOf(level) { return level >= 5 ? 3 : level >= 3 ? 2 : 1; }

function activeBody(state, r) {
  const { level, start, end } = levelOf(ACTIVE_LEVELS, r.exp);
  const us = stageOf(level);
  const ns = stageOf(level + 1);
  return { ul: level, rk: 0, us, ns, ue: r.exp, se: start, ee: end, mi: 0, sn: STAGES[us - 1].sgn, isF: follows(state, r.rid, r.uid) ? 1 : 0 };
}

function consumeBody(r) {
  const { level, start, end } = levelOf(CONSUME_LEVELS, r.spent);
  return { ul: level, rk: 0, ue: r.spent, se: start, ee: end, mi: 0 };
}

function hotEligible(state, r) {
  return follows(state, r.rid, r.uid) && levelOf(ACTIVE_LEVELS, r.exp).level >= 3;
}

function hotBody(state, r) {
  const eligible = hotEligible(state, r);
  return {
    c: eligible ? HOT_CIRCLES_A_DAY : 0, t: r.hot.owned, f: r.hot.got ? 1 : 0, a: follows(state, r.rid, r.uid) ? 1 : 0,
    l: eligible || levelOf(ACTIVE_LEVELS, r.exp).level >= 3 ? 1 : 0, pc: HOT_CIRCLE_DAILY_SENDS - r.hot.sent,
  };
}

function taskId(r, local) { return r.uid * 1000 + local; }

function personalBody(state, r) {
  const task = (def, extra) => {
    const t = r.tasks.get(def.local);
    return { id: taskId(r, def.local), ...extra, cur: t.cur, re: t.re, tc: def.tc };
  };
  const watch = {};
  WATCH_STAGES.forEach((stage, i) => {
    const t = r.tasks.get(stage.local);
    watch[String(i + 1)] = { id: taskId(r, stage.local), d: stage.d, tc: stage.tc, re: t.re };
  });
  return [
    { pid: 1, ty: 1, data: watch },
    task(STAR_TASK, { pid: STAR_TASK.pid, ty: 2, n: STAR_TASK.n, max: STAR_TASK.max }),
    task(GIFT_TASK, { pid: GIFT_TASK.pid, ty: 2, n: GIFT_TASK.n, max: GIFT_TASK.max }),
  ];
}

function teamTasksOf(state, rid) {
  const w = world(state);
  if (!w.teamTasks.has(String(rid))) w.teamTasks.set(String(rid), seedTeamTasks());
  return w.teamTasks.get(String(rid));
}

// An anchor may clear the notice: only a room that never set one shows the default.
function noticeOf(state, rid) {
  const notices = world(state).notices;
  return notices.has(String(rid)) ? notices.get(String(rid)) : DEFAULT_NOTICE;
}

function toUser(state, r, event, body) {
  const w = world(state);
  if (typeof w.emitToUser === 'function') w.emitToUser(r.rid, r.uid, event, { roomid: roomNumber(r.rid), body });
}

function toRoom(state, rid, event, body) {
  const w = world(state);
  if (typeof w.emitToRoom === 'function') w.emitToRoom(String(rid), event, { roomid: roomNumber(rid), body });
}

function taskDefOf(local) {
  return WATCH_STAGES.find((s) => s.local === local) || [STAR_TASK, GIFT_TASK].find((t) => t.local === local);
}

function pushTask(state, r, local) {
  const t = r.tasks.get(local);
  toUser(state, r, 'daily_task_update', { id: taskId(r, local), ty: WATCH_STAGES.some((s) => s.local === local) ? 1 : 2, re: t.re, cur: t.cur });
}

// A task done: earned once, then waiting to be claimed.
function earn(state, r, local, cur) {
  const t = r.tasks.get(local);
  if (!t || t.re !== -1) return;
  t.re = 1;
  if (cur !== undefined) t.cur = cur;
  pushTask(state, r, local);
}

function checkWatch(state, r) {
  settleWatch(state, r);
  for (const stage of WATCH_STAGES) if (r.watchMs >= stage.minutes * 60000) earn(state, r, stage.local);
}

// ---- what the chat server tells the community

function joined(state, rid, uid) {
  if (!Number(uid)) return;
  const r = recordOf(state, rid, uid);
  settleWatch(state, r);
  if (r.present === 0) r.since = now(state);
  r.present += 1;
}

function left(state, rid, uid) {
  if (!Number(uid)) return;
  const r = recordOf(state, rid, uid);
  settleWatch(state, r);
  r.present = Math.max(0, r.present - 1);
}

function starsSent(state, rid, uid, count) {
  if (!Number(uid) || Number(count) < STAR_TASK.stars) return;
  earn(state, recordOf(state, rid, uid), STAR_TASK.local, 1);
}

function giftSent(state, rid, uid, coins) {
  if (!Number(uid)) return;
  const r = recordOf(state, rid, uid);
  r.spent += Math.max(0, Number(coins) || 0);
  earn(state, r, GIFT_TASK.local, 1);
}

function advance(state, ms) {
  const w = world(state);
  for (const r of w.users.values()) settleWatch(state, r);
  w.offsetMs += Math.max(0, Number(ms) || 0);
  for (const r of [...w.users.values()]) {
    const fresh = recordOf(state, r.rid, r.uid);
    if (fresh.present > 0) {
      checkWatch(state, fresh);
    }
  }
  return now(state);
}

// ---- the socket events

const EVENTS = new Set([
  'CommunityNoticeGet', 'GroupColorInit', 'HotCircleInit', 'CommunityLevelGet', 'GoldExpUser', 'ActiveLevelGet',
  'ActiveStageGet', 'TaskRedPointCount', 'DailyTaskInit', 'DailyTaskReceive', 'HotCircleTake', 'HotCircleSend',
  'BuyEnthusiasm', 'CommunityNoticeUpdate',
]);

function canEditNotice(state, rid, uid) {
  const { role, rights } = roomWorld.roleOf(state, rid, uid);
  if (role === roomWorld.ROLE.anchor) return true;
  return (role === roomWorld.ROLE.admin || role === roomWorld.ROLE.superAdmin) && Number(rights) > 0;
}

function refuse(state, event, rid, uid, cd, m) {
  world(state).refusals.push({ event, rid: String(rid), uid: String(uid), cd, m, at: now(state) });
  return { cd, m };
}

function levelBody(state, rid) {
  const w = world(state);
  if (!w.levels.has(String(rid))) w.levels.set(String(rid), { l: 2, exp: 1200, nexp: 5000, pal: 5, pami: 0, p: 2, np: 10 });
  return w.levels.get(String(rid));
}

function badgeCount(r) {
  let count = 0;
  for (const t of r.tasks.values()) if (t.re > 0) count += 1;
  return count;
}

function handle(state, user, event, data, socket) {
  if (!EVENTS.has(event)) return null;
  if (!user) return { cd: 401, m: '请先进入房间' };
  const rid = user.roomId;
  const uid = Number(user.userId);
  const signedOut = () => refuse(state, event, rid, uid, -2, '请先登录');
  switch (event) {
  case 'CommunityNoticeGet':
    return { m: noticeOf(state, rid), rs: { ise: uid && canEditNotice(state, rid, uid) ? 1 : 0 } };
  case 'GroupColorInit':
    return { cur: 1, color: GROUP_COLORS.map((c) => ({ ...c })) };
  case 'CommunityLevelGet':
    return { ...levelBody(state, rid) };
  case 'ActiveStageGet':
    return { rs: { sgs: STAGES.map((s) => ({ ...s })) } };
  default:
    break;
  }
  if (!uid) {
    if (event === 'HotCircleInit') return { c: 0, t: 0, f: 0, a: 0, l: 0, pc: HOT_CIRCLE_DAILY_SENDS };
    if (event === 'GoldExpUser' || event === 'ActiveLevelGet') return { rs: {} };
    if (event === 'TaskRedPointCount') return { c: 0 };
    if (event === 'DailyTaskInit') return {};
    return signedOut();
  }
  const r = recordOf(state, rid, uid);
  if (r.present > 0) checkWatch(state, r);
  switch (event) {
  case 'HotCircleInit':
    return hotBody(state, r);
  case 'GoldExpUser':
    return { rs: consumeBody(r) };
  case 'ActiveLevelGet':
    return { rs: activeBody(state, r) };
  case 'TaskRedPointCount':
    return { c: badgeCount(r) };
  case 'DailyTaskInit': {
    const team = Number(data.t) !== 0;
    const body = {
      t: team ? 1 : 0,
      data: team ? teamTasksOf(state, rid).map((t) => ({ ...t, re: -1 })) : personalBody(state, r),
      isf: follows(state, rid, uid) ? 1 : 0,
      toend: secondsToDayEnd(state),
    };
    // The list follows the reply, to the asking socket alone.
    setImmediate(() => { if (socket && socket.connected !== false) socket.emit('daily_task_init', { roomid: roomNumber(rid), body }); });
    return {};
  }
  case 'DailyTaskReceive': {
    const tid = Number(data.tid);
    const local = tid - taskId(r, 0);
    const def = Number.isSafeInteger(tid) && local > 0 && local < 1000 ? taskDefOf(local) : undefined;
    if (!def) return refuse(state, event, rid, uid, 1, '任务不存在');
    const t = r.tasks.get(local);
    if (t.re === 0) return refuse(state, event, rid, uid, 2, '奖励已领取');
    if (t.re < 0) return refuse(state, event, rid, uid, 3, '任务未完成');
    t.re = 0;
    r.exp += def.tc;
    world(state).claims.push({ rid: String(rid), uid: String(uid), tid: String(tid), tc: def.tc, at: now(state) });
    pushTask(state, r, local);
    toUser(state, r, 'active_level_update', activeBody(state, r));
    return { id: tid, re: 0, tc: def.tc };
  }
  case 'HotCircleTake': {
    if (!hotEligible(state, r)) return refuse(state, event, rid, uid, 4, '升级活跃LV3领取每日热情环');
    if (r.hot.got) return refuse(state, event, rid, uid, 5, '今日已领取');
    r.hot.got = true;
    r.hot.owned += HOT_CIRCLES_A_DAY;
    toUser(state, r, 'hot_circle_update', hotBody(state, r));
    return hotBody(state, r);
  }
  case 'HotCircleSend': {
    if (r.hot.owned < 1) return refuse(state, event, rid, uid, 6, '热情环没有了');
    if (r.hot.sent >= HOT_CIRCLE_DAILY_SENDS) return refuse(state, event, rid, uid, 7, '今日已送出100个热情环');
    r.hot.owned -= 1;
    r.hot.sent += 1;
    toUser(state, r, 'hot_circle_update', hotBody(state, r));
    return hotBody(state, r);
  }
  case 'BuyEnthusiasm': {
    if (r.hot.sent >= HOT_CIRCLE_DAILY_SENDS) return refuse(state, event, rid, uid, 7, '今日已送出100个热情环');
    if (!roomWorld.charge(state, uid, HOT_CIRCLE_PRICE)) return refuse(state, event, rid, uid, 8, '余额不足');
    r.hot.sent += 1;
    toUser(state, r, 'hot_circle_update', hotBody(state, r));
    return {};
  }
  case 'CommunityNoticeUpdate': {
    const text = typeof data.nt === 'string' ? data.nt : '';
    if (!canEditNotice(state, rid, uid)) return refuse(state, event, rid, uid, 9, '没有修改公告的权限');
    if ([...text].length > NOTICE_MAX) return refuse(state, event, rid, uid, 10, '公告不能超过30个字');
    world(state).notices.set(String(rid), text);
    toRoom(state, rid, 'community_notice_update', { nt: text });
    return {};
  }
  default:
    return null;
  }
}

// Team tasks through the chat server's emit hook: the room's list follows
// what the test announces.
function teamEvent(state, rid, event, body) {
  const list = teamTasksOf(state, rid);
  const id = Number(body && body.id);
  const at = list.findIndex((t) => Number(t.id) === id);
  if (event === 'community_collective_task_add' && Array.isArray(body.data)) {
    for (const task of body.data) if (!list.some((t) => Number(t.id) === Number(task.id))) list.push({ ...task });
  } else if (event === 'community_collective_task_del' && at >= 0) {
    list.splice(at, 1);
  } else if (event === 'community_collective_task_update' && at >= 0) {
    list[at].c = Number(body.c) || 0;
  } else if (event === 'community_collective_task_state_update' && at >= 0) {
    Object.assign(list[at], { s: Number(body.s) || 0, t: Number(body.t) || 0, g: Number(body.g) || list[at].g, c: 0 });
    if (body.d) list[at].d = String(body.d);
  }
}

// A steady stream of one user's pushes for the benchmark: `rate` a second for
// `seconds`, "daily_task_update" (the user's tasks in turn, unchanged) and
// "hot_circle_update" by turns. One stream at a time; a new one replaces it.
function flood(state, rid, uid, rate, seconds) {
  const w = world(state);
  if (w.floodTimer) clearInterval(w.floodTimer);
  const r = recordOf(state, rid, uid);
  const locals = [...r.tasks.keys()];
  const total = Math.max(0, Math.min(100000, Math.round(Number(rate) * Number(seconds)) || 0));
  const report = { sent: 0, total, done: total === 0 };
  const started = Date.now();
  w.flood = report;
  w.floodTimer = setInterval(() => {
    const due = Math.min(total, Math.floor(((Date.now() - started) * Number(rate)) / 1000));
    for (; report.sent < due; report.sent += 1) {
      if (report.sent % 2 === 0 && locals.length > 0) pushTask(state, r, locals[(report.sent / 2) % locals.length]);
      else toUser(state, r, 'hot_circle_update', hotBody(state, r));
    }
    if (report.sent >= total) {
      report.done = true;
      clearInterval(w.floodTimer);
      w.floodTimer = null;
    }
  }, 5);
  if (w.floodTimer.unref) w.floodTimer.unref();
  return report;
}

// What the tests read: one user's tasks, claims, exp, hot circles and refusals.
function snapshot(state, rid, uid) {
  const w = world(state);
  const key = `${rid}:${Number(uid)}`;
  const r = w.users.get(key);
  if (r) checkWatch(state, r);
  return {
    now: now(state),
    toend: secondsToDayEnd(state),
    exp: r ? r.exp : 0,
    spent: r ? r.spent : 0,
    watchMinutes: r ? Math.floor(r.watchMs / 60000) : 0,
    tasks: r ? [...r.tasks.entries()].map(([local, t]) => ({ id: String(taskId(r, local)), re: t.re, cur: t.cur })) : [],
    hot: r ? { ...r.hot, ...hotBody(state, r) } : null,
    claims: w.claims.filter((c) => c.rid === String(rid) && (uid === undefined || c.uid === String(Number(uid)))),
    refusals: w.refusals.filter((x) => x.rid === String(rid) && (uid === undefined || x.uid === String(Number(uid)))),
    notice: noticeOf(state, rid),
    teamTasks: teamTasksOf(state, rid).map((t) => ({ ...t })),
    flood: w.flood || null,
  };
}

function follow(state, uid, anchorId) {
  const user = people(state).users.get(Number(uid));
  if (!user) return false;
  user.follows = user.follows || [];
  if (!user.follows.map(Number).includes(Number(anchorId))) user.follows.push(Number(anchorId));
  return true;
}

module.exports = {
  EVENTS, HOT_CIRCLE_PRICE, DEFAULT_NOTICE, world, now, advance, handle, joined, left, starsSent, giftSent, teamEvent,
  snapshot, follow, flood, taskId: (uid, local) => Number(uid) * 1000 + local, WATCH_STAGES, STAR_TASK, GIFT_TASK,
  secondsToDayEnd, START_MARGIN_MS, DAY_MS, dayOf, msToDayEnd,
};
