'use strict';
// Opening a room: show status, the room profiles (which issue the room token
// the chat server checks), roles and rights, the gate that names the chat
// server, and the two stream resolutions. The gate and the play-list
// resolver answer bare JSON as text, as those services do.
const crypto = require('node:crypto');
const { success, failure } = require('../lib/envelope');
const { signed } = require('../lib/signature');
const { people, baseUrlOf, avatarUrl } = require('../lib/accounts');
const roomWorld = require('../lib/room-world');
const showTally = require('../lib/show-tally');
const { shellSwitches } = require('./shell');

const VISITS_KEPT = 20;

const LIVE_HOUSE = 3;

function roomTokens(state) {
  if (!(state.roomTokens instanceof Map)) state.roomTokens = new Map();
  return state.roomTokens;
}

// A room token is bound to the user whose profile request got it (0 for a
// tourist): the chat server takes the sender from it.
function roomTokenUsers(state) {
  if (!(state.roomTokenUsers instanceof Map)) state.roomTokenUsers = new Map();
  return state.roomTokenUsers;
}

function issueRoomToken(state, roomId, userId = 0) {
  const token = crypto.randomBytes(12).toString('hex');
  const tokens = roomTokens(state);
  if (!tokens.has(String(roomId))) tokens.set(String(roomId), new Set());
  tokens.get(String(roomId)).add(token);
  roomTokenUsers(state).set(token, Number(userId) || 0);
  return token;
}

function roomOf(ctx, rid) {
  return people(ctx.state).rooms.get(String(rid));
}

function anchorBlock(ctx, anchor) {
  if (!anchor) return {};
  return {
    id: anchor.id, level: anchor.anchorLevel || 0, guizuLevel: anchor.guizuLevel || 0, nickName: anchor.nickName,
    faceUrl: avatarUrl(ctx, anchor), fansNum: anchor.fansNum || 0, hadBeans: anchor.hasBeans || 0,
    needBeans: anchor.needBean || 0, star: 0, qq: '', wx: '', posterUrl: anchor.posterUrl || '',
    birthday: anchor.birthday || '', age: 0, time: 0, screenTime: 0, giftNum: 0, gender: anchor.gender,
    nextShow: String(anchor.nextShow || ''), showing: anchor.living ? 1 : 0, hasLive: 1, medals: [],
  };
}

function userBlock(ctx, room) {
  const userId = ctx.auth && ctx.auth.userId;
  const user = userId ? people(ctx.state).users.get(userId) : null;
  if (!user) return { id: 0, nickName: '', faceUrl: '', coins: 0, roles: 0, rights: 0 };
  const { role, rights } = roomWorld.roleOf(ctx.state, room.rid, user.id);
  const status = roomWorld.statusOf(ctx.state, room.rid, user.id);
  return {
    id: user.id, nickName: user.nickName, faceUrl: avatarUrl(ctx, user), guizuLevel: user.guizuLevel || 0,
    anchorLevel: user.anchorLevel || 0, goldLevel: 0, activeLevel: 0, isAnchor: user.isAnchor ? 1 : 0,
    coins: user.coins || 0, banSpeak: status.ban ? 1 : 0, kickOut: status.kickout ? 1 : 0,
    attention: (user.follows || []).includes(room.anchorId) ? 1 : 0,
    pended: roomWorld.world(ctx.state).pending.has(`${room.rid}:${user.id}`) ? 1 : 0, roles: role, rights,
  };
}

// The signed-in user's standing in the room (__test/room/status sets it).
function roomUserBlock(ctx, room) {
  const userId = ctx.auth && ctx.auth.userId;
  const status = userId ? roomWorld.statusOf(ctx.state, room.rid, userId) : {};
  return {
    roomBanSpeak: status.ban ? 1 : 0, roomKickOut: status.kickout ? 1 : 0,
    roomKickOutMsg: status.kickout ? '你已被踢出该房间' : '',
  };
}

function streamBlock(ctx, room) {
  return {
    appId: 101, token: `st-${room.rid}`, definition: 2, alias: `room${room.rid}`,
    plUrl: `${baseUrlOf(ctx)}pl/resolve`, format: 'flv', url: '',
  };
}

