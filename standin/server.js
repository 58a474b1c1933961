#!/usr/bin/env node
'use strict';
// The stand-in platform. Listens on loopback only.
//   node server.js [--port N] [--port-file FILE]
// Prints "READY http://127.0.0.1:<port>/" once it accepts connections.
const fs = require('node:fs');
const { createServer } = require('./lib/app');

function parseArgs(argv) {
  const args = { port: 0, portFile: null };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--port') args.port = Number(argv[++i]);
    else if (argv[i] === '--port-file') args.portFile = argv[++i];
  }
  return args;
}

const args = parseArgs(process.argv.slice(2));
const server = createServer();

server.listen(args.port, '127.0.0.1', () => {
  const { port } = server.address();
  const url = `http://127.0.0.1:${port}/`;
  if (args.portFile) fs.writeFileSync(args.portFile, `${port}\n`);
  process.stdout.write(`READY ${url}\n`);
});

function shutdown() {
  server.close(() => process.exit(0));
  server.closeAllConnections();
  setTimeout(() => process.exit(0), 2000).unref();
}
process.on('SIGTERM', shutdown);
process.on('SIGINT', shutdown);
// A parent that goes away without signalling closes our stdin.
process.stdin.on('end', shutdown);
process.stdin.resume();
