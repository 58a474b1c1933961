'use strict';
// Seeded users and rooms, sign-in tokens for them, and the request helpers
// the account, profile, home and live routes share: who is calling, cookies,
// multipart bodies and picture addresses.
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { failure } = require('./envelope');
const { signed } = require('./signature');
const { md5Hex, hashPassword, hashWhenRead, isHashed } = require('./passwords');
const meWorld = require('./me-world');

function readSeed(name) {
  return JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'data', name), 'utf8'));
}

// The people of the stand-in, loaded once per state (routes of other areas
// may share them).
function people(state) {
  if (!state.people) {
    const users = new Map();
    for (const user of readSeed('users.json')) {
      const seeded = { follows: [], visits: [], packs: [], blocks: [], ...user, follows: [...(user.follows || [])] };
      // Seeds name the typed password; the app sends its MD5 digest, and only
      // a hash of that is kept.
      if (seeded.password && !isHashed(seeded.password)) hashWhenRead(seeded, md5Hex(seeded.password));
      users.set(user.id, seeded);
    }
    meWorld.seed(users);
    const rooms = new Map(readSeed('rooms.json').map((room) => [room.rid, room]));
    state.people = {
      users, rooms, nextUserId: 10500, captchas: new Map(), sms: new Map(), loginFailures: new Map(),
      failNextUserGet: false,
    };
  }
  return state.people;
}

function issueUserToken(state, user) {
  if (typeof state.tokens.issueUser === 'function') return state.tokens.issueUser(user.id);
  const entry = {
    token: crypto.randomBytes(16).toString('hex'),
    secretKey: crypto.randomBytes(16).toString('hex'),
    userId: user.id,
    tourist: false,
    issuedAt: Date.now(),
  };
  state.tokens.byToken.set(entry.token, entry);
  return entry;
}

// The token named by the Authorization header ("MAC id=<token>,ts=...").
function tokenOf(ctx) {
  const header = ctx.req.headers.authorization || '';
  const match = /^MAC id=([^,]*),/.exec(header);
  return match ? ctx.state.tokens.lookup(match[1]) : undefined;
}

// Wraps a handler of a signed endpoint (the request must carry a valid
// signature of a known token); with `login`, the caller must be a signed-in
// user. The handler gets ctx.user (null for a tourist) and ctx.token.
function authed(handler, { login = false } = {}) {
  return signed({ user: login }, (ctx) => {
    const token = ctx.auth ? ctx.auth.entry : undefined;
    const user = token && token.userId ? people(ctx.state).users.get(token.userId) || null : null;
    if (login && !user) return { json: failure('LOGIN_INNEED', '请先登录') };
    return handler({ ...ctx, user, token });
  });
}

function cookies(ctx) {
  const jar = {};
  for (const part of (ctx.req.headers.cookie || '').split(';')) {
    const at = part.indexOf('=');
    if (at > 0) jar[part.slice(0, at).trim()] = part.slice(at + 1).trim();
  }
  return jar;
}

// Parameters from the query string, a form body or a multipart body; file
// parts come back as Buffers.
function params(ctx) {
  const out = {};
  for (const [key, value] of ctx.query) out[key] = value;
  const type = ctx.req.headers['content-type'] || '';
  if (ctx.body && ctx.body.length) {
    if (type.startsWith('application/x-www-form-urlencoded')) {
      for (const [key, value] of new URLSearchParams(ctx.body.toString('utf8'))) out[key] = value;
    } else if (type.startsWith('multipart/form-data')) {
      Object.assign(out, parseMultipart(ctx.body, type));
    }
  }
  return out;
}

function parseMultipart(body, contentType) {
  const match = /boundary=(?:"([^"]+)"|([^;]+))/.exec(contentType);
  if (!match) return {};
  const boundary = Buffer.from(`--${match[1] || match[2]}`);
  const out = {};
  let start = body.indexOf(boundary);
  while (start >= 0) {
    const next = body.indexOf(boundary, start + boundary.length);
    if (next < 0) break;
    const part = body.subarray(start + boundary.length, next);
    const headerEnd = part.indexOf('\r\n\r\n');
    if (headerEnd >= 0) {
      const headers = part.subarray(0, headerEnd).toString('utf8');
      let content = part.subarray(headerEnd + 4);
      if (content.length >= 2 && content[content.length - 2] === 13 && content[content.length - 1] === 10) {
        content = content.subarray(0, content.length - 2);
      }
      const name = /name="([^"]*)"/.exec(headers);
      if (name) out[name[1]] = /filename="/.test(headers) ? Buffer.from(content) : content.toString('utf8');
    }
    start = next;
  }
  return out;
}

function baseUrlOf(ctx) {
  return `http://${ctx.req.headers.host || '127.0.0.1'}/`;
}

function avatarUrl(ctx, user) {
  return user.faceUrl || `${baseUrlOf(ctx)}img/avatar/${user.id}.png`;
}

function publicUser(ctx, user) {
  return {
    id: user.id, nickName: user.nickName, faceUrl: avatarUrl(ctx, user), gender: user.gender,
    anchorLevel: user.anchorLevel, guizuLevel: user.guizuLevel, isAnchor: user.isAnchor,
  };
}

function newUser(state, fields) {
  const world = people(state);
  // Sign-ups never take a seeded id.
  while (world.users.has(world.nextUserId)) world.nextUserId += 1;
  const user = {
    id: world.nextUserId++, nickName: '新用户', gender: -1, isAnchor: 0, isAuthor: false, anchorLevel: 0,
    guizuLevel: 0, coins: 0, phone: '', password: '', city: 0, birthday: '', notice: '', posterUrl: '',
    firstPlayTimeStr: '', hasExp: 0, needExp: 0, follows: [], visits: [], packs: [], blocks: [], ...fields,
  };
  if (user.password && !isHashed(user.password)) user.password = hashPassword(user.password);
  world.users.set(user.id, user);
  return user;
}

function userByPhone(state, phone) {
  for (const user of people(state).users.values()) if (user.phone === phone) return user;
  return null;
}

module.exports = {
  people, issueUserToken, tokenOf, authed, cookies, params, parseMultipart, baseUrlOf, avatarUrl, publicUser,
  newUser, userByPhone,
};
