// The page's service worker: the page's files kept in a cache of this
// build's own, named after VERSION and the files' digest, so that the game
// plays with no network after its first visit. A new build brings a new
// worker, which fills its cache, takes over and drops the caches before
// it; a page already running goes on with what it loaded, and nothing
// reloads it. The build writes in the version, the digest and the files
// (make_service_worker.cmake).
"use strict";
const CACHE = "korvanix-@KORVANIX_VERSION@-@DIGEST@";
const FILES = [@FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((name) => new Request(name, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("korvanix-") && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's own files from the cache (its address with "?step" or
// without); anything else from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
