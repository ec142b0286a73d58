'use strict';
// The world leaderboard from the browser: a real flagrunner-server on a loopback port, with a
// SQLite data folder of its own, serves the browser build's site and the scores API, seeded with
// games the desktop game recorded. The title shows the world's top 10; an offline device's
// score waits in its queue and arrives once the device is online; a listed game is watched from
// the leaderboard page.
//
//   FLAGRUNNER_RELEASE_BUILD  the desktop build with flagrunner and flagrunner-server
//                             (default: build/release)

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const site = require('./site');

const RELEASE = path.resolve(process.env.FLAGRUNNER_RELEASE_BUILD ||
                             path.join(__dirname, '../../build/release'));
const ASSETS = path.join(__dirname, '../../assets');
const START_TIMEOUT_MS = 15000;
const LINE_TIMEOUT_MS = 60000;
// A game played out: seconds here, but a machine of two slow cores may draw few frames.
const GAME_TIMEOUT_MS = 180000;
// The game's clock in the page runs this many times as fast as the wall's: the pacer then runs
// its most logic frames for every display frame, so that a game to its end takes seconds.
const FAST_FORWARD = 5;

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'flagrunner-leaderboard-'));
// Run as root, the server verifies as `nobody`, which must reach the data folder inside.
fs.chmodSync(work, 0o755);
const shared = {};

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer().once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// flagrunner-server on `port` with its data in `data`; resolves once it listens.
async function startServer(port, data) {
  const log = fs.openSync(path.join(work, 'server.log'), 'a');
  const child = spawn(path.join(RELEASE, 'flagrunner-server'),
                      ['--port', String(port), '--data', data, '--site', site.SITE,
                       '--assets', ASSETS, '--workers', '2'],
                      { stdio: ['ignore', 'pipe', log] });
  await new Promise((resolve, reject) => {
    // A server that never says it listens is stopped, or it would hold the test run open.
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error('flagrunner-server did not start'));
    }, START_TIMEOUT_MS);
    readline.createInterface({ input: child.stdout }).on('line', (line) => {
      // "flagrunner-server 0.3.0+abc: listening on http://..."
      if (!/^flagrunner-server\b[^:]*: listening/.test(line)) return;
      clearTimeout(timer);
      resolve();
    });
    child.once('exit', (code) => reject(new Error(`flagrunner-server exited with ${code}`)));
  });
  return {
    child,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once('exit', resolve);
      child.kill('SIGTERM');
    }),
  };
}

const api = (p, init) => fetch(`${shared.origin}${p}`, init);

// A game the desktop game plays and records, submitted as a player would: the car left to
// itself from the first round, over in about a minute of play (an autopilot's game may run past
// the hour the server verifies at most), so that it can be watched to its end.
async function submitRecorded(initials) {
  const file = path.join(work, `${initials}.frreplay`);
  execFileSync(path.join(RELEASE, 'flagrunner'),
               ['--headless', '--no-draw', '--scene', 'Game', '--one-game', '--record', file,
                '--data', path.join(work, 'game-data')],
               { stdio: ['ignore', 'ignore', 'inherit'] });
  const answer = await api(`/api/scores?initials=${initials}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/octet-stream' },
    body: fs.readFileSync(file),
  });
  const body = await answer.json();
  assert.equal(answer.status, 201, `${initials}: ${JSON.stringify(body)}`);
  return body;
}

before(async () => {
  shared.port = await freePort();
  shared.origin = `http://127.0.0.1:${shared.port}`;
  shared.data = path.join(work, 'server-data');
  fs.mkdirSync(shared.data);
  shared.server = await startServer(shared.port, shared.data);
  for (const initials of ['ACE', 'ZZZ']) await submitRecorded(initials);
  // As the server lists them, best first.
  shared.listed = await (await api('/api/scores?period=all&limit=100')).json();
  assert.equal(shared.listed.length, 2);
  shared.chromium = await site.launchBrowser();
});

after(async () => {
  if (shared.chromium) await shared.chromium.close();
  if (shared.server) await shared.server.stop();
  fs.rmSync(work, { recursive: true, force: true });
});

