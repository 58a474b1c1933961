'use strict';
// What the stand-in keeps of a password: a salted scrypt hash of the digest
// the client sends, never the digest itself (a digest is as good as the
// password to whoever reads it).
const crypto = require('node:crypto');

// Low enough that seeding a handful of users stays quick, high enough that
// the stored form is no cheap lookup.
const SCRYPT_OPTIONS = { N: 4096, r: 8, p: 1 };
const KEY_LENGTH = 32;

function md5Hex(text) {
  return crypto.createHash('md5').update(String(text), 'utf8').digest('hex');
}

function hashPassword(digest) {
  const salt = crypto.randomBytes(16);
  const key = crypto.scryptSync(String(digest), salt, KEY_LENGTH, SCRYPT_OPTIONS);
  return `scrypt$${salt.toString('hex')}$${key.toString('hex')}`;
}

function isHashed(stored) {
  return typeof stored === 'string' && /^scrypt\$[0-9a-f]{32}\$[0-9a-f]{64}$/.test(stored);
}

function verifyPassword(stored, digest) {
  if (!isHashed(stored) || typeof digest !== 'string' || !digest) return false;
  const [, saltHex, keyHex] = stored.split('$');
  const key = crypto.scryptSync(digest, Buffer.from(saltHex, 'hex'), KEY_LENGTH, SCRYPT_OPTIONS);
  return crypto.timingSafeEqual(key, Buffer.from(keyHex, 'hex'));
}

module.exports = { md5Hex, hashPassword, isHashed, verifyPassword };
