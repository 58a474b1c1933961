'use strict';
const { success } = require('../lib/envelope');

// Tourist tokens let a signed-out client sign its requests.
function install(router, state) {
  router.get('v1/token/tr', () => {
    const entry = state.tokens.issueTourist();
    return { json: success({ token: entry.token, secretKey: entry.secretKey }) };
  });
}

module.exports = { install };
