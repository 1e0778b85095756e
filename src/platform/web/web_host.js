// What the game's wasm imports from the page: each one hands over to the
// page's side of the host (GolvPage, in web_host_pre.js). The two that wait
// unwind the game's stack and give the browser its turn until the wait is
// over (golv_js_sleep, golv_js_save_files).
mergeInto(LibraryManager.library, {
  golv_js_open: function (scripted) {
    GolvPage.open(scripted);
  },
  golv_js_present: function (pointer, width, height) {
    GolvPage.present(pointer, width, height);
  },
  golv_js_sleep__deps: ['$callUserCallback'],
  golv_js_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      var done = false;
      var resume = function () {
        if (done) return;
        done = true;
        GolvPage.sleeper = null;
        GolvPage.resumed();
        callUserCallback(wakeUp);
      };
      if (ms > 0) GolvPage.sleeper = {timer: setTimeout(resume, ms), resume: resume, until: performance.now() + ms};
      else GolvPage.soon(resume);
    });
  },
  golv_js_speaker: function (divisor, units) {
    GolvPage.speaker(divisor, units);
  },
  golv_js_text_mode: function () {
    GolvPage.textMode();
  },
  golv_js_files_changed: function () {
    return GolvPage.filesChanged ? 1 : 0;
  },
  golv_js_save_files__deps: ['$callUserCallback'],
  golv_js_save_files: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      GolvPage.saveFiles(function () { callUserCallback(wakeUp); });
    });
  },
  golv_js_tick_limit: function () {
    return GolvPage.tickLimit();
  },
  golv_js_no_opening: function () {
    return GolvPage.noOpening() ? 1 : 0;
  },
  golv_js_run_ended: function () {
    GolvPage.runEnded();
  },
  golv_js_encode_png: function (pointer, width, height, out, cap) {
    return GolvPage.encodePng(pointer, width, height, out, cap);
  },
});
