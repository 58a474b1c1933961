'use strict';
// Profile and user endpoints: profile edits, head-image uploads, follow
// check, the user's own data and lists, and the avatar pictures.
const { success, failure } = require('../lib/envelope');
const { avatarPng, pngSize } = require('../lib/png');
const discover = require('../lib/discover-world');
const {
  people, authed, params, baseUrlOf, avatarUrl, publicUser,
} = require('../lib/accounts');
const edits = require('../lib/profile-edits');

const { editRoute } = edits;

const MIN_AVATAR_SIDE = 600;

function userInfo(ctx, user) {
  return {
    id: user.id, nickName: user.nickName, faceUrl: avatarUrl(ctx, user), guizuLevel: user.guizuLevel,
    anchorLevel: user.anchorLevel, isAnchor: user.isAnchor, coins: user.coins, gender: user.gender,
    posterUrl: user.posterUrl, notice: user.notice, firstPlayTimeStr: user.firstPlayTimeStr, phone: user.phone,
    hasExp: user.hasExp, needExp: user.needExp, city: user.city, birthday: user.birthday, newFeeds: 0,
    logined: 1,
  };
}

// Keeps an uploaded picture and gives its address.
function storePicture(ctx, bytes) {
  const world = people(ctx.state);
  if (!world.pictures) world.pictures = new Map();
  const name = `u${world.pictures.size + 1}`;
  world.pictures.set(name, bytes);
  return `${baseUrlOf(ctx)}img/upload/${name}.png`;
}

