// The page's side of the host, inside the module: the game directory and the
// run's files, the screen, the text screen, the speaker's sound, and what the
// page and its tests may ask of the game. The wasm side calls it through
// web_host.js; the page (web/page.js) supplies the canvas, the text screen
// and the key script, and is told when the run has ended.
//
// What the page may hand the game, through window.golvantrix (or
// Module.golvOptions), before the game starts:
//   golvantrix.options = {volume: 80, noOpening: true}
//     volume     the speaker's loudness, 0..100 (100, the default, is the
//                desktop window's loudness)
//     noOpening  start at the start menu without the hint page and the
//                opening (a person's game only; a key script always plays
//                from the start, as on the desktop)
// and at any time:
//   golvantrix.setVolume(v)   the loudness from now on, 0..100
//   golvantrix.panel()        the panel beside the picture, parsed (null until
//                             the game has started): {screen, keys, text, pad,
//                             hole, turn_player, players, title}; pad maps a
//                             gamepad button (a b x y lb rb lt rt back start
//                             up down left right) to key-script tokens, one or
//                             a few separated by spaces, sent in order. Cheap
//                             enough for every animation frame.

var GolvPage = {
  scripted: false,   // a key script plays (as fast as it can, in a fresh directory)
  stored: false,     // the game directory is kept in the browser's storage
  filesChanged: false,
  context: null,
  image: null,
  imageAt: 0,
  firstPresentMs: 0,
  result: null,

  // The game directory: for a person, the browser's storage (IndexedDB)
  // mounted at /game and read in before the game starts; for a key script a
  // fresh directory in memory, as a replay gets on the desktop. Either way
  // the course that comes with the page is put in before the game starts.
  prepareFiles: function () {
    FS.mkdir('/run');
    FS.mkdir('/game');
    var script = Module['golvScript'];
    GolvPage.scripted = typeof script === 'string';
    if (GolvPage.scripted) {
      FS.writeFile('/run/script.keys', script);
    } else if (typeof indexedDB !== 'undefined') {
      try {
        FS.mount(IDBFS, {}, '/game');
        GolvPage.stored = true;
      } catch (e) {
        GolvPage.stored = false;
      }
    }
    if (GolvPage.stored) {
      addRunDependency('golv-storage');
      FS.syncfs(true, function (error) {
        if (error) {
          // Storage refused (a private window, say): the game plays on with
          // files that last until the page closes.
          GolvPage.stored = false;
          if (Module['onGolvNotice']) Module['onGolvNotice']('storage');
        }
        removeRunDependency('golv-storage');
      });
    }
    // Files are written whole and renamed into place; a rename into the game
    // directory is a change worth keeping.
    var rename = FS.rename;
    FS.rename = function (from, to) {
      rename(from, to);
      if (String(to).indexOf('/game/') === 0) GolvPage.filesChanged = true;
    };
    addOnPreMain(GolvPage.seedCourse);
  },

  // The page's own files (its course) always win: the player cannot change
  // them, and a newer page brings a newer course. Everything else in the
  // game directory is the player's and stays.
  seedCourse: function () {
    function copy(from, to) {
      var names = FS.readdir(from);
      for (var i = 0; i < names.length; ++i) {
        var name = names[i];
        if (name === '.' || name === '..') continue;
        var source = from + '/' + name;
        var target = to + '/' + name;
        if (FS.isDir(FS.stat(source).mode)) {
          if (!FS.analyzePath(target).exists) FS.mkdir(target);
          copy(source, target);
          continue;
        }
        var data = FS.readFile(source);
        var same = false;
        if (FS.analyzePath(target).exists) {
          var old = FS.readFile(target);
          same = old.length === data.length && old.every(function (b, k) { return b === data[k]; });
        }
        if (!same) {
          FS.writeFile(target, data);
          GolvPage.filesChanged = true;
        }
      }
    }
    if (FS.analyzePath('/bundle').exists) copy('/bundle', '/game');
    if (GolvPage.scripted) GolvPage.putStartFiles(Module['golvStartFiles']);
  },

  // Files a key script starts with (a saved game, a score file), as another
  // run left them: {name: base64}. Only plain names below the game
  // directory are taken.
  putStartFiles: function (files) {
    if (!files) return;
    Object.keys(files).forEach(function (name) {
      var parts = name.split('/');
      if (!parts.every(function (p) { return /^[A-Za-z0-9._-]+$/.test(p) && p !== '.' && p !== '..'; })) return;
      var folder = '/game';
      for (var i = 0; i + 1 < parts.length; ++i) {
        folder += '/' + parts[i];
        if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
      }
      FS.writeFile('/game/' + name, GolvPage.fromBase64(String(files[name])));
    });
  },

  toBase64: function (bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    return btoa(text);
  },
  fromBase64: function (text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  },

  saveFiles: function (done) {
    GolvPage.filesChanged = false;
    if (!GolvPage.stored) {
      done();
      return;
    }
    FS.syncfs(false, function (error) {
      if (error && Module['onGolvNotice']) Module['onGolvNotice']('storage');
      done();
    });
  },

  open: function () {
    if (GolvPage.options().volume !== undefined) GolvPage.setVolume(GolvPage.options().volume);
    var canvas = Module['canvas'];
    GolvPage.context = canvas.getContext('2d', {alpha: false});
    if (Module['onGolvStarted']) Module['onGolvStarted']({scripted: GolvPage.scripted, stored: GolvPage.stored});
  },

  present: function (pointer, width, height) {
    // The picture straight out of the game's memory (a view, not a copy);
    // the view is made again when the memory has grown.
    if (!GolvPage.image || GolvPage.image.data.buffer !== HEAPU8.buffer || GolvPage.imageAt !== pointer) {
      GolvPage.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4), width, height);
      GolvPage.imageAt = pointer;
    }
    GolvPage.context.putImageData(GolvPage.image, 0, 0);
    if (!GolvPage.firstPresentMs) {
      GolvPage.firstPresentMs = performance.now();
      if (Module['onGolvFirstFrame']) Module['onGolvFirstFrame'](GolvPage.firstPresentMs);
    }
  },

  // The game's wait for the wall clock, while it sleeps: {timer, resume, until}.
  sleeper: null,
  // When the game last went on with a key given while it waited
  // (performance.now() time): the key enters the keyboard buffer at the
  // first poll or retrace, which comes straight after.
  keyGiven: false,
  keyReachedMs: 0,
  resumed: function () {
    if (!GolvPage.keyGiven) return;
    GolvPage.keyGiven = false;
    GolvPage.keyReachedMs = performance.now();
  },
  // A key has come: the game need not sleep out the rest of the tick, as
  // its clock is ahead of the wall clock anyway; it reads the key now, in
  // the key's own event, instead of up to a tick later (a task queued for it
  // may wait for the browser's next frame). What the game does is the same,
  // since the key enters at the same point of the game's own clock. A game
  // already a tick ahead sleeps on, so quick keys never run it further ahead.
  wake: function () {
    GolvPage.keyGiven = true;
    var sleeper = GolvPage.sleeper;
    if (!sleeper || sleeper.until - performance.now() > 1000 / 70) return;
    GolvPage.sleeper = null;
    clearTimeout(sleeper.timer);
    sleeper.resume();
  },

  textMode: function () {
    if (Module['onGolvTextMode']) Module['onGolvTextMode']();
  },

  // A turn for the browser with no delay (a timeout of 0 waits longer once
  // they nest).
  soon: (function () {
    var queue = [];
    var channel = typeof MessageChannel !== 'undefined' ? new MessageChannel() : null;
    if (channel) {
      channel.port1.onmessage = function () {
        var run = queue.shift();
        if (run) run();
      };
    }
    return function (run) {
      if (!channel) {
        setTimeout(run, 0);
        return;
      }
      queue.push(run);
      channel.port2.postMessage(0);
    };
  })(),

  tickLimit: function () {
    var limit = Number(Module['golvTickLimit']) || 0;
    return GolvPage.scripted && limit > 0 ? limit : 0;
  },

  // The page's options ({volume, noOpening}), read when the game starts.
  options: function () {
    var given = (typeof window !== 'undefined' && window.golvantrix && window.golvantrix.options) ||
                Module['golvOptions'] || {};
    return typeof given === 'object' ? given : {};
  },
  // The speaker's loudness, 0..1 of the desktop window's.
  volume: 1,
  setVolume: function (v) {
    v = Number(v);
    if (!isFinite(v)) return;
    GolvPage.volume = Math.max(0, Math.min(100, v)) / 100;
    var a = GolvPage.audio;
    if (a && GolvPage.divisor) a.gain.gain.setTargetAtTime(0.12 * GolvPage.volume, a.context.currentTime, 0.0005);
  },
  noOpening: function () {
    return !GolvPage.scripted && !!GolvPage.options().noOpening;
  },

  // The speaker: a square wave of 1193182 / divisor Hz. The sound follows the
  // game's virtual clock two ticks behind it, so that every switching is
  // known before its time; after a stall or a drift of more than one and a
  // half ticks it steps back to that distance when the next tone starts, so
  // that a tone keeps its length. A switching that comes after its time (the
  // page was held up longer than those two ticks, as a busy machine does
  // now and then) is made at once, as the desktop's speaker holds what it
  // is doing while the game is held up: the tone then sounding lasts that
  // much longer. Until the sound's clock runs (it starts a little after the
  // first key) the switchings simply queue up behind the first.
  audio: null,
  divisor: 0,
  // The switchings handed to the sound, for a look from outside: the game's
  // time, the sound's time, the frequency (0: off) and how late it came (in
  // seconds of the sound's time after its place two ticks behind the game;
  // 0 when in time).
  scheduled: [],
  startAudio: function () {
    if (GolvPage.audio || GolvPage.scripted) return;
    var Context = typeof AudioContext !== 'undefined' ? AudioContext :
                  typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
    if (!Context) return;
    var context = new Context();
    var tone = context.createOscillator();
    var gain = context.createGain();
    tone.type = 'square';
    gain.gain.value = 0;
    tone.connect(gain);
    gain.connect(context.destination);
    tone.start();
    GolvPage.audio = {context: context, tone: tone, gain: gain, anchorTime: -1, anchorUnits: 0};
    if (context.state === 'suspended') context.resume();
    GolvPage.speaker(GolvPage.divisor, -1);
  },
  speaker: function (divisor, units) {
    GolvPage.divisor = divisor;
    var a = GolvPage.audio;
    if (!a) return;
    var tick = 1 / 70;
    var now = a.context.currentTime;
    var at = now;
    var frequency = divisor ? 1193182 / divisor : 0;
    var late = 0;
    if (units >= 0) {
      var anchored = a.anchorTime >= 0;
      var due = a.anchorTime + (units - a.anchorUnits) / (70 * 64);
      at = due;
      var running = now > 0;
      var drifted = running && (at < now + 0.5 * tick || at > now + 3.5 * tick);
      if (!anchored || (drifted && frequency > 0)) {
        a.anchorTime = now + 2 * tick;
        a.anchorUnits = units;
        at = a.anchorTime;
      }
      at = Math.max(at, now);
      if (anchored && at > due) late = at - due;
    }
    var volume = 0.12 * GolvPage.volume; // a speaker, not an alarm
    var smooth = 0.0005; // about 2 ms to start or stop: no clicks
    if (frequency > 0 && frequency < 20000) {
      a.tone.frequency.setValueAtTime(frequency, at);
      a.gain.gain.setTargetAtTime(volume, at, smooth);
    } else {
      frequency = 0;
      a.gain.gain.setTargetAtTime(0, at, smooth);
    }
    if (GolvPage.scheduled.length < 4096) {
      GolvPage.scheduled.push({units: units, at: at, frequency: frequency, late: late});
    }
  },

  encodePng: function (pointer, width, height, out, cap) {
    try {
      var canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      var context = canvas.getContext('2d');
      var image = context.createImageData(width, height);
      image.data.set(HEAPU8.subarray(pointer, pointer + width * height * 4));
      context.putImageData(image, 0, 0);
      var url = canvas.toDataURL('image/png');
      var text = atob(url.substring(url.indexOf(',') + 1));
      if (url.indexOf('data:image/png') !== 0 || text.length > cap) return 0;
      for (var i = 0; i < text.length; ++i) HEAPU8[out + i] = text.charCodeAt(i);
      return text.length;
    } catch (e) {
      return 0;
    }
  },

  runEnded: function () {
    var result = {state: null, shots: {}};
    if (FS.analyzePath('/run/state.json').exists) {
      result.state = FS.readFile('/run/state.json', {encoding: 'utf8'});
      try {
        result.ended = JSON.parse(result.state).ended;
      } catch (e) {
        result.ended = null;
      }
    }
    if (FS.analyzePath('/run/shots').exists) {
      FS.readdir('/run/shots').forEach(function (name) {
        if (!/\.png$/.test(name)) return;
        result.shots[name.replace(/\.png$/, '')] =
          'data:image/png;base64,' + GolvPage.toBase64(FS.readFile('/run/shots/' + name));
      });
    }
    GolvPage.result = result;
    if (Module['onGolvEnded']) Module['onGolvEnded'](result);
  },
};

