'use strict';
// What a single-anchor show gathered, for its show-end statistics: from
// start-live (or, for an anchor seeded on the air, from the stand-in's start)
// to stop-live, its length, the signed-in viewers who opened the room, the
// coins of the gifts sent there and the users who began to follow the anchor.
// A test may move the tally's clock forward instead of waiting.
const { people } = require('./accounts');

function world(state) {
  if (state.showTally) return state.showTally;
  const w = { shows: new Map(), offsetMs: 0 };  // rid -> show
  state.showTally = w;
  const { users, rooms } = people(state);
  for (const room of rooms.values()) {
    const anchor = users.get(room.anchorId);
    if ((room.type === 0 || room.type === 8) && anchor && anchor.living) begin(state, room.rid, room.anchorId);
  }
  return w;
}

function now(state) { return Date.now() + world(state).offsetMs; }

function advance(state, ms) {
  const w = world(state);
  w.offsetMs += Math.max(0, Number(ms) || 0);
}

function followersOf(state, anchorId) {
  const ids = new Set();
  for (const user of people(state).users.values()) {
    if ((user.follows || []).map(Number).includes(Number(anchorId))) ids.add(Number(user.id));
  }
  return ids;
}

function begin(state, rid, anchorId) {
  const w = state.showTally;
  w.shows.set(String(rid), { anchorId: Number(anchorId), start: now(state), end: null, viewers: new Set(), coins: 0,
    gifts: 0, fansAtStart: followersOf(state, anchorId) });
}

function started(state, rid, anchorId) {
  world(state);
  begin(state, rid, anchorId);
}

function ended(state, rid) {
  const show = world(state).shows.get(String(rid));
  if (show && show.end === null) show.end = now(state);
}

function running(state, rid) {
  const show = world(state).shows.get(String(rid));
  return show && show.end === null ? show : null;
}

function visited(state, rid, uid) {
  const show = running(state, rid);
  if (show && uid && Number(uid) !== show.anchorId) show.viewers.add(Number(uid));
}

function gift(state, rid, coins) {
  const show = running(state, rid);
  if (!show || !Number.isSafeInteger(coins) || coins <= 0) return;
  show.coins = Math.min(show.coins + coins, Number.MAX_SAFE_INTEGER);
  show.gifts += 1;
}

// The statistics of the room's last show (zeros when it never had one).
function statsOf(state, rid) {
  const show = world(state).shows.get(String(rid));
  if (!show) return { duration: 0, uvTotal: 0, coins: 0, gifts: 0, newFans: 0 };
  const end = show.end === null ? now(state) : show.end;
  let newFans = 0;
  for (const id of followersOf(state, show.anchorId)) if (!show.fansAtStart.has(id)) newFans += 1;
  return { duration: Math.max(0, Math.floor((end - show.start) / 1000)), uvTotal: show.viewers.size, coins: show.coins,
    gifts: show.gifts, newFans };
}

module.exports = { world, advance, started, ended, visited, gift, statsOf };
