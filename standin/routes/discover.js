'use strict';
// Discover's test switches: the banners "v4/show/index" answers, and the
// query each Discover path got, in order.
const { success, failure } = require('../lib/envelope');
const discover = require('../lib/discover-world');

function install(router, state) {
  // Body: a list of {image, link, title}, or {"banners": [...]}; null goes back to the seeded three.
  router.post('__test/discover/banners', ({ body }) => {
    let value;
    try {
      value = JSON.parse(body.toString('utf8'));
    } catch (_) {
      return { status: 400, json: failure('PARAM_ERROR', 'the body must be JSON') };
    }
    const list = Array.isArray(value) ? value : value && value.banners;
    discover.discoverState(state).banners = Array.isArray(list) ? list : null;
    return { json: success({}) };
  });
  router.get('__test/discover/records', () => ({ json: success({ records: discover.discoverState(state).records }) }));
  router.post('__test/discover/records/clear', () => {
    discover.discoverState(state).records.length = 0;
    return { json: success({}) };
  });
}

module.exports = { install };
