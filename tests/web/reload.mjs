// A reload of the page in the middle of a spin settles that spin once: the page that comes back
// finds the spin's cost in the coin ledger once and its win at most once, the ledger chained
// whole with no reconcile (the record and the ledger reached IndexedDB together), and the
// ledger of before the reload kept as it was.
//
//   node reload.mjs --site DIR --out DIR
import fs from 'node:fs';
import path from 'node:path';
import {
  enterSlot, kSpin, launchBrowser, ledgerFaults, openGame, openPage, parseArgs, parseLedger,
  readSaves, runTest, serve, timeFrames, waitGameSeconds,
} from './harness.mjs';

// Game seconds after SPIN: the reels just started, turning, stopping one by one, and stopped
// with the win counted up.
const kReloadsAt = [0.2, 1.5, 3.0, 6.0];

runTest(async () => {
  const args = parseArgs(process.argv.slice(2), ['site', 'out']);
  const work = path.join(args.out, 'reload');
  fs.rmSync(work, { recursive: true, force: true });
  const server = await serve(args.site, path.join(work, 'nginx'));
  const failures = [];
  try {
    for (const at of kReloadsAt) {
      // A browser of its own for each case: a new player's saves.
      const browser = await launchBrowser(path.join(work, `profile-${at}`));
      try {
        const page = await openPage(browser, 1280, 768);
        await page.evaluateOnNewDocument(timeFrames);
        await openGame(page, `${server.url}index.html`);
        await enterSlot(page);
        const before = parseLedger((await readSaves(page)).ledger);
        await page.mouse.click(kSpin.x, kSpin.y);
        await waitGameSeconds(page, at);
        const atReload = parseLedger((await readSaves(page)).ledger);
        await page.reload();
        await page.waitForFunction(() => window.frameTimes && window.frameTimes.length > 0,
          { timeout: 120_000, polling: 20 });
        // The interrupted spin is settled at the load; give it time to show and save.
        await waitGameSeconds(page, 3);
        const after = parseLedger((await readSaves(page)).ledger);
        const faults = ledgerFaults(after);
        const spins = after.filter((e) => e.reason === 'spin').length - before.filter((e) => e.reason === 'spin').length;
        if (spins !== 1) faults.push(`${spins} spin costs in the ledger after one spin`);
        const kept = after.slice(0, before.length).map((e) => e.line).join('\n');
        if (kept !== before.map((e) => e.line).join('\n')) faults.push('the ledger of before the spin changed');
        const news = after.slice(before.length).map((e) => `${e.reason} ${e.amount}`).join(', ');
        console.log(`reload ${at} s after SPIN: ${atReload.length - before.length} entries before it, ` +
          `${after.length - before.length} after (${news}), balance ${after.at(-1)?.balance}`);
        for (const f of faults) failures.push(`reload ${at} s after SPIN: ${f}`);
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.stop();
  }
  if (failures.length > 0) throw new Error(failures.join('\n'));
});
