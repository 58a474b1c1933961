'use strict';
// The live stream server's sources: one per room and definition, fed by an
// ffmpeg test pattern started when the first viewer comes and stopped when the
// last one leaves, or by an anchor's upload relayed through relay().
// Each viewer gets the FLV header, the metadata and the sequence headers
// first, then the stream from its latest key frame on (the current group of
// pictures is kept for that), with timestamps starting at 0. When the source
// changes under a viewer (an anchor goes live over the pattern, or leaves)
// the response goes on: no second FLV header, the new metadata and sequence
// headers, then the new source from its first key frame, its timestamps
// moved to follow the last ones sent.
const { spawn } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const { FlvTagReader, isSequenceHeader, isKeyFrame, retimed, flvHeader } = require('./flv-tags');

const DEFINITIONS = { 1: [320, 180], 2: [640, 360], 3: [1280, 720] };
const FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';

// A moving pattern with the room id, a clock and colour bars; a white square
// top right and a beep for the first 0.1 s of every second (A/V sync checks).
// With `bframes` the video is coded as x264 codes by default (B-frames,
// reordered output), as real anchors' streams come; else for low latency.
// A live house's pattern shows its presenter instead of the bars: a band of
// the presenter's colour across the whole width with the presenter's id.
// `audioOnly` makes the sound alone (the live house's sound mode).
function ffmpegArgs(roomId, width, height, { bframes = false, band = null, audioOnly = false } = {}) {
  const font = fs.existsSync(FONT) ? `fontfile=${FONT}` : 'font=Sans';
  if (audioOnly) {
    return [
      '-hide_banner', '-nostdin', '-loglevel', 'error', '-re',
      '-f', 'lavfi', '-i', 'sine=frequency=660:sample_rate=44100:samples_per_frame=1024',
      '-c:a', 'aac', '-b:a', '64k', '-ac', '1',
      '-f', 'flv', '-flvflags', 'no_duration_filesize', 'pipe:1',
    ];
  }
  const bars = band
    ? `drawbox=x=0:y=ih/3:w=iw:h=ih/3:color=${band.color}:t=fill,` +
      `drawtext=${font}:text='${band.id}':x=(w-tw)/2:y=(h-th)/2:fontsize=h/8:fontcolor=white`
    : ['0xFF0000', '0x00FF00', '0x0000FF'].map((color, i) =>
      `drawbox=x=iw*${i}/3:y=ih*3/4:w=iw/3+1:h=ih/4:color=${color}:t=fill`).join(',');
  const flash = "drawbox=x=iw-ih/4:y=0:w=ih/4:h=ih/4:color=white:t=fill:enable='lt(mod(t\\,1)\\,0.1)'";
  const text = `drawtext=${font}:text='${roomId} %{localtime\\:%X}':x=8:y=8:` +
    'fontsize=h/10:fontcolor=white:box=1:boxcolor=black';
  return [
    '-hide_banner', '-nostdin', '-loglevel', 'error', '-re',
    '-f', 'lavfi', '-i', `testsrc2=s=${width}x${height}:r=25`,
    '-f', 'lavfi', '-i', 'sine=frequency=880:sample_rate=44100:samples_per_frame=441',
    '-filter_complex', `[0:v]${bars},${flash},${text}[v];` +
      "[1:a]volume='if(lt(mod(t\\,1)\\,0.1)\\,0.8\\,0)':eval=frame[a]",
    '-map', '[v]', '-map', '[a]',
    '-c:v', 'libx264', ...(bframes ? ['-preset', 'veryfast', '-bf', '3'] : ['-preset', 'ultrafast', '-tune', 'zerolatency']),
    '-threads', '1',
    '-g', '50', '-keyint_min', '50', '-sc_threshold', '0', '-pix_fmt', 'yuv420p',
    '-c:a', 'aac', '-b:a', '64k', '-ac', '1',
    '-f', 'flv', '-flvflags', 'no_duration_filesize', 'pipe:1',
  ];
}

// The gap left between the last tag of one source and the first of the next.
const SWITCH_GAP_MS = 40;

class Viewer {
  constructor(res) {
    this.res = res;
    this.base = null;         // source timestamp that is 0 for this viewer
    this.joined = false;      // has had its key frame from the current source
    this.headerSent = false;  // the FLV header went out (once per response)
    this.lastOut = -1;        // the latest timestamp sent to this viewer
    this.stalledUntil = 0;
    this.backlog = [];
    this.timer = null;
    this.closed = false;
  }

