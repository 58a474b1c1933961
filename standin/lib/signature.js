'use strict';
/*
 * Signed endpoints.
 *
 * A signed request carries
 *   Authorization: MAC id=<token>,ts=<unix seconds>,nonce=<0..9999>,mac=<hex>
 * where mac = md5(ts + nonce + values + secretKey), lower-case hex, and
 * "values" are the values of the query-string parameters the client sent as
 * text, sorted by UTF-16 code units and joined with nothing between them.
 * Parameters the client sends as numbers take no part: the endpoint names
 * them. A raw (multipart) POST has no query string, so its MAC covers no value.
 *
 * Use in a route file:
 *
 *   const { signed } = require('../lib/signature');
 *   router.get('v1/user/get', signed((ctx) => {
 *     // ctx.auth = { token, userId, tourist, entry } of the verified token
 *     return { json: success({ ... }) };
 *   }));
 *   router.get('v1/show/getAttentionList',
 *     signed({ numeric: ['pageNo', 'pageSize', 'fid'] }, handler));
 *   router.post('v1/user/change_name', signed({ user: true }, handler));
 *
 * Options:
 *   numeric  names of parameters the client sends as numbers (left out of the MAC)
 *   user     the endpoint needs a signed-in user: a tourist token gets LOGIN_INNEED
 *   optional an unsigned request passes with ctx.auth = null (a signed one is still checked)
 *
 * Refusals (HTTP 200, enveloped, as the real platform does):
 *   INVALID_TOKEN   no or unreadable Authorization, unknown or expired token
 *   SIGN_ERROR      wrong MAC, or a time stamp outside the window (±300 s)
 *   REPEAT_REQUEST  the whole (token, ts, nonce, mac) seen before
 *   VERSION_UPGRAD  while the test switch state.versionUpgrade is set (POST
 *                   "__test/version-upgrade"), with its data
 * Every check is recorded in state.signatureLog ({path, token, ok, code}).
 */
const crypto = require('node:crypto');
const { failure } = require('./envelope');

const TIME_WINDOW_SECONDS = 300;
const SEEN_LIMIT = 100000;

function parseAuthorization(header) {
  if (typeof header !== 'string' || !header.startsWith('MAC ')) return null;
  const fields = {};
  for (const part of header.slice(4).split(',')) {
    const eq = part.indexOf('=');
    if (eq <= 0) return null;
    fields[part.slice(0, eq).trim()] = part.slice(eq + 1).trim();
  }
  if (!fields.id || !/^-?\d+$/.test(fields.ts || '') || !/^\d+$/.test(fields.nonce || '') ||
      !/^[0-9a-f]{32}$/.test(fields.mac || '')) return null;
  return { token: fields.id, ts: fields.ts, nonce: fields.nonce, mac: fields.mac };
}

// UTF-16 code-unit order, which is JavaScript's own string order.
function signedValues(searchParams, numeric = []) {
  const skip = new Set(numeric);
  const values = [];
  for (const [name, value] of searchParams) {
    if (!skip.has(name)) values.push(value);
  }
  values.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  return values.join('');
}

function computeMac(ts, nonce, joinedValues, secretKey) {
  return crypto.createHash('md5').update(`${ts}${nonce}${joinedValues}${secretKey}`, 'utf8').digest('hex');
}

function seenSet(state) {
  if (!state.seenSignatures) state.seenSignatures = new Set();
  if (state.seenSignatures.size > SEEN_LIMIT) state.seenSignatures.clear();
  return state.seenSignatures;
}

function record(state, entry) {
  if (!state.signatureLog) state.signatureLog = [];
  state.signatureLog.push(entry);
  if (state.signatureLog.length > 1000) state.signatureLog.shift();
}

// Checks one request; returns { auth } or { refusal } (a reply).
function verify(ctx, options = {}) {
  const { state } = ctx;
  const header = ctx.req.headers.authorization;
  const now = options.now ? options.now() : Date.now();
  const refuse = (code, message, token) => {
    record(state, { path: ctx.path, token, ok: false, code });
    return { refusal: { json: failure(code, message) } };
  };
  if (header === undefined && options.optional) return { auth: null };
  const auth = parseAuthorization(header);
  if (!auth) return refuse('INVALID_TOKEN', '登录已失效，请重新登录');
  const entry = state.tokens.valid(auth.token);
  if (!entry) return refuse('INVALID_TOKEN', '登录已失效，请重新登录', auth.token);
  if (Math.abs(Number(auth.ts) - now / 1000) > TIME_WINDOW_SECONDS) {
    return refuse('SIGN_ERROR', '请求已过期', auth.token);
  }
  const expected = computeMac(auth.ts, auth.nonce, signedValues(ctx.query, options.numeric), entry.secretKey);
  if (expected !== auth.mac) return refuse('SIGN_ERROR', '签名错误', auth.token);
  const key = `${auth.token} ${auth.ts} ${auth.nonce} ${auth.mac}`;
  const seen = seenSet(state);
  if (seen.has(key)) return refuse('REPEAT_REQUEST', '重复的请求', auth.token);
  seen.add(key);
  if (options.user && entry.tourist) return refuse('LOGIN_INNEED', '请先登录', auth.token);
  record(state, { path: ctx.path, token: auth.token, ok: true, code: 'SUCCESS' });
  return { auth: { token: entry.token, userId: entry.userId, tourist: entry.tourist, entry } };
}

// Wraps a route handler: signed([options,] handler).
function signed(options, handler) {
  if (typeof options === 'function') {
    handler = options;
    options = {};
  }
  return (ctx) => {
    const result = verify(ctx, options);
    if (result.refusal) return result.refusal;
    if (ctx.state.versionUpgrade) {
      return { json: failure('VERSION_UPGRAD', ctx.state.versionUpgrade.message, ctx.state.versionUpgrade.data) };
    }
    return handler({ ...ctx, auth: result.auth });
  };
}

module.exports = { signed, verify, parseAuthorization, signedValues, computeMac, TIME_WINDOW_SECONDS };
