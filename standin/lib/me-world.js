'use strict';
// The Me tab's people and rows: 追星小陈 (10801) with his follows, fans,
// browse history and black list, made when the people are loaded; and the
// list rows as the Me lists read them, with "relation" for the caller.
const DAY_MS = 86400000;

function pad(n) {
  return String(n).padStart(2, '0');
}

// Local "yyyy-MM-dd HH:mm:ss", the form the rows carry.
function localText(ms) {
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`;
}

function plain(id, nickName, more) {
  return {
    id, nickName, gender: id % 2, isAnchor: 0, isAuthor: false, anchorLevel: 0, guizuLevel: 0, coins: 0, phone: '',
    password: '', city: 0, birthday: '', notice: '', posterUrl: '', firstPlayTimeStr: '', hasExp: 0, needExp: 0,
    follows: [], visits: [], packs: [], blocks: [], ...more,
  };
}

// Adds the generated users of the Me tab's seeds to `users` (a Map by id)
// and wires 10801's relations; seeded users keep what they had.
function seed(users) {
  const chen = users.get(10801);
  if (!chen) return;
  const followed = [];
  for (let i = 1; i <= 44; i++) {
    const id = 10810 + i;
    const more = { roomId: String(21000 + i), sign: `关注对象${pad(i)}的签名`, showTitle: `关注对象${pad(i)}的节目` };
    if (i === 1) more.meNextShow = { day: 0, hour: 20, minute: 30 };
    if (i === 2) more.meNextShow = { day: 3, hour: 20, minute: 30 };
    if (!users.has(id)) users.set(id, plain(id, `关注对象${pad(i)}`, more));
    followed.push(id);
  }
  for (let i = 1; i <= 21; i++) {
    const id = 10860 + i;
    if (!users.has(id)) users.set(id, plain(id, `粉丝${pad(i)}`, { sign: `粉丝${pad(i)}的签名`, follows: [10801] }));
  }
  for (let i = 1; i <= 3; i++) {
    const id = 10890 + i;
    if (!users.has(id)) users.set(id, plain(id, `黑名单${pad(i)}`, {}));
  }
  chen.follows = [10001, ...followed];
  // 关注对象01-03 follow him back.
  for (const id of [10811, 10812, 10813]) {
    const u = users.get(id);
    if (!u.follows.includes(10801)) u.follows.push(10801);
  }
  chen.visits = [10001, 10002, 10003, 10004, 10301, 10302, 10303, 10304, 10305, 10811, 10812, 10861];
  chen.blocks = [10891, 10892, 10893];
}

// The next show of a user as local text, or "".
function nextShowText(user, now) {
  if (user.living || !user.meNextShow) return '';
  const day = new Date(now);
  day.setHours(0, 0, 0, 0);
  const at = new Date(day.getTime() + user.meNextShow.day * DAY_MS + 12 * 3600000);
  at.setHours(user.meNextShow.hour, user.meNextShow.minute, 0, 0);
  return localText(at.getTime());
}

function relationOf(caller, user) {
  if (!caller || !caller.follows.includes(user.id)) return '0';
  return (user.follows || []).includes(caller.id) ? '2' : '1';
}

// One row of the follow, fans and browse lists, seen by `caller`.
function row(caller, user, faceUrl, now) {
  const nextShow = nextShowText(user, now);
  const living = Boolean(user.living && user.roomId);
  return {
    userId: String(user.id), roomId: user.roomId ? String(user.roomId) : '', roomType: user.roomId ? '1' : '',
    nickName: user.nickName, faceUrl, signature: user.sign || '', relation: relationOf(caller, user),
    showTitle: user.showTitle || '', state: living ? '1' : '0',
    showTime: living ? Math.max(0, -(Number(user.showStart) || 0)) : 0, timeStamp: now, nextShow,
    sign: user.sign || '', showType: living ? '1' : (nextShow ? '2' : '3'),
  };
}

// Page `pageNo` (from 1) of `items`, `limit` a page.
function page(items, pageNo, limit) {
  const lastPageNo = Math.max(1, Math.ceil(items.length / limit));
  return {
    dataList: items.slice((pageNo - 1) * limit, pageNo * limit), pageNo, nextPageNo: Math.min(pageNo + 1, lastPageNo),
    lastPageNo,
  };
}

// A whole decimal number from 1 up, else null.
function positive(text, fallback) {
  if (text === undefined || text === '') return fallback;
  if (!/^[0-9]{1,6}$/.test(String(text))) return null;
  const n = Number(text);
  return n >= 1 ? n : null;
}

module.exports = { seed, row, page, positive, relationOf, localText, nextShowText };
