'use strict';
// A test control that serves an FLV file a test made as a live stream in a
// real-world shape (see lib/shaped-streams.js):
//   GET __test/shaped.flv?file=/abs/a.flv[&file=/abs/b.flv][&restartAt=ms,...][&headerAt=ms,...]
//       [&dropVideo=from-to,...][&dropAudio=from-to,...][&videoCodec=id@ms][&pace=0]
const fs = require('node:fs');
const path = require('node:path');
const { failure } = require('../lib/envelope');
const { shapeStream, sendShaped, parseRanges, parseTimes } = require('../lib/shaped-streams');

function install(router) {
  router.get('__test/shaped.flv', (ctx) => {
    const files = ctx.query.getAll('file');
    if (!files.length || files.some((file) => !path.isAbsolute(file) || !fs.existsSync(file))) {
      return { status: 404, json: failure('NO_FILE', 'no such file') };
    }
    let chunks;
    try {
      const codec = /^(\d+)@(\d+)$/.exec(ctx.query.get('videoCodec') || '');
      chunks = shapeStream(files, {
        restartAt: parseTimes(ctx.query.get('restartAt')),
        headerAt: parseTimes(ctx.query.get('headerAt')),
        dropVideo: parseRanges(ctx.query.get('dropVideo')),
        dropAudio: parseRanges(ctx.query.get('dropAudio')),
        videoCodec: codec ? { id: Number(codec[1]), from: Number(codec[2]) } : null,
      });
    } catch (err) {
      return { status: 400, json: failure('BAD_SHAPE', err.message) };
    }
    const pace = ctx.query.get('pace') === '0' ? 0 : 1;
    return { stream: (res) => sendShaped(res, chunks, { pace }) };
  });
}

module.exports = { install };
