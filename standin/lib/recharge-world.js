'use strict';
// The coins economy behind recharge: the store's transactions per app
// installation and the receipts it signs, the Alipay and WeChat Pay trades,
// and the credits. Only this module credits coins, and each store
// transaction or trade at most once, to its own buyer.
const crypto = require('node:crypto');
const { people } = require('./accounts');

// App Store products: 700 coins a yuan.
const STORE_PRODUCTS = [
  { productIdentifier: 'com.quenvar.coins.98', localizedTitle: '68600星币', price: '98', coins: 68600 },
  { productIdentifier: 'com.quenvar.coins.6', localizedTitle: '4200星币', price: '6', coins: 4200 },
  { productIdentifier: 'com.quenvar.coins.30', localizedTitle: '21000星币', price: '30', coins: 21000 },
];
const PRICE_LOCALE = 'zh_CN@currency=CNY';
// Coin packages for Alipay and WeChat Pay: 1000 coins a yuan.
const PACKAGES = [1, 6, 30, 98, 198, 298, 588].map((rmb) => ({ coins: rmb * 1000, rmb }));
const TRADE_LIFETIME_MS = 30 * 60 * 1000;
const TRADE_STATE = { open: 0, paid: 1, closed: 2 };

function world(state) {
  if (!state.recharge) {
    state.recharge = {
      key: crypto.randomBytes(32),
      transactions: new Map(), // id -> store transaction
      sockets: new Map(), // installation -> the app's link socket
      nextTransaction: 1000000001,
      credited: new Set(), // "store:<id>" and "trade:<id>"
      credits: [],
      refused: [],
      trades: new Map(), // id text -> trade
      nextTrade: 700000001,
      ordersMade: 0,
      canRefused: false,
      canReply: null,
    };
  }
  return state.recharge;
}

function keyedHash(state, text) {
  return crypto.createHmac('sha256', world(state).key).update(text).digest('hex');
}

function storeProduct(id) {
  return STORE_PRODUCTS.find((product) => product.productIdentifier === id) || null;
}

// A new store transaction of an installation, in the purchasing state.
function newTransaction(state, installation, product, buyer) {
  const w = world(state);
  const transaction = {
    id: String(w.nextTransaction++), installation, product, buyer: String(buyer || ''), time: Date.now(),
    state: 0, errorCode: 0, errorDescription: '', finished: false,
  };
  w.transactions.set(transaction.id, transaction);
  return transaction;
}

function transactionsOf(state, installation) {
  return [...world(state).transactions.values()].filter((t) => t.installation === installation);
}

// The receipt of an installation: its purchased transactions as JSON with a
// keyed hash over exactly that text.
function receiptOf(state, installation) {
  const list = transactionsOf(state, installation)
    .filter((t) => t.state === 1 || t.state === 3)
    .map((t) => ({ id: t.id, product: t.product, buyer: t.buyer, time: t.time }));
  const body = JSON.stringify({ installation, transactions: list });
  return JSON.stringify({ body, hash: keyedHash(state, body) });
}

// The transactions a receipt vouches for, or null when it is forged, altered
// or not a receipt.
function readReceipt(state, base64) {
  if (typeof base64 !== 'string' || !base64) return null;
  let outer;
  try {
    outer = JSON.parse(Buffer.from(base64, 'base64').toString('utf8'));
  } catch (_) {
    return null;
  }
  if (!outer || typeof outer.body !== 'string' || typeof outer.hash !== 'string') return null;
  const expected = Buffer.from(keyedHash(state, outer.body), 'hex');
  const given = Buffer.from(outer.hash, 'hex');
  if (given.length !== expected.length || !crypto.timingSafeEqual(given, expected)) return null;
  let inner;
  try {
    inner = JSON.parse(outer.body);
  } catch (_) {
    return null;
  }
  if (!inner || !Array.isArray(inner.transactions)) return null;
  return inner.transactions;
}

function credit(state, userId, source, ref, coins) {
  const w = world(state);
  const key = `${source === 'store' ? 'store' : 'trade'}:${ref}`;
  if (w.credited.has(key)) return false;
  const user = people(state).users.get(Number(userId));
  if (!user) return false;
  w.credited.add(key);
  user.coins = (Number(user.coins) || 0) + coins;
  const entry = { user: Number(userId), source, coins };
  entry[source === 'store' ? 'transaction' : 'trade'] = String(ref);
  w.credits.push(entry);
  return true;
}

function refuse(state, userId, reason, detail = {}) {
  world(state).refused.push({ user: Number(userId) || 0, reason, at: Date.now(), ...detail });
}

