// Offline play: every file of the build is kept in a cache. The network is
// asked first, so a new build is picked up whenever there is one; without a
// network the cached build plays.
const CACHE = 'regrow-v1';
const FILES = ['./', 'index.html', 'page.js', 'regrow.js', 'regrow.wasm', 'regrow.data', 'manifest.webmanifest',
               'icons/192.png', 'icons/512.png', 'icons/regrow.svg'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET' || new URL(e.request.url).origin !== location.origin) return;
  e.respondWith(fetch(e.request).then((r) => {
    if (r.ok) {
      const copy = r.clone();
      caches.open(CACHE).then((c) => c.put(e.request, copy));
    }
    return r;
  }).catch(() => caches.match(e.request, { ignoreSearch: true })));
});
