// What the phone's system gives the page, as the page's script wires it: the number keyboard
// for an answer field, vibration, a hidden tab as the app's pause and focus, and the back
// gesture as the back key.
import { test } from "node:test";
import assert from "node:assert/strict";
import { phoneSuite, sleep, until, state, tap, drag, untilInGame } from "./game.mjs";

const game = phoneSuite();

// The field the phone's keyboard types into: whether it has the focus, and which keyboard.
const keys = (g) => g.page.evaluate(() => {
  const k = document.getElementById("keys");
  return { focused: document.activeElement === k, mode: k.inputMode };
});
const noErrors = (g) => assert.deepEqual(g.con.lines.filter((l) => /pageerror|aborted/.test(l)), []);

// Level 37 on a browser whose vibrate is recorded, level 40 on one that has none (the game
// asks for a buzz there too and must play on).
const vibrateRecorded = () => {
  window.ahaBuzzes = [];
  Navigator.prototype.vibrate = function (pattern) { window.ahaBuzzes.push(pattern); return true; };
};
const vibrateMissing = () => { delete Navigator.prototype.vibrate; };
for (const c of [{ level: 37, wrong: "80", shown: "80", right: "104", init: vibrateRecorded, buzzes: [120] },
                 { level: 40, wrong: "99", shown: "?", right: "98", init: vibrateMissing, buzzes: "none" }]) {
  test(`level ${c.level}'s answer is typed on the number keyboard; a wrong one buzzes`, { timeout: 180000 }, async () => {
    const { b, g } = await game.playFrom(c.level, c.init);
    const buzzes = () => g.page.evaluate(() => window.ahaBuzzes ?? ("vibrate" in navigator ? "unrecorded" : "none"));
    assert.equal((await keys(g)).focused, false, "no keyboard before the field is tapped");
    await tap(g, "AnswerField");
    await until("the keyboard up", async () => (await keys(g)).focused, 3000);
    assert.equal((await keys(g)).mode, "numeric", "the number keyboard");
    // What a soft keyboard sends: text with no key of its own (Input.insertText).
    await g.page.keyboard.insertText(c.wrong);
    await untilInGame(g.page, `expect text AnswerField "${c.wrong}"`);
    await tap(g, "OkBtn");
    await until("the keyboard down", async () => !(await keys(g)).focused, 3000);
    await untilInGame(g.page, "expect vibrations 1");
    assert.deepEqual(await buzzes(), c.buzzes, "a short buzz for the wrong answer");
    await untilInGame(g.page, `expect text AnswerField "${c.shown}"`);
    assert.equal(await state(g.page, "isWin"), "false");

    await tap(g, "AnswerField");
    await until("the keyboard up again", async () => (await keys(g)).focused, 3000);
    await g.page.keyboard.insertText(c.right);
    await untilInGame(g.page, `expect text AnswerField "${c.right}"`);
    await tap(g, "OkBtn");
    await until("the win", async () => (await state(g.page, "isWin")) === "true", 3000);
    assert.equal((await keys(g)).focused, false, "the keyboard goes down with the answer");
    assert.deepEqual(await buzzes(), c.buzzes, "no buzz for the right answer");
    noErrors(g);
    await b.close();
  });
}

// Chromium headless keeps every tab visible, so the page is told it is hidden as a browser
// tells it: document.hidden and a visibilitychange event.
const setHidden = (g, hidden) => g.page.evaluate((h) => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

test("a hidden tab pauses the game and takes its focus (level 19 shows both), and it plays on when shown", { timeout: 180000 }, async () => {
  const { b, g } = await game.playFrom(19);
  await untilInGame(g.page, "expect inactive Peek");
  await untilInGame(g.page, "expect inactive Sleepy");
  const before = g.con.lines.length;
  await setHidden(g, true);
  await untilInGame(g.page, "expect active Peek");  // the focus callback
  await untilInGame(g.page, "expect active Sleepy");  // the pause callback
  await until("the store kept in the browser's storage", () => g.con.lines.slice(before).includes("aha-store: saved"), 5000);
  await setHidden(g, false);
  await sleep(300);
  // Straight up between the birds: the level still takes the player's shot and is won.
  await drag(g, "Boy@PLAYER", "at:-0.1,3.0", 300);
  await until("the win", async () => (await state(g.page, "isWin")) === "true", 5000);
  noErrors(g);
  await b.close();
});

// The browser's back, as a phone's back gesture: the history entry before the current one.
async function back(g) {
  const h = await g.cdp.send("Page.getNavigationHistory");
  assert.ok(h.currentIndex > 0, "the page keeps an entry of its own to go back to: " + JSON.stringify(h.entries.map((e) => e.url)));
  const url = g.page.url();
  await g.cdp.send("Page.navigateToHistoryEntry", { entryId: h.entries[h.currentIndex - 1].id });
  await sleep(200);
  assert.equal(g.page.url(), url, "the back gesture stays on the page");
}

test("the back gesture on a level opens the quit popup as the back key does, and closes it again", { timeout: 180000 }, async () => {
  const { b, g } = await game.playFrom(1);
  await back(g);
  await untilInGame(g.page, "expect active QuitPopup");
  assert.equal(await state(g.page, "GamePhase"), "Play_Phase", "the level runs on under the popup");
  assert.equal(await state(g.page, "currentLevel"), "1");
  await sleep(800);  // presses within 0.6 s of the popup opening are ignored
  await back(g);
  await untilInGame(g.page, "expect inactive QuitPopup", 3000);
  assert.equal(await state(g.page, "currentLevel"), "1");
  noErrors(g);
  await b.close();
});
