'use strict';
// Faults that tests switch on: requests whose path starts with a prefix are
// answered badly (a status, garbage, a cut body, a delay, a dropped
// connection, a successful reply with the given data, or the server's refusal
// "FAILED" with the given message), for a number of
// requests or until cleared. Also counts the
// requests per path, for tests that check how often the client asked.
const MODES = new Set(['status', 'garbage', 'truncate', 'delay', 'drop', 'data', 'refuse']);

function trimSlash(path) {
  return String(path || '').replace(/^\/+/, '');
}

class Faults {
  constructor() {
    this.list = [];
    this.counts = new Map();
  }

  // Returns an error text for a bad description, else null.
  add(description) {
    const mode = description && description.mode;
    if (!MODES.has(mode)) return `mode must be one of ${[...MODES].join(', ')}`;
    if (typeof description.path !== 'string') return 'path must be a text';
    const count = Number(description.count || 0);
    if (!Number.isInteger(count) || count < 0) return 'count must be a whole number';
    this.list.push({
      path: trimSlash(description.path),
      mode,
      status: Number(description.status) || 500,
      ms: Math.max(0, Number(description.ms) || 0),
      data: description.data === undefined ? {} : description.data,
      message: typeof description.message === 'string' ? description.message : '请求被拒绝',
      left: count, // 0: until cleared
    });
    return null;
  }

  clear() {
    this.list = [];
  }

  record(path) {
    this.counts.set(path, (this.counts.get(path) || 0) + 1);
    // Benchmarks ask for many distinct paths; forget the oldest past a bound.
    if (this.counts.size > 100000) this.counts.delete(this.counts.keys().next().value);
  }

  requestsUnder(prefix) {
    const start = trimSlash(prefix);
    let total = 0;
    for (const [path, n] of this.counts) if (path.startsWith(start)) total += n;
    return total;
  }

  // The fault for this request, used up by one; null when none applies.
  take(path) {
    if (path.startsWith('__test/')) return null;
    const index = this.list.findIndex((fault) => path.startsWith(fault.path));
    if (index < 0) return null;
    const fault = this.list[index];
    if (fault.left > 0) {
      fault.left -= 1;
      if (fault.left === 0) this.list.splice(index, 1);
    }
    return fault;
  }
}

module.exports = { Faults };
