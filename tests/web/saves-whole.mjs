// Storage never holds a save's record without its ledger line, even when the page's frames go
// on while IndexedDB is slow to answer: here every read of IndexedDB's file list is made to
// take 400 ms, a bet change (a record saved alone) starts a sync, and a spin (its record and its
// ledger line) follows within that sync. A page of the same origin reads IndexedDB meanwhile,
// as the next start would find it after a kill; it must never find the spin's record with the
// ledger of before the spin.
//
//   node saves-whole.mjs --site DIR --out DIR
import fs from 'node:fs';
import path from 'node:path';
import {
  enterSlot, folderLedger, kSpin, launchBrowser, openGame, openPage, openStorageReader, parseArgs,
  readDataFolder, readStoredFolder, runTest, serve, timeFrames, waitGameSeconds,
} from './harness.mjs';

const kBet = { x: 240, y: 700 };  // BET on the slot page

// Installed before the game's scripts: the last answer of a key cursor (the end of a file list)
// comes 400 ms late. The answers before it are not delayed, so the cursor's transaction stays
// alive.
function slowFileLists() {
  const open = IDBIndex.prototype.openKeyCursor;
  IDBIndex.prototype.openKeyCursor = function (...args) {
    const request = open.apply(this, args);
    let handler = null;
    request.addEventListener('success', () => {
      if (!handler) return;
      const cursor = request.result;
      if (cursor) handler.call(request, { target: request });
      else setTimeout(() => handler.call(request, { target: { result: null } }), 400);
    });
    Object.defineProperty(request, 'onsuccess', { set: (f) => { handler = f; }, get: () => handler });
    return request;
  };
}

const spinsIn = (files) => folderLedger(files).filter((e) => e.reason === 'spin').length;

runTest(async () => {
  const args = parseArgs(process.argv.slice(2), ['site', 'out']);
  const work = path.join(args.out, 'saves-whole');
  fs.rmSync(work, { recursive: true, force: true });
  const server = await serve(args.site, path.join(work, 'nginx'));
  const browser = await launchBrowser(path.join(work, 'profile'));
  try {
    // Opened before the game: a page the game runs on is not left hidden behind it.
    const probe = await openStorageReader(browser, server.url);
    const page = await openPage(browser, 1280, 768);
    await page.evaluateOnNewDocument(timeFrames);
    await page.evaluateOnNewDocument(slowFileLists);
    await openGame(page, `${server.url}index.html`);
    await enterSlot(page);
    await waitGameSeconds(page, 1);

    await page.mouse.click(kBet.x, kBet.y);
    await waitGameSeconds(page, 0.1);
    await page.mouse.click(kSpin.x, kSpin.y);
    await waitGameSeconds(page, 0.1);
    const played = await readDataFolder(page);
    if (spinsIn(played) !== 1) throw new Error('the spin did not start');

    // Until storage has the spin whole, or the reels stop (the next saves).
    let torn = 0, reads = 0, whole = false;
    for (const end = Date.now() + 3000; Date.now() < end && !whole;) {
      const stored = await readStoredFolder(probe);
      ++reads;
      const spinRecord = stored['settings.txt']?.equals(played['settings.txt']);
      if (spinRecord && spinsIn(stored) === 0) ++torn;
      whole = spinRecord && spinsIn(stored) === 1;
    }
    console.log(`${reads} reads of storage: ${torn} with the spin's record and no spin in the ledger`);
    if (torn > 0) throw new Error(`storage held the spin's record without its ledger line in ${torn} reads`);
    if (!whole) throw new Error('storage did not get the spin within 3 s');
  } finally {
    await browser.close();
    await server.stop();
  }
});
