'use strict';
// The web pages of the platform as the app's web screen sees them.
//
//   GET  /v1/cross/redirect?id=<token>&returnUrl=<page>
//        A browser route: the token's user becomes the session (a cookie),
//        then a 302 to returnUrl, which must be on this server's own origin
//        (else 400). Without "id" the session is cleared.
//   GET  /h5/<page>[?qvuid=<user id>][&frame=outside]
//        Pages that show the session's user and use every bridge link of
//        the app's script object ("qvJsObj"); "user" names the page's
//        subject in "qvuid"; "long" is a tall page for scrolling. With
//        frame=outside the page holds the outside site (its "qvuid" set) in
//        a child frame, id "outside", which clicks its own elements by the
//        ids posted to it; once it listens the page's body has
//        data-outside="ready".
//   GET  /settlement/w-index  the mobile site's wallet: the session user's balance
//   GET  __test/web/log    what reached the redirect and the pages
//   GET  __test/outside/log what reached the outside site (services/outside-site.js)
//   POST __test/web/clear   forgets both logs
const crypto = require('node:crypto');
const { success } = require('../lib/envelope');
const { people, cookies } = require('../lib/accounts');

const SESSION_COOKIE = 'qvsession';

function webState(state) {
  if (!state.web) state.web = { sessions: new Map(), log: [] };
  return state.web;
}

function record(state, entry) {
  const web = webState(state);
  web.log.push({ ...entry, at: Date.now() });
  if (web.log.length > 1000) web.log.splice(0, web.log.length - 500);
}

function sessionUser(ctx) {
  const sid = cookies(ctx)[SESSION_COOKIE];
  const userId = sid ? webState(ctx.state).sessions.get(sid) : undefined;
  return userId ? people(ctx.state).users.get(userId) || null : null;
}

function escapeHtml(text) {
  return String(text).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' }[c]));
}

function ownOrigin(ctx) {
  return `http://${ctx.req.headers.host || ''}`;
}

function redirect(ctx) {
  const returnUrl = ctx.query.get('returnUrl') || '';
  let target;
  try {
    target = new URL(returnUrl);
  } catch (_) {
    target = null;
  }
  const id = ctx.query.get('id');
  const sameOrigin = target && target.origin === ownOrigin(ctx);
  record(ctx.state, { kind: 'redirect', hasId: id !== null, idKnown: false, returnUrl, accepted: !!sameOrigin });
  if (!sameOrigin) return { status: 400, body: 'returnUrl must be a page of this platform', contentType: 'text/plain' };
  const headers = { Location: target.href, 'Cache-Control': 'no-store' };
  const entry = id ? ctx.state.tokens.valid(id) : undefined;
  if (entry && entry.userId) {
    const sid = crypto.randomBytes(16).toString('hex');
    webState(ctx.state).sessions.set(sid, entry.userId);
    headers['Set-Cookie'] = `${SESSION_COOKIE}=${sid}; Path=/; HttpOnly`;
    webState(ctx.state).log[webState(ctx.state).log.length - 1].idKnown = true;
  } else {
    headers['Set-Cookie'] = `${SESSION_COOKIE}=; Path=/; Max-Age=0`;
  }
  return { status: 302, body: '', contentType: 'text/plain', headers };
}

function bridgeButtons(image) {
  const share = JSON.stringify({ title: '站内分享', content: '来看看', image });
  return `
<div id="bridge">
<button id="share" onclick='qvJsObj.setShareData(${JSON.stringify(share)})'>分享</button>
<button id="fanswall" onclick="qvJsObj.goFanswall()">粉丝墙</button>
<button id="publish" onclick="qvJsObj.goToShow()">发布</button>
<button id="close" onclick="qvJsObj.webViewClose()">关闭</button>
<button id="recharge" onclick="qvJsObj.jumpToRecharge()">充值</button>
<a id="room" href="quenvar://room/123?rt=8">房间</a>
<a id="qvroom" href="qv://room/77">房间二</a>
</div>`;
}

