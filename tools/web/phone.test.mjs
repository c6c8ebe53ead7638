// The page played as a phone plays it: the browser's own touch events (Chromium's DevTools
// protocol, Input.dispatchTouchEvent), device-motion events, a reload, a killed browser, and
// no network once the page has been opened.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launch, serve, consoleOf, newProfile, removeProfile, killAll } from "./browser.mjs";

let server;
const profiles = [];
before(async () => { server = await serve(); });
after(async () => {
  killAll();  // a failed test leaves its browser behind
  await server?.stop();
  for (const p of profiles) removeProfile(p);
});
function profile() {
  const p = newProfile();
  profiles.push(p);
  return p;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// AHA_WEB_DEBUG=1 prints each step as it happens (node's runner shows a test's output at its end).
const step = (what) => { if (process.env.AHA_WEB_DEBUG) process.stderr.write(`  .. ${what}\n`); };

async function until(what, fn, ms = 15000) {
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
const pref = (page, key) => ask(page, "aha_web_pref", key);
const state = (page, name) => ask(page, "aha_web_state", name);

// A play-script target's place on the page, in CSS pixels; null when nothing matches.
async function locate(page, target) {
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

// The game page on a phone-sized screen, with touch input, once its home screen is up.
async function openGame(browser) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 405, height: 720 });
  const con = consoleOf(page);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.goto(server.url + "index.html");
  await until("the home screen", async () => (await state(page, "GamePhase")) === "Menu_Phase");
  return { page, con, cdp };
}

const touch = (cdp, type, points) => cdp.send("Input.dispatchTouchEvent", {
  type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i, radiusX: 4, radiusY: 4, force: 1 })) });

async function tap(g, target) {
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
async function drag(g, from, to, ms = 500) {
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
async function twist(g, target, deg, ms = 600, radius = 60) {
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

// Where a target comes to rest (screens slide in): two looks 150 ms apart agree.
async function steady(g, target, ms = 8000) {
  let last = null;
  return until(target + " at rest", async () => {
    const p = await locate(g.page, target);
    const same = p && last && Math.abs(p.x - last.x) < 0.5 && Math.abs(p.y - last.y) < 0.5;
    last = p;
    if (!same) await sleep(150);
    return same ? p : null;
  }, ms);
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
async function enterLevel(g, n) {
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

async function winAndGoOn(g) {
  await until("the win", async () => (await state(g.page, "isWin")) === "true", 5000);
  await sleep(3200);  // the win screen opens two seconds later and settles
  await tap(g, "bound:NextLevelBtn");
}

// Progress made by a play script on the page's own store: the level reached, as if played.
async function seedLevel(browser, level) {
  const page = await browser.context.newPage();
  await page.route("**/tests/web_seed.play", (r) => r.fulfill({ contentType: "text/plain", body: `pref level ${level}\n` }));
  const con = consoleOf(page);
  await page.goto(server.url + "index.html?nosw&store&script=tests/web_seed.play");
  assert.match(await con.waitFor(/^aha-play: /), /PASS/);
  const i = con.lines.findIndex((l) => l.startsWith("aha-play: "));
  await until("the seeded store", () => con.lines.slice(i).some((l) => l === "aha-store: saved"));
  await page.close();
}

// A browser of its own with progress up to level n, in that level.
async function playFrom(n) {
  const b = await launch(profile());
  await seedLevel(b, n);
  const g = await openGame(b);
  assert.equal(await pref(g.page, "level"), String(n));
  await enterLevel(g, n);
  return { b, g };
}

test("touch solves level 1, progress survives a killed browser and a reload, a drag solves level 2", { timeout: 180000 }, async () => {
  const dir = profile();
  let b = await launch(dir);
  let g = await openGame(b);
  await until("level 1 unlocked on a fresh install", async () => (await pref(g.page, "level")) === "1", 5000);
  await enterLevel(g, 1);
  await sleep(1500);  // taps in the level's first two seconds do not count
  for (let i = 0; i < 3; ++i) await tap(g, "SleepyCat_TapMeToWin");
  await winAndGoOn(g);
  await until("level 2 unlocked", async () => (await pref(g.page, "level")) === "2", 5000);
  // Gone at once, as a phone's system ends a browser: what was stored must already be kept.
  await b.kill();

  b = await launch(dir);
  g = await openGame(b);
  assert.equal(await pref(g.page, "level"), "2", "the level reached survives the killed browser");
  await g.page.reload();
  await until("the home screen again", async () => (await state(g.page, "GamePhase")) === "Menu_Phase");
  assert.equal(await pref(g.page, "level"), "2", "and a reload");

  await enterLevel(g, 2);
  await drag(g, "Teddy@DRAG", "Bed@DropWinPos");
  assert.equal(await state(g.page, "isWin"), "false", "the teddy is not the answer");
  await drag(g, "Baby@DRAG", "Bed@DropWinPos");
  await winAndGoOn(g);
  await until("level 3 unlocked", async () => (await pref(g.page, "level")) === "3", 5000);
  await b.close();
});

test("a two-finger twist solves level 4, a small one does not", { timeout: 180000 }, async () => {
  const { b, g } = await playFrom(4);
  await drag(g, "HammerHead_CollideMeToWin", "Bell");
  await sleep(500);
  assert.equal(await state(g.page, "isWin"), "false", "one finger cannot move the hammer");
  await twist(g, "HammerHead_CollideMeToWin", 25);
  await sleep(300);
  assert.equal(await state(g.page, "isWin"), "false", "a small turn does not reach the bell");
  await twist(g, "HammerHead_CollideMeToWin", 60);
  await until("the win", async () => (await state(g.page, "isWin")) === "true", 3000);
  await b.close();
});

test("shaking the phone (device-motion events) brings level 10's boulders down", { timeout: 180000 }, async () => {
  const { b, g } = await playFrom(10);
  await tap(g, "Gem@DRAG");
  assert.equal(await state(g.page, "isWin"), "false", "the gem is under the boulders");
  // The browser's push away from the ground in m/s^2, swinging up and down as a shaken phone does.
  await g.page.evaluate(async () => {
    for (let i = 0; i < 50; ++i) {
      const y = i % 2 ? -29.4 : 29.4;
      window.dispatchEvent(new DeviceMotionEvent("devicemotion", { accelerationIncludingGravity: { x: 0, y, z: 0 } }));
      await new Promise((r) => requestAnimationFrame(r));
    }
    window.dispatchEvent(new DeviceMotionEvent("devicemotion", { accelerationIncludingGravity: { x: 0, y: 9.81, z: 0 } }));
  });
  await sleep(800);
  await tap(g, "Gem@DRAG");
  await until("the win", async () => (await state(g.page, "isWin")) === "true", 3000);
  await b.close();
});