// A visit goes to the front of the caller's visit history (20 at most).
function recordVisit(ctx, anchorId) {
  const viewer = ctx.auth && ctx.auth.userId ? people(ctx.state).users.get(Number(ctx.auth.userId)) : null;
  if (!viewer || viewer.id === anchorId) return;
  viewer.visits = [anchorId, ...(viewer.visits || []).filter((id) => id !== anchorId)].slice(0, VISITS_KEPT);
}

function profileOf(ctx, rid) {
  const room = roomOf(ctx, rid);
  if (!room) return { json: failure('ROOM_NOT_EXIST', '房间不存在') };
  // A live house names whoever presents now (its own anchor while nobody does).
  const presenter = room.type === LIVE_HOUSE ? roomWorld.presenterOf(ctx.state, room.rid) : room.anchorId;
  const anchor = people(ctx.state).users.get(presenter || room.anchorId);
  recordVisit(ctx, room.anchorId);
  showTally.visited(ctx.state, room.rid, ctx.auth && ctx.auth.userId);
  return {
    json: success({
      room: {
        id: Number(room.rid), notice: (anchor && anchor.notice) || '', theme: room.title, showId: `${room.rid}01`,
        type: room.type, rollMsg: Array.isArray(room.rollMsg) ? room.rollMsg : [], im: '', token: issueRoomToken(ctx.state, room.rid, ctx.auth && ctx.auth.userId),
        gate: `${baseUrlOf(ctx)}gate`, pendPrice: room.type === LIVE_HOUSE ? 1000 : 0,
        sendGift: roomWorld.world(ctx.state).noGiftRooms.has(room.rid) ? 0 : 1, lhType: room.lhType || 0,
        ucShow: true, hotShow: true, fansRankShow: true, anchorRankShow: true, showOrder: 0, status: 1,
        uvTotal: room.onlineNum * 3, popularityNum: room.onlineNum * 10,
      },
      anchor: { ...anchorBlock(ctx, anchor), ...(room.type === LIVE_HOUSE && !presenter ? { showing: 0 } : {}) },
      user: userBlock(ctx, room),
      stream: streamBlock(ctx, room),
      screen: { id: `${room.rid}01`, onlineNum: room.onlineNum, giftNum: 0, hot: room.onlineNum * 2 },
      roomUser: roomUserBlock(ctx, room),
      gift: { num: 1314 },
    }),
  };
}

// A live house streams while someone presents; another room while its anchor is living.
function streaming(ctx, room) {
  if (room.type === LIVE_HOUSE) return Boolean(roomWorld.presenterOf(ctx.state, room.rid));
  const anchor = people(ctx.state).users.get(room.anchorId);
  return Boolean(anchor && anchor.living);
}

// The stream of "v2/stream/get": two definitions and the sound alone, each
// behind its resolver (the older room screen opens any room this way).
function resolvedStream(ctx, room) {
  const resolver = `${baseUrlOf(ctx)}lh/resolve?rid=${room.rid}`;
  return {
    json: success({
      roomStatus: 1, defaultDefinition: 2,
      data: {
        streamId: `s${room.rid}`, a: `${resolver}&d=2&audio=1`,
        psUrlList: [
          { av: `${resolver}&d=1`, streamId: `s${room.rid}_1`, definition: 1 },
          { av: `${resolver}&d=2`, streamId: `s${room.rid}_2`, definition: 2 },
        ],
      },
    }),
  };
}

function bareJson(value) {
  return { body: JSON.stringify(value), contentType: 'text/plain; charset=utf-8' };
}

