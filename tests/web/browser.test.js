'use strict';
// The browser build in Debian's Chromium, headless, driven by touch as a phone would drive it.
// The game is observed through its read-only probe (src/web/web_probe.cpp) and steered
// only through touches on the canvas. Serving and the browser: site.js.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const site = require('./site');

const LANDSCAPE = { width: 1280, height: 720, hasTouch: true };
const PORTRAIT = { width: 540, height: 960, hasTouch: true };
const READY_TIMEOUT_MS = site.READY_TIMEOUT_MS;
const PLAY_TIMEOUT_MS = 20000;
const FLAG_HUNT_TIMEOUT_MS = 90000;
const POLL_MS = site.POLL_MS;
const PREFS_FILE = '/libsdl/FlagRunner/FlagRunner/prefs.txt';  // SDL's preference folder
const DEFAULT_HIGH_SCORE = 2000;
const pause = site.pause;

let server, chromium, page;
let problems = [];  // console errors, page errors, failed requests: any of them fails the run

before(async () => {
  server = await site.serveSite();
  chromium = await site.launchBrowser();
  page = await chromium.browser.newPage();
  problems = site.watchProblems(page);
  await page.setViewport(LANDSCAPE);
});

after(async () => {
  if (chromium) await chromium.close();
  if (server) server.close();
});

// --- Looking at the game ----------------------------------------------------------------------

const probe = () => site.probe(page);
const widget = (name) => site.widget(page, name);
const maze = () => site.maze(page);
const waitFor = (what, predicate, timeout = PLAY_TIMEOUT_MS) => site.waitFor(page, what, predicate, timeout);
const centre = site.centre;
const tap = (name) => site.tap(page, name);

// Opens the page and waits for the game's ready line (its first frame drawn).
async function open(query = '') {
  await page.goto(`${server.url}${query}`, { waitUntil: 'load' });
  return site.waitForReady(page);
}

// Counts the distinct colours of a screenshot, decoded by the page itself.
async function distinctColours(png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, Buffer.from(png).toString('base64'));
}

const screenshot = (name) => site.screenshot(page, name);

// --- Steering by touch --------------------------------------------------------------------------

const DIRS = site.DIRS;

// A finger held on the joystick; moved to push it one way or another.
async function holdJoystick() {
  const base = await widget('Joystick');
  assert.ok(base && base.active, `no joystick on screen: ${JSON.stringify(base)}`);
  const c = centre(base);
  await page.touchscreen.touchStart(c.x, c.y);
  return {
    push: (dir) => page.touchscreen.touchMove(c.x + DIRS[dir][0] * base.w * 0.45,
                                             c.y - DIRS[dir][1] * base.h * 0.45),
    release: () => page.touchscreen.touchEnd(),
  };
}

// Drives with the joystick toward the nearest flag until `done(probe)` holds.
async function huntFlags(done) {
  const stick = await holdJoystick();
  let grid = null, gridRound = 0, pushed = null;
  try {
    for (const deadline = Date.now() + FLAG_HUNT_TIMEOUT_MS; ;) {
      const p = await probe();
      if (done(p)) return p;
      if (Date.now() > deadline) throw new Error(`no flag taken in time; last probe: ${JSON.stringify(p)}`);
      if (p.scene === 'Game' && p.game && p.game.playing && p.car) {
        if (!grid || gridRound !== p.game.round) { grid = site.freeCells(await maze()); gridRound = p.game.round; }
        const step = site.stepTowardFlag(grid, { x: Math.round(p.car.toX), y: Math.round(p.car.toY) }, p);
        if (step && step !== pushed) { await stick.push(step); pushed = step; }
      }
      await pause(POLL_MS);
    }
  } finally {
    await stick.release();
  }
}

// --- The tests ------------------------------------------------------------------------------------

test('the title screen is drawn soon after the page loads, with the default high score', async (t) => {
  const readyMs = await open();
  const p = await probe();
  assert.equal(p.scene, 'Start');
  assert.equal(p.highScoreText, `HI-SCORE ${DEFAULT_HIGH_SCORE}`);
  assert.equal(p.storedHighScore, null, 'a fresh browser profile has no stored high score');
  await pause(300);  // a few frames more: the screenshot shows what a player sees
  const colours = await distinctColours(await screenshot('web-title.png'));
  assert.ok(colours > 20, `the title screen looks blank (${colours} colours)`);
  t.diagnostic(`page load to first title frame: ${readyMs.toFixed(0)} ms`);
});

