// The page's offline copy: every file of one build, kept in a cache named by
// a digest of them all, and served from it, so that the game loads and plays
// without a network once visited. The build puts in the file list with each
// file's SHA-256; a file that arrives different (a stale copy on the way) is
// refused and the build stays the one before, so a page is never made of two
// builds. A newer build waits until the page says nothing has been played
// yet, or until the next visit.
'use strict';

const build = '@GOLV_BUILD@';
const files = @GOLV_FILES@;
const cacheName = 'golvantrix-' + build;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer)).map((b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(name) {
  const response = await fetch(new Request(name, {cache: 'reload'}));
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const bytes = await response.clone().arrayBuffer();
  const digest = hex(await crypto.subtle.digest('SHA-256', bytes));
  if (digest !== files[name]) throw new Error(`${name} is not the one of this build`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.keys(files).map(async (name) => [name, await fetchChecked(name)]));
    const cache = await caches.open(cacheName);
    await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('golvantrix-') && name !== cacheName) await caches.delete(name);
    }
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.substring(scope.pathname.length);
  if (name === '' || name.endsWith('/')) name += 'index.html';
  if (!(name in files)) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(name);
    return kept || fetch(request);
  })());
});
