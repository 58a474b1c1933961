'use strict';
// Home endpoints: version check, follow feed, square feeds,
// search, followed anchors live now, community medal ranks and the medal
// configuration, and the older home-page lists.
const fs = require('node:fs');
const path = require('node:path');
const { success, failure } = require('../lib/envelope');
const { people, authed, params, publicUser, baseUrlOf } = require('../lib/accounts');
const { shellSwitches } = require('./shell');
const { medalSignsSeen } = require('../lib/medal-signs');
const discover = require('../lib/discover-world');
const followFeed = require('../lib/follow-feed');

const LATEST_VERSION = { version: '3.3.0', link: 'https://example.invalid/quenvar', tactics: 1 };
const medals = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'data', 'medals.json'), 'utf8'));

function anchors(state) {
  return [...people(state).users.values()].filter((u) => u.isAnchor);
}

function pageNumber(value) {
  const page = Number(value);
  return Number.isInteger(page) && page > 0 ? page : 1;
}

function install(router, state) {
  people(state);

  router.get('v1/ios/check', authed((ctx) => {
    // Tests set the answer (routes/shell.js): {"tactics": 2, "version": "9.9.9", "link": "..."}.
    const forced = shellSwitches(ctx.state).versionCheck;
    if (forced) return { json: success({ link: '', version: '', tactics: 0, ...forced }) };
    const version = params(ctx).version || '';
    if (version === LATEST_VERSION.version) return { json: success({ link: '', version: '', tactics: 0 }) };
    return { json: success(LATEST_VERSION) };
  }));

  // The follow feed (lib/follow-feed.js); a tourist is asked to sign in.
  router.get('v1/show/getAttentionList', authed((ctx) => {
    const answer = followFeed.page(ctx, params(ctx));
    return { json: answer.error ? failure('FAILED', answer.error) : success(answer.data) };
  }, { login: true }));

  // The square shows the seeded anchors, each with its room, on the first page.
  const squareFeed = (ctx) => {
    const p = params(ctx);
    const first = pageNumber(p.pageNo) <= 1 && (p.fid === undefined || p.fid === '' || p.fid === '-1');
    const items = (first ? anchors(ctx.state).filter((a) => a.roomId) : []).map((a) => ({
      fid: String(40000 + a.id), type: 1, anchor: { ...publicUser(ctx, a), roomId: String(a.roomId) },
    }));
    return { json: success({ items, hasNext: 0, pageNo: pageNumber(p.pageNo), fid: p.fid || '-1' }) };
  };
  router.get('v1/square/feed', authed(squareFeed));
  router.get('v1/square/my_as_feed', authed(squareFeed, { login: true }));

  // Pages of 10 anchors whose name holds the words (or whose id they are).
  router.get('v2/search', authed((ctx) => {
    const p = params(ctx);
    discover.record(ctx.state, 'v2/search', { words: p.words, pageNo: p.pageNo });
    const words = (p.words || '').trim();
    if (!words) return { json: failure('FAILED', '请输入搜索内容') };
    const now = Date.now();
    const pageNo = pageNumber(p.pageNo);
    const { items, hasNext } = discover.page(discover.searchEntries(ctx, words, now), pageNo);
    return { json: success({ items, hasNext, pageNo, timestamp: now }) };
  }));

  router.get('v1/anchors/getOnline', authed((ctx) => ({ json: success(followFeed.online(ctx)) }), { login: true }));
  router.post('__test/home/online', ({ body }) => {
    let input = null;
    try { input = JSON.parse(body.toString('utf8')); } catch (_) { input = null; }
    if (!input || !followFeed.setOnline(state, input.uid, input.items)) return { json: failure('FAILED', '需要 uid 和 items') };
    return { json: success({}) };
  });
  router.get('__test/home/records', () => ({ json: success({ records: followFeed.records(state) }) }));
  router.post('__test/home/bench', ({ body }) => {
    let input = null;
    try { input = JSON.parse(body.toString('utf8')); } catch (_) { input = null; }
    if (!input || !followFeed.seedBenchFeed(state, input.uid, input.aid, input.posts)) return { json: failure('FAILED', '需要 uid、aid 和 posts') };
    return { json: success({}) };
  });

  const medalRank = (kind) => authed((ctx) => {
    const anchorId = Number(params(ctx).anchor);
    if (!people(ctx.state).users.has(anchorId)) return { json: failure('FAILED', '主播不存在') };
    const fans = [...people(ctx.state).users.values()].filter((u) => u.follows.includes(anchorId));
    const rows = fans.map((u, i) => ({
      un: u.nickName, le: 1 + (i % 5), exp: kind === 'gold' ? u.coins : 100 - i, rank: i + 1,
      userId: String(u.id), medal: kind === 'gold' ? '101' : '-1', as: kind === 'gold' ? '' : '铁粉',
    }));
    return { json: success({ data: rows }) };
  });
  router.get('v1/gold/top', medalRank('gold'));
  router.get('v1/active/top', medalRank('active'));

  router.get('v1/medal/list', authed((ctx) => {
    medalSignsSeen(ctx.state).push(params(ctx).sign);
    if (params(ctx).sign === medals.sign) return { json: failure('C304', '配置未变化') };
    // Pictures are the stand-in's own (img/medal/), addressed in full.
    const full = (url) => (/^https?:/.test(url) ? url : `${baseUrlOf(ctx)}${url}`);
    return { json: success({ ...medals, medalConf: medals.medalConf.map((m) => ({ ...m, url: full(m.url) })) }) };
  }));

  const passThrough = (data) => authed(() => ({ json: success(data) }));
  // v4/catagory_anchors/scan: routes/category-anchors.js.
  router.get('v4/show/index', authed((ctx) => {
    discover.record(ctx.state, 'v4/show/index', {});
    return { json: success({ banners: discover.banners(ctx), categories: discover.CATEGORIES }) };
  }));
  router.get('v4/show/channel', authed((ctx) => ({ json: success({ sign: params(ctx).sign || '', channels: [] }) })));
  router.get('v2/my/anchors', authed((ctx) => {
    const world = people(ctx.state);
    return { json: success(ctx.user.follows.map((id) => world.users.get(id)).filter(Boolean)
      .map((a) => publicUser(ctx, a))) };
  }, { login: true }));
  router.get('v1/rank/gift-week-star', authed((ctx) => ({ json: success({ gid: params(ctx).gid || '', list: [] }) })));
  router.post('v1/mission/take_reward', authed((ctx) => {
    if (!params(ctx).id) return { json: failure('FAILED', '任务不存在') };
    return { json: success({ id: params(ctx).id, reward: 0 }) };
  }, { login: true }));
}

module.exports = { install };
