'use strict';
// Going live: the go-live check, the preview (which hands out the upload
// stream), start and stop of a broadcast, and the next-show notice. Show
// anchors use the "show" paths, everyone else the "people" paths.
//
// Test control:
//   POST __test/show/advance?seconds=N   moves the clock of the shows' statistics forward
const crypto = require('node:crypto');
const { success, failure } = require('../lib/envelope');
const { people, authed, params } = require('../lib/accounts');
const edits = require('../lib/profile-edits');
const { shellSwitches } = require('./shell');
const showTally = require('../lib/show-tally');

// A refusal seeded on the user, or a wrong kind of path for the user.
function refusalOf(ctx, kind) {
  const user = ctx.user;
  // The outcome tests switch (routes/shell.js).
  const forced = shellSwitches(ctx.state).goLive;
  if (forced === 'PL_INVAIL_PIC') return failure('FAILED', '请上传封面', { PL_INVAIL_PIC: 1 });
  if (forced === 'PL_NO_PERMIT') return failure('PL_NO_PERMIT', '没有直播权限');
  if (forced === 'SUCCESS') return null;
  if (user.liveRefusal) {
    const { code, message, data } = user.liveRefusal;
    return failure(code, message, data || {});
  }
  if (kind === 'show' && !user.isAuthor) return failure('PL_NO_PERMIT', '您不是秀场主播');
  return null;
}

// Viewers in the room hear that the anchor came or went.
function flash(state, rid, text) {
  if (state.chat) state.chat.emitToRoom(rid, 'flashinfo', { roomid: Number(rid), body: { m: text } });
}

function install(router, state) {
  people(state);
  showTally.world(state);

  for (const kind of ['show', 'people']) {
    router.post(`v2/${kind}/go_live`, authed((ctx) => {
      const refusal = refusalOf(ctx, kind);
      return { json: refusal || success({}) };
    }, { login: true }));

    router.post(`v2/${kind}/preview`, authed((ctx) => {
      const refusal = refusalOf(ctx, kind);
      if (refusal) return { json: refusal };
      const p = params(ctx);
      const user = ctx.user;
      if (!user.roomId) user.roomId = String(20000 + user.id);
      const world = people(ctx.state);
      if (!world.rooms.has(user.roomId)) {
        world.rooms.set(user.roomId, { rid: user.roomId, anchorId: user.id, type: kind === 'show' ? 0 : 8,
          title: `${user.nickName}的直播间`, onlineNum: 0 });
      }
      const stream = {
        r: user.roomId, ln: `live_${user.roomId}`, upT: crypto.randomBytes(8).toString('hex'),
        upUrl: `http://${ctx.req.headers.host}/v1/upload/lookup?room=${user.roomId}`, uid: String(user.id),
        csId: '1', csPar: `hd=${p.hd || '0'}&rt=${p.rt || '0'}`, streamId: '', host: '', port: 0, token: '',
      };
      world.previews = world.previews || new Map();
      world.previews.set(user.roomId, { notify: p.notify || '0', stream });
      return { json: success({ stream }) };
    }, { login: true }));

    router.post(`v1/${kind}/:rid/start_live`, authed((ctx) => {
      const room = people(ctx.state).rooms.get(ctx.params.rid);
      if (!room || room.anchorId !== ctx.user.id) return { json: failure('FAILED', '这不是您的直播间') };
      if (!params(ctx).uk) return { json: failure('FAILED', '缺少推流标识') };
      ctx.user.living = 1;
      ctx.user.showStart = -1;
      showTally.started(ctx.state, room.rid, ctx.user.id);
      flash(ctx.state, room.rid, 'start');
      // What a test asks afterwards: did a stream arrive before "live"?
      if (ctx.state.upload) {
        const record = ctx.state.upload.record(room.rid);
        record.startLive.push(Date.now());
        record.startLiveAfterHandshake.push(record.handshakes > 0);
      }
      return { json: success({}) };
    }, { login: true }));

    router.post(`v1/${kind}/:rid/stop_live`, authed((ctx) => {
      const room = people(ctx.state).rooms.get(ctx.params.rid);
      if (!room || room.anchorId !== ctx.user.id) return { json: failure('FAILED', '这不是您的直播间') };
      ctx.user.living = 0;
      showTally.ended(ctx.state, room.rid);
      flash(ctx.state, room.rid, 'stop');
      if (ctx.state.upload) ctx.state.upload.record(room.rid).stopLive.push(Date.now());
      if (ctx.state.uploads) ctx.state.uploads.emit('end', { room: room.rid });
      return { json: success({}) };
    }, { login: true }));
  }

  router.post('__test/show/advance', (ctx) => {
    const seconds = Number(ctx.query.get('seconds'));
    if (!Number.isFinite(seconds) || seconds < 0) return { json: failure('FAILED', 'seconds') };
    showTally.advance(ctx.state, seconds * 1000);
    return { json: success({}) };
  });

  // The next show: "yyyy-MM-dd HH:mm:00", from now to a month ahead; anchors only.
  edits.editRoute(router, 'v2/room/foreshow/set_next', (ctx, p) => {
    if (!ctx.user.isAnchor) edits.refuse('FAILED', '您还不是主播');
    const date = String(p.date || '');
    ctx.user.nextShowAt = edits.checkNextShow(date, Date.now());
    ctx.user.nextShowText = date;
  });
}

module.exports = { install };
