'use strict';
// Account endpoints: image captcha (bound to a cookie), SMS codes for sign-up,
// password recovery and phone binding, password reset, phone binding, sign-in
// by phone and password, phone sign-up, the outside-platform sign-ins (only
// with grants the simulator issued) and the black list.
// SMS codes are written to stderr and readable by tests at "__test/sms".
// Passwords are kept only as salted scrypt hashes of the client's digest.
const crypto = require('node:crypto');
const { success, failure } = require('../lib/envelope');
const { captchaPng } = require('../lib/png');
const {
  people, issueUserToken, authed, cookies, params, newUser, userByPhone,
} = require('../lib/accounts');
const { hashPassword, verifyPassword } = require('../lib/passwords');
const simulator = require('../lib/simulator');
const { takeFixedCode } = require('../lib/fixed-codes');

const CAPTCHA_COOKIE = 'qv_captcha';
const SMS_WAIT_SECONDS = 60;
// Wrong passwords for one account before a sign-in needs the image captcha.
const FREE_LOGIN_TRIES = 3;

function captchaOf(ctx) {
  const sid = cookies(ctx)[CAPTCHA_COOKIE];
  return sid ? people(ctx.state).captchas.get(sid) : undefined;
}

// The typed captcha text must match the picture bound to the caller's cookie;
// a captcha is good for one try. Without a picture (or without a text) the
// caller needs one first; a wrong text is CAPTCHA_WRONG.
function checkCaptcha(ctx, typed) {
  const sid = cookies(ctx)[CAPTCHA_COOKIE];
  const expected = captchaOf(ctx);
  if (sid) people(ctx.state).captchas.delete(sid);
  if (!expected || !typed) return failure('CAPTCHA_INNEED', '请输入图形验证码');
  if (typed !== expected) return failure('CAPTCHA_WRONG', '图形验证码错误');
  return null;
}

function sendSms(ctx, phone, purpose) {
  const code = takeFixedCode(ctx.state, 'sms') || String(crypto.randomInt(0, 1000000)).padStart(6, '0');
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
  if (!entry.zbtk) entry.zbtk = crypto.randomBytes(8).toString('hex');
  return success({ token: entry.token, secretKey: entry.secretKey, zbtk: entry.zbtk, userId: String(user.id) });
}

// The Base64 JSON "token" parameter of the outside sign-ins; null when unreadable.
function outsideGrant(ctx) {
  try {
    const value = JSON.parse(Buffer.from(params(ctx).token || '', 'base64').toString('utf8'));
    return value && typeof value === 'object' && !Array.isArray(value) ? value : null;
  } catch (_) {
    return null;
  }
}

