// What the browser tests share: the game served by tools/run-web.sh's nginx on a free loopback
// port, headless Chromium from Debian driven by puppeteer-core, and PNG frames read and
// compared.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');

// --name value pairs; every name in `required` must be given.
export function parseArgs(argv, required) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`bad argument ${argv[i]}`);
    args[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of required) {
    if (!(name in args)) throw new Error(`--${name} is missing`);
  }
  return args;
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

async function answers(url) {
  try {
    return (await fetch(url)).ok;
  } catch {
    return false;
  }
}

// nginx serving `site` (and, with `reply`, the configuration reply on a second port) until
// stop(). A port taken between the probe and nginx's bind is tried again with another.
export async function serve(site, state, { reply } = {}) {
  for (let attempt = 0; attempt < 3; ++attempt) {
    const port = await freePort();
    const configPort = await freePort();
    const args = ['--site', site, '--state', state, '--config-port', String(configPort)];
    if (reply) args.push('--reply', reply);
    args.push(String(port));
    const nginx = spawn(path.join(root, 'tools/run-web.sh'), args, { stdio: ['ignore', 'ignore', 'pipe'] });
    // However the test ends, its server ends with it.
    const orphan = () => nginx.kill('SIGKILL');
    process.once('exit', orphan);
    let errors = '';
    nginx.stderr.on('data', (d) => { errors += d; });
    let exited = false;
    nginx.once('exit', () => { exited = true; });
    const url = `http://127.0.0.1:${port}/`;
    for (let i = 0; i < 100 && !exited; ++i) {
      if (await answers(url)) {
        return {
          url,
          configUrl: `http://127.0.0.1:${configPort}/config`,
          stop: () => new Promise((resolve) => {
            if (exited) return resolve();
            nginx.once('exit', resolve);
            nginx.kill('SIGTERM');
          }),
        };
      }
      await new Promise((r) => setTimeout(r, 50));
    }
    nginx.kill('SIGKILL');
    if (!/Address already in use/.test(errors)) throw new Error(`nginx did not start: ${errors}`);
  }
  throw new Error('nginx found no free port');
}

// Debian's Chromium, headless on SwiftShader's WebGL, with a profile of its own that nothing
// outlives (unless `keep`: a restart on the profile a killed browser left), and none of its own
// network traffic.
export async function launchBrowser(profile, { keep = false } = {}) {
  if (!keep) fs.rmSync(profile, { recursive: true, force: true });
  fs.mkdirSync(profile, { recursive: true });
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--no-default-browser-check',
  ];
  // Chromium's sandbox refuses to start as root; a user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.TARVOLO_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args,
    protocolTimeout: 600_000,
  });
}

// Ends the browser as a crash or a power cut would: SIGKILL to every process it started (its
// process group), with no chance to write anything more.
export async function killBrowser(browser) {
  const child = browser.process();
  const exited = new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.once('exit', resolve);
  });
  try {
    process.kill(-child.pid, 'SIGKILL');
  } catch {
    child.kill('SIGKILL');
  }
  await exited;
  browser.disconnect().catch(() => {});
}

// A page whose console and errors go to this test's output.
export async function openPage(browser, width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  page.on('console', (m) => console.log(`page: ${m.text()}`));
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  return page;
}

// An 8-bit RGB or RGBA PNG, not interlaced (what the engine writes), as RGBA pixels.
export function readPng(bytes) {
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  if (bytes.length < 8 || !bytes.subarray(0, 8).equals(signature)) throw new Error('not a PNG');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at + 8 <= bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error('an unsupported PNG layout');
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  if (raw.length < height * (stride + 1)) throw new Error('a PNG cut short');
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up[x];
      const c = x >= channels ? up[x - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`PNG filter ${filter}`);
      out[x] = (line[x] + predictor) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; ++i) rows.copy(rgba, i * 4, i * channels, i * channels + Math.min(channels, 4));
  return { width, height, rgba };
}

