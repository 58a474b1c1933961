'use strict';
// Live streams in the shapes real relays and encoders send, made from FLV
// files a test wrote: timestamps that start again from 0 (an encoder
// restart), a second file header mid-stream (a relay switching sources), a
// track that stops for a while and comes back, a track that starts late, a
// codec that changes. The tags go out at their own pace, as a live source
// sends them; the response ends after the last one.
const fs = require('node:fs');
const { FlvTagReader, isSequenceHeader, isKeyFrame, retimed, flvHeader } = require('./flv-tags');

function readTags(file) {
  const tags = [];
  let failed = null;
  new FlvTagReader((tag) => tags.push(tag), (err) => { failed = err; }).push(fs.readFileSync(file));
  if (failed) throw failed;
  return tags;
}

// "3000-8000,12000-14000" -> [[3000, 8000], [12000, 14000]]
function parseRanges(text) {
  if (!text) return [];
  return text.split(',').map((part) => {
    const match = /^(\d+)-(\d+)$/.exec(part.trim());
    if (!match) throw new Error(`bad range "${part}"`);
    return [Number(match[1]), Number(match[2])];
  });
}

function parseTimes(text) {
  if (!text) return [];
  return text.split(',').map((part) => {
    if (!/^\d+$/.test(part.trim())) throw new Error(`bad time "${part}"`);
    return Number(part);
  }).sort((a, b) => a - b);
}

function inRanges(ranges, time) {
  return ranges.some(([from, to]) => time >= from && time < to);
}

// `files`: FLV files played one after the other (the later ones' tags, their
// sequence headers included, continue the timeline: a codec change).
// Options (times in ms of the source's own running time):
//   restartAt  [t...]  timestamps start again from 0 at the first key frame from t on
//   headerAt   [t...]  the same, after a second FLV file header and the headers again
//   dropVideo  [[from, to]...]  no pictures meanwhile; they come back at a key frame
//   dropAudio  [[from, to]...]  no sound meanwhile
//   videoCodec {id, from}  video tags from then on carry this codec id
// Returns [{ at: ms after the start, bytes }].
function shapeStream(files, { restartAt = [], headerAt = [], dropVideo = [], dropAudio = [], videoCodec = null } = {}) {
  const restarts = [...restartAt.map((at) => ({ at, header: false })), ...headerAt.map((at) => ({ at, header: true }))]
    .sort((a, b) => a.at - b.at);
  const out = [];
  const headers = { script: null, video: null, audio: null };
  const sent = { video: null, audio: null };  // the sequence header each viewer has
  const videoFirst = !inRanges(dropVideo, 0);
  out.push({ at: 0, bytes: flvHeader(true, videoFirst) });
  let base = 0;
  let offset = 0;
  let videoWaitsForKey = false;
  const withCodec = (tag, time) => {
    if (!videoCodec || tag.type !== 9 || time < videoCodec.from) return tag;
    const bytes = Buffer.from(tag.bytes);
    bytes[11] = (bytes[11] & 0xf0) | (videoCodec.id & 0x0f);
    return { ...tag, bytes, data: bytes.subarray(11, bytes.length - 4) };
  };
  for (const file of files) {
    const tags = readTags(file);
    let last = 0;
    for (const original of tags) {
      const time = original.timestamp + offset;
      last = Math.max(last, time);
      const tag = withCodec(original, time);
      if (tag.type === 18) {
        headers.script = tag;
        out.push({ at: time, bytes: retimed(tag, Math.max(0, time - base)) });
        continue;
      }
      if (isSequenceHeader(original)) {
        headers[tag.type === 9 ? 'video' : 'audio'] = tag;
        sent[tag.type === 9 ? 'video' : 'audio'] = null;
        continue;
      }
      if (tag.type !== 8 && tag.type !== 9) continue;
      const kind = tag.type === 9 ? 'video' : 'audio';
      if (kind === 'video') {
        if (inRanges(dropVideo, time)) {
          videoWaitsForKey = true;
          continue;
        }
        if (videoWaitsForKey && !isKeyFrame(original)) continue;
        videoWaitsForKey = false;
      } else if (inRanges(dropAudio, time)) {
        continue;
      }
      const joinable = kind === 'video' ? isKeyFrame(original) : !headers.video || !videoFirst;
      if (restarts.length && time >= restarts[0].at && joinable) {
        const { header } = restarts.shift();
        base = time;
        if (header) out.push({ at: time, bytes: flvHeader(true, !!sent.video) });
        if (header && headers.script) out.push({ at: time, bytes: retimed(headers.script, 0) });
        // A new encoder (or source) sends its headers again.
        for (const which of ['video', 'audio']) {
          if (sent[which]) out.push({ at: time, bytes: retimed(sent[which], 0) });
        }
      }
      if (!sent[kind] && headers[kind]) {
        sent[kind] = headers[kind];
        out.push({ at: time, bytes: retimed(headers[kind], Math.max(0, time - base)) });
      }
      out.push({ at: time, bytes: retimed(tag, time - base) });
    }
    offset = last + 40;
  }
  return out;
}

// Sends the shaped stream on `res` at its pace (`pace` 0: all at once).
function sendShaped(res, chunks, { pace = 1 } = {}) {
  res.writeHead(200, { 'Content-Type': 'video/x-flv', 'Cache-Control': 'no-cache', Connection: 'close' });
  res.flushHeaders();
  const started = Date.now();
  let next = 0;
  let timer = null;
  const pump = () => {
    timer = null;
    if (res.destroyed) return;
    const now = Date.now() - started;
    const due = [];
    while (next < chunks.length && (pace === 0 || chunks[next].at / pace <= now)) due.push(chunks[next++].bytes);
    if (due.length) res.write(Buffer.concat(due));
    if (next >= chunks.length) {
      res.end();
      return;
    }
    timer = setTimeout(pump, Math.max(1, Math.min(20, chunks[next].at / pace - now)));
  };
  res.on('close', () => { if (timer) clearTimeout(timer); });
  pump();
}

module.exports = { shapeStream, sendShaped, parseRanges, parseTimes };