function install(router, state) {
  people(state);

  router.get('v1/captcha/get', (ctx) => {
    const code = takeFixedCode(ctx.state, 'captcha') || String(crypto.randomInt(0, 10000)).padStart(4, '0');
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
    user.password = hashPassword(pwd);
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

  // Phone and password. The digest is read from the signed query, where the
  // MAC covers it. Unknown phones and wrong passwords get the same answer.
  router.post('v1/login', authed((ctx) => {
    const p = params(ctx);
    const account = typeof p.userName === 'string' ? p.userName : '';
    const digest = ctx.query.get('password');
    const world = people(ctx.state);
    const failures = world.loginFailures.get(account) || 0;
    // What the request carried (never the values), for tests.
    world.lastLogin = {
      captcha: p.captcha !== undefined, cookie: Boolean(cookies(ctx)[CAPTCHA_COOKIE]),
      passwordInQuery: typeof digest === 'string' && /^[0-9a-f]{32}$/.test(digest),
    };
    if (failures >= FREE_LOGIN_TRIES) {
      const refusal = checkCaptcha(ctx, p.captcha);
      if (refusal) return { json: refusal };
    }
    const user = account ? userByPhone(ctx.state, account) : null;
    if (!user || !verifyPassword(user.password, digest)) {
      world.loginFailures.set(account, failures + 1);
      return { json: failure('LOGIN_FAILED', '账号或密码错误') };
    }
    world.loginFailures.delete(account);
    world.lastLogin.userId = user.id;
    return { json: signIn(ctx, user) };
  }));

  // Phone sign-up with the SMS code of purpose register.
  router.post('v1/register/m', authed((ctx) => {
    const p = params(ctx);
    const digest = ctx.query.get('password');
    if (!validPhone(p.tel)) return { json: failure('PHONE_INVALID', '请输入正确的手机号') };
    if (typeof digest !== 'string' || !/^[0-9a-f]{32}$/.test(digest)) {
      return { json: failure('PWD_INVALID', '密码格式错误') };
    }
    if (userByPhone(ctx.state, p.tel)) return { json: failure('PHONE_EXIST', '该手机号已注册') };
    if (!takeSms(ctx, p.tel, p.captcha, 'register')) return { json: failure('SMS_CODE_ERROR', '短信验证码错误') };
    const user = newUser(ctx.state, { nickName: `用户${p.tel.slice(-4)}`, phone: p.tel, password: digest });
    return { json: signIn(ctx, user) };
  }));

  // Outside sign-ins: only grants the simulator issued, each once, one
  // account per simulated person and platform.
  function outsideSignIn(ctx, platform, person) {
    if (!person) return { json: failure('AUTH_FAILED', '授权失败') };
    const accounts = simulator.sim(ctx.state).accounts;
    const key = `${platform}:${person}`;
    let user = accounts.has(key) ? people(ctx.state).users.get(accounts.get(key)) : null;
    if (!user) {
      user = newUser(ctx.state, { nickName: `${platform}用户${person}` });
      accounts.set(key, user.id);
    }
    return { json: signIn(ctx, user) };
  }
  router.post('v1/login/wechat', authed((ctx) => {
    const grant = outsideGrant(ctx);
    return outsideSignIn(ctx, '微信', grant && simulator.takeWechatCode(ctx.state, grant.code));
  }));
  router.post('v1/login/qq', authed((ctx) => {
    const grant = outsideGrant(ctx);
    return outsideSignIn(ctx, 'QQ', grant && simulator.takeQQToken(ctx.state, grant.access_token, grant.openid));
  }));
  router.post('v1/login/wb', authed((ctx) => {
    const grant = outsideGrant(ctx);
    return outsideSignIn(ctx, '微博', grant && simulator.takeWeiboToken(ctx.state, grant.access_token, grant.uid));
  }));

  // The black list. The acting user is the token's; a "userId" naming
  // anybody else is refused.
  function blockTarget(ctx) {
    const p = params(ctx);
    if (p.userId !== undefined && p.userId !== '' && String(p.userId) !== String(ctx.user.id)) {
      return { refusal: failure('NO_PERMIT', '无权操作') };
    }
    const targetId = Number(p.targetUser);
    if (!Number.isInteger(targetId) || !people(ctx.state).users.has(targetId)) {
      return { refusal: failure('USER_NOT_EXIST', '用户不存在') };
    }
    if (targetId === ctx.user.id) return { refusal: failure('FAILED', '不能拉黑自己') };
    return { targetId };
  }
  router.post('v1/fan/black/add', authed((ctx) => {
    const { refusal, targetId } = blockTarget(ctx);
    if (refusal) return { json: refusal };
    if (!ctx.user.blocks.includes(targetId)) ctx.user.blocks.push(targetId);
    ctx.user.follows = ctx.user.follows.filter((id) => id !== targetId);
    return { json: success({ targetUser: String(targetId) }) };
  }, { login: true }));
  router.post('v1/fan/black/delete', authed((ctx) => {
    const { refusal, targetId } = blockTarget(ctx);
    if (refusal) return { json: refusal };
    ctx.user.blocks = ctx.user.blocks.filter((id) => id !== targetId);
    return { json: success({ targetUser: String(targetId) }) };
  }, { login: true }));

  // Test hooks: the next "v1/user/get" fails; a user's black list and follows.
  router.post('__test/account/fail-user-get', (ctx) => {
    people(ctx.state).failNextUserGet = ctx.query.get('on') !== '0';
    return { json: success({}) };
  });
  router.get('__test/account/last-login', (ctx) => ({ json: success(people(ctx.state).lastLogin || {}) }));
  router.get('__test/account/relations', (ctx) => {
    const user = people(ctx.state).users.get(Number(ctx.query.get('userId')));
    if (!user) return { json: failure('FAILED', 'no such user') };
    return { json: success({ blocks: [...user.blocks], follows: [...user.follows] }) };
  });
  router.post('__test/account/follow', (ctx) => {
    const world = people(ctx.state);
    const user = world.users.get(Number(ctx.query.get('userId')));
    const target = Number(ctx.query.get('targetUser'));
    if (!user || !world.users.has(target)) return { json: failure('FAILED', 'no such user') };
    // "on=0" takes the follow back (tests that start from a stranger).
    if (ctx.query.get('on') === '0') user.follows = user.follows.filter((id) => Number(id) !== target);
    else if (!user.follows.includes(target)) user.follows.push(target);
    return { json: success({}) };
  });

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