// The largest difference of one channel between two pictures of one size, and how many
// pixels differ by more than `tolerance` in some channel.
export function compareFrames(a, b, tolerance) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`frames of ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  let maxDiff = 0, over = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    let pixel = 0;
    for (let c = 0; c < 4; ++c) pixel = Math.max(pixel, Math.abs(a.rgba[i + c] - b.rgba[i + c]));
    maxDiff = Math.max(maxDiff, pixel);
    if (pixel > tolerance) ++over;
  }
  return { maxDiff, over };
}

export function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Runs `main` and ends the process with its outcome: 0, or 1 with the reason; one that has
// not ended after `seconds` fails (before CTest's own limit, so that the browser and the
// server are ended with it: puppeteer ends its browser when the process exits).
export function runTest(main, seconds = 540) {
  const watchdog = setTimeout(() => {
    console.error(`FAILED: no outcome after ${seconds} s`);
    process.exit(1);
  }, seconds * 1000);
  main().then(() => process.exit(0), (e) => {
    console.error(`FAILED: ${e.stack || e}`);
    process.exit(1);
  }).finally(() => clearTimeout(watchdog));
}

// -- The game's page ------------------------------------------------------------------------
// Design points of the controls the tests press (the frame is the 1280 x 768 design).
export const kCity01 = { x: 190, y: 610 };  // the first city on the map: the slot page
export const kSpin = { x: 1140, y: 700 };   // SPIN on the slot page

// Installed before the page's own scripts: the start and end of every animation frame the
// program runs, for the tests to count game time by (the host clamps a frame's dt to 0.1 s).
export function timeFrames() {
  window.frameTimes = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((t) => {
    const start = performance.now();
    callback(t);
    if (window.Module && Module.calledRun) window.frameTimes.push([start, performance.now()]);
  });
}

// Waits until the program has run `seconds` of game time from now.
export async function waitGameSeconds(page, seconds) {
  await page.waitForFunction((from, s) => {
    const f = window.frameTimes;
    let t = 0;
    for (let i = Math.max(from, 1); i < f.length; ++i) t += Math.min(0.1, (f[i][0] - f[i - 1][0]) / 1000);
    return t >= s;
  }, { timeout: 0, polling: 50 }, await page.evaluate(() => window.frameTimes.length), seconds);
}

// Opens the game (its first frame drawn) in `page`, which timeFrames() instruments.
export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.frameTimes && window.frameTimes.length > 0,
    { timeout: 120_000, polling: 20 });
}

// From the title to the slot page of city 01.
export async function enterSlot(page) {
  await waitGameSeconds(page, 10);
  await page.mouse.click(kCity01.x, kCity01.y);
  await waitGameSeconds(page, 3);
}

// The saved files of the game's data folder, as the page's file system holds them.
export async function readSaves(page) {
  return page.evaluate(() => {
    const read = (name) => {
      try {
        return FS.readFile(`/saves/${name}`, { encoding: 'utf8' });
      } catch {
        return null;
      }
    };
    return { settings: read('settings.txt'), ledger: read('ledger.txt') };
  });
}

// Every file of the game's data folder as the running game holds it (its memory file system):
// name -> bytes.
export async function readDataFolder(page) {
  const files = await page.evaluate(() => {
    const out = {};
    for (const name of FS.readdir('/saves')) {
      const file = `/saves/${name}`;
      if (FS.isFile(FS.stat(file).mode)) out[name] = Array.from(FS.readFile(file));
    }
    return out;
  });
  return Object.fromEntries(Object.entries(files).map(([n, b]) => [n, Buffer.from(b)]));
}

// A page of the game's origin on which the game does not run, to read the storage with.
export async function openStorageReader(browser, url) {
  const reader = await browser.newPage();
  await reader.goto(`${url}storage-probe`);
  return reader;
}

// Every file of the game's data folder as the browser's storage holds it (the IndexedDB the
// next start loads), read by `page`, a page of the game's origin on which the game does not
// run: name -> bytes. Empty when nothing was stored yet.
export async function readStoredFolder(page) {
  const files = await page.evaluate(async () => {
    const databases = await indexedDB.databases();
    const name = databases.map((d) => d.name).find((n) => n.replace(/\/$/, '') === '/saves');
    if (!name) return {};
    return new Promise((resolve, reject) => {
      const open = indexedDB.open(name);
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const out = {};
        const transaction = db.transaction(['FILE_DATA'], 'readonly');
        const cursor = transaction.objectStore('FILE_DATA').openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (!at) return;
          if (at.value.contents) out[at.key.replace(/^\/saves\//, '')] = Array.from(at.value.contents);
          at.continue();
        };
        transaction.oncomplete = () => {
          db.close();
          resolve(out);
        };
        transaction.onerror = () => reject(transaction.error);
      };
    });
  });
  return Object.fromEntries(Object.entries(files).map(([n, b]) => [n, Buffer.from(b)]));
}

// The coin ledger's entries (game/rules/CoinLedger.h): time, reason, page, amount and the
// balance after it. A file that is not a ledger, or a last line cut short, is a fault: the
// page's storage is written whole or not at all.
export function parseLedger(text) {
  if (text === null || text === '') return [];
  const lines = text.split('\n');
  if (lines[0] !== 'tarvolo-ledger 1') throw new Error(`not a coin ledger: ${lines[0]}`);
  if (lines.at(-1) !== '') throw new Error(`the ledger's last line is cut short: ${lines.at(-1)}`);
  return lines.slice(1, -1).map((line) => {
    const [time, reason, page, amount, balance] = line.split(' ');
    return { line, time: Number(time), reason, page, amount: Number(amount), balance: Number(balance) };
  });
}

// The ledger's entries across its files in a data folder (name -> bytes), oldest first.
export function folderLedger(files) {
  const text = (name) => (files[name] ? files[name].toString('utf8') : null);
  return [...parseLedger(text('ledger.1.txt')), ...parseLedger(text('ledger.txt'))];
}

// What is wrong with a ledger: a balance that is not the one before plus its amount, a spin
// paid twice (two of one kind of win with no spin cost between), a reconcile after the first
// start's. Empty when it is whole.
export function ledgerFaults(entries) {
  const faults = [];
  const wins = new Set(['line-win', 'win-bonus', 'jackpot']);
  let paid = new Set();
  entries.forEach((e, i) => {
    if (![e.time, e.amount, e.balance].every(Number.isFinite)) faults.push(`line ${i + 1} does not read: ${e.line}`);
    if (i > 0 && e.balance !== entries[i - 1].balance + e.amount) {
      faults.push(`line ${i + 1} breaks the chain: ${entries[i - 1].balance} + ${e.amount} is not ${e.balance}`);
    }
    if (e.reason === 'reconcile' && i > 0) faults.push(`line ${i + 1} reconciles: ${e.line}`);
    if (e.reason === 'spin') paid = new Set();
    if (wins.has(e.reason)) {
      if (paid.has(e.reason)) faults.push(`line ${i + 1} pays a spin twice: ${e.line}`);
      paid.add(e.reason);
    }
  });
  return faults;
}
