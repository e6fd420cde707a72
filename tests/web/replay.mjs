// A recorded session replays in headless Chromium as recorded, and its last frame there is
// the desktop program's last frame of the same log, within a tolerance per channel (WebGL on
// SwiftShader rounds blending and filtering a little differently from Mesa's rasteriser).
//
//   node replay.mjs --site DIR --log FILE --tarvolo PROGRAM --out DIR [--tolerance 8]
//
// The desktop program replays the log headless for the reference frame; the page replays it
// from the site (index.html?replay=...), and both must say the session ended as recorded.
// A frame that differs leaves FAILED-<log>.png (the browser's) and NATIVE-<log>.png in --out.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { compareFrames, launchBrowser, openPage, parseArgs, readPng, runTest, serve } from './harness.mjs';

runTest(async () => {
  const args = parseArgs(process.argv.slice(2), ['site', 'log', 'tarvolo', 'out']);
  const tolerance = Number(args.tolerance ?? 8);
  const name = path.basename(args.log, path.extname(args.log));
  const work = path.join(args.out, name);
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });

  // The desktop program's replay runs beside the browser's.
  const nativeFrame = path.join(work, 'native.png');
  const nativeReplay = new Promise((resolve, reject) => {
    const program = spawn(args.tarvolo, ['--headless', '--replay', args.log, '--screenshot', nativeFrame,
      '--data-dir', path.join(work, 'native-data')], { stdio: 'inherit' });
    program.once('error', reject);
    program.once('exit', (code) => (code === 0 ? resolve()
      : reject(new Error(`the desktop program's replay failed (exit ${code})`))));
  });

  // The log is served beside the game, as a player's own would be.
  const site = path.join(work, 'site');
  fs.mkdirSync(site);
  for (const file of fs.readdirSync(args.site)) {
    fs.symlinkSync(path.resolve(args.site, file), path.join(site, file));
  }
  fs.copyFileSync(args.log, path.join(site, 'session.log'));

  const server = await serve(site, path.join(work, 'nginx'));
  const browser = await launchBrowser(path.join(work, 'profile'));
  try {
    const page = await openPage(browser, 1280, 768);
    const started = Date.now();
    await page.goto(`${server.url}index.html?replay=session.log`);
    await page.waitForFunction(() => window.Module && Module.replayResult, { timeout: 0, polling: 500 });
    const result = await page.evaluate(() => {
      const r = Module.replayResult;
      return { matched: r.matched, frames: r.frames, message: r.message,
               screenshot: r.screenshot ? Array.from(r.screenshot) : null };
    });
    console.log(`browser: ${result.frames} frames in ${((Date.now() - started) / 1000).toFixed(1)} s: ${result.message}`);
    if (!result.matched) throw new Error(`the browser's replay did not match: ${result.message}`);
    if (!result.screenshot) throw new Error('the browser drew no frame');
    await nativeReplay;
    const native = readPng(fs.readFileSync(nativeFrame));
    const shot = Buffer.from(result.screenshot);
    const { maxDiff, over } = compareFrames(readPng(shot), native, tolerance);
    console.log(`last frame: largest difference ${maxDiff} levels, ${over} pixels over ${tolerance}`);
    if (over > 0) {
      fs.writeFileSync(path.join(args.out, `FAILED-${name}.png`), shot);
      fs.copyFileSync(nativeFrame, path.join(args.out, `NATIVE-${name}.png`));
      throw new Error(`the browser's last frame differs from the native one by up to ${maxDiff} levels`);
    }
  } finally {
    await nativeReplay.catch(() => {});
    await browser.close();
    await server.stop();
  }
});