test('the canvas fills the window in either orientation, the game laid out for it', async () => {
  for (const view of [PORTRAIT, LANDSCAPE]) {
    await page.setViewport(view);
    // START, or START and DAILY RUN side by side, centred.
    const middleOf = async (r) => {
      const daily = await widget('DailyButton');
      if (!daily || Math.abs(daily.y - r.y) > 1) return centre(r).x;
      return (Math.min(r.x, daily.x) + Math.max(r.x + r.w, daily.x + daily.w)) / 2;
    };
    const button = await (async () => {
      for (let i = 0; i < 200; ++i) {  // the game picks up the new size on its next frame
        const r = await widget('StartButton');
        if (Math.abs((await middleOf(r)) - view.width / 2) < 1 && r.x >= 0 &&
            r.x + r.w <= view.width) return r;
        await pause(POLL_MS);
      }
      return widget('StartButton');
    })();
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { cssW: c.clientWidth, cssH: c.clientHeight, w: c.width, h: c.height, dpr: devicePixelRatio };
    });
    assert.deepEqual([canvas.cssW, canvas.cssH], [view.width, view.height], 'canvas fills the window');
    assert.deepEqual([canvas.w, canvas.h], [view.width * canvas.dpr, view.height * canvas.dpr],
                     'canvas has a pixel per device pixel');
    // No bars: the game takes the window's shape, START a thumb's height and on screen.
    assert.ok(button.h >= 48 && button.x >= 0 && button.x + button.w <= view.width,
              `start button thumb-sized and on screen: ${JSON.stringify(button)}`);
    assert.ok(Math.abs((await middleOf(button)) - view.width / 2) < 1, 'start button centred');
  }
});

test('a tap on start reaches round 1 with sound running', async () => {
  await tap('StartButton');
  const p = await waitFor('round 1 in play', (q) => q.scene === 'Game' && q.game && q.game.round === 1 && q.game.playing);
  assert.equal(p.game.score, 0);
  assert.equal(p.ui.joystick, true, 'the joystick is the first scheme');
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  assert.equal(audio, 'running', 'the tap resumed the audio context');
});

test('a drag on the joystick steers the car the way it is pushed', async (t) => {
  const free = site.freeCells(await maze());
  const stick = await holdJoystick();
  const t0 = await probe();
  try {
    // The car keeps going; the push picks its turn at the next cell centre.
    await steerThroughTurn(free, async (dir) => {
      await stick.push(dir);
      const pushed = await waitFor(`the ${dir} flag`, (q) => q.ui && q.ui[dir]);
      for (const other of Object.keys(DIRS).filter((d) => d !== dir)) {
        assert.equal(pushed.ui[other], false, `only the ${dir} flag is set, not ${other}`);
      }
    }, async () => {});
  } finally {
    await stick.release();
  }
  const t1 = await probe();

  // Frame figures while playing: work per browser frame (the game's own time) and the pace.
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const gaps = [];
    let last = performance.now();
    const tick = (now) => { gaps.push(now - last); last = now; if (gaps.length < 120) requestAnimationFrame(tick); else resolve(gaps); };
    requestAnimationFrame(tick);
  }));
  const t2 = await probe();
  const work = (t2.tickTotalMs - t1.tickTotalMs) / Math.max(1, t2.ticks - t1.ticks);
  const mean = frames.reduce((a, b) => a + b, 0) / frames.length;
  t.diagnostic(`while playing: ${work.toFixed(2)} ms of game work per frame, frames every ${mean.toFixed(1)} ms, ` +
               `longest frame callback ${t2.tickMaxMs.toFixed(1)} ms`);
  assert.ok(t2.ticks > t0.ticks, 'the main loop runs');
});

