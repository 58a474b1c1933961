'use strict';
const crypto = require('node:crypto');

// Issued tokens, kept in memory for the life of the stand-in.
class TokenStore {
  constructor() {
    this.byToken = new Map();
  }

  issueTourist() {
    const entry = {
      token: crypto.randomBytes(16).toString('hex'),
      secretKey: crypto.randomBytes(16).toString('hex'),
      userId: 0,
      tourist: true,
      issuedAt: Date.now(),
    };
    this.byToken.set(entry.token, entry);
    return entry;
  }

  lookup(token) {
    return this.byToken.get(token);
  }
}

module.exports = { TokenStore };
