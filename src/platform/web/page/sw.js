// The offline copy of the page: every file of the page is cached when the worker installs,
// and served from the cache first. A new build has a new cache name (make_page.py writes the
// build's stamp into AHA_BUILD), so the phone drops the old files when it next goes online.
"use strict";
const AHA_BUILD = "@AHA_BUILD@";
const CACHE = "aha-" + AHA_BUILD;
const FILES = ["./", "index.html", "aha_page.js", "aha.js", "aha.wasm", "aha.data", "manifest.webmanifest",
               "icon-192.png", "icon-512.png"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith("aha-") && n !== CACHE; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  const url = new URL(event.request.url);
  // Only the page's own files; play scripts given in the address always come from the server.
  if (event.request.method !== "GET" || url.origin !== location.origin || url.pathname.endsWith(".play")) return;
  event.respondWith(caches.open(CACHE).then(function (c) {
    return c.match(event.request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
