'use strict';
// The two hosts of the deployment that are not the API, each on a loopback
// port of its own, so the app meets them as other origins (no token may go
// there):
//   content host  GET /cms/app/share_binding/get  bare JSON, no envelope:
//                 {"roomId": switch "shareRoomId", "roomType": 0}, or {} while
//                 the switch is unset (no shared room)
//   binding host  GET /bind  a bare JSON value: switch "bindAnswer" ("error",
//                 "", a number, any text), "FAIL" for a 500; by default a
//                 channel id text
// Switches are set at "__test/shell/switches" of the API (routes/shell.js);
// the API's test faults ("__test/fault") apply to these paths too. Every
// request is recorded (method, path, query, headers), readable at
// "__test/hosts/records". Announced as state.hosts.cms and state.hosts.bind.
const http = require('node:http');
const { send, applyFault, sendTruncated } = require('../lib/app');
const { recordHostRequest } = require('../lib/host-records');
const { shellSwitches } = require('../routes/shell');

const DEFAULT_BOUND_CHANNEL = '3724101';

function shareBinding(state) {
  const roomId = shellSwitches(state).shareRoomId;
  // Served as text, as a plain web server would: the client reads the bytes as JSON.
  const answer = roomId === undefined ? {} : { roomId, roomType: 0 };
  return { body: JSON.stringify(answer), contentType: 'text/plain; charset=utf-8' };
}

function channelBinding(state) {
  const answer = shellSwitches(state).bindAnswer;
  if (answer === 'FAIL') return { status: 500, body: 'down', contentType: 'text/plain; charset=utf-8' };
  return {
    body: JSON.stringify(answer === undefined ? DEFAULT_BOUND_CHANNEL : answer),
    contentType: 'text/plain; charset=utf-8',
  };
}

const HOST_PAGES = {
  cms: { 'cms/app/share_binding/get': shareBinding },
  bind: { bind: channelBinding },
};

function hostServer(state, name) {
  const pages = HOST_PAGES[name];
  return http.createServer(async (req, res) => {
    // A base with a trailing "/" joined to "/bind" arrives as "//bind".
    const url = new URL(req.url.replace(/^\/+/, '/'), 'http://host');
    const path = url.pathname.replace(/^\/+/, '');
    recordHostRequest(state, name, {
      method: req.method, path, query: Object.fromEntries(url.searchParams), headers: { ...req.headers }, at: Date.now(),
    });
    state.faults.record(path);
    try {
      const fault = state.faults.take(path);
      if (fault && (await applyFault(fault, req, res))) return;
      const page = pages[path];
      let reply;
      if (!page) reply = { status: 404, body: 'no such page', contentType: 'text/plain; charset=utf-8' };
      else if (req.method !== 'GET') reply = { status: 405, body: 'GET only', contentType: 'text/plain; charset=utf-8' };
      else reply = page(state);
      if (fault && fault.mode === 'truncate') {
        sendTruncated(res, reply);
        return;
      }
      send(res, reply.status || 200, reply);
    } catch (err) {
      send(res, 500, { body: `host error: ${err.message}`, contentType: 'text/plain; charset=utf-8' });
    }
  });
}

async function start({ state, server }) {
  const servers = [];
  state.hosts = state.hosts || {};
  for (const name of Object.keys(HOST_PAGES)) {
    const host = hostServer(state, name);
    await new Promise((resolve) => host.listen(0, '127.0.0.1', resolve));
    state.hosts[name] = `http://127.0.0.1:${host.address().port}/`;
    servers.push(host);
  }
  server.on('close', () => servers.forEach((host) => host.close()));
  return () => Promise.all(servers.map((host) => new Promise((resolve) => {
    host.closeAllConnections();
    host.close(() => resolve());
  })));
}

module.exports = { start, DEFAULT_BOUND_CHANNEL };
