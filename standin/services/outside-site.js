'use strict';
// A site outside the platform, on its own loopback port: the app's web screen
// must load it directly, send it no token and honour none of its bridge
// calls. Every request is recorded with what would betray a sign-in (the
// query, the cookies, the referrer), readable at "__test/outside/log" of the
// main server. Announced as state.hosts.outside.
const http = require('node:http');

const OUTSIDE_HOST = '127.0.0.2';

function outsidePage() {
  const share = JSON.stringify({ title: 'outside', content: 'x', image: 'http://127.0.0.1:1/none.png' });
  return `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>outside</title></head>
<body style="margin:0;background:#dfe">
<h1 id="site">outside</h1>
<button id="share" onclick='window.location.href = "qv://js?json=" + encodeURIComponent(${JSON.stringify(share)})'>share</button>
<button id="recharge" onclick="window.location.href = 'qv://jumpToRechargeJs'">recharge</button>
<button id="close" onclick="window.location.href = 'qv://closeIdentifyJs'">close</button>
<button id="publish" onclick="window.location.href = 'qv://publishJs'">publish</button>
<a id="room" href="quenvar://room/9?rt=8">room</a>
<script>
  // In a platform page's frame: the page posts the id of what to click, or
  // "after" for a plain load that shows the earlier clicks were handled.
  window.addEventListener('message', function (event) {
    if (event.data === 'after') { window.location.href = '/after'; return; }
    var target = document.getElementById(String(event.data));
    if (target) target.click();
  });
  if (window.parent !== window) window.parent.postMessage('outside-ready', '*');
  // Whatever the app's script object offers, the site tries it too.
  window.addEventListener('load', function () {
    document.title = typeof qvJsObj === 'undefined' ? 'outside' : 'outside+bridge';
  });
</script>
</body></html>`;
}

async function start({ state, server }) {
  state.outside = { log: [] };
  const site = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://outside');
    state.outside.log.push({
      method: req.method, path: url.pathname, query: url.search, cookie: req.headers.cookie || '',
      referer: req.headers.referer || '', userAgent: req.headers['user-agent'] || '', at: Date.now(),
    });
    if (state.outside.log.length > 1000) state.outside.log.splice(0, 500);
    const body = Buffer.from(url.pathname === '/favicon.ico' ? '' : outsidePage());
    res.writeHead(url.pathname === '/favicon.ico' ? 404 : 200,
      { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': body.length });
    res.end(body);
  });
  // Another loopback address: another host, so the platform's cookies (kept
  // per host, whatever the port) never reach it.
  await new Promise((resolve) => site.listen(0, OUTSIDE_HOST, resolve));
  state.hosts = state.hosts || {};
  state.hosts.outside = `http://${OUTSIDE_HOST}:${site.address().port}/`;
  server.on('close', () => site.close());
  return () => new Promise((resolve) => { site.closeAllConnections(); site.close(() => resolve()); });
}

module.exports = { start };
