'use strict';
// A WebSocket echo peer for the WebSocket client's tests (the ws module that
// socket.io-client 0.9 brings): answers pings, echoes text, closes on "close";
// a connection to "/stall/<ms>/<pings>" stops reading for that long from its
// start, pinging meanwhile; one to "/flood/<count>" sends that many
// messages ("f0", "f1", ...) as fast as it can, then "tail 1" at once and
// "tail 2" a little later.
// Prints "PORT <n> PID <p>" once it listens on loopback; ends on SIGTERM or when the
// process that started it is gone.
const http = require('node:http');
const WebSocketServer = require('ws').Server;

const server = http.createServer();
const wss = new WebSocketServer({ server });
wss.on('connection', (socket) => {
  const cookie = socket.upgradeReq && socket.upgradeReq.headers.cookie;
  socket.send(`hello ${cookie || ''}`);
  const stall = /^\/stall\/(\d+)\/(\d+)/.exec((socket.upgradeReq && socket.upgradeReq.url) || '');
  if (stall) {
    const [ms, pings] = [Number(stall[1]), Number(stall[2])];
    socket.pause();
    for (let i = 1; i <= pings; i += 1) setTimeout(() => socket.ping('p', {}, true), (i * ms) / (pings + 1));
    setTimeout(() => socket.resume(), ms);
  }
  const flood = /^\/flood\/(\d+)/.exec((socket.upgradeReq && socket.upgradeReq.url) || '');
  if (flood) {
    const count = Number(flood[1]);
    let sent = 0;
    const batch = () => {
      for (const end = Math.min(count, sent + 500); sent < end; sent += 1) socket.send(`f${sent}`);
      if (sent < count) return setImmediate(batch);
      socket.send('tail 1');
      return setTimeout(() => socket.send('tail 2'), 20);
    };
    batch();
  }
  socket.on('message', (text) => {
    if (text === 'close') {
      socket.close(4000, 'asked');
    } else {
      socket.send(text);
    }
  });
});
server.listen(0, '127.0.0.1', () => process.stdout.write(`PORT ${server.address().port} PID ${process.pid}\n`));
const parent = process.ppid;
setInterval(() => {
  try { process.kill(parent, 0); } catch (_) { process.exit(0); }
}, 500).unref();
process.on('SIGTERM', () => process.exit(0));
