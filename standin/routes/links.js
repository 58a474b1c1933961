'use strict';
// Push registration and delivery, the business switches, the signed-in
// user's summary and following from web pages and lists.
//
// Push: the app's push client registers its device token and link socket at
// "sim/push/register" (the phone's push service); the app registers the
// device with the platform at "v1/ios-push/register" (for the account or the
// tourist that signs the request). Tests send "__test/push" {deviceId,
// payload, tapped}: the payload reaches the app's socket as {"push": payload},
// between "foreground" and "active" when the user tapped it; while the app
// cannot be reached it waits and goes out when the device registers again.
const net = require('node:net');
const { success, failure } = require('../lib/envelope');
const { people, authed, params, avatarUrl } = require('../lib/accounts');
const rw = require('../lib/room-world');

const DEVICE_ID = /^[0-9a-f]{64}$/;
const MAX_QUEUED_PUSHES = 100;

const DEFAULT_SWITCHES = {
  liveRedpack: false, liveGift: false, liveTopic: '我在岚屿直播，快来看', liveTopicWithTheme: '我在岚屿直播「%@」',
  userShareTopic: '一起来岚屿看直播', userShareTopicWithTheme: '一起来岚屿看「%@」', shareRedPackets: '抢红包啦',
  sharePraiseWin: '为主播点赞', ratio: 10,
};

function jsonBody(ctx) {
  if (!ctx.body || !ctx.body.length) return null;
  try {
    const value = JSON.parse(ctx.body.toString('utf8'));
    return value && typeof value === 'object' && !Array.isArray(value) ? value : null;
  } catch (_) {
    return null;
  }
}

function world(state) {
  if (!state.links) {
    state.links = {
      devices: new Map(),  // deviceId -> { socket, queue: [{ payload, tapped }] }
      registrations: [],   // v1/ios-push/register, in order
      switches: { ...DEFAULT_SWITCHES },
      switchesFail: false,
      switchFetches: 0,
    };
  }
  return state.links;
}

// Writes the lines to the app's socket; resolves whether they arrived.
function deliver(socketPath, messages) {
  return new Promise((resolve) => {
    if (typeof socketPath !== 'string' || !socketPath) {
      resolve(false);
      return;
    }
    const connection = net.createConnection(socketPath);
    let ok = true;
    connection.on('connect', () => {
      connection.end(messages.map((message) => `${JSON.stringify(message)}\n`).join(''));
    });
    // The app answers each line; read the answers so the close can arrive.
    connection.resume();
    connection.on('error', () => { ok = false; });
    connection.on('close', () => resolve(ok));
  });
}

function pushLines(entry) {
  const push = { push: entry.payload };
  return entry.tapped ? [{ event: 'foreground' }, push, { event: 'active' }] : [push];
}

async function flush(device) {
  while (device.queue.length) {
    const entry = device.queue[0];
    // eslint-disable-next-line no-await-in-loop
    if (!(await deliver(device.socket, pushLines(entry)))) return false;
    device.queue.shift();
  }
  return true;
}

