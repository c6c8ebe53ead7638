// Serves the browser page (build/web/page) over HTTP. Node's own modules only.
//   node tools/web/serve.mjs [--port N] [--host ADDRESS] [--page DIR] [--tests DIR]
// --host defaults to 127.0.0.1 (this machine only); 0.0.0.0 lets a phone on the same network
// open it. --tests also serves a folder of play scripts under /tests/ (the page's ?script=).
// Prints "serving http://HOST:PORT/" once it listens; --port 0 picks a free port.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { networkInterfaces } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const args = process.argv.slice(2);
function option(name, fallback) {
  const i = args.indexOf("--" + name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const host = option("host", "127.0.0.1");
const port = Number(option("port", "8080"));
const pageDir = path.resolve(option("page", path.join(root, "build/web/page")));
const testsDir = option("tests", "") ? path.resolve(option("tests", "")) : "";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json", ".play": "text/plain; charset=utf-8",
};

// The file a request names inside dir, or null when it would leave dir.
function inside(dir, urlPath) {
  const p = path.resolve(dir, "." + path.posix.normalize("/" + urlPath));
  return p === dir || p.startsWith(dir + path.sep) ? p : null;
}

const server = createServer(async (req, res) => {
  let urlPath;
  try {
    urlPath = decodeURIComponent(new URL(req.url, "http://x").pathname);
  } catch {
    res.writeHead(400).end("bad address");
    return;
  }
  let file = null;
  if (testsDir && urlPath.startsWith("/tests/")) file = inside(testsDir, urlPath.slice("/tests".length));
  else file = inside(pageDir, urlPath === "/" ? "/index.html" : urlPath);
  if (!file || req.method !== "GET") {
    res.writeHead(file ? 405 : 403).end();
    return;
  }
  try {
    if (!(await stat(file)).isFile()) throw new Error("not a file");
    const body = await readFile(file);
    // The service worker keeps the offline copy; the server always gives the newest build.
    // Cross-origin isolated (the page loads nothing from elsewhere): the browser's clock then
    // reads to microseconds instead of a tenth of a millisecond, so frame times mean something.
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-cache", "Cross-Origin-Opener-Policy": "same-origin",
                         "Cross-Origin-Embedder-Policy": "require-corp" });
    res.end(body);
  } catch {
    res.writeHead(404).end("not found");
  }
});

server.listen(port, host, () => {
  const actual = server.address().port;
  console.log(`serving http://${host}:${actual}/ from ${pageDir}`);
  if (host === "0.0.0.0") {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === "IPv4" && !a.internal) console.log(`  a phone on this network opens http://${a.address}:${actual}/`);
  }
});
