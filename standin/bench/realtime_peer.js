'use strict';
// The benchmark's peer: the npm socket.io-client 0.9 in Node, entering a room
// on the stand-in's chat server and receiving its chat stream.
//   node realtime_peer.js <chatPort> <roomId> <token> <count> [warmUp] [request]
// Prints "READY" once entered, "WARM" once the first `warmUp` events (not
// measured, like the other client's warm-up) are in, then one JSON line with
// its figures for the next `count` events (the time of the last, and the
// median and 99th percentile latency).
// Request mode ("request" as the sixth argument): after entering, sends
// `warmUp` then `count` chat lines as requests, one after another, each once
// the previous one's "Chat_response" is in; the JSON line gives the median
// and 99th percentile of send-to-response times of the counted ones.
const io = require('socket.io-client');

const [port, roomId, token, countText, warmUpText, mode] = process.argv.slice(2);
const count = Number(countText);
let warmUp = Number(warmUpText) || 0;
const latencies = new Float64Array(count);
let received = 0;
let firstAt = 0n;
let lastAt = 0n;

const socket = io.connect(`http://127.0.0.1:${port}`, { transports: ['websocket'], 'force new connection': true, reconnect: false });
socket.on('connect', () => socket.emit('enter', { roomid: roomId, uid: '8', isPushHis: '0', token }));
socket.on('result', (data) => {
  if (data && data.command === 'enter') process.stdout.write(data.cd === 0 ? 'READY\n' : `REFUSED ${data.cd}\n`);
  if (data && data.command === 'enter' && data.cd === 0 && mode === 'request') sendLines();
});

function sendLines() {
  const total = warmUp + count;
  const times = [];
  let sent = 0;
  let sentAt = 0n;
  const next = () => {
    sentAt = process.hrtime.bigint();
    socket.emit('Chat', { m: `line ${sent}`, ai: '10001', r: roomId, _sid: `Chat${sent}` });
  };
  socket.on('Chat_response', (data) => {
    const now = process.hrtime.bigint();
    if (!data || !data.body || data.body._sid !== `Chat${sent}`) return;
    if (data.body.cd !== 0) { process.stdout.write(`ERROR refused ${data.body.m}\n`); process.exit(1); }
    if (sent >= warmUp) times.push(Number(now - sentAt) / 1000);
    sent += 1;
    if (sent === warmUp && warmUp > 0) process.stdout.write('WARM\n');
    if (sent < total) { next(); return; }
    const sorted = times.sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    process.stdout.write(`${JSON.stringify({ received: sorted.length, p50Us: at(0.5), p99Us: at(0.99) })}\n`);
    socket.disconnect();
    setTimeout(() => process.exit(0), 100);
  });
  next();
}
socket.on('chatMessage', (data) => {
  if (mode === 'request') return;
  const now = process.hrtime.bigint();
  if (warmUp > 0) {
    warmUp -= 1;
    if (warmUp === 0) process.stdout.write('WARM\n');
    return;
  }
  if (received === 0) firstAt = now;
  lastAt = now;
  const sentUs = data && data.body ? Number(data.body.ts) : 0;
  if (received < count) latencies[received] = Number(now / 1000n) - sentUs;
  received += 1;
  if (received === count) {
    const sorted = Array.from(latencies).sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    process.stdout.write(`${JSON.stringify({ received, firstAtUs: Number(firstAt / 1000n), lastAtUs: Number(lastAt / 1000n),
      p50Us: at(0.5), p99Us: at(0.99) })}\n`);
    socket.disconnect();
    setTimeout(() => process.exit(0), 100);
  }
});
socket.on('error', (e) => { process.stdout.write(`ERROR ${e}\n`); process.exit(1); });
setTimeout(() => { process.stdout.write(`TIMEOUT ${received}\n`); process.exit(2); }, 300000).unref();
