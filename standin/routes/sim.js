'use strict';
// The outside-platform simulator, served under "sim/": it plays WeChat, QQ
// and Weibo for the app's sign-ins, and WeChat Pay and Alipay for payment
// results. The app names its link socket in each request; the simulator
// answers there the way the other app would: the app goes to the background,
// comes back, and receives the callback link.
//
// Outcomes come from "__test/sim/next" (tests) or the page "sim/" (people),
// first queued, first played; without one an authorisation succeeds.
// "__test/sim/log" lists the traffic.
const net = require('node:net');
const { success, failure } = require('../lib/envelope');
const { params } = require('../lib/accounts');
const simulator = require('../lib/simulator');

// "deferred" is the store's; "processing" and "unpaid-success" the payment apps'.
const OUTCOMES = ['success', 'cancel', 'error', 'no-network', 'empty-token', 'silent', 'delay', 'deferred',
  'processing', 'unpaid-success'];
const SOURCES = { wechat: 'com.tencent.xin', qq: 'com.tencent.mqq', weibo: 'com.sina.weibo', alipay: 'com.alipay.iphoneclient' };
const MAX_DELAY_MS = 60 * 1000;

function jsonBody(ctx) {
  if (!ctx.body || !ctx.body.length) return {};
  try {
    const value = JSON.parse(ctx.body.toString('utf8'));
    return value && typeof value === 'object' && !Array.isArray(value) ? value : {};
  } catch (_) {
    return {};
  }
}

// Writes the lines on one connection and resolves once the app closed it
// (or the connection failed: the app is gone).
function deliver(state, socketPath, messages) {
  return new Promise((resolve) => {
    if (typeof socketPath !== 'string' || !socketPath) {
      simulator.record(state, { kind: 'error', detail: 'no socket to answer on' });
      resolve(false);
      return;
    }
    const connection = net.createConnection(socketPath);
    let ok = true;
    connection.on('connect', () => {
      connection.end(messages.map((message) => `${JSON.stringify(message)}\n`).join(''));
    });
    // The app answers each line; read the answers so the close can arrive.
    connection.resume();
    connection.on('error', (err) => {
      ok = false;
      simulator.record(state, { kind: 'error', detail: `socket: ${err.code || err.message}` });
    });
    connection.on('close', () => {
      if (ok) for (const message of messages) simulator.record(state, { kind: 'sent', ...message });
      resolve(ok);
    });
  });
}

const wait = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });

function takeOutcome(state, platform) {
  const world = simulator.sim(state);
  const at = world.next.findIndex((entry) => !entry.platform || entry.platform === platform);
  if (at < 0) return { outcome: 'success', person: 'alice', delayMs: 0 };
  return world.next.splice(at, 1)[0];
}

function query(fields) {
  return Object.entries(fields).map(([k, v]) => `${k}=${encodeURIComponent(v)}`).join('&');
}

// The callback link of an outcome, or null when the outcome sends none.
function wechatLink(state, plan, request) {
  const world = simulator.sim(state);
  const scheme = request.appId || world.ids.wechatLoginAppId;
  const fields = { errCode: 0, errStr: '', state: request.state || '', code: '' };
  if (plan.outcome === 'cancel') Object.assign(fields, { errCode: -2, errStr: '用户取消' });
  else if (plan.outcome === 'error') Object.assign(fields, { errCode: plan.errCode || -4, errStr: '授权被拒绝' });
  else fields.code = simulator.issueWechatCode(state, plan.person, request.appId);
  if (plan.state !== undefined) fields.state = plan.state;
  return `${scheme}://oauth?${query(fields)}`;
}

// QQ and Weibo send back the state of the request they answer (or a
// queued other one, as a link made for another request would carry).
const answeredState = (plan, request) => (plan.state !== undefined ? plan.state : request.state || '');