  write(bytes) {
    if (this.closed) return;
    if (Date.now() < this.stalledUntil) {
      this.backlog.push(bytes);
      return;
    }
    this.res.write(bytes);
  }

  stall(seconds) {
    this.stalledUntil = Date.now() + seconds * 1000;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.stalledUntil = 0;
      const backlog = this.backlog;
      this.backlog = [];
      if (!this.closed && backlog.length) this.res.write(Buffer.concat(backlog));
    }, seconds * 1000);
  }

  close() {
    this.closed = true;
    clearTimeout(this.timer);
    clearInterval(this.noise);
  }
}

// Random bytes without end for a while (the demuxer finds no tag in them).
const NOISE_CHUNK = 4096;
const NOISE_EVERY_MS = 20;
const NOISE_FOR_MS = 60000;

// Random bytes whose first byte is no tag's: its tag type (the low five bits)
// is 0, so the demuxer skips it and then searches the rest for two tags in a
// row, which random bytes pass next to never. Read as a tag header, random
// bytes now and then made a new audio or video track of an unknown codec.
function untaggedNoise(size) {
  const bytes = crypto.randomBytes(size);
  bytes[0] &= 0xe0;
  return bytes;
}

class LiveSource {
  constructor({ roomId, definition, bframes, audioOnly, ffmpeg, onIdle, bandOf }) {
    this.roomId = roomId;
    this.audioOnly = !!audioOnly;
    this.bandOf = bandOf || (() => null);
    this.definition = definition;
    this.bframes = !!bframes;
    this.ffmpeg = ffmpeg;
    this.onIdle = onIdle;
    this.viewers = new Set();
    this.headers = { script: null, video: null, audio: null };
    this.gop = [];
    this.process = null;
    this.relayed = null;     // an upload being relayed instead of the pattern
    this.lastTimestamp = -1;
    this.tagsSent = 0;
    this.reset();
  }

  reset() {
    this.headers = { script: null, video: null, audio: null };
    this.gop = [];
    this.reader = new FlvTagReader((tag) => this.onTag(tag), (err) => this.endAll(err));
  }

  start() {
    if (this.process || this.relayed) return;
    const [width, height] = DEFINITIONS[this.definition] || DEFINITIONS[1];
    const options = { bframes: this.bframes, band: this.bandOf(this.roomId), audioOnly: this.audioOnly };
    const child = spawn(this.ffmpeg, ffmpegArgs(this.roomId, width, height, options), { stdio: ['ignore', 'pipe', 'pipe'] });
    this.process = child;
    let errors = '';
    child.stdout.on('data', (chunk) => { if (this.process === child) this.reader.push(chunk); });
    child.stderr.on('data', (chunk) => { errors = (errors + chunk.toString()).slice(-2000); });
    child.on('error', (err) => { if (this.process === child) this.endAll(err); });
    child.on('exit', (code, signal) => {
      if (this.process !== child) return;
      this.process = null;
      if (signal !== 'SIGTERM' && code !== 0) process.stderr.write(`live source ${this.roomId}: ffmpeg ${code || signal}: ${errors}\n`);
      this.endAll();
    });
  }

  stopSource() {
    const child = this.process;
    this.process = null;
    if (child) child.kill('SIGTERM');
    if (this.relayed) this.relayed.detach(this);
    this.relayed = null;
    this.reset();
  }

  // Relays an anchor's upload (an UploadRelay) instead of the pattern.
  relay(upload) {
    this.stopSource();
    this.relayed = upload;
    this.rejoinViewers();
    upload.attach(this);
  }

  // The relayed upload ended: back to the pattern while anybody watches.
  relayEnded(upload) {
    if (this.relayed !== upload) return;
    this.relayed = null;
    this.reset();
    this.rejoinViewers();
    if (this.viewers.size) this.start();
  }

  // Another source follows: each viewer waits for its first key frame.
  rejoinViewers() {
    for (const viewer of this.viewers) viewer.joined = false;
  }

  onTag(tag) {
    if (tag.type === 18) {
      this.headers.script = tag;
      return;
    }
    if (isSequenceHeader(tag)) {
      this.headers[tag.type === 9 ? 'video' : 'audio'] = tag;
      return;
    }
    if (tag.type !== 8 && tag.type !== 9) return;
    // Sound alone starts anywhere: every tag is a place to join.
    if (this.audioOnly || isKeyFrame(tag)) this.gop = [tag];
    else if (this.gop.length) this.gop.push(tag);
    this.lastTimestamp = tag.timestamp;
    for (const viewer of this.viewers) this.deliver(viewer, tag);
  }

