'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { spawn } = require('node:child_process');

function start() {
  const child = spawn(process.execPath, [path.join(__dirname, '..', 'server.js'), '--port', '0'],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  const ready = new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/READY (\S+)/);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`exited early with ${code}`)));
  });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return { child, ready, exited };
}

test('the server announces its loopback address and serves it', async () => {
  const { child, ready, exited } = start();
  const base = await ready;
  assert.match(base, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  const body = await (await fetch(`${base}v1/token/tr`)).json();
  assert.strictEqual(body.response.code, 'SUCCESS');
  child.kill('SIGTERM');
  assert.deepStrictEqual(await exited, { code: 0, signal: null });
});

test('the server stops when its parent closes stdin', async () => {
  const { child, ready, exited } = start();
  await ready;
  child.stdin.end();
  assert.deepStrictEqual(await exited, { code: 0, signal: null });
});
