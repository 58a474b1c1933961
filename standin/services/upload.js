'use strict';
// The upload receiver and the statistics host, each on its own loopback port.
//
// Receiver: the platform's FLV-over-TCP upload. It checks the 57-byte
// handshake against the streams the uploader lookup issued (routes/upload.js),
// answers exactly 14 bytes, then checks every data message and packet and
// writes one FLV file per room and stream id. A reconnection with the same
// stream id continues the file: the repeated FLV header and onMetaData are
// dropped, the sequence headers kept, re-stamped with the last timestamp
// written. The same tags go to state.uploads ("start", "tag", "end") so the
// live stream server can relay the anchor to viewers.
//
// Statistics host: records "/lr" (query), "/v1/log/error" (form "params")
// and "/log/client" (forms "clientInfo", "dataInfo").
//
// state.upload = { port, statsPort, dir, issue(room, anchorId), controls,
//                  rooms: Map room -> record, stats: [records] }
const crypto = require('node:crypto');
const EventEmitter = require('node:events');
const { PassThrough } = require('node:stream');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const wire = require('../lib/flv-upload-wire');
const { readBody } = require('../lib/app');
const { liveStreamsOf } = require('../lib/live-streams');

const MAX_MESSAGE = 1 << 20;

function newRecord(room) {
  return {
    room, connections: 0, handshakes: 0, refusedHandshakes: 0, messages: 0, emptyMessages: 0,
    tagsWritten: { video: 0, audio: 0 }, byStream: {}, violations: [], file: null, streamId: null,
    startLive: [], stopLive: [], startLiveAfterHandshake: [], lastTimestamp: { video: 0, audio: 0 },
  };
}

class UploadReceiver {
  constructor(state, dir) {
    this.state = state;
    this.dir = dir;
    this.streams = new Map();  // stream id (number) -> { room, anchorId, token }
    this.rooms = new Map();
    this.controls = {};
    this.sockets = new Set();
    this.server = net.createServer((socket) => this.accept(socket));
  }

  record(room) {
    if (!this.rooms.has(room)) this.rooms.set(room, newRecord(room));
    return this.rooms.get(room);
  }

  // A fresh stream id below 2^32 and a 32-character token for the room's anchor.
  issue(room, anchorId) {
    let streamId;
    do { streamId = crypto.randomBytes(4).readUInt32BE(0) || 1; } while (this.streams.has(streamId));
    const token = crypto.randomBytes(16).toString('hex');
    this.streams.set(streamId, { room, anchorId: BigInt(anchorId), token });
    return { streamId, token };
  }

  accept(socket) {
    this.sockets.add(socket);
    socket.on('close', () => this.sockets.delete(socket));
    socket.on('error', () => {});
    const conn = { socket, buffer: Buffer.alloc(0), stage: 'handshake', room: null, streamId: null, messages: 0 };
    if (this.controls.refuse) {
      // Reset once the client has spoken: a reset right at accept sometimes
      // reaches the client as a clean close.
      socket.once('data', () => socket.resetAndDestroy());
      return;
    }
    socket.on('data', (chunk) => this.receive(conn, chunk));
    socket.on('end', () => this.ended(conn, true));
    socket.on('close', () => this.ended(conn, false));
  }

  violation(conn, text) {
    if (conn.room) this.record(conn.room).violations.push(text);
    else (this.orphanViolations = this.orphanViolations || []).push(text);
  }

  receive(conn, chunk) {
    conn.buffer = Buffer.concat([conn.buffer, chunk]);
    while (conn.stage !== 'closed') {
      if (conn.stage === 'handshake') {
        if (conn.buffer.length < wire.HANDSHAKE_SIZE) return;
        const hello = wire.parseHandshake(conn.buffer);
        conn.buffer = conn.buffer.subarray(wire.HANDSHAKE_SIZE);
        this.handshake(conn, hello);
        continue;
      }
      if (conn.buffer.length < wire.DATA_HEADER_SIZE) return;
      const header = wire.parseDataHeader(conn.buffer);
      if (header.violation || header.length > MAX_MESSAGE) {
        this.violation(conn, header.violation || 'message too large');
        this.close(conn, 'reset');
        return;
      }
      if (conn.buffer.length < header.length) return;
      const payload = conn.buffer.subarray(wire.DATA_HEADER_SIZE, header.length);
      conn.buffer = conn.buffer.subarray(header.length);
      if (header.streamId !== conn.streamId) this.violation(conn, `data for stream ${header.streamId}`);
      this.message(conn, payload);
    }
  }

