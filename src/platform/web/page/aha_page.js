// The page around the game (aha.js, built from the same sources as the desktop game).
//
// Address parameters:
//   ?script=tests/levels/level_1.play   run that play script headless in the page instead of the
//                                        game; the verdict goes to the console as
//                                        "aha-play: PASS <script>" or "aha-play: FAIL <script> (exit N)"
//   &date=YYYY-MM-DD &seed=N &ads=fill|nofill|slow &fps=1   as on the desktop's command line
//   &store                               the script plays on the page's own saved progress
//                                        (as --data-dir does on the desktop) instead of a fresh
//                                        one; "aha-store: saved" follows once it is kept
//   &frametimes                          every frame drawn and timed (--frame-times): the
//                                        figures are in window.ahaFrameTimes() afterwards
//   ?fps=1                               the frame-rate display in the game
//
// The page feeds the game what a phone's browser offers: device motion as the accelerometer,
// visibility as the app's pause and focus, the back gesture as the back key, the phone's
// keyboard for input fields; and it keeps the progress store in IndexedDB.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const script = params.get("script");
  const statusBox = document.getElementById("status");
  const keys = document.getElementById("keys");
  const kGravity = 9.80665;
  const kDataDir = "/data";
  const kShotsDir = "/shots";
  const kFrameTimesFile = "/frame_times.txt";

  function status(text) {
    statusBox.textContent = text || "";
    statusBox.style.display = text ? "flex" : "none";
  }

  // ---- the progress store in the browser's storage ----
  // The store's folder is a copy in memory, filled from IndexedDB before the game starts and
  // copied back after every write. At most one copy runs; a write during it queues one more.
  let storeMounted = false, syncing = false, syncAgain = false;
  function persistStore() {
    if (!storeMounted) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("aha-store: could not save to the browser's storage: " + err);
      else console.debug("aha-store: saved");
      if (syncAgain) {
        syncAgain = false;
        persistStore();
      }
    });
  }

  function mountStore() {
    const FS = Module.FS;
    FS.mkdir(kDataDir);
    FS.mount(Module.IDBFS, {}, kDataDir);
    Module.addRunDependency("aha-store");
    FS.syncfs(true, function (err) {
      if (err) console.warn("aha-store: could not read the browser's storage (" + err + "); starting afresh");
      storeMounted = true;
      Module.removeRunDependency("aha-store");
    });
  }

  // ---- the phone ----
  let exitCode;
  let unlocked = false;
  function firstTouch() {
    if (unlocked) return;
    unlocked = true;
    // Browsers start audio suspended until the player touches the page.
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
    // iOS asks for the motion sensor, and only from a touch.
    if (typeof DeviceMotionEvent !== "undefined" && typeof DeviceMotionEvent.requestPermission === "function") {
      DeviceMotionEvent.requestPermission().catch(function () {});
    }
    // The back gesture leaves the page unless there is a history entry of our own to pop;
    // browsers only keep one made after the player touched the page.
    history.pushState({ aha: true }, "");
  }
  function onTouch() {
    firstTouch();
    // A browser may suspend audio again (a call, another tab); the next touch wakes it.
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }

  // iOS reports the acceleration with the opposite signs of Android and the W3C's note.
  const iosAxes = typeof DeviceMotionEvent !== "undefined" && typeof DeviceMotionEvent.requestPermission === "function";
  function onMotion(e) {
    const a = e.accelerationIncludingGravity;
    if (!a || a.x === null || a.y === null || a.z === null || !Module._aha_web_set_motion) return;
    // The browser gives the push away from the ground in m/s^2 (+y when upright); the game
    // reads gravity in g, (0, -1, 0) when upright.
    const s = iosAxes ? 1 / kGravity : -1 / kGravity;
    Module._aha_web_set_motion(a.x * s, a.y * s, a.z * s);
  }

  // The phone's keyboard types into a hidden field; its text goes to the game's focused field.
  // Keys of a real keyboard reach the game through SDL already, so only the soft keyboard's
  // input (key code 229) is forwarded.
  let physicalKey = false;
  function setKeyboard(show, numeric) {
    if (show) {
      keys.inputMode = numeric ? "numeric" : "text";
      keys.setAttribute("pattern", numeric ? "[0-9]*" : ".*");
      keys.value = "";
      keys.focus({ preventScroll: true });
    } else {
      keys.blur();
      document.getElementById("canvas").focus({ preventScroll: true });
    }
  }
  keys.addEventListener("keydown", function (e) {
    physicalKey = e.keyCode !== 229 && e.key !== "Unidentified";
  });
  keys.addEventListener("keyup", function () {
    physicalKey = false;
  });
  keys.addEventListener("beforeinput", function (e) {
    e.preventDefault();
    if (physicalKey) return;
    if (e.inputType === "deleteContentBackward") Module._aha_web_key(8);
    else if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") Module._aha_web_key(13);
    else if (e.data) withString(e.data, Module._aha_web_type);
  });
  function withString(text, fn) {
    const n = Module.lengthBytesUTF8(text) + 1;
    const p = Module._malloc(n);
    Module.stringToUTF8(text, p, n);
    fn(p);
    Module._free(p);
  }

  function attachPhone() {
    const canvas = document.getElementById("canvas");
    for (const type of ["touchstart", "touchend", "mousedown", "keydown"])
      document.addEventListener(type, onTouch, { passive: true });
    // Nothing under the fingers scrolls, zooms or selects: the game handles every touch.
    for (const type of ["touchmove", "gesturestart", "gesturechange", "dblclick"])
      document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
    window.addEventListener("devicemotion", onMotion);
    document.addEventListener("visibilitychange", function () {
      if (Module._aha_web_visibility) Module._aha_web_visibility(document.hidden ? 0 : 1);
      if (document.hidden) persistStore();
    });
    window.addEventListener("pagehide", function () {
      if (Module._aha_web_visibility) Module._aha_web_visibility(0);
    });
    window.addEventListener("popstate", function () {
      if (Module._aha_web_back) Module._aha_web_back();
      history.pushState({ aha: true }, "");
    });
    canvas.focus({ preventScroll: true });
  }

  // ---- play scripts in the page ----
  function scriptArgs(path) {
    const args = ["--headless", "--script", path, "--screenshots", kShotsDir];
    if (params.has("store")) args.push("--data-dir", kDataDir);
    else args.push("--fresh");
    if (params.has("frametimes")) args.push("--frame-times", kFrameTimesFile);
    for (const name of ["date", "seed", "ads"]) if (params.get(name)) args.push("--" + name, params.get(name));
    if (params.get("fps")) args.push("--fps");
    return args;
  }

  function runScript(text) {
    // Scripts name their files relative to the repository, as ctest runs them.
    const FS = Module.FS;
    const path = "/aha/" + script.replace(/^\/+/, "");
    FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
    FS.writeFile(path, text);
    FS.mkdirTree(kShotsDir);
    FS.chdir("/aha");
    status("Playing " + script + "…");
    const started = performance.now();
    let rc;
    try {
      rc = Module.callMain(scriptArgs(path));
    } catch (e) {
      console.error("aha-play: the script stopped the game: " + e);
      rc = exitCode !== undefined && exitCode !== 0 ? exitCode : 3;
    }
    if (rc === undefined) rc = exitCode || 0;
    const ms = Math.round(performance.now() - started);
    window.ahaPlay = { script: script, rc: rc, ms: ms };
    console.log("aha-play: " + (rc === 0 ? "PASS " : "FAIL ") + script + (rc === 0 ? "" : " (exit " + rc + ")") + " in " + ms + " ms");
    status(rc === 0 ? "Passed: " + script : "Failed: " + script);
  }

  // What --frame-times wrote, as text ("" when the script did not run with it).
  window.ahaFrameTimes = function () {
    try { return Module.FS.readFile(kFrameTimesFile, { encoding: "utf8" }); } catch (e) { return ""; }
  };

  // The screenshots a script took, as base64 PNG by file name (read by the tests).
  window.ahaScreenshots = function () {
    const out = {};
    let names = [];
    const FS = Module.FS;
    try { names = FS.readdir(kShotsDir); } catch (e) { return out; }
    for (const name of names) {
      if (!name.endsWith(".png")) continue;
      const bytes = FS.readFile(kShotsDir + "/" + name);
      let bin = "";
      for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      out[name] = btoa(bin);
    }
    return out;
  };

  window.Module = {
    canvas: document.getElementById("canvas"),
    preRun: [function () { if (!script || params.has("store")) mountStore(); }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    ahaPersistStore: persistStore,
    ahaVibrate: function (ms) { if (navigator.vibrate) navigator.vibrate(ms); },
    ahaKeyboard: setKeyboard,
    onExit: function (code) { exitCode = code; },
    onAbort: function (what) { status("The game stopped: " + what); console.error("aha-page: aborted: " + what); },
    onRuntimeInitialized: function () {
      if (script) {
        fetch(script, { cache: "no-store" })
          .then(function (r) { if (!r.ok) throw new Error("HTTP " + r.status); return r.text(); })
          .then(runScript)
          .catch(function (e) {
            window.ahaPlay = { script: script, rc: 2, ms: 0 };
            console.log("aha-play: FAIL " + script + " (cannot fetch it: " + e.message + ")");
          });
        return;
      }
      status("");
      attachPhone();
      const args = [];
      if (params.get("fps")) args.push("--fps");
      Module.callMain(args);
    },
  };

  if ("serviceWorker" in navigator && !params.has("nosw")) {
    // Once the page has been opened, it plays with no network.
    navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("aha-page: no offline copy: " + e); });
  }
})();
