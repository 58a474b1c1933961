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

// Seeds name dozens of users and few of them sign in: a seeded password is
// hashed when first read, not while the stand-in starts (scrypt is slow on
// purpose, and every test starts a stand-in).
function hashWhenRead(user, digest) {
  const settle = (value) => Object.defineProperty(user, 'password', {
    value, writable: true, configurable: true, enumerable: true,
  });
  Object.defineProperty(user, 'password', {
    configurable: true,
    enumerable: true,
    get() {
      const hashed = hashPassword(digest);
      settle(hashed);
      return hashed;
    },
    set: settle,
  });
  return user;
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

module.exports = { md5Hex, hashPassword, hashWhenRead, isHashed, verifyPassword };
