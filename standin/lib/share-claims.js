'use strict';
// Shares the simulated platforms completed, which a room share report may
// claim: one report per share, within a minute, to the report code of the
// platform it went to.
const simulator = require('./simulator');

const REPORT_CODES = { sina: '1', qq: '2', qzone: '3', wxtimeline: '4', wxsession: '5' };
const CLAIM_WINDOW_MS = 60 * 1000;
const KEEP_LIMIT = 200;

function reportCode(platform) {
  return REPORT_CODES[platform] || '1';
}

function completed(state) {
  const world = simulator.sim(state);
  if (!Array.isArray(world.completedShares)) world.completedShares = [];
  return world.completedShares;
}

function recordCompleted(state, platform) {
  const list = completed(state);
  list.push({ tp: reportCode(platform), platform, at: Date.now(), claimed: false });
  if (list.length > KEEP_LIMIT) list.splice(0, list.length - KEEP_LIMIT / 2);
}

// True when an unclaimed share to the platform of `tp` completed within the
// window; that share is then claimed.
function claim(state, tp) {
  const now = Date.now();
  const entry = completed(state).find((share) => !share.claimed && share.tp === String(tp)
    && now - share.at <= CLAIM_WINDOW_MS);
  if (!entry) return false;
  entry.claimed = true;
  return true;
}

function shareTaskRooms(state) {
  if (!(state.shareTaskRooms instanceof Set)) state.shareTaskRooms = new Set();
  return state.shareTaskRooms;
}

module.exports = { reportCode, recordCompleted, claim, shareTaskRooms, CLAIM_WINDOW_MS };
