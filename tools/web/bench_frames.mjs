// The frame time of the browser page beside the desktop build's, for the same play script
// with every frame stepped and drawn (--frame-times). A benchmark, not a test: it prints.
//   node tools/web/bench_frames.mjs [SCRIPT] [NATIVE_BINARY]
// SCRIPT defaults to tests/levels/level_2.play, NATIVE_BINARY to build/release/aha (else
// build/dev/aha). Needs the page built (scripts/build_web) and playwright-core (scripts/web_test).
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { launch, serve, consoleOf, newProfile, removeProfile, root } from "./browser.mjs";

const script = process.argv[2] || "tests/levels/level_2.play";
const native = process.argv[3] || ["build/release/aha", "build/dev/aha"].map((p) => path.join(root, p)).find(existsSync);
if (!native) {
  console.error("bench_frames: no desktop build to compare with (build/release/aha or build/dev/aha)");
  process.exit(2);
}

// Per screen and overall: frames, mean and median of a frame's wall-clock time (step + draw),
// in ms. The wall clock, because the page has no processor clock (emscripten's reads 0); run
// it on a quiet machine.
function summarise(text) {
  const by = new Map();
  for (const line of text.split("\n")) {
    if (!line || line.startsWith("#")) continue;
    const [, , screen, , , wall] = line.split("\t");
    const ms = Number(wall) / 1000;
    for (const key of [screen, "all"]) {
      if (!by.has(key)) by.set(key, []);
      by.get(key).push(ms);
    }
  }
  const out = {};
  for (const [k, v] of by) {
    v.sort((a, b) => a - b);
    out[k] = { frames: v.length, mean: v.reduce((a, b) => a + b, 0) / v.length, p50: v[Math.floor(v.length / 2)] };
  }
  return out;
}

const dir = mkdtempSync(path.join(tmpdir(), "aha-bench-"));
const nativeFile = path.join(dir, "native.txt");
const r = spawnSync(native, ["--headless", "--fresh", "--script", script, "--frame-times", nativeFile],
                    { cwd: root, encoding: "utf8", env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
if (r.status !== 0) {
  console.error(r.stdout + r.stderr);
  process.exit(1);
}
const desk = summarise(readFileSync(nativeFile, "utf8"));

const server = await serve();
const profile = newProfile();
const b = await launch(profile);
let web;
try {
  const page = await b.context.newPage();
  const con = consoleOf(page);
  await page.goto(`${server.url}index.html?nosw&frametimes&script=${encodeURIComponent(script)}`);
  const verdict = await con.waitFor(/^aha-play: /, 300000);
  if (!verdict.includes("PASS")) throw new Error(verdict);
  web = summarise(await page.evaluate(() => window.ahaFrameTimes()));
} finally {
  await b.close();
  await server.stop();
  removeProfile(profile);
  rmSync(dir, { recursive: true, force: true });
}

console.log(`frame time (wall clock of step + draw, every frame drawn at 540 x 960) for ${script}`);
console.log(`  desktop: ${path.relative(root, native)}   browser: Debian's Chromium, headless, build/web/page`);
console.log("  screen                 frames   desktop mean / p50 ms   browser mean / p50 ms   ratio (mean)");
for (const key of Object.keys(desk)) {
  if (!web[key]) continue;
  const d = desk[key], w = web[key];
  console.log(`  ${key.padEnd(22)} ${String(d.frames).padStart(6)}   ${d.mean.toFixed(3).padStart(8)} / ${d.p50.toFixed(3).padEnd(10)}` +
              `   ${w.mean.toFixed(3).padStart(8)} / ${w.p50.toFixed(3).padEnd(10)}   ${(w.mean / d.mean).toFixed(2)}`);
}
