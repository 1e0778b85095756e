// golvantrix in a web page: the module's settings, the keyboard, and what a
// test may ask of the running game (window.golvantrix).
(function () {
  'use strict';
  var canvas = document.getElementById('screen');
  var textScreen = document.getElementById('text-screen');
  var notice = document.getElementById('notice');

  // A key script handed over by golvantrix.loadScript() for this one load:
  // {text, tickLimit, files}.
  var scriptItem = 'golvantrix.script';
  var script = null;
  var tickLimit = 0;
  var startFiles = null;
  try {
    var handed = sessionStorage.getItem(scriptItem);
    if (handed !== null) {
      sessionStorage.removeItem(scriptItem);
      handed = JSON.parse(handed);
      script = String(handed.text);
      tickLimit = Math.max(0, Math.floor(Number(handed.tickLimit) || 0));
      startFiles = handed.files && typeof handed.files === 'object' ? handed.files : null;
    }
  } catch (e) {
    script = null;
  }

  var running = false;
  var ended = false;
  var resolveEnded;
  var endedPromise = new Promise(function (resolve) { resolveEnded = resolve; });
  var figures = {};

  function say(text) {
    notice.textContent = text;
    notice.style.display = text ? '' : 'none';
  }

  window.Module = {
    canvas: canvas,
    golvScript: script,
    golvTickLimit: tickLimit,
    golvStartFiles: startFiles,
    onGolvStarted: function () {
      running = true;
      say('');
    },
    onGolvFirstFrame: function (ms) {
      figures.firstFrameMs = ms;
    },
    onGolvTextMode: function () {
      canvas.style.display = 'none';
      textScreen.style.display = 'block';
    },
    onGolvText: function (c) {
      textScreen.textContent += c;
    },
    onGolvNotice: function (what) {
      if (what === 'storage') {
        say('This browser does not keep the game\u2019s files: settings, scores and saved games ' +
            'last until the page is closed.');
      }
    },
    onGolvEnded: function (result) {
      running = false;
      ended = true;
      result.text = textScreen.textContent;
      resolveEnded(result);
      if (script === null) {
        say('The game has ended. Press a key to play again.');
      } else if (textScreen.style.display === 'block') {
        say('The key script has played to the end of the game. Reload the page to play.');
      }
    },
    onAbort: function (what) {
      running = false;
      ended = true;
      say('golvantrix stopped: ' + what);
      resolveEnded({error: String(what)});
    },
    onGolvError: function (text) { console.warn(text); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen();
    }
  }

  document.addEventListener('keydown', function (e) {
    if (ended) {
      // A person's game is over: a key starts the page again.
      if (script === null && (e.key.length === 1 || e.key === 'Enter' || e.key === 'Escape')) {
        e.preventDefault();
        location.reload();
      }
      return;
    }
    if (!running || e.isComposing) return;
    var modifiers = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
                    (e.getModifierState && e.getModifierState('AltGraph') ? 16 : 0);
    var taken = Module.golv.key(e.key, e.code, modifiers);
    if (taken.gameKey === -2) {
      e.preventDefault();
      toggleFullscreen();
    } else if (taken.kept) {
      e.preventDefault();
    }
  });

  window.golvantrix = {
    // Plays a key script from the start, as fast as it goes, in a fresh game
    // directory (the player's own files are not touched), stopping after
    // options.tickLimit ticks when given, with options.files ({name: base64},
    // as gameFiles() gives them) put in the directory first; the page loads
    // again to do it.
    loadScript: function (text, options) {
      options = options || {};
      sessionStorage.setItem(scriptItem, JSON.stringify(
        {text: String(text), tickLimit: options.tickLimit || 0, files: options.files || null}));
      location.reload();
    },
    scripted: script !== null,
    // Resolves when the run ends: {ended, state, shots, text}.
    ended: endedPromise,
    running: function () { return running; },
    // The state summary: as the run ended, or as the game stands.
    state: function () { return Module.golv.state(); },
    stats: function () { return Module.golv.stats(); },
    // The panel beside the picture (see web_host_pre.js); null until the
    // game has started.
    panel: function () { return running && Module.golv ? Module.golv.panel() : null; },
    setVolume: function (v) {
      window.golvantrix.options = Object.assign({}, window.golvantrix.options, {volume: v});
      if (Module.golv) Module.golv.setVolume(v);
    },
    audio: function () { return Module.golv.audio(); },
    readFile: function (name) { return Module.golv.readFile(name); },
    readFileBase64: function (name) { return Module.golv.readFileBase64(name); },
    files: function () { return Module.golv.files(); },
    // Every file of the game directory, folders included: {name: base64}.
    gameFiles: function () { return Module.golv.gameFiles(); },
    figures: figures,
  };
})();
