'use strict';
// The game on a phone (390 x 844 CSS px at device scale 3, touch), in both orientations: every
// touch target a thumb can hit, the maze view most of a portrait screen, the notch kept clear,
// two fingers at once, and a page that neither scrolls, zooms, selects nor opens a menu on a
// long press. Targets are read from the game's layout probe, in CSS px.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const site = require('./site');

const MIN_TARGET_PX = 48;
const MIN_PORTRAIT_MAZE_SHARE = 0.55;
const ORIENTATIONS = { portrait: site.PORTRAIT_PHONE, landscape: site.LANDSCAPE_PHONE };

const shared = site.withSiteAndBrowser();

async function openPhone(viewport) {
  const context = await shared.chromium.browser.createBrowserContext();
  const page = await context.newPage();
  const problems = site.watchProblems(page);
  await page.setViewport(viewport);
  await page.goto(shared.server.url);
  await site.waitForReady(page);
  return { context, page, problems };
}

// The layout once the game has laid out the screen it is on.
async function settledLayout(page, what, ready = () => true) {
  for (const deadline = Date.now() + 10000; ;) {
    const layout = await site.layout(page);
    if (layout && ready(layout)) return layout;
    if (Date.now() > deadline) throw new Error(`no layout for ${what}: ${JSON.stringify(layout)}`);
    await site.pause(site.POLL_MS);
  }
}

// Every target a press reaches is thumb-sized and on the screen; returns "name w x h" lines.
function checkTargets(layout, where) {
  const reachable = layout.targets.filter((t) => t.active);
  assert.ok(reachable.length > 0, `${where}: no target to press`);
  for (const t of reachable) {
    assert.ok(Math.min(t.w, t.h) >= MIN_TARGET_PX - 0.01,
              `${where}: ${t.name} is ${t.w.toFixed(1)} x ${t.h.toFixed(1)} CSS px`);
    assert.ok(t.x >= -0.5 && t.y >= -0.5 && t.x + t.w <= layout.screen.w + 0.5 &&
              t.y + t.h <= layout.screen.h + 0.5, `${where}: ${t.name} is off the screen`);
  }
  return reachable.map((t) => `${where}: ${t.name} ${t.w.toFixed(1)} x ${t.h.toFixed(1)}`);
}

for (const [orientation, viewport] of Object.entries(ORIENTATIONS)) {
  test(`${orientation}: every touch target is a thumb's size, on the title, in play and in the menu`,
       async (t) => {
    const { context, page, problems } = await openPhone(viewport);
    const title = await settledLayout(page, 'the title');
    assert.equal(title.orientation, orientation);
    assert.deepEqual([title.screen.w, title.screen.h], [viewport.width, viewport.height]);
    const sizes = checkTargets(title, 'title');

    await site.tap(page, 'StartButton');
    await site.waitFor(page, 'a round in play', (p) => p.game && p.game.playing);
    const play = await settledLayout(page, 'play', (l) => l.mazeView !== null);
    sizes.push(...checkTargets(play, 'play, joystick'));
    const view = play.mazeView;
    const share = (view.w * view.h) / (play.screen.w * play.screen.h);
    t.diagnostic(`maze view ${view.w.toFixed(0)} x ${view.h.toFixed(0)}: ${(share * 100).toFixed(1)} % of the screen`);
    if (orientation === 'portrait') {
      assert.ok(share >= MIN_PORTRAIT_MAZE_SHARE, `the maze view covers ${(share * 100).toFixed(1)} %`);
    }
    await site.frames(page, 90);  // the round under way, for the README's picture
    await site.screenshot(page, `phone-${orientation}.png`);

    await site.tap(page, 'MenuButton');
    await site.waitFor(page, 'the menu', (p) => p.ui.menuOpen);
    sizes.push(...checkTargets(await settledLayout(page, 'the menu'), 'menu'));
    await site.tap(page, 'ControlPadToggle');
    await site.waitFor(page, 'the pad scheme', (p) => !p.ui.joystick);
    await site.tap(page, 'ResumeButton');
    await site.waitFor(page, 'play again', (p) => !p.ui.menuOpen);
    sizes.push(...checkTargets(await settledLayout(page, 'play, pad'), 'play, pad'));
    for (const line of sizes) t.diagnostic(line);
    assert.deepEqual(problems, []);
    await context.close();
  });
}

test('the notch and the home indicator stay clear of every target', async () => {
  const insets = { top: 47, right: 0, bottom: 34, left: 0 };
  const context = await shared.chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(site.PORTRAIT_PHONE);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await page.goto(shared.server.url);
  await site.waitForReady(page);
  await site.tap(page, 'StartButton');
  await site.waitFor(page, 'a round in play', (p) => p.game && p.game.playing);
  const layout = await settledLayout(page, 'play inside the insets', (l) => l.mazeView &&
      l.targets.every((x) => !x.active || x.y >= insets.top - 0.5));
  for (const x of layout.targets.filter((target) => target.active)) {
    assert.ok(x.y >= insets.top - 0.5 && x.y + x.h <= layout.screen.h - insets.bottom + 0.5,
              `${x.name} at y ${x.y.toFixed(1)}..${(x.y + x.h).toFixed(1)} overlaps an inset`);
  }
  await context.close();
});

