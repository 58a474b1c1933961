'use strict';
const crypto = require('node:crypto');

// Issued tokens, kept in memory for the life of the stand-in. A tourist
// token signs a signed-out client's requests; a user token belongs to a
// signed-in account and expires.
const DEFAULT_USER_TOKEN_TTL_MS = 30 * 24 * 3600 * 1000;

function randomHex(bytes) {
  return crypto.randomBytes(bytes).toString('hex');
}

class TokenStore {
  constructor({ now = () => Date.now() } = {}) {
    this.byToken = new Map();
    this.now = now;
  }

  issueTourist() {
    const entry = {
      token: randomHex(16),
      secretKey: randomHex(16),
      userId: 0,
      tourist: true,
      issuedAt: this.now(),
      expiresAt: Infinity,
    };
    this.byToken.set(entry.token, entry);
    return entry;
  }

  // A token for a signed-in user; `ttlMs` from now (30 days by default).
  issueUser(userId, { ttlMs = DEFAULT_USER_TOKEN_TTL_MS } = {}) {
    const entry = {
      token: randomHex(16),
      secretKey: randomHex(16),
      userId,
      tourist: false,
      issuedAt: this.now(),
      expiresAt: this.now() + ttlMs,
    };
    this.byToken.set(entry.token, entry);
    return entry;
  }

  // Makes a token expired at once; false when unknown.
  expire(token) {
    const entry = this.byToken.get(token);
    if (!entry) return false;
    entry.expiresAt = this.now() - 1;
    return true;
  }

  // Forgets a token (sign-out).
  revoke(token) {
    return this.byToken.delete(token);
  }

  // Every entry, expired ones included; undefined when unknown.
  lookup(token) {
    return this.byToken.get(token);
  }

  // The entry when the token is known and not expired.
  valid(token) {
    const entry = this.byToken.get(token);
    if (!entry || entry.expiresAt <= this.now()) return undefined;
    return entry;
  }
}

module.exports = { TokenStore, DEFAULT_USER_TOKEN_TTL_MS };
