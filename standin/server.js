#!/usr/bin/env node
'use strict';
// The stand-in platform. Listens on loopback only.
//   node server.js [--port N] [--port-file FILE]
// Prints "READY http://127.0.0.1:<port>/" once it accepts connections, then
// "HOSTS name=URL ..." naming the peers that listen on ports of their own.
const fs = require('node:fs');
const { createServer, loadModules } = require('./lib/app');

function parseArgs(argv) {
  const args = { port: 0, portFile: null, options: {} };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--port') args.port = Number(argv[++i]);
    else if (argv[i] === '--port-file') args.portFile = argv[++i];
    // Other "--name value" pairs are options for the services.
    else if (argv[i].startsWith('--')) args.options[argv[i].slice(2)] = argv[++i];
  }
  return args;
}

const args = parseArgs(process.argv.slice(2));
const server = createServer();
// Files served under "img/file/".
if (args.options['image-folder']) server.state.imageFolder = args.options['image-folder'];

// Every file under services/ starts a peer beside the HTTP API (chat server,
// broker, ...): `start({ state, server, args })` may return a promise and a
// stop function; READY is printed once all of them run.
const services = loadModules('services');
const stops = [];

server.listen(args.port, '127.0.0.1', async () => {
  const { port } = server.address();
  const url = `http://127.0.0.1:${port}/`;
  try {
    for (const service of services) {
      const stop = await service.start({ state: server.state, server, args, baseUrl: url });
      if (typeof stop === 'function') stops.push(stop);
    }
  } catch (err) {
    process.stderr.write(`stand-in service failed: ${err.stack || err}\n`);
    process.exit(1);
  }
  if (args.portFile) fs.writeFileSync(args.portFile, `${port}\n`);
  // Peers on ports of their own, one line right after READY: "HOSTS name=URL ...".
  const hosts = Object.entries(server.state.hosts || {}).map(([name, hostUrl]) => `${name}=${hostUrl}`).join(' ');
  process.stdout.write(`READY ${url}\nHOSTS ${hosts}\n`);
});

let shuttingDown = false;
async function shutdown() {
  if (shuttingDown) return;
  shuttingDown = true;
  setTimeout(() => process.exit(0), 2000).unref();
  for (const stop of stops.reverse()) {
    try { await stop(); } catch (_) { /* the process is going away */ }
  }
  server.close(() => process.exit(0));
  server.closeAllConnections();
}
process.on('SIGTERM', shutdown);
process.on('SIGINT', shutdown);
// A parent that goes away without signalling closes our stdin.
process.stdin.on('end', shutdown);
process.stdin.resume();
