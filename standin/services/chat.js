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
const userCards = require('../lib/user-cards');
const guardians = require('../lib/guardian-world');
const honor = require('../lib/honor-boards');
const audience = require('../lib/audience');
const community = require('../lib/community-world');
const showTally = require('../lib/show-tally');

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

async function start({ state, args, baseUrl }) {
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
    replyOverrides: new Map(), // event -> {body, count}: answers a test wrote
    log: [],                // what clients sent: {event, data, at}
    refusedUpgrades: 0,
    // Peers that cannot set cookies (the Node client in the benchmark) may
    // skip the cookie; "enter" still checks the token.
    allowCookieless: options['chat-allow-cookieless'] === '1',
    silent: false,          // no heartbeats or no-ops go out; nothing is timed out
    keepAlives: 0,          // heartbeats and no-ops sent
    hangHandshakes: false,  // handshake requests are held without an answer
    heldRequests: [],
    bigGiftCoins: 10000,    // a gift worth this much (price × count) is also a "sendBigGift"
    peerTokens: new Set(),  // tokens of the stand-in's own peers, taken from the handshake's query
    peers: [],
    // The same gift from the same sender within `windowMs` continues a combo:
    // "cn" counts on from 2, "cl" is the level of the highest step reached.
    combo: { windowMs: 5000, levels: [[2, 1], [10, 2], [30, 3], [66, 4]] },
    combos: new Map(),      // `${roomId}:${userId}:${giftId}` -> {cn, at}
    flood: null,            // the running flood, or the last one's report
    // Likes: after `dropAfter` of them a liker wins a gift drop ("praise_winning",
    // to that socket alone); a drop is claimed once, other claims are refused.
    // A liker's counts come out of a budget of what one user can tap: it
    // holds `burst` likes (a gathering interval of fast taps) and refills at
    // `mostPerSecond`; a count beyond what it holds is refused.
    praise: { dropAfter: 10, counts: new Map(), pending: new Map(), claims: [], nextDrop: 1,
      mostPerSecond: 20, burst: 40, budgets: new Map() },
  };
  hookTransports();
  hooked.chat = chat;
  io.set('transports', chat.transports);
  io.set('heartbeat interval', Number(options['chat-heartbeat'] || 25));
  if (options['chat-heartbeat-timeout']) io.set('heartbeat timeout', Number(options['chat-heartbeat-timeout']));
  io.set('polling duration', Number(options['chat-polling-duration'] || 10));
  // A gone client's socket.set() data is kept for a reconnect by default; nothing
  // here uses it, and its 15 s timer would hold a stopped stand-in's process open.
  io.set('client store expiration', 0);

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

  // The stand-in's peers run in Node, where the client sets no cookie: they
  // name their token in the query instead, and only such tokens count there.
  const peerToken = (query) => (query && chat.peerTokens.has(String(query.peer)) ? String(query.peer) : undefined);
  io.set('authorization', (handshake, callback) => {
    const token = cookieValue(handshake.headers.cookie, 'cmk');
    callback(null, tokenKnown(state, token) || (chat.allowCookieless && token === undefined) || Boolean(peerToken(handshake.query)));
  });

  // The upgrade carries the cookie again; refuse it before socket.io sees it.
  const upgradeListeners = server.listeners('upgrade');
  server.removeAllListeners('upgrade');
  server.on('upgrade', (req, socket, head) => {
    // An upgraded socket has lost the HTTP server's error handler: a client
    // that resets it (a program ending) must close it, not end the stand-in.
    socket.on('error', () => {});
    const token = cookieValue(req.headers.cookie, 'cmk');
    const query = Object.fromEntries(new URL(req.url, 'http://127.0.0.1').searchParams);
    if (!tokenKnown(state, token) && !(chat.allowCookieless && token === undefined) && !peerToken(query)) {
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

  // A gift send's fields as the server reads them: canonical decimal ids and
  // counts only (null otherwise), its price and cost, and the red-packet item it names.
  function giftOf(data) {
    const giftId = roomWorld.canonicalNumber(data.g);
    const count = roomWorld.canonicalNumber(data.q);
    const price = giftId === null ? undefined : roomWorld.giftPrice(state, giftId);
    return {
      giftId, count, price, to: roomWorld.canonicalNumber(data.ti),
      cost: price === undefined || count === null ? NaN : price * count,
      item: giftId === null ? undefined : roomWorld.redPacketItem(giftId),
    };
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
      // White space and control characters alone show nothing: as empty.
      if (/^[\s\p{Cc}]*$/u.test(text)) return refuse(1, horn ? '弹幕不能为空' : '留言不能为空');
      // Live houses take shorter lines than show rooms and phone broadcasts.
      const limit = roomTypeOf(user.roomId) === 3 ? 30 : 50;
      if (roomWorld.weightedLength(text) > limit) {
        return refuse(2, horn ? `弹幕不能超过${limit}个字` : `留言不能超过${limit}个字`);
      }
      if (!uid) return refuse(401, '请先登录');
      if (roomWorld.statusOf(state, user.roomId, uid).ban) return refuse(3, '你已被禁言');
      if (horn && !roomWorld.charge(state, uid, roomWorld.HORN_PRICE)) return refuse(4, '余额不足');
      return null;
    }
    if (!uid) return refuse(401, '请先登录');
    if (name === 'SendGift' || name === 'PeopleLiveSendGift') {
      const gift = giftOf(data);
      if (gift.price === undefined) return refuse(5, '礼物不存在');
      if (gift.count === null || gift.count < 1) return refuse(6, '请选择送礼数量');
      const sender = roomWorld.userOf(state, uid);
      if (gift.item) {
        // A red-packet item becomes a packet in a show room; other rooms do not sell it.
        if (roomTypeOf(user.roomId) !== 0) return refuse(9, '暂不支持赠送该礼物');
        if (gift.count !== 1) return refuse(6, '红包每次只能送一个');
        if (!sender || !roomWorld.charge(state, uid, gift.cost)) return refuse(4, '余额不足');
        return null;
      }
      if (!Number.isSafeInteger(gift.cost) || !sender || (sender.coins || 0) < gift.cost) return refuse(4, '余额不足');
      // A seeded room's gifts go to one of its anchors.
      const anchors = roomWorld.anchorsOf(state, user.roomId);
      if (anchors.length && !anchors.includes(gift.to)) return refuse(8, '送礼对象不存在');
      if (!roomWorld.charge(state, uid, gift.cost)) return refuse(4, '余额不足');
      return null;
    }
    if (name === 'UserPraise') {
      const count = Number(data.c);
      if (!Number.isInteger(count) || count < 1) return refuse(6, '请选择点赞数量');
      const wid = Number(data.wid);
      const claim = data.wid !== undefined && data.wid !== null && wid !== 0;
      // A claim is one like; other counts must be what the liker could have tapped.
      if (claim ? count !== 1 : !takePraise(uid, count)) return refuse(9, '点赞太频繁，请稍后再试');
      if (claim) {
        const pending = chat.praise.pending.get(uid);
        if (!pending || pending.id !== wid || Number(data.wt) !== pending.type) return refuse(8, '奖励不存在或已领取');
        chat.praise.pending.delete(uid);
        chat.praise.claims.push({ userId: String(uid), id: wid, type: pending.type, at: Date.now() });
      }
      return null;
    }
    if (name === 'SendStar') {
      const count = roomWorld.canonicalNumber(data.q);
      const stars = roomWorld.starsOf(state, uid);
      if (count === null || count < 1) return refuse(6, '请选择赠送数量');
      if (stars.avail < count) return refuse(7, '没有可用的星星');
      stars.avail -= count;
      roomWorld.record(state, { action: 'SendStar', by: uid, q: count, rid: String(user.roomId) });
      community.starsSent(state, user.roomId, uid, count);
      return null;
    }
    return null;
  }

  function takePraise(uid, count, now = Date.now()) {
    const { mostPerSecond, burst, budgets } = chat.praise;
    const last = budgets.get(uid) || { left: burst, at: now };
    const left = Math.min(burst, last.left + (Math.max(0, now - last.at) / 1000) * mostPerSecond);
    const taken = count <= left;
    budgets.set(uid, { left: taken ? left - count : left, at: now });
    return taken;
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

  function roomTypeOf(roomId) {
    const room = people(state).rooms.get(String(roomId));
    return room ? Number(room.type) : 0;
  }

  // What every broadcast body says of its sender: id, nickname, face, user
  // and anchor levels, worn medals, the super-administrator mark and gender.
  function profileOf(user) {
    const seeded = roomWorld.userOf(state, user.userId) || {};
    const role = roomWorld.roleOf(state, user.roomId, user.userId).role;
    return {
      i: user.userId,
      n: user.nickName,
      f: seeded.faceUrl || '',
      l: Number(seeded.level) || 0,
      al: seeded.isAnchor ? Number(seeded.anchorLevel) || 0 : 0,
      oms: Array.isArray(seeded.medals) ? seeded.medals.slice() : [],
      gf: role === roomWorld.ROLE.superAdmin ? 1 : 0,
      gd: Number(seeded.gender) > 0 ? 1 : 0,
    };
  }

  function comboLevel(cn) {
    let level = 0;
    for (const [from, value] of chat.combo.levels) if (cn >= from) level = value;
    return level;
  }

  function comboStep(roomId, userId, giftId, now = Date.now()) {
    const key = `${roomId}:${userId}:${giftId}`;
    const last = chat.combos.get(key);
    const cn = last && now - last.at <= chat.combo.windowMs ? last.cn + 1 : 1;
    chat.combos.set(key, { cn, at: now });
    return { cn, cl: comboLevel(cn) };
  }

  function broadcastAction(socket, name, data) {
    const user = socket.chatUser;
    const rid = roomIdNumber(user.roomId);
    const profile = profileOf(user);
    if (name === 'Chat' || name === 'PeopleLiveChat') {
      io.sockets.in(user.roomId).emit('chatMessage', { roomid: rid, body: { ...profile, m: String(data.m || '') } });
    } else if (name === 'GoldHorn') {
      io.sockets.in(user.roomId).emit('hornMessage', { roomid: rid, body: { ...profile, m: String(data.m) } });
    } else if (name === 'SendGift' || name === 'PeopleLiveSendGift') {
      // Names and numbers go out as the server read them, never as the client wrote them.
      const gift = giftOf(data);
      if (gift.item) {
        redpack.sendItem(state, user.roomId, user.userId, gift.item);
        return;
      }
      const receiver = gift.to === null ? undefined : roomWorld.userOf(state, gift.to);
      const tn = receiver ? receiver.nickName : '';
      const g = String(gift.giftId);
      const { cn, cl } = comboStep(user.roomId, user.userId, g);
      io.sockets.in(user.roomId).emit('sendGift', {
        roomid: rid, body: { ...profile, g, q: gift.count, ti: gift.to === null ? '' : String(gift.to), tn, cn, cl },
      });
      // Dear gifts are announced to the room a second time, for the banners.
      if (gift.cost >= chat.bigGiftCoins) {
        io.sockets.in(user.roomId).emit('sendBigGift', { roomid: rid, body: { n: user.nickName, tn, g, q: gift.count, r: 0 } });
      }
    } else if (name === 'SendStar') {
      io.sockets.in(user.roomId).emit('sendStar', { roomid: rid, body: { ...profile, q: roomWorld.canonicalNumber(data.q) } });
    } else if (name === 'UserPraise') {
      const count = Number(data.c);
      io.sockets.in(user.roomId).emit('user_praised', { roomid: rid, body: { ...profile, c: count, m: { [user.userId]: count } } });
      const uid = Number(user.userId);
      const liked = (chat.praise.counts.get(uid) || 0) + count;
      chat.praise.counts.set(uid, liked);
      if (liked >= chat.praise.dropAfter && !chat.praise.pending.has(uid)) {
        chat.praise.counts.set(uid, 0);
        const id = chat.praise.nextDrop++;
        const drop = { id, type: 2 };
        chat.praise.pending.set(uid, drop);
        const base = baseUrl || '';
        socket.emit('praise_winning', { roomid: rid, body: {
          id, type: drop.type, pu: `${base}img/drop/${id}-flow.png`, wu: `${base}img/drop/${id}.png`,
          t: '恭喜中奖', c: `点赞掉落：你获得了幸运礼物 ×${id}`, aw: '幸运礼物',
        } });
      }
    }
  }

  function answer(socket, event, data, extra = {}) {
    // A test may put its own body in place of the next answers to an event.
    const override = chat.replyOverrides.get(event);
    if (override && override.count > 0) {
      override.count -= 1;
      if (override.count === 0) chat.replyOverrides.delete(event);
      extra = override.body;
    }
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
      const cookieMatches = token === cookieToken || (chat.allowCookieless && cookieToken === undefined)
        || (cookieToken === undefined && peerToken(socket.handshake.query) === token);
      if (!roomId || !cookieMatches || !tokenForRoom(state, roomId, token)) {
        socket.emit('result', { command: 'enter', cd: 401, m: 'invalid room token' });
        // Long enough for a polling client to fetch the refusal.
        setTimeout(() => socket.disconnect(), 1000).unref();
        return;
      }
      roomWorld.world(state);  // the seeded people of the live house
      // The sender is whoever the token was issued to, never the client's "uid".
      const bound = state.roomTokenUsers instanceof Map ? state.roomTokenUsers.get(token) : undefined;
      const userId = bound === undefined ? '0' : String(bound);
      const user = roomWorld.userOf(state, userId);
      socket.chatUser = { roomId, userId, nickName: user ? user.nickName : `user${userId}` };
      socket.join(roomId);
      const count = userCountOf(roomId);
      socket.emit('result', { command: 'enter', cd: 0, uc: count, roomid: roomIdNumber(roomId) });
      io.sockets.in(roomId).emit('usercount', { usercount: count, roomid: roomIdNumber(roomId) });
      io.sockets.in(roomId).emit('enterMessage', { roomid: roomIdNumber(roomId), body: profileOf(socket.chatUser) });
      guardians.presenceChanged(state, roomId, userId);
      community.joined(state, roomId, userId);
    });

    // A guardian leaving changes the room's list once the socket has left it.
    socket.on('disconnect', () => {
      const user = socket.chatUser;
      if (user) setImmediate(() => guardians.presenceChanged(state, user.roomId, user.userId));
      if (user) community.left(state, user.roomId, user.userId);
    });

    socket.on('userlist', (data) => {
      chat.log.push({ event: 'userlist', data, at: Date.now() });
      if (!socket.chatUser || chat.stalled) return;
      // Only the socket's own room is answered, a page of 20 at a time.
      const rid = String(socket.chatUser.roomId);
      if (!data || String(data.roomid) !== rid) return;
      const ids = usersOf(rid).map((user) => user.userId);
      const users = audience.userlistPage(state, rid, ids, data.batch, baseUrl || '');
      if (!users) return;
      socket.emit('userlist', { batch: data.batch, roomid: data.roomid, data: users });
    });

    socket.on('PatronSaint', (data) => {
      chat.log.push({ event: 'PatronSaint', data, at: Date.now() });
      // Only the socket's own room is answered.
      if (!socket.chatUser || !data || String(data.rid) !== String(socket.chatUser.roomId)) return;
      socket.emit('psUpdate', guardians.psUpdate(state, socket.chatUser.roomId, baseUrl));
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
        // User cards and the administration a card sends (lib/user-cards).
        const cardReply = userCards.cardInfo(state, socket.chatUser, name, data)
          || userCards.administer(state, socket.chatUser, name, data, (event, body) => {
            const room = String(socket.chatUser.roomId);
            io.sockets.in(room).emit(event, { roomid: roomIdNumber(room), body });
          });
        if (cardReply) {
          chat.log.push({ event: name, data, at: Date.now(), from: socket.chatUser && socket.chatUser.userId, refused: cardReply.cd ? cardReply : undefined });
          if (data._sid !== undefined) answer(socket, name, data, cardReply);
          return $emit.call(this, name, ...params);
        }
        // The community tab: tasks, claims, hot circles, levels, the notice (lib/community-world).
        const communityReply = community.handle(state, socket.chatUser, name, data, socket);
        if (communityReply) {
          chat.log.push({ event: name, data, at: Date.now(), from: socket.chatUser && socket.chatUser.userId, refused: communityReply.cd ? communityReply : undefined });
          if (data._sid !== undefined) answer(socket, name, data, communityReply);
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
        if (!refusal && socket.chatUser && (name === 'SendGift' || name === 'PeopleLiveSendGift') && !giftOf(data).item) {
          const { roomId, userId } = socket.chatUser;
          const coins = giftOf(data).cost;
          honor.gift(state, roomId, userId, coins);
          audience.gift(state, roomId, userId, coins);
          community.giftSent(state, roomId, userId, coins);
          showTally.gift(state, roomId, coins);
        }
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
  // `size` > 0 pads each line's text with Han characters to that many.
  chat.pushChat = (roomId, count, size = 0) => new Promise((resolve) => {
    const room = String(roomId);
    const rid = roomIdNumber(room);
    const padding = size > 0 ? '弹'.repeat(size) : '';
    let sent = 0;
    const batch = () => {
      const end = Math.min(count, sent + 500);
      for (; sent < end; sent++) {
        const m = padding ? `line ${sent} ${padding}`.slice(0, size) : `line ${sent}`;
        io.sockets.in(room).emit('chatMessage', {
          roomid: rid,
          body: { i: '10001', n: 'bench', m, seq: sent, ts: Number(process.hrtime.bigint() / 1000n) },
        });
      }
      if (sent < count) setImmediate(batch);
      else resolve(sent);
    };
    batch();
  });

  // A steady stream for the room: `rate` events a second for `seconds`,
  // topped up every few milliseconds to rate × elapsed, of a seeded mix:
  // mostly chat lines (5 to 40 Han characters, up to 3 emoticons) from 50
  // senders with the anchor among them, entrances, gifts with combos, a horn
  // a second and a few notices. Every body carries "seq" and "ts"; the last
  // event is a chat line.
  chat.startFlood = ({ roomId, rate, seconds, seed }) => {
    chat.stopFlood();
    const room = String(roomId);
    const rid = roomIdNumber(room);
    const anchor = people(state).rooms.get(room);
    const anchorId = anchor ? String(anchor.anchorId) : '0';
    let s = (Number(seed) >>> 0) || 1;
    const random = () => {
      s ^= s << 13; s >>>= 0; s ^= s >>> 17; s ^= s << 5; s >>>= 0;
      return s / 4294967296;
    };
    const pick = (n) => Math.floor(random() * n);
    const han = '的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处府研';
    const emoticons = ['[微笑]', '[大笑]', '[开心]', '[偷笑]', '[害羞]', '[得意]', '[酷]', '[可爱]'];
    const line = () => {
      const parts = [];
      const length = 5 + pick(36);
      for (let i = 0; i < length; i++) parts.push(han[pick(han.length)]);
      for (let i = pick(4); i > 0; i--) parts.splice(pick(parts.length + 1), 0, emoticons[pick(emoticons.length)]);
      return parts.join('');
    };
    const senders = [anchorId];
    for (let i = 1; i < 50; i++) senders.push(String(90000 + i));
    const sender = () => {
      const id = senders[pick(senders.length)];
      return { i: id, n: id === anchorId ? '主播' : `观众${id.slice(-2)}`, l: 1 + pick(30), oms: [] };
    };
    const flood = {
      roomId: room, rate: Math.max(1, Number(rate) || 1000), seconds: Math.max(0, Number(seconds) || 0),
      startedAt: Date.now(), sent: 0, counts: {}, timer: null, lastHorn: -Infinity, lastChatSeq: -1, done: false,
    };
    const total = Math.floor(flood.rate * flood.seconds);
    const emit = (event, body) => {
      const seq = flood.sent++;
      flood.counts[event] = (flood.counts[event] || 0) + 1;
      if (event === 'chatMessage') flood.lastChatSeq = seq;
      io.sockets.in(room).emit(event, { roomid: rid, body: { ...body, seq, ts: Date.now() } });
    };
    const one = (last) => {
      const elapsed = Date.now() - flood.startedAt;
      if (!last && elapsed - flood.lastHorn >= 1000) {
        flood.lastHorn = elapsed;
        emit('hornMessage', { ...sender(), m: line() });
        return;
      }
      const roll = last ? 0 : random();
      if (roll < 0.86) emit('chatMessage', { ...sender(), m: line() });
      else if (roll < 0.93) emit('enterMessage', sender());
      else if (roll < 0.985) {
        const who = sender();
        const { cn, cl } = comboStep(room, who.i, '1');
        emit('sendGift', { ...who, g: '1', q: 1 + pick(10), ti: anchorId, tn: '', cn, cl });
      } else emit('room_share', sender());
    };
    const topUp = () => {
      const due = Math.min(total, Math.floor(((Date.now() - flood.startedAt) / 1000) * flood.rate));
      while (flood.sent < due - 1) one(false);
      if (due >= total) {
        if (flood.sent < total) one(true);
        clearInterval(flood.timer);
        flood.timer = null;
        flood.done = true;
        flood.endedAt = Date.now();
      } else if (flood.sent < due) one(false);
    };
    flood.timer = setInterval(topUp, 4);
    chat.flood = flood;
    return flood;
  };
  chat.stopFlood = () => {
    const flood = chat.flood;
    if (flood && flood.timer) {
      clearInterval(flood.timer);
      flood.timer = null;
      flood.endedAt = Date.now();
    }
    return flood;
  };
  chat.floodReport = () => {
    const flood = chat.flood;
    if (!flood) return null;
    const seconds = ((flood.endedAt || Date.now()) - flood.startedAt) / 1000;
    return {
      roomId: flood.roomId, rate: flood.rate, seconds: flood.seconds, sent: flood.sent, counts: flood.counts,
      done: flood.done, running: Boolean(flood.timer), lastChatSeq: flood.lastChatSeq,
      heldRate: seconds > 0 ? flood.sent / seconds : 0,
    };
  };

  // A second viewer run here: enters as the seeded user with a token bound to
  // them, then sends each event `afterMs` after entering, through the same
  // checks as any client (what it sent and what was refused is in the log).
  chat.startPeer = ({ roomId, userId, events }) => {
    const token = `peer-${userId}-${chat.peers.length + 1}-${Date.now()}`;
    chat.addRoomToken(roomId, token, userId);
    chat.peerTokens.add(token);
    const client = require('socket.io-client');
    const socket = client.connect(`http://127.0.0.1:${chat.port}?peer=${encodeURIComponent(token)}`, {
      transports: ['websocket'], 'force new connection': true, reconnect: false,
    });
    const peer = { roomId: String(roomId), userId: String(userId), socket, timers: [], entered: false };
    chat.peers.push(peer);
    socket.on('connect', () => socket.emit('enter', { roomid: String(roomId), uid: String(userId), isPushHis: '0', token }));
    socket.on('result', (data) => {
      if (!data || data.command !== 'enter' || data.cd !== 0 || peer.entered) return;
      peer.entered = true;
      (Array.isArray(events) ? events : []).forEach((item, index) => {
        if (!item || !item.event) return;
        const timer = setTimeout(() => {
          socket.emit(String(item.event), { ...(item.data || {}), _sid: `peer${index}` });
        }, Math.max(0, Number(item.afterMs) || 0));
        peer.timers.push(timer);
      });
    });
    return token;
  };
  chat.stopPeers = () => {
    for (const peer of chat.peers) {
      for (const timer of peer.timers) clearTimeout(timer);
      try { peer.socket.disconnect(); } catch (_) { /* already gone */ }
    }
    const stopped = chat.peers.length;
    chat.peers = [];
    return stopped;
  };

  // Community changes go to the user's own sockets in the room, or to the room.
  const communityWorld = community.world(state);
  communityWorld.emitToRoom = (roomId, event, data) => chat.emitToRoom(roomId, event, data);
  communityWorld.emitToUser = (roomId, userId, event, data) => {
    for (const socket of io.sockets.clients(String(roomId))) {
      if (socket.chatUser && Number(socket.chatUser.userId) === Number(userId)) socket.emit(event, data);
    }
  };
  // Red packets announce themselves to their room, and their expiry on their own clock.
  redpack.world(state).emit = (roomId, event, data) => chat.emitToRoom(roomId, event, data);
  const redpackTicks = setInterval(() => redpack.tick(state), 250);
  redpackTicks.unref();
  // Guardian lists go to the anchor's rooms on every change, and run out on the wall clock.
  const guardianWorld = guardians.world(state);
  guardianWorld.emit = (roomId, event, make) => chat.emitToRoom(roomId, event, make(baseUrl));
  guardianWorld.socketsOf = (roomId) => usersOf(roomId).map((user) => user.userId);
  const guardianTicks = setInterval(() => guardians.tick(state), 1000);
  guardianTicks.unref();

  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  chat.port = server.address().port;
  chat.tls = tls;
  state.chat = chat;
  return async () => {
    clearInterval(io.gc);
    chat.stopPeers();
    chat.stopFlood();
    clearInterval(redpackTicks);
    clearInterval(guardianTicks);
    guardianWorld.emit = null;
    communityWorld.emitToRoom = null;
    communityWorld.emitToUser = null;
    if (hooked.chat === chat) hooked.chat = null;
    for (const res of chat.heldRequests) res.destroy();
    for (const socket of io.sockets.clients()) socket.disconnect();
    await new Promise((resolve) => {
      server.close(() => resolve());
      // Held polls and raw upgrades would keep it (and the process) up.
      server.closeAllConnections();
      setTimeout(resolve, 500).unref();
    });
  };
}

module.exports = { start, cookieValue };
