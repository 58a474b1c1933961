'use strict';
// Publishing a photo post: the three steps, what each refuses, and the records
// tests read.
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

// A JPEG as far as its frame header; `padding` zero bytes follow.
function jpeg(width, height, padding = 16) {
  const sof = Buffer.from([0xff, 0xc0, 0x00, 0x11, 0x08, height >> 8, height & 0xff, width >> 8, width & 0xff,
    0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01]);
  return Buffer.concat([Buffer.from([0xff, 0xd8]), sof, Buffer.alloc(padding), Buffer.from([0xff, 0xd9])]);
}
const PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]);

async function signIn(base, userId) {
  const reply = await (await fetch(`${base}__test/sign-in?userId=${userId}`, { method: 'POST' })).json();
  const { token, secretKey } = reply.response.data;
  let nonce = 0;
  // The signature covers the query only, as the client's does.
  const post = (path, query, body) => {
    const url = new URL(`${base}${path}`);
    for (const [key, value] of Object.entries(query)) url.searchParams.set(key, String(value));
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(url.searchParams), secretKey);
    const headers = { authorization: `MAC id=${token},ts=${ts},nonce=${nonce++},mac=${mac}` };
    let payload;
    if (Buffer.isBuffer(body)) {
      const boundary = 'publish-boundary-1';
      headers['content-type'] = `multipart/form-data; boundary=${boundary}`;
      payload = Buffer.concat([
        Buffer.from(`--${boundary}\r\nContent-Disposition: form-data; name="sourceImg"; filename="p.jpg"\r\n` +
          'Content-Type: image/jpeg\r\n\r\n'),
        body, Buffer.from(`\r\n--${boundary}--\r\n`)]);
    } else if (body) {
      headers['content-type'] = 'application/x-www-form-urlencoded';
      payload = new URLSearchParams(body).toString();
    }
    return fetch(url, { method: 'POST', headers, body: payload }).then((r) => r.json()).then((j) => j.response);
  };
  const user = String(userId);
  return {
    text: (picNum, content, extra = {}) => post('v2/fw/send/pic_text', { aid: user, picNum, ...extra }, { content }),
    upload: (gid, i, bytes, extra = {}) => post('v1/fw/single_upload', { aid: user, i, gid, ...extra }, bytes),
    finish: (gid, extra = {}) => post('v1/fw/pic_text_finished', { aid: user, gid, ...extra }),
    remove: (bid) => post('v1/fw/del_f', { bid, type: 1 }),
    feed: async (aid) => {
      const url = new URL(`${base}v3/fw/fds`);
      for (const [key, value] of Object.entries({ aid, lid: '-1', pageNo: 1 })) url.searchParams.set(key, String(value));
      const ts = Math.floor(Date.now() / 1000);
      const mac = computeMac(ts, nonce, signedValues(url.searchParams), secretKey);
      const r = await fetch(url, { headers: { authorization: `MAC id=${token},ts=${ts},nonce=${nonce++},mac=${mac}` } });
      return (await r.json()).response.data;
    },
  };
}

const hook = async (base, path) => (await (await fetch(`${base}${path}`)).json()).response.data;
const postsOf = async (base, uid) => (await hook(base, `__test/fw/posts?uid=${uid}`)).posts;
const publishActions = async (base) => (await hook(base, '__test/room/state')).actions
  .filter((a) => /send\/pic_text|single_upload|pic_text_finished/.test(a.action));

test('a post goes up in three steps and heads the poster\'s feed with its pictures in "i" order', async () => {
  await withServer(async (base) => {
    const fan = await signIn(base, 10231);
    const text = await fan.text(3, '周末的照片', { pubId: 'A-1' });
    assert.strictEqual(text.code, 'SUCCESS');
    assert.ok(Number.isSafeInteger(text.data.id) && text.data.id > 2 ** 31, `id ${text.data.id}`);
    const gid = String(text.data.id);
    // Sent out of order: the post keeps the pictures by "i".
    for (const [i, width] of [[2, 200], [1, 100], [3, 300]]) {
      assert.strictEqual((await fan.upload(gid, i, jpeg(width, 50))).code, 'SUCCESS');
    }
    const done = await fan.finish(gid);
    assert.strictEqual(done.code, 'SUCCESS');
    const again = await fan.finish(gid);
    assert.deepStrictEqual(again.data, done.data, 'a second finish answers the same st');
    const head = (await fan.feed(10231)).items.find((item) => item.type === 1);
    assert.strictEqual(head.bid, gid);
    assert.strictEqual(head.content, '周末的照片');
    assert.deepStrictEqual(head.pics.map((pic) => pic.images[0].width), [100, 200, 300]);
    const [record] = await postsOf(base, 10231);
    assert.deepStrictEqual([record.finished, record.st, record.pics.map((pic) => [pic.i, pic.width])],
      [true, done.data.st, [[1, 100], [2, 200], [3, 300]]]);
    const actions = await publishActions(base);
    assert.deepStrictEqual(actions.map((a) => a.taken), [true, true, true, true, true, true]);
    assert.strictEqual(actions[0].query.pubId, 'A-1');
    assert.deepStrictEqual([actions[1].width, actions[1].height, actions[1].i], [200, 50, '2']);
  });
});