function qqLink(state, plan, request) {
  const scheme = `tencent${simulator.sim(state).ids.qqAppId}`;
  if (plan.outcome === 'cancel') return `${scheme}://qzapp/auth/cancel`;
  if (plan.outcome === 'error') return `${scheme}://qzapp/auth/failed`;
  if (plan.outcome === 'no-network') return `${scheme}://qzapp/auth/nonetwork`;
  const grant = simulator.issueQQToken(state, plan.person);
  const token = plan.outcome === 'empty-token' ? '' : grant.token;
  return `${scheme}://qzapp/auth?${query({
    access_token: token, expires_in: grant.expiresIn, openid: grant.openid, state: answeredState(plan, request),
  })}`;
}

function weiboLink(state, plan, request) {
  const scheme = `wb${simulator.sim(state).ids.weiboAppKey}`;
  if (plan.outcome === 'cancel') return `${scheme}://response?${query({ type: 'auth', statusCode: -1 })}`;
  if (plan.outcome === 'error') {
    return `${scheme}://response?${query({ type: 'auth', statusCode: plan.errCode || -3 })}`;
  }
  const grant = simulator.issueWeiboToken(state, plan.person);
  return `${scheme}://response?${query({
    type: 'auth', statusCode: 0, access_token: grant.token, expires_in: grant.expiresIn, uid: grant.uid,
    state: answeredState(plan, request),
  })}`;
}

// Plays an authorisation: background, then the outcome.
async function play(state, platform, socketPath, linkOf) {
  const plan = takeOutcome(state, platform);
  const url = linkOf(plan);
  const source = SOURCES[platform];
  await deliver(state, socketPath, [{ event: 'background' }]);
  if (plan.outcome === 'silent') {
    await deliver(state, socketPath, [{ event: 'foreground' }, { event: 'active' }]);
  } else if (plan.delayMs > 0) {
    await deliver(state, socketPath, [{ event: 'foreground' }, { event: 'active' }]);
    await wait(plan.delayMs);
    await deliver(state, socketPath, [{ url, source }]);
  } else {
    await deliver(state, socketPath, [{ event: 'foreground' }, { url, source }, { event: 'active' }]);
  }
}

function authRoute(router, platform, linkOf) {
  router.post(`sim/${platform}/auth`, (ctx) => {
    const request = jsonBody(ctx);
    const world = simulator.sim(ctx.state);
    if (typeof request.socket === 'string' && request.socket) world.lastSocket = request.socket;
    simulator.record(ctx.state, {
      kind: 'request', platform, appId: request.appId || '', scope: request.scope || '',
    });
    const socketPath = request.socket || world.lastSocket;
    play(ctx.state, platform, socketPath, (plan) => linkOf(ctx.state, plan, request)).catch((err) => {
      simulator.record(ctx.state, { kind: 'error', detail: String(err.message || err) });
    });
    return { json: success({ accepted: true }) };
  });
}

function page(state) {
  const world = simulator.sim(state);
  const options = OUTCOMES.map((o) => `<option>${o}</option>`).join('');
  const queued = world.next.map((n) => `<li>${n.platform || 'any'}: ${n.outcome}</li>`).join('');
  return `<!doctype html><meta charset="utf-8"><title>outside-platform simulator</title>
<h1>Outside-platform simulator</h1>
<p>The next authorisation (WeChat, QQ, Weibo) plays the first queued outcome; with none it succeeds.</p>
<form method="post" action="../__test/sim/next">
<label>platform <select name="platform"><option value="">any</option><option>wechat</option><option>qq</option><option>weibo</option><option>store</option><option>alipay</option><option>wechat-pay</option></select></label>
<label>outcome <select name="outcome">${options}</select></label>
<label>delay (s) <input name="delay" value="0" size="4"></label>
<label>person <input name="person" value="alice" size="10"></label>
<input type="hidden" name="page" value="1"><button>queue</button></form>
<h2>Queued</h2><ul>${queued || '<li>nothing: success</li>'}</ul>
<p><a href="../__test/sim/log">traffic</a></p>`;
}

