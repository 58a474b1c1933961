'use strict';
// The push channel's broker record: where the account's MQTT client
// connects, its password (the MQTT token) and its client id. The account's
// session is provisioned on the broker before the record is handed out.
const { success, failure } = require('../lib/envelope');
const { signed } = require('../lib/signature');

function install(router) {
  router.get('v1/notify-client', signed({ user: true }, async (ctx) => {
    const broker = ctx.state.broker;
    if (!broker) return { json: failure('FAILED', '推送服务不可用') };
    const account = await broker.provision(ctx.auth.userId);
    return { json: success({ ip: broker.host, port: broker.port, token: account.token, cid: account.clientId }) };
  }));
}

module.exports = { install };
