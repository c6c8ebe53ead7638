// Debian's Chromium, headless, driven through its DevTools protocol by playwright-core (no
// browser of playwright's own is downloaded), and the page's server on 127.0.0.1.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const require = createRequire(path.join(process.env.AHA_WEB_NODE || path.join(root, "build/web-node"), "x.js"));
const { chromium } = require("playwright-core");

export const kChromium = process.env.AHA_CHROMIUM || "/usr/bin/chromium";

// The flags every run uses: headless, no GPU, and nothing that reaches out to the network.
export function chromiumFlags(userDataDir) {
  const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", `--user-data-dir=${userDataDir}`,
                 "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1", "--window-size=540,960"];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  return flags;
}

// A fresh profile folder, removed with removeProfile.
export function newProfile() {
  return mkdtempSync(path.join(tmpdir(), "aha-chromium-"));
}
export function removeProfile(dir) {
  rmSync(dir, { recursive: true, force: true });
}

// Every Chromium still running is ended when the tests' process ends, however it ends.
const running = new Set();
function killGroup(proc, signal) {
  try { process.kill(-proc.pid, signal); } catch { /* already gone */ }
}
export function killAll() {
  for (const p of running) killGroup(p, "SIGKILL");
}
process.on("exit", killAll);

// Starts Chromium on a profile and connects to it. Returns { browser, context, proc, kill }.
// kill() ends the process at once (SIGKILL), as a phone's system or a crash would.
export async function launch(userDataDir) {
  // A process group of its own, so that killing it takes every helper process with it.
  const proc = spawn(kChromium, [...chromiumFlags(userDataDir), "about:blank"],
                     { stdio: ["ignore", "ignore", "pipe"], detached: true });
  running.add(proc);
  proc.on("exit", () => running.delete(proc));
  const ws = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("Chromium did not start: " + text)), 30000);
    proc.stderr.on("data", (d) => {
      text += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    proc.on("exit", (code) => reject(new Error(`Chromium exited (${code}): ${text}`)));
  });
  const browser = await chromium.connectOverCDP(ws);
  const context = browser.contexts()[0];
  const exited = new Promise((resolve) => proc.on("exit", resolve));
  return {
    browser, context, proc,
    async kill() {
      killGroup(proc, "SIGKILL");
      await exited;
    },
    async close() {
      await Promise.race([browser.close().catch(() => {}), new Promise((r) => setTimeout(r, 5000))]);
      killGroup(proc, "SIGKILL");
      await exited;
    },
  };
}

// The page's server on 127.0.0.1 and a free port; also serves the repository's tests/.
export async function serve() {
  const proc = spawn(process.execPath, [path.join(root, "tools/web/serve.mjs"), "--port", "0", "--host", "127.0.0.1",
                                        "--tests", path.join(root, "tests"),
                                        "--page", process.env.AHA_WEB_PAGE || path.join(root, "build/web/page")],
                     { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    proc.stdout.on("data", (d) => {
      text += d;
      const m = /serving (http:\/\/\S+)/.exec(text);
      if (m) resolve(m[1]);
    });
    proc.on("exit", (code) => reject(new Error(`the server exited (${code})`)));
  });
  return { url, stop: () => new Promise((resolve) => { proc.on("exit", resolve); proc.kill(); }) };
}

// Collects the page's console lines; waitFor(regex) resolves with the first line that matches
// (also one seen before the call).
export function consoleOf(page) {
  const lines = [];
  const waiters = [];
  page.on("console", (msg) => {
    const text = msg.text();
    lines.push(text);
    for (const w of waiters.splice(0)) if (!w.re.test(text)) waiters.push(w); else w.resolve(text);
  });
  page.on("pageerror", (e) => lines.push("pageerror: " + e.message));
  return {
    lines,
    waitFor(re, ms = 60000) {
      const seen = lines.find((l) => re.test(l));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(w), 1);
          reject(new Error(`no console line like ${re} within ${ms} ms; saw:\n` + lines.slice(-30).join("\n")));
        }, ms);
        const w = { re, resolve: (line) => { clearTimeout(timer); resolve(line); } };
        waiters.push(w);
      });
    },
  };
}
