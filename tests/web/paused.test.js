'use strict';
// A paused game in the browser is still: once the menu is up and nothing on it moves, the game's
// loop stops, draws nothing and runs no frames (bar its wake-up timer's, one a second) until the
// player touches the page again. Counted in the page's own frames through the probe.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const site = require('./site');

const shared = site.withSiteAndBrowser();
const SETTLE_FRAMES = 30;  // the menu drawn and found unchanged
const STILL_FRAMES = 120;  // two seconds of the page's frames
const WAKE_TIMER_TICKS = 3;

test('the paused page draws no frame for two seconds, and a tap on RESUME wakes it', async (t) => {
  const context = await shared.chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(site.PORTRAIT_PHONE);
  const problems = site.watchProblems(page);
  await page.goto(shared.server.url);
  await site.waitForReady(page);
  await site.tap(page, 'StartButton');
  await site.waitFor(page, 'a round in play', (p) => p.scene === 'Game' && p.game && p.game.playing);
  const playing = await site.probe(page);
  await site.frames(page, 10);
  assert.ok((await site.probe(page)).presents > playing.presents, 'play draws every frame');

  await page.evaluate(() => Module._flagrunner_pause());
  await site.waitFor(page, 'the menu open', (p) => p.ui.menuOpen);
  await site.frames(page, SETTLE_FRAMES);
  const still = await site.probe(page);
  await site.frames(page, STILL_FRAMES);
  const later = await site.probe(page);
  t.diagnostic(`paused, over ${STILL_FRAMES} page frames: ${later.presents - still.presents} drawn, ` +
               `${later.ticks - still.ticks} game frames run`);
  assert.equal(later.presents, still.presents, 'nothing is drawn while paused');
  assert.ok(later.ticks - still.ticks <= WAKE_TIMER_TICKS,
            `frames run while paused: ${later.ticks - still.ticks} in ${STILL_FRAMES} page frames`);

  await site.tap(page, 'ResumeButton');
  await site.waitFor(page, 'play again', (p) => !p.ui.menuOpen && p.game && p.game.playing);
  const resumed = await site.probe(page);
  await site.frames(page, 10);
  assert.ok((await site.probe(page)).presents > resumed.presents, 'play draws again');
  assert.deepEqual(problems, []);
  await context.close();
});
