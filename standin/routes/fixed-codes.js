'use strict';
// Test hooks for scripted runs: "__test/captcha/next?code=…" fixes the text of
// the next captcha picture (still drawn, cookie-bound and checked) and
// "__test/sms/next?code=…" the next SMS code (still logged and checked).
const { success, failure } = require('../lib/envelope');
const { fixedCodes } = require('../lib/fixed-codes');

const FIXED_CODE_FORMS = { captcha: /^[0-9]{4}$/, sms: /^[0-9]{6}$/ };

function install(router) {
  for (const kind of Object.keys(FIXED_CODE_FORMS)) {
    router.post(`__test/${kind}/next`, (ctx) => {
      const code = ctx.query.get('code') || '';
      if (!FIXED_CODE_FORMS[kind].test(code)) return { status: 400, json: failure('PARAM_ERROR', `bad ${kind} code`) };
      fixedCodes(ctx.state)[kind].push(code);
      return { json: success({ queued: fixedCodes(ctx.state)[kind].length }) };
    });
  }
}

module.exports = { install };
