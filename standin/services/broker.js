'use strict';
// The push broker: Debian's mosquitto on a free loopback port, with password
// authentication and persistence in a temporary data folder. The app's MQTT
// client subscribes to nothing itself, so the stand-in provisions each
// account's session before the app first connects: it connects once as the
// app's client id with clean session off, subscribes to "/news/notify" and
// the account's own topic, and disconnects; the broker then keeps queueing
// QoS 1 pushes for that session.
//
// state.broker = { host, port, accountTopic(userId), provision(userId),
//                  publish(topic, payload), restart(), accounts }
const { spawn, execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { MqttWireClient } = require('../lib/mqtt-wire');

const MOSQUITTO = '/usr/sbin/mosquitto';
const MOSQUITTO_PASSWD = '/usr/bin/mosquitto_passwd';
const NEWS_TOPIC = '/news/notify';

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function canConnect(port) {
  return new Promise((resolve) => {
    const socket = net.connect({ host: '127.0.0.1', port });
    socket.once('connect', () => { socket.destroy(); resolve(true); });
    socket.once('error', () => resolve(false));
  });
}

// mosquitto's own PBKDF2-SHA512 line ("$7$" format), for hosts without
// mosquitto_passwd.
function passwordLine(user, password) {
  const salt = crypto.randomBytes(12);
  const hash = crypto.pbkdf2Sync(Buffer.from(password, 'utf8'), salt, 101, 64, 'sha512');
  return `${user}:$7$101$${salt.toString('base64')}$${hash.toString('base64')}\n`;
}

function addPassword(file, user, password) {
  if (fs.existsSync(MOSQUITTO_PASSWD)) {
    const args = fs.existsSync(file) ? ['-b', file, user, password] : ['-c', '-b', file, user, password];
    execFileSync(MOSQUITTO_PASSWD, args, { stdio: 'ignore' });
  } else {
    fs.appendFileSync(file, passwordLine(user, password), { mode: 0o600 });
  }
}

class Broker {
  constructor(dir, port) {
    this.dir = dir;
    this.host = '127.0.0.1';
    this.port = port;
    this.passwordFile = path.join(dir, 'passwd');
    this.configFile = path.join(dir, 'mosquitto.conf');
    this.accounts = new Map();
    this.publisher = { user: 'standin-publisher', password: crypto.randomBytes(12).toString('hex') };
    this.child = null;
    this.log = '';
  }

  writeConfig() {
    addPassword(this.passwordFile, this.publisher.user, this.publisher.password);
    const lines = [
      `listener ${this.port} 127.0.0.1`,
      'allow_anonymous false',
      `password_file ${this.passwordFile}`,
      'persistence true',
      `persistence_location ${this.dir}/`,
      `user ${os.userInfo().username}`,
      'log_dest stderr',
      'log_type error',
      'log_type warning',
    ];
    fs.writeFileSync(this.configFile, `${lines.join('\n')}\n`);
  }

  async start() {
    this.child = spawn(MOSQUITTO, ['-c', this.configFile], { stdio: ['ignore', 'ignore', 'pipe'] });
    this.child.stderr.on('data', (chunk) => { this.log = (this.log + chunk).slice(-8192); });
    const exited = new Promise((resolve) => this.child.once('exit', resolve));
    this.exited = exited;
    for (let i = 0; i < 200; i++) {
      if (await canConnect(this.port)) return;
      if (this.child.exitCode !== null) break;
      await sleep(25);
    }
    throw new Error(`mosquitto did not start: ${this.log}`);
  }

  async stop() {
    if (!this.child || this.child.exitCode !== null) return;
    this.child.kill('SIGTERM');
    await Promise.race([this.exited, sleep(3000)]);
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
  }

  // Stops the broker and starts it again on the same port; kept sessions
  // and their queued messages survive through persistence.
  async restart() {
    await this.stop();
    await this.start();
  }

  accountTopic(userId) {
    return `/notify/user/${userId}`;
  }

  // The account's MQTT record, created (and its session provisioned) once.
  async provision(userId) {
    const key = String(userId);
    const known = this.accounts.get(key);
    if (known) return known;
    const account = { userId: key, token: crypto.randomBytes(16).toString('hex'), clientId: `qv-${key}` };
    addPassword(this.passwordFile, key, account.token);
    this.child.kill('SIGHUP');
    // The reload is asynchronous: retry while the broker still refuses.
    let lastError = null;
    for (let i = 0; i < 100; i++) {
      const client = new MqttWireClient();
      try {
        await client.connect({ port: this.port, clientId: account.clientId, username: key, password: account.token });
        await client.subscribe([NEWS_TOPIC, this.accountTopic(key)], 1);
        await client.disconnect();
        this.accounts.set(key, account);
        return account;
      } catch (err) {
        lastError = err;
        await sleep(30);
      }
    }
    throw lastError || new Error('provisioning failed');
  }

  async publish(topic, payload) {
    const client = new MqttWireClient();
    await client.connect({
      port: this.port, clientId: `standin-pub-${crypto.randomBytes(4).toString('hex')}`,
      username: this.publisher.user, password: this.publisher.password, clean: true,
    });
    await client.publish(topic, payload, 1);
    await client.disconnect();
  }
}

async function start({ state }) {
  if (!fs.existsSync(MOSQUITTO)) {
    process.stderr.write('broker: mosquitto is not installed; no push broker\n');
    return undefined;
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-broker-'));
  const broker = new Broker(dir, await freePort());
  broker.writeConfig();
  await broker.start();
  state.broker = broker;
  return async () => {
    await broker.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  };
}

module.exports = { start, Broker, passwordLine, NEWS_TOPIC };
