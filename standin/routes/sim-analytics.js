'use strict';
// The outside analytics platform, played under "sim/analytics/": its update
// check (the answer is set by tests), the crash reports the app uploads at
// its next start, and events, were the app ever to report any. Answers are
// bare JSON, as the platform's own.
//
//   POST sim/analytics/update   {"appkey", "version", "channel"}
//        -> {"update": false} or {"update": true, "version", "link", "note"}
//   POST sim/analytics/crash    {"appkey", "version", "name", "report"} -> {"ok": true, "id"}
//        (503 while failing; 400 without a report)
//   POST sim/analytics/events   {"appkey", "events": [{"name", ...}]} -> {"ok": true}
//   GET  __test/analytics               {"checks", "crashes", "events", "failing", "update"}
//   POST __test/analytics/update        {"version", "link", "note"?} or {} for no update
//   POST __test/analytics/fail          {"fail": true|false} (crash uploads refused while on)
//   POST __test/analytics/clear
const { success } = require('../lib/envelope');

const ANALYTICS_MAX_RECORDS = 200;
const ANALYTICS_MAX_REPORT = 256 * 1024;

function analyticsState(state) {
  if (!state.analytics) state.analytics = { update: null, failing: false, checks: [], crashes: [], events: [], nextCrashId: 1 };
  return state.analytics;
}

function analyticsObject(body) {
  try {
    const value = JSON.parse(body.toString('utf8'));
    return value && typeof value === 'object' && !Array.isArray(value) ? value : null;
  } catch (_) {
    return null;
  }
}

function keep(list, item) {
  list.push(item);
  if (list.length > ANALYTICS_MAX_RECORDS) list.shift();
}

function text(value) {
  return typeof value === 'string' ? value : '';
}

function install(router, state) {
  router.post('sim/analytics/update', ({ body }) => {
    const analytics = analyticsState(state);
    const request = analyticsObject(body);
    if (!request) return { status: 400, json: { error: 'not a JSON object' } };
    keep(analytics.checks, { appkey: text(request.appkey), version: text(request.version), channel: text(request.channel) });
    if (!analytics.update) return { json: { update: false } };
    return { json: { update: true, ...analytics.update } };
  });

  router.post('sim/analytics/crash', ({ body }) => {
    const analytics = analyticsState(state);
    if (analytics.failing) return { status: 503, json: { error: 'crash reports unavailable' } };
    const request = analyticsObject(body);
    if (!request || typeof request.report !== 'string' || !request.report) {
      return { status: 400, json: { error: 'no report' } };
    }
    if (request.report.length > ANALYTICS_MAX_REPORT) return { status: 413, json: { error: 'report too large' } };
    const id = analytics.nextCrashId++;
    keep(analytics.crashes, {
      id, appkey: text(request.appkey), version: text(request.version), name: text(request.name), report: request.report,
    });
    return { json: { ok: true, id } };
  });

  router.post('sim/analytics/events', ({ body }) => {
    const request = analyticsObject(body);
    if (!request || !Array.isArray(request.events)) return { status: 400, json: { error: 'no events' } };
    for (const event of request.events) {
      if (event && typeof event.name === 'string') keep(analyticsState(state).events, { appkey: text(request.appkey), ...event });
    }
    return { json: { ok: true } };
  });

  router.get('__test/analytics', () => {
    const { checks, crashes, events, failing, update } = analyticsState(state);
    return { json: success({ checks, crashes, events, failing, update }) };
  });
  router.post('__test/analytics/update', ({ body }) => {
    const request = analyticsObject(body) || {};
    const analytics = analyticsState(state);
    analytics.update = typeof request.version === 'string' && request.version
      ? { version: request.version, link: text(request.link), note: text(request.note) }
      : null;
    return { json: success({ update: analytics.update }) };
  });
  router.post('__test/analytics/fail', ({ body, query }) => {
    const request = analyticsObject(body) || {};
    analyticsState(state).failing = request.fail === true || query.get('fail') === 'true';
    return { json: success({ failing: analyticsState(state).failing }) };
  });
  router.post('__test/analytics/clear', () => {
    const analytics = analyticsState(state);
    Object.assign(analytics, { update: null, failing: false, checks: [], crashes: [], events: [] });
    return { json: success({}) };
  });
}

module.exports = { install };
