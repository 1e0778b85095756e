// The panel beside or under the picture: the hole being played, whose turn it
// is, every player's strokes and score against par, and what the keys of the
// current screen do, all from the game's panel summary; and the page's own
// settings (volume, starting without the opening), kept in the browser.
window.GolvPanel = (function () {
  'use strict';
  var shown = null; // the summary last drawn, as text
  var volumeItem = 'golvantrix.volume';
  var noOpeningItem = 'golvantrix.noOpening';

  function stored(name) {
    try {
      return localStorage.getItem(name);
    } catch (e) {
      return null; // storage refused: the defaults
    }
  }

  function store(name, value) {
    try {
      localStorage.setItem(name, String(value));
    } catch (e) {
      // The setting lasts until the page closes.
    }
  }

  function settings() {
    var volume = parseInt(stored(volumeItem), 10);
    if (!(volume >= 0 && volume <= 100)) volume = 100;
    return {volume: volume, noOpening: stored(noOpeningItem) === '1'};
  }

  // What a key does, by its token, for the current screen.
  var playScreens = {turn: 1, green: 1, swing: 1};
  function meaning(token, screen) {
    switch (token) {
      case 'Space': return playScreens[screen] ? 'swing' : 'go on';
      case 'Enter': return screen === 'hole_preview' ? 'go on' : 'confirm';
      case 'Esc': return screen === 'help' || screen === 'sound_menu' ? 'back' : 'leave the game';
      case 'Backspace': return 'rub out';
      case 'Left': case 'Right': return playScreens[screen] ? 'aim' : 'choose';
      case 'Up': case 'Down': return screen === 'green' ? 'aim cursor' : 'choose';
      case 'PgUp': case 'Home': return 'longer club';
      case 'PgDn': case 'End': return 'shorter club';
      case 'o': return 'overhead view';
      case 'h': case '?': return 'help';
      case 'd': return 'swing demonstration';
      case 'c': return 'ball colour';
      case 't': return 'sound options';
      case 'a': return 'scores';
      case 's': return 'save and stop';
      case 'n': return 'new game';
      case 'r': return 'restore a game';
      default: return '';
    }
  }
  var glyphs = {Left: '\u25C0', Right: '\u25B6', Up: '\u25B2', Down: '\u25BC', Backspace: '\u232B'};

  function keysList(panel) {
    var list = document.getElementById('keys-list');
    list.textContent = '';
    if (!panel || !Array.isArray(panel.keys)) return;
    var keys = panel.keys;
    var groups = []; // [label, meaning]
    var digits = keys.filter(function (k) { return /^[0-9]$/.test(k); });
    var letters = keys.filter(function (k) { return /^[a-z]$/.test(k); });
    var typed = panel.text && letters.length > 9;
    if (typed) groups.push([digits.length ? 'a\u2013z 0\u20139' : 'a\u2013z', 'type']);
    else if (digits.length > 2) groups.push([digits[0] + '\u2013' + digits[digits.length - 1], 'number']);
    var together = {};
    keys.forEach(function (k) {
      if (/^[0-9]$/.test(k) && (typed || digits.length > 2)) return;
      if (/^[a-z]$/.test(k) && typed) return;
      var what = meaning(k, panel.screen);
      var label = glyphs[k] || k;
      // Keys that do the same go together: "◀ ▶ aim".
      if (what && together[what] !== undefined) {
        groups[together[what]][0] += ' ' + label;
        return;
      }
      if (what) together[what] = groups.length;
      groups.push([label, what]);
    });
    groups.forEach(function (g) {
      var item = document.createElement('li');
      g[0].split(' ').forEach(function (label, i) {
        if (i) item.appendChild(document.createTextNode(' '));
        var kbd = document.createElement('kbd');
        kbd.textContent = label;
        item.appendChild(kbd);
      });
      if (g[1]) item.appendChild(document.createTextNode(' ' + g[1]));
      list.appendChild(item);
    });
  }

  function toPar(n) {
    if (n === null || n === undefined) return '';
    return n > 0 ? '+' + n : n === 0 ? 'E' : String(n);
  }

  function draw(panel) {
    var hole = panel && panel.hole;
    var line = document.getElementById('hole-line');
    if (hole) {
      var parts = ['Hole ' + hole.number];
      if (hole.name) parts.push(hole.name);
      if (hole.par !== null && hole.par !== undefined) parts.push('par ' + hole.par);
      if (hole.yards !== null && hole.yards !== undefined) parts.push(hole.yards + ' yards');
      line.textContent = parts.join(' \u00B7 ');
    } else {
      line.textContent = '';
    }
    line.dataset.hole = hole ? String(hole.number) : '';
    line.dataset.par = hole && hole.par !== null && hole.par !== undefined ? String(hole.par) : '';

    var table = document.getElementById('players');
    var body = table.tBodies[0];
    body.textContent = '';
    var players = hole && panel.players ? panel.players : [];
    players.forEach(function (p, i) {
      var row = body.insertRow();
      if (i === panel.turn_player) row.className = 'turn';
      [p.name, p.hole_strokes, p.total, toPar(p.to_par)].forEach(function (v) {
        row.insertCell().textContent = v === null || v === undefined ? '' : String(v);
      });
    });
    table.hidden = players.length === 0;
    keysList(panel);
  }

  return {
    settings: settings,
    // onVolume(v) is told of every move of the slider.
    init: function (onVolume) {
      var now = settings();
      var slider = document.getElementById('volume');
      var value = document.getElementById('volume-value');
      var box = document.getElementById('no-opening');
      slider.value = String(now.volume);
      value.textContent = String(now.volume);
      box.checked = now.noOpening;
      slider.addEventListener('input', function () {
        var v = Math.max(0, Math.min(100, parseInt(slider.value, 10) || 0));
        value.textContent = String(v);
        store(volumeItem, v);
        onVolume(v);
      });
      box.addEventListener('change', function () {
        // Takes effect at the next start of the game.
        store(noOpeningItem, box.checked ? '1' : '0');
      });
      // While one has the focus, keys are the setting's; once set, the game's
      // again.
      [slider, box].forEach(function (el) {
        el.addEventListener('keydown', function (e) { e.stopPropagation(); });
        el.addEventListener('change', function () { el.blur(); });
      });
    },
    // Once per frame; draws only what changed.
    frame: function (panel) {
      var text = panel ? JSON.stringify(panel) : '';
      if (text === shown) return;
      shown = text;
      draw(panel);
    },
  };
})();
