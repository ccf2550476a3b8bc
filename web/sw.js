// Offline play: every file of the page is kept on the first visit. The network wins while there is one, so
// a new build is picked up on the next load; the kept copy answers when there is none.
const CACHE = "hueblocks";
const FILES = ["./", "index.html", "hueblocks.css", "hueblocks-page.js", "hueblocks.js", "hueblocks.wasm",
               "hueblocks.data", "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, {ignoreSearch: true}).then((kept) => kept || Response.error())));
});
