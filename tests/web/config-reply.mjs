// The deployment's configuration endpoint (tools/run-web.sh): a page of the game's origin posts
// the game's form to the other origin and reads the reply file back, as the game's fetch does,
// and what the endpoint must refuse it refuses.
//
//   node config-reply.mjs --site DIR --reply FILE --out DIR
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser, openPage, parseArgs, runTest, serve } from './harness.mjs';

function check(what, actual, expected) {
  if (actual !== expected) throw new Error(`${what}: ${JSON.stringify(actual)}, not ${JSON.stringify(expected)}`);
}

runTest(async () => {
  const args = parseArgs(process.argv.slice(2), ['site', 'reply', 'out']);
  const work = path.join(args.out, 'config-reply');
  fs.rmSync(work, { recursive: true, force: true });
  const server = await serve(args.site, path.join(work, 'nginx'), { reply: args.reply });
  const browser = await launchBrowser(path.join(work, 'profile'));
  try {
    const page = await openPage(browser, 640, 480);
    await page.goto(`${server.url}no-such-page`);  // a page of the game's origin
    const read = await page.evaluate(async (url) => {
      const r = await fetch(url, { method: 'POST', body: 'app_id=x&device_id=y',
        headers: { 'Content-Type': 'application/x-www-form-urlencoded' } });
      return { status: r.status, body: await r.text() };
    }, server.configUrl);
    check('the reply read across origins', read.body, fs.readFileSync(args.reply, 'utf8'));
    check('its status', read.status, 200);

    // A request with a preflight (another content type) is let through too.
    const preflighted = await page.evaluate(async (url) => {
      const r = await fetch(url, { method: 'POST', body: '{}', headers: { 'Content-Type': 'application/json' } });
      return r.status;
    }, server.configUrl);
    check('a preflighted POST', preflighted, 200);

    const cases = [
      { method: 'GET', status: 403 },
      { method: 'PUT', status: 403 },
      { method: 'POST', path: '/reply', status: 404 },
      { method: 'POST', path: '/', status: 404 },
      { method: 'POST', body: 'x'.repeat(32 * 1024), status: 413 },
    ];
    for (const c of cases) {
      const url = new URL(c.path ?? '/config', server.configUrl);
      const r = await fetch(url, { method: c.method, body: c.method === 'GET' ? undefined : (c.body ?? 'a=b') });
      check(`${c.method} ${url.pathname}${c.body ? ' with a large body' : ''}`, r.status, c.status);
    }
    console.log('the configuration reply is served across origins; other requests are refused');
  } finally {
    await browser.close();
    await server.stop();
  }
});