function install(router, state) {
  simulator.sim(state);
  authRoute(router, 'wechat', wechatLink);
  authRoute(router, 'qq', qqLink);
  authRoute(router, 'weibo', weiboLink);

  router.get('sim/', (ctx) => ({ body: page(ctx.state), contentType: 'text/html; charset=utf-8' }));
  router.get('sim', (ctx) => ({ status: 302, headers: { Location: '/sim/' }, body: '' }));

  // Queues an outcome: platform (wechat|qq|weibo|store|alipay|wechat-pay, any when absent), outcome,
  // delay (seconds after "active" before the link), person, errCode, state
  // (a state to send back instead of the app's).
  router.post('__test/sim/next', (ctx) => {
    const p = { ...params(ctx), ...jsonBody(ctx) };
    let outcome = p.outcome || 'success';
    if (!OUTCOMES.includes(outcome)) return { json: failure('FAILED', `unknown outcome ${outcome}`) };
    const delayMs = Math.min(MAX_DELAY_MS, Math.max(0, Math.round(Number(p.delay || 0) * 1000))) || 0;
    if (outcome === 'delay') outcome = 'success';
    const entry = { platform: p.platform || '', outcome, delayMs, person: p.person || 'alice' };
    if (p.errCode !== undefined && p.errCode !== '') entry.errCode = Number(p.errCode);
    if (p.state !== undefined) entry.state = String(p.state);
    simulator.sim(ctx.state).next.push(entry);
    if (p.page) {
      return { status: 303, headers: { Location: '/sim/' }, body: '' };
    }
    return { json: success({ queued: simulator.sim(ctx.state).next.length }) };
  });
  router.post('__test/sim/reset', (ctx) => {
    const world = simulator.sim(ctx.state);
    world.next = [];
    world.log = [];
    return { json: success({}) };
  });
  router.get('__test/sim/log', (ctx) => ({ json: success({ log: simulator.sim(ctx.state).log }) }));
  // How many requests reached the stand-in outside its test hooks (to show
  // that something sent nothing).
  router.get('__test/requests/app', (ctx) => ({
    json: success({ count: ctx.state.log.filter((entry) => !entry.path.startsWith('__test/')).length }),
  }));

  // Payment results: a WeChat Pay response with errCode, an Alipay result.
  router.post('__test/sim/wechat-pay', async (ctx) => {
    const world = simulator.sim(ctx.state);
    const socketPath = ctx.query.get('socket') || world.lastSocket;
    const errCode = ctx.query.get('errCode') || '0';
    const url = `${world.ids.wechatAppId}://pay/?${query({ errCode, returnKey: '' })}`;
    const ok = await deliver(ctx.state, socketPath, [{ url, source: SOURCES.wechat }]);
    return { json: ok ? success({ url }) : failure('FAILED', 'the app could not be reached') };
  });
  router.post('__test/sim/alipay', async (ctx) => {
    const world = simulator.sim(ctx.state);
    const socketPath = ctx.query.get('socket') || world.lastSocket;
    const resultStatus = ctx.query.get('resultStatus') || '9000';
    const url = `ravurizez://safepay/?${query({ resultStatus, memo: '' })}`;
    const ok = await deliver(ctx.state, socketPath, [{ url, source: SOURCES.alipay }]);
    return { json: ok ? success({ url }) : failure('FAILED', 'the app could not be reached') };
  });
  // Issues grants directly, for tests of the sign-in routes.
  router.post('__test/sim/grant', (ctx) => {
    const platform = ctx.query.get('platform');
    const person = ctx.query.get('person') || 'alice';
    const world = simulator.sim(ctx.state);
    if (platform === 'wechat') {
      const appId = ctx.query.get('appId') || world.ids.wechatLoginAppId;
      return { json: success({ code: simulator.issueWechatCode(ctx.state, person, appId) }) };
    }
    if (platform === 'qq') return { json: success(simulator.issueQQToken(ctx.state, person)) };
    if (platform === 'weibo') return { json: success(simulator.issueWeiboToken(ctx.state, person)) };
    return { json: failure('FAILED', 'unknown platform') };
  });
}

module.exports = {
  install, deliver, takeOutcome, query, jsonBody, SOURCES,
};
