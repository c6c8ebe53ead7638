// The game page played as a phone plays it, for the phone tests: its own server, browsers on
// fresh profiles, the browser's own touch events (Chromium's DevTools protocol,
// Input.dispatchTouchEvent) on the places the game reports for play-script targets, and
// checks of what the game holds.
//   const game = phoneSuite();   // registers the server's start and every browser's end
//   const { b, g } = await game.playFrom(4);
import { before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, serve, consoleOf, newProfile, removeProfile, killAll } from "./browser.mjs";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// AHA_WEB_DEBUG=1 prints each step as it happens (node's runner shows a test's output at its end).
export const step = (what) => { if (process.env.AHA_WEB_DEBUG) process.stderr.write(`  .. ${what}\n`); };

export async function until(what, fn, ms = 15000) {
  step("until " + what);
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await sleep(50);
  }
}

// "" until the game is running (a reload starts it again).
const ask = (page, fn, arg) => page.evaluate(([f, a]) =>
  window.Module && Module.calledRun ? Module.ccall(f, "string", ["string"], [a]) : "", [fn, arg]);
export const pref = (page, key) => ask(page, "aha_web_pref", key);
export const state = (page, name) => ask(page, "aha_web_state", name);
// A play-script target's place on the page, in CSS pixels; null when nothing matches.
export async function locate(page, target) {
  return page.evaluate((t) => {
    if (!window.Module || !Module.calledRun) return null;
    const r = Module.ccall("aha_web_locate", "string", ["string"], [t]);
    if (!r) return null;
    const [x, y] = r.split(",").map(Number);
    const c = document.getElementById("canvas");
    const b = c.getBoundingClientRect();
    return { x: b.left + (x * b.width) / c.width, y: b.top + (y * b.height) / c.height };
  }, target);
}

const touch = (cdp, type, points) => cdp.send("Input.dispatchTouchEvent", {
  type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i, radiusX: 4, radiusY: 4, force: 1 })) });

export async function tap(g, target) {
  step("tap " + target);
  const p = await until(target, () => locate(g.page, target), 5000).catch(async (e) => {
    if (process.env.AHA_WEB_DEBUG) await g.page.screenshot({ path: "/tmp/aha-web-failed-tap.png" });
    throw e;
  });
  await touch(g.cdp, "touchStart", [p]);
  await sleep(50);
  await touch(g.cdp, "touchEnd", []);
  await sleep(60);
}

// One finger from a target to another over ms, a move every 16 ms.
export async function drag(g, from, to, ms = 500) {
  step(`drag ${from} ${to}`);
  const a = await until(from, () => locate(g.page, from), 5000);
  const b = await until(to, () => locate(g.page, to), 5000);
  await touch(g.cdp, "touchStart", [a]);
  await sleep(50);
  const steps = Math.max(2, Math.round(ms / 16));
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await touch(g.cdp, "touchMove", [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }]);
    await sleep(16);
  }
  await sleep(50);
  await touch(g.cdp, "touchEnd", []);
  await sleep(60);
}

// Two fingers around a target turning by deg (counter-clockwise on the screen) over ms.
export async function twist(g, target, deg, ms = 600, radius = 60) {
  const c = await until(target, () => locate(g.page, target), 5000);
  const at = (a) => [{ x: c.x + radius * Math.cos(a), y: c.y - radius * Math.sin(a) },
                     { x: c.x - radius * Math.cos(a), y: c.y + radius * Math.sin(a) }];
  await touch(g.cdp, "touchStart", at(0));
  await sleep(50);
  const steps = Math.max(2, Math.round(ms / 16));
  for (let i = 1; i <= steps; ++i) {
    await touch(g.cdp, "touchMove", at(((deg * Math.PI) / 180) * (i / steps)));
    await sleep(16);
  }
  await sleep(50);
  await touch(g.cdp, "touchEnd", []);
  await sleep(60);
}

