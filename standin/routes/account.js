'use strict';
// Account endpoints: image captcha (bound to a cookie), SMS codes for sign-up,
// password recovery and phone binding, password reset, phone binding, and
// the older sign-ins (e-mail registration, Weibo, QQ, WeChat).
// SMS codes are written to stderr and readable by tests at "__test/sms".
const crypto = require('node:crypto');
const { success, failure } = require('../lib/envelope');
const { captchaPng } = require('../lib/png');
const {
  people, issueUserToken, authed, cookies, params, newUser, userByPhone,
} = require('../lib/accounts');

const CAPTCHA_COOKIE = 'qv_captcha';
const SMS_WAIT_SECONDS = 60;

function captchaOf(ctx) {
  const sid = cookies(ctx)[CAPTCHA_COOKIE];
  return sid ? people(ctx.state).captchas.get(sid) : undefined;
}

// The typed captcha text must match the picture bound to the caller's cookie;
// a captcha is good for one try.
function checkCaptcha(ctx, typed) {
  const sid = cookies(ctx)[CAPTCHA_COOKIE];
  const expected = captchaOf(ctx);
  if (sid) people(ctx.state).captchas.delete(sid);
  if (!expected || !typed || typed !== expected) return failure('CAPTCHA_INNEED', '图形验证码错误');
  return null;
}

function sendSms(ctx, phone, purpose) {
  const code = String(crypto.randomInt(0, 1000000)).padStart(6, '0');
  people(ctx.state).sms.set(phone, { code, purpose, at: Date.now() });
  process.stderr.write(`SMS ${purpose} to ${phone}: ${code}\n`);
  return success({ sens: SMS_WAIT_SECONDS });
}

// An SMS code is good once, for its purpose.
function takeSms(ctx, phone, code, purpose) {
  const sent = people(ctx.state).sms.get(phone);
  if (!sent || sent.purpose !== purpose || sent.code !== code) return false;
  people(ctx.state).sms.delete(phone);
  return true;
}

const validPhone = (tel) => typeof tel === 'string' && /^1\d{10}$/.test(tel);

function signIn(ctx, user) {
  const entry = issueUserToken(ctx.state, user);
  return success({ token: entry.token, secretKey: entry.secretKey, userId: String(user.id) });
}

function install(router, state) {
  people(state);

  router.get('v1/captcha/get', (ctx) => {
    const code = String(crypto.randomInt(0, 10000)).padStart(4, '0');
    const sid = crypto.randomBytes(12).toString('hex');
    people(ctx.state).captchas.set(sid, code);
    return {
      body: captchaPng(code),
      contentType: 'image/png',
      headers: { 'Set-Cookie': `${CAPTCHA_COOKIE}=${sid}; Path=/; HttpOnly` },
    };
  });

  router.get('v2/register/m_v', authed((ctx) => {
    const p = params(ctx);
    if (!validPhone(p.tel)) return { json: failure('PHONE_INVALID', '请输入正确的手机号') };
    const refusal = checkCaptcha(ctx, p.pcode);
    if (refusal) return { json: refusal };
    if (userByPhone(ctx.state, p.tel)) return { json: failure('PHONE_EXIST', '该手机号已注册') };
    return { json: sendSms(ctx, p.tel, 'register') };
  }));

  router.get('v2/register/m_r_v', authed((ctx) => {
    const p = params(ctx);
    if (!validPhone(p.tel)) return { json: failure('PHONE_INVALID', '请输入正确的手机号') };
    const refusal = checkCaptcha(ctx, p.pcode);
    if (refusal) return { json: refusal };
    if (!userByPhone(ctx.state, p.tel)) return { json: failure('PHONE_NOT_EXIST', '该手机号尚未注册') };
    return { json: sendSms(ctx, p.tel, 'reset') };
  }));

  router.get('v1/mobile/bind_captcha', authed((ctx) => {
    const p = params(ctx);
    if (!validPhone(p.tel)) return { json: failure('PHONE_INVALID', '请输入正确的手机号') };
    const owner = userByPhone(ctx.state, p.tel);
    if (owner && owner.id !== ctx.user.id) return { json: failure('PHONE_EXIST', '该手机号已被绑定') };
    return { json: sendSms(ctx, p.tel, 'bind') };
  }, { login: true }));

  router.post('v1/pwd/reset', authed((ctx) => {
    const p = params(ctx);
    const user = userByPhone(ctx.state, p.tel);
    if (!user || !takeSms(ctx, p.tel, p.captcha, 'reset')) return { json: failure('SMS_CODE_ERROR', '短信验证码错误') };
    // The digest is read from the signed query only, where the MAC covers it.
    const pwd = ctx.query.get('pwd');
    if (typeof pwd !== 'string' || pwd.length < 6) return { json: failure('PWD_INVALID', '密码至少六位') };
    user.password = pwd;
    return { json: success({}) };
  }));

  router.post('v1/mobile/bind', authed((ctx) => {
    const p = params(ctx);
    if (!takeSms(ctx, p.tel, p.captcha, 'bind')) return { json: failure('SMS_CODE_ERROR', '短信验证码错误') };
    ctx.user.phone = p.tel;
    return { json: success({}) };
  }, { login: true }));

  router.post('v1/register', authed((ctx) => {
    const p = params(ctx);
    const refusal = checkCaptcha(ctx, p.captcha);
    if (refusal) return { json: refusal };
    const password = ctx.query.get('password');
    if (!p.email || !password || !p.nickName) return { json: failure('FAILED', '请填写完整的注册信息') };
    const user = newUser(ctx.state, { nickName: p.nickName, email: p.email, password });
    return { json: signIn(ctx, user) };
  }));

  // The outside platforms' tokens each stand for one account of their own.
  const outsideAccounts = new Map();
  function outsideSignIn(ctx, platform, token) {
    if (!token) return { json: failure('FAILED', '授权失败') };
    const key = `${platform}:${token}`;
    let user = outsideAccounts.get(key);
    if (!user) {
      user = newUser(ctx.state, { nickName: `${platform}用户` });
      outsideAccounts.set(key, user);
    }
    return { json: signIn(ctx, user) };
  }
  router.post('v1/login/wb', authed((ctx) => outsideSignIn(ctx, '微博', params(ctx).token)));
  router.post('v1/login/qq', authed((ctx) => outsideSignIn(ctx, 'QQ', params(ctx).token)));
  router.post('v1/login/wechat', authed((ctx) => {
    let code;
    try {
      code = JSON.parse(Buffer.from(params(ctx).token || '', 'base64').toString('utf8')).code;
    } catch (_) {
      code = undefined;
    }
    if (typeof code !== 'string' || !code) return { json: failure('FAILED', '微信授权失败') };
    return outsideSignIn(ctx, '微信', code);
  }));

  // Test hooks: the last SMS code sent to a phone, and the code of the
  // captcha bound to the caller's cookie.
  router.get('__test/sms', (ctx) => {
    const sent = people(ctx.state).sms.get(ctx.query.get('phone'));
    return { json: success(sent ? { code: sent.code, purpose: sent.purpose } : {}) };
  });
  router.get('__test/captcha', (ctx) => ({ json: success({ code: captchaOf(ctx) || '' }) }));
  // Test hook: a token for a seeded user, as a completed sign-in would give.
  router.post('__test/sign-in', (ctx) => {
    const user = people(ctx.state).users.get(Number(ctx.query.get('userId')));
    if (!user) return { json: failure('FAILED', 'no such user') };
    return { json: signIn(ctx, user) };
  });
}

module.exports = { install };
