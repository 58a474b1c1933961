'use strict';
// The audience of a room as the chat server knows it: who is online (the
// room's sockets plus a seeded audience of 45 in the show room 20001 and the
// live house 30001), pages of that list for "userlist", and the coins each
// giver sent (accepted gifts plus a seeded history) for the rank boards.
const rw = require('./room-world');

const PAGE = 20;
const AUDIENCE_ROOMS = ['20001', rw.LIVE_HOUSE_ROOM];
// The seeded history that the rank boards start from: 观众甲, 看客老王, 观众乙.
const SEEDED_GIVERS = [[10231, 3000], [10101, 2000], [10232, 1000]];
const FILLER_BASE = 60000;
const FILLERS = 42;  // with 观众甲, 观众乙 and 路过的小李: 45

function audienceWorld(state) {
  if (state.audienceWorld) return state.audienceWorld;
  rw.world(state);
  const w = { screen: new Map(), total: new Map() };  // rid -> Map(uid -> coins)
  state.audienceWorld = w;
  return w;
}

function fillerUser(index) {
  const id = FILLER_BASE + index;
  return { id, nickName: `观众${String(index).padStart(2, '0')}`, level: (index * 7) % 30, anchorLevel: 0, gender: index % 2, zip: 0, medals: [] };
}

// The seeded audience of a room, in a fixed order.
function seededAudience(state, rid) {
  if (!AUDIENCE_ROOMS.includes(String(rid))) return [];
  const named = [10231, 10232, 10241].map((id) => rw.userOf(state, id)).filter(Boolean);
  const fillers = [];
  for (let i = 1; i <= FILLERS; i += 1) fillers.push(fillerUser(i));
  return named.concat(fillers);
}

function entryOf(state, rid, user, baseUrl) {
  const uid = Number(user.id);
  const medals = Array.isArray(user.medals) ? user.medals.map(Number).filter(Number.isFinite) : [];
  return {
    uid, nickname: user.nickName || `user${uid}`, avtarURL: user.faceUrl || `${baseUrl}img/avatar/${uid}.png`,
    level: Number(user.level) || 0, anchorLevel: user.isAnchor ? Number(user.anchorLevel) || 0 : 0,
    muted: rw.statusOf(state, rid, uid).ban ? 1 : 0, gender: Number(user.gender) || 0, zip: Number(user.zip) || 0,
    ontype: rw.world(state).pending.has(`${rid}:${uid}`) ? 1 : 0, medal: medals, as: '普通', orid: '1',
    authority: String(rw.roleOf(state, rid, uid).rights || 0), enterRoomTime: '', defaultEndpointType: '1', alivetm: 0,
  };
}

// Who is online: the sockets' users first (each once), then the seeded
// audience not already among them.
function onlineUsers(state, rid, socketUserIds) {
  const seen = new Set();
  const users = [];
  for (const id of socketUserIds) {
    const uid = Number(id);
    if (!uid || seen.has(uid)) continue;
    seen.add(uid);
    users.push(rw.userOf(state, uid) || { id: uid, nickName: `user${uid}` });
  }
  for (const user of seededAudience(state, rid)) {
    if (seen.has(Number(user.id))) continue;
    seen.add(Number(user.id));
    users.push(user);
  }
  return users;
}

// One page of "userlist"; null when the batch is not a page number.
function userlistPage(state, rid, socketUserIds, batch, baseUrl) {
  const page = Number(batch);
  if (!Number.isInteger(page) || page < 0) return null;
  return onlineUsers(state, rid, socketUserIds).slice(page * PAGE, page * PAGE + PAGE)
    .map((user) => entryOf(state, String(rid), user, baseUrl));
}

// An accepted gift: the giver's coins on the room's boards.
function gift(state, rid, uid, coins) {
  const w = audienceWorld(state);
  for (const board of [w.screen, w.total]) {
    if (!board.has(String(rid))) board.set(String(rid), new Map());
    const room = board.get(String(rid));
    room.set(Number(uid), (room.get(Number(uid)) || 0) + coins);
  }
}

// Givers highest first, at most ten: the current show's own gifts, or all
// time (the seeded history plus every gift).
function givers(state, rid, allTime) {
  const w = audienceWorld(state);
  const totals = new Map(SEEDED_GIVERS);
  const board = (allTime ? w.total : w.screen).get(String(rid));
  if (board) for (const [uid, coins] of board) totals.set(uid, (totals.get(uid) || 0) + coins);
  return [...totals.entries()].sort((a, b) => b[1] - a[1] || a[0] - b[0]).slice(0, 10)
    .map(([uid, coins]) => ({ user: rw.userOf(state, uid) || { id: uid, nickName: `user${uid}` }, coins }));
}

module.exports = { PAGE, seededAudience, onlineUsers, userlistPage, gift, givers, audienceWorld };
