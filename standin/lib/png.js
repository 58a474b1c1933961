'use strict';
// A tiny PNG encoder (8-bit RGBA, no interlace) and a few drawing helpers for
// the pictures the stand-in serves: captcha images and avatars.
const zlib = require('node:zlib');

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(buffers) {
  let crc = 0xffffffff;
  for (const buf of buffers) {
    for (let i = 0; i < buf.length; i++) crc = CRC_TABLE[(crc ^ buf[i]) & 0xff] ^ (crc >>> 8);
  }
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const name = Buffer.from(type, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32([name, data]));
  return Buffer.concat([length, name, data, crc]);
}

class Canvas {
  constructor(width, height, rgba = [255, 255, 255, 255]) {
    this.width = width;
    this.height = height;
    this.pixels = Buffer.alloc(width * height * 4);
    this.fill(0, 0, width, height, rgba);
  }

  set(x, y, rgba) {
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return;
    const i = (y * this.width + x) * 4;
    this.pixels[i] = rgba[0];
    this.pixels[i + 1] = rgba[1];
    this.pixels[i + 2] = rgba[2];
    this.pixels[i + 3] = rgba[3] === undefined ? 255 : rgba[3];
  }

  fill(x, y, w, h, rgba) {
    for (let j = y; j < y + h; j++) for (let i = x; i < x + w; i++) this.set(i, j, rgba);
  }

  disc(cx, cy, r, rgba) {
    for (let j = Math.floor(cy - r); j <= cy + r; j++) {
      for (let i = Math.floor(cx - r); i <= cx + r; i++) {
        if ((i - cx) ** 2 + (j - cy) ** 2 <= r * r) this.set(i, j, rgba);
      }
    }
  }

  // Digits in a 3x5 pixel font, each font pixel `scale` pixels wide.
  digits(text, x, y, scale, rgba) {
    for (const ch of text) {
      const rows = DIGITS[ch];
      if (rows) {
        rows.forEach((row, j) => {
          for (let i = 0; i < 3; i++) {
            if (row & (4 >> i)) this.fill(x + i * scale, y + j * scale, scale, scale, rgba);
          }
        });
      }
      x += 4 * scale;
    }
  }

  png() {
    const stride = this.width * 4;
    const raw = Buffer.alloc((stride + 1) * this.height);
    for (let y = 0; y < this.height; y++) {
      raw[y * (stride + 1)] = 0; // no filter
      this.pixels.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(this.width, 0);
    header.writeUInt32BE(this.height, 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    return Buffer.concat([
      Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
      chunk('IHDR', header),
      chunk('IDAT', zlib.deflateSync(raw)),
      chunk('IEND', Buffer.alloc(0)),
    ]);
  }
}

const DIGITS = {
  0: [7, 5, 5, 5, 7], 1: [2, 6, 2, 2, 7], 2: [7, 1, 7, 4, 7], 3: [7, 1, 7, 1, 7], 4: [5, 5, 7, 1, 1],
  5: [7, 4, 7, 1, 7], 6: [7, 4, 7, 5, 7], 7: [7, 1, 1, 1, 1], 8: [7, 5, 7, 5, 7], 9: [7, 5, 7, 1, 7],
};

// Width and height of PNG bytes, or null when they are no PNG.
function pngSize(bytes) {
  if (!Buffer.isBuffer(bytes) || bytes.length < 24) return null;
  if (bytes.readUInt32BE(0) !== 0x89504e47 || bytes.toString('ascii', 12, 16) !== 'IHDR') return null;
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// A round avatar in a colour of its own for each id.
function avatarPng(id, size = 64) {
  let hash = 0;
  for (const ch of String(id)) hash = (hash * 31 + ch.charCodeAt(0)) >>> 0;
  const colour = [60 + (hash & 0x7f), 60 + ((hash >> 7) & 0x7f), 60 + ((hash >> 14) & 0x7f), 255];
  const canvas = new Canvas(size, size, [0, 0, 0, 0]);
  canvas.disc((size - 1) / 2, (size - 1) / 2, size / 2, colour);
  return canvas.png();
}

// The captcha picture of a code of digits, with a little noise.
function captchaPng(code) {
  const canvas = new Canvas(100, 40, [240, 240, 232, 255]);
  for (let i = 0; i < 60; i++) {
    canvas.set(Math.floor(Math.random() * 100), Math.floor(Math.random() * 40), [150, 150, 150, 255]);
  }
  canvas.digits(code, 12, 8, 5, [40, 60, 140, 255]);
  return canvas.png();
}

module.exports = { Canvas, crc32, pngSize, avatarPng, captchaPng };