// Where a target comes to rest on the screen (screens slide in and out): in view, and two
// looks 150 ms apart agree.
const inView = (p) => p && p.x > 0 && p.x < 405 && p.y > 0 && p.y < 720;
async function settled(g, target, ms = 10000) {
  let last = null;
  return until(target + " at rest in view", async () => {
    const p = await locate(g.page, target);
    const same = inView(p) && last && Math.abs(p.x - last.x) < 0.5 && Math.abs(p.y - last.y) < 0.5;
    last = p;
    if (!same) await sleep(150);
    return same ? p : null;
  }, ms);
}

// From the home screen into level n, as a player: the daily gift (it opens a second after
// every start until it is taken) put away, Play, the level's button.
export async function enterLevel(g, n) {
  await settled(g, "DailyScr/CloseBtn");
  await tap(g, "DailyScr/CloseBtn");
  await until("the daily gift put away", async () => !inView(await locate(g.page, "DailyScr/CloseBtn")));
  await settled(g, "bound:PlayBtn");
  await tap(g, "bound:PlayBtn");
  await settled(g, `LevelBtn_${n}`);
  await tap(g, `LevelBtn_${n}`);
  await until(`level ${n}`, async () => (await state(g.page, "currentLevel")) === String(n));
  await sleep(1200);  // the level slides in
}

export async function winAndGoOn(g) {
  await until("the win", async () => (await state(g.page, "isWin")) === "true", 5000);
  await sleep(3200);  // the win screen opens two seconds later and settles
  await tap(g, "bound:NextLevelBtn");
}

export function phoneSuite() {
  let server;
  const profiles = [];
  before(async () => { server = await serve(); });
  after(async () => {
    killAll();  // a failed test leaves its browser behind
    await server?.stop();
    for (const p of profiles) removeProfile(p);
  });

  const suite = {
    get server() { return server; },
    profile() {
      const p = newProfile();
      profiles.push(p);
      return p;
    },

    // The game page on a phone-sized screen, with touch input, once its home screen is up.
    // init runs in the page before its own scripts (page.addInitScript), e.g. to stand in
    // for a browser call.
    async openGame(browser, init) {
      const page = await browser.context.newPage();
      await page.setViewportSize({ width: 405, height: 720 });
      if (init) await page.addInitScript(init);
      const con = consoleOf(page);
      const cdp = await page.context().newCDPSession(page);
      await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
      await page.goto(server.url + "index.html");
      await until("the home screen", async () => (await state(page, "GamePhase")) === "Menu_Phase");
      return { page, con, cdp };
    },

    // A play script on the page's own store, played to its end and (when it wrote anything)
    // the store kept; resolves with the page, still open, its files at hand.
    async playOnStore(browser, text, writes = true) {
      const page = await browser.context.newPage();
      await page.route("**/tests/web_store.play", (r) => r.fulfill({ contentType: "text/plain", body: text }));
      const con = consoleOf(page);
      await page.goto(server.url + "index.html?nosw&store&script=tests/web_store.play");
      assert.match(await con.waitFor(/^aha-play: /), /PASS/);
      const i = con.lines.findIndex((l) => l.startsWith("aha-play: "));
      if (writes) await until("the store kept", () => con.lines.slice(i).some((l) => l === "aha-store: saved"));
      return page;
    },

    // Progress made by a play script on the page's own store: the level reached, as if played.
    async seedLevel(browser, level) {
      await (await suite.playOnStore(browser, `pref level ${level}\n`)).close();
    },

    // A browser of its own with progress up to level n, in that level.
    async playFrom(n, init) {
      const b = await launch(suite.profile());
      if (n > 1) await suite.seedLevel(b, n);
      const g = await suite.openGame(b, init);
      await until(`level ${n} reached`, async () => (await pref(g.page, "level")) === String(n), 5000);
      await enterLevel(g, n);
      return { b, g };
    },
  };
  return suite;
}

// Waits until a play-script check holds on the running game (the game applies input on its
// next frame); fails with the last reason when it does not within ms.
export async function untilInGame(page, line, ms = 3000) {
  step(line);
  const end = Date.now() + ms;
  for (;;) {
    const why = await page.evaluate((l) => window.Module && Module.calledRun
      ? Module.ccall("aha_web_check", "string", ["string"], [l]) : "the game is not running", line);
    if (why === "") return;
    if (Date.now() > end) assert.fail(`${line}: ${why}`);
    await sleep(50);
  }
}
