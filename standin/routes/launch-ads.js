'use strict';
// The launch-ad list ("v1/start/ads"): what the app keeps current at every
// launch. Tests set the reply; each request's "sign" is recorded.
//   POST __test/launch-ads   {sign, timestamp, items: [...], fail?}  the next replies
//        (the JSON as the body, or in the query as "json")
//        an item may give "cover": N instead of URLs: the stand-in's own
//        picture N becomes "bigUrl" (750 x 1334) and "smallUrl" (150 x 267)
//   GET  __test/launch-ads                                           {signs: [...]} seen so far
const { success, failure } = require('../lib/envelope');
const { signed } = require('../lib/signature');
const { baseUrlOf } = require('../lib/accounts');

function adsOf(state) {
  if (!state.launchAds) {
    state.launchAds = { reply: { sign: 'standin-ads-0', timestamp: 1, items: [] }, fail: false, signs: [] };
  }
  return state.launchAds;
}

function bodyOf(ctx) {
  if (!ctx.body || ctx.body.length === 0) return {};
  try { return JSON.parse(ctx.body.toString('utf8')); } catch (_) { return null; }
}

function withImages(item, origin) {
  if (item === null || typeof item !== 'object' || item.cover === undefined) return item;
  const { cover, ...rest } = item;
  const n = Number(cover);
  return {
    bigUrl: `${origin}img/cover/${n}.png?w=750&h=1334`,
    smallUrl: `${origin}img/cover/${n}.png?w=150&h=267`,
    ...rest,
  };
}

function install(router, state) {
  router.get('v1/start/ads', signed((ctx) => {
    const ads = adsOf(state);
    ads.signs.push(ctx.query.get('sign'));
    if (ads.fail) return { json: failure('FAILED', '广告获取失败') };
    const origin = baseUrlOf(ctx);
    const items = Array.isArray(ads.reply.items) ? ads.reply.items.map((item) => withImages(item, origin)) : ads.reply.items;
    return { json: success({ ...ads.reply, items }) };
  }));

  router.post('__test/launch-ads', (ctx) => {
    let body;
    try { body = ctx.query.get('json') ? JSON.parse(ctx.query.get('json')) : bodyOf(ctx); } catch (_) { body = null; }
    if (body === null || typeof body !== 'object') return { status: 400, json: failure('BAD_BODY', 'body is not JSON') };
    const ads = adsOf(state);
    const { fail, ...reply } = body;
    ads.fail = Boolean(fail);
    if (Object.keys(reply).length > 0) ads.reply = reply;
    return { json: success({}) };
  });
  router.get('__test/launch-ads', () => ({ json: success({ signs: adsOf(state).signs }) }));
}

module.exports = { install };
