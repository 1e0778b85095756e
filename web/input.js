// The page's ways to play besides the keyboard: the on-screen controls of a
// touch screen, the text field that brings up the device's own keyboard for
// names, and gamepads. Each sends key-script tokens (Space, Enter, Left, n,
// 1, ...) through the send function page.js gives; what the current screen
// takes comes from the game's panel summary, never from the picture.
window.GolvInput = (function () {
  'use strict';
  var send = function () { return false; };
  var app = null;
  var typing = null;
  var buttons = [];
  var panelKeys = null; // the tokens the current screen takes; null: unknown

  // Esc ends the game: one stray tap or press never sends it. It takes a
  // hold of a second, or a second press within two seconds of the first.
  var escHoldMs = 1000;
  var escAgainMs = 2000;
  function EscGuard() {
    this.lastPress = -Infinity;
    this.holdTimer = null;
    this.heldSince = -1;
  }
  // Returns true when this press sends Esc at once.
  EscGuard.prototype.press = function (now, onHeld) {
    var again = now - this.lastPress <= escAgainMs;
    this.lastPress = again ? -Infinity : now;
    if (again) return true;
    this.heldSince = now;
    if (onHeld) {
      var self = this;
      this.holdTimer = setTimeout(function () {
        self.holdTimer = null;
        self.heldSince = -1;
        self.lastPress = -Infinity;
        onHeld();
      }, escHoldMs);
    }
    return false;
  };
  // For a polled button: true once it has been held long enough.
  EscGuard.prototype.held = function (now) {
    if (this.heldSince >= 0 && now - this.heldSince >= escHoldMs) {
      this.heldSince = -1;
      this.lastPress = -Infinity;
      return true;
    }
    return false;
  };
  EscGuard.prototype.release = function () {
    if (this.holdTimer) clearTimeout(this.holdTimer);
    this.holdTimer = null;
    this.heldSince = -1;
  };

  // Arrows repeat while held, as a keyboard's do.
  var repeatTokens = {Left: 1, Right: 1, Up: 1, Down: 1};
  var repeatDelayMs = 400;
  var repeatEveryMs = 90;

  // ---- the on-screen controls ----

  function pressButton(button, event) {
    var token = button.getAttribute('data-key');
    event.preventDefault();
    if (button.setPointerCapture && event.pointerId !== undefined) {
      try { button.setPointerCapture(event.pointerId); } catch (e) { /* a synthetic pointer */ }
    }
    button.classList.add('down');
    if (token === 'Esc') {
      if (!button.golvEsc) button.golvEsc = new EscGuard();
      if (button.golvEsc.press(performance.now(), function () { send('Esc', event.timeStamp); })) {
        send('Esc', event.timeStamp);
      }
      return;
    }
    send(token, event.timeStamp);
    if (repeatTokens[token]) {
      button.golvRepeat = setTimeout(function again() {
        send(token, performance.now());
        button.golvRepeat = setTimeout(again, repeatEveryMs);
      }, repeatDelayMs);
    }
  }

  function releaseButton(button) {
    button.classList.remove('down');
    if (button.golvRepeat) clearTimeout(button.golvRepeat);
    button.golvRepeat = null;
    if (button.golvEsc) button.golvEsc.release();
  }

  function touchSeen() {
    if (app && !app.classList.contains('touch')) {
      app.classList.add('touch');
      window.dispatchEvent(new Event('resize'));
    }
  }

  // ---- the device's keyboard, through a text field ----

  function typed() {
    // What was typed goes to the game letter by letter; the field stays
    // empty, as the game shows the name itself.
    var text = typing.value;
    typing.value = '';
    for (var i = 0; i < text.length; ++i) {
      var c = text[i];
      if (c === '\n') send('Enter', performance.now());
      else if (c >= ' ' && c <= '~') send(c === ' ' ? 'Space' : c, performance.now());
    }
  }

  // ---- gamepads ----

  // The buttons of the standard mapping, by index.
  var padNames = ['a', 'b', 'x', 'y', 'lb', 'rb', 'lt', 'rt', 'back', 'start', 'ls', 'rs',
                  'up', 'down', 'left', 'right', 'home'];
  // Until the game says what its screen takes.
  var defaultPad = {a: 'Space', b: 'Enter', x: 'o', y: 'a', lb: 'PgUp', rb: 'PgDn', back: 'h',
                    start: 'Esc', up: 'Up', down: 'Down', left: 'Left', right: 'Right'};
  var stickAt = 0.6; // how far the left stick goes before it counts as the d-pad
  var pads = {};     // by gamepad index: {id, buttons: {name: {since, esc, next}}}
  var padStatus = '';

  function padPressed(pad, i) {
    var b = pad.buttons[i];
    var down = b ? (typeof b === 'object' ? b.pressed || b.value > 0.5 : b > 0.5) : false;
    if (!down && pad.axes && pad.axes.length >= 2 && i >= 12 && i <= 15) {
      var x = pad.axes[0];
      var y = pad.axes[1];
      down = (i === 12 && y < -stickAt) || (i === 13 && y > stickAt) ||
             (i === 14 && x < -stickAt) || (i === 15 && x > stickAt);
    }
    return down;
  }

  function pollPads(panel, now) {
    var list = [];
    try {
      list = navigator.getGamepads ? navigator.getGamepads() : [];
    } catch (e) {
      list = [];
    }
    var mapping = panel && panel.pad ? panel.pad : defaultPad;
    var seen = {};
    var names = [];
    for (var p = 0; p < (list ? list.length : 0); ++p) {
      var pad = list[p];
      if (!pad || pad.connected === false) continue;
      var index = pad.index !== undefined ? pad.index : p;
      seen[index] = true;
      names.push(pad.id || 'gamepad');
      var state = pads[index];
      if (!state || state.id !== pad.id) {
        // A pad plugged in holds what it holds: only new presses count.
        state = pads[index] = {id: pad.id, buttons: {}};
        for (var k = 0; k < padNames.length; ++k) {
          if (padPressed(pad, k)) state.buttons[padNames[k]] = {since: now, stale: true};
        }
        continue;
      }
      for (var i = 0; i < padNames.length; ++i) {
        var name = padNames[i];
        var down = padPressed(pad, i);
        var held = state.buttons[name];
        if (!down) {
          if (held && held.esc) held.esc.release();
          delete state.buttons[name];
          continue;
        }
        var token = mapping[name];
        if (held) {
          if (held.stale || !token) continue;
          if (held.esc) {
            if (held.esc.held(now)) send('Esc', now);
          } else if (repeatTokens[token] && now >= held.next) {
            send(token, now);
            held.next = now + repeatEveryMs;
          }
          continue;
        }
        held = state.buttons[name] = {since: now, next: now + repeatDelayMs};
        if (!token) continue;
        if (token === 'Esc') {
          // The guard outlives the press, for the second press.
          if (!state.escGuard) state.escGuard = new EscGuard();
          held.esc = state.escGuard;
          if (held.esc.press(now, null)) send('Esc', now);
        } else {
          // One button may stand for a few keys, sent in order.
          String(token).split(/\s+/).forEach(function (t) { if (t) send(t, now); });
        }
      }
    }
    Object.keys(pads).forEach(function (index) {
      if (!seen[index]) delete pads[index];
    });
    var status = names.length ? 'Gamepad: ' + names.join(', ') : '';
    if (status !== padStatus) {
      padStatus = status;
      var line = document.getElementById('pad-status');
      if (line) line.textContent = status;
    }
  }

  // ---- what the current screen takes ----

  function showScreen(panel) {
    var keys = panel && Array.isArray(panel.keys) ? panel.keys : null;
    var key = keys ? keys.join(' ') : null;
    if (key !== panelKeys) {
      panelKeys = key;
      var taken = {};
      if (keys) keys.forEach(function (k) { taken[k] = true; });
      buttons.forEach(function (b) {
        var token = b.getAttribute('data-key');
        b.classList.toggle('idle', keys !== null && !taken[token]);
      });
    }
    var text = !!(panel && panel.text);
    if (app.classList.contains('text') !== text) {
      app.classList.toggle('text', text);
      window.dispatchEvent(new Event('resize'));
      if (text && app.classList.contains('touch')) {
        // Brings up the device's keyboard where the browser lets a page do
        // so; elsewhere a tap on the field does.
        typing.focus({preventScroll: true});
      } else if (!text && document.activeElement === typing) {
        typing.blur();
      }
    }
  }

  return {
    // send(token, eventTime): hands a key-script token to the game.
    init: function (sendToken) {
      send = sendToken;
      app = document.getElementById('app');
      typing = document.getElementById('typing');
      buttons = Array.prototype.slice.call(document.querySelectorAll('[data-key]'));
      var touchScreen = (navigator.maxTouchPoints || 0) > 0 ||
                        (window.matchMedia && matchMedia('(pointer: coarse)').matches);
      if (touchScreen) app.classList.add('touch');
      buttons.forEach(function (b) {
        b.addEventListener('pointerdown', function (e) { pressButton(b, e); });
        b.addEventListener('pointerup', function () { releaseButton(b); });
        b.addEventListener('pointercancel', function () { releaseButton(b); });
        b.addEventListener('lostpointercapture', function () { releaseButton(b); });
        // The key went with the pointer going down; a click is nothing more.
        b.addEventListener('click', function (e) { e.preventDefault(); });
        b.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      });
      document.addEventListener('pointerdown', function (e) {
        if (e.pointerType === 'touch') touchSeen();
      }, true);
      document.getElementById('keyboard-button').addEventListener('pointerdown', function (e) {
        e.preventDefault();
        app.classList.add('text');
        window.dispatchEvent(new Event('resize'));
        typing.focus({preventScroll: true});
      });
      typing.addEventListener('input', typed);
      // A double tap and a long press select nothing but the field.
      document.addEventListener('selectstart', function (e) {
        if (e.target !== typing) e.preventDefault();
      });
      document.addEventListener('dblclick', function (e) { e.preventDefault(); });
    },
    // The typing field takes printable keys itself (its input event sends
    // them); page.js leaves those to it.
    isTypingField: function (target) { return target === typing; },
    // Once per frame.
    frame: function (panel, now) {
      showScreen(panel);
      pollPads(panel, now);
    },
  };
})();
