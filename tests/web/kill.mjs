// The browser killed in the middle of play, again and again on one profile: every purchase the
// player was thanked for and every spin whose reels stopped before the kill are in the storage
// the next start loads, none is paid twice, and every start loads what storage held with a
// pending payout settled once (killtest --rounds judges the folders: tools/killtest).
//
// Each round starts Chromium on the profile the last kill left, reads what IndexedDB holds
// from a page of the game's origin before the game runs ("stored"), opens the game and reads
// its data folder once it has loaded ("loaded"), then plays: a purchase round buys one to
// three coin packs in the coin store and is killed at a random moment of its last purchase,
// around the credit and its save; a spin round spins and is killed at a random moment of the
// spin, from the reels' start to the flight of the won coins. The kill is SIGKILL to every
// process of the browser.
//
//   node kill.mjs --site DIR --out DIR --killtest PATH [--kills N] [--chains C] [--seed S]
//
// N kills (30) in C chains (2) side by side, each a browser and a profile of its own.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  folderLedger, kCity01, kSpin, killBrowser, launchBrowser, openGame, openPage,
  openStorageReader, parseArgs, readDataFolder, readStoredFolder, runTest, serve, timeFrames, waitGameSeconds,
} from './harness.mjs';

// Design points: the store's button beside the coins on the map, and its six packs.
const kMapStore = { x: 292, y: 60 };
const kPacks = [[383, 365], [638, 365], [893, 365], [383, 570], [638, 570], [893, 570]];
// The reels stop this long after SPIN (the slot page's spin time) and show the outcome.
const kReelsStopped = 5.3;
const kThanks = '] Thank you.';
// The OK of a box with one button, and the rate prompt's "Later".
const kBoxOk = { x: 640, y: 414 };
const kRateLater = { x: 778, y: 465 };
const kRatePrompt = '] Enjoying Tarvolo?';

