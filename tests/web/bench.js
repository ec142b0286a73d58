'use strict';
// Figures for the browser build, printed as tables (scripts/web-bench.sh runs this):
//   - what the site transfers: every file raw, as gzip and as brotli, and the totals;
//   - the first title frame after a cold start, on loopback and on the emulated "Fast 3G";
//   - frame times on a phone in portrait at device scale 1 and 3 while a round plays.
// A figure, never a pass or a fail: the browser test (the *.test.js files) checks behaviour.

const fs = require('node:fs');
const path = require('node:path');
const { PredefinedNetworkConditions } = require('puppeteer-core');
const site = require('./site');

const RUNS = Number(process.env.RUNS || 3);
const FRAME_SAMPLES = 240;

function transferTable() {
  const rows = [];
  for (const name of fs.readdirSync(site.SITE).sort()) {
    if (/\.(br|gz)$/.test(name)) continue;
    const size = (ext) => {
      const file = path.join(site.SITE, name + ext);
      return fs.existsSync(file) ? fs.statSync(file).size : null;
    };
    const raw = size('');
    rows.push({ name, raw, gzip: size('.gz') ?? raw, brotli: size('.br') ?? raw });
  }
  const total = (key) => rows.reduce((sum, r) => sum + r[key], 0);
  console.log('| file | raw | gzip | brotli |\n|---|---:|---:|---:|');
  for (const r of rows) console.log(`| ${r.name} | ${r.raw} | ${r.gzip} | ${r.brotli} |`);
  console.log(`| total | ${total('raw')} | ${total('gzip')} | ${total('brotli')} |\n`);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function titleTimes(browser, url) {
  const results = [];
  for (const [label, network] of [['loopback', null], ['Fast 3G', PredefinedNetworkConditions['Fast 3G']]]) {
    const times = [];
    for (let i = 0; i < RUNS; ++i) {
      const context = await browser.createBrowserContext();  // a cold cache every time
      const page = await context.newPage();
      await page.setViewport(site.PORTRAIT_PHONE);
      if (network) await page.emulateNetworkConditions(network);
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      times.push(await site.waitForReady(page, 60000));
      await context.close();
    }
    results.push({ label, times });
  }
  console.log('| network | first title frame, median ms | runs |\n|---|---:|---|');
  for (const r of results) console.log(`| ${r.label} | ${median(r.times).toFixed(0)} | ${r.times.map((t) => t.toFixed(0)).join(', ')} |`);
  console.log('');
}

async function frameTimes(browser, url) {
  console.log('| device scale | canvas | frame interval mean / p95 ms | game work per frame ms |');
  console.log('|---:|---|---:|---:|');
  for (const scale of [1, 2, 3]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ ...site.PORTRAIT_PHONE, deviceScaleFactor: scale });
    await page.goto(url);
    await site.waitForReady(page);
    await site.tap(page, 'StartButton');
    await site.waitFor(page, 'a round in play', (p) => p.game && p.game.playing);
    const before = await site.probe(page);
    const gaps = await page.evaluate((n) => new Promise((resolve) => {
      const out = [];
      let last = performance.now();
      const tick = (now) => {
        out.push(now - last);
        last = now;
        if (out.length < n) requestAnimationFrame(tick); else resolve(out);
      };
      requestAnimationFrame(tick);
    }), FRAME_SAMPLES);
    const after = await site.probe(page);
    const canvas = await page.evaluate(() => `${canvas.width}x${canvas.height}`);
    const sorted = [...gaps.slice(1)].sort((a, b) => a - b);
    const mean = sorted.reduce((a, b) => a + b, 0) / sorted.length;
    const p95 = sorted[Math.floor(sorted.length * 0.95)];
    const work = (after.tickTotalMs - before.tickTotalMs) / Math.max(1, after.ticks - before.ticks);
    console.log(`| ${scale} | ${canvas} | ${mean.toFixed(1)} / ${p95.toFixed(1)} | ${work.toFixed(2)} |`);
    await context.close();
  }
  console.log('');
}

(async () => {
  transferTable();
  const server = await site.serveSite();
  const { browser, close } = await site.launchBrowser();
  try {
    await titleTimes(browser, server.url);
    await frameTimes(browser, server.url);
  } finally {
    await close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
