// The page's service worker: after the first visit the page works offline. Every file of the
// page is kept in a cache; a request goes to the network first (so that a new build is seen at
// once) and is answered from the cache when the network fails. The page's state is in its
// query string, which the cache ignores: one copy of index.html serves every date and place.
const CACHE = 'tsukihi-site-v1';
const FILES = ['./', 'index.html', 'style.css', 'app.js', 'tsukihi.js', 'places.js', 'tsukihi.wasm', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('tsukihi-site-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          const key = new URL(request.url);
          key.search = '';
          caches.open(CACHE).then((cache) => cache.put(key.href, copy));
        }
        return response;
      })
      .catch(() =>
        caches.match(request, { ignoreSearch: true }).then((hit) => hit || (request.mode === 'navigate' ? caches.match('index.html') : undefined))
          .then((hit) => hit || Response.error()),
      ),
  );
});
