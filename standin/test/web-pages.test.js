'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withServer } = require('./helpers');
const { people, issueUserToken } = require('../lib/accounts');

test('the redirect signs the page in, and only for pages of its own origin', async () => {
  await withServer(async (base, server) => {
    const user = people(server.state).users.get(10002);
    const { token } = issueUserToken(server.state, user);
    const page = `${base}h5/user?qvuid=10003`;
    const cases = [
      { id: token, returnUrl: page, status: 302, signedIn: true },
      { id: null, returnUrl: page, status: 302, signedIn: false },
      { id: 'unknown', returnUrl: page, status: 302, signedIn: false },
      { id: token, returnUrl: 'http://example.com/x', status: 400 },
      { id: token, returnUrl: 'not a url', status: 400 },
    ];
    for (const c of cases) {
      const query = new URLSearchParams();
      if (c.id !== null) query.set('id', c.id);
      query.set('returnUrl', c.returnUrl);
      const res = await fetch(`${base}v1/cross/redirect?${query}`, { redirect: 'manual' });
      assert.strictEqual(res.status, c.status, JSON.stringify(c));
      if (c.status !== 302) continue;
      assert.strictEqual(res.headers.get('location'), c.returnUrl);
      const cookie = (res.headers.get('set-cookie') || '').split(';')[0];
      const html = await (await fetch(c.returnUrl, { headers: { cookie } })).text();
      assert.strictEqual(html.includes('(10002)'), c.signedIn, JSON.stringify(c));
      for (const link of ['setShareData', 'goFanswall', 'goToShow', 'webViewClose', 'jumpToRecharge', 'quenvar://room/'])
        assert.ok(html.includes(link), link);
    }
  });
});

test('feedback posts are kept until the failure switch is on', async () => {
  await withServer(async (base) => {
    const post = (body) => fetch(`${base}sim/feedback`, { method: 'POST', body: JSON.stringify(body) });
    assert.strictEqual((await post({ content: 'hi', remark: { type: '反馈' } })).status, 200);
    await fetch(`${base}__test/feedback/fail`, { method: 'POST', body: JSON.stringify({ fail: true }) });
    assert.strictEqual((await post({ content: 'again' })).status, 503);
    assert.strictEqual((await post({})).status, 503);
    const kept = (await (await fetch(`${base}__test/feedback`)).json()).response.data;
    assert.deepStrictEqual(kept.posts.map((p) => p.content), ['hi']);
    assert.strictEqual(kept.failing, true);
  });
});
