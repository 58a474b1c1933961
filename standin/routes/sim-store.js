'use strict';
// The simulator's store and payment apps, beside its sign-ins:
//   sim/store/products {identifiers: JSON list}      the seeded catalogue
//   sim/store/pay {installation, product, buyer}     plays the next "store" outcome
//   sim/store/pending {installation}                 unfinished transactions
//   sim/store/finish {installation, transaction}     finishes one
//   sim/store/receipt {installation}                 the signed receipt
//   sim/alipay/pay {order}, sim/wechat/pay {prepayid} play the next "alipay" or "wechat-pay" outcome
//   POST __test/sim/store/resolve {transaction?, outcome}  ends a deferred payment
// The store's updates reach the app on its link socket as {"store": {...}}
// lines; the payment apps answer with their result links.
const { success, failure } = require('../lib/envelope');
const simulator = require('../lib/simulator');
const { deliver, takeOutcome, query, jsonBody, SOURCES } = require('./sim');
const rw = require('../lib/recharge-world');

const STORE_SOURCE = 'com.apple.AppStore';

function transactionLine(t) {
  return {
    transactionIdentifier: t.id, productIdentifier: t.product, applicationUsername: t.buyer,
    transactionState: t.state, errorCode: t.errorCode, errorDescription: t.errorDescription,
  };
}

function storeLine(installation, transactions) {
  return { store: { installation, transactions: transactions.map(transactionLine) } };
}

function settle(transaction, outcome) {
  if (outcome === 'success') transaction.state = 1;
  else if (outcome === 'cancel') Object.assign(transaction, { state: 2, errorCode: 2, errorDescription: '用户已取消' });
  else if (outcome === 'deferred') transaction.state = 4;
  else Object.assign(transaction, { state: 2, errorCode: 0, errorDescription: '无法连接到 iTunes Store' });
}

// Background, then the store's answer (nothing for "silent"), then back.
async function playStore(state, socketPath, installation, transaction, outcome) {
  await deliver(state, socketPath, [{ event: 'background' }]);
  const lines = [{ event: 'foreground' }];
  if (outcome !== 'silent') lines.push(storeLine(installation, [transaction]));
  lines.push({ event: 'active' });
  await deliver(state, socketPath, lines);
}

// Background, then the result link (none for "silent"), then back.
async function playPayment(state, socketPath, url, source) {
  await deliver(state, socketPath, [{ event: 'background' }]);
  const lines = [{ event: 'foreground' }];
  if (url) lines.push({ url, source });
  lines.push({ event: 'active' });
  await deliver(state, socketPath, lines);
}

function remember(state, request) {
  const world = simulator.sim(state);
  if (typeof request.socket === 'string' && request.socket) {
    world.lastSocket = request.socket;
    if (request.installation) rw.world(state).sockets.set(request.installation, request.socket);
  }
  return request.socket || world.lastSocket;
}

function identifiersOf(request) {
  try {
    const list = JSON.parse(request.identifiers || '[]');
    return Array.isArray(list) ? list.map(String) : [];
  } catch (_) {
    return [];
  }
}

// What a payment app does with a trade for an outcome; the result code.
function payOutcome(state, trade, outcome, codes) {
  if (!trade) return codes.error;
  if (outcome === 'success') {
    rw.payTrade(state, trade);
    return codes.success;
  }
  if (outcome === 'processing') {
    trade.waitingSettle = true;
    return codes.processing;
  }
  if (outcome === 'unpaid-success') return codes.success;
  if (outcome === 'cancel') return codes.cancel;
  return codes.error;
}

