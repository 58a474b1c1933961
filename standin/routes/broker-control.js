'use strict';
// Test-only controls of the push broker:
//   POST __test/broker/provision?userId=U   provision U's session; {clientId, topic}
//   POST __test/broker/publish              body (or query) {"userId": U} or {"topic": T}, and
//                                           "payload" (text, or any JSON value sent as
//                                           its JSON text); QoS 1
//   POST __test/broker/restart              stop and start mosquitto on the same port
//   GET  __test/broker                      {port}
const { success, failure } = require('../lib/envelope');

function readJson(body) {
  try { return JSON.parse(body.toString('utf8') || '{}'); } catch (_) { return null; }
}

function install(router) {
  const withBroker = (handler) => async (ctx) => {
    if (!ctx.state.broker) return { json: failure('FAILED', 'no broker') };
    try {
      return await handler(ctx, ctx.state.broker);
    } catch (err) {
      return { json: failure('FAILED', `broker: ${err.message}`) };
    }
  };

  router.get('__test/broker', withBroker((ctx, broker) => ({ json: success({ port: broker.port }) })));

  router.post('__test/broker/provision', withBroker(async (ctx, broker) => {
    const userId = ctx.query.get('userId');
    if (!userId) return { json: failure('FAILED', 'userId missing') };
    const account = await broker.provision(userId);
    return { json: success({ clientId: account.clientId, topic: broker.accountTopic(userId) }) };
  }));

  router.post('__test/broker/publish', withBroker(async (ctx, broker) => {
    // The JSON body, or the same fields in the query string.
    const request = ctx.body.length ? readJson(ctx.body) : Object.fromEntries(ctx.query);
    if (!request || request.payload === undefined) return { json: failure('FAILED', 'payload missing') };
    const topic = request.topic || (request.userId !== undefined ? broker.accountTopic(request.userId) : null);
    if (!topic) return { json: failure('FAILED', 'topic or userId missing') };
    const payload = typeof request.payload === 'string' ? request.payload : JSON.stringify(request.payload);
    await broker.publish(topic, payload);
    return { json: success({ topic }) };
  }));

  router.post('__test/broker/restart', withBroker(async (ctx, broker) => {
    await broker.restart();
    return { json: success({ port: broker.port }) };
  }));
}

module.exports = { install };
