'use strict';
const http = require('node:http');
const { Router } = require('./router');
const { TokenStore } = require('./tokens');
const { failure } = require('./envelope');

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
  return { tokens: new TokenStore(), log: [] };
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

function createServer(state = createState()) {
  const router = new Router();
  for (const mod of routeModules) mod.install(router, state);

  const server = http.createServer(async (req, res) => {
    // Paths the client writes with a leading slash arrive doubled ("//v1/..."),
    // which a URL parser would read as a host.
    const url = new URL(req.url.replace(/^\/+/, '/'), 'http://stand-in');
    const path = url.pathname.replace(/^\/+/, '');
    // Kept for tests to read; capped so long benchmark runs do not grow the process.
    state.log.push({ method: req.method, path, at: Date.now() });
    if (state.log.length > 10000) state.log.splice(0, state.log.length - 5000);
    try {
      const handler = router.find(req.method, path);
      if (!handler) {
        const status = router.knowsPath(path) ? 405 : 404;
        send(res, status, { json: failure('NOT_FOUND', `no such endpoint: ${req.method} ${path}`) });
        return;
      }
      const body = await readBody(req);
      const reply = await handler({ req, url, path, query: url.searchParams, body, state });
      send(res, reply.status || 200, reply);
    } catch (err) {
      send(res, 500, { json: failure('FAILED', `stand-in error: ${err.message}`) });
    }
  });
  server.state = state;
  return server;
}

module.exports = { createServer, createState, loadModules };
