'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { withServer } = require('./helpers');
const { FlvTagReader, flvHeader } = require('../lib/flv-tags');
const { shapeStream } = require('../lib/shaped-streams');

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

// The tests' source files live in one folder, gone once they end.
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-shaped-'));
test.after(() => fs.rmSync(folder, { recursive: true, force: true }));

// Two seconds: a key frame each second, an inter frame and a sound tag every 500 ms.
function sourceFile() {
  const tags = [avcConfig(), aacConfig()];
  for (let ms = 0; ms < 2000; ms += 500) {
    tags.push(ms % 1000 === 0 ? keyFrame(ms) : interFrame(ms), audio(ms));
  }
  const file = path.join(fs.mkdtempSync(path.join(folder, 'source-')), 'source.flv');
  fs.writeFileSync(file, Buffer.concat([flvHeader(true, true), ...tags]));
  return file;
}

// [kind, timestamp] of each tag, 'FLV' for a file header, seq headers marked.
function describe(chunks) {
  const bytes = Buffer.concat(chunks.map((c) => c.bytes));
  const parts = [];
  let reader = null;
  let at = 0;
  // Split at every file header, then read each part's tags.
  const starts = [];
  for (let i = bytes.indexOf('FLV'); i >= 0; i = bytes.indexOf('FLV', i + 1)) starts.push(i);
  starts.push(bytes.length);
  for (let i = 0; i + 1 < starts.length; i += 1) {
    parts.push('FLV');
    reader = new FlvTagReader((t) => {
      const config = t.data[1] === 0 && (t.type === 8 ? t.data[0] >> 4 === 10 : (t.data[0] & 0x0f) === 7);
      parts.push(`${t.type === 9 ? 'v' : 'a'}${config ? '!' : ''}${t.timestamp}`);
    });
    reader.push(bytes.subarray(starts[i], starts[i + 1]));
    at = starts[i + 1];
  }
  assert.strictEqual(at, bytes.length);
  return parts;
}

test('timestamps start again from 0 at a key frame, the headers sent again', () => {
  const shaped = describe(shapeStream([sourceFile()], { restartAt: [1000] }));
  assert.deepStrictEqual(shaped, ['FLV', 'v!0', 'v0', 'a!0', 'a0', 'v500', 'a500',
    'v!0', 'a!0', 'v0', 'a0', 'v500', 'a500']);
});

test('a second file header comes before the restarted timeline', () => {
  const shaped = describe(shapeStream([sourceFile()], { headerAt: [1000] }));
  assert.deepStrictEqual(shaped.slice(7), ['FLV', 'v!0', 'a!0', 'v0', 'a0', 'v500', 'a500']);
});

test('a dropped track comes back at a key frame, and one that starts late says so in the header', () => {
  const late = shapeStream([sourceFile()], { dropVideo: [[0, 1000]] });
  assert.strictEqual(late[0].bytes[4], 4);  // sound only, as the header says
  assert.deepStrictEqual(describe(late), ['FLV', 'a!0', 'a0', 'a500', 'v!1000', 'v1000', 'a1000', 'v1500', 'a1500']);
  const codec = shapeStream([sourceFile()], { videoCodec: { id: 12, from: 1000 } });
  const nibbles = codec.map((c) => c.bytes).filter((b) => b[0] === 9).map((b) => b[11] & 0x0f);
  assert.deepStrictEqual(nibbles, [7, 7, 7, 12, 12]);
});

test('the stand-in serves a shaped file as a stream, and refuses a missing one', async () => {
  const file = sourceFile();
  await withServer(async (base) => {
    const res = await fetch(`${base}__test/shaped.flv?file=${encodeURIComponent(file)}&restartAt=1000&pace=0`);
    assert.strictEqual(res.status, 200);
    const bytes = Buffer.from(await res.arrayBuffer());
    assert.deepStrictEqual(bytes, Buffer.concat(shapeStream([file], { restartAt: [1000] }).map((c) => c.bytes)));
    const missing = await fetch(`${base}__test/shaped.flv?file=${encodeURIComponent(`${file}.gone`)}`);
    assert.strictEqual(missing.status, 404);
  });
});
