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
// outlives, and none of its own network traffic.
export async function launchBrowser(profile) {
  fs.rmSync(profile, { recursive: true, force: true });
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

// Runs `main` and ends the process with its outcome: 0, or 1 with the reason.
export function runTest(main) {
  main().then(() => process.exit(0), (e) => {
    console.error(`FAILED: ${e.stack || e}`);
    process.exit(1);
  });
}
