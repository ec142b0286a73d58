'use strict';
// The browser game as an app, on a phone: it installs, starts offline after one visit, goes quiet
// and still when hidden, survives failed downloads and storage that is missing or broken.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const site = require('./site');

const GAME_FILE = /flagrunner\.[0-9a-f]{12}\.(js|wasm|data)$/;
const PREFS_FILE = '/libsdl/FlagRunner/FlagRunner/prefs.txt';  // SDL's preference folder

const shared = site.withSiteAndBrowser();

// A phone-sized page in a context of its own (its own cache, storage and service worker), or in
// the browser's own profile (fresh for this run), where an app can be installed.
async function phonePage({ expected, ownProfile = false } = {}) {
  const context = ownProfile ? shared.chromium.browser.defaultBrowserContext()
                             : await shared.chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(site.PORTRAIT_PHONE);
  const problems = site.watchProblems(page, expected);
  const warnings = [];
  page.on('console', (m) => { if (m.type() === 'warn' || m.type() === 'warning') warnings.push(m.text()); });
  return { context, page, problems, warnings };
}

const audioState = (page) => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                  Module.SDL2.audioContext.state);

async function startRound(page) {
  await site.tap(page, 'StartButton');
  await site.waitFor(page, 'a round in play', (p) => p.scene === 'Game' && p.game && p.game.playing);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
}

test('the site installs as an app and, after one visit, starts offline', async () => {
  const { page, problems } = await phonePage({ ownProfile: true });
  const requests = [];  // [url, 'start' | 'end'] in the order the browser reports them
  page.on('request', (r) => requests.push([r.url(), 'start']));
  page.on('requestfinished', (r) => requests.push([r.url(), 'end']));
  await page.goto(shared.server.url);
  await site.waitForReady(page);

  const game = requests.filter(([url]) => GAME_FILE.test(url));
  const starts = game.filter(([, kind]) => kind === 'start').map(([url]) => url);
  assert.equal(new Set(starts).size, 3, `three game files: ${starts}`);
  assert.equal(starts.length, 3, `each downloaded once: ${starts}`);
  assert.equal(game.findIndex(([, kind]) => kind === 'end'), 3, 'all three start before any ends');

  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const app = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const sizes = [];
    for (const icon of manifest.icons) {
      const img = new Image();
      img.src = icon.src;
      await img.decode();
      sizes.push(`${img.width} ${icon.purpose}`);
    }
    return {
      manifest, sizes,
      theme: document.querySelector('meta[name=theme-color]')?.content,
      appleIcon: document.querySelector('link[rel=apple-touch-icon]')?.href,
      viewport: document.querySelector('meta[name=viewport]').content,
    };
  });
  assert.equal(app.manifest.display, 'fullscreen');
  assert.deepEqual(app.sizes.sort(), ['192 any', '512 any', '512 maskable']);
  assert.ok(app.theme && app.manifest.theme_color && app.manifest.background_color);
  assert.ok(app.appleIcon.startsWith(shared.server.url), 'apple-touch-icon, relative to the site');
  assert.match(app.viewport, /viewport-fit=cover/);

  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  try {
    await page.reload();
    await site.waitForReady(page);
    assert.equal((await site.probe(page)).scene, 'Start');
    await page.goto(shared.server.url + '?scene=Start');  // arguments in the address still find the page
    await site.waitForReady(page);
  } finally {
    await page.setOfflineMode(false);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// The site as the build lays it out from the same game, with one line of the page changed.
function nextBuild(into) {
  const web = path.join(__dirname, '../../web');
  const pageCopy = fs.mkdtempSync(path.join(os.tmpdir(), 'flagrunner-web-'));
  fs.cpSync(web, pageCopy, { recursive: true });
  fs.appendFileSync(path.join(pageCopy, 'page.js'), "window.flagrunnerBuild = 'next';\n");
  execFileSync('python3', [path.join(web, 'make_site.py'), '--linked', path.join(site.SITE, '../web-link'),
                           '--web', pageCopy, '--icons', path.join(web, 'icons'), '--site', into,
                           '--late', path.join(site.SITE, '../web-late')]);
  fs.rmSync(pageCopy, { recursive: true, force: true });
}

test('a new build replaces the cached site whole, once its cache is complete', async () => {
  const served = fs.mkdtempSync(path.join(os.tmpdir(), 'flagrunner-site-'));
  const next = fs.mkdtempSync(path.join(os.tmpdir(), 'flagrunner-next-'));
  fs.cpSync(site.SITE, served, { recursive: true });
  nextBuild(next);
  const host = await site.serveSite(served);
  const { context, page, problems } = await phonePage();
  const caches = () => page.evaluate(() => caches.keys());
  try {
    await page.goto(host.url);
    await site.waitForReady(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
    const [first] = await caches();

    // The host now has the next build; the page still runs from the cache it has.
    for (const name of fs.readdirSync(served)) fs.rmSync(path.join(served, name));
    fs.cpSync(next, served, { recursive: true });
    await page.reload();
    await site.waitForReady(page);
    assert.equal(await page.evaluate(() => window.flagrunnerBuild), undefined, 'the old build, whole');
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old),
                               { timeout: 10000 }, first);
    await page.reload();
    await site.waitForReady(page);
    assert.equal(await page.evaluate(() => window.flagrunnerBuild), 'next', 'the new build, whole');
    assert.equal((await site.probe(page)).scene, 'Start');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    host.close();
    fs.rmSync(served, { recursive: true, force: true });
    fs.rmSync(next, { recursive: true, force: true });
  }
});

