'use strict';
// What the browser tests share: the built site served by web/serve.py (as scripts/web-serve.sh
// serves it, from a folder of its own so that every URL must be relative), Debian's Chromium
// started headless with a fresh profile, and the game's read-only probes.
//
//   FLAGRUNNER_WEB_SITE   the built site (default: build/web/site)
//   FLAGRUNNER_WEB_SHOTS  where screenshots go (default: beside the site, screenshots/)
//   CHROMIUM              the browser (default: /usr/bin/chromium)

const assert = require('node:assert/strict');
const { before, after } = require('node:test');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const puppeteer = require('puppeteer-core');

const SITE = path.resolve(process.env.FLAGRUNNER_WEB_SITE || path.join(__dirname, '../../build/web/site'));
const SHOTS = path.resolve(process.env.FLAGRUNNER_WEB_SHOTS || path.join(SITE, '../screenshots'));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const SERVER = path.join(__dirname, '../../web/serve.py');
const BASE = '/games/flagrunner/';
const READY_TIMEOUT_MS = 30000;
const WAIT_TIMEOUT_MS = 20000;
const POLL_MS = 25;

// The phones the game is made for, in both orientations.
const PORTRAIT_PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const LANDSCAPE_PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Serves the site (or another folder laid out like it) under BASE on a free port of 127.0.0.1.
async function serveSite(dir = SITE) {
  assert.ok(fs.existsSync(path.join(dir, 'index.html')), `no build in ${dir}`);
  const child = spawn('python3', [SERVER, '--site', dir, '--port', '0', '--base', BASE, '--quiet'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((resolve, reject) => {
    readline.createInterface({ input: child.stdout }).once('line', resolve);
    child.once('exit', (code) => reject(new Error(`web/serve.py exited with ${code}`)));
  });
  const url = line.split(' ')[1];
  return { url, origin: new URL(url).origin, close: () => child.kill() };
}

async function launchBrowser() {
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'flagrunner-chromium-'));
  const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                '--autoplay-policy=user-gesture-required', `--user-data-dir=${profileDir}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profileDir, { recursive: true, force: true });
    },
  };
}

// The site served and a browser started before a test file's tests, both stopped after them.
function withSiteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await serveSite();
    shared.chromium = await launchBrowser();
  });
  after(async () => {
    if (shared.chromium) await shared.chromium.close();
    if (shared.server) shared.server.close();
  });
  return shared;
}

// Chromium's note on SDL's touch handlers when a touch goes on while the page is entering or
// leaving full screen (START asks for it, hiding the tab leaves it): the touch reaches the game
// all the same.
const FULLSCREEN_TOUCH_NOTE =
  /^console: Ignored attempt to cancel a touch(start|move|end) event with cancelable=false/;

// Collects what would be a fault on any page: console errors, uncaught errors, failed requests
// and error responses. `expected(text)` lets a test name the failures it provokes.
function watchProblems(page, expected = () => false) {
  const problems = [];
  const note = (text) => { if (!expected(text) && !FULLSCREEN_TOUCH_NOTE.test(text)) problems.push(text); };
  page.on('console', (m) => {
    if (m.type() === 'error') note(`console: ${m.text()} ${m.location()?.url || ''}`.trim());
  });
  page.on('pageerror', (e) => note(`page: ${e.message}`));
  page.on('requestfailed', (r) => note(`request: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => { if (r.status() >= 400) note(`response: ${r.status()} ${r.url()}`); });
  return problems;
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits for the game's ready line (its first frame drawn); returns ms from navigation.
async function waitForReady(page, timeout = READY_TIMEOUT_MS) {
  await page.waitForFunction(() => window.flagrunnerReadyAt !== undefined, { timeout });
  return page.evaluate(() => window.flagrunnerReadyAt);
}

const call = (page, name, ...args) => page.evaluate((n, a) => {
  if (typeof Module['_' + n] !== 'function') return null;
  const text = Module.ccall(n, 'string', a.map(() => 'string'), a);
  return JSON.parse(text);
}, name, args);

