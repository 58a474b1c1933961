'use strict';
// Gift frame-effect packs: the resource list ("v2/gift/show_resources",
// {code, resources: [{id, link, time}]}) for type-2 catalogue gifts, and the
// packs it links ("packs/<id>/<time>.zip": actor<N>/path.json and
// actor<N>/frame<M>.png, drawn here). Every pack download is recorded with
// its start and end.
// Switches under "__test/effects": the list's code and shape, each pack's
// mode (damaged, a 404 page, hostile names, a bomb, odd actor folders, an
// oversized later frame, a pack that unpacks but cannot load) and a
// delay for every pack.
const { success, failure } = require('../lib/envelope');
const { signed } = require('../lib/signature');
const { baseUrlOf } = require('../lib/accounts');
const { Canvas } = require('../lib/png');
const { zipBuffer } = require('../lib/zip');

// Type-2 gifts of the catalogue (id % 3 == 2); gift 8 is the full-screen one.
const EFFECT_GIFTS = [2, 5, 8, 11, 14, 17];
// A gift listed only by the list mode "with-hostile", whose pack is always hostile.
const HOSTILE_GIFT = 20;
const LIST_MODES = ['normal', 'with-hostile', 'no-resources', 'numeric-id', 'wrong-kinds', 'no-link', 'id-dotdot', 'time-dotdot',
  'file-link', 'empty-data'];
const PACK_MODES = ['normal', 'damaged', 'html404', 'hostile', 'bomb', 'frames-3-0', 'folders-013', 'no-path-json',
  'wide-later-frame', 'unloadable'];

function effectState(state) {
  if (!state.effects) {
    state.effects = { code: 'fx-1', version: 1, list: 'normal', packs: {}, slowMs: 0, holding: false, held: [], codes: [], downloads: [],
      cache: new Map() };
  }
  return state.effects;
}

function timeOf(effects, id) {
  return `${effects.version}0${id}`;
}

const COLOURS = [[240, 80, 120, 255], [80, 170, 240, 255], [250, 200, 60, 255], [120, 220, 120, 255],
  [190, 120, 240, 255], [240, 140, 60, 255]];

function framePng(width, height, colour, frame, count) {
  const canvas = new Canvas(width, height, [0, 0, 0, 0]);
  const r = Math.min(width, height) * 0.3;
  const t = count > 1 ? frame / (count - 1) : 0;
  canvas.disc(width / 2 + Math.cos(t * 6.283) * r * 0.4, height / 2 + Math.sin(t * 6.283) * r * 0.4, r, colour);
  canvas.digits(String(frame), Math.floor(width / 2) - 6, Math.floor(height / 2) - 5, 2, [255, 255, 255, 255]);
  return canvas.png();
}

// Key points: a path across the square with varied opacity, scale and turn.
function pathJson(m, w, points, seed) {
  const list = [];
  for (let k = 0; k < points; k++) {
    const t = points > 1 ? k / (points - 1) : 0;
    const point = { x: Math.round(m * (0.1 + 0.5 * t)), y: Math.round(m * (0.2 + 0.3 * Math.sin(t * 3 + seed))) };
    if (k % 2 === 0) point.al = Math.round(255 * (0.6 + 0.4 * t)); else point.a = 230;
    if (k % 3 === 1) point.s = 1 + 0.2 * Math.sin(k + seed);
    if (k % 4 === 2) point.ag = (k * 15 + seed * 7) % 90;
    point.n = 100 + ((k + seed) % 3) * 20;
    list.push(point);
  }
  return JSON.stringify({ base: { m, w }, points: list });
}

function actorEntries(index, { frames, width, height, m, w, points, seed, colour }) {
  const entries = [{ name: `actor${index}/`, data: '' }];
  if (points > 0) entries.push({ name: `actor${index}/path.json`, data: pathJson(m, w, points, seed) });
  for (let f = 0; f < frames; f++) {
    entries.push({ name: `actor${index}/frame${f}.png`, data: framePng(width, height, colour, f, frames) });
  }
  return entries;
}

