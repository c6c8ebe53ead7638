// The page draws what the desktop build draws, and plays on with no network once opened.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { inflateSync } from "node:zlib";
import { launch, serve, consoleOf, newProfile, removeProfile, killAll, root } from "./browser.mjs";

let server;
const dirs = [];
before(async () => { server = await serve(); });
after(async () => {
  killAll();
  await server?.stop().catch(() => {});
  if (!process.env.AHA_WEB_DEBUG) for (const d of dirs) rmSync(d, { recursive: true, force: true });
});
function tempDir(prefix) {
  const d = mkdtempSync(path.join(tmpdir(), prefix));
  dirs.push(d);
  return d;
}

// An 8-bit RGB or RGBA PNG (what the game's screenshots are) as { width, height, rgba }.
function readPng(bytes) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < bytes.length) {
    const n = bytes.readUInt32BE(pos), kind = bytes.toString("latin1", pos + 4, pos + 8);
    const body = bytes.subarray(pos + 8, pos + 8 + n);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, "8-bit PNG");
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, "RGB or RGBA PNG");
    } else if (kind === "IDAT") idat.push(body);
    pos += 12 + n;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const add = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 4; ++k) out[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    prev = line;
  }
  return { width, height, rgba: out };
}

// How far two pictures of one size are apart: the share of pixels that differ at all, and
// the largest difference of one colour channel, out of 255.
function compare(a, b) {
  let n = 0, most = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    let d = 0;
    for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(a.rgba[i + k] - b.rgba[i + k]));
    if (d) ++n;
    most = Math.max(most, d);
  }
  return { share: n / (a.width * a.height), most };
}

const kLooksScript = `# the home screen, the level grid and level 2, as the page and the desktop draw them
wait 2
screenshot web_home
tap DailyScr/CloseBtn
wait 0.6
tap bound:PlayBtn
wait 0.8
screenshot web_grid
start 2
wait 1.5
screenshot web_level2
`;

test("a screenshot in the page matches the desktop's headless one of the same frame", { timeout: 180000 }, async () => {
  const native = path.join(root, "build/dev/aha");
  assert.ok(existsSync(native), "the desktop build (build/dev/aha) to compare with");
  const dir = tempDir("aha-looks-");
  writeFileSync(path.join(dir, "looks.play"), kLooksScript);
  const r = spawnSync(native, ["--headless", "--fresh", "--date", "2024-05-01", "--script", path.join(dir, "looks.play"),
                               "--screenshots", dir], { cwd: root, encoding: "utf8", env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
  assert.equal(r.status, 0, r.stdout + r.stderr);

  const profile = newProfile();
  const b = await launch(profile);
  try {
    const page = await b.context.newPage();
    await page.route("**/tests/web_looks.play", (route) => route.fulfill({ contentType: "text/plain", body: kLooksScript }));
    const con = consoleOf(page);
    await page.goto(`${server.url}index.html?nosw&date=2024-05-01&script=tests/web_looks.play`);
    assert.match(await con.waitFor(/^aha-play: /), /PASS/);
    const shots = await page.evaluate(() => window.ahaScreenshots());
    const apart = {};
    for (const name of ["web_home", "web_grid", "web_level2"]) {
      assert.ok(shots[name + ".png"], `the page took ${name}`);
      const web = readPng(Buffer.from(shots[name + ".png"], "base64"));
      const desk = readPng(readFileSync(path.join(dir, name + ".png")));
      assert.deepEqual([web.width, web.height], [desk.width, desk.height], name + "'s size");
      apart[name] = compare(web, desk);
      if (process.env.AHA_WEB_DEBUG) writeFileSync(path.join(tmpdir(), `aha-web-${name}.png`), Buffer.from(shots[name + ".png"], "base64"));
    }
    const report = Object.entries(apart).map(([n, v]) => `${n}: ${(v.share * 100).toFixed(3)} % of pixels, by up to ${v.most}`).join("; ");
    if (process.env.AHA_WEB_DEBUG) process.stderr.write(`  .. the page against the desktop: ${report}\n`);
    // The same renderer, fonts and shaping on both. What differs is SDL's blending of
    // translucent pictures: on x86-64 the desktop's SDL blends them with MMX code that rounds
    // otherwise than the plain C the page runs (WebAssembly has no MMX), by one or two levels
    // and at most 4 (1.4 % of the home screen's pixels, 10 % of the grid's, under its
    // translucent top bar). With those MMX blitters off, the desktop's frames are the page's to
    // the pixel. A glyph, a shape or a place drawn otherwise differs by far more than 4.
    for (const [n, v] of Object.entries(apart)) assert.ok(v.most <= 4, `${n} differs: ${report}`);
  } finally {
    await b.close();
    removeProfile(profile);
  }
});

function reachable(url) {
  return new Promise((resolve) => {
    const req = request(url, { method: "GET" }, (res) => { res.resume(); resolve(true); });
    req.on("error", () => resolve(false));
    req.end();
  });
}

test("the page is installable and, once opened, plays with no network (its service worker serves it)", { timeout: 180000 }, async () => {
  const own = await serve();
  const profile = newProfile();
  const b = await launch(profile);
  try {
    const page = await b.context.newPage();
    await page.goto(own.url + "index.html");
    await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.ready;
      return !!reg.active && !!navigator.serviceWorker.controller;
    }, null, { timeout: 60000 });
    // What Chromium asks of a page before it offers to install it: the manifest, its icons,
    // a start address in scope.
    const cdp = await page.context().newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, [], "installable");
    await own.stop();
    assert.equal(await reachable(own.url), false, "the server is gone");
    const con = consoleOf(page);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.calledRun &&
      Module.ccall("aha_web_state", "string", ["string"], ["GamePhase"]) === "Menu_Phase", null, { timeout: 60000 });
    assert.ok(!con.lines.some((l) => /pageerror/.test(l)), con.lines.join("\n"));
  } finally {
    await b.close();
    removeProfile(profile);
  }
});
