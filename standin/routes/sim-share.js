'use strict';
// The simulated social SDK's shares (POST sim/share): each is recorded at
// "__test/sim/log" and plays the first outcome queued for the platform
// "share" (or any): success answers response code 200, cancel 5005, error
// errCode (510 by default). QQ and QQ zone answer by a link QQ opens in the
// app: "tencent<id>://response_from_qq?source=…" on success, one on the QQ
// authorisation host ending in "cancel" on a cancel. Completed shares may be
// claimed by one room report each (lib/share-claims).
//   POST __test/chat/share-task?roomId=&on=0|1 (or a JSON body)  the room has a share task
//   (accepted reports answer "roomid")
const { success, failure } = require('../lib/envelope');
const simulator = require('../lib/simulator');
const claims = require('../lib/share-claims');
const { params } = require('../lib/accounts');
const sim = require('./sim');

const CANCELLED = 5005;
const FAILED = 510;
const QQ_PLATFORMS = new Set(['qq', 'qzone']);

function qqShareLink(state, plan) {
  const ids = simulator.sim(state).ids;
  const scheme = `tencent${ids.qqAppId}`;
  if (plan.outcome === 'cancel') return `${scheme}://${ids.qqAuthHost || 'qqauth.example.invalid'}/share/cancel`;
  if (plan.outcome === 'error') return `${scheme}://share_failed?${sim.query({ error: plan.errCode || -4 })}`;
  return `${scheme}://response_from_qq?${sim.query({ source: 'qq', source_scheme: 'mqqapi', error: 0 })}`;
}

function codeOf(plan) {
  if (plan.outcome === 'cancel') return CANCELLED;
  if (plan.outcome === 'error') return plan.errCode || FAILED;
  return 200;
}

function install(router, state) {
  router.post('sim/share', async (ctx) => {
    const request = sim.jsonBody(ctx);
    const world = simulator.sim(ctx.state);
    if (typeof request.socket === 'string' && request.socket) world.lastSocket = request.socket;
    const platform = String(request.platform || '');
    const direct = request.direct === '1';
    simulator.record(ctx.state, {
      kind: 'share',
      platform,
      title: String(request.title || ''),
      text: String(request.text || ''),
      link: String(request.link || ''),
      imageDigest: String(request.imageDigest || ''),
      messageType: String(request.messageType || ''),
      direct,
    });
    const plan = sim.takeOutcome(ctx.state, 'share');
    const socketPath = request.socket || world.lastSocket;
    if (direct) {
      // Posted from inside the app: no other app opens.
      const code = codeOf(plan);
      if (code === 200) claims.recordCompleted(ctx.state, platform);
      return { json: success({ responseCode: code }) };
    }
    if (QQ_PLATFORMS.has(platform)) {
      await sim.deliver(ctx.state, socketPath, [{ event: 'background' }]);
      if (plan.outcome === 'silent') {
        await sim.deliver(ctx.state, socketPath, [{ event: 'foreground' }, { event: 'active' }]);
        return { json: success({ byLink: true }) };
      }
      const url = qqShareLink(ctx.state, plan);
      // QQ has shared before it hands the app back; the app reports at once.
      if (plan.outcome === 'success') claims.recordCompleted(ctx.state, platform);
      await sim.deliver(ctx.state, socketPath,
        [{ event: 'foreground' }, { url, source: sim.SOURCES.qq }, { event: 'active' }]);
      return { json: success({ byLink: true }) };
    }
    await sim.deliver(ctx.state, socketPath, [{ event: 'background' }]);
    await sim.deliver(ctx.state, socketPath, [{ event: 'foreground' }, { event: 'active' }]);
    const code = codeOf(plan);
    if (code === 200) claims.recordCompleted(ctx.state, platform);
    return { json: success({ responseCode: code }) };
  });

  router.post('__test/chat/share-task', (ctx) => {
    const body = { ...params(ctx), ...sim.jsonBody(ctx) };
    if (body.roomId === undefined) return { status: 400, json: failure('BAD_BODY', 'roomId') };
    const rooms = claims.shareTaskRooms(state);
    if (body.on === false || body.on === '0') rooms.delete(String(body.roomId));
    else rooms.add(String(body.roomId));
    return { json: success({ rooms: [...rooms] }) };
  });
}

module.exports = { install };
