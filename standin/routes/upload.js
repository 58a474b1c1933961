'use strict';
// The uploader lookup the preview's "upUrl" names, the upload receiver's
// test controls and the statistics host's records (services/upload.js).
//   GET  v1/upload/lookup?room=R       bare JSON {"params": {...}} for the room's anchor (403 for others)
//   POST __test/upload/control {...}   receiver and lookup switches (below); {} or clear=1 clears them
//   POST __test/upload/act {action}    "reset" | "close" | "stall" | "resume" the live connections now
//   GET  __test/upload/state           port, per-room records, controls
//   GET  __test/stats                  the statistics host's port and records
//   POST __test/stats/clear            forgets the records
// Control switches: refuse, resetAfter (messages), replyStreamId, replyStatus,
// replyExtra (bytes), replySplit (6 + 8 bytes), replySilent, lookup:
// "noParams" | "bigStreamId" | "longToken" | "status500".
const { success, failure } = require('../lib/envelope');
const { people, tokenOf } = require('../lib/accounts');

// Controls come as a JSON body or as query parameters ("1" and "true" are on).
// The uploader answers bare JSON, not the API's envelope: as text, which the
// client decodes itself.
const BARE_JSON = 'text/plain; charset=utf-8';

function bodyOf(ctx) {
  let body = {};
  if (ctx.body && ctx.body.length) {
    try { body = JSON.parse(ctx.body.toString('utf8')); } catch (_) { return null; }
  }
  for (const [key, value] of ctx.query) {
    body[key] = value === 'true' ? true : value === 'false' ? false : /^-?\d+$/.test(value) ? Number(value) : value;
  }
  return body;
}

function install(router, state) {
  // The lookup address carries its own query, which the client does not
  // sign: the caller is known by the token of its Authorization header.
  const lookup = (ctx) => {
    const upload = state.upload;
    if (!upload) return { status: 503, json: failure('NO_UPLOAD', 'upload receiver not running') };
    const token = tokenOf(ctx);
    const userId = token && !token.tourist ? token.userId : undefined;
    const room = people(ctx.state).rooms.get(ctx.query.get('room') || '');
    if (!room || userId === undefined || room.anchorId !== userId) {
      return { status: 403, json: failure('FORBIDDEN', '这不是您的直播间') };
    }
    const mode = upload.controls.lookup;
    if (mode === 'status500') return { status: 500, json: failure('FAILED', 'lookup failed') };
    if (mode === 'noParams') return { json: {}, contentType: BARE_JSON };
    const issued = upload.issue(room.rid, room.anchorId);
    const params = {
      uploader_ip: '127.0.0.1', uploader_port: upload.port,
      stream_id: mode === 'bigStreamId' ? '4294967296' : String(issued.streamId),
      token: mode === 'longToken' ? `${issued.token}xy` : issued.token,
    };
    upload.record(room.rid).lookups = (upload.record(room.rid).lookups || 0) + 1;
    return { json: { params }, contentType: BARE_JSON };
  };
  router.get('v1/upload/lookup', lookup);

  const withUpload = (handler) => (ctx) => {
    if (!state.upload) return { status: 503, json: failure('NO_UPLOAD', 'upload receiver not running') };
    const body = bodyOf(ctx);
    if (body === null) return { status: 400, json: failure('BAD_BODY', 'body is not JSON') };
    return handler(state.upload, body, ctx);
  };
  router.post('__test/upload/control', withUpload((upload, body) => {
    const { clear, ...switches } = body;
    upload.controls = clear || !Object.keys(switches).length ? {} : { ...upload.controls, ...switches };
    return { json: success({ controls: upload.controls }) };
  }));
  router.post('__test/upload/act', withUpload((upload, body) => {
    if (!['reset', 'close', 'stall', 'resume'].includes(body.action)) {
      return { status: 400, json: failure('BAD_BODY', 'action') };
    }
    return { json: success(upload.act(body.action, body.room)) };
  }));
  router.get('__test/upload/state', withUpload((upload) => ({ json: success(upload.snapshot()) })));
  router.post('__test/stats/clear', withUpload((upload) => {
    upload.stats.length = 0;
    return { json: success({}) };
  }));
  router.get('__test/stats', withUpload((upload) => ({
    json: success({ port: upload.statsPort, url: `http://127.0.0.1:${upload.statsPort}/`, records: upload.stats }),
  })));
}

module.exports = { install };
