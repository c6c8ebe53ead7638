// The engine's calls out to the page (linked into aha.js with --js-library). Each hands over
// to a hook the page's script (page/aha_page.js) sets on Module; without the page they do nothing.
mergeInto(LibraryManager.library, {
  // SDL's browser code calls these from its own JavaScript; emscripten's SDL port pulls them
  // in, a library built from source needs someone to name them.
  aha_js_persist_store__deps: ["$autoResumeAudioContext", "$dynCall"],
  aha_js_persist_store: function () {
    if (Module.ahaPersistStore) Module.ahaPersistStore();
  },
  aha_js_vibrate: function (ms) {
    if (Module.ahaVibrate) Module.ahaVibrate(ms);
  },
  aha_js_keyboard: function (show, numeric) {
    if (Module.ahaKeyboard) Module.ahaKeyboard(!!show, !!numeric);
  },
});
