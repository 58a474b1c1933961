'use strict';
const http = require('node:http');
const { Router } = require('./router');
const { TokenStore } = require('./tokens');
const { success, failure } = require('./envelope');
const { Faults } = require('./faults');

const fs = require('node:fs');
const path = require('node:path');

// Every file under routes/ installs its endpoints; one file per feature.
function loadModules(folder) {
  const dir = path.join(__dirname, '..', folder);
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir)
    .filter((name) => name.endsWith('.js'))
    .sort()
    .map((name) => require(path.join(dir, name)));
}

const routeModules = loadModules('routes');

function createState() {
  return { tokens: new TokenStore(), log: [], faults: new Faults() };
}

function readBody(req, limit = 16 * 1024 * 1024) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > limit) {
        reject(new Error('body too large'));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

function send(res, status, reply) {
  if (reply.stream) {
    reply.stream(res);
    return;
  }
  if (reply.json !== undefined) {
    const body = Buffer.from(JSON.stringify(reply.json));
    res.writeHead(status, {
      'Content-Type': reply.contentType || 'application/json; charset=utf-8',
      'Content-Length': body.length,
      ...(reply.headers || {}),
    });
    res.end(body);
    return;
  }
  const body = reply.body === undefined ? Buffer.alloc(0) : Buffer.from(reply.body);
  res.writeHead(status, {
    'Content-Type': reply.contentType || 'application/octet-stream',
    'Content-Length': body.length,
    ...(reply.headers || {}),
  });
  res.end(body);
}

// A switched-on fault answers the request itself (true), or delays it and
// lets it go on (false); "truncate" is applied to the real reply.
async function applyFault(fault, req, res) {
  switch (fault.mode) {
    case 'status':
      send(res, fault.status, { body: `fault ${fault.status}`, contentType: 'text/plain' });
      return true;
    case 'garbage': {
      const bytes = Buffer.alloc(512);
      for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 151 + 17) & 0xff;
      send(res, 200, { body: bytes, contentType: 'image/png' });
      return true;
    }
    case 'drop':
      req.socket.destroy();
      return true;
    case 'data':
      send(res, 200, { json: success(fault.data) });
      return true;
    case 'refuse':
      send(res, 200, { json: failure('FAILED', fault.message) });
      return true;
    case 'delay':
      await new Promise((resolve) => setTimeout(resolve, fault.ms));
      return false;
    default:
      return false;
  }
}

// The first half of the reply's bytes, declared as the whole.
function sendTruncated(res, reply) {
  const full = reply.json !== undefined ? Buffer.from(JSON.stringify(reply.json)) : Buffer.from(reply.body || '');
  const half = full.subarray(0, Math.floor(full.length / 2));
  res.writeHead(reply.status || 200, {
    'Content-Type': reply.contentType || 'application/octet-stream',
    'Content-Length': half.length,
  });
  res.end(half);
}

function createServer(state = createState()) {
  const router = new Router();
  for (const mod of routeModules) mod.install(router, state);

  const server = http.createServer(async (req, res) => {
    // Paths the client writes with a leading slash arrive doubled ("//v1/..."),
    // which a URL parser would read as a host.
    const url = new URL(req.url.replace(/^\/+/, '/'), 'http://stand-in');
    const path = url.pathname.replace(/^\/+/, '');
    // Kept for tests to read; capped so long benchmark runs do not grow the process.
    state.log.push({ method: req.method, path, query: url.search, at: Date.now() });
    if (state.log.length > 10000) state.log.splice(0, state.log.length - 5000);
    state.faults.record(path);
    try {
      const fault = state.faults.take(path);
      if (fault && (await applyFault(fault, req, res))) return;
      const handler = router.find(req.method, path);
      if (!handler) {
        const status = router.knowsPath(path) ? 405 : 404;
        send(res, status, { json: failure('NOT_FOUND', `no such endpoint: ${req.method} ${path}`) });
        return;
      }
      const body = await readBody(req);
      const reply = await handler({ req, url, path, query: url.searchParams, body, state });
      if (fault && fault.mode === 'truncate') {
        sendTruncated(res, reply);
        return;
      }
      send(res, reply.status || 200, reply);
    } catch (err) {
      send(res, 500, { json: failure('FAILED', `stand-in error: ${err.message}`) });
    }
  });
  server.state = state;
  server.keepAliveTimeout = 30000;
  return server;
}

module.exports = { createServer, createState, loadModules, readBody, send, applyFault, sendTruncated };
