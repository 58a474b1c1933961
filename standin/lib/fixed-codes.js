'use strict';
// Codes a scripted run fixes in advance: the next image captcha text and the
// next SMS code. Each is used once; without one the code is random.
function fixedCodes(state) {
  if (!state.fixedCodes) state.fixedCodes = { captcha: [], sms: [] };
  return state.fixedCodes;
}

// The next fixed code of a kind, or undefined.
function takeFixedCode(state, kind) {
  return fixedCodes(state)[kind].shift();
}

module.exports = { fixedCodes, takeFixedCode };
