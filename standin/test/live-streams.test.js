'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { PassThrough } = require('node:stream');
const { withServer } = require('./helpers');
const { FlvTagReader, flvHeader } = require('../lib/flv-tags');

// One FLV tag: type, timestamp (ms) and payload.
function tag(type, timestamp, payload) {
  const head = Buffer.alloc(11);
  head[0] = type;
  head.writeUIntBE(payload.length, 1, 3);
  head.writeUIntBE(timestamp & 0xffffff, 4, 3);
  head[7] = (timestamp >>> 24) & 0xff;
  const size = Buffer.alloc(4);
  size.writeUInt32BE(11 + payload.length);
  return Buffer.concat([head, payload, size]);
}
const avcConfig = () => tag(9, 0, Buffer.from([0x17, 0, 0, 0, 0, 1, 2, 3]));
const aacConfig = () => tag(8, 0, Buffer.from([0xaf, 0, 0x12, 0x10]));
const keyFrame = (ts) => tag(9, ts, Buffer.from([0x17, 1, 0, 0, 0, 9, 9]));
const interFrame = (ts) => tag(9, ts, Buffer.from([0x27, 1, 0, 0, 0, 8]));
const audio = (ts) => tag(8, ts, Buffer.from([0xaf, 1, 7, 7]));

function readTags(bytes) {
  const tags = [];
  new FlvTagReader((t) => tags.push(t)).push(bytes);
  return tags;
}

test('tags are found whatever the chunking of the input', () => {
  const bytes = Buffer.concat([flvHeader(true, true), avcConfig(), keyFrame(40), audio(0x1234567)]);
  const tags = [];
  const reader = new FlvTagReader((t) => tags.push(t));
  for (let i = 0; i < bytes.length; i += 5) reader.push(bytes.subarray(i, i + 5));
  assert.deepStrictEqual(tags.map((t) => [t.type, t.timestamp]), [[9, 0], [9, 40], [8, 0x1234567]]);
});

// Reads a viewer's response until it holds `count` tags.
async function tagsOf(reader, count) {
  let received = Buffer.alloc(0);
  while (readTags(received).length < count) {
    const { value, done } = await reader.read();
    if (done) break;
    received = Buffer.concat([received, Buffer.from(value)]);
  }
  assert.strictEqual(received.toString('latin1', 0, 3), 'FLV');
  return readTags(received).map((t) => [t.type, t.timestamp]);
}

test('a viewer gets the headers first, then the stream from its latest key frame, timed from 0', async () => {
  await withServer(async (base, server) => {
    const upload = new PassThrough();
    server.state.liveStreams.relay('20001', upload);
    const first = await fetch(`${base}live/room20001_1.flv`);
    assert.strictEqual(first.status, 200);
    assert.match(first.headers.get('content-type'), /video\/x-flv/);
    const firstReader = first.body.getReader();
    upload.write(Buffer.concat([flvHeader(true, true), avcConfig(), aacConfig(),
      keyFrame(1000), interFrame(1040), keyFrame(3000), audio(3010), interFrame(3040)]));
    assert.deepStrictEqual(await tagsOf(firstReader, 7),
      [[9, 0], [8, 0], [9, 0], [9, 40], [9, 2000], [8, 2010], [9, 2040]]);

    // A later viewer joins at the key frame of 3000 ms.
    const second = await fetch(`${base}live/20001_1.flv`);
    const secondReader = second.body.getReader();
    upload.write(interFrame(3080));
    assert.deepStrictEqual(await tagsOf(secondReader, 6), [[9, 0], [8, 0], [9, 0], [8, 10], [9, 40], [9, 80]]);
    await firstReader.cancel();
    await secondReader.cancel();
    upload.end();
  });
});

test('a source first asked for mid-show, or made again after its viewers left, still starts with the headers', async () => {
  await withServer(async (base, server) => {
    const upload = new PassThrough();
    server.state.liveStreams.relay('20001', upload);
    const first = await fetch(`${base}live/20001_1.flv`);
    const firstReader = first.body.getReader();
    upload.write(Buffer.concat([flvHeader(true, true), avcConfig(), aacConfig(), keyFrame(1000), interFrame(1040)]));
    assert.deepStrictEqual(await tagsOf(firstReader, 4), [[9, 0], [8, 0], [9, 0], [9, 40]]);

    // Another definition, first asked for while the upload flows.
    const second = await fetch(`${base}live/20001_2.flv`);
    const secondReader = second.body.getReader();
    upload.write(Buffer.concat([keyFrame(2000), interFrame(2040)]));
    assert.deepStrictEqual(await tagsOf(secondReader, 4), [[9, 0], [8, 0], [9, 0], [9, 40]]);

    // Everybody leaves; the next viewer's source is made again mid-upload.
    await firstReader.cancel();
    await secondReader.cancel();
    await new Promise((resolve) => setTimeout(resolve, 100));
    const third = await fetch(`${base}live/20001_1.flv`);
    const thirdReader = third.body.getReader();
    upload.write(Buffer.concat([keyFrame(3000), audio(3010)]));
    assert.deepStrictEqual(await tagsOf(thirdReader, 4), [[9, 0], [8, 0], [9, 0], [8, 10]]);
    await thirdReader.cancel();
    upload.end();
  });
});

test('unknown rooms and definitions have no stream', async () => {
  await withServer(async (base) => {
    for (const name of ['99999_1.flv', '20001_9.flv', 'room20001.flv']) {
      const res = await fetch(`${base}live/${name}`);
      assert.strictEqual(res.status, 404, name);
      await res.arrayBuffer();
    }
    const res = await fetch(`${base}__test/live/20001/stall?seconds=1`, { method: 'POST' });
    assert.strictEqual(res.status, 404);
    await res.arrayBuffer();
  });
});