// Text written on the text screen, a character at a time.
Module['stdout'] = function (c) {
  if (c !== null && Module['onGolvText']) Module['onGolvText'](String.fromCharCode(c));
};
// What goes to stderr is also a line for the browser's console.
var golvErrorLine = '';
Module['stderr'] = function (c) {
  if (c === null) return;
  if (Module['onGolvText']) Module['onGolvText'](String.fromCharCode(c));
  if (c !== 10) {
    golvErrorLine += String.fromCharCode(c);
  } else {
    if (Module['onGolvError']) Module['onGolvError'](golvErrorLine);
    golvErrorLine = '';
  }
};
// The game has no terminal to read from in a page.
Module['stdin'] = function () { return null; };

Module['preRun'] = [].concat(Module['preRun'] || [], [GolvPage.prepareFiles]);

// What the page and its tests may ask.
Module['golv'] = {
  key: function (key, code, modifiers) {
    stringToUTF8(String(key), Module['_golv_web_key_name'](), 64);
    stringToUTF8(String(code), Module['_golv_web_key_code'](), 64);
    var gameKey = Module['_golv_web_key'](modifiers);
    if (gameKey > 0) {
      // The key that starts the sound does not wake the game: the sound's
      // clock runs a little after it starts, and the game's tones wait for
      // it as they did before (that key only leaves the hint screen).
      var sounding = !!GolvPage.audio;
      GolvPage.startAudio();
      if (!GolvPage.scripted && (sounding || !GolvPage.audio)) GolvPage.wake();
      else GolvPage.keyGiven = true;
    }
    return {gameKey: gameKey, kept: gameKey > 0 && Module['_golv_web_key_kept'](gameKey) === 1};
  },
  audio: function () {
    return {
      state: GolvPage.audio ? GolvPage.audio.context.state : 'none',
      scheduled: GolvPage.scheduled.slice(),
    };
  },
  state: function () {
    return GolvPage.result && GolvPage.result.state ? GolvPage.result.state :
           UTF8ToString(Module['_golv_web_state']());
  },
  stats: function () { return JSON.parse(UTF8ToString(Module['_golv_web_stats']())); },
  // The panel, parsed again only when its text changed.
  panel: (function () {
    var text = null;
    var parsed = null;
    return function () {
      if (!GolvPage.context) return null;
      var now = UTF8ToString(Module['_golv_web_panel']());
      if (!now) return null;
      if (now !== text) {
        text = now;
        parsed = JSON.parse(now);
      }
      return parsed;
    };
  })(),
  setVolume: function (v) { GolvPage.setVolume(v); },
  // The work of the latest ticks (game step and present) in ms, oldest
  // first: {first: the number of the oldest tick, ms: [...]}.
  tickTimes: function () {
    var count = Module['_golv_web_tick_log_count']();
    var first = Module['_golv_web_tick_log_first']();
    var at = Module['_golv_web_tick_log']();
    return {first: first, ms: Array.from(HEAPF32.subarray(at >> 2, (at >> 2) + count))};
  },
  // When the latest key given reached the game (performance.now() time).
  keyReached: function () { return GolvPage.keyReachedMs; },
  // The keys of a person's game so far, as a key script of 'at T KEY' lines
  // that plays the same game again.
  recording: function () {
    var name = '/run/live.keys';
    if (FS.analyzePath(name).exists) return FS.readFile(name, {encoding: 'utf8'});
    // Until the run ends the recording is written to a file beside it.
    var partial = FS.readdir('/run').filter(function (n) { return n.indexOf('live.keys') === 0 && n !== 'live.keys'; });
    return partial.length ? FS.readFile('/run/' + partial[0], {encoding: 'utf8'}) : null;
  },
  readFile: function (name) {
    var path = '/game/' + name;
    return FS.analyzePath(path).exists ? FS.readFile(path, {encoding: 'utf8'}) : null;
  },
  readFileBase64: function (name) {
    var path = '/game/' + name;
    if (!FS.analyzePath(path).exists) return null;
    return GolvPage.toBase64(FS.readFile(path));
  },
  gameFiles: function () {
    var files = {};
    (function walk(folder, prefix) {
      FS.readdir(folder).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = folder + '/' + name;
        if (FS.isDir(FS.stat(path).mode)) walk(path, prefix + name + '/');
        else files[prefix + name] = GolvPage.toBase64(FS.readFile(path));
      });
    })('/game', '');
    return files;
  },
  files: function () {
    return FS.readdir('/game').filter(function (n) { return n !== '.' && n !== '..'; });
  },
};