// Presses `press(dir)` toward a free turn out of the cell the car is heading for and waits until
// the car has turned that way. Play goes on meanwhile (red cars hunt the car), so a crash before
// the turn, or a turn not taken, means another try at a later cell.
async function steerThroughTurn(free, press, release) {
  const reverse = { right: 'left', left: 'right', up: 'down', down: 'up' };
  const misses = [];
  for (let attempt = 1; ; ++attempt) {
    // Just past a cell centre, so that the press lands well before the next one.
    const p = await waitFor('a car in play, leaving a cell', (q) => q.car && q.game && q.game.playing &&
        !q.ui.menuOpen && Math.abs(q.car.toX - q.car.x) + Math.abs(q.car.toY - q.car.y) >= 0.7);
    const cell = { x: Math.round(p.car.toX), y: Math.round(p.car.toY) };
    const heading = Object.keys(DIRS).find((d) => DIRS[d][0] === Math.sign(p.car.toX - p.car.x) &&
                                                  DIRS[d][1] === Math.sign(p.car.toY - p.car.y));
    const exits = Object.keys(DIRS).filter((d) => free.has(`${cell.x + DIRS[d][0]},${cell.y + DIRS[d][1]}`) &&
                                                   d !== reverse[heading]);
    const dir = exits.find((d) => d !== heading) || exits[0];
    assert.ok(dir, `no way out of (${cell.x}, ${cell.y})`);
    const [dx, dy] = DIRS[dir];
    await press(dir);
    try {
      // The press reaches the game's flag at once; the car acts on it at the cell's centre.
      const flagged = await waitFor(`the ${dir} flag`, (q) => q.ui && q.ui[dir]);
      const late = !flagged.car || Math.abs(flagged.car.x - cell.x) + Math.abs(flagged.car.y - cell.y) < 0.2;
      // At the cell's centre the car picks its next cell: the one the press asked for.
      const seen = await waitFor(`the car to leave (${cell.x}, ${cell.y})`, (q) => !q.car ||
          q.game.lives !== p.game.lives || Math.round(q.car.toX) !== cell.x || Math.round(q.car.toY) !== cell.y);
      if (late) {
        misses.push(`pressed ${dir} too late for (${cell.x}, ${cell.y})`);
      } else if (!seen.car || seen.game.lives !== p.game.lives) {
        misses.push(`crashed before (${cell.x}, ${cell.y})`);
      } else {
        const went = (Math.round(seen.car.toX) - cell.x) * dx + (Math.round(seen.car.toY) - cell.y) * dy;
        if (went >= 1) return dir;
        misses.push(`left (${cell.x}, ${cell.y}) for (${seen.car.toX}, ${seen.car.toY}), not ${dir}`);
      }
      // A busy machine draws few frames, and a car a quarter of a cell on per frame is often
      // past the centre before the probe sees the press: those tries count for less.
      const lateTries = misses.filter((m) => m.startsWith('pressed')).length;
      assert.ok(attempt - lateTries < 5 && lateTries < 30,
                `the car took no turn it was asked for: ${misses.join('; ')}`);
    } finally {
      await release(dir);
    }
  }
}

test('the control pad, chosen in the settings menu, steers the car', async () => {
  await tap('MenuButton');
  await waitFor('the menu', (q) => q.ui && q.ui.menuOpen);
  await tap('ControlPadToggle');
  await waitFor('the pad scheme', (q) => q.ui && !q.ui.joystick);
  await tap('ResumeButton');
  const free = site.freeCells(await maze());
  const buttons = { right: 'PadRight', left: 'PadLeft', up: 'PadUp', down: 'PadDown' };
  const dir = await steerThroughTurn(free, async (d) => {
    const r = await widget(buttons[d]);
    assert.ok(r && r.active, `${buttons[d]} on screen`);
    await page.touchscreen.touchStart(centre(r).x, centre(r).y);
  }, () => page.touchscreen.touchEnd());
  await waitFor('the pad released', (q) => !q.ui[dir]);
});

test('a reload keeps the high score the game stored', async (t) => {
  // A stored high score of 1 (a fixture written the way the game writes it): the first flag
  // beats it, so what the title shows after the reload can only come from this visit's play.
  await page.evaluate((file) => {
    const body = 'HighScores=1';
    let h = 2166136261;
    for (const ch of body) h = Math.imul(h ^ ch.charCodeAt(0), 16777619) >>> 0;
    FS.writeFile(file, `${body};${h.toString(16).padStart(8, '0')}\n`);
    return new Promise((resolve, reject) => FS.syncfs(false, (err) => (err ? reject(err) : resolve())));
  }, PREFS_FILE);
  await open();
  let p = await probe();
  assert.equal(p.storedHighScore, 1, 'the stored value was read before the title');
  assert.equal(p.highScoreText, 'HI-SCORE 1');

  await tap('StartButton');
  await waitFor('round 1 in play', (q) => q.scene === 'Game' && q.game && q.game.playing);
  await huntFlags((q) => q.game && q.game.score > 1 && q.storedHighScore === q.game.highScore);
  await screenshot('web-play.png');
  // Paused, so that no later flag changes the high score before the reload.
  await page.evaluate(() => Module._flagrunner_pause());
  p = await waitFor('the game paused', (q) => q.ui.menuOpen);
  const best = p.storedHighScore;
  t.diagnostic(`high score stored while playing: ${best}`);
  await page.waitForFunction(() => Module.flagrunnerStorage.idle(), { timeout: READY_TIMEOUT_MS });

  await page.reload({ waitUntil: 'load' });
  await site.waitForReady(page);
  p = await probe();
  assert.equal(p.scene, 'Start');
  assert.ok(best > 1);
  assert.equal(p.storedHighScore, best);
  assert.equal(p.highScoreText, `HI-SCORE ${best}`);
});

test('the page logged no error', () => {
  assert.deepEqual(problems, []);
});
