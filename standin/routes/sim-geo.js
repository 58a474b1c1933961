'use strict';
// The simulated platform geocoder (sim/geo/reverse {lat, lng, locale}, as a
// query or a JSON body): a place near one of a few cities answers its
// administrative area and locality, in Simplified Chinese for "zh-Hans" and in
// English otherwise; anywhere else answers no placemark ({}). Calls are
// recorded at "__test/sim/log" as {kind: "geo", lat, lng, locale}.
const { success } = require('../lib/envelope');
const { params } = require('../lib/accounts');
const simulator = require('../lib/simulator');

const PLACES = [
  { lat: 39.9042, lng: 116.4074, zh: ['北京市', '北京市'], en: ['Beijing', 'Beijing'] },
  { lat: 31.2304, lng: 121.4737, zh: ['上海市', '上海市'], en: ['Shanghai', 'Shanghai'] },
  { lat: 22.5431, lng: 114.0579, zh: ['广东省', '深圳市'], en: ['Guangdong', 'Shenzhen'] },
];
const NEAR_DEGREES = 0.5;

function input(ctx) {
  if (ctx.body && ctx.body.length) {
    try {
      const value = JSON.parse(ctx.body.toString('utf8'));
      if (value && typeof value === 'object' && !Array.isArray(value)) return value;
    } catch (_) { /* a query then */ }
  }
  return params(ctx);
}

function reverse(ctx) {
  const p = input(ctx);
  const lat = Number(p.lat);
  const lng = Number(p.lng);
  const locale = typeof p.locale === 'string' ? p.locale : '';
  simulator.record(ctx.state, { kind: 'geo', lat: p.lat, lng: p.lng, locale });
  const place = PLACES.find((c) => Math.abs(c.lat - lat) <= NEAR_DEGREES && Math.abs(c.lng - lng) <= NEAR_DEGREES);
  if (!place) return { json: success({}) };
  const [administrativeArea, locality] = locale === 'zh-Hans' ? place.zh : place.en;
  return { json: success({ administrativeArea, locality }) };
}

function install(router) {
  router.get('sim/geo/reverse', reverse);
  router.post('sim/geo/reverse', reverse);
}

module.exports = { install };
