'use strict';
// Recharge at the stand-in: the store's signed receipts and the once-only
// crediting to the buyer, idempotent re-posts, price mapping, trade ownership
// and the closed state, and the payment apps' outcomes.
const test = require('node:test');
const assert = require('node:assert');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const fs = require('node:fs');
const { withServer } = require('./helpers');
const { signedValues, computeMac } = require('../lib/signature');

const BUYER = 10101;
const OTHER = 10103;

async function signIn(base, userId) {
  const reply = await (await fetch(`${base}__test/sign-in?userId=${userId}`, { method: 'POST' })).json();
  const { token, secretKey } = reply.response.data;
  let nonce = 0;
  const call = (method) => async (pathAndQuery, form) => {
    const url = `${base}${pathAndQuery}`;
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, nonce, signedValues(new URL(url).searchParams), secretKey);
    const headers = { authorization: `MAC id=${token},ts=${ts},nonce=${nonce++},mac=${mac}` };
    const init = { method, headers };
    if (form) {
      headers['content-type'] = 'application/x-www-form-urlencoded';
      init.body = new URLSearchParams(form).toString();
    }
    return (await (await fetch(url, init)).json()).response;
  };
  return { get: call('GET'), post: call('POST') };
}

async function postJson(base, p, body) {
  return (await (await fetch(`${base}${p}`, { method: 'POST', headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body || {}) })).json()).response;
}

const rechargeState = async (base) => (await (await fetch(`${base}__test/recharge/state`)).json()).response.data;

