// Timing tool for the browser game in headless Chromium (not a test: its figures go to
// docs/performance.md). For each of --loads cold loads (a new browser profile each):
// the bytes transferred and the time from navigation to the end of the first frame the
// program drew. Then, in the last load, it opens the slot page (city 01 on the map), timing the
// game's frames of the 3 s from the tap (the page's textures are decoded and converted in them:
// the longest frame and their sum), presses SPIN and times the page's frames mid-spin: the interval between animation frames and the
// time the game's frame took inside it, over --spins spins one after another. The page's clock
// ticks in steps of 0.1 ms, about a third of the game's frame, so that frame is given as a
// median and as the mean of its fastest nine tenths as well (the slowest tenth are the frames
// the process waited for a core on a busy machine).
//
//   node bench.mjs --site DIR --out DIR [--loads 5] [--spins 1] [--shots yes]
import fs from 'node:fs';
import path from 'node:path';
import { kCity01, kSpin, launchBrowser, openGame, openPage, parseArgs, serve, timeFrames, waitGameSeconds } from './harness.mjs';

const args = parseArgs(process.argv.slice(2), ['site', 'out']);
const loads = Number(args.loads ?? 5);
const spins = Number(args.spins ?? 1);
const work = path.join(args.out, 'bench');
fs.rmSync(work, { recursive: true, force: true });

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fastMean = (xs) => {
  const fast = [...xs].sort((a, b) => a - b).slice(0, Math.max(1, Math.floor(xs.length * 0.9)));
  return fast.reduce((sum, x) => sum + x, 0) / fast.length;
};
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

const server = await serve(args.site, path.join(work, 'nginx'));
const first = [];
let spin = null;
let open = null;
try {
  for (let i = 0; i < loads; ++i) {
    const browser = await launchBrowser(path.join(work, `profile-${i}`));
    try {
      const page = await openPage(browser, 1280, 768);
      page.removeAllListeners('console');
      await page.evaluateOnNewDocument(timeFrames);
      await openGame(page, `${server.url}index.html`);
      const load = await page.evaluate(() => {
        const end = window.frameTimes[0][1];
        const entries = [performance.getEntriesByType('navigation')[0],
          ...performance.getEntriesByType('resource')].filter((e) => e.startTime < end);
        return { ms: end, bytes: entries.reduce((sum, e) => sum + e.transferSize, 0),
                 files: entries.map((e) => `${e.name.split('/').pop()} ${e.transferSize}`) };
      });
      first.push(load);
      console.log(`load ${i + 1}: first frame after ${load.ms.toFixed(0)} ms, ${(load.bytes / 1e6).toFixed(2)} MB (${load.files.join(', ')})`);
      if (i + 1 < loads) continue;
      await waitGameSeconds(page, 10);
      const onMap = await page.evaluate(() => window.frameTimes.length);
      await page.mouse.click(kCity01.x, kCity01.y);
      await waitGameSeconds(page, 3);
      const opening = (await page.evaluate((from) => window.frameTimes.slice(from), onMap)).map((f) => f[1] - f[0]);
      open = { longest: Math.max(...opening), total: opening.reduce((sum, x) => sum + x, 0) };
      if (args.shots) await page.screenshot({ path: path.join(work, 'slot.png') });
      const intervals = [], work_ = [];
      for (let s = 0; s < spins; ++s) {
        // The reels of the spin before have stopped and its wins have been counted.
        if (s > 0) await waitGameSeconds(page, 4);
        const before = await page.evaluate(() => window.frameTimes.length);
        await page.mouse.click(kSpin.x, kSpin.y);
        await waitGameSeconds(page, 1.5);
        if (args.shots && s === 0) await page.screenshot({ path: path.join(work, 'spin.png') });
        const frames = await page.evaluate((from) => window.frameTimes.slice(from), before + 10);
        intervals.push(...frames.slice(1).map((f, k) => f[0] - frames[k][0]));
        work_.push(...frames.map((f) => f[1] - f[0]));
      }
      spin = { frames: work_.length, interval: median(intervals), interval99: percentile(intervals, 0.99),
               work: median(work_), workFast: fastMean(work_), work99: percentile(work_, 0.99) };
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.stop();
}
console.log(`first frame: median ${median(first.map((l) => l.ms)).toFixed(0)} ms over ${loads} cold loads, ` +
  `${(median(first.map((l) => l.bytes)) / 1e6).toFixed(2)} MB transferred before it`);
if (open) console.log(`slot page opening: longest frame ${open.longest.toFixed(1)} ms, the game's frames ${open.total.toFixed(0)} ms in all`);
if (spin) {
  console.log(`mid-spin: ${spin.frames} frames of ${spins} spins, interval median ${spin.interval.toFixed(1)} ms (99th ${spin.interval99.toFixed(1)}), ` +
    `the game's frame median ${spin.work.toFixed(1)} ms, mean of the fastest 90% ${spin.workFast.toFixed(2)} (99th ${spin.work99.toFixed(1)})`);
}