function install(router) {
  router.post('sim/store/products', (ctx) => {
    const request = jsonBody(ctx);
    const ids = identifiersOf(request);
    simulator.record(ctx.state, { kind: 'request', platform: 'store', action: 'products', identifiers: ids });
    const products = [];
    const invalid = [];
    for (const id of ids) {
      const product = rw.storeProduct(id);
      if (product) {
        products.push({
          productIdentifier: product.productIdentifier, localizedTitle: product.localizedTitle,
          price: product.price, priceLocale: rw.PRICE_LOCALE,
        });
      } else {
        invalid.push(id);
      }
    }
    return { json: success({ products, invalidProductIdentifiers: invalid }) };
  });

  router.post('sim/store/pay', (ctx) => {
    const request = jsonBody(ctx);
    const installation = String(request.installation || '');
    if (!installation) return { json: failure('FAILED', 'no installation') };
    const socketPath = remember(ctx.state, request);
    const plan = takeOutcome(ctx.state, 'store');
    simulator.record(ctx.state, {
      kind: 'request', platform: 'store', action: 'pay', product: request.product || '', outcome: plan.outcome,
    });
    let transaction = null;
    if (plan.outcome !== 'silent') {
      transaction = rw.newTransaction(ctx.state, installation, String(request.product || ''), request.buyer);
      settle(transaction, rw.storeProduct(transaction.product) ? plan.outcome : 'error');
    }
    playStore(ctx.state, socketPath, installation, transaction, plan.outcome).catch((err) => {
      simulator.record(ctx.state, { kind: 'error', detail: String(err.message || err) });
    });
    return { json: success({ accepted: true }) };
  });

  router.post('sim/store/pending', (ctx) => {
    const request = jsonBody(ctx);
    remember(ctx.state, request);
    const list = rw.transactionsOf(ctx.state, String(request.installation || '')).filter((t) => !t.finished && t.state !== 0);
    return { json: success(storeLine(String(request.installation || ''), list).store) };
  });

  router.post('sim/store/finish', (ctx) => {
    const request = jsonBody(ctx);
    const t = rw.world(ctx.state).transactions.get(String(request.transaction || ''));
    if (!t || t.installation !== String(request.installation || '')) return { json: failure('FAILED', 'no such transaction') };
    if (t.state === 4 || t.state === 0) return { json: failure('FAILED', 'the transaction is not over') };
    t.finished = true;
    simulator.record(ctx.state, { kind: 'request', platform: 'store', action: 'finish', transaction: t.id });
    return { json: success({}) };
  });

  router.post('sim/store/receipt', (ctx) => {
    const request = jsonBody(ctx);
    return { json: success({ receipt: rw.receiptOf(ctx.state, String(request.installation || '')) }) };
  });

  // Ends a deferred payment (the oldest, or the one named) with an outcome.
  router.post('__test/sim/store/resolve', async (ctx) => {
    const request = { ...Object.fromEntries(ctx.query), ...jsonBody(ctx) };
    const deferred = [...rw.world(ctx.state).transactions.values()].filter((t) => t.state === 4);
    const t = request.transaction ? deferred.find((d) => d.id === String(request.transaction)) : deferred[0];
    if (!t) return { json: failure('FAILED', 'no deferred payment') };
    settle(t, request.outcome || 'success');
    const socketPath = rw.world(ctx.state).sockets.get(t.installation) || simulator.sim(ctx.state).lastSocket;
    const ok = await deliver(ctx.state, socketPath, [storeLine(t.installation, [t])]);
    return { json: ok ? success(transactionLine(t)) : failure('FAILED', 'the app could not be reached') };
  });

  router.post('sim/alipay/pay', (ctx) => {
    const request = jsonBody(ctx);
    const socketPath = remember(ctx.state, request);
    const plan = takeOutcome(ctx.state, 'alipay');
    const trade = rw.tradeOfAlipayOrder(ctx.state, request.order);
    simulator.record(ctx.state, { kind: 'request', platform: 'alipay', action: 'pay', outcome: plan.outcome });
    const code = payOutcome(ctx.state, trade, plan.outcome,
      { success: 9000, processing: 8000, cancel: 6001, error: 4000 });
    const url = plan.outcome === 'silent' ? null : `ravurizez://safepay/?${query({ resultStatus: code, memo: '' })}`;
    playPayment(ctx.state, socketPath, url, SOURCES.alipay).catch(() => {});
    return { json: success({ accepted: true }) };
  });

  router.post('sim/wechat/pay', (ctx) => {
    const request = jsonBody(ctx);
    const socketPath = remember(ctx.state, request);
    const plan = takeOutcome(ctx.state, 'wechat-pay');
    const trade = rw.tradeOfPrepayId(ctx.state, request.prepayId);
    simulator.record(ctx.state, { kind: 'request', platform: 'wechat-pay', action: 'pay', outcome: plan.outcome });
    const code = payOutcome(ctx.state, trade, plan.outcome, { success: 0, processing: 0, cancel: -2, error: -1 });
    const appId = request.appId || simulator.sim(ctx.state).ids.wechatAppId;
    const url = plan.outcome === 'silent' ? null : `${appId}://pay/?${query({ errCode: code, returnKey: '' })}`;
    playPayment(ctx.state, socketPath, url, SOURCES.wechat).catch(() => {});
    return { json: success({ accepted: true }) };
  });
}

module.exports = { install };
