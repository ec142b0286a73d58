'use strict';
// Keeps the whole site in one cache so that the game starts offline after one visit. The cache's
// name is a hash of every file in it (written when the site is built), so a new build installs
// beside the old one, and the old cache goes only once the new one is complete: the page never
// mixes files of two builds. URLs are relative to this script, so the site may live in any folder.

const CACHE_NAME = @CACHE_NAME@;
const CACHED_FILES = @CACHED_FILES@;
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;
const CACHED_PATHS = new Set(CACHED_FILES.map((file) => new URL(file, self.location).pathname));

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE_NAME);
    // Names with a content hash may come from the browser's HTTP cache (the page has just
    // downloaded them); the others (index.html, the manifest) are asked of the server again.
    await cache.addAll(CACHED_FILES.map((url) =>
        new Request(url, { cache: HASHED.test(url) ? 'default' : 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== CACHE_NAME && name.startsWith('flagrunner-')) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The site's own folder: the game's page, whatever arguments it is opened with.
const SITE_PATH = new URL('./', self.location).pathname;

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // Everything else (the scores API, the server's leaderboard page) goes to the network, and
  // nothing from there is kept.
  const navigation = request.mode === 'navigate' && url.pathname === SITE_PATH;
  if (!navigation && !CACHED_PATHS.has(url.pathname)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE_NAME);
    // A page opened with arguments ("?scene=Demo") is still index.html.
    const hit = (await cache.match(request, { ignoreSearch: navigation })) ||
                (navigation && (await cache.match('./')));
    return hit || fetch(request);
  })());
});
