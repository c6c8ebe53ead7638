// The page played as a phone plays it: the browser's own touch events (Chromium's DevTools
// protocol, Input.dispatchTouchEvent), device-motion events, a reload, a killed browser, and
// no network once the page has been opened.
import { test } from "node:test";
import assert from "node:assert/strict";
import { launch } from "./browser.mjs";
import { phoneSuite, sleep, until, pref, state, tap, drag, twist, enterLevel, winAndGoOn } from "./game.mjs";

const game = phoneSuite();

test("touch solves level 1, progress survives a killed browser and a reload, a drag solves level 2", { timeout: 180000 }, async () => {
  const dir = game.profile();
  let b = await launch(dir);
  let g = await game.openGame(b);
  await until("level 1 unlocked on a fresh install", async () => (await pref(g.page, "level")) === "1", 5000);
  await enterLevel(g, 1);
  await sleep(1500);  // taps in the level's first two seconds do not count
  for (let i = 0; i < 3; ++i) await tap(g, "SleepyCat_TapMeToWin");
  await winAndGoOn(g);
  await until("level 2 unlocked", async () => (await pref(g.page, "level")) === "2", 5000);
  // Gone at once, as a phone's system ends a browser: what was stored must already be kept.
  await b.kill();

  b = await launch(dir);
  g = await game.openGame(b);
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

test("a damaged store in the browser's storage falls back to its backup, and the damaged copy is kept", { timeout: 180000 }, async () => {
  const b = await launch(game.profile());
  await game.seedLevel(b, 5);
  await game.seedLevel(b, 6);  // the store of level 5 becomes the backup
  // Damaged as a crash in the middle of a write could leave it, and copied to IndexedDB.
  const page = await game.playOnStore(b, "wait 0.1\n", false);
  await page.evaluate(() => new Promise((resolve, reject) => {
    Module.FS.writeFile("/data/prefs.json", '{"format": 1, "values": [{"k": "lev');
    Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
  }));
  await page.close();
  const g = await game.openGame(b);
  assert.equal(await pref(g.page, "level"), "5", "the backup's level, not a fresh start");
  const files = await g.page.evaluate(() => Module.FS.readdir("/data"));
  assert.ok(files.includes("prefs.json.damaged"), "the damaged copy kept: " + files.join(" "));
  await b.close();
});

test("a two-finger twist solves level 4, a small one does not", { timeout: 180000 }, async () => {
  const { b, g } = await game.playFrom(4);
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
  const { b, g } = await game.playFrom(10);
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
