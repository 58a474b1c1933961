'use strict';
// The room chat server: the real socket.io 0.9 server on its own loopback port.
// A client hands over its room token twice: as the "cmk" cookie of the
// handshake and of the WebSocket upgrade, and as the "token" of "enter"; both
// must be a token a room profile issued for that room (state.roomTokens:
// Map roomId -> Set of tokens). Requests carrying "_sid" are answered by
// "<event>_response".
const http = require('node:http');
const https = require('node:https');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const sio = require('socket.io');
const Transport = require('socket.io/lib/transport');
const HTTPPolling = require('socket.io/lib/transports/http-polling');
const roomWorld = require('../lib/room-world');
const { people } = require('../lib/accounts');
const shareClaims = require('../lib/share-claims');
const redpack = require('../lib/redpack-world');

// Hooks into socket.io's transports for the test controls: the chat server
// of this process (one per stand-in) decides through them.
let hooked = null;
function hookTransports() {
  if (hooked) return;
  hooked = { chat: null };
  const { heartbeat, setHeartbeatTimeout, packet } = Transport.prototype;
  // Silent: no heartbeats go out, and a client that stops answering is kept.
  Transport.prototype.heartbeat = function heartbeatUnlessSilent() {
    if (hooked.chat && hooked.chat.silent) return this;
    return heartbeat.call(this);
  };
  Transport.prototype.setHeartbeatTimeout = function setUnlessSilent() {
    if (hooked.chat && hooked.chat.silent) return undefined;
    return setHeartbeatTimeout.call(this);
  };
  Transport.prototype.packet = function countKeepAlives(obj) {
    if (hooked.chat && obj && (obj.type === 'heartbeat' || obj.type === 'noop')) hooked.chat.keepAlives += 1;
    return packet.call(this, obj);
  };
  // Silent: a poll is held open instead of answered with a no-op.
  const { handleRequest } = HTTPPolling.prototype;
  HTTPPolling.prototype.handleRequest = function holdPollWhenSilent(req) {
    handleRequest.call(this, req);
    if (req.method === 'GET' && hooked.chat && hooked.chat.silent) this.clearPollTimeout();
  };
}

// A throw-away self-signed certificate for the TLS variant (tests only).
function selfSignedCertificate() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'chat-tls-'));
  const key = path.join(dir, 'key.pem');
  const cert = path.join(dir, 'cert.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert,
    '-days', '1', '-subj', '/CN=127.0.0.1'], { stdio: 'ignore' });
  const pair = { key: fs.readFileSync(key), cert: fs.readFileSync(cert) };
  fs.rmSync(dir, { recursive: true, force: true });
  return pair;
}

const ALL_TRANSPORTS = ['websocket', 'xhr-polling'];

function cookieValue(header, name) {
  if (!header) return undefined;
  for (const part of String(header).split(';')) {
    const eq = part.indexOf('=');
    if (eq < 0) continue;
    if (part.slice(0, eq).trim() === name) {
      try { return decodeURIComponent(part.slice(eq + 1).trim()); } catch (_) { return undefined; }
    }
  }
  return undefined;
}

function roomTokens(state) {
  if (!(state.roomTokens instanceof Map)) state.roomTokens = new Map();
  return state.roomTokens;
}

function tokenKnown(state, token) {
  if (!token) return false;
  for (const tokens of roomTokens(state).values()) if (tokens.has(token)) return true;
  return false;
}

function tokenForRoom(state, roomId, token) {
  const tokens = roomTokens(state).get(String(roomId));
  return Boolean(token && tokens && tokens.has(token));
}

function roomIdNumber(roomId) {
  const n = Number(roomId);
  return Number.isSafeInteger(n) ? n : roomId;
}

