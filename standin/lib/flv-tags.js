'use strict';
// Splits an FLV byte stream into tags, whatever the chunking of the input,
// and writes tags back with a new timestamp.
//   const reader = new FlvTagReader((tag) => ...); reader.push(buffer);
// A tag: { type: 8 audio | 9 video | 18 script, timestamp (ms), data, bytes }
// where `bytes` is the whole tag with its trailing previous-tag-size.

const FLV_HEADER_SIZE = 9 + 4;
const TAG_HEADER_SIZE = 11;

class FlvTagReader {
  constructor(onTag, onError) {
    this.onTag = onTag;
    this.onError = onError || (() => {});
    this.buffer = Buffer.alloc(0);
    this.headerSeen = false;
    this.failed = false;
  }

  push(chunk) {
    if (this.failed) return;
    this.buffer = this.buffer.length ? Buffer.concat([this.buffer, chunk]) : chunk;
    if (!this.headerSeen) {
      if (this.buffer.length < FLV_HEADER_SIZE) return;
      if (this.buffer.toString('latin1', 0, 3) !== 'FLV') {
        this.failed = true;
        this.onError(new Error('not an FLV stream'));
        return;
      }
      const headerSize = this.buffer.readUInt32BE(5);
      if (this.buffer.length < headerSize + 4) return;
      this.buffer = this.buffer.subarray(headerSize + 4);
      this.headerSeen = true;
    }
    while (this.buffer.length >= TAG_HEADER_SIZE) {
      const size = this.buffer.readUIntBE(1, 3);
      const total = TAG_HEADER_SIZE + size + 4;
      if (this.buffer.length < total) break;
      const bytes = Buffer.from(this.buffer.subarray(0, total));
      this.buffer = this.buffer.subarray(total);
      const timestamp = (bytes.readUIntBE(4, 3) | (bytes[7] << 24)) >>> 0;
      this.onTag({ type: bytes[0] & 0x1f, timestamp, data: bytes.subarray(TAG_HEADER_SIZE, TAG_HEADER_SIZE + size), bytes });
    }
  }
}

// AVC or AAC configuration tags go to every new viewer first.
function isSequenceHeader(tag) {
  if (tag.data.length < 2) return false;
  if (tag.type === 9) return (tag.data[0] & 0x0f) === 7 && tag.data[1] === 0;
  if (tag.type === 8) return (tag.data[0] >> 4) === 10 && tag.data[1] === 0;
  return false;
}

function isKeyFrame(tag) {
  return tag.type === 9 && tag.data.length > 0 && (tag.data[0] >> 4) === 1 && !isSequenceHeader(tag);
}

// The tag's bytes with `timestamp` written in.
function retimed(tag, timestamp) {
  const bytes = Buffer.from(tag.bytes);
  const ts = Math.max(0, timestamp) >>> 0;
  bytes.writeUIntBE(ts & 0xffffff, 4, 3);
  bytes[7] = (ts >>> 24) & 0xff;
  return bytes;
}

function flvHeader(hasAudio, hasVideo) {
  const header = Buffer.from([0x46, 0x4c, 0x56, 1, (hasAudio ? 4 : 0) | (hasVideo ? 1 : 0), 0, 0, 0, 9, 0, 0, 0, 0]);
  return header;
}

module.exports = { FlvTagReader, isSequenceHeader, isKeyFrame, retimed, flvHeader };