  // The FLV header (unless the response already had it), then the metadata
  // and the sequence headers at `timestamp`.
  headerBytes({ fileHeader = true, timestamp = 0 } = {}) {
    const { script, video, audio } = this.headers;
    const parts = fileHeader ? [flvHeader(!!audio, !!video)] : [];
    for (const tag of [script, video, audio]) if (tag) parts.push(retimed(tag, timestamp));
    return Buffer.concat(parts);
  }

  // Joins a viewer at the current key frame (sending the group so far), or
  // at the next one when there is none yet. A viewer that watched another
  // source before goes on from where that one left off.
  deliver(viewer, tag) {
    if (!viewer.joined) {
      if (!(this.audioOnly ? this.headers.audio : this.headers.video) || !this.gop.length) return;
      viewer.joined = true;
      const start = viewer.headerSent ? viewer.lastOut + SWITCH_GAP_MS : 0;
      viewer.base = this.gop[0].timestamp - start;
      viewer.write(this.headerBytes({ fileHeader: !viewer.headerSent, timestamp: start }));
      viewer.headerSent = true;
      for (const queued of this.gop) this.send(viewer, queued);
      return;
    }
    this.send(viewer, tag);
  }

  send(viewer, tag) {
    const timestamp = Math.max(0, tag.timestamp - viewer.base);
    viewer.lastOut = Math.max(viewer.lastOut, timestamp);
    viewer.write(retimed(tag, timestamp));
    this.tagsSent += 1;
  }

  addViewer(res) {
    const viewer = new Viewer(res);
    this.viewers.add(viewer);
    res.writeHead(200, { 'Content-Type': 'video/x-flv', 'Cache-Control': 'no-cache', Connection: 'close' });
    res.flushHeaders();
    res.on('close', () => this.removeViewer(viewer));
    if (this.gop.length) this.deliver(viewer, this.gop[this.gop.length - 1]);
    this.start();
    return viewer;
  }

  removeViewer(viewer) {
    viewer.close();
    if (!this.viewers.delete(viewer)) return;
    if (this.viewers.size === 0) {
      this.stopSource();
      this.onIdle(this);
    }
  }

  // --- test controls
  stall(seconds) { for (const viewer of this.viewers) viewer.stall(seconds); }

  endAll(err) {
    if (err) process.stderr.write(`live source ${this.roomId}: ${err.message}\n`);
    for (const viewer of [...this.viewers]) {
      viewer.close();
      viewer.res.end();
    }
    this.viewers.clear();
    this.stopSource();
    this.onIdle(this);
  }

  // Half a tag, then the connection goes away without the closing chunk.
  cut() {
    for (const viewer of [...this.viewers]) {
      viewer.close();
      const last = this.gop[this.gop.length - 1];
      if (last && viewer.joined) viewer.res.write(last.bytes.subarray(0, Math.ceil(last.bytes.length / 2)));
      // end() lets the half tag out first; no closing chunk follows.
      const socket = viewer.res.socket;
      if (socket) {
        socket.end();
        setTimeout(() => socket.destroy(), 1000).unref();
      }
    }
  }

  // The connections go away with a reset (RST), mid-stream.
  resetAll() {
    for (const viewer of [...this.viewers]) {
      viewer.close();
      const socket = viewer.res.socket;
      if (socket) socket.resetAndDestroy();
    }
  }

  // Random bytes after the good start, for a minute or until the viewer leaves.
  noise() {
    for (const viewer of [...this.viewers]) {
      viewer.close();
      if (!viewer.headerSent) viewer.res.write(this.headerBytes());
      const started = Date.now();
      viewer.res.write(untaggedNoise(NOISE_CHUNK));
      viewer.noise = setInterval(() => {
        if (viewer.res.destroyed || Date.now() - started > NOISE_FOR_MS) {
          clearInterval(viewer.noise);
          if (!viewer.res.destroyed) viewer.res.end();
          return;
        }
        viewer.res.write(crypto.randomBytes(NOISE_CHUNK));
      }, NOISE_EVERY_MS);
    }
  }

  // Random bytes after the good start, then a clean end of the response.
  garbage(size) {
    for (const viewer of [...this.viewers]) {
      viewer.close();
      if (!viewer.headerSent) viewer.res.write(this.headerBytes());
      viewer.res.write(untaggedNoise(size));
      viewer.res.end();
    }
    this.viewers.clear();
    this.stopSource();
    this.onIdle(this);
  }