const probe = (page) => call(page, 'flagrunner_probe');
const widget = (page, name) => call(page, 'flagrunner_probe_widget', name);
// The layout report (as flagrunner --layout-report writes it), and in short: the screen, the
// maze view and the targets in CSS px, each target "active" when a press at its centre reaches it.
const layoutReport = (page) => call(page, 'flagrunner_probe_layout');
const layout = async (page) => {
  const r = await layoutReport(page);
  if (!r) return r;
  const flat = (t) => ({ name: t.name, ...t.css, active: t.reachable });
  return {
    orientation: r.orientation,
    screen: { w: r.screen.css.w, h: r.screen.css.h },
    mazeView: r.mazeView ? r.mazeView.css : null,
    targets: r.targets.map(flat),
    zones: r.zones.map(flat),
    report: r,
  };
};

async function waitFor(page, what, predicate, timeout = WAIT_TIMEOUT_MS) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    last = await probe(page);
    if (last && predicate(last)) return last;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; last probe: ${JSON.stringify(last)}`);
    await pause(POLL_MS);
  }
}

const centre = (r) => ({ x: r.x + r.w / 2, y: r.y + r.h / 2 });

async function tap(page, name) {
  const r = await widget(page, name);
  assert.ok(r && r.active, `widget ${name} is not on screen: ${JSON.stringify(r)}`);
  const c = centre(r);
  await page.touchscreen.tap(c.x, c.y);
}

// Lets the page draw `count` frames: a wait counted in the page's own frames, not in time.
const frames = (page, count) => page.evaluate((n) => new Promise((resolve) => {
  const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
  requestAnimationFrame(step);
}), count);

// --- Finding the way in the maze --------------------------------------------------------------

const DIRS = { right: [1, 0], left: [-1, 0], up: [0, 1], down: [0, -1] };

const maze = (page) => call(page, 'flagrunner_probe_maze');

function freeCells(m) {
  const free = new Set();
  m.rows.forEach((row, r) => {
    for (let c = 0; c < row.length; ++c) if (row[c] === '.') free.add(`${m.left + c},${m.bottom + r}`);
  });
  return free;
}

// The first step (a direction name) of a shortest way from `from` to any flag, keeping clear of
// red cars and rocks where it can; null when there is none.
function stepTowardFlag(free, from, p) {
  const key = (x, y) => `${x},${y}`;
  const flags = new Set(p.flags.map(([x, y]) => key(Math.round(x), Math.round(y))));
  const rocks = new Set(p.rocks.map(([x, y]) => key(Math.round(x), Math.round(y))));
  const danger = new Set();
  for (const [x, y] of p.redCars) {
    for (let dx = -1; dx <= 1; ++dx) for (let dy = -1; dy <= 1; ++dy) danger.add(key(Math.round(x) + dx, Math.round(y) + dy));
  }
  for (const avoid of [danger, new Set()]) {
    const first = new Map([[key(from.x, from.y), null]]);
    const queue = [from];
    while (queue.length) {
      const at = queue.shift();
      const k = key(at.x, at.y);
      if (flags.has(k) && first.get(k)) return first.get(k);
      for (const [name, [dx, dy]] of Object.entries(DIRS)) {
        const n = { x: at.x + dx, y: at.y + dy };
        const nk = key(n.x, n.y);
        if (!free.has(nk) || first.has(nk) || rocks.has(nk) || avoid.has(nk)) continue;
        first.set(nk, first.get(k) || name);
        queue.push(n);
      }
    }
  }
  return null;
}

async function screenshot(page, name) {
  fs.mkdirSync(SHOTS, { recursive: true });
  const png = await page.screenshot({ type: 'png' });
  fs.writeFileSync(path.join(SHOTS, name), png);
  return png;
}

module.exports = {
  SITE, SHOTS, BASE, READY_TIMEOUT_MS, POLL_MS, PORTRAIT_PHONE, LANDSCAPE_PHONE,
  serveSite, launchBrowser, withSiteAndBrowser, watchProblems, pause, waitForReady, probe, widget, layout, waitFor,
  centre, tap, frames, screenshot, DIRS, maze, freeCells, stepTowardFlag,
};
