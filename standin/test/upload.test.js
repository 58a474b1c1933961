'use strict';
// The upload receiver against a hand-made client: handshake, reply, data
// messages, the file it writes, reconnection and the controls.
const test = require('node:test');
const assert = require('node:assert');
const net = require('node:net');
const fs = require('node:fs');
const EventEmitter = require('node:events');
const { start } = require('../services/upload');
const wire = require('../lib/flv-upload-wire');

function handshake(streamId, userId, token) {
  const out = Buffer.alloc(57);
  out[0] = 0xff; out[1] = 0x01;
  out.writeUInt16BE(0x015e, 2);
  out.writeUInt32BE(57, 4);
  out.writeUInt32BE(1, 8);
  out.writeUInt32BE(streamId, 12);
  out.writeBigUInt64BE(BigInt(userId), 16);
  Buffer.from(token).copy(out, 24, 0, 33);
  return out;
}

function tag(type, timestamp, data) {
  const out = Buffer.alloc(15 + data.length);
  out[0] = type;
  out.writeUIntBE(data.length, 1, 3);
  out.writeUIntBE(timestamp & 0xffffff, 4, 3);
  out[7] = timestamp >>> 24;
  data.copy(out, 11);
  out.writeUInt32BE(11 + data.length, 11 + data.length);
  return out;
}

function headerBlock() {
  return Buffer.concat([
    Buffer.from([0x46, 0x4c, 0x56, 1, 5, 0, 0, 0, 9, 0, 0, 0, 0]),
    tag(18, 0, Buffer.from('meta')),
    tag(8, 0, Buffer.from([0xaf, 0x00, 0x12, 0x10])),
    tag(9, 0, Buffer.from([0x17, 0x00, 0, 0, 0, 1, 0x4d, 0, 0x1e, 0xff, 0xe1])),
  ]);
}

function dataMessage(streamId, payload) {
  const head = Buffer.alloc(17);
  head[0] = 0xff; head[1] = 0x01;
  head.writeUInt16BE(0x0160, 2);
  head.writeUInt32BE(payload.length + 17, 4);
  head.writeUInt32BE(streamId, 8);
  head.writeUInt32BE(payload.length, 12);
  return Buffer.concat([head, payload]);
}

function connect(port) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => resolve(socket));
    socket.once('error', reject);
  });
}

function readBytes(socket, count) {
  return new Promise((resolve) => {
    let got = Buffer.alloc(0);
    const onData = (chunk) => {
      got = Buffer.concat([got, chunk]);
      if (got.length >= count) {
        socket.off('data', onData);
        resolve(got);
      }
    };
    socket.on('data', onData);
  });
}

function until(predicate) {
  return new Promise((resolve) => {
    const check = () => (predicate() ? resolve() : setTimeout(check, 5));
    check();
  });
}

async function withReceiver(fn) {
  const state = { uploads: new EventEmitter() };
  const stop = await start({ state });
  try { await fn(state.upload, state); } finally { await stop(); }
}

