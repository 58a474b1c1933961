'use strict';
// Applies the simulator's identifier options (--wechat-app-id,
// --wechat-login-app-id, --qq-app-id, --weibo-app-key) to the stand-in's state.
const simulator = require('../lib/simulator');

function start({ state, args }) {
  simulator.configure(state, args.options || {});
}

module.exports = { start };
