// Two tabs of one browser on the game: the second waits, saying why, while the first plays;
// when the first closes, the second starts on what the first saved, the ledger whole.
//
//   node two-tabs.mjs --site DIR --out DIR
import fs from 'node:fs';
import path from 'node:path';
import {
  enterSlot, kSpin, launchBrowser, ledgerFaults, openGame, openPage, parseArgs, parseLedger,
  readSaves, runTest, serve, timeFrames, waitGameSeconds,
} from './harness.mjs';

const status = (page) => page.evaluate(() => document.getElementById('status').textContent);
const started = (page) => page.evaluate(() => Boolean(window.Module && Module.calledRun));

runTest(async () => {
  const args = parseArgs(process.argv.slice(2), ['site', 'out']);
  const work = path.join(args.out, 'two-tabs');
  fs.rmSync(work, { recursive: true, force: true });
  const server = await serve(args.site, path.join(work, 'nginx'));
  const browser = await launchBrowser(path.join(work, 'profile'));
  try {
    const first = await openPage(browser, 1280, 768);
    await first.evaluateOnNewDocument(timeFrames);
    await openGame(first, `${server.url}index.html`);
    await enterSlot(first);

    const second = await openPage(browser, 1280, 768);
    await second.evaluateOnNewDocument(timeFrames);
    await second.goto(`${server.url}index.html`);
    // The first plays on, a spin to its end, while the second waits. A tab in the background
    // gets no animation frames: the one that plays is brought to the front.
    await first.bringToFront();
    await first.mouse.click(kSpin.x, kSpin.y);
    await waitGameSeconds(first, 8);
    const waiting = await status(second);
    if (!/already open in another tab/.test(waiting)) throw new Error(`the second tab says "${waiting}"`);
    if (await started(second)) throw new Error('the second tab started the game beside the first');
    const saved = await readSaves(first);
    const entries = parseLedger(saved.ledger);
    if (!entries.some((e) => e.reason === 'spin')) throw new Error('the first tab\'s spin is not in its ledger');

    await first.close();
    await second.bringToFront();
    await second.waitForFunction(() => window.frameTimes && window.frameTimes.length > 0,
      { timeout: 120_000, polling: 50 });
    await waitGameSeconds(second, 2);
    const loaded = await readSaves(second);
    if (loaded.settings !== saved.settings) throw new Error('the second tab loaded another settings file than the first saved');
    const after = parseLedger(loaded.ledger);
    const faults = ledgerFaults(after);
    if (after.slice(0, entries.length).map((e) => e.line).join('\n') !== entries.map((e) => e.line).join('\n')) {
      faults.push('the second tab\'s ledger does not begin with the first\'s');
    }
    if (faults.length > 0) throw new Error(faults.join('\n'));
    console.log(`the second tab waited ("${waiting}") and started on the first's ${entries.length} ledger entries, balance ${entries.at(-1).balance}`);
  } finally {
    await browser.close();
    await server.stop();
  }
});
