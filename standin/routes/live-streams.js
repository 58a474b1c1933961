'use strict';
// The live stream server: HTTP-FLV under the addresses the stream
// resolutions hand out, "live/<room id or alias>_<definition>.flv" (the
// alias is "room<room id>"; "?bframes=1" asks for the room's B-frame
// source), and its test controls:
//   POST __test/live/:rid/stall?seconds=N   hold every viewer's stream N s, then send what piled up
//   POST __test/live/:rid/end               end the room's streams cleanly
//   POST __test/live/:rid/cut               half a tag, then drop the connections
//   POST __test/live/:rid/garbage?bytes=N   random bytes after the good start, then end
//   POST __test/live/:rid/noise             random bytes after the good start, without end (a minute at most)
//   POST __test/live/:rid/reset             reset the connections (RST) mid-stream
//   POST __test/live/:rid/presenter {anchorId}  who presents in a live house (0: nobody); the running
//                                           streams end cleanly
//   GET  __test/live                        the running sources
const { success, failure } = require('../lib/envelope');
const { people } = require('../lib/accounts');
const { liveStreamsOf, DEFINITIONS } = require('../lib/live-streams');
const roomWorld = require('../lib/room-world');


// "20001_1.flv", "room20001_2.flv" or the sound alone "30001_2a.flv" ->
// { roomId, definition, audioOnly }, or null.
function parseStreamName(state, name) {
  const match = /^(.+)_(\d+)(a?)\.flv$/.exec(name);
  if (!match || !DEFINITIONS[match[2]]) return null;
  const rooms = people(state).rooms;
  let roomId = match[1];
  if (!rooms.has(roomId) && roomId.startsWith('room') && rooms.has(roomId.slice(4))) roomId = roomId.slice(4);
  if (!rooms.has(roomId)) return null;
  return { roomId, definition: Number(match[2]), audioOnly: match[3] === 'a' };
}

function install(router, state) {
  router.get('live/:name', (ctx) => {
    const stream = parseStreamName(ctx.state, ctx.params.name);
    if (!stream) return { status: 404, body: 'no such stream', contentType: 'text/plain' };
    const bframes = ctx.query.get('bframes') === '1';
    const options = { bframes, audioOnly: stream.audioOnly };
    return { stream: (res) => liveStreamsOf(ctx.state).watch(stream.roomId, stream.definition, res, options) };
  });

  const control = (action) => (ctx) => {
    const sources = liveStreamsOf(ctx.state).sourcesOf(ctx.params.rid);
    if (!sources.length) return { status: 404, json: failure('NO_STREAM', 'nobody watches that room') };
    for (const source of sources) action(source, ctx.query);
    return { json: success({ sources: sources.length }) };
  };
  router.post('__test/live/:rid/stall', control((source, query) => source.stall(Number(query.get('seconds') || 3))));
  router.post('__test/live/:rid/end', control((source) => source.endAll()));
  router.post('__test/live/:rid/cut', control((source) => source.cut()));
  router.post('__test/live/:rid/noise', control((source) => source.noise()));
  router.post('__test/live/:rid/reset', control((source) => source.resetAll()));
  router.post('__test/live/:rid/garbage', control((source, query) => source.garbage(Number(query.get('bytes') || 65536))));
  router.post('__test/live/:rid/presenter', (ctx) => {
    const room = people(ctx.state).rooms.get(String(ctx.params.rid));
    if (!room || Number(room.type) !== 3) return { status: 404, json: failure('ROOM_NOT_EXIST', 'no such live house') };
    let body = {};
    try { body = JSON.parse((ctx.body || '').toString('utf8') || '{}'); } catch (_) { body = {}; }
    const anchorId = Number(body.anchorId) || 0;
    if (anchorId && !roomWorld.isAnchorOf(ctx.state, room.rid, anchorId)) {
      return { status: 400, json: failure('NOT_AN_ANCHOR', 'not an anchor of that house') };
    }
    roomWorld.setPresenter(ctx.state, room.rid, anchorId);
    const sources = liveStreamsOf(ctx.state).sourcesOf(room.rid);
    for (const source of sources) source.endAll();
    return { json: success({ presenter: anchorId, ended: sources.length }) };
  });
  router.get('__test/live', (ctx) => ({
    json: success({ sources: [...liveStreamsOf(ctx.state).sources.values()].map((source) => source.describe()) }),
  }));
  liveStreamsOf(state);
}

module.exports = { install, liveStreamsOf, parseStreamName };
