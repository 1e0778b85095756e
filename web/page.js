// golvantrix in a web page: the module's settings, the keyboard, the layout
// around the picture, the frame loop that feeds the panel and the other ways
// to play (input.js, panel.js), the offline worker, and what a test may ask
// of the running game (window.golvantrix).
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

  // The page's own settings go to the game as it starts; a key script plays
  // as the desktop's headless run does, with the opening and no sound.
  var options = script === null ? GolvPanel.settings() : {volume: 0, noOpening: false};

  var running = false;
  var touched = false; // a person has given the game a key
  var offerWaiting = function () {}; // a newer build, once the game runs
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
    golvOptions: options,
    golvScript: script,
    golvTickLimit: tickLimit,
    golvStartFiles: startFiles,
    onGolvStarted: function () {
      running = true;
      say('');
      requestAnimationFrame(frame);
      offerWaiting(null);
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

  // ---- the picture: the largest 4:3 box in what the panel and the
  // controls leave ----

  var stage = document.getElementById('stage');
  function layout() {
    var width = stage.clientWidth;
    var height = stage.clientHeight;
    var w = Math.min(width, height * 4 / 3);
    var h = w * 3 / 4;
    [canvas, textScreen].forEach(function (el) {
      el.style.width = w + 'px';
      el.style.height = h + 'px';
    });
  }
  if (typeof ResizeObserver !== 'undefined') new ResizeObserver(layout).observe(stage);
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  layout();

  // ---- keys from the controls, the typing field and gamepads ----

  // Key-script tokens as the browser names those keys.
  var tokenKeys = {
    Space: ' ', Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Tab: 'Tab',
    Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown',
    PgUp: 'PageUp', PgDn: 'PageDown', Home: 'Home', End: 'End',
  };
  var lastSend = {token: '', at: 0};
  // Hands a token to the game; at is when the touch or press happened.
  function sendToken(token, at) {
    if (ended) {
      restartAfterEnd();
      return false;
    }
    if (!running) return false;
    var key = tokenKeys[token] || (String(token).length === 1 ? String(token) : null);
    if (key === null) return false;
    var handled = performance.now();
    var taken = Module.golv.key(key, '', 0);
    if (taken.gameKey > 0) {
      touched = true;
      lastSend = {token: token, at: at || handled, handled: handled};
    }
    return taken.gameKey > 0;
  }
  GolvInput.init(sendToken);
  GolvPanel.init(function (volume) {
    options.volume = volume;
    if (running && Module.golv.setVolume) Module.golv.setVolume(volume);
  });

  function panelNow() {
    if (!running || !Module.golv || !Module.golv.panel) return null;
    try {
      return Module.golv.panel();
    } catch (e) {
      return null;
    }
  }

  // Between two reads of a key the game is mostly busy (an animation, the
  // meter's arrow moving, a flight), which is also when the page looks: a
  // busy moment keeps the keys of the screen that last waited, so that the
  // controls and the keys shown do not flicker, and a button pressed then is
  // a key typed ahead, as on the keyboard.
  var lastWaiting = null;
  function steady(panel) {
    if (!panel) return null;
    if (panel.screen !== 'busy') {
      lastWaiting = panel;
      return panel;
    }
    if (!lastWaiting) return panel;
    var kept = {};
    Object.keys(panel).forEach(function (k) { kept[k] = panel[k]; });
    ['screen', 'keys', 'text', 'pad'].forEach(function (k) { kept[k] = lastWaiting[k]; });
    return kept;
  }

  // The game's panel comes parsed again only when its text changed, so an
  // unchanged one is the same object: the frame then has nothing to redraw.
  var lastRaw = null;
  var lastSteady = null;
  function frame(now) {
    if (!running) return;
    var raw = panelNow();
    if (raw !== lastRaw || raw === null) {
      lastRaw = raw;
      lastSteady = steady(raw);
      GolvPanel.frame(lastSteady);
    }
    GolvInput.frame(lastSteady, now);
    requestAnimationFrame(frame);
  }

  // A person's game is over: a key starts the page again.
  function restartAfterEnd() {
    if (script === null) location.reload();
  }

  document.addEventListener('keydown', function (e) {
    if (ended) {
      if (script === null && (e.key.length === 1 || e.key === 'Enter' || e.key === 'Escape')) {
        e.preventDefault();
        restartAfterEnd();
      }
      return;
    }
    if (!running || e.isComposing) return;
    // Letters typed into the typing field reach the game through its input
    // event (a phone's keyboard sends no usable key events for them).
    if (GolvInput.isTypingField(e.target) && e.key.length === 1) return;
    var modifiers = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
                    (e.getModifierState && e.getModifierState('AltGraph') ? 16 : 0);
    var taken = Module.golv.key(e.key, e.code, modifiers);
    if (taken.gameKey > 0) touched = true;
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
    // Sends a key-script token (Space, Enter, Esc, Left, PgUp, n, 1, ...) as
    // the on-screen controls do: true when the game took it.
    sendKey: function (token) { return sendToken(String(token), performance.now()); },
    // The latest token sent by a control, typing or a gamepad: when its
    // touch or press happened (at), when the page handed it to the game
    // (handled) and when it reached the game (reached), all in
    // performance.now() time.
    lastSent: function () {
      return {token: lastSend.token, at: lastSend.at, handled: lastSend.handled,
              reached: Module.golv.keyReached()};
    },
    // The keys of this person's game so far, as a key script that plays the
    // same game again (null for a key script's run).
    recording: function () { return Module.golv.recording(); },
    // The work of the latest ticks on the main thread (game step and
    // present): {first, ms: [...]}.
    tickTimes: function () { return Module.golv.tickTimes(); },
    options: options,
  };

  // ---- offline: the worker keeps this build for visits without a network ----

  // A newer build found by the worker replaces this one at once while
  // nothing has been played yet (a reload before the first key), else at the
  // next visit; a page is never made of two builds.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    var hadController = !!navigator.serviceWorker.controller;
    // Only once the game has started: by then every file of this build is
    // loaded, so none can come from the newer one.
    var waiting = null;
    var offer = function (worker) {
      if (worker) waiting = worker;
      if (!running || !waiting || waiting.state !== 'installed' || !navigator.serviceWorker.controller ||
          touched) {
        return;
      }
      waiting.postMessage('activate');
      waiting = null;
    };
    offerWaiting = offer;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (hadController && !touched && script === null) location.reload();
    });
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).then(function (registration) {
        offer(registration.waiting);
        registration.addEventListener('updatefound', function () {
          var worker = registration.installing;
          if (!worker) return;
          worker.addEventListener('statechange', function () { offer(worker); });
        });
      }).catch(function (e) {
        console.warn('golvantrix: no offline copy: ' + e);
      });
    });
  }
})();
