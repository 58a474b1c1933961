'use strict';
// The app shell's endpoints and switches: the switches tests set on the
// show status (kick-out, room type), the go-live check and the share binding.
//   POST __test/shell/switches   body {"showStatus": {"kickOut": true, "kickOutMsg": "…", "type": 4},
//                                       "goLive": "SUCCESS" | "PL_INVAIL_PIC" | "PL_NO_PERMIT",
//                                       "shareRoomId": "20001", "versionCheck": {"tactics": 1, ...},
//                                       "bindAnswer": "chan" | 5 | "error" | "" | "FAIL"}; an empty body clears them
// "shareRoomId" and "bindAnswer" steer the content and binding hosts, which
// listen on ports of their own (services/shell-hosts.js).
const { success, failure } = require('../lib/envelope');
const { clearHostRecords } = require('../lib/host-records');

function readJson(body) {
  try {
    return JSON.parse(body.toString('utf8') || '{}');
  } catch (_) {
    return null;
  }
}

// The switches as tests left them (the routes of rooms, going live and home read them).
function shellSwitches(state) {
  if (!state.shellSwitches) state.shellSwitches = {};
  return state.shellSwitches;
}

function install(router, state) {
  router.post('__test/shell/switches', ({ body }) => {
    const switches = readJson(body);
    if (!switches || typeof switches !== 'object') return { status: 400, json: failure('PARAM_ERROR', 'the body must be JSON') };
    state.shellSwitches = switches;
    if (Object.keys(switches).length === 0) clearHostRecords(state);
    return { json: success({}) };
  });
}

module.exports = { install, shellSwitches };
