'use strict';
// Test switches: faults on paths and request counts (see lib/faults.js).
const { success, failure } = require('../lib/envelope');

function readJson(body) {
  try {
    return JSON.parse(body.toString('utf8'));
  } catch (_) {
    return null;
  }
}

function install(router, state) {
  router.post('__test/fault', ({ body }) => {
    const description = readJson(body);
    const problem = description ? state.faults.add(description) : 'the body must be JSON';
    if (problem) return { status: 400, json: failure('PARAM_ERROR', problem) };
    return { json: success({ faults: state.faults.list.length }) };
  });
  router.post('__test/fault/clear', () => {
    state.faults.clear();
    return { json: success({}) };
  });
  // Every request taken since the last clear, in order ("socket/enter" for the chat server's "enter").
  router.get('__test/log', () => ({
    json: success({ log: state.log.filter((entry) => !entry.path.startsWith('__test/')).map(({ method, path }) => ({ method, path })) }),
  }));
  router.post('__test/log/clear', () => {
    state.log.length = 0;
    return { json: success({}) };
  });
  router.get('__test/requests', ({ query }) => ({ json: { count: state.faults.requestsUnder(query.get('path') || '') } }));
}

module.exports = { install };
