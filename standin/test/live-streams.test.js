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
    const streams = server.state.liveStreams;
    while (streams.sourcesOf('20001').length) await new Promise((resolve) => setImmediate(resolve));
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

// A viewer's response read as one FLV stream: one file header, then tags of
// the three kinds only (a second file header mid-stream reads as a bad tag).
class ViewerStream {
  constructor(reader) {
    this.reader = reader;
    this.bytes = Buffer.alloc(0);
  }

  tags() {
    const out = [];
    let at = 13;
    while (at + 11 <= this.bytes.length) {
      const type = this.bytes[at];
      const size = this.bytes.readUIntBE(at + 1, 3);
      if (![8, 9, 18].includes(type)) {
        out.push({ type, timestamp: -1, bad: true });
        break;
      }
      if (at + 15 + size > this.bytes.length) break;
      const timestamp = (this.bytes.readUIntBE(at + 4, 3) | (this.bytes[at + 7] << 24)) >>> 0;
      const data = this.bytes.subarray(at + 11, at + 11 + size);
      const config = size >= 2 && data[1] === 0 && (type === 9 ? (data[0] & 0x0f) === 7 : (data[0] >> 4) === 10);
      out.push({ type, timestamp, config, key: type === 9 && (data[0] >> 4) === 1 && !config });
      at += 15 + size;
    }
    return out;
  }

  // Reads until `enough(tags)` holds or a bad tag comes; fails after 20 s.
  async until(enough) {
    const deadline = new Promise((_, reject) => {
      const timer = setTimeout(() => reject(new Error(`no such tags in time: ${JSON.stringify(this.tags())}`)), 20000);
      timer.unref();
    });
    for (;;) {
      const tags = this.tags();
      if (enough(tags) || tags.some((t) => t.bad)) return tags;
      const { value, done } = await Promise.race([this.reader.read(), deadline]);
      if (done) return this.tags();
      this.bytes = Buffer.concat([this.bytes, Buffer.from(value)]);
    }
  }
}

test('a viewer watching while the source changes gets one stream: one header, timestamps going on', async () => {
  await withServer(async (base, server) => {
    const streams = server.state.liveStreams;
    const first = new PassThrough();
    streams.relay('20001', first);
    const res = await fetch(`${base}live/20001_1.flv`);
    const viewer = new ViewerStream(res.body.getReader());
    first.write(Buffer.concat([flvHeader(true, true), avcConfig(), aacConfig(), keyFrame(1000), interFrame(1040), audio(1050)]));
    let tags = await viewer.until((t) => t.length >= 5);
    assert.strictEqual(viewer.bytes.toString('latin1', 0, 3), 'FLV');
    assert.deepStrictEqual(tags.map((t) => [t.type, t.timestamp]), [[9, 0], [8, 0], [9, 0], [9, 40], [8, 50]]);

    // Another upload takes the room (an anchor goes live over it), its
    // clock starting at 0 again with sequence headers of its own.
    const second = new PassThrough();
    streams.relay('20001', second);
    second.write(Buffer.concat([flvHeader(true, true), tag(9, 0, Buffer.from([0x17, 0, 0, 0, 0, 1, 4, 5])), aacConfig(),
      keyFrame(0), interFrame(40), audio(45)]));
    tags = await viewer.until((t) => t.length >= 10);
    const switched = tags.slice(5).map((t) => [t.type, t.timestamp, !!t.config]);
    assert.deepStrictEqual(switched, [[9, 90, true], [8, 90, true], [9, 90, false], [9, 130, false], [8, 135, false]]);

    // The upload ends: the pattern takes over, still in the same stream.
    second.end();
    tags = await viewer.until((t) => t.slice(10).some((x) => x.key));
    assert.ok(!tags.some((t) => t.bad), 'a second file header or a broken tag');
    const after = tags.slice(10);
    assert.ok(after.some((t) => t.config), 'the pattern\'s sequence headers come first');
    for (const t of after) assert.ok(t.timestamp >= 135, `timestamp ${t.timestamp} went back`);
    await viewer.reader.cancel();
  });
});
