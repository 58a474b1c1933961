'use strict';
// What the content and channel-binding hosts were asked: one list per host,
// each entry {method, path, query, headers, at}. Kept short; tests clear it.
const HOST_NAMES = ['cms', 'bind'];
const MAX_RECORDS = 1000;

function emptyRecords() {
  return Object.fromEntries(HOST_NAMES.map((name) => [name, []]));
}

function hostRecords(state) {
  if (!state.hostRecords) state.hostRecords = emptyRecords();
  return state.hostRecords;
}

function clearHostRecords(state) {
  state.hostRecords = emptyRecords();
}

function recordHostRequest(state, name, entry) {
  const list = hostRecords(state)[name];
  list.push(entry);
  if (list.length > MAX_RECORDS) list.splice(0, list.length - MAX_RECORDS / 2);
}

module.exports = { HOST_NAMES, hostRecords, clearHostRecords, recordHostRequest };