// A page in a context of its own (cache, storage, service worker), its console kept for
// waitForLine; the game's clock runs fast when asked.
async function newPage({ fastForward = false, expected } = {}) {
  const context = await shared.chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(site.PORTRAIT_PHONE);
  if (fastForward) {
    // Ahead of the page's own scripts; flagrunnerSpeed(k) changes the pace from then on.
    await page.evaluateOnNewDocument((speed) => {
      const now = performance.now.bind(performance);
      let base = 0, since = 0;
      performance.now = () => base + (now() - since) * speed;
      window.flagrunnerSpeed = (k) => {
        base = performance.now();
        since = now();
        speed = k;
      };
    }, FAST_FORWARD);
  }
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const problems = site.watchProblems(page, expected);
  return { context, page, lines, problems };
}

async function waitForLine(lines, pattern, timeout = LINE_TIMEOUT_MS) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const line = lines.find((l) => pattern.test(l));
    if (line) return line.match(pattern);
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${pattern}; last lines:\n${lines.slice(-15).join('\n')}`);
    }
    await site.pause(site.POLL_MS * 4);
  }
}

// The named widget once it is on screen and `predicate` holds for it.
async function waitForWidget(page, name, predicate = () => true, timeout = LINE_TIMEOUT_MS) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    last = await site.widget(page, name);
    if (last && last.active && predicate(last)) return last;
    if (Date.now() > deadline) throw new Error(`${name}: ${JSON.stringify(last)}`);
    await site.pause(site.POLL_MS * 4);
  }
}

const waitForText = async (page, name, predicate) =>
  (await waitForWidget(page, name, (w) => predicate(w.text || ''))).text;

const ARROWS = { right: 'ArrowRight', left: 'ArrowLeft', up: 'ArrowUp', down: 'ArrowDown' };

// Steers with the arrow keys toward the nearest flag until the game has a score; lets go then.
async function scoreSomething(page) {
  let free = null, held = null;
  try {
    for (const deadline = Date.now() + GAME_TIMEOUT_MS; ;) {
      const p = await site.probe(page);
      if (p.game && p.game.score > 0) return;
      if (Date.now() > deadline) throw new Error(`no flag taken; last probe: ${JSON.stringify(p)}`);
      if (p.scene === 'Game' && p.game && p.game.playing && p.car) {
        free = free || site.freeCells(await site.maze(page));
        const step = site.stepTowardFlag(free, { x: Math.round(p.car.toX), y: Math.round(p.car.toY) }, p);
        if (step && step !== held) {
          if (held) await page.keyboard.up(ARROWS[held]);
          await page.keyboard.down(ARROWS[step]);
          held = step;
        }
      }
      await site.pause(site.POLL_MS);
    }
  } finally {
    if (held) await page.keyboard.up(ARROWS[held]);
  }
}

// Past the game over to the title's entry of initials, the full-screen ad the game over brings
// closed on the way as a player closes it (Escape).
async function initialsAsked(page) {
  for (const deadline = Date.now() + GAME_TIMEOUT_MS; ;) {
    const entry = await site.widget(page, 'InitialsEntry');
    if (entry && entry.active) return entry;
    if (Date.now() > deadline) throw new Error(`no initials asked for: ${JSON.stringify(await site.probe(page))}`);
    const adUp = await page.evaluate(() => !!Module._flagrunner_is_paused());
    if (adUp) await page.keyboard.press('Escape');
    await site.pause(site.POLL_MS * 4);
  }
}

// What the page shows over the canvas: its status line, the detail and the button.
const notice = (page) => page.evaluate(() => ({
  shown: !document.getElementById('loading').hidden,
  title: document.getElementById('status').textContent,
  detail: document.getElementById('failure-text').textContent,
  button: document.getElementById('failure').hidden ? null
                                                     : document.getElementById('retry').textContent,
}));

async function waitForNotice(page, title) {
  await page.waitForFunction((t) => !document.getElementById('failure').hidden &&
                                    document.getElementById('status').textContent === t,
                             { timeout: site.READY_TIMEOUT_MS }, title);
  return notice(page);
}

test('the title shows the world top 10 from the server, the seeded games on it', async () => {
  const { context, page, lines, problems } = await newPage();
  await page.goto(`${shared.origin}/?online-scores=on`);
  await site.waitForReady(page);
  const [, count] = await waitForLine(lines, /^online scores: world top loaded \((\d+) scores\)/);
  assert.equal(Number(count), 2);
  assert.equal(await waitForText(page, 'TopScoresTitle', (t) => t === 'WORLD TOP 10'), 'WORLD TOP 10');
  for (const [i, s] of shared.listed.entries()) {
    const row = await waitForText(page, `TopScoresRow${i + 1}`, (t) => t.includes(s.initials));
    assert.ok(row.includes(String(s.score)), `row ${i + 1}: ${row}`);
  }
  await site.frames(page, 10);
  await site.screenshot(page, 'leaderboard-title.png');
  assert.deepEqual(problems, []);
  await context.close();
});

test('an offline device keeps its score queued and sends it once online, as the server scores it',
     async () => {
  const offline = /ERR_INTERNET_DISCONNECTED/;
  const { context, page, lines, problems } = await newPage({
    fastForward: true, expected: (text) => offline.test(text) });
  await page.goto(`${shared.origin}/?online-scores=on`);
  await page.evaluate(() => window.flagrunnerSpeed(1));
  await site.waitForReady(page);
  await waitForLine(lines, /^online scores: world top loaded/);

  await page.setOfflineMode(true);
  // A flag taken, then the car left to itself: the game is over in about a minute of play (a
  // few seconds here), with a real score.
  await page.keyboard.press('Enter');
  await scoreSomething(page);
  await page.evaluate((k) => window.flagrunnerSpeed(k), FAST_FORWARD);
  const entry = await initialsAsked(page);
  await site.screenshot(page, 'leaderboard-initials.png');
  assert.ok(entry.w > 0 && entry.h > 0);
  // Each letter held for a few frames, as a finger does: the third closes the entry.
  for (const letter of 'OFF') {
    await page.keyboard.down(letter);
    await site.frames(page, 3);
    await page.keyboard.up(letter);
    await site.frames(page, 3);
  }
  const [, queued] = await waitForLine(lines, /^online scores: queued OFF (\d+)$/);
  await waitForLine(lines, /^online scores: not sent \(.+\), kept for later$/);
  const listed = async () => (await (await api('/api/scores?period=all&limit=100')).json())
    .filter((s) => s.initials === 'OFF');
  assert.deepEqual(await listed(), [], 'nothing arrives while offline');
  // The title says the game is kept (on one line or two, as the screen's width allows).
  const notice = async () => {
    const r = await site.layout(page);
    const t = r && r.report.texts.find((x) => x.text.replace('\n', ' ').startsWith('SAVED'));
    return t ? t.text.replace('\n', ' ') : null;
  };
  for (const deadline = Date.now() + 10000; (await notice()) === null;) {
    if (Date.now() > deadline) assert.fail('the title does not say the score is kept');
    await site.pause(site.POLL_MS);
  }
  assert.equal(await notice(), 'SAVED - WILL SEND WHEN ONLINE');

  await page.setOfflineMode(false);
  const [answer, sent, rank, scored] = await waitForLine(
    lines, /^online scores: (?:sent OFF (\d+), rank (\d+) \(scored (\d+)\)|the server refused OFF .*)$/);
  assert.equal(sent, queued, answer);
  assert.equal(scored, queued, 'the server, playing the game again, scored it as the device did');
  const [row] = await listed();
  assert.ok(row, 'the score is listed');
  assert.equal(String(row.score), scored);
  assert.ok(Number(rank) >= 1);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a daily run goes to the day\'s board, shows its rank on the title and shares its result',
     async () => {
  const { context, page, lines, problems } = await newPage({ fastForward: true });
  // The share sheet, stubbed: what the game hands it is kept for the test.
  await page.evaluateOnNewDocument(() => {
    window.flagrunnerShared = [];
    navigator.share = (data) => {
      window.flagrunnerShared.push(data);
      return Promise.resolve();
    };
  });
  await page.goto(`${shared.origin}/?online-scores=on`);
  await page.evaluate(() => window.flagrunnerSpeed(1));
  await site.waitForReady(page);
  await waitForLine(lines, /^online scores: world top loaded/);
  await site.tap(page, 'DailyButton');
  await scoreSomething(page);
  await page.evaluate((k) => window.flagrunnerSpeed(k), FAST_FORWARD);
  await initialsAsked(page);
  for (const letter of 'DAY') {
    await page.keyboard.down(letter);
    await site.frames(page, 3);
    await page.keyboard.up(letter);
    await site.frames(page, 3);
  }
  const [, score, rank] = await waitForLine(lines, /^online scores: sent DAY (\d+), rank (\d+)/);
  const today = new Date().toISOString().slice(0, 10);
  const board = await (await api(`/api/daily/${today}`)).json();
  assert.ok(board.some((r) => r.initials === 'DAY' && String(r.score) === score), JSON.stringify(board));
  const world = await (await api('/api/scores?limit=100')).json();
  assert.ok(!world.some((r) => r.initials === 'DAY'), 'the daily run is not on the world board');

  await waitForText(page, 'DailyResultStatus', (t) => t === `RANK #${rank} TODAY`);
  await site.screenshot(page, 'daily-result.png');
  await site.tap(page, 'DailyShare');
  await page.waitForFunction(() => window.flagrunnerShared.length > 0);
  const [{ text }] = await page.evaluate(() => window.flagrunnerShared);
  const [, facts] = await waitForLine(lines, /^daily run: result shared: (.+)$/);
  assert.equal(text.split('\n')[0], `FLAG RUNNER DAILY RUN ${today}`);
  assert.equal(text.split('\n')[1], facts);
  assert.ok(facts.startsWith(`SCORE ${score}  ROUND `) && facts.endsWith(`RANK #${rank}`), facts);
  const [, card] = await waitForLine(lines, /^daily run: card written to (.+)$/);
  const head = await page.evaluate((p) => Array.from(Module.FS.readFile(p).slice(0, 24)), card);
  assert.deepEqual(head.slice(1, 4), [0x50, 0x4e, 0x47], 'a PNG');
  assert.equal((head[18] << 8) | head[19], 1080);
  assert.equal((head[22] << 8) | head[23], 1080);

  await site.tap(page, 'DailyResultOk');
  await waitForText(page, 'TopScoresTitle', (t) => t === 'DAILY TOP 10');
  await waitForText(page, 'TopScoresRow1', (t) => t.includes('DAY'));

  // The day's best are watched from the leaderboard page as the world's are.
  const listed = board.find((r) => r.initials === 'DAY');
  await page.goto(`${shared.origin}/leaderboard`);
  await page.click('button[data-period="daily"]');
  const href = await page.waitForFunction(() => {
    const row = [...document.querySelectorAll('#rows tr')].find((tr) => tr.textContent.includes('DAY'));
    return row && row.querySelector('a.watch').getAttribute('href');
  }, { timeout: LINE_TIMEOUT_MS });
  assert.equal(await href.jsonValue(), `./?watch=${listed.id}`);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a listed game is watched from the leaderboard page to its end, then offers to play',
     async () => {
  const { context, page, problems } = await newPage({ fastForward: true });
  // The game's page first, so that its service worker is in charge of what follows.
  await page.goto(`${shared.origin}/`);
  await site.waitForReady(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });

  const listed = await (await api('/api/scores?period=all&limit=100')).json();
  const watched = listed.find((s) => s.initials === 'ZZZ');
  await page.goto(`${shared.origin}/leaderboard`);
  await page.waitForSelector('#rows a.watch');
  const links = await page.$$eval('#rows tr', (trs) => trs.map((tr) => {
    const a = tr.querySelector('a.watch');
    const r = a.getBoundingClientRect();
    return { initials: tr.children[1].textContent, href: a.getAttribute('href'),
             w: r.width, h: r.height };
  }));
  assert.deepEqual(links.map((l) => [l.initials, l.href]),
                   listed.map((s) => [s.initials, `./?watch=${s.id}`]));
  for (const l of links) assert.ok(l.w >= 48 && l.h >= 48, `a thumb-sized link: ${JSON.stringify(l)}`);
  await site.screenshot(page, 'leaderboard-page.png');

  const row = listed.indexOf(watched) + 1;
  await Promise.all([page.waitForNavigation(), page.click(`#rows tr:nth-child(${row}) a.watch`)]);
  await site.waitForReady(page);
  await site.waitFor(page, 'the game played back', (p) => p.scene === 'Game' && p.game && p.game.playing);
  // Watched, not played: the speed bar in place of the stick, smoke button and gear; at 8x the
  // game still ends as the server played it.
  const watching = await site.layout(page);
  const names = watching.targets.filter((t) => t.active).map((t) => t.name);
  for (const gone of ['Joystick', 'SmokeButton', 'MenuButton'])
    assert.ok(!names.includes(gone), `${gone} is shown while watching: ${names}`);
  for (const speed of ['WatchSpeed1', 'WatchSpeed2', 'WatchSpeed4', 'WatchSpeed8', 'WatchPause'])
    assert.ok(names.includes(speed), `no ${speed}: ${names}`);
  await site.tap(page, 'WatchSpeed8');
  for (let i = 1; i <= 3; i++) {
    await site.frames(page, 20);
    await site.screenshot(page, `leaderboard-watch-${i}.png`);
  }
  // Played back here, the game ends as the server played it.
  const over = await site.waitFor(page, 'the game over', (p) => p.game && p.game.lives === 0,
                                  GAME_TIMEOUT_MS);
  assert.equal(over.game.score, watched.score);
  const ended = await waitForNotice(page, 'The replay has ended.');
  assert.equal(ended.detail, `${watched.initials} scored ${watched.score} in round ${watched.round}.`);
  assert.equal(ended.button, 'PLAY');
  await site.screenshot(page, 'leaderboard-watch-end.png');

  await Promise.all([page.waitForNavigation(), page.click('#retry')]);
  assert.equal(new URL(page.url()).search, '');
  await site.waitForReady(page);
  assert.equal((await site.probe(page)).scene, 'Start');

  // Nothing the API answered was kept by the service worker.
  const kept = await page.evaluate(async () => {
    const urls = [];
    for (const name of await caches.keys()) {
      for (const r of await (await caches.open(name)).keys()) urls.push(r.url);
    }
    return urls;
  });
  assert.ok(kept.length > 0);
  assert.deepEqual(kept.filter((u) => u.includes('/api/') || u.includes('leaderboard')), []);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a replay that cannot be fetched or read says so on the page', async (t) => {
  const cases = [
    { name: 'an address that names no game', watch: 'abc',
      title: 'No such replay.', button: 'PLAY' },
    { name: 'a game the server does not list', watch: '999999',
      title: 'Could not fetch the replay.', detail: /./, button: 'RETRY', status: 404 },
    { name: 'a damaged file', watch: () => String(shared.listed[0].id), damage: true,
      title: 'The replay could not be played.', detail: /replay/, button: 'PLAY' },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const { context, page, problems } = await newPage({
        expected: (text) => c.status && text.includes(String(c.status)) });
      if (c.damage) {
        await page.setRequestInterception(true);
        page.on('request', (r) => (/\/replay$/.test(r.url())
          ? r.respond({ status: 200, contentType: 'application/octet-stream', body: 'not a replay' })
          : r.continue()));
      }
      const watch = typeof c.watch === 'function' ? c.watch() : c.watch;
      await page.goto(`${shared.origin}/?watch=${watch}`);
      const shown = await waitForNotice(page, c.title);
      if (c.detail) assert.match(shown.detail, c.detail);
      assert.equal(shown.button, c.button);
      const probe = await site.probe(page);
      assert.ok(probe === null || !probe.running, `the game did not start: ${JSON.stringify(probe)}`);
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});
