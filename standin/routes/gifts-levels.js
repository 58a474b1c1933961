'use strict';
// Level badge packs ("v1/level/user", "v1/level/anchor": {link, sign}, an
// empty link for a current sign; the zips built here) and the gift catalogue
// ("v2/gift/sign", "v2/gift/get"; icons at "img/gift/<id>.png").
// Switches under "__test/gifts/": a new sign, a damaged, hostile, empty or
// missing pack, hostile catalogue keys, members of the wrong kind.
const { success, failure } = require('../lib/envelope');
const { signed } = require('../lib/signature');
const { baseUrlOf, people } = require('../lib/accounts');
const roomWorld = require('../lib/room-world');
const { Canvas } = require('../lib/png');
const { zipBuffer } = require('../lib/zip');

const KINDS = ['user', 'anchor'];
const PACK_MODES = ['flat', 'damaged', 'hostile', 'messy', 'empty', 'missing'];
const CATALOGUE_MODES = ['normal', 'hostile-keys', 'wrong-kinds'];
const GIFT_COUNT = 30;

function levelState(state) {
  if (!state.levelPacks) {
    state.levelPacks = {
      user: { sign: 'user-pack-1', mode: 'flat', levels: 12 },
      anchor: { sign: 'anchor-pack-1', mode: 'flat', levels: 12 },
    };
  }
  return state.levelPacks;
}

function catalogueState(state) {
  if (!state.giftCatalogue) state.giftCatalogue = { sign: 'gift-sign-1', mode: 'normal', extra: 0 };
  return state.giftCatalogue;
}

function badgePng(level, kind) {
  const canvas = new Canvas(36, 16, kind === 'anchor' ? [200, 60, 120, 255] : [40, 120, 220, 255]);
  canvas.digits(String(level), 3, 3, 2, [255, 255, 255, 255]);
  return canvas.png();
}

function packEntries(kind, pack) {
  const flat = [];
  for (let level = 1; level <= pack.levels; level++) flat.push({ name: `${level}.png`, data: badgePng(level, kind) });
  // Safe to unpack but untidy: only the flat level images may be taken.
  if (pack.mode === 'messy') {
    return [
      ...flat, { name: '__MACOSX/', data: '' }, { name: '__MACOSX/._1.png', data: 'x' },
      { name: 'nested/', data: '' }, { name: 'nested/70.png', data: badgePng(70, kind) },
      { name: 'stray.txt', data: 'not a badge' }, { name: '0.png', data: badgePng(0, kind) },
      { name: '99.png', data: '1.png', symlink: true },
    ];
  }
  // Safe, but nothing in it is a level image.
  if (pack.mode === 'empty') {
    return [
      { name: '__MACOSX/._1.png', data: 'x' }, { name: 'nested/7.png', data: badgePng(7, kind) },
      { name: 'stray.txt', data: 'not a badge' }, { name: '0.png', data: badgePng(0, kind) },
    ];
  }
  if (pack.mode !== 'hostile') return flat;
  return [
    { name: '3.png', data: badgePng(3, kind) },
    { name: '../escaped.png', data: badgePng(1, kind) },
    { name: '/tmp/quenvar-absolute.png', data: badgePng(1, kind) },
    { name: '5.png', data: '../../../outside.png', symlink: true },
    { name: '__MACOSX/._3.png', data: 'resource fork' },
    { name: 'nested/7.png', data: badgePng(7, kind) },
    { name: 'stray.txt', data: 'not a badge' },
  ];
}

function packZip(kind, pack) {
  const zip = zipBuffer(packEntries(kind, pack));
  // A damaged pack: a good head, a cut tail and broken central records.
  return pack.mode === 'damaged' ? zip.subarray(0, Math.floor(zip.length / 2)) : zip;
}

function giftEntry(ctx, id) {
  return {
    id, name: `礼物${id}`, price: id === 100 ? 100 : id * 10, lucky: id % 7 === 0 ? 1 : 0, weak: id % 11 === 0 ? 1 : 0,
    type: id % 3, multi: id % 2,
    bIcon: `${baseUrlOf(ctx)}img/gift/${id}.png`, mIcon: `${baseUrlOf(ctx)}img/gift/${id}.png`,
    sIcon: `${baseUrlOf(ctx)}img/gift/${id}.png`,
  };
}

