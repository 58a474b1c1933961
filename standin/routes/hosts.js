'use strict';
// Test view of the content and binding hosts (services/shell-hosts.js).
//   GET  __test/hosts/records        {"cms": [...], "bind": [...]}: each request's
//                                    method, path, query and headers (names in lower case)
//   POST __test/hosts/records/clear  forgets them (so does an empty "__test/shell/switches")
const { success } = require('../lib/envelope');
const { hostRecords, clearHostRecords } = require('../lib/host-records');

function install(router, state) {
  router.get('__test/hosts/records', () => ({ json: success(hostRecords(state)) }));
  router.post('__test/hosts/records/clear', () => {
    clearHostRecords(state);
    return { json: success({}) };
  });
}

module.exports = { install };
