'use strict';
// The first visit: the progress text counts the bytes as they travel; the sounds the title does
// not need come after it is up: the title and a round play while they are held back, each is
// heard once it comes, and a repeat visit offline has every one of them.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const site = require('./site');

const LATE_FILE = /sounds-\d+\.[0-9a-f]{12}\.data$/;
const WASM_FILE = /flagrunner\.[0-9a-f]{12}\.wasm$/;

const shared = site.withSiteAndBrowser();

// {waiting, playing, heard}: whether the game still awaits the sound's file, and whether the
// named object's audio source plays it, on a mixer channel with its samples.
const sound = (page, path, object = '') => page.evaluate((p, o) => JSON.parse(
  Module.ccall('flagrunner_probe_sound', 'string', ['string', 'string'], [p, o])), path, object);

async function waitForSound(page, path, object, what, predicate) {
  const deadline = Date.now() + 20000;
  for (;;) {
    const state = await sound(page, path, object);
    if (predicate(state)) return state;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${path} ${what}: ${JSON.stringify(state)}`);
    await site.pause(site.POLL_MS);
  }
}

async function phonePage() {
  const context = await shared.chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(site.PORTRAIT_PHONE);
  return { context, page, problems: site.watchProblems(page) };
}

test('the progress text counts what travels, compressed as the server sends it', async () => {
  const { context, page, problems } = await phonePage();
  const held = [];
  await page.setRequestInterception(true);
  page.on('request', (r) => (WASM_FILE.test(r.url()) ? held.push(r) : r.continue()));
  try {
    await page.goto(shared.server.url);
    // With the WebAssembly held back, the script and the packed assets have come whole.
    const expected = await page.evaluate(() => {
      const mb = (bytes) => (Math.round(bytes / 1048576 * 10) / 10).toFixed(1);
      const f = window.flagrunnerGameFiles;
      return { text: `Loading… ${mb(f.js.sent.br + f.data.sent.br)} of ` +
                     `${mb(f.js.sent.br + f.data.sent.br + f.wasm.sent.br)} MB`,
               raw: mb(f.js.size + f.data.size + f.wasm.size) };
    });
    await page.waitForFunction((text) => document.getElementById('status').textContent === text,
                               { timeout: 10000 }, expected.text)
      .catch(async () => {
        const shown = await page.$eval('#status', (e) => e.textContent);
        assert.fail(`shows "${shown}", not "${expected.text}" (the raw total is ${expected.raw} MB)`);
      });
    held.forEach((r) => r.continue());
    await site.waitForReady(page);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('the title and a round play while the late sounds are held back, and each is heard once it comes',
     async () => {
  const { context, page, problems } = await phonePage();
  const held = [];
  let holding = true;
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (holding && LATE_FILE.test(r.url())) held.push(r);
    else r.continue();
  });
  const nextHeld = async () => {
    const deadline = Date.now() + 20000;
    while (!held.length) {
      if (Date.now() > deadline) throw new Error('no late sound was asked for');
      await site.pause(site.POLL_MS);
    }
    return held.shift();
  };
  try {
    await page.goto(shared.server.url);
    await site.waitForReady(page);
    const first = await nextHeld();
    assert.match(first.url(), /sounds-1\./, 'the title\'s music is asked for first');
    assert.equal(held.length, 0, 'one group at a time');
    assert.equal((await site.probe(page)).scene, 'Start');
    assert.deepEqual(await sound(page, 'Sounds/titleMusic', 'TitleMusic'),
                     { waiting: true, playing: true, heard: false }, 'the title plays, unheard');

    first.continue();
    await waitForSound(page, 'Sounds/titleMusic', 'TitleMusic', 'heard', (s) => s.heard && !s.waiting);

    // The round's sounds are still held: a round starts and plays without them.
    const second = await nextHeld();
    await site.tap(page, 'StartButton');
    await site.waitFor(page, 'a round in play', (p) => p.scene === 'Game' && p.game && p.game.playing);
    assert.deepEqual(await waitForSound(page, 'Sounds/mainMusic', 'mainMusic', 'started', (s) => s.playing),
                     { waiting: true, playing: true, heard: false });

    holding = false;
    second.continue();
    for (const r of held.splice(0)) r.continue();
    await waitForSound(page, 'Sounds/mainMusic', 'mainMusic', 'heard', (s) => s.heard && !s.waiting);
    await page.waitForFunction(() => window.flagrunnerLateAt !== undefined);
    for (const path of await page.evaluate(() => Module.flagrunnerLateSounds))
      assert.equal((await sound(page, path)).waiting, false, path);
    assert.ok((await site.probe(page)).game.playing, 'the round plays on');
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('a repeat visit offline has every late sound', async () => {
  const { context, page, problems } = await phonePage();
  try {
    await page.goto(shared.server.url);
    await site.waitForReady(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    await page.setOfflineMode(true);
    await page.reload();
    await site.waitForReady(page);
    await page.waitForFunction(() => window.flagrunnerLateAt !== undefined, { timeout: 20000 });
    const late = await page.evaluate(() => Module.flagrunnerLateSounds);
    assert.ok(late.includes('Sounds/mainMusic'), late.join());
    for (const path of late) assert.equal((await sound(page, path)).waiting, false, path);
    assert.equal((await sound(page, 'Sounds/titleMusic', 'TitleMusic')).heard, true);
    assert.deepEqual(problems, []);
  } finally {
    await page.setOfflineMode(false);
    await context.close();
  }
});