function install(router, state) {
  world(state);

  router.post('sim/push/register', (ctx) => {
    const request = jsonBody(ctx) || {};
    if (!DEVICE_ID.test(request.deviceId || '')) return { status: 400, json: failure('PARAM_ERROR', 'deviceId') };
    const links = world(ctx.state);
    const device = links.devices.get(request.deviceId) || { socket: '', queue: [] };
    device.socket = typeof request.socket === 'string' ? request.socket : '';
    links.devices.set(request.deviceId, device);
    flush(device).catch(() => {});
    return { json: success({ registered: true }) };
  });

  router.post('v1/ios-push/register', authed((ctx) => {
    const p = params(ctx);
    if (!DEVICE_ID.test(p.deviceId || '')) return { json: failure('PARAM_ERROR', '设备号错误') };
    world(ctx.state).registrations.push({
      deviceId: p.deviceId, v: p.v, latitude: p.latitude, longitude: p.longitude,
      userId: ctx.user ? String(ctx.user.id) : '', tourist: !ctx.user,
    });
    return { json: success({}) };
  }));

  router.get('__test/push/registrations', (ctx) => ({ json: success(world(ctx.state).registrations) }));

  router.post('__test/push', async (ctx) => {
    const request = jsonBody(ctx);
    if (!request || !DEVICE_ID.test(request.deviceId || '') || typeof request.payload !== 'object') {
      return { status: 400, json: failure('PARAM_ERROR', 'deviceId and payload') };
    }
    const links = world(ctx.state);
    const device = links.devices.get(request.deviceId) || { socket: '', queue: [] };
    links.devices.set(request.deviceId, device);
    if (device.queue.length >= MAX_QUEUED_PUSHES) device.queue.shift();
    device.queue.push({ payload: request.payload, tapped: Boolean(request.tapped) });
    const delivered = await flush(device);
    return { json: success({ delivered, queued: device.queue.length }) };
  });

  router.get('v1/switch/biz/get', authed((ctx) => {
    const links = world(ctx.state);
    links.switchFetches += 1;
    if (links.switchesFail) return { json: failure('FAILED', '服务繁忙') };
    return { json: success(links.switches) };
  }));

  // {"switches": {...}} replaces the reply's data; {"fail": true} makes it fail.
  router.post('__test/switches', (ctx) => {
    const request = jsonBody(ctx);
    if (!request) return { status: 400, json: failure('PARAM_ERROR', 'JSON body') };
    const links = world(ctx.state);
    if (request.switches && typeof request.switches === 'object') links.switches = request.switches;
    links.switchesFail = Boolean(request.fail);
    return { json: success({}) };
  });

  router.get('__test/switches', (ctx) => ({ json: success({ fetches: world(ctx.state).switchFetches }) }));

  router.get('v2/mine/get_u', authed((ctx) => {
    const me = ctx.user;
    const fans = [...people(ctx.state).users.values()].filter((u) => u.follows.includes(me.id)).length;
    return {
      json: success({
        info: {
          userId: String(me.id), name: me.nickName, faceUrl: avatarUrl(ctx, me), faceUrlBig: avatarUrl(ctx, me),
          signature: me.sign || '', phoneNum: me.phone || '', gender: String(me.gender || 0), fans,
          follows: me.follows.length, like: me.like || 0, coins: me.coins || 0, historyView: (me.visits || []).length,
          firstPlayTimeStr: me.firstPlayTimeStr || '', city: me.city ? String(me.city) : '', notice: me.nextShowText || '',
          timeStamp: Date.now(), birthdayStr: me.birthday || '', yEarnings: me.yEarnings || 0, tEarnings: me.tEarnings || 0,
          isAnchor: me.isAnchor ? '1' : '0', fanAuth: String(me.fanAuth || 0),
        },
      }),
    };
  }, { login: true }));

  // The acting user always comes from the token, never from a parameter.
  function followTarget(ctx) {
    const id = Number(params(ctx).id);
    const target = people(ctx.state).users.get(id);
    if (!Number.isInteger(id) || !target) return null;
    return target;
  }

  router.post('v2/attention/attios', authed((ctx) => {
    const target = followTarget(ctx);
    if (!target) return { json: failure('USER_NOT_EXIST', '用户不存在') };
    if (target.id === ctx.user.id) return { json: failure('FAILED', '不能关注自己') };
    if (!ctx.user.follows.includes(target.id)) ctx.user.follows.push(target.id);
    rw.record(ctx.state, { action: 'v2/attention/attios', by: ctx.user.id, query: { ...params(ctx) }, taken: true });
    // The new relation: 2 when the target follows the caller back.
    return { json: success({ code: (target.follows || []).includes(ctx.user.id) ? 2 : 1 }) };
  }, { login: true }));

  router.post('v2/attention/cancel', authed((ctx) => {
    const target = followTarget(ctx);
    if (!target) return { json: failure('USER_NOT_EXIST', '用户不存在') };
    ctx.user.follows = ctx.user.follows.filter((id) => id !== target.id);
    rw.record(ctx.state, { action: 'v2/attention/cancel', by: ctx.user.id, query: { ...params(ctx) }, taken: true });
    return { json: success({}) };
  }, { login: true }));
}

module.exports = { install };