// A link socket standing in for the app: collects every line it is sent.
async function appSocket(fn) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-recharge-'));
  const socketPath = path.join(dir, 'link.sock');
  const lines = [];
  const waiters = [];
  const server = net.createServer((connection) => {
    let buffered = '';
    connection.on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let at;
      while ((at = buffered.indexOf('\n')) >= 0) {
        const line = buffered.slice(0, at);
        buffered = buffered.slice(at + 1);
        if (!line) continue;
        lines.push(JSON.parse(line));
        connection.write('ok\n');
        for (const w of [...waiters]) if (w.test()) { waiters.splice(waiters.indexOf(w), 1); w.resolve(); }
      }
    });
    connection.on('end', () => connection.end());
  });
  await new Promise((resolve) => server.listen(socketPath, resolve));
  const until = (test) => new Promise((resolve) => {
    if (test()) resolve(); else waiters.push({ test, resolve });
  });
  try {
    await fn({ socketPath, lines, until });
  } finally {
    await new Promise((resolve) => server.close(resolve));
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Buys a product in the store for a buyer on an installation; the store line.
async function buy(base, app, installation, buyer, product = 'com.quenvar.coins.6', outcome = 'success') {
  await postJson(base, '__test/sim/next', { platform: 'store', outcome });
  const before = app.lines.filter((l) => l.store).length;
  await postJson(base, 'sim/store/pay', { installation, product, buyer: String(buyer), socket: app.socketPath });
  await app.until(() => app.lines.filter((l) => l.store).length > before || app.lines.filter((l) => l.event === 'active').length > 0 && outcome === 'silent');
  return app.lines.filter((l) => l.store).slice(before)[0];
}

const receiptOf = async (base, installation) => Buffer.from(
  (await postJson(base, 'sim/store/receipt', { installation })).data.receipt, 'utf8').toString('base64');

test('store products: the seeded catalogue in CNY, unknown identifiers listed as invalid', async () => {
  await withServer(async (base) => {
    const wang = await signIn(base, BUYER);
    const ids = (await wang.get('v1/iap/products')).data;
    assert.deepStrictEqual([...ids].sort(), ['com.quenvar.coins.30', 'com.quenvar.coins.6', 'com.quenvar.coins.98']);
    const reply = await postJson(base, 'sim/store/products', { identifiers: JSON.stringify([...ids, 'nope']) });
    assert.deepStrictEqual(reply.data.invalidProductIdentifiers, ['nope']);
    const six = reply.data.products.find((p) => p.productIdentifier === 'com.quenvar.coins.6');
    assert.strictEqual(six.price, '6');
    assert.match(six.priceLocale, /currency=CNY/);
  });
});

test('can-buy: a signed-in user may, the banned account, the switch and a tourist may not', async () => {
  await withServer(async (base) => {
    assert.deepStrictEqual((await (await signIn(base, BUYER)).get('v1/iap/can?pid=x')).data, { fb: 0 });
    assert.deepStrictEqual((await (await signIn(base, 10102)).get('v1/iap/can?pid=x')).data,
      { fb: 1, tip: '该账号暂不能充值' });
    await postJson(base, '__test/recharge/switches', { canRefused: true });
    assert.strictEqual((await (await signIn(base, BUYER)).get('v1/iap/can?pid=x')).data.fb, 1);
    await postJson(base, '__test/recharge/switches', {});
    const tourist = (await (await fetch(`${base}v1/token/tr`)).json()).response.data;
    const url = `${base}v1/iap/can?pid=x`;
    const ts = Math.floor(Date.now() / 1000);
    const mac = computeMac(ts, 0, signedValues(new URL(url).searchParams), tourist.secretKey);
    const reply = await (await fetch(url, { headers: { authorization: `MAC id=${tourist.token},ts=${ts},nonce=0,mac=${mac}` } })).json();
    assert.deepStrictEqual(reply.response.data, { fb: 1, tip: '请先登录' });
  });
});

test('receipts: each transaction is credited once to its buyer, whoever else or however often it is reported', async () => {
  await withServer(async (base, server) => {
    await appSocket(async (app) => {
      const wang = await signIn(base, BUYER);
      const other = await signIn(base, OTHER);
      const line = await buy(base, app, 'inst-1', BUYER);
      assert.strictEqual(line.store.transactions[0].transactionState, 1);
      const receipt = await receiptOf(base, 'inst-1');
      const coinsBefore = server.state.people.users.get(BUYER).coins;
      // Another account cannot take it; nothing is credited.
      assert.strictEqual((await other.post('v1/iap/recharge?pid=com.quenvar.coins.6', { receipt })).code, 'RECEIPT_OWNER');
      // Two reports at once, then a replay: one credit.
      const both = await Promise.all([1, 2].map(() => wang.post('v1/iap/recharge?pid=com.quenvar.coins.6', { receipt })));
      assert.deepStrictEqual(both.map((r) => r.code), ['SUCCESS', 'SUCCESS']);
      assert.strictEqual((await wang.post('v1/iap/recharge?pid=com.quenvar.coins.6', { receipt })).code, 'SUCCESS');
      // A second purchase in the same receipt is credited on its own.
      await buy(base, app, 'inst-1', BUYER, 'com.quenvar.coins.30');
      const second = await receiptOf(base, 'inst-1');
      const again = await wang.post('v1/iap/recharge?pid=com.quenvar.coins.30', { receipt: second });
      assert.deepStrictEqual(again.data, { credited: 1, coins: 21000 });
      const state = await rechargeState(base);
      assert.deepStrictEqual(state.credits.map((c) => [c.user, c.source, c.coins]),
        [[BUYER, 'store', 4200], [BUYER, 'store', 21000]]);
      assert.strictEqual(server.state.people.users.get(BUYER).coins, coinsBefore + 25200);
      assert.deepStrictEqual(state.refused.map((r) => r.reason), ['RECEIPT_OWNER']);
    });
  });
});

test('receipts: forged, altered, empty, or not naming the pid are refused and credit nothing', async () => {
  await withServer(async (base) => {
    await appSocket(async (app) => {
      const wang = await signIn(base, BUYER);
      await buy(base, app, 'inst-2', BUYER);
      const good = JSON.parse(Buffer.from(await receiptOf(base, 'inst-2'), 'base64').toString('utf8'));
      const altered = { ...good, body: good.body.replace('com.quenvar.coins.6', 'com.quenvar.coins.98') };
      const forged = { body: good.body, hash: '00'.repeat(32) };
      const cases = [
        ['altered', Buffer.from(JSON.stringify(altered)).toString('base64'), 'com.quenvar.coins.98'],
        ['forged', Buffer.from(JSON.stringify(forged)).toString('base64'), 'com.quenvar.coins.6'],
        ['empty', '', 'com.quenvar.coins.6'],
        ['garbage', 'bm90IGEgcmVjZWlwdA==', 'com.quenvar.coins.6'],
        ['other pid', Buffer.from(JSON.stringify(good)).toString('base64'), 'com.quenvar.coins.98'],
      ];
      for (const [name, receipt, pid] of cases) {
        assert.strictEqual((await wang.post(`v1/iap/recharge?pid=${pid}`, { receipt })).code, 'RECEIPT_INVALID', name);
      }
      const state = await rechargeState(base);
      assert.deepStrictEqual(state.credits, []);
      assert.strictEqual(state.refused.length, cases.length);
    });
  });
});

test('store: outcomes, deferred until resolved, pending until finished, silent answers nothing', async () => {
  await withServer(async (base) => {
    await appSocket(async (app) => {
      const cases = [['success', 1, 0], ['cancel', 2, 2], ['error', 2, 0], ['deferred', 4, 0]];
      for (const [outcome, stateCode, errorCode] of cases) {
        const line = await buy(base, app, 'inst-3', BUYER, 'com.quenvar.coins.6', outcome);
        assert.strictEqual(line.store.transactions[0].transactionState, stateCode, outcome);
        assert.strictEqual(line.store.transactions[0].errorCode, errorCode, outcome);
        assert.strictEqual(line.store.transactions[0].applicationUsername, String(BUYER));
      }
      let pending = (await postJson(base, 'sim/store/pending', { installation: 'inst-3' })).data.transactions;
      assert.deepStrictEqual(pending.map((t) => t.transactionState), [1, 2, 2, 4]);
      const resolved = await postJson(base, '__test/sim/store/resolve', { outcome: 'success' });
      assert.strictEqual(resolved.data.transactionState, 1);
      assert.strictEqual(app.lines.filter((l) => l.store).at(-1).store.transactions[0].transactionState, 1);
      for (const t of pending) {
        assert.strictEqual((await postJson(base, 'sim/store/finish', { installation: 'inst-3', transaction: t.transactionIdentifier })).code, 'SUCCESS');
      }
      assert.strictEqual((await postJson(base, 'sim/store/finish', { installation: 'other', transaction: pending[0].transactionIdentifier })).code, 'FAILED');
      pending = (await postJson(base, 'sim/store/pending', { installation: 'inst-3' })).data.transactions;
      assert.deepStrictEqual(pending, []);
      // Silent: back to the app, and no transaction.
      await postJson(base, '__test/sim/next', { platform: 'store', outcome: 'silent' });
      const actives = app.lines.filter((l) => l.event === 'active').length;
      await postJson(base, 'sim/store/pay', { installation: 'inst-3', product: 'com.quenvar.coins.6', buyer: '1', socket: app.socketPath });
      await app.until(() => app.lines.filter((l) => l.event === 'active').length > actives);
      assert.strictEqual((await rechargeState(base)).transactions.length, cases.length);
    });
  });
});

test('orders: prices map to packages, trades belong to their owner, credit once when paid, close unpaid', async () => {
  await withServer(async (base, server) => {
    await appSocket(async (app) => {
      const wang = await signIn(base, BUYER);
      const other = await signIn(base, OTHER);
      const packages = (await wang.get('v1/android/products')).data;
      assert.strictEqual(packages.length, 7);
      assert.deepStrictEqual(packages[1], { coins: 6000, rmb: 6 });
      for (const price of ['5.000000', '0.000000', 'abc', '']) {
        assert.strictEqual((await wang.post(`v1/alipay/recharge?price=${price}`)).code, 'PRICE_INVALID', price);
      }
      const order = (await wang.post('v1/alipay/recharge?price=6.000000')).data;
      assert.strictEqual(typeof order.tradeId, 'number');
      // Paid through the simulator, then inquired twice and by another account.
      await postJson(base, '__test/sim/next', { platform: 'alipay', outcome: 'success' });
      await postJson(base, 'sim/alipay/pay', { order: order.chanelParams, socket: app.socketPath });
      await app.until(() => app.lines.some((l) => l.url && l.url.includes('safepay')));
      assert.match(app.lines.find((l) => l.url).url, /^ravurizez:\/\/safepay\/\?resultStatus=9000/);
      for (let i = 0; i < 2; i++) assert.deepStrictEqual((await wang.get(`v1/trade/inquiry?tradeId=${order.tradeId}`)).data.state, 1);
      assert.strictEqual((await other.get(`v1/trade/inquiry?tradeId=${order.tradeId}`)).code, 'TRADE_NOT_EXIST');
      // A forged order string pays nothing.
      await postJson(base, 'sim/alipay/pay', { order: order.chanelParams.replace('total_fee=6', 'total_fee=9'), socket: app.socketPath });
      // WeChat: an object, then JSON text; processing pays only once settled.
      const first = (await wang.post('v1/wechat/recharge?price=30.000000')).data;
      const second = (await wang.post('v1/wechat/recharge?price=1.000000')).data;
      assert.strictEqual(typeof first.tradeId, 'string');
      const kinds = [typeof first.chanelParams, typeof second.chanelParams].sort();
      assert.deepStrictEqual(kinds, ['object', 'string']);
      const params = typeof first.chanelParams === 'string' ? JSON.parse(first.chanelParams) : first.chanelParams;
      assert.strictEqual(params.package, 'Sign=WXPay');
      await postJson(base, '__test/sim/next', { platform: 'wechat-pay', outcome: 'processing' });
      await postJson(base, 'sim/wechat/pay', { prepayId: params.prepayid, socket: app.socketPath });
      await app.until(() => app.lines.some((l) => l.url && l.url.includes('://pay/')));
      assert.strictEqual((await wang.get(`v1/trade/inquiry?tradeId=${first.tradeId}`)).data.state, 0);
      await postJson(base, `__test/sim/trade/settle?tradeId=${first.tradeId}`);
      await postJson(base, `__test/sim/trade/settle?tradeId=${first.tradeId}`);
      assert.strictEqual((await wang.get(`v1/trade/inquiry?tradeId=${first.tradeId}`)).data.state, 1);
      // Closed unpaid, and a closed trade cannot be paid.
      await postJson(base, `__test/sim/trade/close?tradeId=${second.tradeId}`);
      const closed = (await wang.get(`v1/trade/inquiry?tradeId=${second.tradeId}`)).data;
      assert.deepStrictEqual(closed, { state: 2, message: '订单已关闭' });
      const state = await rechargeState(base);
      assert.deepStrictEqual(state.credits.map((c) => [c.user, c.source, c.coins]),
        [[BUYER, 'alipay', 6000], [BUYER, 'wechat', 30000]]);
      assert.strictEqual(server.state.people.users.get(BUYER).coins, 8800 + 36000);
    });
  });
});