test('the text step refuses odd counts, long texts and another user\'s "aid"; an empty text is fine', async () => {
  await withServer(async (base) => {
    const fan = await signIn(base, 10231);
    const cases = [
      // [picNum, content, extra, code, message]
      [0, 'a', {}, 'FAILED', '至少需要一张图片'],
      [10, 'a', {}, 'FAILED', '最多9张图片'],
      ['2a', 'a', {}, 'PARAM_ERROR', undefined],
      [1, '字'.repeat(501), {}, 'FAILED', '字数超出限制'],
      [1, '字'.repeat(500), {}, 'SUCCESS', undefined],
      [1, 'a'.repeat(1000), {}, 'SUCCESS', undefined],
      [1, '', {}, 'SUCCESS', undefined],
      [1, 'a', { aid: '10232' }, 'NO_RIGHT', undefined],
    ];
    for (const [picNum, content, extra, code, message] of cases) {
      const reply = await fan.text(picNum, content, extra);
      assert.strictEqual(reply.code, code, `${picNum} ${content.length} ${JSON.stringify(extra)}`);
      if (message) assert.strictEqual(reply.message, message);
    }
    const refused = (await publishActions(base)).filter((a) => !a.taken);
    assert.deepStrictEqual(refused.map((a) => a.reason), ['FAILED', 'FAILED', 'PARAM_ERROR', 'FAILED', 'NO_RIGHT']);
    assert.strictEqual((await postsOf(base, 10231)).length, 3);
  });
});

test('a repeated publish id answers its first id and makes no second post; the poster may delete it', async () => {
  await withServer(async (base) => {
    const fan = await signIn(base, 10231);
    const first = await fan.text(2, 'x', { pubId: 'B-2' });
    const second = await fan.text(2, 'x', { pubId: 'B-2' });
    assert.strictEqual(second.data.id, first.data.id);
    assert.strictEqual((await postsOf(base, 10231)).length, 1);
    const other = await fan.text(2, 'x', { pubId: 'B-3' });
    assert.notStrictEqual(other.data.id, first.data.id);
    // A post being published is its poster's to delete; it then takes nothing more.
    const stranger = await signIn(base, 10232);
    assert.strictEqual((await stranger.remove(String(first.data.id))).code, 'NO_RIGHT');
    assert.strictEqual((await fan.remove(String(first.data.id))).code, 'SUCCESS');
    assert.strictEqual((await fan.upload(String(first.data.id), 1, jpeg(10, 10))).code, 'DATA_NOT_EXIST');
    assert.deepStrictEqual((await postsOf(base, 10231)).map((p) => p.deleted), [true, false]);
  });
});

test('uploads: only the caller\'s own post, "i" in range, a JPEG within 5 MB and 12,040 pixels; a repeat replaces', async () => {
  await withServer(async (base) => {
    const fan = await signIn(base, 10231);
    const other = await signIn(base, 10232);
    const gid = String((await fan.text(4, 'x')).data.id);
    const othersGid = String((await other.text(1, 'y')).data.id);
    const cases = [
      // [gid, i, bytes, code, message]
      [othersGid, 1, jpeg(10, 10), 'DATA_NOT_EXIST', undefined],
      [gid, 0, jpeg(10, 10), 'PARAM_ERROR', undefined],
      [gid, 5, jpeg(10, 10), 'PARAM_ERROR', undefined],
      [gid, 1, PNG, 'FAILED', '图片格式不正确'],
      [gid, 1, jpeg(10, 10, 6 * 1024 * 1024), 'FAILED', '图片过大'],
      [gid, 1, jpeg(100, 13000), 'FAILED', '图片过大'],
      [gid, 1, jpeg(100, 12040), 'SUCCESS', undefined],
      [gid, 1, jpeg(40, 30), 'SUCCESS', undefined],
    ];
    for (const [g, i, bytes, code, message] of cases) {
      const reply = await fan.upload(g, i, bytes);
      assert.strictEqual(reply.code, code, `gid ${g === gid ? 'own' : 'other'} i ${i} bytes ${bytes.length}`);
      if (message) assert.strictEqual(reply.message, message);
    }
    const [record] = (await postsOf(base, 10231));
    assert.deepStrictEqual(record.pics.map((pic) => [pic.i, pic.width, pic.height]), [[1, 40, 30]]);
    const uploads = (await publishActions(base)).filter((a) => a.action === 'v1/fw/single_upload');
    assert.strictEqual(uploads.at(-1).replaced, true);
    assert.strictEqual(uploads.at(-3).reason, 'FAILED');
    // Finishing before the last picture is refused.
    for (const i of [2, 3]) await fan.upload(gid, i, jpeg(20 * i, 20));
    const early = await fan.finish(gid);
    assert.deepStrictEqual([early.code, early.message], ['FAILED', '图片未上传完']);
    await fan.upload(gid, 4, jpeg(80, 20));
    assert.strictEqual((await fan.finish(gid)).code, 'SUCCESS');
    assert.strictEqual((await fan.upload(gid, 4, jpeg(80, 20))).code, 'DATA_NOT_EXIST', 'a finished post takes no pictures');
  });
});
