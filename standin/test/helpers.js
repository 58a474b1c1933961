'use strict';
// Shared by the stand-in's tests; holds no tests itself.
const { createServer } = require('../lib/app');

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

module.exports = { withServer };
