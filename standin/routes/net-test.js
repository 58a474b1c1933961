'use strict';
// Test-only endpoints of the request layer: the version-upgrade switch, user
// tokens, signed echoes, stalls and replies of every shape the client must
// survive. Nothing of the app calls them.
const { success, failure, envelope } = require('../lib/envelope');
const { signed } = require('../lib/signature');

function readJson(body) {
  if (!body || body.length === 0) return {};
  try {
    return JSON.parse(body.toString('utf8'));
  } catch (_) {
    return {};
  }
}

function echo(ctx) {
  return {
    json: success({
      method: ctx.req.method,
      query: Object.fromEntries(ctx.query),
      body: ctx.body.toString('utf8'),
      contentType: ctx.req.headers['content-type'] || '',
      cookie: ctx.req.headers.cookie || '',
      userAgent: ctx.req.headers['user-agent'] || '',
      info: ctx.req.headers.info || '',
      userId: ctx.auth ? ctx.auth.userId : null,
      tourist: ctx.auth ? ctx.auth.tourist : null,
    }),
  };
}

const PNG_BYTES = Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex');

const replies = {
  empty: () => ({ body: '', contentType: 'application/json' }),
  html: () => ({ body: '<html><body>busy</body></html>', contentType: 'text/html' }),
  'no-envelope': () => ({ json: { a: 1 } }),
  'bare-json': () => ({ body: '{"host":"127.0.0.1:1"}', contentType: 'text/plain' }),
  array: () => ({ json: [1, 2] }),
  message: () => ({ json: { response: { code: 'SUCCESS', message: '已保存' } } }),
  number: () => ({ json: { response: { code: 'SUCCESS', message: '余额', data: 42 } } }),
  'code-zero': () => ({ json: { response: { code: 0, message: '出错了', data: {} } } }),
  failed: () => ({ json: failure('FAILED', '操作失败') }),
  'status-500': () => ({ status: 500, body: 'oops', contentType: 'text/plain' }),
  'status-404-envelope': () => ({ status: 404, json: success({ ok: true }) }),
  captcha: () => ({ body: PNG_BYTES, contentType: 'image/png', headers: { 'Set-Cookie': 'cid=abc123; Path=/' } }),
  'captcha-no-cookie': () => ({ body: PNG_BYTES, contentType: 'image/png' }),
};

// A JSON success reply of `bytes` bytes (or never ending), written as the
// client reads it; stops when the client hangs up.
function bigReply(bytes, { declare, endless }) {
  const head = Buffer.from('{"response":{"code":"SUCCESS","data":"');
  const tail = Buffer.from('"}}');
  const chunk = Buffer.alloc(64 * 1024, 'x');
  return (res) => {
    const headers = { 'Content-Type': 'application/json; charset=utf-8' };
    if (declare && !endless) headers['Content-Length'] = bytes;
    res.writeHead(200, headers);
    let left = Math.max(0, bytes - head.length - tail.length);
    let closed = false;
    res.on('close', () => { closed = true; });
    res.write(head);
    const pump = () => {
      while (!closed && (endless || left > 0)) {
        const part = endless || left >= chunk.length ? chunk : chunk.subarray(0, left);
        if (!endless) left -= part.length;
        if (!res.write(part)) {
          res.once('drain', pump);
          return;
        }
      }
      if (!closed) res.end(tail);
    };
    pump();
  };
}

function install(router, state) {
  // Large replies: ?bytes=N (whole reply size), declare=0 leaves out
  // Content-Length, endless=1 never stops.
  router.get('__test/net/big', (ctx) => {
    const bytes = Math.min(Number(ctx.query.get('bytes') || 0), 2 ** 31);
    return { stream: bigReply(bytes, { declare: ctx.query.get('declare') !== '0', endless: ctx.query.get('endless') === '1' }) };
  });

  // How many requests for a path have arrived so far.
  router.get('__test/net/arrivals', (ctx) => {
    const path = ctx.query.get('path') || '';
    return { json: success({ count: state.log.filter((entry) => entry.path === path).length }) };
  });

  router.post('__test/version-upgrade', (ctx) => {
    const request = readJson(ctx.body);
    if (request.on === false || ctx.query.get('on') === '0') {
      state.versionUpgrade = null;
    } else {
      state.versionUpgrade = {
        message: request.message || '发现新版本',
        data: request.data || { link: 'http://127.0.0.1/app', version: '9.9.9', tactics: 2 },
      };
    }
    return { json: success({ on: Boolean(state.versionUpgrade) }) };
  });

  router.post('__test/net/user-token', (ctx) => {
    const userId = Number(ctx.query.get('userId') || 10001);
    const ttl = ctx.query.get('ttlMs');
    const entry = state.tokens.issueUser(userId, ttl ? { ttlMs: Number(ttl) } : {});
    return { json: success({ token: entry.token, secretKey: entry.secretKey, userId: entry.userId }) };
  });

  router.post('__test/net/expire-token', (ctx) => {
    const ok = state.tokens.expire(ctx.query.get('token') || '');
    return { json: ok ? success({}) : failure('FAILED', 'unknown token') };
  });

  router.get('__test/net/signed-echo', signed({ numeric: ['page'] }, echo));
  router.post('__test/net/signed-echo', signed({ numeric: ['page'] }, echo));
  router.get('__test/net/user-echo', signed({ user: true }, echo));
  router.get('__test/net/echo', (ctx) => echo({ ...ctx, auth: null }));
  router.post('__test/net/echo', (ctx) => echo({ ...ctx, auth: null }));

  // A stall of ?ms, or one ?hold=KEY answered only when a test releases that
  // key (or after a minute): a test that must act while a request is in
  // flight then races no clock.
  const held = new Map();
  router.get('__test/net/stall', async (ctx) => {
    const hold = ctx.query.get('hold');
    if (hold) {
      await new Promise((resolve) => {
        const waiting = held.get(hold) || new Set();
        const release = () => {
          clearTimeout(timer);
          waiting.delete(release);
          if (waiting.size === 0 && held.get(hold) === waiting) held.delete(hold);
          resolve();
        };
        const timer = setTimeout(release, 60000);
        waiting.add(release);
        held.set(hold, waiting);
      });
      return { json: success({ released: hold }) };
    }
    const ms = Math.min(Number(ctx.query.get('ms') || 5000), 60000);
    await new Promise((resolve) => setTimeout(resolve, ms));
    return { json: success({ stalled: ms }) };
  });
  router.post('__test/net/release', (ctx) => {
    const waiting = [...(held.get(ctx.query.get('hold') || '') || [])];
    waiting.forEach((release) => release());
    return { json: success({ released: waiting.length }) };
  });

  router.get('__test/net/reply', (ctx) => {
    const make = replies[ctx.query.get('kind')];
    return make ? make() : { json: envelope('FAILED', 'unknown kind', {}) };
  });

  router.get('__test/net/signatures', () => ({ json: success({ checks: state.signatureLog || [] }) }));
  router.post('__test/net/reset', () => {
    state.signatureLog = [];
    state.versionUpgrade = null;
    return { json: success({}) };
  });
}

module.exports = { install };
