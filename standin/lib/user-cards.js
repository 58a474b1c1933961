'use strict';
// User cards over the chat connection and HTTP: the socket card
// ("ZamLiveCardInfo" / "PeopleLiveCardInfo"), the long-key HTTP card and
// the administration events a card sends. The viewer is always the socket's
// (or the token's) user; every action is checked here as the HTTP
// administration routes check it, from the same role table.
const path = require('node:path');
const fs = require('node:fs');
const rw = require('./room-world');
const guardians = require('./guardian-world');
const { people } = require('./accounts');

const CARD_OK = '获取用户卡片成功';
const NO_RIGHT = '没有权限';
const ANCHOR_UNTOUCHABLE = '不能对主播进行操作';
const BAD_PARAM = '参数错误';
const NO_USER = '用户不存在';
const DURATIONS = [600, 1800, 3600, 86400];
const REASONS = ['性诱惑性暗示表演', '红外线摄像头效果', '综合形象不符合平台要求', '着装过于暴露身体', '吸烟或饮酒', '辱骂他人'];
// Event suffix -> what it needs and does.
const ACTIONS = {
  Ban: { right: rw.RIGHT.silence },
  UnBan: { right: rw.RIGHT.silence },
  Kick: { right: rw.RIGHT.kick },
  UnKick: { right: rw.RIGHT.kick },
  KickAll: { right: rw.RIGHT.siteWide },
  AddManager: { right: rw.RIGHT.managers, showOnly: true },
  CancleManager: { right: rw.RIGHT.managers, showOnly: true },
  ForceStop: { superAdmin: true },
};

let cities = null;
function cityName(code) {
  if (!code) return undefined;
  if (!cities) {
    try {
      cities = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'data', 'hometown.json'), 'utf8'));
    } catch (_) { cities = []; }
  }
  const id = String(code);
  for (const province of cities) {
    for (const city of province.cities || []) if (String(city.cityID) === id) return city.cityName;
  }
  // A city code of a whole province-level city reads as the province.
  for (const province of cities) {
    const first = (province.cities || [])[0];
    if (first && String(first.cityID).slice(0, 2) === id.slice(0, 2)) return province.province.replace(/[市省]$/, '');
  }
  return undefined;
}

function birthdayMs(user) {
  const t = user.birthday ? Date.parse(`${user.birthday}T00:00:00Z`) : NaN;
  return Number.isFinite(t) ? t : 0;
}

function ageOf(user, now = new Date()) {
  const ms = birthdayMs(user);
  if (!ms) return 0;
  const born = new Date(ms);
  let age = now.getUTCFullYear() - born.getUTCFullYear();
  const before = now.getUTCMonth() < born.getUTCMonth()
    || (now.getUTCMonth() === born.getUTCMonth() && now.getUTCDate() < born.getUTCDate());
  if (before) age -= 1;
  return Math.max(0, age);
}

// A decimal id of an existing user, else undefined.
function existingUser(state, value) {
  const text = typeof value === 'number' ? String(value) : (typeof value === 'string' ? value : '');
  if (!/^[0-9]{1,18}$/.test(text)) return undefined;
  return rw.userOf(state, Number(text));
}

function roleBits(state, rid, uid) {
  return rw.roleOf(state, rid, uid);
}

function guardianDaysLeft(state, anchorId, uid) {
  return guardians.daysHeld(state, anchorId, uid);
}

