'use strict';
// A minimal MQTT 3.1.1 client over node:net, enough for the stand-in to
// provision a client's session on the broker and to publish pushes:
// CONNECT/CONNACK, SUBSCRIBE/SUBACK, PUBLISH at QoS 0 or 1 with PUBACK,
// PINGREQ, DISCONNECT. Messages the broker delivers are acknowledged and
// handed to `onMessage`.
const net = require('node:net');

const TYPE = { CONNECT: 1, CONNACK: 2, PUBLISH: 3, PUBACK: 4, SUBSCRIBE: 8, SUBACK: 9, PINGREQ: 12, PINGRESP: 13, DISCONNECT: 14 };

function encodeLength(length) {
  const bytes = [];
  do {
    let byte = length % 128;
    length = Math.floor(length / 128);
    if (length > 0) byte |= 0x80;
    bytes.push(byte);
  } while (length > 0);
  return Buffer.from(bytes);
}

function encodeString(text) {
  const bytes = Buffer.from(String(text), 'utf8');
  const length = Buffer.alloc(2);
  length.writeUInt16BE(bytes.length);
  return Buffer.concat([length, bytes]);
}

function packet(firstByte, body) {
  return Buffer.concat([Buffer.from([firstByte]), encodeLength(body.length), body]);
}

function u16(value) {
  const b = Buffer.alloc(2);
  b.writeUInt16BE(value);
  return b;
}

function connectPacket({ clientId, username, password, clean = false, keepAlive = 60 }) {
  let flags = 0;
  if (username !== undefined) flags |= 0x80;
  if (password !== undefined) flags |= 0x40;
  if (clean) flags |= 0x02;
  const parts = [encodeString('MQTT'), Buffer.from([4, flags]), u16(keepAlive), encodeString(clientId)];
  if (username !== undefined) parts.push(encodeString(username));
  if (password !== undefined) parts.push(encodeString(password));
  return packet(TYPE.CONNECT << 4, Buffer.concat(parts));
}

// Splits complete packets off the front of `buffer`; returns [packets, rest].
function splitPackets(buffer) {
  const packets = [];
  let offset = 0;
  for (;;) {
    if (buffer.length - offset < 2) break;
    let multiplier = 1;
    let length = 0;
    let index = offset + 1;
    let complete = false;
    for (let i = 0; i < 4 && index < buffer.length; i++) {
      const byte = buffer[index++];
      length += (byte & 0x7f) * multiplier;
      multiplier *= 128;
      if ((byte & 0x80) === 0) { complete = true; break; }
    }
    if (!complete || buffer.length - index < length) break;
    packets.push({ type: buffer[offset] >> 4, flags: buffer[offset] & 0x0f, body: buffer.subarray(index, index + length) });
    offset = index + length;
  }
  return [packets, buffer.subarray(offset)];
}

class MqttWireClient {
  constructor({ onMessage } = {}) {
    this.onMessage = onMessage || (() => {});
    this.nextId = 1;
    this.waiting = new Map();
    this.buffer = Buffer.alloc(0);
    this.socket = null;
  }

  // Resolves once the broker accepted the connection; rejects with its
  // return code (err.code) when it refused, or on a socket error.
  connect({ host = '127.0.0.1', port, clientId, username, password, clean = false, keepAlive = 60, timeoutMs = 5000 }) {
    return new Promise((resolve, reject) => {
      const socket = net.connect({ host, port });
      this.socket = socket;
      const timer = setTimeout(() => { socket.destroy(); reject(new Error('MQTT connect timed out')); }, timeoutMs);
      this.connackWaiter = (code) => {
        clearTimeout(timer);
        if (code === 0) resolve();
        else {
          const err = new Error(`MQTT connection refused (${code})`);
          err.code = code;
          socket.destroy();
          reject(err);
        }
      };
      socket.on('connect', () => socket.write(connectPacket({ clientId, username, password, clean, keepAlive })));
      socket.on('data', (chunk) => this.receive(chunk));
      socket.on('error', (err) => { clearTimeout(timer); this.failAll(err); reject(err); });
      socket.on('close', () => this.failAll(new Error('MQTT connection closed')));
    });
  }

  receive(chunk) {
    const [packets, rest] = splitPackets(Buffer.concat([this.buffer, chunk]));
    this.buffer = Buffer.from(rest);
    for (const p of packets) {
      if (p.type === TYPE.CONNACK && this.connackWaiter) {
        const waiter = this.connackWaiter;
        this.connackWaiter = null;
        waiter(p.body[1]);
      } else if (p.type === TYPE.SUBACK || p.type === TYPE.PUBACK) {
        const id = p.body.readUInt16BE(0);
        const waiter = this.waiting.get(id);
        this.waiting.delete(id);
        if (waiter) waiter.resolve(p.type === TYPE.SUBACK ? [...p.body.subarray(2)] : undefined);
      } else if (p.type === TYPE.PUBLISH) {
        const qos = (p.flags >> 1) & 3;
        const topicLength = p.body.readUInt16BE(0);
        const topic = p.body.subarray(2, 2 + topicLength).toString('utf8');
        let offset = 2 + topicLength;
        if (qos > 0) {
          const id = p.body.readUInt16BE(offset);
          offset += 2;
          this.socket.write(packet(TYPE.PUBACK << 4, u16(id)));
        }
        this.onMessage({ topic, payload: Buffer.from(p.body.subarray(offset)), qos });
      }
    }
  }

  failAll(err) {
    for (const waiter of this.waiting.values()) waiter.reject(err);
    this.waiting.clear();
  }

  request(id, bytes) {
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.socket.write(bytes);
    });
  }

  takeId() {
    const id = this.nextId;
    this.nextId = this.nextId >= 0xffff ? 1 : this.nextId + 1;
    return id;
  }

  // Resolves with the granted QoS of each topic.
  subscribe(topics, qos = 1) {
    const id = this.takeId();
    const body = Buffer.concat([u16(id), ...topics.map((t) => Buffer.concat([encodeString(t), Buffer.from([qos])]))]);
    return this.request(id, packet((TYPE.SUBSCRIBE << 4) | 0x02, body));
  }

  // QoS 1 resolves on PUBACK; QoS 0 once written.
  publish(topic, payload, qos = 1) {
    const data = Buffer.isBuffer(payload) ? payload : Buffer.from(String(payload), 'utf8');
    if (qos === 0) {
      this.socket.write(packet(TYPE.PUBLISH << 4, Buffer.concat([encodeString(topic), data])));
      return Promise.resolve();
    }
    const id = this.takeId();
    return this.request(id, packet((TYPE.PUBLISH << 4) | 0x02, Buffer.concat([encodeString(topic), u16(id), data])));
  }

  disconnect() {
    return new Promise((resolve) => {
      if (!this.socket || this.socket.destroyed) { resolve(); return; }
      this.socket.once('close', resolve);
      this.socket.end(packet(TYPE.DISCONNECT << 4, Buffer.alloc(0)));
    });
  }
}

module.exports = { MqttWireClient, splitPackets, encodeLength, connectPacket };
