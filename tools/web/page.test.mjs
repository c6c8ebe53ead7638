// The browser page's tests, on Debian's Chromium, headless (node --test tools/web/).
// Needs the page built (scripts/build_web) and playwright-core installed (scripts/web_test
// does both).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import path from "node:path";
import { launch, serve, consoleOf, newProfile, removeProfile, killAll, root } from "./browser.mjs";

let server, browser, profile;

before(async () => {
  server = await serve();
  profile = newProfile();
  browser = await launch(profile);
});

after(async () => {
  killAll();  // a failed test leaves its browser behind
  await browser?.close();
  await server?.stop();
  if (profile) removeProfile(profile);
});

// Runs a play script in a page of its own; resolves with { verdict, page, con }.
async function playInPage(script, extra = "") {
  const page = await browser.context.newPage();
  const con = consoleOf(page);
  await page.goto(`${server.url}index.html?nosw&script=${encodeURIComponent(script)}${extra}`);
  const verdict = await con.waitFor(/^aha-play: /, 120000);
  return { verdict, page, con };
}

// The game's own play scripts: the walkthroughs of levels 1 to 10 and the core flows. (The
// sample scripts play a test scene of their own content, which the page does not carry.)
function gameScripts() {
  const out = [];
  for (const dir of ["levels", "core", "screens", "settings", "progression", "ads"]) {
    let names = [];
    try { names = readdirSync(path.join(root, "tests", dir)); } catch { continue; }
    for (const n of names.sort()) if (n.endsWith(".play")) out.push(`tests/${dir}/${n}`);
  }
  return out;
}

test("the game's play scripts pass in the page as they do natively", { timeout: 180000 }, async () => {
  const scripts = gameScripts();
  for (let n = 1; n <= 10; ++n) assert.ok(scripts.includes(`tests/levels/level_${n}.play`), `level ${n}'s walkthrough`);
  const failures = [];
  // Four pages at a time: each runs its script on its own renderer process.
  const queue = [...scripts];
  await Promise.all([0, 1, 2, 3].map(async () => {
    for (let s; (s = queue.shift());) {
      const { verdict, page, con } = await playInPage(s);
      if (!verdict.startsWith(`aha-play: PASS ${s}`)) failures.push(verdict + "\n" + con.lines.slice(-12).join("\n"));
      await page.close();
    }
  }));
  assert.deepEqual(failures, [], failures.join("\n\n"));
});

test("a failing script's verdict is FAIL with the line that failed", { timeout: 180000 }, async () => {
  const page = await browser.context.newPage();
  await page.route("**/tests/web_failing.play", (route) =>
    route.fulfill({ contentType: "text/plain", body: "wait 0.5\nexpect pref level 7\n" }));
  const con = consoleOf(page);
  await page.goto(`${server.url}index.html?nosw&script=tests/web_failing.play`);
  const verdict = await con.waitFor(/^aha-play: /);
  assert.match(verdict, /^aha-play: FAIL tests\/web_failing\.play \(exit 1\)/);
  assert.ok(con.lines.some((l) => /web_failing\.play:2: expected/.test(l)), con.lines.join("\n"));
  const missing = await playInPage("tests/no_such_script.play");
  assert.match(missing.verdict, /^aha-play: FAIL tests\/no_such_script\.play \(cannot fetch it/);
  await page.close();
  await missing.page.close();
});
