'use strict';
// The rooms' votes (seeded in lib/room-world): lookups, the viewer's own
// votes per option, the list and options replies, the "vote" broadcast and
// the test hook's changes.
const rw = require('./room-world');

const MAX_QUANTITY = 9999;

function own(state) {
  const w = rw.world(state);
  if (!w.voteOwn) w.voteOwn = new Map();  // `${optionId}:${uid}` -> votes
  return w.voteOwn;
}

function addOwn(state, optionId, uid, quantity) {
  const key = `${optionId}:${uid}`;
  own(state).set(key, (own(state).get(key) || 0) + quantity);
}

function ownOf(state, optionId, uid) { return own(state).get(`${optionId}:${uid}`) || 0; }

// The first vote passing `test(vote, roomId)`, with its room.
function find(state, test) {
  for (const [rid, votes] of rw.world(state).votes) {
    for (const vote of votes) if (test(vote, rid)) return { vote, rid };
  }
  return undefined;
}

function listed(state, vote, uid) {
  const { options, ...fields } = vote;
  const voted = rw.world(state).freeVoted.has(`${vote.id}:${uid}`)
    || (options || []).some((o) => ownOf(state, o.id, uid) > 0);
  return { ...fields, voted: voted ? 1 : 0, show: voted ? 1 : 0 };
}

function total(vote) { return (vote.options || []).reduce((sum, o) => sum + o.num, 0); }

function percentOf(vote, option) {
  const sum = total(vote);
  return sum ? (option.num * 100) / sum : 0;
}

function optionsReply(state, vote, uid) {
  return {
    totalNum: total(vote),
    options: (vote.options || []).map((o) => ({ ...o, quantity: ownOf(state, o.id, uid), percent: percentOf(vote, o) })),
  };
}

function countMessage(vote, option, uid, quantity) {
  return {
    vi: vote.id, pi: option.id, u: Number(uid), q: total(vote), oq: quantity,
    options: vote.options.map((o) => ({ oi: o.id, q: o.num, pc: percentOf(vote, o) })),
  };
}

// A vote added or changed from a test: its fields as given, options kept
// unless given.
function upsert(state, rid, given) {
  const w = rw.world(state);
  if (!w.votes.has(rid)) w.votes.set(rid, []);
  const list = w.votes.get(rid);
  let vote = list.find((v) => String(v.id) === String(given.id));
  if (!vote) {
    vote = { id: Number(given.id), owner: 0, title: '', isFree: 1, price: 0, status: 2, options: [] };
    list.unshift(vote);
  }
  for (const key of ['owner', 'title', 'isFree', 'price', 'status']) if (given[key] !== undefined) vote[key] = given[key];
  if (Array.isArray(given.options)) {
    vote.options = given.options.map((o) => ({ id: Number(o.id), description: String(o.description || ''), url: String(o.url || ''), num: Number(o.num) || 0 }));
  }
  return vote;
}

module.exports = { MAX_QUANTITY, find, listed, optionsReply, countMessage, upsert, addOwn, ownOf };
