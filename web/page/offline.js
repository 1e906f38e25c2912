// Keeps the page usable without a network once it has been loaded: every
// file of the site is kept in the browser's cache as it is fetched. The
// network is asked first, so a rebuilt site is seen at once; only when it
// cannot be reached does the kept copy answer.
'use strict';
const CACHE = 'corvane-site';
const FILES = ['./', 'index.html', 'corvane.css', 'form.js', 'results.js', 'page.js', 'workers.js', 'worker.js',
  'icon.svg', 'corvane_core.js', 'corvane_core.wasm'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