// The packet items' gifts and the extreme prices: entries without "multi".
function specialEntry(ctx, id, gift) {
  const icon = `${baseUrlOf(ctx)}img/gift/${id}.png`;
  return { id, name: gift.name, price: gift.price, lucky: 0, weak: 0, type: 0, bIcon: icon, mIcon: icon, sIcon: icon };
}

// Every seeded room's show id ("<rid>01") gets its tabs: the phone broadcast
// 20003 a first section of 9 gifts and a second, the live house a first of
// 12 and a second, the others two.
function roomShows(ctx, ids, specials) {
  const shows = {};
  const all = [...ids, ...specials];
  for (const [rid, room] of people(ctx.state).rooms) {
    const key = `${rid}01`;
    if (rid === '20003') {
      shows[key] = [{ gid: 1, name: '热门', giftIds: ids.slice(0, 9) }, { gid: 2, name: '豪华', giftIds: all.slice(9) }];
    } else if (room.type === 3) {
      // A row of twelve that scrolls in the landscape panel, and the rest.
      shows[key] = [{ gid: 1, name: '热门', giftIds: ids.slice(0, 12) },
        { gid: 2, name: '豪华', giftIds: [...ids.slice(12), ...specials] }];
    } else {
      // Gift "10" first: the app's acceptance sends it from the first cell.
      const first = [10, ...ids.slice(0, 20).filter((id) => id !== 10)];
      shows[key] = [{ gid: 1, name: '热门', giftIds: first }, { gid: 2, name: '豪华', giftIds: [...ids.slice(20), ...specials] }];
    }
  }
  return shows;
}

function catalogueOf(ctx, catalogue) {
  const gifts = {};
  const ids = [];
  for (let i = 1; i <= GIFT_COUNT; i++) {
    const id = i === 1 ? 100 : i;
    ids.push(id);
    gifts[String(id)] = giftEntry(ctx, id);
  }
  // Extra gifts (the benchmark's) come after every seeded id.
  for (let i = 1; i <= catalogue.extra; i++) {
    const id = 1000 + i;
    ids.push(id);
    gifts[String(id)] = giftEntry(ctx, id);
  }
  const specials = Object.keys(roomWorld.SPECIAL_GIFTS).map(Number);
  for (const id of specials) gifts[String(id)] = specialEntry(ctx, id, roomWorld.SPECIAL_GIFTS[id]);
  const multiConf = {
    0: [{ num: 1, name: '一心一意' }, { num: 10, name: '十全十美' }],
    1: [{ num: 1, name: '一心一意' }, { num: 10, name: '十全十美' }, { num: 66, name: '六六大顺' },
      { num: 99, name: '长长久久' }, { num: 520, name: '我爱你' }, { num: 1314, name: '一生一世' }],
  };
  const show = {
    1: [{ gid: 1, name: '礼物', giftIds: ids.slice(0, 20) }, { gid: 2, name: '豪华', giftIds: ids.slice(20) }],
    2: [{ gid: 1, name: '礼物', giftIds: ids }],
    ...roomShows(ctx, ids.slice(0, GIFT_COUNT), specials),
  };
  const data = { sign: catalogue.sign, multiConf, gifts, show };
  if (catalogue.mode === 'hostile-keys') {
    gifts['../x'] = giftEntry(ctx, 901);
    gifts['a/b'] = giftEntry(ctx, 902);
    gifts['k'.repeat(65)] = giftEntry(ctx, 903);
    multiConf['../../evil'] = [{ num: 1, name: 'x' }];
  } else if (catalogue.mode === 'wrong-kinds') {
    gifts['904'] = [1, 2, 3];
    gifts['905'] = 'not a gift';
    multiConf['7'] = { num: 1 };
    show['9'] = [{ gid: 1 }, 5];
  }
  return data;
}

function readJson(body) {
  try {
    return JSON.parse(body.toString('utf8'));
  } catch (_) {
    return null;
  }
}