function install(router, state) {
  people(state);

  editRoute(router, 'v1/user/change_name', (ctx, p) => {
    const name = String(p.nickName || '').trim();
    if (!name) edits.refuse('NAME_INVALID', '昵称不能为空');
    if (edits.hasControl(name)) edits.refuse('NAME_INVALID', '昵称不能含有控制字符');
    if (edits.widthCount(name) > edits.MAX_NAME_WIDTH) edits.refuse('NAME_INVALID', '昵称过长');
    ctx.user.nickName = name;
  });

  editRoute(router, 'v1/user/set_sign', (ctx, p) => {
    const sign = String(p.sign || '');
    if (edits.hasControl(sign) || edits.widthCount(sign) > edits.MAX_SIGN_WIDTH) edits.refuse('FAILED', '签名过长');
    ctx.user.signature = sign;
    ctx.user.sign = sign;
  });

  editRoute(router, 'v1/user/set_gender', (ctx, p) => {
    const gender = Number(p.gender);
    if (p.gender === undefined || p.gender === '' || (gender !== 0 && gender !== 1)) {
      edits.refuse('FAILED', '性别不正确');
    }
    ctx.user.gender = gender;
  });

  editRoute(router, 'v1/user/set_birth', (ctx, p) => {
    const birth = String(p.birthStr || '');
    edits.checkBirthday(birth, Date.now());
    ctx.user.birthday = birth;
  });

  editRoute(router, 'v1/user/set_city', (ctx, p) => {
    const code = String(p.city || '');
    if (!edits.isHometown(code)) edits.refuse('FAILED', '城市不正确');
    ctx.user.city = Number(code);
  });

  router.post('v3/user/up_head_photo', authed((ctx) => {
    const p = params(ctx);
    const size = pngSize(p.sourceImg);
    if (!size) return { json: failure('IMAGE_INVALID', '请上传PNG图片') };
    if (size.width < MIN_AVATAR_SIDE || size.height < MIN_AVATAR_SIDE) {
      return { json: failure('IMAGE_TOO_SMALL', '图片太小了') };
    }
    ctx.user.faceUrl = storePicture(ctx, p.sourceImg);
    return { json: success({ faceUrl: ctx.user.faceUrl, img120: ctx.user.faceUrl, up: p.up || '' }) };
  }, { login: true }));

  router.post('v1/user/up_head_photo', authed((ctx) => {
    const p = params(ctx);
    const urls = {};
    for (const key of ['img40', 'img60', 'img80', 'img120', 'sourceImg']) {
      if (!pngSize(p[key])) return { json: failure('IMAGE_INVALID', '请上传PNG图片') };
      urls[key] = storePicture(ctx, p[key]);
    }
    ctx.user.faceUrl = urls.img120;
    return { json: success(urls) };
  }, { login: true }));

  router.get('v1/attention/check', authed((ctx) => {
    const id = Number(params(ctx).id);
    return { json: success({ attentioned: ctx.user && ctx.user.follows.includes(id) ? 1 : 0 }) };
  }));

  router.get('v1/user/get', authed((ctx) => {
    // A test can make the next profile fetch fail ("__test/account/fail-user-get").
    const world = people(ctx.state);
    if (world.failNextUserGet) {
      world.failNextUserGet = false;
      return { json: failure('FAILED', '获取用户信息失败') };
    }
    return { json: success(userInfo(ctx, ctx.user)) };
  }, { login: true }));

  router.get('v1/mine/get_a', authed((ctx) => {
    const me = ctx.user;
    if (!me.isAnchor) return { json: failure('FAILED', '您还不是主播') };
    const fans = [...people(ctx.state).users.values()].filter((u) => u.follows.includes(me.id));
    return {
      json: success({
        aid: String(me.id), nn: me.nickName, fansNum: me.fansNum || fans.length, al: me.anchorLevel,
        hasBeans: me.hasBeans || 0, needBean: me.needBean || 0, allBeans: me.allBeans || 0,
        firstShow: me.firstShow || 0, totalSec: me.totalSec || 0, nextShow: me.nextShow ? Date.now() + me.nextShow : 0,
        patrons: fans.map((u) => ({ userId: u.id, faceUrl: avatarUrl(ctx, u), nickName: u.nickName, level: 1 })),
        sfans: fans.map((u, i) => ({ uid: u.id, furl: avatarUrl(ctx, u), nn: u.nickName, ul: 1, coins: u.coins,
          rank: fans.length - i })),
      }),
    };
  }, { login: true }));

  router.get('v1/mine/get_u', authed((ctx) => ({
    json: success({ tag: params(ctx).tag || '', user: publicUser(ctx, ctx.user), coins: ctx.user.coins,
      follows: ctx.user.follows.length }),
  }), { login: true }));

  router.get('v1/pack/get', authed((ctx) => ({ json: success({ items: ctx.user.packs || [] }) }), { login: true }));

  // The anchors whose room profile this user fetched, newest first.
  router.get('v2/user/visit_history', authed((ctx) => {
    discover.record(ctx.state, 'v2/user/visit_history', {});
    const now = Date.now();
    const world = people(ctx.state);
    const visits = (ctx.user.visits || []).map((id) => world.users.get(id)).filter(Boolean).map((u) => ({
      id: String(u.id), nickName: u.nickName, faceUrl: avatarUrl(ctx, u), anchorLevel: u.anchorLevel,
      rid: u.roomId || '', living: u.living || 0, link: `quenvar://room?id=${u.roomId || ''}`,
      nextShow: u.living ? 0 : discover.nextShowOf(u, now), timestamp: now,
    }));
    return { json: success(visits) };
  }, { login: true }));

  router.get('v1/user/contri', authed((ctx) => {
    const rows = [...people(ctx.state).users.values()].filter((u) => !u.isAnchor).map((u, i) => ({
      userId: u.id, faceUrl: avatarUrl(ctx, u), nickName: u.nickName, gender: u.gender, userLevel: 1,
      coins: u.coins, rank: i + 1, showing: 0, guizuLevel: u.guizuLevel, link: '',
    }));
    return { json: success(rows) };
  }, { login: true }));

  router.get('img/avatar/:name', (ctx) => {
    const id = ctx.params.name.replace(/\.png$/, '');
    return { body: avatarPng(id), contentType: 'image/png' };
  });

  router.get('img/upload/:name', (ctx) => {
    const pictures = people(ctx.state).pictures || new Map();
    const bytes = pictures.get(ctx.params.name.replace(/\.png$/, ''));
    if (!bytes) return { status: 404, json: failure('NOT_FOUND', 'no such picture') };
    return { body: bytes, contentType: 'image/png' };
  });
}

module.exports = { install };