function install(router) {
  router.get('v1/tj_a', signed((ctx) => ({ json: success({}) })));
  router.get('v1/room/enter', signed((ctx) => ({ json: success({}) })));

  router.get('v1/room/show_status', signed((ctx) => {
    const room = roomOf(ctx, ctx.query.get('roomId'));
    if (!room) return { json: failure('ROOM_NOT_EXIST', '房间不存在') };
    const anchor = people(ctx.state).users.get(room.anchorId);
    // Tests switch the kick-out and the room type (routes/shell.js).
    const forced = shellSwitches(ctx.state).showStatus || {};
    return {
      json: success({
        isShow: anchor && anchor.living ? 1 : 0, roomBanSpeak: 0, roomKickOut: forced.kickOut ? 1 : 0,
        roomKickOutMsg: forced.kickOut ? forced.kickOutMsg || '' : '',
        type: forced.type !== undefined ? forced.type : room.type, fwOpen: 1,
      }),
    };
  }));

  router.get('v3/show/:rid/get_room_info', signed((ctx) => profileOf(ctx, ctx.params.rid)));
  router.get('v2/people/:rid/get_room_info', signed((ctx) => profileOf(ctx, ctx.params.rid)));
  router.get('v1/room/get', signed((ctx) => profileOf(ctx, ctx.query.get('roomId'))));

  router.get('v1/room/roles_rights', signed((ctx) => {
    const room = roomOf(ctx, ctx.query.get('rid'));
    if (!room) return { json: failure('ROOM_NOT_EXIST', '房间不存在') };
    const { roles, rights } = userBlock(ctx, room);
    return { json: success({ roles, rights }) };
  }));

  router.get('v1/room/user', signed((ctx) => {
    const room = roomOf(ctx, ctx.query.get('rid'));
    return { json: success(room ? room.anchorId : '') };
  }));

  router.get('v1/anchor/get', signed((ctx) => {
    const anchor = people(ctx.state).users.get(Number(ctx.query.get('anchorId')));
    if (!anchor) return { json: failure('USER_NOT_EXIST', '用户不存在') };
    return { json: success(anchorBlock(ctx, anchor)) };
  }));

  // The next living single-anchor room after this one (show room or phone
  // broadcast, never a live house); the room itself when it is the only one.
  router.get('v1/room/exchange', signed((ctx) => {
    const world = people(ctx.state);
    const living = (room) => {
      const anchor = world.users.get(room.anchorId);
      return (room.type === 0 || room.type === 8) && anchor && anchor.living;
    };
    const rooms = [...world.rooms.values()];
    const at = rooms.findIndex((room) => room.rid === String(ctx.query.get('rid')));
    for (let step = 1; step <= rooms.length; step++) {
      const room = rooms[(at + step + rooms.length) % rooms.length];
      if (living(room)) return { json: success({ rid: Number(room.rid) }) };
    }
    return { json: failure('ROOM_NOT_EXIST', '没有可以切换的房间') };
  }));

  // The gate names the chat server for a room as "ip:port".
  router.get('gate/:rid', (ctx) => {
    if (!roomOf(ctx, ctx.params.rid)) return bareJson({});
    const chat = ctx.state.chat;
    return bareJson({ host: chat && chat.port ? `127.0.0.1:${chat.port}` : '' });
  });

  router.get('v2/stream/get', signed((ctx) => {
    const room = roomOf(ctx, ctx.query.get('roomId'));
    if (!room) return { json: failure('ROOM_NOT_EXIST', '房间不存在') };
    if (!streaming(ctx, room)) return { json: success({ roomStatus: 0 }) };
    return resolvedStream(ctx, room);
  }));

  // A live house's resolvers: the current presenter's FLV of a definition,
  // or its audio-only FLV; empty while nobody presents.
  router.get('lh/resolve', (ctx) => {
    const room = roomOf(ctx, ctx.query.get('rid'));
    const definition = Number(ctx.query.get('d')) || 2;
    if (!room || !streaming(ctx, room)) return bareJson({ s: 0, u: '' });
    const audio = ctx.query.get('audio') === '1' ? 'a' : '';
    return bareJson({ s: 7, u: `${baseUrlOf(ctx)}live/${room.rid}_${definition}${audio}.flv` });
  });

  // The play-list resolver; alias "broken" answers an error code.
  router.get('pl/resolve', (ctx) => {
    const alias = ctx.query.get('alias') || '';
    if (alias === 'broken') return bareJson({ error_code: 3 });
    const base = `${baseUrlOf(ctx)}live/${alias}`;
    return bareJson({
      error_code: 0,
      url_list: [
        { format: 'hls', av: 'av', definition: 2, url: `${base}_2.m3u8`, stream_id: `${alias}_hls` },
        { format: 'flv', av: 'a', definition: 2, url: `${base}_2a.flv`, stream_id: `${alias}_a` },
        { format: 'flv', av: 'av', definition: 1, url: `${base}_1.flv`, stream_id: `${alias}_1` },
        { format: 'FLV', av: 'AV', definition: 2, url: `${base}_2.flv`, stream_id: `${alias}_2` },
        { format: 'flv', av: 'av', definition: 3, url: `${base}_3.flv`, stream_id: `${alias}_3` },
      ],
    });
  });
}

module.exports = { install, issueRoomToken, roomTokenUsers };
