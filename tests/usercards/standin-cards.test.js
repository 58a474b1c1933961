'use strict';
// The chat server's user cards and administration, met by a raw socket.io
// 0.9 peer that goes around the client: what it refuses changes nothing, what
// it accepts changes what the HTTP card and the room state read.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const standin = path.join(__dirname, '..', '..', 'standin');
const io = require(path.join(standin, 'node_modules', 'socket.io-client'));
const { withChat } = require(path.join(standin, 'test', 'helpers'));

async function post(api, route, body) {
  const res = await fetch(`${api}${route}`, { method: 'POST', body: JSON.stringify(body) });
  return (await res.json()).response;
}

async function get(api, route) {
  return (await (await fetch(`${api}${route}`)).json()).response;
}

async function peer(api, port, roomId, userId) {
  const token = `tok-${roomId}-${userId}-${Math.random()}`;
  await post(api, '__test/chat/token', { roomId, token, userId });
  const socket = io.connect(`http://127.0.0.1:${port}`, { transports: ['websocket'], 'force new connection': true, reconnect: false });
  const received = [];
  const $emit = socket.$emit;
  socket.$emit = function collect(name, ...args) {
    received.push({ name, data: args[0] });
    return $emit.call(this, name, ...args);
  };
  await new Promise((resolve) => {
    socket.on('connect', () => socket.emit('enter', { roomid: roomId, uid: String(userId), token, isPushHis: '0' }));
    socket.on('result', resolve);
  });
  let n = 0;
  const request = (event, data) => new Promise((resolve) => {
    const sid = `${event}${++n}`;
    const listener = (reply) => {
      if (reply.body._sid !== sid) return;
      socket.removeListener(`${event}_response`, listener);
      resolve(reply.body);
    };
    socket.on(`${event}_response`, listener);
    socket.emit(event, { ...data, _sid: sid });
  });
  return { socket, received, request };
}

const SHOW = '20001';
const PHONE = '20003';
const VIEWER = 10231;      // 观众甲, no rights
const ADMIN = 10211;       // level-1 administrator: rights 1 and 2
const SUPER = 10221;       // super administrator: every right
const WANG = 10101;        // 看客老王

test('the socket card answers for the socket user with the exact success text, and refuses a foreign room or a bad id', async () => {
  await withChat(async ({ api, port }) => {
    const admin = await peer(api, port, SHOW, ADMIN);
    const ok = await admin.request('ZamLiveCardInfo', { r: SHOW, ti: WANG });
    assert.strictEqual(ok.cd, 0);
    assert.strictEqual(ok.m, '获取用户卡片成功');
    assert.strictEqual(ok.ci.n, '看客老王');
    assert.strictEqual(ok.ci.uc, '北京');
    assert.strictEqual(ok.ci.or, 8);
    assert.strictEqual(ok.ci.rs, 3);
    assert.strictEqual(ok.ci.tr, 0);
    // A "uid" field of the client's own is never the viewer.
    const claimed = await admin.request('ZamLiveCardInfo', { r: SHOW, ti: WANG, uid: SUPER });
    assert.strictEqual(claimed.ci.rs, 3);
    for (const [data, cd, m] of [
      [{ r: '20002', ti: WANG }, 1, '房间不匹配'],
      [{ r: SHOW, ti: 'abc' }, 2, '用户不存在'],
      [{ r: SHOW, ti: 999999 }, 2, '用户不存在'],
    ]) {
      const reply = await admin.request('ZamLiveCardInfo', data);
      assert.deepStrictEqual([reply.cd, reply.m, reply.ci], [cd, m, undefined], JSON.stringify(data));
    }
    const ghost = await admin.request('ZamLiveCardInfo', { r: SHOW, ti: 10251 });
    assert.strictEqual(ghost.ci.vi, 1);
    admin.socket.disconnect();
  });
});

