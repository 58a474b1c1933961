'use strict';
// Shared by the stand-in's tests; holds no tests itself.
const { createServer } = require('../lib/app');
const chatService = require('../services/chat');

// Runs fn(base, server) against a fresh stand-in on a free loopback port and
// closes it afterwards, whatever fn did.
async function withServer(fn) {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  try {
    await fn(base, server);
  } finally {
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  }
}

// Runs fn({ api, port, state, clients }) against a fresh stand-in with its
// chat server (cookieless sockets allowed); the sockets a test puts in
// `clients` are disconnected, and both servers closed, afterwards.
async function withChat(fn) {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const api = `http://127.0.0.1:${server.address().port}/`;
  const stop = await chatService.start({ state: server.state, server, args: { options: { 'chat-allow-cookieless': '1' } }, baseUrl: api });
  const clients = [];
  try {
    await fn({ api, port: server.state.chat.port, state: server.state, clients });
  } finally {
    for (const client of clients) client.socket.disconnect();
    await stop();
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  }
}

module.exports = { withServer, withChat };