async function start({ state, args }) {
  const options = args.options || {};
  // "--chat-tls 1": the chat server speaks https/wss only.
  const tls = options['chat-tls'] === '1';
  const server = tls ? https.createServer(selfSignedCertificate()) : http.createServer();
  const io = sio.listen(server, { log: false });
  const chat = {
    port: 0,
    io,
    transports: options['chat-transports'] ? options['chat-transports'].split(',') : ALL_TRANSPORTS.slice(),
    stalled: false,         // requests get no answer
    replyDelayMs: 0,        // answers wait this long
    log: [],                // what clients sent: {event, data, at}
    refusedUpgrades: 0,
    // Peers that cannot set cookies (the Node client in the benchmark) may
    // skip the cookie; "enter" still checks the token.
    allowCookieless: options['chat-allow-cookieless'] === '1',
    silent: false,          // no heartbeats or no-ops go out; nothing is timed out
    keepAlives: 0,          // heartbeats and no-ops sent
    hangHandshakes: false,  // handshake requests are held without an answer
    heldRequests: [],
  };
  hookTransports();
  hooked.chat = chat;
  io.set('transports', chat.transports);
  io.set('heartbeat interval', Number(options['chat-heartbeat'] || 25));
  if (options['chat-heartbeat-timeout']) io.set('heartbeat timeout', Number(options['chat-heartbeat-timeout']));
  io.set('polling duration', Number(options['chat-polling-duration'] || 10));

  // Handshakes can be left hanging; everything else goes to socket.io.
  const requestListeners = server.listeners('request');
  server.removeAllListeners('request');
  server.on('request', (req, res) => {
    if (chat.hangHandshakes && /^\/socket\.io\/1\/?(\?|$)/.test(req.url)) {
      chat.heldRequests.push(res);
      return;
    }
    for (const listener of requestListeners) listener.call(server, req, res);
  });

  io.set('authorization', (handshake, callback) => {
    const token = cookieValue(handshake.headers.cookie, 'cmk');
    callback(null, tokenKnown(state, token) || (chat.allowCookieless && token === undefined));
  });

  // The upgrade carries the cookie again; refuse it before socket.io sees it.
  const upgradeListeners = server.listeners('upgrade');
  server.removeAllListeners('upgrade');
  server.on('upgrade', (req, socket, head) => {
    const token = cookieValue(req.headers.cookie, 'cmk');
    if (!tokenKnown(state, token) && !(chat.allowCookieless && token === undefined)) {
      chat.refusedUpgrades += 1;
      socket.end('HTTP/1.1 403 Forbidden\r\nConnection: close\r\n\r\n');
      return;
    }
    for (const listener of upgradeListeners) listener.call(server, req, socket, head);
  });

  function usersOf(roomId) {
    const clients = io.sockets.clients(String(roomId));
    return clients.map((socket) => socket.chatUser).filter(Boolean);
  }

  // A seeded room's online number plus its sockets; other rooms count their sockets.
  function userCountOf(roomId) {
    const room = people(state).rooms.get(String(roomId));
    const seeded = room && Number.isFinite(Number(room.onlineNum)) ? Number(room.onlineNum) : 0;
    return seeded + usersOf(roomId).length;
  }

  // What a server checks before it takes a room action: a refusal is
  // {cd, m} with a non-zero cd; an accepted action has taken its price.
  function checkAction(socket, name, data) {
    const user = socket.chatUser;
    const refuse = (cd, m) => ({ cd, m });
    if (!['Chat', 'PeopleLiveChat', 'GoldHorn', 'SendGift', 'PeopleLiveSendGift', 'SendStar', 'UserPraise'].includes(name)) {
      return null;
    }
    if (!user) return refuse(401, '请先进入房间');
    const uid = Number(user.userId);
    if (['Chat', 'PeopleLiveChat', 'GoldHorn'].includes(name)) {
      const horn = name === 'GoldHorn';
      const text = typeof data.m === 'string' ? data.m : '';
      if (!text) return refuse(1, horn ? '弹幕不能为空' : '留言不能为空');
      if (roomWorld.weightedLength(text) > 50) return refuse(2, horn ? '弹幕不能超过50个字' : '留言不能超过50个字');
      if (!uid) return refuse(401, '请先登录');
      if (roomWorld.statusOf(state, user.roomId, uid).ban) return refuse(3, '你已被禁言');
      if (horn && !roomWorld.charge(state, uid, roomWorld.HORN_PRICE)) return refuse(4, '余额不足');
      return null;
    }
    if (!uid) return refuse(401, '请先登录');
    if (name === 'SendGift' || name === 'PeopleLiveSendGift') {
      const price = roomWorld.giftPrice(state, data.g);
      const count = Number(data.q);
      if (price === undefined) return refuse(5, '礼物不存在');
      if (!Number.isInteger(count) || count < 1) return refuse(6, '请选择送礼数量');
      if (!roomWorld.charge(state, uid, price * count)) return refuse(4, '余额不足');
      return null;
    }
    if (name === 'SendStar') {
      const count = Number(data.q);
      const stars = roomWorld.world(state).stars;
      const left = stars.get(uid) || 0;
      if (!Number.isInteger(count) || count < 1) return refuse(6, '请选择赠送数量');
      if (left < count) return refuse(7, '没有可用的星星');
      stars.set(uid, left - count);
      return null;
    }
    return null;
  }

  // A share report is taken only for a share the simulator completed (and no
  // report claimed yet); the client's word alone unlocks nothing.
  function shareReport(socket, data) {
    if (!socket.chatUser) return { cd: 401, m: '请先进入房间' };
    if (!shareClaims.claim(state, data.tp)) return { cd: 1, m: '分享未完成' };
    const roomId = socket.chatUser.roomId;
    // A phone broadcast's red packets ask for this share before a grab.
    redpack.markShared(state, roomId, socket.chatUser.userId);
    if (shareClaims.shareTaskRooms(state).has(String(roomId))) return { roomid: roomIdNumber(roomId) };
    return {};
  }

  function broadcastAction(socket, name, data) {
    const user = socket.chatUser;
    const rid = roomIdNumber(user.roomId);
    if (name === 'Chat' || name === 'PeopleLiveChat') {
      io.sockets.in(user.roomId).emit('chatMessage', { roomid: rid, body: { i: user.userId, n: user.nickName, m: String(data.m || '') } });
    } else if (name === 'GoldHorn') {
      io.sockets.in(user.roomId).emit('horn', { roomid: rid, body: { i: user.userId, n: user.nickName, m: String(data.m) } });
    } else if (name === 'SendGift' || name === 'PeopleLiveSendGift') {
      io.sockets.in(user.roomId).emit('sendGift', {
        roomid: rid, body: { i: user.userId, n: user.nickName, g: String(data.g), q: Number(data.q), ti: String(data.ti || '') },
      });
    } else if (name === 'SendStar') {
      io.sockets.in(user.roomId).emit('sendStar', { roomid: rid, body: { i: user.userId, n: user.nickName, q: Number(data.q) } });
    }
  }

  function answer(socket, event, data, extra = {}) {
    const send = () => socket.emit(`${event}_response`, {
      roomid: socket.chatUser ? roomIdNumber(socket.chatUser.roomId) : undefined,
      body: { _sid: data._sid, cd: 0, m: '', ...extra },
    });
    if (chat.stalled) return;
    if (chat.replyDelayMs > 0) setTimeout(send, chat.replyDelayMs);
    else send();
  }

  io.sockets.on('connection', (socket) => {
    socket.on('enter', (data) => {
      chat.log.push({ event: 'enter', data, at: Date.now() });
      if (Array.isArray(state.log)) state.log.push({ method: 'EVENT', path: 'socket/enter', at: Date.now() });
      const cookieToken = cookieValue(socket.handshake.headers.cookie, 'cmk');
      const roomId = data && data.roomid !== undefined ? String(data.roomid) : '';
      const token = data && data.token;
      const cookieMatches = token === cookieToken || (chat.allowCookieless && cookieToken === undefined);
      if (!roomId || !cookieMatches || !tokenForRoom(state, roomId, token)) {
        socket.emit('result', { command: 'enter', cd: 401, m: 'invalid room token' });
        // Long enough for a polling client to fetch the refusal.
        setTimeout(() => socket.disconnect(), 1000).unref();
        return;
      }
      // The sender is whoever the token was issued to, never the client's "uid".
      const bound = state.roomTokenUsers instanceof Map ? state.roomTokenUsers.get(token) : undefined;
      const userId = bound === undefined ? '0' : String(bound);
      const user = roomWorld.userOf(state, userId);
      socket.chatUser = { roomId, userId, nickName: user ? user.nickName : `user${userId}` };
      socket.join(roomId);
      const count = userCountOf(roomId);
      socket.emit('result', { command: 'enter', cd: 0, uc: count, roomid: roomIdNumber(roomId) });
      io.sockets.in(roomId).emit('usercount', { usercount: count, roomid: roomIdNumber(roomId) });
    });

    socket.on('userlist', (data) => {
      chat.log.push({ event: 'userlist', data, at: Date.now() });
      if (!socket.chatUser || chat.stalled) return;
      const users = usersOf(socket.chatUser.roomId).map((user) => ({
        userId: Number(user.userId) || user.userId, nickName: user.nickName, faceUrl: '', gender: 1, level: 1,
      }));
      socket.emit('userlist', { batch: data && data.batch, roomid: data && data.roomid, data: users });
    });

    socket.on('PatronSaint', (data) => {
      chat.log.push({ event: 'PatronSaint', data, at: Date.now() });
      if (!socket.chatUser) return;
      socket.emit('psUpdate', { roomid: roomIdNumber(socket.chatUser.roomId), body: { list: [] } });
    });

    // Every other event: answered when it carries "_sid"; chat lines go to the room.
    const $emit = socket.$emit;
    socket.$emit = function emitReceived(name, ...params) {
      if (!['enter', 'userlist', 'PatronSaint', 'disconnect', 'error'].includes(name)) {
        const data = params[0] && typeof params[0] === 'object' ? params[0] : {};
        if (name === 'ZamLiveShare' || name === 'PeopleLiveShare') {
          const reply = shareReport(socket, data);
          chat.log.push({ event: name, data, at: Date.now(), from: socket.chatUser && socket.chatUser.userId, refused: reply.cd ? reply : undefined });
          if (data._sid !== undefined) answer(socket, name, data, reply);
          return $emit.call(this, name, ...params);
        }
        // Red packets: the pond, sending, grabbing and the lists (lib/redpack-world).
        const redpackReply = redpack.handle(state, socket.chatUser, name, data);
        if (redpackReply) {
          chat.log.push({ event: name, data, at: Date.now(), from: socket.chatUser && socket.chatUser.userId, refused: redpackReply.cd ? redpackReply : undefined });
          if (data._sid !== undefined) answer(socket, name, data, redpackReply);
          return $emit.call(this, name, ...params);
        }
        const refusal = checkAction(socket, name, data);
        chat.log.push({ event: name, data, at: Date.now(), from: socket.chatUser && socket.chatUser.userId, refused: refusal || undefined });
        if (!refusal && socket.chatUser) broadcastAction(socket, name, data);
        if (data._sid !== undefined) answer(socket, name, data, refusal || {});
      }
      return $emit.call(this, name, ...params);
    };
  });

  // What the control routes use.
  chat.setTransports = (list) => {
    chat.transports = list.length ? list : ALL_TRANSPORTS.slice();
    io.set('transports', chat.transports);
  };
  // `userId` binds the token to a user (the sender of what it sends).
  chat.addRoomToken = (roomId, token, userId) => {
    const tokens = roomTokens(state);
    if (!tokens.has(String(roomId))) tokens.set(String(roomId), new Set());
    tokens.get(String(roomId)).add(String(token));
    if (!(state.roomTokenUsers instanceof Map)) state.roomTokenUsers = new Map();
    if (userId !== undefined) state.roomTokenUsers.set(String(token), Number(userId) || 0);
  };
  chat.clientsOf = (roomId) => (roomId === undefined ? io.sockets.clients() : io.sockets.clients(String(roomId)));
  chat.dropClients = (roomId) => {
    const clients = chat.clientsOf(roomId);
    // A WebSocket is cut so the client sees the loss; a polling session (no
    // socket of its own between polls) is ended by the server.
    for (const socket of clients) {
      const transport = io.transports[socket.id];
      if (transport && transport.name === 'websocket' && transport.socket) transport.socket.destroy();
      else socket.disconnect();
    }
    return clients.length;
  };
  // Frames written as they stand, without socket.io's encoding.
  chat.sendRaw = (roomId, frames) => {
    const clients = chat.clientsOf(roomId);
    for (const socket of clients) for (const frame of frames) socket.dispatch(String(frame));
    return clients.length;
  };
  chat.emitToRoom = (roomId, event, data) => {
    io.sockets.in(String(roomId)).emit(event, data);
    return io.sockets.clients(String(roomId)).length;
  };
  // The benchmark stream: `count` chat events, each stamped with its send time.
  chat.pushChat = (roomId, count) => new Promise((resolve) => {
    const room = String(roomId);
    const rid = roomIdNumber(room);
    let sent = 0;
    const batch = () => {
      const end = Math.min(count, sent + 500);
      for (; sent < end; sent++) {
        io.sockets.in(room).emit('chatMessage', {
          roomid: rid,
          body: { i: '10001', n: 'bench', m: `line ${sent}`, seq: sent, ts: Number(process.hrtime.bigint() / 1000n) },
        });
      }
      if (sent < count) setImmediate(batch);
      else resolve(sent);
    };
    batch();
  });

  // Red packets announce themselves to their room, and their expiry on their own clock.
  redpack.world(state).emit = (roomId, event, data) => chat.emitToRoom(roomId, event, data);
  const redpackTicks = setInterval(() => redpack.tick(state), 250);
  redpackTicks.unref();

  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  chat.port = server.address().port;
  chat.tls = tls;
  state.chat = chat;
  return async () => {
    clearInterval(io.gc);
    clearInterval(redpackTicks);
    if (hooked.chat === chat) hooked.chat = null;
    for (const res of chat.heldRequests) res.destroy();
    for (const socket of io.sockets.clients()) socket.disconnect();
    await new Promise((resolve) => {
      server.close(() => resolve());
      setTimeout(resolve, 500).unref();
    });
  };
}

module.exports = { start, cookieValue };
