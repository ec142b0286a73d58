'use strict';
// Keeps the whole site in one cache so that the game starts offline after one visit. The cache's
// name is a hash of every file in it (written when the site is built), so a new build installs
// beside the old one, and the old cache goes only once the new one is complete: the page never
// mixes files of two builds. URLs are relative to this script, so the site may live in any folder.

const CACHE_NAME = @CACHE_NAME@;
const CACHED_FILES = @CACHED_FILES@;
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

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

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE_NAME);
    // A page opened with arguments ("?scene=Demo") is still index.html.
    const navigation = request.mode === 'navigate';
    const hit = (await cache.match(request, { ignoreSearch: navigation })) ||
                (navigation && (await cache.match('./')));
    return hit || fetch(request);
  })());
});