  handshake(conn, hello) {
    const entry = this.streams.get(hello.streamId);
    const ok = hello.start === 0xff && hello.constant === 0x01 && hello.type === wire.HANDSHAKE_TYPE &&
      hello.length === 57 && hello.one === 1 && entry && entry.anchorId === hello.userId && entry.token === hello.token;
    const room = entry ? entry.room : null;
    if (room) {
      conn.room = room;
      const rec = this.record(room);
      rec.connections += 1;
      if (ok) rec.handshakes += 1; else rec.refusedHandshakes += 1;
    }
    const c = this.controls;
    const replyId = c.replyStreamId !== undefined ? Number(c.replyStreamId) : hello.streamId;
    const status = ok ? (c.replyStatus !== undefined ? Number(c.replyStatus) : 0) : 1;
    let bytes = wire.reply(replyId, status);
    if (c.replyExtra) bytes = Buffer.concat([bytes, Buffer.alloc(Number(c.replyExtra), 0xab)]);
    if (!c.replySilent) {
      if (c.replySplit) {
        conn.socket.write(bytes.subarray(0, 6));
        setTimeout(() => { if (!conn.socket.destroyed) conn.socket.write(bytes.subarray(6)); }, 50);
      } else {
        conn.socket.write(bytes);
      }
    }
    if (!ok || status !== 0) {
      conn.stage = 'refused';
      return;
    }
    conn.stage = 'data';
    conn.streamId = hello.streamId;
    const rec = this.record(room);
    rec.lastHandshakeAt = Date.now();
    if (c.resetAfter !== undefined) conn.resetAfter = Number(c.resetAfter);
  }

  message(conn, payload) {
    const rec = this.record(conn.room);
    rec.messages += 1;
    conn.messages += 1;
    if (payload.length === 0) {
      rec.emptyMessages += 1;
    } else {
      const packet = wire.parsePacket(payload);
      if (packet.violation) this.violation(conn, packet.violation);
      else this.write(conn, rec, packet);
    }
    if (conn.resetAfter !== undefined && conn.messages >= conn.resetAfter) {
      delete this.controls.resetAfter;
      this.close(conn, 'reset');
    }
  }

  // Writes the packet's tags to the room's file for this stream id.
  write(conn, rec, packet) {
    const key = `${conn.room}_${conn.streamId}`;
    const file = path.join(this.dir, `${key}.flv`);
    const continuing = rec.file === file && fs.existsSync(file);
    const out = [];
    const uploads = this.state.uploads;
    if (packet.fileHeader && !continuing) {
      rec.file = file;
      rec.streamId = conn.streamId;
      rec.lastTimestamp = { video: 0, audio: 0 };
      rec.byStream[conn.streamId] = { video: 0, audio: 0 };
      fs.writeFileSync(file, Buffer.from([0x46, 0x4c, 0x56, 1, 5, 0, 0, 0, 9, 0, 0, 0, 0]));
      const headerTags = packet.tags.filter((tag) => tag.type === 18 || wire.isSequenceHeader(tag));
      uploads.emit('start', { room: conn.room, headerTags: headerTags.map((tag) => tag.bytes) });
    } else if (!rec.file || rec.file !== file) {
      this.violation(conn, 'frames before a header block');
      return;
    }
    const last = Math.max(rec.lastTimestamp.video, rec.lastTimestamp.audio);
    for (const tag of packet.tags) {
      if (tag.type === 18) {
        if (!continuing || !packet.fileHeader) out.push(tag.bytes);
        continue;
      }
      if (wire.isSequenceHeader(tag)) {
        const bytes = continuing ? wire.restamp(tag.bytes, last) : tag.bytes;
        out.push(bytes);
        if (continuing) uploads.emit('tag', { room: conn.room, tag: bytes, sequenceHeader: true });
        continue;
      }
      const kind = tag.type === 9 ? 'video' : 'audio';
      if (tag.timestamp < rec.lastTimestamp[kind]) this.violation(conn, `${kind} timestamp went back`);
      rec.lastTimestamp[kind] = Math.max(rec.lastTimestamp[kind], tag.timestamp);
      rec.tagsWritten[kind] += 1;
      rec.byStream[conn.streamId][kind] += 1;
      out.push(tag.bytes);
      uploads.emit('tag', { room: conn.room, tag: tag.bytes, keyFrame: tag.type === 9 && (tag.data[0] >> 4) === 1 });
    }
    if (out.length) fs.appendFileSync(file, Buffer.concat(out));
  }