// A small deterministic generator, so that a failing seed plays the same rounds again.
function generator(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function writeFolder(dir, files) {
  fs.mkdirSync(dir, { recursive: true });
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
}

function count(entries, reason) {
  return entries.filter((e) => e.reason === reason).length;
}

// Waits up to `ms` of wall time, or until `done()`.
async function waitFor(done, ms) {
  for (const end = Date.now() + ms; Date.now() < end && !done();) {
    await new Promise((r) => setTimeout(r, 10));
  }
  return done();
}

async function purchaseRound(page, random, told, thanked, dir) {
  await page.mouse.click(kMapStore.x, kMapStore.y);
  await waitGameSeconds(page, 1.5);
  const purchases = 1 + Math.floor(random() * 3);
  for (let i = 0; i < purchases; ++i) {
    const [x, y] = kPacks[Math.floor(random() * kPacks.length)];
    const before = thanked();
    await page.mouse.click(x, y);
    ++told.purchases;
    if (i + 1 === purchases) {
      // The kill: within the frames of the credit, its save, and the thanks.
      // Most kills fall in the first frames, before storage has the credit.
      await new Promise((r) => setTimeout(r, Math.floor(random() * random() * 300)));
      return `purchase ${i + 1} of ${purchases}`;
    }
    if (!(await waitFor(() => thanked() > before, 20_000))) {
      await page.screenshot({ path: path.join(dir, 'not-thanked.png') });
      throw new Error(`a purchase was not thanked (${dir})`);
    }
    // The box is drawn from the frame after the thanks; the player reads it, then answers with
    // a tap on OK or with Return.
    await waitGameSeconds(page, 0.3);
    if (i % 2 === 0) await page.mouse.click(kBoxOk.x, kBoxOk.y);
    else await page.keyboard.press('Enter');
    await waitGameSeconds(page, 0.5);
  }
  return '';
}

async function spinRound(page, random, told, loaded, dir, prompted) {
  await page.mouse.click(kCity01.x, kCity01.y);
  await waitGameSeconds(page, 3);
  // The slot page asks now and then for a rating; the player answers later.
  if (prompted()) {
    await page.mouse.click(kRateLater.x, kRateLater.y);
    await waitGameSeconds(page, 0.5);
  }
  // Half the kills before the reels stop, half after: the win shown, its coins in flight.
  const at = Math.round(10 * (random() < 0.5 ? random() * kReelsStopped : kReelsStopped + random() * 2.2)) / 10;
  await page.mouse.click(kSpin.x, kSpin.y);
  await waitGameSeconds(page, at);
  // Whether the spin started: its cost is in the game's ledger (the page may have had a box up).
  const started = count(folderLedger(await readDataFolder(page)), 'spin') > count(folderLedger(loaded), 'spin');
  if (started) ++told.spins;
  else await page.screenshot({ path: path.join(dir, 'not-started.png') });
  if (started && at >= kReelsStopped) ++told.spinsShown;
  return `spin killed ${at} s after SPIN${started ? '' : ' (it did not start)'}`;
}

const roundDir = (chain, r) => path.join(chain, `round-${String(r).padStart(3, '0')}`);

function readFolder(dir) {
  return Object.fromEntries(fs.readdirSync(dir).map((n) => [n, fs.readFileSync(path.join(dir, n))]));
}

// One chain: `kills` rounds on one profile, each killed, and a last start after the last kill.
// Returns what each killed round told the player.
async function runChain(server, chain, kills, random, log) {
  const profile = path.join(chain, 'profile');
  const tolds = [];
  for (let r = 0; r <= kills; ++r) {
    const dir = roundDir(path.join(chain, 'rounds'), r);
    const browser = await launchBrowser(profile, { keep: r > 0 });
    let killed = false;
    try {
      const probe = await openStorageReader(browser, server.url);
      writeFolder(path.join(dir, 'stored'), await readStoredFolder(probe));
      await probe.close();

      const page = await openPage(browser, 1280, 768);
      let thanks = 0, prompts = 0;
      page.on('console', (m) => {
        if (m.text().includes(kThanks)) ++thanks;
        if (m.text().includes(kRatePrompt)) ++prompts;
      });
      await page.evaluateOnNewDocument(timeFrames);
      await openGame(page, `${server.url}index.html`);
      // The title, then the map; whatever the load settled is saved by then.
      await waitGameSeconds(page, 7);
      const loaded = await readDataFolder(page);
      writeFolder(path.join(dir, 'loaded'), loaded);
      if (r === kills) break;

      const told = { round: r, purchases: 0, spins: 0, spinsShown: 0, thanked: 0 };
      const what = r % 2 === 0
        ? await purchaseRound(page, random, told, () => thanks, dir)
        : await spinRound(page, random, told, loaded, dir, () => prompts > 0);
      // Told over the console before the kill: messages in flight at the kill are not counted,
      // which only ever counts less than the player saw.
      told.thanked = thanks;
      await killBrowser(browser);
      killed = true;
      log(`round ${r}: ${what}; thanked ${told.thanked}, spins shown ${told.spinsShown}`);
      tolds.push(told);
    } finally {
      if (!killed) await browser.close();
    }
  }
  return tolds;
}

// What each round told the player is in the storage the next round found, once.
function toldFaults(chain, tolds) {
  const faults = [];
  for (const told of tolds) {
    const rounds = path.join(chain, 'rounds');
    const from = folderLedger(readFolder(path.join(roundDir(rounds, told.round), 'loaded')));
    const kept = folderLedger(readFolder(path.join(roundDir(rounds, told.round + 1), 'stored'))).slice(from.length);
    const packs = count(kept, 'coin-pack');
    const spins = count(kept, 'spin');
    const where = `${path.basename(chain)} round ${told.round}`;
    if (packs < told.thanked) faults.push(`${where}: thanked for ${told.thanked} purchases, ${packs} kept`);
    if (packs > told.purchases) faults.push(`${where}: ${told.purchases} purchases, ${packs} credited`);
    if (spins < told.spinsShown) faults.push(`${where}: ${told.spinsShown} spins shown, ${spins} kept`);
    if (spins > told.spins) faults.push(`${where}: ${told.spins} spins played, ${spins} kept`);
  }
  return faults;
}

runTest(async () => {
  const args = parseArgs(process.argv.slice(2), ['site', 'out', 'killtest']);
  const kills = Number(args.kills ?? 30);
  const chains = Number(args.chains ?? 2);
  const seed = Number(args.seed ?? 1);
  const work = path.join(args.out, 'kill');
  fs.rmSync(work, { recursive: true, force: true });
  const server = await serve(args.site, path.join(work, 'nginx'));
  const failures = [];
  const all = [];
  try {
    // Chains side by side, each with a browser, a profile and a share of the kills of its own.
    await Promise.all(Array.from({ length: chains }, async (_, c) => {
      const chain = path.join(work, `chain-${c}`);
      const share = Math.floor(kills / chains) + (c < kills % chains ? 1 : 0);
      const tolds = await runChain(server, chain, share, generator(seed * 7919 + c),
        (line) => console.log(`chain ${c} ${line}`));
      failures.push(...toldFaults(chain, tolds));
      try {
        console.log(`chain ${c}: ` +
          execFileSync(args.killtest, ['--rounds', path.join(chain, 'rounds')], { encoding: 'utf8' }).trim());
      } catch (e) {
        failures.push(`chain ${c}: killtest --rounds: ${(e.stdout || e.message).trim()}`);
      }
      all.push(...tolds);
    }));
  } finally {
    await server.stop();
  }
  const sum = (k) => all.reduce((a, t) => a + t[k], 0);
  console.log(`${all.length} kills: ${sum('purchases')} purchases, ${sum('thanked')} thanked before ` +
    `the kill; ${sum('spins')} spins, ${sum('spinsShown')} of them shown`);
  if (failures.length > 0) throw new Error(failures.join('\n'));
}, 1140);