  describe() {
    return { roomId: this.roomId, definition: this.definition, bframes: this.bframes, audioOnly: this.audioOnly,
      band: this.process ? this.bandOf(this.roomId) : null, viewers: this.viewers.size,
      running: !!this.process, relayed: !!this.relayed, lastTimestamp: this.lastTimestamp, tagsSent: this.tagsSent };
  }
}

// An anchor's upload read once and handed, tag by tag, to every source that
// relays it. A source that comes in later (a definition first asked for
// mid-show, or one made again after its viewers left) gets the headers kept
// so far before the next tag: the bytes of a stream are not readable from
// the middle.
class UploadRelay {
  constructor(readable, onEnd) {
    this.sources = new Set();
    this.headers = { script: null, video: null, audio: null };
    this.ended = false;
    this.onEnd = onEnd;
    this.reader = new FlvTagReader((tag) => this.onTag(tag), () => this.finish());
    readable.on('data', (chunk) => { if (!this.ended) this.reader.push(chunk); });
    const done = () => this.finish();
    readable.on('end', done);
    readable.on('close', done);
    readable.on('error', done);
  }

  onTag(tag) {
    if (tag.type === 18) this.headers.script = tag;
    else if (isSequenceHeader(tag)) this.headers[tag.type === 9 ? 'video' : 'audio'] = tag;
    for (const source of [...this.sources]) source.onTag(tag);
  }

  attach(source) {
    if (this.ended) return;
    this.sources.add(source);
    const { script, video, audio } = this.headers;
    for (const tag of [script, video, audio]) if (tag) source.onTag(tag);
  }

  detach(source) { this.sources.delete(source); }

  finish() {
    if (this.ended) return;
    this.ended = true;
    const sources = [...this.sources];
    this.sources.clear();
    for (const source of sources) source.relayEnded(this);
    this.onEnd();
  }
}

class LiveStreams {
  constructor({ ffmpeg = 'ffmpeg', bandOf = null } = {}) {
    this.ffmpeg = ffmpeg;
    this.bandOf = bandOf;
    this.sources = new Map();   // "<roomId>_<definition>" -> LiveSource
    this.uploads = new Map();   // roomId -> readable being relayed
  }

  source(roomId, definition, { bframes = false, audioOnly = false } = {}) {
    const key = `${roomId}_${definition}${bframes ? '_b' : ''}${audioOnly ? '_a' : ''}`;
    let source = this.sources.get(key);
    if (!source) {
      source = new LiveSource({ roomId, definition, bframes, audioOnly, ffmpeg: this.ffmpeg, bandOf: this.bandOf,
        onIdle: (idle) => { if (this.sources.get(key) === idle && !idle.viewers.size) this.sources.delete(key); } });
      this.sources.set(key, source);
      const upload = this.uploads.get(String(roomId));
      if (upload) source.relay(upload);
    }
    return source;
  }

  watch(roomId, definition, res, options = {}) {
    return this.source(roomId, definition, options).addViewer(res);
  }

  // The seam for the upload receiver: while `readable` (FLV bytes an anchor
  // publishes for the room) is open, every definition of the room relays it,
  // sources made later too.
  relay(roomId, readable) {
    const room = String(roomId);
    const upload = new UploadRelay(readable, () => { if (this.uploads.get(room) === upload) this.uploads.delete(room); });
    const previous = this.uploads.get(room);
    this.uploads.set(room, upload);
    for (const source of this.sourcesOf(room)) source.relay(upload);
    if (previous) previous.finish();
  }

  sourcesOf(roomId) {
    return [...this.sources.values()].filter((source) => String(source.roomId) === String(roomId));
  }

  stopAll() {
    for (const source of [...this.sources.values()]) source.endAll();
  }
}

// The stand-in's one live stream server, made on first use.
// The colours of the live house's presenters' bands.
const PRESENTER_COLOURS = { 10201: '0xFF0000', 10202: '0x00FF00', 10203: '0x0000FF' };

function liveStreamsOf(state) {
  if (!state.liveStreams) {
    // A live house's pattern names whoever presents when its source starts.
    const bandOf = (roomId) => {
      const { people } = require('./accounts');
      const room = people(state).rooms.get(String(roomId));
      if (!room || Number(room.type) !== 3) return null;
      const id = require('./room-world').presenterOf(state, roomId);
      return id ? { id, color: PRESENTER_COLOURS[id] || '0xFFFFFF' } : null;
    };
    state.liveStreams = new LiveStreams({ ffmpeg: process.env.QV_FFMPEG || 'ffmpeg', bandOf });
  }
  return state.liveStreams;
}

module.exports = { LiveStreams, liveStreamsOf, ffmpegArgs, DEFINITIONS, PRESENTER_COLOURS };