test('every administration event refused around the client changes nothing', async () => {
  await withChat(async ({ api, port }) => {
    const viewer = await peer(api, port, SHOW, VIEWER);
    const admin = await peer(api, port, SHOW, ADMIN);
    const phoneSuper = await peer(api, port, PHONE, SUPER);
    const events = ['Ban', 'UnBan', 'Kick', 'UnKick', 'KickAll', 'AddManager', 'CancleManager', 'ForceStop'];
    const good = { Ban: { dt: 600 }, Kick: { dt: 600 }, AddManager: { lv: 1 }, ForceStop: { rs: '辱骂他人' } };
    const before = await get(api, `__test/room/state?uid=${WANG}&rid=${SHOW}`);
    for (const action of events) {
      const target = action === 'ForceStop' ? 10001 : WANG;
      const cases = [
        ['an ordinary viewer', viewer, `ZamLiveCard${action}`, { ti: String(target), ...good[action] }, '没有权限'],
        ['a level-1 administrator on the anchor', admin, `ZamLiveCard${action}`, { ti: '10001', ...good[action] },
          action === 'ForceStop' ? '没有权限' : '不能对主播进行操作'],
        ['a foreign room', admin, `ZamLiveCard${action}`, { ti: String(target), r: '20002', ...good[action] }, '参数错误'],
        ['letters for the user', admin, `ZamLiveCard${action}`, { ti: 'abc', ...good[action] }, '用户不存在'],
        ['an unknown user', admin, `ZamLiveCard${action}`, { ti: '999999', ...good[action] }, '用户不存在'],
        ['a show-room event in a phone room', phoneSuper, `ZamLiveCard${action}`, { ti: '10003', ...good[action] }, '参数错误'],
      ];
      if (action === 'Ban' || action === 'Kick') cases.push(['a bad duration', admin, `ZamLiveCard${action}`, { ti: String(WANG), dt: 60 }, '参数错误']);
      if (action === 'AddManager') cases.push(['a bad level', phoneSuper, `ZamLiveCard${action}`, { ti: String(WANG), lv: 3 }, '参数错误']);
      if (action === 'ForceStop') cases.push(['a bad reason', phoneSuper, 'PeopleLiveCardForceStop', { ti: '10003', rs: '别的' }, '参数错误']);
      for (const [what, who, event, data, message] of cases) {
        const reply = await who.request(event, data);
        assert.notStrictEqual(reply.cd, 0, `${event} by ${what}`);
        assert.strictEqual(reply.m, message, `${event} by ${what}`);
      }
    }
    const after = await get(api, `__test/room/state?uid=${WANG}&rid=${SHOW}`);
    assert.deepStrictEqual(after.data.status, before.data.status);
    assert.deepStrictEqual(after.data.role, before.data.role);
    assert.deepStrictEqual(after.data.actions, []);
    const anchor = await get(api, `__test/room/state?uid=10001&rid=${SHOW}`);
    assert.deepStrictEqual(anchor.data.status, { ban: 0, kickout: 0, gkickout: 0 });
    for (const p of [viewer, admin, phoneSuper]) p.socket.disconnect();
  });
});

test('an accepted ban is recorded, broadcast, and read by both cards', async () => {
  await withChat(async ({ api, port }) => {
    const admin = await peer(api, port, SHOW, ADMIN);
    const ok = await admin.request('ZamLiveCardBan', { ti: String(WANG), dt: 3600 });
    assert.strictEqual(ok.cd, 0);
    const state = await get(api, `__test/room/state?uid=${WANG}&rid=${SHOW}`);
    assert.strictEqual(state.data.status.ban, 1);
    assert.deepStrictEqual(state.data.actions.map((a) => [a.action, a.tid, a.dt]), [['ZamLiveCardBan', WANG, 3600]]);
    assert.ok(admin.received.some((e) => e.name === 'userRoomBanpeakV2' && e.data.body.i === String(WANG)));
    const card = await admin.request('ZamLiveCardInfo', { r: SHOW, ti: WANG });
    assert.strictEqual(card.ci.ib, 1);
    // A super administrator forces the phone room's anchor off with a reason.
    const phone = await peer(api, port, PHONE, SUPER);
    const stop = await phone.request('PeopleLiveCardForceStop', { ti: '10003', rs: '吸烟或饮酒' });
    assert.strictEqual(stop.cd, 0);
    assert.ok(phone.received.some((e) => e.name === 'forceStop' && e.data.body.i === '10003' && e.data.body.m === '吸烟或饮酒'));
    admin.socket.disconnect();
    phone.socket.disconnect();
  });
});
