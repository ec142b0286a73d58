'use strict';
// Figures for the browser build, printed as tables (scripts/web-bench.sh runs this):
//   - what the site holds: every file raw, as gzip and as brotli, and the totals;
//   - the first visit's download before the title is up, file by file, as it travelled (bytes
//     on the wire, headers included), and what came after it;
//   - the time to a playable title (the game's first frame) on a first visit (a cold cache)
//     and a repeat visit (the same browser profile, the site in its service worker's cache),
//     on loopback and on emulated "Fast 3G": 1.6 Mbps down, 150 ms latency, as the issue
//     counts it, and Chromium's DevTools preset of that name (1.44 Mbps, 562.5 ms);
//   - frame times on a phone in portrait at device scale 1, 2 and 3 while a round plays.
// A figure, never a pass or a fail: the browser test (the *.test.js files) checks behaviour.
// The site is served as web/serve.py serves it (scripts/web-serve.sh; flagrunner-server --site
// does the same): the brotli copy of each file to a browser that accepts it.

const fs = require('node:fs');
const path = require('node:path');
const { PredefinedNetworkConditions } = require('puppeteer-core');
const site = require('./site');

const RUNS = Number(process.env.RUNS || 3);
const FRAME_SAMPLES = 240;
const LATE_TIMEOUT_MS = 120000;

const NETWORKS = [
  ['loopback', null],
  ['Fast 3G 1.6 Mbps / 150 ms', { download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150 }],
  ['DevTools "Fast 3G" 1.44 Mbps / 562 ms', PredefinedNetworkConditions['Fast 3G']],
];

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
  const total = (key, list = rows) => list.reduce((sum, r) => sum + r[key], 0);
  console.log('| file | raw | gzip | brotli |\n|---|---:|---:|---:|');
  for (const r of rows) console.log(`| ${r.name} | ${r.raw} | ${r.gzip} | ${r.brotli} |`);
  console.log(`| total | ${total('raw')} | ${total('gzip')} | ${total('brotli')} |`);
  // What the title waits for depends on how the host sends it: as the project's servers do
  // (brotli), as one that only gzips, or as one that sends the files as they are.
  const first = rows.filter((r) => r.name === 'index.html' || /^flagrunner\./.test(r.name));
  console.log(`| before the title (${first.map((r) => r.name.split('.')[0] + '.' +
              r.name.split('.').pop()).join(', ')}) | ${total('raw', first)} | ` +
              `${total('gzip', first)} | ${total('brotli', first)} |\n`);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Every request's bytes on the wire (headers and body, as sent), in the order they finish.
async function recordTransfers(page) {
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  const urls = new Map();
  const finished = [];
  client.on('Network.responseReceived', (e) => {
    if (!/^https?:/.test(e.response.url)) return;  // the script the loader hands over as a blob
    urls.set(e.requestId, { url: e.response.url, coding: e.response.headers['content-encoding'] ||
                            e.response.headers['Content-Encoding'] || '' });
  });
  client.on('Network.loadingFinished', (e) => {
    const r = urls.get(e.requestId);
    if (r) finished.push({ ...r, bytes: e.encodedDataLength });
  });
  return finished;
}

const shortName = (url) => new URL(url).pathname.split('/').pop() || '(page)';

async function visit(page, url, network) {
  if (network) await page.emulateNetworkConditions(network);
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  return site.waitForReady(page, 60000);
}

// A first visit in a fresh profile, then, once the late sounds are in and the service worker
// holds the site, a repeat visit. Returns the two times and the first visit's transfers.
async function firstAndRepeat(browser, url, network) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(site.PORTRAIT_PHONE);
  const transfers = await recordTransfers(page);
  const first = await visit(page, url, network);
  const beforeTitle = transfers.slice();
  // A site that fetches nothing after the title (an older build) has all its sounds at the title.
  await page.waitForFunction(() => window.flagrunnerLateAt !== undefined || !window.flagrunnerLateFiles,
                             { timeout: LATE_TIMEOUT_MS });
  const lateAt = await page.evaluate(() => window.flagrunnerLateAt ?? window.flagrunnerReadyAt);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const afterTitle = transfers.slice(beforeTitle.length);
  const repeat = await visit(page, url, network);
  await context.close();
  return { first, repeat, lateAt, beforeTitle, afterTitle };
}

function downloadTable(label, before, after) {
  const sum = (list) => list.reduce((s, r) => s + r.bytes, 0);
  console.log(`First visit on ${label}: what travelled\n`);
  console.log('| file | coding | bytes on the wire | when |\n|---|---|---:|---|');
  for (const r of before) console.log(`| ${shortName(r.url)} | ${r.coding || '-'} | ${r.bytes} | before the title |`);
  console.log(`| **first download** | | **${sum(before)}** | |`);
  for (const r of after) console.log(`| ${shortName(r.url)} | ${r.coding || '-'} | ${r.bytes} | after the title |`);
  console.log(`| after the title | | ${sum(after)} | |\n`);
}

async function titleTimes(browser, url) {
  const results = [];
  for (const [label, network] of NETWORKS) {
    const runs = [];
    for (let i = 0; i < RUNS; ++i) runs.push(await firstAndRepeat(browser, url, network));
    results.push({ label, runs });
    if (label.startsWith('Fast 3G')) downloadTable(label, runs[0].beforeTitle, runs[0].afterTitle);
  }
  console.log('| network | first visit: title, median ms | all sounds in, median ms | ' +
              'repeat visit: title, median ms | first-visit runs |');
  console.log('|---|---:|---:|---:|---|');
  for (const { label, runs } of results) {
    const of = (key) => median(runs.map((r) => r[key])).toFixed(0);
    console.log(`| ${label} | ${of('first')} | ${of('lateAt')} | ${of('repeat')} | ` +
                `${runs.map((r) => r.first.toFixed(0)).join(', ')} |`);
  }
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
    if (!process.env.BENCH_NO_FRAMES) await frameTimes(browser, server.url);
  } finally {
    await close();
    server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