function actorsOf(id) {
  const colour = COLOURS[EFFECT_GIFTS.indexOf(id) % COLOURS.length] || COLOURS[0];
  if (id === 8) {
    // A 60-frame actor covering a 750 x 1334 screen.
    return [{ frames: 60, width: 750, height: 1334, m: 750, w: 1334, points: 30, seed: 1, colour }];
  }
  if (id === 5) {
    return [{ frames: 6, width: 200, height: 100, m: 750, w: 300, points: 10, seed: 2, colour },
      { frames: 4, width: 100, height: 200, m: 750, w: 300, points: 16, seed: 3, colour: COLOURS[3] }];
  }
  if (id === 11) {
    return [0, 1, 2].map((k) => ({ frames: 3 + k, width: 120, height: 120, m: 750, w: 200 + 40 * k, points: 8 + 4 * k,
      seed: 4 + k, colour: COLOURS[(k + 2) % COLOURS.length] }));
  }
  return [{ frames: 8, width: 150, height: 150, m: 750, w: 260, points: 12, seed: id, colour }];
}

function normalEntries(id) {
  return actorsOf(id).flatMap((actor, index) => actorEntries(index, actor));
}

function small(seed) {
  return { frames: 2, width: 64, height: 64, m: 750, w: 200, points: 4, seed, colour: COLOURS[seed % 6] };
}

function packEntries(id, mode) {
  switch (mode) {
    case 'hostile':
      return [
        ...actorEntries(0, small(1)),
        { name: '../escaped.png', data: framePng(8, 8, COLOURS[0], 0, 1) },
        { name: '/tmp/quenvar-effect-absolute.png', data: 'x' },
        { name: 'actor0/frame9.png', data: '../../../../outside.png', symlink: true },
        { name: '__MACOSX/._actor0', data: 'resource fork' },
        { name: 'nested/actor1/frame0.png', data: framePng(8, 8, COLOURS[1], 0, 1) },
        { name: 'stray.txt', data: 'not a frame' },
      ];
    case 'bomb':
      return [...actorEntries(0, small(2)), { name: 'actor0/frame2.png', data: Buffer.alloc(120 << 20), deflate: true }];
    case 'frames-3-0':
      return [...actorEntries(0, { ...small(3), frames: 3 }), ...actorEntries(1, { ...small(4), frames: 0 })];
    case 'folders-013':
      return [...actorEntries(0, small(1)), ...actorEntries(1, small(2)), ...actorEntries(3, small(3))];
    case 'wide-later-frame':
      // A small first frame, then one wider than any frame may be.
      return [...actorEntries(0, { ...small(5), frames: 3 }),
        { name: 'actor0/frame3.png', data: framePng(4100, 4, COLOURS[2], 3, 4) }];
    case 'unloadable': {
      // Every file is there and path.json parses, but its base is out of range.
      const entries = actorEntries(0, { ...small(6), frames: 3 });
      entries[1] = { name: 'actor0/path.json', data: JSON.stringify({ base: { m: 0, w: 0 }, points: [{ x: 1 }] }) };
      return entries;
    }
    case 'no-path-json':
      return [...actorEntries(0, small(1)), ...actorEntries(1, { ...small(2), points: 0 }),
        ...actorEntries(2, { ...small(3), frames: 3 })];
    default:
      return normalEntries(id);
  }
}

function packZip(effects, id, mode) {
  const key = `${id}:${mode}`;
  if (!effects.cache.has(key)) {
    let zip = zipBuffer(packEntries(id, mode));
    if (mode === 'damaged') zip = zip.subarray(0, Math.floor(zip.length / 2));
    effects.cache.set(key, zip);
  }
  return effects.cache.get(key);
}

function resourcesOf(ctx, effects) {
  const base = baseUrlOf(ctx);
  const linkOf = (id, time) => `${base}packs/${id}/${time}.zip`;
  const numeric = effects.list === 'numeric-id';
  const list = EFFECT_GIFTS.map((id) => {
    const time = timeOf(effects, id);
    return { id: numeric ? id : String(id), link: linkOf(id, time), time: numeric ? Number(time) : time };
  });
  switch (effects.list) {
    case 'wrong-kinds':
      return ['not a resource', 7, ...list];
    case 'with-hostile':
      return [...list, { id: String(HOSTILE_GIFT), link: linkOf(HOSTILE_GIFT, timeOf(effects, HOSTILE_GIFT)),
        time: timeOf(effects, HOSTILE_GIFT) }];
    case 'no-link':
      return [{ id: '20', time: '1' }, { id: '23', link: '', time: '1' }, ...list];
    case 'id-dotdot':
      return [{ id: '../x', link: linkOf(2, timeOf(effects, 2)), time: '1' }, ...list];
    case 'time-dotdot':
      return [{ id: '20', link: linkOf(2, timeOf(effects, 2)), time: '..' }, ...list];
    case 'file-link':
      return [{ id: '23', link: 'file:///etc/passwd', time: '1' }, ...list];
    default:
      return list;
  }
}

