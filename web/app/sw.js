// The page's service worker: once the page has been opened, everything it
// needs is kept in the browser (Cache Storage), so that it opens and runs
// with no network, and as an installed app. assets.js, which web/build.sh
// writes, lists the files and names this build: a new build is a new
// cache, filled before it takes over, and the old one is deleted.
/* global importScripts, self, caches, fetch, URL */ // a service worker's own
importScripts('assets.js'); // self.W16_ASSETS, self.W16_BUILD
const CACHE = `w16-page-${self.W16_BUILD}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(self.W16_ASSETS))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((n) => n.startsWith('w16-page-') && n !== CACHE)
            .map((n) => caches.delete(n)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

// The page's own files from the cache (the address's query left aside:
// ?saver=... is the same page), anything else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((kept) => kept || fetch(request)),
  );
});