  close(conn, how) {
    if (conn.stage === 'closed') return;
    conn.stage = 'closed';
    if (how === 'reset') conn.socket.resetAndDestroy();
    else conn.socket.end();
  }

  ended(conn, clean) {
    if (conn.ended) return;
    conn.ended = true;
    if (clean && conn.room && conn.stage === 'data') this.state.uploads.emit('end', { room: conn.room });
    if (clean && !conn.socket.destroyed) conn.socket.end();
  }

  // Applies a control to the live connections of a room (or all).
  act(action, room) {
    let count = 0;
    for (const socket of this.sockets) {
      if (action === 'reset') socket.resetAndDestroy();
      else if (action === 'close') socket.end();
      else if (action === 'stall') socket.pause();
      else if (action === 'resume') socket.resume();
      count += 1;
    }
    return { count, room: room || null };
  }

  snapshot() {
    return {
      port: this.port,
      rooms: Object.fromEntries([...this.rooms.entries()]),
      orphanViolations: this.orphanViolations || [],
      controls: this.controls,
    };
  }
}

function startStatsHost(upload) {
  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url.replace(/^\/+/, '/'), 'http://stats');
    let body = '';
    try {
      body = req.method === 'POST' ? (await readBody(req, 1 << 20)).toString('utf8') : '';
    } catch (_) {
      res.writeHead(413, { 'Content-Type': 'text/plain' });
      res.end('too large');
      return;
    }
    const form = Object.fromEntries(new URLSearchParams(body));
    const entry = { method: req.method, path: url.pathname, at: Date.now() };
    if (url.pathname === '/lr') {
      entry.query = Object.fromEntries(url.searchParams);
    } else if (url.pathname === '/v1/log/error') {
      entry.form = form;
      try { entry.params = JSON.parse(form.params); } catch (_) { entry.params = null; }
    } else if (url.pathname === '/log/client') {
      entry.form = form;
      try { entry.clientInfo = JSON.parse(form.clientInfo); entry.dataInfo = JSON.parse(form.dataInfo); } catch (_) {
        entry.clientInfo = null;
      }
    } else {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
    }
    upload.stats.push(entry);
    if (upload.stats.length > 5000) upload.stats.splice(0, 2500);
    // A bare acknowledgement: the statistics service has no reply envelope.
    res.writeHead(200, { 'Content-Type': 'text/plain' });
    res.end('{}');
  });
  return server;
}

function listen(server) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server.address().port));
  });
}

// Hands what an anchor publishes to the live stream server:
// one FLV byte stream per room from the header tags on, ended with the upload.
function relayToViewers(state) {
  const relays = new Map();
  const finish = (room) => {
    const stream = relays.get(room);
    if (stream) stream.end();
    relays.delete(room);
  };
  state.uploads.on('start', ({ room, headerTags }) => {
    const streams = liveStreamsOf(state);
    finish(room);
    const stream = new PassThrough();
    relays.set(room, stream);
    stream.write(Buffer.from([0x46, 0x4c, 0x56, 1, 5, 0, 0, 0, 9, 0, 0, 0, 0]));
    for (const tag of headerTags) stream.write(tag);
    streams.relay(room, stream);
  });
  state.uploads.on('tag', ({ room, tag }) => {
    const stream = relays.get(room);
    if (stream) stream.write(tag);
  });
  state.uploads.on('end', ({ room }) => finish(room));
  return () => { for (const room of [...relays.keys()]) finish(room); };
}

async function start({ state }) {
  if (!state.uploads) state.uploads = new EventEmitter();
  state.uploads.setMaxListeners(0);
  const stopRelays = relayToViewers(state);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-upload-'));
  const receiver = new UploadReceiver(state, dir);
  receiver.port = await listen(receiver.server);
  receiver.stats = [];
  const stats = startStatsHost(receiver);
  receiver.statsPort = await listen(stats);
  state.upload = receiver;
  return async () => {
    stopRelays();
    for (const socket of receiver.sockets) socket.destroy();
    await new Promise((resolve) => receiver.server.close(resolve));
    stats.closeAllConnections();
    await new Promise((resolve) => stats.close(resolve));
    fs.rmSync(dir, { recursive: true, force: true });
  };
}

module.exports = { start, UploadReceiver };
