'use strict';
// The checks of the profile edits: the caller's own user only, names and
// signatures by their width count, real dates, cities of the bundled list and
// a next show within a month. Every edit, taken or refused, is recorded in
// GET __test/room/state "actions" with its caller.
const fs = require('node:fs');
const path = require('node:path');
const { success, failure } = require('./envelope');
const { authed, params } = require('./accounts');
const rw = require('./room-world');

const MAX_NAME_WIDTH = 14;
const MAX_SIGN_WIDTH = 50;
const DAY_MS = 24 * 3600000;
const BEIJING_MS = 8 * 3600000;

class Refusal extends Error {
  constructor(code, message) {
    super(message);
    this.code = code;
  }
}
const refuse = (code, message) => { throw new Refusal(code, message); };

// Each UTF-16 unit from 0x80 counts 2, the others 1.
function widthCount(text) {
  let width = 0;
  for (let i = 0; i < text.length; i++) width += text.charCodeAt(i) >= 0x80 ? 2 : 1;
  return width;
}

// eslint-disable-next-line no-control-regex
const hasControl = (text) => /[\u0000-\u001f\u007f-\u009f]/.test(text);

let hometowns = null;
function cityCodes() {
  if (!hometowns) {
    const list = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'data', 'hometown.json'), 'utf8'));
    hometowns = new Set();
    for (const province of list) for (const city of province.cities || []) hometowns.add(String(city.cityID));
  }
  return hometowns;
}
const isHometown = (code) => cityCodes().has(String(code));

// Beijing's calendar day of a moment, as "yyyy-MM-dd".
function beijingDay(ms) { return new Date(ms + BEIJING_MS).toISOString().slice(0, 10); }

// "yyyy-MM-dd" that names a real day from 1900-01-01 to today (Beijing).
function checkBirthday(text, now) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!m) refuse('FAILED', '生日格式不正确');
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const date = new Date(Date.UTC(y, mo - 1, d));
  if (date.getUTCFullYear() !== y || date.getUTCMonth() !== mo - 1 || date.getUTCDate() !== d) {
    refuse('FAILED', '日期不存在');
  }
  if (text < '1900-01-01' || text > beijingDay(now)) refuse('FAILED', '生日不正确');
}

// "yyyy-MM-dd HH:mm:00" in Beijing time, from the current minute to one month ahead; its moment.
function checkNextShow(text, now) {
  const m = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):00$/.exec(text);
  if (!m) refuse('FAILED', '请选择开播时间');
  const [y, mo, d, h, mi] = m.slice(1).map(Number);
  const at = Date.UTC(y, mo - 1, d, h, mi) - BEIJING_MS;
  const check = new Date(at + BEIJING_MS);
  if (check.getUTCMonth() !== mo - 1 || check.getUTCDate() !== d || h > 23 || mi > 59) refuse('FAILED', '时间不存在');
  const minute = Math.floor(now / 60000) * 60000;
  const limit = new Date(now + BEIJING_MS);
  limit.setUTCMonth(limit.getUTCMonth() + 1);
  if (at < minute) refuse('FAILED', '开播时间已过');
  if (at > limit.getTime() - BEIJING_MS) refuse('FAILED', '只能预告一个月内的开播');
  return at;
}

// A POST route on the caller's own profile: a tourist ("请先登录") or a
// "userId", "uid" or "aid" naming someone else ("无权操作") is refused.
function editRoute(router, routePath, decide) {
  router.post(routePath, authed((ctx) => {
    const p = params(ctx);
    const entry = { action: routePath, by: ctx.user ? ctx.user.id : 0, query: { ...p } };
    try {
      if (!ctx.user) refuse('LOGIN_INNEED', '请先登录');
      for (const key of ['userId', 'uid', 'aid']) {
        if (p[key] !== undefined && p[key] !== '' && Number(p[key]) !== ctx.user.id) refuse('NO_PERMIT', '无权操作');
      }
      const data = decide(ctx, p) || {};
      rw.record(ctx.state, { ...entry, taken: true });
      return { json: success(data) };
    } catch (err) {
      if (!(err instanceof Refusal)) throw err;
      rw.record(ctx.state, { ...entry, taken: false, reason: err.code });
      return { json: failure(err.code, err.message) };
    }
  }));
}

module.exports = {
  refuse, widthCount, hasControl, isHometown, checkBirthday, checkNextShow, editRoute, DAY_MS,
  MAX_NAME_WIDTH, MAX_SIGN_WIDTH,
};
