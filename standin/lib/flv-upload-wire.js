'use strict';
// The platform's FLV-over-TCP upload messages and the FLV tags they carry,
// as the receiver reads them. Numbers are big-endian.
const HANDSHAKE_TYPE = 0x015e;
const REPLY_TYPE = 0x015f;
const DATA_TYPE = 0x0160;
const HANDSHAKE_SIZE = 57;
const DATA_HEADER_SIZE = 17;
const FLV_FILE_HEADER_SIZE = 13;

function parseHandshake(buf) {
  if (buf.length < HANDSHAKE_SIZE) return null;
  const bytes = buf.subarray(0, HANDSHAKE_SIZE);
  const tokenField = bytes.subarray(24, 57);
  const end = tokenField.indexOf(0);
  return {
    start: bytes[0], constant: bytes[1], type: bytes.readUInt16BE(2), length: bytes.readUInt32BE(4),
    one: bytes.readUInt32BE(8), streamId: bytes.readUInt32BE(12), userId: bytes.readBigUInt64BE(16),
    token: tokenField.subarray(0, end < 0 ? 33 : end).toString('utf8'),
  };
}

function reply(streamId, status) {
  const out = Buffer.alloc(14);
  out[0] = 0xff; out[1] = 0x01;
  out.writeUInt16BE(REPLY_TYPE, 2);
  out.writeUInt32BE(14, 4);
  out.writeUInt32BE(streamId >>> 0, 8);
  out.writeUInt16BE(status, 12);
  return out;
}

// The data message header, or a violation text.
function parseDataHeader(buf) {
  if (buf[0] !== 0xff || buf[1] !== 0x01 || buf.readUInt16BE(2) !== DATA_TYPE) return { violation: 'not a data message' };
  const length = buf.readUInt32BE(4);
  const payload = buf.readUInt32BE(12);
  if (length !== payload + DATA_HEADER_SIZE) return { violation: `message length ${length} for payload ${payload}` };
  return { length, payload, streamId: buf.readUInt32BE(8) };
}

// The tags of one packet: an optional FLV file header, then tags each
// followed by its PreviousTagSize. Returns { fileHeader, tags: [{type,
// timestamp, data, bytes}], violation }.
function parsePacket(payload) {
  const out = { fileHeader: false, tags: [] };
  let at = 0;
  if (payload.length >= 3 && payload.subarray(0, 3).toString('latin1') === 'FLV') {
    if (payload.length < FLV_FILE_HEADER_SIZE) return { ...out, violation: 'short FLV header' };
    out.fileHeader = true;
    at = FLV_FILE_HEADER_SIZE;
  }
  while (at < payload.length) {
    if (payload.length - at < 15) return { ...out, violation: 'short tag' };
    const type = payload[at];
    const size = payload.readUIntBE(at + 1, 3);
    const timestamp = (payload.readUIntBE(at + 4, 3) | (payload[at + 7] << 24)) >>> 0;
    if (payload.length - at < 11 + size + 4) return { ...out, violation: 'tag runs past its packet' };
    const previous = payload.readUInt32BE(at + 11 + size);
    if (previous !== 11 + size) return { ...out, violation: `PreviousTagSize ${previous} for data ${size}` };
    if (type !== 8 && type !== 9 && type !== 18) return { ...out, violation: `tag type ${type}` };
    out.tags.push({ type, timestamp, data: payload.subarray(at + 11, at + 11 + size),
      bytes: payload.subarray(at, at + 15 + size) });
    at += 15 + size;
  }
  return out;
}

// A tag's bytes with another timestamp.
function restamp(tagBytes, timestamp) {
  const copy = Buffer.from(tagBytes);
  copy.writeUIntBE(timestamp & 0xffffff, 4, 3);
  copy[7] = (timestamp >>> 24) & 0xff;
  return copy;
}

function isSequenceHeader(tag) {
  return (tag.type === 8 && tag.data[1] === 0) || (tag.type === 9 && tag.data[1] === 0);
}

module.exports = {
  HANDSHAKE_TYPE, REPLY_TYPE, DATA_TYPE, HANDSHAKE_SIZE, DATA_HEADER_SIZE, FLV_FILE_HEADER_SIZE,
  parseHandshake, reply, parseDataHeader, parsePacket, restamp, isSequenceHeader,
};
