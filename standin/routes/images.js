'use strict';
// Pictures for image loading: a distinct cover per number, drawn on demand
// ("img/cover/<n>.png?w=&h="), and the files of a folder named at start
// ("--image-folder DIR"), served under "img/file/".
const fs = require('node:fs');
const path = require('node:path');
const { Canvas } = require('../lib/png');

const COVER_CACHE_LIMIT = 2000;
const coverCache = new Map();

function coverColour(n) {
  let hash = (n * 2654435761) >>> 0;
  const pick = () => {
    hash = (hash * 1103515245 + 12345) >>> 0;
    return 40 + ((hash >>> 16) % 180);
  };
  return [pick(), pick(), pick(), 255];
}

// A coloured card with a lighter band and the number in large digits.
function coverPng(n, width, height) {
  const key = `${n}:${width}x${height}`;
  const cached = coverCache.get(key);
  if (cached) return cached;
  const colour = coverColour(n);
  const canvas = new Canvas(width, height, colour);
  const band = colour.map((c, i) => (i === 3 ? 255 : Math.min(255, c + 60)));
  canvas.fill(0, Math.floor(height * 0.7), width, Math.ceil(height * 0.3), band);
  const text = String(n);
  const scale = Math.max(1, Math.floor(Math.min(width / (4 * text.length + 2), height / 8)));
  const x = Math.floor((width - (4 * text.length - 1) * scale) / 2);
  const y = Math.floor((height * 0.7 - 5 * scale) / 2);
  canvas.digits(text, x, y, scale, [255, 255, 255, 255]);
  const png = canvas.png();
  if (coverCache.size >= COVER_CACHE_LIMIT) coverCache.delete(coverCache.keys().next().value);
  coverCache.set(key, png);
  return png;
}

function dimension(value, fallback) {
  const n = Number(value === null ? fallback : value);
  return Number.isInteger(n) && n >= 1 && n <= 4096 ? n : null;
}

const TYPES = {
  '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.gif': 'image/gif', '.webp': 'image/webp',
};

function install(router, state) {
  router.get('img/cover/:name', ({ params, query }) => {
    const match = /^(\d{1,9})\.png$/.exec(params.name);
    const width = dimension(query.get('w'), 200);
    const height = dimension(query.get('h'), 200);
    if (!match || width === null || height === null) return { status: 404, body: 'no such cover', contentType: 'text/plain' };
    return { body: coverPng(Number(match[1]), width, height), contentType: 'image/png' };
  });
  // A medal: a coloured badge with its number ("img/medal/<id>.png"), 4:3.
  router.get('img/medal/:name', ({ params }) => {
    const match = /^(\d{1,9})\.png$/.exec(params.name);
    if (!match) return { status: 404, body: 'no such medal', contentType: 'text/plain' };
    return { body: coverPng(Number(match[1]), 56, 42), contentType: 'image/png' };
  });
  router.get('img/file/:name', ({ params }) => {
    const folder = state.imageFolder;
    const name = params.name;
    if (!folder || name.includes('/') || name.startsWith('.')) return { status: 404, body: 'no such file', contentType: 'text/plain' };
    const file = path.join(folder, name);
    try {
      const bytes = fs.readFileSync(file);
      return { body: bytes, contentType: TYPES[path.extname(name).toLowerCase()] || 'application/octet-stream' };
    } catch (_) {
      return { status: 404, body: 'no such file', contentType: 'text/plain' };
    }
  });
}

module.exports = { install, coverPng };
