'use strict';
// Test hook: "__test/medals/signs" answers the signs the medal-configuration
// requests sent so far, oldest first.
const { success } = require('../lib/envelope');
const { medalSignsSeen } = require('../lib/medal-signs');

function install(router) {
  router.get('__test/medals/signs', (ctx) => ({ json: success({ signs: medalSignsSeen(ctx.state) }) }));
}

module.exports = { install };
