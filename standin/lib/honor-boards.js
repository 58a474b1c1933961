'use strict';
// The honor roll's four boards of a room: the week's, the show's and the
// all-time coins spent, and the all-time activity. Accepted gifts add to the
// sender's week, screen and gold sums; a test may replace a board whole,
// in any reply shape ("array", "data" or "garbage").
const { people } = require('./accounts');
const rw = require('./room-world');

const BOARDS = ['week', 'screen', 'gold', 'active'];
const SHAPES = { week: 'array', screen: 'data', gold: 'array', active: 'data' };
const SEED_ROOM = '20001';
const FAN_IDS_FROM = 10601;

// A fixed shuffle, so the seeded week board arrives out of rank order.
function shuffled(list) {
  const out = list.slice();
  let seed = 7;
  for (let i = out.length - 1; i > 0; i -= 1) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    const j = seed % (i + 1);
    [out[i], out[j]] = [out[j], out[i]];
  }
  return out;
}

function world(state) {
  if (state.honorBoards) return state.honorBoards;
  rw.world(state);
  // rid -> {week, screen, gold: Map(uid -> coins), active: Map(uid -> {exp, as, medal, un?}), fixed: {board -> {entries, shape}}}
  const w = { rooms: new Map() };
  state.honorBoards = w;
  const room = roomOf(state, SEED_ROOM);
  // 看客老王 leads the week with 1,234,567 coins; 44 fans follow him.
  room.week.set(10101, 1234567);
  room.week.set(10241, 880000);
  room.week.set(10231, 450000);
  room.week.set(10242, 120000);
  for (let i = 0; i < 41; i += 1) room.week.set(FAN_IDS_FROM + i, 90000 - i * 1700);
  room.screen.set(10241, 52000);
  room.screen.set(10101, 3000);
  room.gold.set(10241, 9800000);
  room.gold.set(10101, 2600000);
  room.gold.set(10231, 1000);
  room.active.set(10231, { exp: 1200, as: '铁粉', medal: '102' });
  room.active.set(10241, { exp: 860, as: '铁粉', medal: '102' });
  room.active.set(10101, { exp: 300, as: '路人', medal: '0' });
  room.active.set(10242, { exp: 120, as: '路人', medal: '102', un: true });
  return w;
}

function roomOf(state, rid) {
  const w = state.honorBoards;
  const key = String(rid);
  if (!w.rooms.has(key)) {
    w.rooms.set(key, { week: new Map(), screen: new Map(), gold: new Map(), active: new Map(), fixed: {} });
  }
  return w.rooms.get(key);
}

function nameOf(state, uid) {
  const user = rw.userOf(state, uid);
  if (user) return user.nickName;
  return `榜上粉丝${String(uid - FAN_IDS_FROM + 1).padStart(2, '0')}`;
}

function faceOf(state, uid, baseUrl) {
  const user = rw.userOf(state, uid);
  return (user && user.faceUrl) || `${baseUrl}img/avatar/${uid}.png`;
}

// The entries of a board, ranked from the sums.
function entriesOf(state, rid, board, baseUrl) {
  const room = roomOf(state, rid);
  if (board === 'active') {
    return [...room.active.entries()].sort((a, b) => b[1].exp - a[1].exp).map(([uid, a], i) => {
      const entry = { userId: String(uid), faceUrl: faceOf(state, uid, baseUrl), exp: a.exp, as: a.as, medal: a.medal,
        userLevel: 3, rank: i + 1 };
      if (a.un) entry.un = nameOf(state, uid); else entry.nickName = nameOf(state, uid);
      return entry;
    });
  }
  return [...room[board].entries()].sort((a, b) => b[1] - a[1]).map(([uid, coins], i) => ({
    userId: String(uid), nickName: nameOf(state, uid), faceUrl: faceOf(state, uid, baseUrl), coins, rank: i + 1,
    medal: board === 'gold' ? '101' : undefined, userLevel: 5,
  }));
}

// The reply's data for a board, or a refusal.
function reply(state, ridText, board, anchorText, baseUrl) {
  world(state);
  const rid = String(ridText);
  if (!/^[0-9]{1,18}$/.test(rid) || !people(state).rooms.has(rid)) return { refused: ['ROOM_NOT_EXIST', '房间不存在'] };
  if (board === 'gold' || board === 'active') {
    const room = people(state).rooms.get(rid);
    if (String(anchorText) !== String(room.anchorId)) return { refused: ['PARAM_ERROR', '参数错误'] };
  }
  const fixed = roomOf(state, rid).fixed[board];
  const entries = fixed ? fixed.entries : entriesOf(state, rid, board, baseUrl);
  const shape = fixed ? fixed.shape : SHAPES[board];
  const ordered = board === 'week' && !fixed ? shuffled(entries) : entries;
  if (shape === 'garbage') return { data: { list: 'not a board', data: 42 } };
  return { data: shape === 'data' ? { data: ordered } : ordered };
}

function replace(state, rid, board, entries, shape) {
  world(state);
  if (!BOARDS.includes(board) || !['array', 'data', 'garbage'].includes(shape)) return false;
  roomOf(state, rid).fixed[board] = { entries: Array.isArray(entries) ? entries : [], shape };
  return true;
}

// An accepted gift of `coins` from `uid` in room `rid`.
function gift(state, rid, uid, coins) {
  world(state);
  if (!(coins > 0) || !uid) return;
  const room = roomOf(state, rid);
  for (const board of ['week', 'screen', 'gold']) room[board].set(Number(uid), (room[board].get(Number(uid)) || 0) + coins);
}

function reset(state) {
  delete state.honorBoards;
  return world(state);
}

module.exports = { BOARDS, world, reply, replace, gift, reset };
