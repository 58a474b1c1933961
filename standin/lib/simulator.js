'use strict';
// State of the outside-platform simulator: the outcomes tests queue, the
// grants it issued (WeChat codes, QQ and Weibo tokens) and the traffic it saw.
// The sign-in routes take grants here, so only what the simulator handed
// out signs anybody in, and each grant only once.
const crypto = require('node:crypto');

// Obviously fake identifiers, of the forms the app's settings use.
const IDS = {
  wechatAppId: 'wx00000000000000a1',
  wechatLoginAppId: 'wx00000000000000b2',
  qqAppId: '100000001',
  qqAuthHost: 'qqauth.example.invalid',
  weiboAppKey: '1000000001',
};
const WECHAT_CODE_LIFETIME_MS = 5 * 60 * 1000;
const OUTSIDE_TOKEN_LIFETIME_S = 7200;
const LOG_LIMIT = 1000;

function sim(state) {
  if (!state.sim) {
    state.sim = {
      ids: { ...IDS }, next: [], log: [], wechatCodes: new Map(), qqTokens: new Map(), wbTokens: new Map(),
      accounts: new Map(), lastSocket: null,
    };
  }
  return state.sim;
}

function configure(state, args = {}) {
  const world = sim(state);
  for (const [option, key] of [['wechat-app-id', 'wechatAppId'], ['wechat-login-app-id', 'wechatLoginAppId'],
    ['qq-app-id', 'qqAppId'], ['weibo-app-key', 'weiboAppKey']]) {
    if (args[option]) world.ids[key] = String(args[option]);
  }
}

function record(state, entry) {
  const world = sim(state);
  world.log.push({ at: Date.now(), ...entry });
  if (world.log.length > LOG_LIMIT) world.log.splice(0, world.log.length - LOG_LIMIT / 2);
}

// One open id (QQ) or uid (Weibo) per simulated person.
function qqOpenId(person) {
  return crypto.createHash('sha256').update(`qq:${person}`).digest('hex').slice(0, 32).toUpperCase();
}
function weiboUid(person) {
  const hex = crypto.createHash('sha256').update(`wb:${person}`).digest('hex').slice(0, 12);
  return String(5000000000 + (parseInt(hex, 16) % 1000000000));
}

function issueWechatCode(state, person, appId) {
  const code = crypto.randomBytes(16).toString('hex');
  sim(state).wechatCodes.set(code, { person, appId, at: Date.now() });
  return code;
}

function issueQQToken(state, person) {
  const token = crypto.randomBytes(16).toString('hex').toUpperCase();
  const openid = qqOpenId(person);
  sim(state).qqTokens.set(token, { person, openid, expiresAt: Date.now() + OUTSIDE_TOKEN_LIFETIME_S * 1000 });
  return { token, openid, expiresIn: OUTSIDE_TOKEN_LIFETIME_S };
}

function issueWeiboToken(state, person) {
  const token = `2.00${crypto.randomBytes(12).toString('hex')}`;
  const uid = weiboUid(person);
  sim(state).wbTokens.set(token, { person, uid, expiresAt: Date.now() + OUTSIDE_TOKEN_LIFETIME_S * 1000 });
  return { token, uid, expiresIn: OUTSIDE_TOKEN_LIFETIME_S };
}

// The person behind a WeChat code: good once, within five minutes, and only
// for the login app id. Null for anything else.
function takeWechatCode(state, code) {
  const world = sim(state);
  const grant = typeof code === 'string' ? world.wechatCodes.get(code) : undefined;
  if (!grant) return null;
  world.wechatCodes.delete(code);
  if (Date.now() - grant.at > WECHAT_CODE_LIFETIME_MS) return null;
  if (grant.appId !== world.ids.wechatLoginAppId) return null;
  return grant.person;
}

// The person behind a QQ or Weibo token: good once (a replayed grant signs
// nobody in), before it expires, and only with its own open id or uid.
function takeToken(map, token, idKey, id) {
  const grant = typeof token === 'string' ? map.get(token) : undefined;
  if (!grant || grant[idKey] !== id) return null;
  map.delete(token);
  return grant.expiresAt < Date.now() ? null : grant.person;
}
const takeQQToken = (state, token, openid) => takeToken(sim(state).qqTokens, token, 'openid', openid);
const takeWeiboToken = (state, token, uid) => takeToken(sim(state).wbTokens, token, 'uid', uid);

module.exports = {
  IDS, sim, configure, record, qqOpenId, weiboUid, issueWechatCode, issueQQToken, issueWeiboToken, takeWechatCode,
  takeQQToken, takeWeiboToken, WECHAT_CODE_LIFETIME_MS,
};
