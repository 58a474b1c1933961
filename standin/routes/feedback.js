'use strict';
// The feedback service of the outside analytics platform, played for the
// app's feedback screen: "sim/feedback" takes the posted dictionary
// ({"content", "contact"?, "remark"}) as JSON and keeps it.
//
//   POST sim/feedback            {"ok": true} or, while failing, 503
//   GET  __test/feedback         {"posts": [...], "failing": bool}
//   POST __test/feedback/fail    {"fail": true|false} (or ?fail=true)
//   POST __test/feedback/clear
const { success, failure } = require('../lib/envelope');

const MAX_POSTS = 200;

function feedbackState(state) {
  if (!state.feedback) state.feedback = { posts: [], failing: false };
  return state.feedback;
}

function readObject(body) {
  try {
    const value = JSON.parse(body.toString('utf8'));
    return value && typeof value === 'object' && !Array.isArray(value) ? value : null;
  } catch (_) {
    return null;
  }
}

function install(router, state) {
  router.post('sim/feedback', ({ body }) => {
    const feedback = feedbackState(state);
    if (feedback.failing) return { status: 503, json: failure('FAILED', 'feedback service unavailable') };
    const post = readObject(body);
    if (!post || typeof post.content !== 'string') return { status: 400, json: failure('PARAM_ERROR', 'no content') };
    feedback.posts.push(post);
    if (feedback.posts.length > MAX_POSTS) feedback.posts.shift();
    return { json: { ok: true } };
  });
  router.get('__test/feedback', () => ({ json: success({ posts: feedbackState(state).posts, failing: feedbackState(state).failing }) }));
  router.post('__test/feedback/fail', ({ body, query }) => {
    const request = readObject(body) || {};
    feedbackState(state).failing = request.fail === true || query.get('fail') === 'true';
    return { json: success({ failing: feedbackState(state).failing }) };
  });
  router.post('__test/feedback/clear', () => {
    feedbackState(state).posts = [];
    feedbackState(state).failing = false;
    return { json: success({}) };
  });
}

module.exports = { install };