// The socket card ("ci"), short keys.
function socketCard(state, rid, viewerId, target) {
  const viewer = rw.userOf(state, viewerId) || { follows: [], blocks: [] };
  const viewerRole = roleBits(state, rid, viewerId);
  const targetRole = roleBits(state, rid, target.id);
  const status = rw.statusOf(state, rid, target.id);
  const w = rw.world(state);
  return {
    n: target.nickName, ag: ageOf(target), u: String(target.id), gd: Number(target.gender) === 1 ? 1 : 0,
    f: target.faceUrl || '', l: Number(target.level || target.guizuLevel) || 0, ia: target.isAnchor ? 1 : 0,
    al: Number(target.anchorLevel) || 0, uc: cityName(target.city) || '未知', r: target.roomId ? String(target.roomId) : '',
    iad: (viewer.follows || []).includes(target.id) ? 1 : 0, sg: target.notice || '',
    ic: targetRole.role === rw.ROLE.admin ? 1 : 0, vi: target.ghost ? 1 : 0,
    im1: targetRole.role === rw.ROLE.admin && targetRole.adminLevel === 1 ? 1 : 0,
    im2: targetRole.role === rw.ROLE.admin && targetRole.adminLevel === 2 ? 1 : 0,
    ik: status.kickout ? 1 : 0, ib: status.ban ? 1 : 0, tr: targetRole.role, or: viewerRole.role,
    rs: viewerRole.rights, atn: Number(target.fansNum) || 0, bk: (viewer.blocks || []).includes(target.id) ? 1 : 0,
    gk: w.globalKicked.has(target.id) ? 1 : 0,
  };
}

// The HTTP card, long keys; roles as numbers (1 anchor, 2 super administrator).
function httpCard(state, baseUrl, rid, viewerId, target, anchorId) {
  const viewer = rw.userOf(state, viewerId) || { follows: [] };
  const roleNumber = (role) => (role === rw.ROLE.anchor ? 1 : role === rw.ROLE.superAdmin ? 2 : 0);
  const targetRole = roleBits(state, rid, target.id);
  const viewerRole = roleBits(state, rid, viewerId);
  const room = people(state).rooms.get(String(rid));
  const owner = anchorId !== undefined ? Number(anchorId) : room ? room.anchorId : 0;
  const days = guardianDaysLeft(state, owner, target.id);
  const now = Date.now();
  return {
    uid: target.id, faceUrl: target.faceUrl || `${baseUrl}img/avatar/${target.id}.png`, gender: Number(target.gender) === 1 ? 1 : 0,
    nickName: target.nickName, city: cityName(target.city), attentioned: (viewer.follows || []).includes(target.id),
    attentionedNum: Number(target.fansNum) || 0, starNum: Number(target.starNum) || 0, isShowing: target.living ? 1 : 0,
    consumerLevel: Number(target.guizuLevel) || 0, activeLevel: 1, userLevel: Number(target.level || target.guizuLevel) || 0,
    anchorLevel: Number(target.anchorLevel) || 0, showCommunity: true, localAnchor: Boolean(room && room.anchorId === target.id),
    roomUri: target.roomId ? `${baseUrl}room/${target.roomId}` : undefined, birthday: birthdayMs(target),
    patronSaintEndTime: days * 86400000, sysCurTime: now, userRole: roleNumber(targetRole.role),
    rights: viewerRole.rights, role: roleNumber(viewerRole.role),
    activeDetail: { ul: 2, rk: 12, us: 1, ns: 2, ue: 150, se: 100, ee: 300, mi: 102, sn: '铁粉', isF: (viewer.follows || []).includes(owner) },
    consumerDetail: { ul: 3, rk: 5, ue: 500, se: 200, ee: 1200, mi: 101 },
    ld: days, lh: 0, medal: Array.isArray(target.medals) ? target.medals.map(Number) : [],
  };
}