test('two fingers at once: the stick steers while the other thumb holds the smoke button',
     async () => {
  const { context, page, problems } = await openPhone(site.PORTRAIT_PHONE);
  await site.tap(page, 'StartButton');
  await site.waitFor(page, 'a round in play', (p) => p.game && p.game.playing);
  const stick = await site.widget(page, 'Joystick');
  const smoke = await site.widget(page, 'SmokeButton');
  const c = site.centre(stick);
  const first = await page.touchscreen.touchStart(c.x, c.y);
  await first.move(c.x + stick.w * 0.45, c.y);
  const second = await page.touchscreen.touchStart(site.centre(smoke).x, site.centre(smoke).y);
  const both = await site.waitFor(page, 'both thumbs', (p) => p.ui.right && p.ui.smoke);
  assert.equal(both.ui.left || both.ui.up || both.ui.down, false);
  await second.end();
  const one = await site.waitFor(page, 'the smoke thumb lifted', (p) => !p.ui.smoke);
  assert.equal(one.ui.right, true, 'the stick thumb still steers');
  await first.end();
  assert.deepEqual(problems, []);
  await context.close();
});

test('the page neither scrolls, zooms, selects text nor opens a menu on a long press', async () => {
  const { context, page } = await openPhone(site.PORTRAIT_PHONE);
  const centre = { x: 195, y: 600 };
  await page.touchscreen.touchStart(centre.x, centre.y);
  await page.touchscreen.touchMove(centre.x, centre.y - 300);
  await page.touchscreen.touchEnd();
  const seen = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    canvas.dispatchEvent(menu);
    return {
      scrolled: window.scrollY !== 0 || document.scrollingElement.scrollHeight > window.innerHeight,
      zoom: window.visualViewport.scale,
      touchAction: getComputedStyle(canvas).touchAction,
      userSelect: getComputedStyle(document.body).userSelect,
      viewport: document.querySelector('meta[name=viewport]').content,
      menuBlocked: menu.defaultPrevented,
    };
  });
  assert.equal(seen.scrolled, false, 'a swipe scrolls nothing');
  assert.equal(seen.zoom, 1);
  assert.equal(seen.touchAction, 'none', 'no pinch or double-tap zoom on the game');
  assert.match(seen.viewport, /user-scalable=no/);
  assert.equal(seen.userSelect, 'none');
  assert.equal(seen.menuBlocked, true, 'no long-press menu');
  await context.close();
});

test('a floating stick: its base comes to where the thumb lands in its zone, and goes back',
     async () => {
  const { context, page, problems } = await openPhone(site.PORTRAIT_PHONE);
  await site.tap(page, 'StartButton');
  await site.waitFor(page, 'a round in play', (p) => p.game && p.game.playing);
  const play = await settledLayout(page, 'play', (l) => l.zones.length > 0);
  const zone = play.zones.find((z) => z.name === 'StickZone');
  assert.ok(zone, `no stick zone: ${JSON.stringify(play.zones)}`);
  const rest = await site.widget(page, 'Joystick');
  // Well inside the zone's far corner from the drawn base, where the whole base still fits.
  const land = { x: zone.x + zone.w - rest.w / 2 - 4, y: zone.y + rest.h / 2 + 4 };
  const away = Math.hypot(land.x - site.centre(rest).x, land.y - site.centre(rest).y);
  assert.ok(away > rest.w / 2, `the landing point is ${away.toFixed(0)} px from the base`);
  const thumb = await page.touchscreen.touchStart(land.x, land.y);
  let base;
  for (const deadline = Date.now() + 5000; ;) {
    base = await site.widget(page, 'Joystick');
    if (Math.hypot(site.centre(base).x - land.x, site.centre(base).y - land.y) < 2) break;
    if (Date.now() > deadline) assert.fail(`the base stayed at ${JSON.stringify(base)}`);
    await site.pause(site.POLL_MS);
  }
  await thumb.move(land.x, land.y + rest.h * 0.45);
  await site.waitFor(page, 'steering down from where the thumb landed', (p) => p.ui.down);
  await thumb.end();
  for (const deadline = Date.now() + 5000; ;) {
    base = await site.widget(page, 'Joystick');
    if (Math.abs(base.x - rest.x) < 0.5 && Math.abs(base.y - rest.y) < 0.5) break;
    if (Date.now() > deadline) assert.fail(`the base did not go back: ${JSON.stringify(base)}`);
    await site.pause(site.POLL_MS);
  }
  assert.deepEqual(problems, []);
  await context.close();
});