function readJson(body) {
  try {
    return JSON.parse(body.toString('utf8'));
  } catch (_) {
    return null;
  }
}

function install(router, state) {
  router.get('v2/gift/show_resources', signed((ctx) => {
    const effects = effectState(ctx.state);
    effects.codes.push(ctx.query.get('code') || '');
    if (effects.list === 'empty-data') return { json: success({}) };
    if (effects.list === 'no-resources') return { json: success({ code: effects.code }) };
    return { json: success({ code: effects.code, resources: resourcesOf(ctx, effects) }) };
  }));

  router.get('packs/:id/:file', async ({ params }) => {
    const effects = effectState(state);
    const record = { id: params.id, file: params.file, start: Date.now(), end: 0, status: 200 };
    effects.downloads.push(record);
    if (effects.holding) await new Promise((resolve) => effects.held.push(resolve));
    if (effects.slowMs > 0) await new Promise((resolve) => setTimeout(resolve, effects.slowMs));
    const id = Number(params.id);
    const mode = id === HOSTILE_GIFT ? 'hostile' : effects.packs[params.id] || 'normal';
    const done = (reply) => {
      record.end = Date.now();
      record.status = reply.status || 200;
      return reply;
    };
    if (!(EFFECT_GIFTS.includes(id) || id === HOSTILE_GIFT) || params.file !== `${timeOf(effects, id)}.zip`) {
      return done({ status: 404, body: '<html><body>no such pack</body></html>', contentType: 'text/html' });
    }
    if (mode === 'html404') {
      return done({ status: 404, body: '<html><body><h1>404 Not Found</h1></body></html>', contentType: 'text/html' });
    }
    return done({ body: packZip(effects, id, mode), contentType: 'application/zip' });
  });

  // Gift-drop pictures: "<id>.png" for the popup, "<id>-flow.png" for the floating one.
  router.get('img/drop/:name', ({ params }) => {
    const match = /^(\d{1,6})(-flow)?\.png$/.exec(params.name);
    if (!match) return { status: 404, body: 'no such drop', contentType: 'text/plain' };
    const flow = Boolean(match[2]);
    const size = flow ? 72 : 240;
    const canvas = new Canvas(size, size, [0, 0, 0, 0]);
    canvas.disc(size / 2, size / 2, size * 0.45, flow ? [255, 190, 40, 255] : [120, 90, 240, 255]);
    canvas.digits(match[1], Math.floor(size / 2) - 10, Math.floor(size / 2) - 8, flow ? 3 : 6, [255, 255, 255, 255]);
    return { body: canvas.png(), contentType: 'image/png' };
  });

  // JSON body: code?, version? (the packs' time), list?, packs? {id: mode}, slowMs?, clearRecords?,
  // hold? (true: downloads wait until a later hold:false lets them all go)
  router.post('__test/effects', ({ body }) => {
    const change = (body && body.length ? readJson(body) : {}) || {};
    const effects = effectState(state);
    if (change.list !== undefined && !LIST_MODES.includes(change.list)) {
      return { status: 400, json: failure('PARAM_ERROR', `list is one of ${LIST_MODES.join(', ')}`) };
    }
    for (const mode of Object.values(change.packs || {})) {
      if (!PACK_MODES.includes(mode)) {
        return { status: 400, json: failure('PARAM_ERROR', `a pack mode is one of ${PACK_MODES.join(', ')}`) };
      }
    }
    if (change.code !== undefined) effects.code = String(change.code);
    if (Number.isInteger(change.version) && change.version > 0) effects.version = change.version;
    if (change.list !== undefined) effects.list = change.list;
    if (change.packs) Object.assign(effects.packs, change.packs);
    if (change.slowMs !== undefined) effects.slowMs = Math.max(0, Number(change.slowMs) || 0);
    if (change.hold !== undefined) {
      effects.holding = Boolean(change.hold);
      if (!effects.holding) effects.held.splice(0).forEach((go) => go());
    }
    if (change.clearRecords) {
      effects.codes = [];
      effects.downloads = [];
    }
    return { json: success({ code: effects.code, list: effects.list, gifts: EFFECT_GIFTS }) };
  });
  router.get('__test/effects/state', () => {
    const effects = effectState(state);
    return { json: success({ codes: effects.codes, downloads: effects.downloads, gifts: EFFECT_GIFTS,
      times: Object.fromEntries(EFFECT_GIFTS.map((id) => [String(id), timeOf(effects, id)])) }) };
  });
}

module.exports = { install, packEntries, EFFECT_GIFTS };