// An administration event: undefined when `name` is none, else the reply body.
function administer(state, chatUser, name, data, broadcast) {
  const match = /^(ZamLiveCard|PeopleLiveCard)(Ban|UnBan|Kick|UnKick|KickAll|AddManager|CancleManager|ForceStop)$/.exec(name);
  if (!match) return undefined;
  const [, family, action] = match;
  const rule = ACTIONS[action];
  if (!chatUser || !Number(chatUser.userId)) return { cd: 401, m: NO_RIGHT };
  const rid = String(chatUser.roomId);
  const room = people(state).rooms.get(rid);
  if (!room) return { cd: 1, m: BAD_PARAM };
  const type = Number(room.type);
  // "Zam…" belongs to show rooms, "People…" to phone broadcasts; managers are show-room only.
  if ((family === 'ZamLiveCard' && type !== 0) || (family === 'PeopleLiveCard' && type !== 8) || (rule.showOnly && type !== 0)) {
    return { cd: 1, m: BAD_PARAM };
  }
  if (data.r !== undefined && String(data.r) !== rid) return { cd: 1, m: BAD_PARAM };
  const target = existingUser(state, data.ti);
  if (!target) return { cd: 2, m: NO_USER };
  if (action === 'Ban' || action === 'Kick') {
    if (!DURATIONS.includes(Number(data.dt)) || typeof data.dt === 'boolean') return { cd: 1, m: BAD_PARAM };
  }
  if (action === 'AddManager' && ![1, 2].includes(Number(data.lv))) return { cd: 1, m: BAD_PARAM };
  if (action === 'ForceStop' && data.rs !== undefined && !REASONS.includes(data.rs)) return { cd: 1, m: BAD_PARAM };
  const by = Number(chatUser.userId);
  const caller = rw.roleOf(state, rid, by);
  const targetRole = rw.roleOf(state, rid, target.id);
  if (target.id === by) return { cd: 3, m: NO_RIGHT };
  if (rule.superAdmin) {
    if (caller.role !== rw.ROLE.superAdmin) return { cd: 3, m: NO_RIGHT };
    if (target.id !== room.anchorId) return { cd: 1, m: BAD_PARAM };
  } else {
    if (targetRole.role === rw.ROLE.anchor || target.id === room.anchorId) return { cd: 4, m: ANCHOR_UNTOUCHABLE };
    if (!(caller.rights & rule.right)) return { cd: 3, m: NO_RIGHT };
    if (targetRole.role === rw.ROLE.superAdmin && caller.role !== rw.ROLE.superAdmin) return { cd: 3, m: NO_RIGHT };
  }
  const w = rw.world(state);
  const status = rw.statusOf(state, rid, target.id);
  const body = { i: String(target.id), n: target.nickName };
  switch (action) {
    case 'Ban': status.ban = 1; broadcast('userRoomBanpeakV2', body); break;
    case 'UnBan': status.ban = 0; break;
    case 'Kick': status.kickout = 1; broadcast('userRoomKickoutV2', body); break;
    case 'UnKick': status.kickout = 0; break;
    case 'KickAll': w.globalKicked.add(target.id); broadcast('userRoomKickoutAll', body); break;
    case 'AddManager':
      rw.setRole(state, rid, target.id, { role: rw.ROLE.admin, rights: rw.RIGHT.silence | rw.RIGHT.kick, adminLevel: Number(data.lv) });
      broadcast('userRoomPromoteManagerV2', body);
      break;
    case 'CancleManager':
      rw.setRole(state, rid, target.id, { role: rw.ROLE.viewer, rights: 0, adminLevel: 0 });
      broadcast('userRoomDegradeManagerV2', body);
      break;
    case 'ForceStop': broadcast('forceStop', { ...body, m: data.rs || '', rs: data.rs || '' }); break;
    default: break;
  }
  rw.record(state, { action: name, rid, tid: target.id, by, dt: data.dt, lv: data.lv, rs: data.rs });
  return { cd: 0, m: '操作成功' };
}

// A socket card request: undefined when `name` is none.
function cardInfo(state, chatUser, name, data) {
  if (name !== 'ZamLiveCardInfo' && name !== 'PeopleLiveCardInfo') return undefined;
  if (!chatUser || String(data.r) !== String(chatUser.roomId)) return { cd: 1, m: '房间不匹配' };
  const target = existingUser(state, data.ti);
  if (!target) return { cd: 2, m: NO_USER };
  return { cd: 0, m: CARD_OK, ci: socketCard(state, chatUser.roomId, Number(chatUser.userId), target) };
}

module.exports = { cardInfo, administer, httpCard, existingUser, cityName, ageOf, CARD_OK, DURATIONS, REASONS };
