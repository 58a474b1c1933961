'use strict';
// The anchor report: what a taken report records, each field's check, the
// picture's cap and signature, and reports of oneself or by a guest.
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { computeMac } = require('../lib/signature');
const { Canvas } = require('../lib/png');

const SHOT = new Canvas(8, 6, [10, 20, 30, 255]).png();

// A multipart body; Buffer values go as files.
function multipart(fields) {
  const boundary = 'inform-boundary-7';
  const parts = [];
  for (const [name, value] of Object.entries(fields)) {
    const file = Buffer.isBuffer(value);
    parts.push(Buffer.from(`--${boundary}\r\nContent-Disposition: form-data; name="${name}"` +
      (file ? `; filename="shot.png"\r\nContent-Type: image/png` : '') + '\r\n\r\n'));
    parts.push(file ? value : Buffer.from(String(value)));
    parts.push(Buffer.from('\r\n'));
  }
  parts.push(Buffer.from(`--${boundary}--\r\n`));
  return { body: Buffer.concat(parts), type: `multipart/form-data; boundary=${boundary}` };
}

// A reporter signed in as `userId` (a tourist when null); the MAC covers no
// value, as for every raw post.
async function reporter(base, userId) {
  const path = userId === null ? 'v1/token/tr' : `__test/sign-in?userId=${userId}`;
  const reply = await (await fetch(`${base}${path}`, { method: userId === null ? 'GET' : 'POST' })).json();
  const { token, secretKey } = reply.response.data;
  let nonce = 0;
  return async (fields) => {
    const { body, type } = multipart(fields);
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, '', secretKey);
    const headers = { authorization: `MAC id=${token},ts=${ts},nonce=${nonce++},mac=${mac}`, 'content-type': type };
    return (await (await fetch(`${base}v1/anchor/inform`, { method: 'POST', headers, body })).json()).response;
  };
}

const reports = async (base) => (await (await fetch(`${base}__test/room/state`)).json()).response.data.actions
  .filter((a) => a.action === 'v1/anchor/inform');

const FULL = { anchorUser: '10004', informType: '2', informImg: SHOT, informReason: '画面不雅', fkRoom: '20004' };

test('a signed-in viewer\'s report is taken and recorded with its fields and the picture\'s size and type', async () => {
  await withServer(async (base) => {
    const send = await reporter(base, 10101);
    assert.strictEqual((await send(FULL)).code, 'SUCCESS');
    // The three fields alone are a whole report.
    const { informReason, fkRoom, ...three } = FULL;
    assert.strictEqual((await send({ ...three, informType: '0' })).code, 'SUCCESS');
    const [full, bare] = await reports(base);
    assert.deepStrictEqual(
      { by: full.by, anchorUser: full.anchorUser, informType: full.informType, informReason: full.informReason,
        fkRoom: full.fkRoom, taken: full.taken, imageType: full.imageType, imageBytes: full.imageBytes,
        imageWidth: full.imageWidth, imageHeight: full.imageHeight, contentType: full.contentType },
      { by: 10101, anchorUser: '10004', informType: '2', informReason, fkRoom, taken: true, imageType: 'png',
        imageBytes: SHOT.length, imageWidth: 8, imageHeight: 6, contentType: 'multipart/form-data' });
    assert.deepStrictEqual(bare.fields, ['anchorUser', 'informImg', 'informType']);
    assert.strictEqual(bare.informType, '0');
    assert.strictEqual(bare.taken, true);
  });
});

test('each field is checked as a server would, and nothing refused is taken', async () => {
  await withServer(async (base) => {
    const send = await reporter(base, 10101);
    const notPng = Buffer.concat([Buffer.from([0xff, 0xd8, 0xff, 0xe0]), Buffer.alloc(64)]);
    const cases = [
      [{ anchorUser: 'x10004' }, 'PARAM_ERROR'],
      [{ anchorUser: '99999' }, 'USER_NOT_EXIST'],
      [{ anchorUser: '10101' }, 'FAILED', '不能举报自己'],
      [{ informType: '5' }, 'PARAM_ERROR'],
      [{ informType: '-1' }, 'PARAM_ERROR'],
      [{ informType: '' }, 'PARAM_ERROR'],
      [{ informReason: '字'.repeat(101) }, 'FAILED', '举报说明不能超过100字'],
      [{ fkRoom: '29999' }, 'ROOM_NOT_EXIST'],
      // A room whose anchor is someone else.
      [{ fkRoom: '20001' }, 'PARAM_ERROR'],
      [{ informImg: undefined }, 'FAILED', '请上传举报图片'],
      [{ informImg: 'not a file' }, 'FAILED', '请上传举报图片'],
      [{ informImg: notPng }, 'FAILED', '图片格式不正确'],
      // Over the cap, though it starts as a PNG.
      [{ informImg: Buffer.concat([SHOT, Buffer.alloc(2 * 1024 * 1024)]) }, 'FAILED', '图片过大'],
    ];
    for (const [change, code, message] of cases) {
      const fields = { ...FULL, ...change };
      for (const key of Object.keys(fields)) if (fields[key] === undefined) delete fields[key];
      const reply = await send(fields);
      assert.strictEqual(reply.code, code, JSON.stringify(change).slice(0, 80));
      if (message) assert.strictEqual(reply.message, message);
    }
    // Exactly 100 units pass, an emoji counting two.
    assert.strictEqual((await send({ ...FULL, informReason: '😀'.repeat(50) })).code, 'SUCCESS');
    assert.strictEqual((await send({ ...FULL, informReason: `${'😀'.repeat(50)}a` })).code, 'FAILED');
    const recorded = await reports(base);
    assert.strictEqual(recorded.length, cases.length + 2);
    assert.deepStrictEqual(recorded.map((r) => r.taken), [...cases.map(() => false), true, false]);
    const big = recorded[cases.length - 1];
    assert.strictEqual(big.imageBytes, SHOT.length + 2 * 1024 * 1024);
    assert.strictEqual(big.imageType, undefined);
  });
});

test('a guest cannot report, and a report without a valid signature is refused before it is read', async () => {
  await withServer(async (base) => {
    const guest = await reporter(base, null);
    assert.strictEqual((await guest(FULL)).code, 'LOGIN_INNEED');
    const { body, type } = multipart(FULL);
    const unsigned = await (await fetch(`${base}v1/anchor/inform`, { method: 'POST', headers: { 'content-type': type }, body })).json();
    assert.strictEqual(unsigned.response.code, 'INVALID_TOKEN');
    assert.deepStrictEqual(await reports(base), []);
  });
});