// A receipt report by the caller: null on success (with what was credited),
// else the refusal code.
function reportReceipt(state, caller, base64, pid) {
  const listed = readReceipt(state, base64);
  if (!listed || listed.length === 0) {
    refuse(state, caller, 'RECEIPT_INVALID');
    return { code: 'RECEIPT_INVALID' };
  }
  const w = world(state);
  const known = listed.map((item) => w.transactions.get(String(item && item.id)));
  if (known.some((t) => !t || (t.state !== 1 && t.state !== 3) || !storeProduct(t.product))) {
    refuse(state, caller, 'RECEIPT_INVALID');
    return { code: 'RECEIPT_INVALID' };
  }
  if (pid && !known.some((t) => t.product === pid)) {
    refuse(state, caller, 'RECEIPT_INVALID', { pid });
    return { code: 'RECEIPT_INVALID' };
  }
  const mine = known.filter((t) => t.buyer === String(caller));
  if (mine.length === 0) {
    refuse(state, caller, 'RECEIPT_OWNER');
    return { code: 'RECEIPT_OWNER' };
  }
  let coins = 0;
  let count = 0;
  for (const t of mine) {
    const product = storeProduct(t.product);
    if (credit(state, caller, 'store', t.id, product.coins)) {
      coins += product.coins;
      count += 1;
    }
  }
  return { code: null, credited: count, coins };
}

function packageForPrice(price) {
  const value = Number(price);
  if (!Number.isFinite(value)) return null;
  return PACKAGES.find((p) => Math.abs(p.rmb - value) < 1e-6) || null;
}

function newTrade(state, owner, channel, pack) {
  const w = world(state);
  const number = w.nextTrade++;
  const id = channel === 'alipay' ? String(number) : `wx${number}`;
  const trade = {
    id, owner: Number(owner), channel, coins: pack.coins, rmb: pack.rmb, state: TRADE_STATE.open,
    createdAt: Date.now(), waitingSettle: false,
  };
  w.trades.set(id, trade);
  w.ordersMade += 1;
  return trade;
}

// Closes an unpaid trade past its lifetime.
function ageTrade(trade) {
  if (trade.state === TRADE_STATE.open && Date.now() - trade.createdAt > TRADE_LIFETIME_MS) {
    trade.state = TRADE_STATE.closed;
  }
  return trade;
}

function payTrade(state, trade) {
  ageTrade(trade);
  if (trade.state === TRADE_STATE.closed) return false;
  trade.state = TRADE_STATE.paid;
  trade.waitingSettle = false;
  credit(state, trade.owner, trade.channel, trade.id, trade.coins);
  return true;
}

function alipayOrderString(state, trade) {
  const fields = `trade_no=${trade.id}&total_fee=${trade.rmb.toFixed(2)}&subject=${trade.coins}`;
  return `${fields}&sign=${keyedHash(state, fields)}`;
}

// The trade an Alipay order string names, when its signature holds.
function tradeOfAlipayOrder(state, order) {
  if (typeof order !== 'string') return null;
  const at = order.lastIndexOf('&sign=');
  if (at < 0) return null;
  const fields = order.slice(0, at);
  const sign = order.slice(at + 6);
  if (sign !== keyedHash(state, fields)) return null;
  const match = /(?:^|&)trade_no=([^&]+)/.exec(fields);
  return match ? world(state).trades.get(match[1]) || null : null;
}

function wechatParams(state, trade, appId) {
  const fields = {
    appid: appId, partnerid: '1900000109', prepayid: `wxprepay${trade.id.slice(2)}`, package: 'Sign=WXPay',
    noncestr: crypto.randomBytes(8).toString('hex'), timestamp: Math.floor(trade.createdAt / 1000),
  };
  const text = Object.keys(fields).sort().map((k) => `${k}=${fields[k]}`).join('&');
  return { ...fields, sign: keyedHash(state, text).slice(0, 32).toUpperCase() };
}

function tradeOfPrepayId(state, prepayId) {
  if (typeof prepayId !== 'string' || !prepayId.startsWith('wxprepay')) return null;
  return world(state).trades.get(`wx${prepayId.slice(8)}`) || null;
}

module.exports = {
  STORE_PRODUCTS, PRICE_LOCALE, PACKAGES, TRADE_STATE, TRADE_LIFETIME_MS, world, storeProduct, newTransaction,
  transactionsOf, receiptOf, readReceipt, reportReceipt, refuse, credit, packageForPrice, newTrade, ageTrade,
  payTrade, alipayOrderString, tradeOfAlipayOrder, wechatParams, tradeOfPrepayId,
};