function page(ctx) {
  const name = ctx.params.page;
  const user = sessionUser(ctx);
  const qvuid = ctx.query.get('qvuid') || '';
  record(ctx.state, { kind: 'page', page: name, user: user ? user.id : null, qvuid, query: ctx.url.search });
  const who = user ? `${escapeHtml(user.nickName)}(${user.id})` : '游客';
  const outside = ctx.query.get('frame') === 'outside' && ctx.state.hosts && ctx.state.hosts.outside;
  const frame = outside
    ? `<iframe id="outside" src="${escapeHtml(outside)}page?qvuid=10003" style="width:300px;height:200px"></iframe>
<script>window.addEventListener('message', function (e) { if (e.data === 'outside-ready') document.body.dataset.outside = 'ready'; });</script>`
    : '';
  const image = `${ownOrigin(ctx)}/img/cover/7.png?w=120&h=120`;
  const tall = name === 'long'
    ? Array.from({ length: 400 }, (_, i) => `<p style="height:40px;margin:0;background:hsl(${(i * 37) % 360},60%,80%)">第${i + 1}行</p>`).join('')
    : '';
  const html = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>${escapeHtml(name)}</title></head>
<body style="margin:0;font-family:sans-serif;background:#fafafa">
<h1 id="user" style="margin:0;padding:12px;background:#ffd855">${who}</h1>
<p id="subject">${escapeHtml(qvuid)}</p>
${bridgeButtons(image)}
${frame}
${tall}
</body></html>`;
  return { body: html, contentType: 'text/html; charset=utf-8', headers: { 'Cache-Control': 'no-store' } };
}

// The live house's event page: it records who opened it with what, and links
// to sign-in, to a room and to an outside page.
function eventPage(ctx) {
  const user = sessionUser(ctx);
  record(ctx.state, { page: 'lh/event/page', query: Object.fromEntries(ctx.query), userId: user ? user.id : null });
  const name = user ? escapeHtml(user.nickName) : '游客';
  const html = `<!doctype html><html><head><meta charset="utf-8"><title>周末活动</title></head>
<body style="font-size:28px"><h1>周末现场活动</h1><p id="who">${name}</p>
<p><a id="login" href="qv://startLogin">登录参加</a></p>
<p><a id="room" href="qv://room/20001">去看星光小鹿</a></p>
<p><a id="outside" href="http://127.0.0.2:9/outside">外面的页面</a></p></body></html>`;
  return { body: html, contentType: 'text/html; charset=utf-8' };
}

// The mobile site's wallet page: the session user's coins.
function walletPage(ctx) {
  const user = sessionUser(ctx);
  record(ctx.state, { kind: 'page', page: 'settlement/w-index', user: user ? user.id : null, query: ctx.url.search });
  const body = user
    ? `<h1 id="user">${escapeHtml(user.nickName)}</h1><p id="balance">余额 ${Number(user.coins) || 0} 星币</p>`
    : '<p id="balance">请先登录</p>';
  const html = `<!doctype html><html><head><meta charset="utf-8"><title>钱包</title></head>
<body style="font-size:28px">${body}</body></html>`;
  return { body: html, contentType: 'text/html; charset=utf-8', headers: { 'Cache-Control': 'no-store' } };
}

function install(router, state) {
  router.get('lh/event/page', eventPage);
  router.get('v1/cross/redirect', redirect);
  router.get('h5/:page', page);
  router.get('settlement/w-index', walletPage);
  router.get('__test/web/log', () => ({ json: success({ log: webState(state).log }) }));
  router.get('__test/outside/log', () => ({ json: success({ log: (state.outside || { log: [] }).log }) }));
  router.post('__test/web/clear', () => {
    if (state.outside) state.outside.log = [];
    webState(state).log = [];
    return { json: success({}) };
  });
}

module.exports = { install };
