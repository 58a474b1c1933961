'use strict';
// The signs the medal-configuration requests sent, in order, so a test can
// see what the client remembered between two requests.
function medalSignsSeen(state) {
  if (!state.medalSignsSeen) state.medalSignsSeen = [];
  return state.medalSignsSeen;
}

module.exports = { medalSignsSeen };
