// Offline first. The build is kept by its revision and every start is
// answered from that copy, never waiting on the network. When the browser
// finds this file changed (a new build), the new one is fetched in the
// background while the old one plays, and the next start plays it.
// The deployable folder's step writes the revision and the file list here.
const BUILD = /*build*/{"revision":"dev","files":["index.html","page.js","regrow.js","regrow.wasm","regrow.data",
  "manifest.webmanifest","icons/192.png","icons/512.png"]}/*build*/;
const CACHE = 'regrow-' + BUILD.revision;
// Hashed names never change their bytes, so the browser's own cache may
// answer for them; the others are asked of the server again.
const HASHED = /\.[0-9a-f]{10}\.[a-z]+$/;

self.addEventListener('install', (e) => {
  const requests = BUILD.files.map((f) => new Request(f, { cache: HASHED.test(f) ? 'default' : 'no-cache' }));
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('regrow-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

const scope = new URL(self.registration.scope);

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== scope.origin) return;
  // The game's page, whatever follows it (?seed=, ?debug).
  const page = e.request.mode === 'navigate' && (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  e.respondWith(caches.open(CACHE)
    .then((c) => c.match(page ? 'index.html' : e.request, { ignoreSearch: page }))
    .then((hit) => hit || fetch(e.request)));
});