test('a hidden page pauses into the menu and goes silent, and plays again only when resumed',
     async () => {
  const { context, page, problems } = await phonePage();
  await page.goto(shared.server.url);
  await site.waitForReady(page);
  await startRound(page);

  const other = await context.newPage();
  await other.bringToFront();
  assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
  assert.equal(await audioState(page), 'suspended', 'the sound stops at once');
  let p = await site.probe(page);
  assert.equal(p.ui.menuOpen, true, 'the menu opens at once, not on return');
  await site.frames(other, 30);
  assert.equal((await site.probe(page)).ticks, p.ticks, 'no frame runs while hidden');

  await page.bringToFront();
  await site.frames(page, 10);
  p = await site.probe(page);
  assert.equal(p.ui.menuOpen, true);
  assert.equal(await audioState(page), 'suspended', 'nothing plays before the player resumes');
  await site.tap(page, 'ResumeButton');
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
  assert.equal((await site.probe(page)).ui.menuOpen, false);

  // Leaving by focus or by navigation pauses the same way, within the event itself.
  for (const event of ['blur', 'pagehide']) {
    const seen = await page.evaluate((type) => {
      window.dispatchEvent(new Event(type));
      return { audio: Module.SDL2.audioContext.state, paused: Module._flagrunner_is_paused() };
    }, event);
    assert.deepEqual(seen, { audio: 'suspended', paused: 1 }, event);
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await site.tap(page, 'ResumeButton');
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('the game asks the page for full screen and leaves it again', async () => {
  const { context, page } = await phonePage();
  await page.goto(shared.server.url);
  await site.waitForReady(page);
  await page.evaluate(() => Module.flagrunnerRequestFullscreen(true));
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.evaluate(() => Module.flagrunnerRequestFullscreen(false));
  await page.waitForFunction(() => document.fullscreenElement === null);
  await context.close();
});

test('a failed download names the file and offers RETRY, which fetches it and starts the game',
     async () => {
  const failures = [
    ['data', (r) => r.abort('failed'), /flagrunner\.data: network error/],
    ['wasm', (r) => r.respond({ status: 404, body: 'gone' }), /flagrunner\.wasm: HTTP 404/],
  ];
  for (const [kind, fail, message] of failures) {
    const { context, page, problems } = await phonePage({
      expected: (text) => text.includes(`.${kind}`),
    });
    let broken = true;
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      if (broken && r.url().endsWith(`.${kind}`)) fail(r);
      else r.continue();
    });
    await page.goto(shared.server.url);
    await page.waitForSelector('#retry', { visible: true });
    assert.match(await page.$eval('#failure-text', (e) => e.textContent), message);
    const button = await page.$eval('#retry', (e) => e.getBoundingClientRect().toJSON());
    assert.ok(Math.min(button.width, button.height) >= 48, `RETRY is thumb-sized: ${JSON.stringify(button)}`);

    broken = false;
    await page.tap('#retry');
    await site.waitForReady(page);
    assert.equal((await site.probe(page)).scene, 'Start', kind);
    assert.deepEqual(problems, [], kind);
    await context.close();
  }
});

// Writes the high score the way the game stores it, into the in-memory file system.
const writeHighScore = (page, score) => page.evaluate((file, value) => {
  const body = `HighScores=${value}`;
  let h = 2166136261;
  for (const ch of body) h = Math.imul(h ^ ch.charCodeAt(0), 16777619) >>> 0;
  FS.writeFile(file, `${body};${h.toString(16).padStart(8, '0')}\n`);
}, PREFS_FILE, score);

test('without IndexedDB, or when opening it throws, the game starts and plays', async () => {
  const breakages = {
    'no IndexedDB': () => Object.defineProperty(window, 'indexedDB', { get: () => undefined }),
    'open throws': () => {
      IDBFactory.prototype.open = () => { throw new DOMException('blocked', 'SecurityError'); };
    },
  };
  for (const [name, breakage] of Object.entries(breakages)) {
    const { context, page, problems, warnings } = await phonePage();
    await page.evaluateOnNewDocument(breakage);
    await page.goto(shared.server.url);
    await site.waitForReady(page);
    await startRound(page);
    // A save in this visit stays in memory; no error, and one warning in all.
    await writeHighScore(page, 4321);
    await page.evaluate(() => Module.flagrunnerStorage.sync());
    assert.deepEqual(problems, [], name);
    assert.equal(warnings.filter((w) => w.startsWith('flagrunner:')).length, 1, `${name}: ${warnings}`);
    await context.close();
  }
});

test('a save that storage refuses costs no error, and the next one that works stores everything',
     async () => {
  const { context, page, problems, warnings } = await phonePage();
  await page.goto(shared.server.url);
  await site.waitForReady(page);
  const settle = () => page.waitForFunction(() => !Module.flagrunnerStorage.running &&
                                                  !Module.flagrunnerStorage.queued);

  // A full disk, then a browser that throws where it should not: both are failures, not errors.
  await page.evaluate(() => {
    window.realPut = IDBObjectStore.prototype.put;
    window.realTransaction = IDBDatabase.prototype.transaction;
    IDBObjectStore.prototype.put = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await writeHighScore(page, 5000);
  await page.evaluate(() => Module.flagrunnerStorage.sync());
  await settle();
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = window.realPut;
    IDBDatabase.prototype.transaction = function (stores, mode) {
      if (mode === 'readwrite') throw new DOMException('full', 'QuotaExceededError');
      return window.realTransaction.call(this, stores, mode);
    };
  });
  await writeHighScore(page, 6000);
  await page.evaluate(() => { Module.flagrunnerStorage.sync(); Module.flagrunnerStorage.sync(); });
  await settle();
  const failed = await page.evaluate(() => Module.flagrunnerStorage.failures);
  assert.ok(failed >= 2, `the refused saves count as failures: ${failed}`);

  await page.evaluate(() => { IDBDatabase.prototype.transaction = window.realTransaction; });
  await writeHighScore(page, 7000);
  await page.evaluate(() => Module.flagrunnerStorage.sync());
  await page.waitForFunction(() => Module.flagrunnerStorage.idle());
  assert.deepEqual(problems, []);
  assert.equal(warnings.filter((w) => w.startsWith('flagrunner:')).length, 1, String(warnings));

  await page.reload();
  await site.waitForReady(page);
  assert.equal((await site.probe(page)).storedHighScore, 7000, 'the save that worked was kept');
  await context.close();
});
