'use strict';
// The recharge API: App Store products, the can-buy check and the receipt
// report, which checks the store's keyed hash and credits each transaction
// once to its own buyer; the coin packages, Alipay and WeChat Pay orders and
// the trade inquiry, which answers only the trade's owner.
//   GET  __test/recharge/state     {credits, refused, trades}
//   POST __test/recharge/switches  {"canRefused": true, "canReply": {...}}; an empty body clears
//                                  ("canReply" is the can-buy check's data as it stands)
//   POST __test/sim/trade/close    ?tradeId= closes an unpaid trade
//   POST __test/sim/trade/settle   ?tradeId= pays an open trade (one held as "processing", or
//                                  one whose payment app reported success without paying)
const { success, failure } = require('../lib/envelope');
const { authed, params } = require('../lib/accounts');
const simulator = require('../lib/simulator');
const rw = require('../lib/recharge-world');

const BANNED_USER = 10102;
const INQUIRY_MESSAGES = { 0: '订单未支付', 1: '支付成功', 2: '订单已关闭' };

function readJson(body) {
  try {
    const value = JSON.parse(body.toString('utf8') || '{}');
    return value && typeof value === 'object' ? value : null;
  } catch (_) {
    return null;
  }
}

function tradeView(trade) {
  rw.ageTrade(trade);
  return {
    tradeId: trade.id, owner: trade.owner, channel: trade.channel, coins: trade.coins, rmb: trade.rmb,
    state: trade.state, waitingSettle: trade.waitingSettle,
  };
}

function install(router, state) {
  router.get('v1/iap/products', authed(() => ({
    json: success(rw.STORE_PRODUCTS.map((p) => p.productIdentifier)),
  })));

  router.get('v1/iap/can', authed((ctx) => {
    const w = rw.world(ctx.state);
    if (w.canReply !== null) return { json: success(w.canReply) };
    if (!ctx.user) return { json: success({ fb: 1, tip: '请先登录' }) };
    if (ctx.user.id === BANNED_USER || rw.world(ctx.state).canRefused) {
      return { json: success({ fb: 1, tip: '该账号暂不能充值' }) };
    }
    return { json: success({ fb: 0 }) };
  }));

  router.post('v1/iap/recharge', authed((ctx) => {
    const p = params(ctx);
    const outcome = rw.reportReceipt(ctx.state, ctx.user.id, p.receipt, p.pid || '');
    if (outcome.code === 'RECEIPT_INVALID') return { json: failure('RECEIPT_INVALID', '凭证无效') };
    if (outcome.code === 'RECEIPT_OWNER') return { json: failure('RECEIPT_OWNER', '凭证不属于当前账号') };
    return { json: success({ credited: outcome.credited, coins: outcome.coins }) };
  }, { login: true }));

  router.get('v1/android/products', authed(() => ({
    json: success(rw.PACKAGES.map((p) => ({ coins: p.coins, rmb: p.rmb }))),
  })));

  function orderRoute(path, channel) {
    router.post(path, authed((ctx) => {
      const pack = rw.packageForPrice(params(ctx).price);
      if (!pack) {
        rw.refuse(ctx.state, ctx.user.id, 'PRICE_INVALID', { price: String(params(ctx).price) });
        return { json: failure('PRICE_INVALID', '充值金额无效') };
      }
      const trade = rw.newTrade(ctx.state, ctx.user.id, channel, pack);
      if (channel === 'alipay') {
        return { json: success({ chanelParams: rw.alipayOrderString(ctx.state, trade), tradeId: Number(trade.id) }) };
      }
      const wechat = rw.wechatParams(ctx.state, trade, simulator.sim(ctx.state).ids.wechatAppId);
      // Every second order carries its parameters as JSON text.
      const asText = rw.world(ctx.state).ordersMade % 2 === 0;
      return { json: success({ chanelParams: asText ? JSON.stringify(wechat) : wechat, tradeId: trade.id }) };
    }, { login: true }));
  }
  orderRoute('v1/alipay/recharge', 'alipay');
  orderRoute('v1/wechat/recharge', 'wechat');

  router.get('v1/trade/inquiry', authed((ctx) => {
    const id = String(params(ctx).tradeId || '');
    const trade = rw.world(ctx.state).trades.get(id);
    if (!trade || trade.owner !== ctx.user.id) {
      rw.refuse(ctx.state, ctx.user.id, 'TRADE_NOT_EXIST', { trade: id });
      return { json: failure('TRADE_NOT_EXIST', '订单不存在') };
    }
    rw.ageTrade(trade);
    return { json: success({ state: trade.state, message: INQUIRY_MESSAGES[trade.state] }) };
  }, { login: true }));

  router.get('__test/recharge/state', (ctx) => {
    const w = rw.world(ctx.state);
    return {
      json: success({
        credits: w.credits, refused: w.refused, trades: [...w.trades.values()].map(tradeView),
        transactions: [...w.transactions.values()].map((t) => ({
          id: t.id, product: t.product, buyer: t.buyer, state: t.state, finished: t.finished,
        })),
      }),
    };
  });
  router.post('__test/recharge/switches', (ctx) => {
    const switches = readJson(ctx.body);
    if (!switches) return { status: 400, json: failure('PARAM_ERROR', 'the body must be JSON') };
    rw.world(ctx.state).canRefused = !!switches.canRefused;
    rw.world(ctx.state).canReply = switches.canReply === undefined ? null : switches.canReply;
    return { json: success({}) };
  });
  function tradeHook(path, act) {
    router.post(path, (ctx) => {
      const trade = rw.world(ctx.state).trades.get(String(ctx.query.get('tradeId') || ''));
      if (!trade) return { json: failure('FAILED', 'no such trade') };
      act(ctx.state, trade);
      return { json: success(tradeView(trade)) };
    });
  }
  tradeHook('__test/sim/trade/close', (_, trade) => {
    if (trade.state === rw.TRADE_STATE.open) trade.state = rw.TRADE_STATE.closed;
  });
  tradeHook('__test/sim/trade/settle', (s, trade) => {
    if (trade.state === rw.TRADE_STATE.open) rw.payTrade(s, trade);
  });
}

module.exports = { install };