function switchesOf(body, query) {
  const change = (body && body.length ? readJson(body) : null) || {};
  for (const name of ['kind', 'sign', 'mode']) if (query.get(name) !== null) change[name] = query.get(name);
  for (const name of ['levels', 'extra']) if (query.get(name) !== null) change[name] = Number(query.get(name));
  return change;
}

function install(router, state) {
  for (const kind of KINDS) {
    router.get(`v1/level/${kind}`, signed((ctx) => {
      const pack = levelState(ctx.state)[kind];
      const sign = ctx.query.get('sign') || '';
      if (!ctx.state.levelSignsSeen) ctx.state.levelSignsSeen = [];
      ctx.state.levelSignsSeen.push({ kind, sign });
      if (sign === pack.sign) return { json: success({ link: '', sign: pack.sign }) };
      return { json: success({ link: `${baseUrlOf(ctx)}levelpack/${kind}/${encodeURIComponent(pack.sign)}.zip`, sign: pack.sign }) };
    }));
  }
  router.get('levelpack/:kind/:name', ({ params }) => {
    const pack = levelState(state)[params.kind];
    if (!pack) return { status: 404, body: 'no such pack', contentType: 'text/plain' };
    // A link to a pack the server no longer has: 404 with nothing in the body.
    if (pack.mode === 'missing') return { status: 404, body: '', contentType: 'text/plain' };
    return { body: packZip(params.kind, pack), contentType: 'application/zip' };
  });
  router.get('v2/gift/sign', signed((ctx) => ({ json: success({ sign: catalogueState(ctx.state).sign }) })));
  router.get('v2/gift/get', signed((ctx) => ({ json: success(catalogueOf(ctx, catalogueState(ctx.state))) })));
  router.get('img/gift/:name', ({ params }) => {
    const match = /^(\d{1,6})\.png$/.exec(params.name);
    if (!match) return { status: 404, body: 'no such gift', contentType: 'text/plain' };
    const canvas = new Canvas(60, 60, [250, 200, 40, 255]);
    canvas.digits(match[1], 4, 22, 3, [120, 40, 20, 255]);
    return { body: canvas.png(), contentType: 'image/png' };
  });

  // Query (or JSON body): kind, sign?, mode?, levels?
  router.post('__test/gifts/level_pack', ({ body, query }) => {
    const change = switchesOf(body, query);
    const pack = levelState(state)[change.kind];
    if (!pack) return { status: 400, json: failure('PARAM_ERROR', 'kind is user or anchor') };
    if (change.mode !== undefined && !PACK_MODES.includes(change.mode)) {
      return { status: 400, json: failure('PARAM_ERROR', `mode is one of ${PACK_MODES.join(', ')}`) };
    }
    if (change.sign !== undefined) pack.sign = String(change.sign);
    if (change.mode !== undefined) pack.mode = change.mode;
    if (Number.isInteger(change.levels) && change.levels >= 1 && change.levels <= 200) pack.levels = change.levels;
    return { json: success({ ...pack }) };
  });
  // The request count under a path, in the envelope.
  router.get('__test/gifts/requests', ({ query }) => ({
    json: success({ count: state.faults.requestsUnder(query.get('path') || '') }),
  }));
  router.get('__test/gifts/level_signs', () => ({ json: success({ seen: state.levelSignsSeen || [] }) }));
  // Query (or JSON body): sign?, mode?, extra?
  router.post('__test/gifts/catalogue', ({ body, query }) => {
    const change = switchesOf(body, query);
    const catalogue = catalogueState(state);
    if (change.mode !== undefined && !CATALOGUE_MODES.includes(change.mode)) {
      return { status: 400, json: failure('PARAM_ERROR', `mode is one of ${CATALOGUE_MODES.join(', ')}`) };
    }
    if (change.sign !== undefined) catalogue.sign = String(change.sign);
    if (change.mode !== undefined) catalogue.mode = change.mode;
    if (Number.isInteger(change.extra) && change.extra >= 0 && change.extra <= 1000) catalogue.extra = change.extra;
    return { json: success({ ...catalogue }) };
  });
}

module.exports = { install, zipBuffer, packEntries };