test('a good handshake is answered with exactly 14 bytes and frames go to one file', () => withReceiver(async (upload, state) => {
  const { streamId, token } = upload.issue('20001', 10001);
  const starts = [];
  state.uploads.on('start', (event) => starts.push(event));
  const socket = await connect(upload.port);
  socket.write(handshake(streamId, 10001, token));
  const reply = await readBytes(socket, 14);
  assert.deepStrictEqual([...reply.subarray(0, 8)], [0xff, 1, 1, 0x5f, 0, 0, 0, 14]);
  assert.strictEqual(reply.readUInt32BE(8), streamId);
  assert.strictEqual(reply.readUInt16BE(12), 0);
  socket.write(dataMessage(streamId, Buffer.concat([headerBlock(), tag(9, 0, Buffer.from([0x17, 1, 0, 0, 0, 0, 0, 0, 1, 0x65]))])));
  socket.write(dataMessage(streamId, Buffer.alloc(0)));
  socket.write(dataMessage(streamId, tag(8, 23, Buffer.from([0xaf, 1, 9]))));
  await until(() => upload.record('20001').messages === 3);
  const record = upload.record('20001');
  assert.deepStrictEqual(record.tagsWritten, { video: 1, audio: 1 });
  assert.strictEqual(record.emptyMessages, 1);
  assert.deepStrictEqual(record.violations, []);
  assert.strictEqual(starts.length, 1);
  const file = fs.readFileSync(record.file);
  assert.strictEqual(file.subarray(0, 3).toString(), 'FLV');
  // Header, metadata, two sequence headers, a video and an audio tag.
  const parsed = wire.parsePacket(file);
  assert.strictEqual(parsed.violation, undefined);
  assert.deepStrictEqual(parsed.tags.map((t) => t.type), [18, 8, 9, 9, 8]);

  // A reconnection continues the file: no second header or metadata, the
  // sequence headers re-stamped with the last timestamp.
  socket.resetAndDestroy();
  const again = await connect(upload.port);
  again.write(handshake(streamId, 10001, token));
  await readBytes(again, 14);
  again.write(dataMessage(streamId, Buffer.concat([headerBlock(), tag(9, 40, Buffer.from([0x27, 1, 0, 0, 0, 0, 0, 0, 1, 0x41]))])));
  await until(() => upload.record('20001').tagsWritten.video === 2);
  const continued = wire.parsePacket(fs.readFileSync(record.file));
  assert.deepStrictEqual(continued.tags.map((t) => t.type), [18, 8, 9, 9, 8, 8, 9, 9]);
  assert.deepStrictEqual(continued.tags.slice(5, 7).map((t) => t.timestamp), [23, 23]);
  again.destroy();
}));

test('a bad handshake gets status 1 and nothing is written', () => withReceiver(async (upload) => {
  const { streamId } = upload.issue('20001', 10001);
  const cases = [handshake(streamId, 10001, 'wrong-token'), handshake(streamId, 10002, 'x'), handshake(streamId + 1, 10001, 'x')];
  for (const hello of cases) {
    const socket = await connect(upload.port);
    socket.write(hello);
    const reply = await readBytes(socket, 14);
    assert.strictEqual(reply.readUInt16BE(12), 1);
    socket.destroy();
  }
  assert.strictEqual(upload.record('20001').handshakes, 0);
}));

test('controls shape the reply', () => withReceiver(async (upload) => {
  const { streamId, token } = upload.issue('20001', 10001);
  upload.controls = { replyStreamId: 5, replyExtra: 3 };
  const socket = await connect(upload.port);
  socket.write(handshake(streamId, 10001, token));
  const reply = await readBytes(socket, 17);
  assert.strictEqual(reply.length, 17);
  assert.strictEqual(reply.readUInt32BE(8), 5);
  socket.destroy();
}));

test('an upload is relayed to the live stream server', () => withReceiver(async (upload, state) => {
  const { streamId, token } = upload.issue('20001', 10001);
  const socket = await connect(upload.port);
  socket.write(handshake(streamId, 10001, token));
  await readBytes(socket, 14);
  socket.write(dataMessage(streamId, Buffer.concat([headerBlock(), tag(9, 0, Buffer.from([0x17, 1, 0, 0, 0, 0, 0, 0, 1, 0x65]))])));
  await until(() => state.liveStreams && state.liveStreams.uploads.has('20001'));
  const relayed = state.liveStreams.uploads.get('20001');
  const tags = [];
  relayed.attach({ onTag: (t) => tags.push(t), relayEnded: () => {} });
  socket.write(dataMessage(streamId, tag(8, 23, Buffer.from([0xaf, 1, 9]))));
  await until(() => tags.some((t) => t.type === 8 && t.timestamp === 23));
  state.uploads.emit('end', { room: '20001' });
  await until(() => !state.liveStreams.uploads.has('20001'));
  socket.destroy();
}));
