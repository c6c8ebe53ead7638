// The frame time of the browser page beside the desktop build's, for the same play script
// with every frame stepped and drawn (--frame-times). A benchmark, not a test: it prints.
//   node tools/web/bench_frames.mjs [--runs N] [SCRIPT] [NATIVE_BINARY]
// SCRIPT defaults to tests/levels/level_2.play, NATIVE_BINARY to build/release/aha (else
// build/dev/aha). Needs the page built (scripts/build_web) and playwright-core (scripts/web_test).
// The two take turns N times (default 3), so a change in the machine's load falls on both;
// each screen's figure is the median over the runs of its mean. The load average is printed
// beside them.
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";
import { launch, serve, consoleOf, newProfile, removeProfile, root } from "./browser.mjs";

const args = process.argv.slice(2);
let runs = 3;
if (args[0] === "--runs") {
  runs = Math.max(1, Number(args[1]) || 1);
  args.splice(0, 2);
}
const script = args[0] || "tests/levels/level_2.play";
const native = args[1] || ["build/release/aha", "build/dev/aha"].map((p) => path.join(root, p)).find(existsSync);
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
function runDesktop() {
  const r = spawnSync(native, ["--headless", "--fresh", "--script", script, "--frame-times", nativeFile],
                      { cwd: root, encoding: "utf8", env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
  if (r.status !== 0) throw new Error(r.stdout + r.stderr);
  return summarise(readFileSync(nativeFile, "utf8"));
}

const server = await serve();
const profile = newProfile();
const b = await launch(profile);
async function runBrowser() {
  const page = await b.context.newPage();
  try {
    const con = consoleOf(page);
    await page.goto(`${server.url}index.html?nosw&frametimes&script=${encodeURIComponent(script)}`);
    const verdict = await con.waitFor(/^aha-play: /, 300000);
    if (!verdict.includes("PASS")) throw new Error(verdict);
    // Cross-origin isolated pages read the clock to microseconds; others to 0.1 ms.
    if (!(await page.evaluate(() => window.crossOriginIsolated))) console.log("  (the page's clock is coarse: not cross-origin isolated)");
    return summarise(await page.evaluate(() => window.ahaFrameTimes()));
  } finally {
    await page.close();
  }
}

const desks = [], webs = [], loads = [];
try {
  for (let i = 0; i < runs; ++i) {
    loads.push(loadavg()[0]);
    desks.push(runDesktop());
    webs.push(await runBrowser());
  }
} finally {
  await b.close();
  await server.stop();
  removeProfile(profile);
  rmSync(dir, { recursive: true, force: true });
}

const median = (v) => [...v].sort((x, y) => x - y)[Math.floor(v.length / 2)];
const fig = (list, key, what) => median(list.map((s) => (s[key] ? s[key][what] : NaN)));
console.log(`frame time (wall clock of step + draw, every frame drawn at 540 x 960) for ${script}`);
console.log(`  desktop: ${path.relative(root, native)}   browser: Debian's Chromium, headless, ${path.relative(root, process.env.AHA_WEB_PAGE || path.join(root, "build/web/page"))}`);
console.log(`  ${runs} runs each, taking turns; load average (1 min) at their starts: ${loads.map((l) => l.toFixed(1)).join(", ")}`);
console.log("  screen                 frames   desktop mean / p50 ms   browser mean / p50 ms   ratio (mean)");
for (const key of Object.keys(desks[0])) {
  if (!webs[0][key]) continue;
  const dm = fig(desks, key, "mean"), dp = fig(desks, key, "p50"), wm = fig(webs, key, "mean"), wp = fig(webs, key, "p50");
  console.log(`  ${key.padEnd(22)} ${String(desks[0][key].frames).padStart(6)}   ${dm.toFixed(3).padStart(8)} / ${dp.toFixed(3).padEnd(10)}` +
              `   ${wm.toFixed(3).padStart(8)} / ${wp.toFixed(3).padEnd(10)}   ${(wm / dm).toFixed(2)}`);
}
