// The course designer: hole sources edited as text and by dragging their
// shapes on the hole's map, with the hole built, checked and drawn by the
// game's own code (golvantrix-designer.wasm) on every change. The source is
// the document: a drag rewrites the numbers of its line and leaves every
// other line as it was, so a hole opened and saved unchanged is the same
// file. What a test may ask is in window.designer.
'use strict';

(async () => {
  const $ = (id) => document.getElementById(id);
  const storageKey = 'golvantrix.designer';
  const unitsPerYard = 12;
  const surfaces = ['rough', 'fairway', 'green', 'teebox', 'sand', 'water'];
  const shapes = ['rect', 'poly', 'ellipse', 'corridor'];

  function say(text) {
    $('notice').textContent = text || '';
  }

  // ---- the engine ----

  const engine = await GolvDesigner();
  const encoder = new TextEncoder();

  function handOver(bytes) {
    const pointer = engine._dz_input(bytes.length);
    engine.HEAPU8.set(bytes, pointer);
  }

  function compile(text) {
    handOver(encoder.encode(text));
    engine._dz_compile();
    const result = JSON.parse(engine.UTF8ToString(engine._dz_result()));
    const length = engine._dz_hole_length();
    const pointer = engine._dz_hole_bytes();
    result.holeBytes = engine.HEAPU8.slice(pointer, pointer + length);
    return result;
  }

  function openHoleFile(bytes, course, number) {
    handOver(bytes);
    engine.stringToUTF8(course, engine._dz_name(), 16);
    const ok = engine._dz_open_hole_file(number);
    const result = JSON.parse(engine.UTF8ToString(engine._dz_result()));
    if (ok) result.source = engine.UTF8ToString(engine._dz_source());
    return result;
  }

  function paint(canvas, pointer) {
    if (!pointer) return false;
    const pixels = new Uint8ClampedArray(engine.HEAPU8.buffer, pointer, 640 * 350 * 4);
    canvas.getContext('2d').putImageData(new ImageData(pixels, 640, 350), 0, 0);
    return true;
  }

  // ---- the source's items ----

  // Numbers written back into a source: a tenth of a yard is finer than the
  // map can show and coarser than a hole unit.
  function fmt(v) {
    const r = Math.round(v * 10) / 10;
    return String(Object.is(r, -0) ? 0 : r);
  }

  // One item of the source per line: its words before the numbers, its
  // numbers, and what follows them (a comment) kept as it stands.
  function parseLine(text, index) {
    const hash = text.indexOf('#');
    const body = hash < 0 ? text : text.slice(0, hash);
    const tail = hash < 0 ? '' : text.slice(hash);
    const words = body.trim().split(/\s+/).filter(Boolean);
    if (!words.length) return null;
    const item = {line: index + 1, indent: body.match(/^\s*/)[0], tail, words, kind: words[0]};
    let head = 1;
    if (words[0] === 'colour') head = 3;
    else if (surfaces.includes(words[0])) head = 2;
    if (head > 1) {
      item.kind = 'shape';
      item.shape = words[head - 1];
    }
    item.head = words.slice(0, head);
    item.nums = words.slice(head).map(Number);
    item.numeric = item.nums.every((n) => Number.isFinite(n));
    return item;
  }

  function items(text) {
    return text.split('\n').map(parseLine).filter(Boolean);
  }

  function itemLine(item, nums) {
    let numbers;
    if (item.shape === 'corridor') {
      const triples = [];
      for (let i = 0; i < nums.length; i += 3) triples.push(nums.slice(i, i + 3).map(fmt).join(' '));
      numbers = triples.join('  ');
    } else {
      numbers = nums.map(fmt).join(' ');
    }
    const tail = item.tail ? ' ' + item.tail.replace(/^\s*/, '') : '';
    return item.indent + item.head.join(' ') + ' ' + numbers + tail;
  }

  // The handles of an item, in yards: where each is and what dragging it to
  // a point makes of the item's numbers.
  function handles(item) {
    const n = item.nums;
    if (!item.numeric) return [];
    const out = [];
    const point = (i, j) => ({x: n[i], y: n[j], move: (p, m) => { m[i] = p.x; m[j] = p.y; }});
    const mover = (pts, indices) => {
      const cx = pts.reduce((s, p) => s + p[0], 0) / pts.length;
      const cy = pts.reduce((s, p) => s + p[1], 0) / pts.length;
      return {x: cx, y: cy, centre: true, move: (p, m) => {
        for (const [i, j] of indices) { m[i] = n[i] + p.x - cx; m[j] = n[j] + p.y - cy; }
      }};
    };
    if (['tee', 'pin', 'tree'].includes(item.kind) && n.length === 2) {
      out.push(point(0, 1));
    } else if (item.kind === 'treeline' && n.length >= 5) {
      out.push(point(0, 1), point(2, 3), mover([[n[0], n[1]], [n[2], n[3]]], [[0, 1], [2, 3]]));
    } else if (item.kind === 'cluster' && n.length === 4) {
      out.push({x: n[0], y: n[1], centre: true, move: (p, m) => { m[0] = p.x; m[1] = p.y; }});
      out.push({x: n[0] + n[2], y: n[1], move: (p, m) => { m[2] = Math.max(1, Math.hypot(p.x - n[0], p.y - n[1])); }});
    } else if (item.shape === 'rect' && n.length === 4) {
      out.push(point(0, 1), point(2, 1), point(2, 3), point(0, 3));
      out.push(mover([[n[0], n[1]], [n[2], n[3]]], [[0, 1], [2, 3]]));
    } else if (item.shape === 'poly' && n.length >= 6 && n.length % 2 === 0) {
      const pts = [];
      const idx = [];
      for (let i = 0; i < n.length; i += 2) {
        out.push(point(i, i + 1));
        pts.push([n[i], n[i + 1]]);
        idx.push([i, i + 1]);
      }
      out.push(mover(pts, idx));
    } else if (item.shape === 'ellipse' && (n.length === 4 || n.length === 5)) {
      const a = (n[4] || 0) * Math.PI / 180;
      out.push({x: n[0], y: n[1], centre: true, move: (p, m) => { m[0] = p.x; m[1] = p.y; }});
      out.push({x: n[0] + n[2] * Math.cos(a), y: n[1] + n[2] * Math.sin(a), move: (p, m) => {
        m[2] = Math.max(0.5, Math.hypot(p.x - n[0], p.y - n[1]));
        m[4] = Math.atan2(p.y - n[1], p.x - n[0]) * 180 / Math.PI;
      }});
      out.push({x: n[0] - n[3] * Math.sin(a), y: n[1] + n[3] * Math.cos(a), move: (p, m) => {
        m[3] = Math.max(0.5, Math.hypot(p.x - n[0], p.y - n[1]));
        m[4] = Math.atan2(p.y - n[1], p.x - n[0]) * 180 / Math.PI - 90;
      }});
    } else if (item.shape === 'corridor' && n.length >= 6 && n.length % 3 === 0) {
      const count = n.length / 3;
      const pts = [];
      const idx = [];
      for (let k = 0; k < count; ++k) {
        const i = 3 * k;
        out.push(point(i, i + 1));
        pts.push([n[i], n[i + 1]]);
        idx.push([i, i + 1]);
        // The width handle stands across the band from its point.
        const a = Math.max(0, k - 1) * 3;
        const b = Math.min(count - 1, k + 1) * 3;
        const len = Math.hypot(n[b] - n[a], n[b + 1] - n[a + 1]) || 1;
        const nx = -(n[b + 1] - n[a + 1]) / len;
        const ny = (n[b] - n[a]) / len;
        out.push({x: n[i] + nx * n[i + 2] / 2, y: n[i + 1] + ny * n[i + 2] / 2, width: true, move: (p, m) => {
          m[i + 2] = Math.max(1, 2 * Math.hypot(p.x - n[i], p.y - n[i + 1]));
        }});
      }
      out.push(mover(pts, idx));
    }
    return out;
  }

  // ---- the design: the holes being edited, kept in the page's storage ----

  let design = {holes: [], current: 0};
  let undoStack = [];
  let redoStack = [];
  let selected = -1;   // the source line of the selected item
  let handle = -1;     // the selected handle of that item
  let viewFrom = null; // a hole point in units, or null for the tee
  let last = null;     // the last build: result and map layout
  let lastGood = null;
  const figures = {changes: 0, lastMs: 0, worstMs: 0, totalMs: 0, times: []};

  function template(number) {
    return `course mine\nhole ${number}\npar 4\nname new hole\n\ntee 0 0\npin 0 380\n\n` +
           'rough rect -60 -20 60 410\nteebox rect -6 -6 6 6\nfairway corridor 0 40 34  0 330 34\n' +
           'green ellipse 0 385 14 12\n';
  }

  function loadDesign() {
    try {
      const kept = JSON.parse(localStorage.getItem(storageKey));
      if (kept && Array.isArray(kept.holes) && kept.holes.length && kept.holes.every((h) => typeof h === 'string')) {
        design = {holes: kept.holes, current: Math.min(Math.max(0, kept.current | 0), kept.holes.length - 1)};
        return;
      }
    } catch (e) {
      // a damaged record: start afresh
    }
    design = {holes: [template(1)], current: 0};
  }

  let storeTimer = 0;
  function keepDesign() {
    clearTimeout(storeTimer);
    storeTimer = setTimeout(() => {
      try {
        localStorage.setItem(storageKey, JSON.stringify(design));
      } catch (e) {
        say('This browser does not keep the designer\u2019s holes between visits: save them as files.');
      }
    }, 200);
  }

  function text() {
    return design.holes[design.current];
  }

  // Every change of the source goes through here; undoable ones leave the
  // text before them on the undo stack.
  function setText(next, {undoable = true, group = null} = {}) {
    const before = text();
    if (next === before) return;
    if (undoable) {
      const top = undoStack[undoStack.length - 1];
      if (!(group && top && top.group === group)) undoStack.push({text: before, group});
      redoStack = [];
    }
    design.holes[design.current] = next;
    if ($('source').value !== next) $('source').value = next;
    keepDesign();
    changed();
  }

  // When the oldest change not yet drawn was made.
  let changeAt = 0;

  function undo() {
    const step = undoStack.pop();
    if (!step) return;
    redoStack.push({text: text()});
    design.holes[design.current] = step.text;
    $('source').value = step.text;
    keepDesign();
    changed();
  }

  function redo() {
    const step = redoStack.pop();
    if (!step) return;
    undoStack.push({text: text()});
    design.holes[design.current] = step.text;
    $('source').value = step.text;
    keepDesign();
    changed();
  }

  function replaceLine(lineNumber, newLine, options) {
    const lines = text().split('\n');
    if (newLine === null) lines.splice(lineNumber - 1, 1);
    else lines[lineNumber - 1] = newLine;
    setText(lines.join('\n'), options);
  }

  // ---- building and drawing ----

  let pending = 0;
  function changed() {
    if (!changeAt) changeAt = performance.now();
    if (!pending) pending = requestAnimationFrame(rebuild);
  }

  function toMap(layout, ux, uy) {
    // As the game's map does it: whole units, 16-bit truncating division.
    const col = Math.trunc((Math.round(uy) - layout.min_y) / layout.units_per_col) + layout.origin_col;
    const row = Math.trunc((Math.round(ux) - layout.min_x) / layout.units_per_row) + layout.origin_row;
    return {col, row};
  }

  function fromMap(layout, col, row) {
    return {
      x: ((row - layout.origin_row + 0.5) * layout.units_per_row + layout.min_x) / unitsPerYard,
      y: ((col - layout.origin_col + 0.5) * layout.units_per_col + layout.min_y) / unitsPerYard,
    };
  }

  function teeAndPin(list) {
    const at = (kind) => {
      const it = list.filter((i) => i.kind === kind && i.numeric && i.nums.length === 2).pop();
      return it ? {x: Math.round(it.nums[0] * unitsPerYard), y: Math.round(it.nums[1] * unitsPerYard)} : null;
    };
    return {tee: at('tee'), pin: at('pin')};
  }

  function rebuild() {
    pending = 0;
    const start = performance.now();
    const source = text();
    const result = compile(source);
    const list = items(source);
    let drawn = false;
    if (result.drawable) {
      drawn = paint($('map'), engine._dz_draw_map());
      const layout = JSON.parse(engine.UTF8ToString(engine._dz_map_layout()));
      const {tee, pin} = layout;
      const from = viewFrom || tee;
      paint($('view'), engine._dz_draw_view(from.x, from.y, pin.x, pin.y, +$('trees').value));
      // The green from the clicked point when it is near the pin, else from
      // 100 units short of the pin on the line from the tee.
      let g = viewFrom;
      if (!g || Math.hypot(g.x - pin.x, g.y - pin.y) > 150) {
        const d = Math.hypot(pin.x - tee.x, pin.y - tee.y) || 1;
        g = {x: pin.x - Math.trunc(100 * (pin.x - tee.x) / d), y: pin.y - Math.trunc(100 * (pin.y - tee.y) / d)};
      }
      paint($('green'), engine._dz_draw_green(g.x, g.y, +$('slope-k').value, +$('slope-index').value));
      last = {result, layout, list};
      lastGood = last;
    } else {
      last = {result, layout: lastGood ? lastGood.layout : null, list};
    }
    $('pictures').classList.toggle('stale', !drawn);
    showMessages(result, list);
    showFields(list);
    showItems(list, result);
    drawOverlay();
    // From the change to everything on the page drawn anew.
    const end = performance.now();
    const ms = end - start;
    figures.lastLatencyMs = changeAt ? end - changeAt : ms;
    changeAt = 0;
    figures.changes += 1;
    figures.lastMs = ms;
    figures.worstMs = Math.max(figures.worstMs, ms);
    figures.totalMs += ms;
    figures.times.push(ms);
    if (figures.times.length > 500) figures.times.shift();
    $('figures').textContent = `built and drawn in ${ms.toFixed(1)} ms`;
    showHoleList();
    if (golfer) {
      drawHeat();
      $('golfer-results').classList.toggle('stale', golferStale());
    }
  }

  function faultLines(result) {
    return new Set([...result.errors, ...result.problems].map((m) => m.line).filter((l) => l > 0));
  }

  function showMessages(result) {
    const box = $('messages');
    box.textContent = '';
    const all = [...result.errors, ...result.problems];
    if (!all.length) {
      const li = document.createElement('li');
      li.className = 'ok';
      li.textContent = `no problems: ${result.yards} yards, ${result.polygons} polygons (${result.slots} slots), ${result.trees} trees`;
      box.appendChild(li);
      return;
    }
    if (result.errors.length) {
      const li = document.createElement('li');
      li.textContent = 'The source has errors; the pictures show the last hole that could be built.';
      box.appendChild(li);
    }
    for (const m of all) {
      const li = document.createElement('li');
      li.textContent = m.line > 0 ? `line ${m.line}: ${m.message}` : m.message;
      li.dataset.line = m.line;
      li.addEventListener('click', () => { if (m.line > 0) select(m.line, true); });
      if (m.line > 0) {
        li.tabIndex = 0;
        li.addEventListener('keydown', (e) => {
          if (e.key === 'Enter') select(m.line, true);
        });
      }
      box.appendChild(li);
    }
  }

  function showFields(list) {
    const value = (kind) => {
      const it = list.find((i) => i.kind === kind);
      return it ? it.words.slice(1).join(' ') : '';
    };
    for (const [id, kind] of [['f-course', 'course'], ['f-hole', 'hole'], ['f-par', 'par']]) {
      if (document.activeElement !== $(id)) $(id).value = value(kind);
    }
    if (document.activeElement !== $('f-name')) {
      const it = list.find((i) => i.kind === 'name');
      const line = it ? text().split('\n')[it.line - 1] : '';
      $('f-name').value = it ? line.replace(/^\s*name\s*/, '') : '';
    }
  }

  function showItems(list, result) {
    const faults = faultLines(result);
    const box = $('items');
    box.textContent = '';
    for (const it of list) {
      if (['course', 'hole', 'par', 'name', 'seed'].includes(it.kind)) continue;
      const li = document.createElement('li');
      li.textContent = `${String(it.line).padStart(3)} ${it.head.join(' ')} ${it.nums.length ? it.words.slice(it.head.length).join(' ') : ''}`;
      li.dataset.line = it.line;
      if (it.line === selected) li.classList.add('selected');
      if (faults.has(it.line)) li.classList.add('fault');
      li.tabIndex = 0;
      li.addEventListener('click', () => select(it.line, false));
      li.addEventListener('keydown', (e) => {
        if (e.key !== 'Enter' && e.key !== ' ') return;
        // Selected, the item is moved with the keys of the map.
        select(it.line, false);
        overlay.focus();
        e.preventDefault();
      });
      box.appendChild(li);
    }
  }

  function showHoleList() {
    const box = $('hole-list');
    const names = design.holes.map((source, i) => {
      const list = items(source);
      const word = (k) => { const it = list.find((x) => x.kind === k); return it ? it.words.slice(1).join(' ') : '?'; };
      return `${word('course')} ${word('hole')}: ${word('name')}`;
    });
    if (box.options.length !== names.length || names.some((n, i) => box.options[i].text !== n)) {
      box.textContent = '';
      names.forEach((n, i) => box.add(new Option(n, String(i))));
    }
    box.value = String(design.current);
  }

  function selectedItem() {
    return last ? last.list.find((i) => i.line === selected) : null;
  }

  function select(line, inText) {
    selected = line;
    handle = -1;
    if (inText) {
      const lines = text().split('\n');
      let at = 0;
      for (let i = 0; i < line - 1; ++i) at += lines[i].length + 1;
      const area = $('source');
      area.focus();
      area.setSelectionRange(at, at + (lines[line - 1] || '').length);
    }
    if (last) showItems(last.list, last.result);
    drawOverlay();
  }

  // ---- the map's handles ----

  const overlay = $('overlay');
  const ctx = overlay.getContext('2d');

  function handlesOnMap(item, layout) {
    return handles(item).map((h, index) => {
      const m = toMap(layout, h.x * unitsPerYard, h.y * unitsPerYard);
      return {...h, index, col: m.col, row: m.row};
    });
  }

  // The overlay has three of its pixels to a map pixel each way; a map
  // pixel is 1.37 times as tall as it is wide on the screen, so handles are
  // drawn flatter to look round.
  const overlayScale = 3;
  const pixelShape = (350 / 480) * (4 / 3) * (480 / 640);

  function drawOverlay() {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, overlay.width, overlay.height);
    if (!last || !last.layout) return;
    ctx.setTransform(overlayScale, 0, 0, overlayScale, 0, 0);
    const layout = last.layout;
    const faults = faultLines(last.result);
    ctx.lineWidth = 1 / overlayScale;
    for (const it of last.list) {
      const isSelected = it.line === selected;
      const always = it.kind === 'tee' || it.kind === 'pin';
      if (!isSelected && !always && !faults.has(it.line)) continue;
      for (const h of handlesOnMap(it, layout)) {
        const r = isSelected ? 3 : 2.2;
        ctx.fillStyle = faults.has(it.line) ? '#ff5555' : h.centre ? '#ffff55' : h.width ? '#ff55ff' : '#55ffff';
        if (isSelected && h.index === handle) ctx.fillStyle = '#ffffff';
        ctx.strokeStyle = '#000';
        ctx.beginPath();
        ctx.ellipse(h.col + 0.5, h.row + 0.5, r, r * pixelShape, 0, 0, 2 * Math.PI);
        ctx.fill();
        ctx.stroke();
      }
    }
    if (viewFrom) {
      const m = toMap(layout, viewFrom.x, viewFrom.y);
      ctx.strokeStyle = '#ffffff';
      ctx.lineWidth = 2 / overlayScale;
      ctx.beginPath();
      ctx.moveTo(m.col - 4, m.row + 0.5); ctx.lineTo(m.col + 5, m.row + 0.5);
      ctx.moveTo(m.col + 0.5, m.row - 3); ctx.lineTo(m.col + 0.5, m.row + 4);
      ctx.stroke();
    }
  }

  function eventPoint(e) {
    const r = overlay.getBoundingClientRect();
    return {col: (e.clientX - r.left) * 640 / r.width, row: (e.clientY - r.top) * 350 / r.height};
  }

  // The handle under a point: the selected item's first, then the tee, the
  // pin and any other item.
  function handleAt(p) {
    if (!last || !last.layout) return null;
    let best = null;
    for (const it of last.list) {
      for (const h of handlesOnMap(it, last.layout)) {
        const d = Math.hypot(h.col - p.col, h.row - p.row);
        const score = d - (it.line === selected ? 4 : 0);
        if (d <= 7 && (!best || score < best.score)) best = {item: it, handle: h, score};
      }
    }
    return best;
  }

  let drag = null;
  overlay.addEventListener('pointerdown', (e) => {
    overlay.focus();
    if (!last || !last.layout) return;
    const p = eventPoint(e);
    const hit = handleAt(p);
    if (!hit) {
      // Elsewhere: the 3-D view looks from here.
      const y = fromMap(last.layout, p.col, p.row);
      viewFrom = {x: Math.round(y.x * unitsPerYard), y: Math.round(y.y * unitsPerYard)};
      $('view-from').textContent = `${fmt(y.x)}, ${fmt(y.y)}`;
      changed();
      return;
    }
    selected = hit.item.line;
    handle = hit.handle.index;
    overlay.setPointerCapture(e.pointerId);
    drag = {item: hit.item, index: hit.handle.index, layout: last.layout, group: {}, id: e.pointerId,
            start: fromMap(last.layout, p.col, p.row), handle: {x: hit.handle.x, y: hit.handle.y}};
    if (last) showItems(last.list, last.result);
    drawOverlay();
    e.preventDefault();
  });

  overlay.addEventListener('pointermove', (e) => {
    if (!drag || e.pointerId !== drag.id) return;
    const p = eventPoint(e);
    // The handle moves as far as the pointer, measured in the layout of the
    // drag's start, so that a map that rescales under the drag does not
    // carry the point away and a move along one axis keeps the other.
    const at = fromMap(drag.layout, p.col, p.row);
    const to = {x: drag.handle.x + at.x - drag.start.x, y: drag.handle.y + at.y - drag.start.y};
    moveHandle(drag.item, drag.index, to, drag.group);
  });

  function endDrag(e) {
    if (drag && e.pointerId === drag.id) drag = null;
  }
  overlay.addEventListener('pointerup', endDrag);
  overlay.addEventListener('pointercancel', endDrag);

  function moveHandle(item, index, to, group) {
    const h = handles(item)[index];
    if (!h) return;
    const nums = item.nums.slice();
    h.move(to, nums);
    replaceLine(item.line, itemLine(item, nums), {group});
  }

  overlay.addEventListener('keydown', (e) => {
    const it = selectedItem();
    const step = e.shiftKey ? 10 : 1;
    const moves = {ArrowUp: [-step, 0], ArrowDown: [step, 0], ArrowLeft: [0, -step], ArrowRight: [0, step]};
    if (it && moves[e.key]) {
      // On the map +x runs down and +y to the right.
      const hs = handles(it);
      const index = handle >= 0 && handle < hs.length ? handle : hs.findIndex((h) => h.centre) >= 0 ?
        hs.findIndex((h) => h.centre) : 0;
      const h = hs[index];
      if (h) moveHandle(it, index, {x: h.x + moves[e.key][0], y: h.y + moves[e.key][1]}, null);
      e.preventDefault();
    } else if (it && (e.key === '+' || e.key === 'Insert')) {
      addPoint();
      e.preventDefault();
    } else if (it && e.key === '-') {
      removePoint();
      e.preventDefault();
    } else if (it && (e.key === 'Delete' || e.key === 'Backspace')) {
      deleteItem();
      e.preventDefault();
    } else if (it && (e.key === '[' || e.key === ']')) {
      const count = handles(it).length;
      if (count) handle = ((handle < 0 ? 0 : handle) + (e.key === ']' ? 1 : count - 1)) % count;
      drawOverlay();
      e.preventDefault();
    }
  });

  // ---- items added, moved in the painting order, deleted ----

  function addItem(kind) {
    const list = items(text());
    const {tee, pin} = teeAndPin(list);
    const cx = tee && pin ? (tee.x + pin.x) / 2 / unitsPerYard : 0;
    const cy = tee && pin ? (tee.y + pin.y) / 2 / unitsPerYard : 100;
    const surface = $('add-surface').value;
    const c = (x, y) => `${fmt(cx + x)} ${fmt(cy + y)}`;
    const lines = {
      rect: `${surface} rect ${c(-10, -10)} ${c(10, 10)}`,
      poly: `${surface} poly ${c(-10, -10)} ${c(10, -8)} ${c(12, 10)} ${c(-8, 12)}`,
      ellipse: `${surface} ellipse ${c(0, 0)} 12 8`,
      corridor: `${surface} corridor ${c(0, -40)} 20  ${c(0, 40)} 20`,
      tree: `tree ${c(25, 0)}`,
      treeline: `treeline ${c(30, -60)} ${c(30, 60)} 8 2`,
      cluster: `cluster ${c(-30, 0)} 15 8`,
    };
    const source = text().replace(/\n*$/, '');
    const all = source.split('\n');
    // A shape goes after the last shape, so it is painted last; a tree at
    // the end.
    let at = all.length;
    if (shapes.includes(kind)) {
      const lastShape = list.filter((i) => i.kind === 'shape').pop();
      if (lastShape) at = lastShape.line;
    }
    all.splice(at, 0, lines[kind]);
    setText(all.join('\n') + '\n');
    select(at + 1, false);
  }

  function deleteItem() {
    const it = selectedItem();
    if (!it) return;
    replaceLine(it.line, null);
    selected = -1;
    drawOverlay();
  }

  function moveItem(direction) {
    const it = selectedItem();
    if (!it || it.kind !== 'shape') return;
    const list = last.list.filter((i) => i.kind === 'shape');
    const k = list.findIndex((i) => i.line === it.line);
    const other = list[k + direction];
    if (!other) return;
    const lines = text().split('\n');
    [lines[it.line - 1], lines[other.line - 1]] = [lines[other.line - 1], lines[it.line - 1]];
    setText(lines.join('\n'));
    select(other.line, false);
  }

  // A corner of a poly or a point of a corridor added after the selected
  // one (halfway to the next), or the selected one taken away.
  function pointOf(it) {
    if (it.shape === 'poly') return {size: 2, index: handle >= 0 && handle < it.nums.length / 2 ? handle : -1};
    if (it.shape === 'corridor') return {size: 3, index: handle >= 0 && handle < 2 * it.nums.length / 3 ? handle >> 1 : -1};
    return null;
  }

  function addPoint() {
    const it = selectedItem();
    const p = it && it.numeric ? pointOf(it) : null;
    if (!p) return say('Select a corner of a poly or a point of a corridor first.');
    const count = it.nums.length / p.size;
    const k = p.index >= 0 ? p.index : count - 1;
    const a = it.nums.slice(k * p.size, k * p.size + p.size);
    const next = k + 1 < count ? k + 1 : (it.shape === 'poly' ? 0 : k - 1);
    const b = it.nums.slice(next * p.size, next * p.size + p.size);
    const mid = a.map((v, i) => (v + b[i]) / 2);
    const at = k + 1 < count || it.shape === 'poly' ? k + 1 : k;
    const nums = it.nums.slice();
    nums.splice(at * p.size, 0, ...mid);
    replaceLine(it.line, itemLine(it, nums));
    handle = p.size === 3 ? 2 * at : at;
    drawOverlay();
  }

  function removePoint() {
    const it = selectedItem();
    const p = it && it.numeric ? pointOf(it) : null;
    if (!p || p.index < 0) return say('Select a corner of a poly or a point of a corridor first.');
    const least = it.shape === 'poly' ? 3 : 2;
    if (it.nums.length / p.size <= least) return say(`A ${it.shape} keeps at least ${least} ${it.shape === 'poly' ? 'corners' : 'points'}.`);
    const nums = it.nums.slice();
    nums.splice(p.index * p.size, p.size);
    replaceLine(it.line, itemLine(it, nums));
    handle = -1;
    drawOverlay();
  }

  // The course, hole, par and name lines from their fields.
  function setWord(kind, value) {
    const list = items(text());
    const it = list.find((i) => i.kind === kind);
    const line = `${kind} ${value}`;
    if (it) {
      replaceLine(it.line, it.indent + line + (it.tail ? ' ' + it.tail : ''), {group: `field-${kind}`});
    } else {
      setText(line + '\n' + text(), {group: `field-${kind}`});
    }
  }

  // ---- holes: new, built-in, from a file ----

  function addHole(source, message) {
    design.holes.push(source);
    design.current = design.holes.length - 1;
    undoStack = [];
    redoStack = [];
    selected = -1;
    viewFrom = null;
    $('view-from').textContent = 'the tee';
    $('source').value = source;
    keepDesign();
    changed();
    say(message || '');
  }

  function usedNumbers() {
    return design.holes.map((s) => {
      const it = items(s).find((i) => i.kind === 'hole');
      return it ? it.nums[0] : 0;
    });
  }

  function newHole() {
    const used = usedNumbers();
    let n = 1;
    while (used.includes(n) && n < 18) ++n;
    const course = (items(text()).find((i) => i.kind === 'course') || {words: ['', 'mine']}).words[1] || 'mine';
    addHole(template(n).replace('course mine', `course ${course === 'tessary' ? 'mine' : course}`));
  }

  async function openBuiltin(number) {
    const name = String(number).padStart(2, '0') + '.hole';
    const response = await fetch('tessary/' + name);
    if (!response.ok) {
      say(`The built-in hole ${number} could not be read (${response.status}).`);
      return;
    }
    addHole(await response.text(), `Opened tessary's hole ${number}. To play it as your own, give it a course name of its own.`);
  }

  const holeFileMax = 1 << 20;

  // A file from the disk: a hole file (named COURSE.N, or one the game's
  // loader takes) or a hole source. Nothing in the design changes unless it
  // can be opened.
  async function openFile(file) {
    if (file.size > holeFileMax) {
      say(`${file.name} is ${file.size} bytes, larger than the ${holeFileMax} bytes of any hole file or source: nothing was opened.`);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const named = /^([a-z0-9]{1,8})\.([1-9]|1[0-8])$/i.exec(file.name);
    if (named) {
      const opened = openHoleFile(bytes, named[1].toLowerCase(), +named[2]);
      if (!opened.ok) {
        say(`${file.name} is a damaged hole file (${opened.message}): nothing was opened.`);
        return;
      }
      addHole(opened.source, `Opened the hole file ${file.name}: its shapes are polygons now.`);
      return;
    }
    let source;
    try {
      source = new TextDecoder('utf-8', {fatal: true}).decode(bytes);
    } catch (e) {
      source = null;
    }
    if (source === null || /[\0-\x08\x0B\x0C\x0E-\x1F]/.test(source)) {
      const opened = openHoleFile(bytes, 'mine', 1);
      if (opened.ok) {
        addHole(opened.source, `Opened ${file.name} as a hole file.`);
      } else {
        say(`${file.name} is neither a hole source nor a hole file the game can read: nothing was opened.`);
      }
      return;
    }
    const looksLikeSource = items(source).some((i) => ['course', 'hole', 'tee', 'pin'].includes(i.kind) || i.kind === 'shape');
    if (!looksLikeSource) {
      const opened = openHoleFile(bytes, 'mine', 1);
      if (opened.ok) {
        addHole(opened.source, `Opened ${file.name} as a hole file.`);
        return;
      }
    }
    addHole(source, `Opened the source ${file.name}.`);
  }

  // ---- saving ----

  function current() {
    return compile(text());
  }

  function holeName(result) {
    return `${result.course}.${result.hole}`;
  }

  function saveSource() {
    const r = current();
    const number = r.hole ? String(r.hole).padStart(2, '0') : 'hole';
    DesignerFiles.download(`${number}.hole`, text(), 'text/plain');
  }

  function refuse(r) {
    const first = [...r.errors, ...r.problems][0];
    say(`The hole has ${r.errors.length ? 'errors' : 'problems'} (${first.line > 0 ? 'line ' + first.line + ': ' : ''}${first.message}): fix them first. The source can always be saved.`);
  }

  function saveHoleFile() {
    const r = current();
    if (!r.ok) return refuse(r);
    DesignerFiles.download(holeName(r), r.holeBytes);
    say('');
  }

  // Every hole of the design in the current hole's course, built; or a
  // message saying why not.
  function word(source, kind) {
    const it = items(source).find((i) => i.kind === kind);
    return it && it.words.length > 1 ? it.words[1] : '';
  }

  function buildCourse() {
    const course = word(text(), 'course');
    if (!course) return {error: 'The hole has no course line.'};
    const holes = [];
    const seen = new Set();
    for (const source of design.holes) {
      if (word(source, 'course') !== course) continue;
      const r = compile(source);
      if (!r.ok) {
        const first = [...r.errors, ...r.problems][0];
        return {error: `Hole ${word(source, 'hole') || '?'} of ${course} has ${r.errors.length ? 'errors' : 'problems'} (${first.line > 0 ? 'line ' + first.line + ': ' : ''}${first.message}): fix it first.`};
      }
      if (seen.has(r.hole)) return {error: `Two holes of ${course} are hole ${r.hole}: give each its own number.`};
      seen.add(r.hole);
      holes.push({result: r, source});
    }
    holes.sort((a, b) => a.result.hole - b.result.hole);
    return {course, holes};
  }

  // The course's card as the course tool writes it and the game reads it:
  // a line for each hole with its number, par, yards and name (at most 24
  // printable characters, or the game takes no card at all).
  function card(course, holes) {
    const rows = [`# the card of the course ${course}: hole, par, yards from the tee to the pin, name`];
    for (const h of holes) {
      // A hole without a par is left off, as the course tool does.
      if (!(h.result.par >= 1 && h.result.par <= 9 && h.result.yards >= 0 && h.result.yards <= 9999)) continue;
      const name = String(h.result.name).replace(/[^\x20-\x7e]/g, '?').slice(0, 24).trim();
      rows.push(`${h.result.hole} ${h.result.par} ${h.result.yards} ${name}`.trim());
    }
    return rows.join('\n') + '\n';
  }

  function courseFiles(built) {
    const files = {};
    for (const h of built.holes) files[holeName(h.result)] = h.result.holeBytes;
    files[`${built.course}.card`] = card(built.course, built.holes);
    return files;
  }

  function saveCourse() {
    const built = buildCourse();
    if (built.error) return say(built.error);
    const entries = Object.entries(courseFiles(built)).map(([name, data]) => ({name: `${built.course}/${name}`, data}));
    for (const h of built.holes) {
      entries.push({name: `${built.course}-source/${String(h.result.hole).padStart(2, '0')}.hole`, data: h.source});
    }
    DesignerFiles.download(`${built.course}.zip`, DesignerFiles.zip(entries));
    say(`Saved ${built.holes.length} hole${built.holes.length === 1 ? '' : 's'} of ${built.course} with the card.`);
  }

  async function playCourse() {
    const built = buildCourse();
    if (built.error) return say(built.error);
    if (built.course === 'tessary') {
      return say('tessary is the game\u2019s own course and the page always plays its own copy: give your course a name of its own on the course line.');
    }
    try {
      const put = await DesignerFiles.putCourseInGame(built.course, courseFiles(built));
      if (put.error) return say(put.error);
    } catch (e) {
      return say(`The course could not be put into the game's storage: ${e && e.message ? e.message : e}`);
    }
    location.href = '../index.html';
  }

  // ---- the golfer ----

  let worker = null;
  let golfer = null; // the last run: {job, files, holes}

  function playGolfer() {
    let sources;
    if ($('golfer-scope').value === 'course') {
      const built = buildCourse();
      if (built.error) return say(built.error);
      sources = built.holes.map((h) => h.source);
    } else {
      const r = current();
      if (!r.ok) return refuse(r);
      sources = [text()];
    }
    const balls = Number($('balls').value);
    if (!Number.isInteger(balls) || balls < 1 || balls > 100000) return say('The golfer plays 1 to 100000 balls a hole.');
    const seed = $('seed').value.trim();
    if (!/^\d{1,19}$/.test(seed)) return say('The seed is a whole number of up to 19 digits.');
    const job = {holes: sources, kind: +$('golfer').value, setting: +$('setting').value, balls, seed};
    if (worker) worker.terminate();
    worker = new Worker('golfer_worker.js');
    const files = sources.map((source) => String(word(source, 'hole')).padStart(2, '0') + '.hole');
    golfer = {job, files, holes: [], done: false, error: null, source: sources.length === 1 ? sources[0] : null};
    say('');
    $('golfer-status').textContent = `playing ${balls} ball${balls === 1 ? '' : 's'} on ${sources.length === 1 ? 'the hole' : sources.length + ' holes'}\u2026`;
    worker.onmessage = (e) => {
      const m = e.data;
      if (m.error) {
        golfer.error = m.error;
        $('golfer-status').textContent = `The golfer stopped: ${m.error}`;
      } else if (m.hole) {
        golfer.holes.push(m.hole);
        $('golfer-status').textContent = m.index + 1 < m.of ? `played ${m.index + 1} of ${m.of} holes\u2026` : '';
      } else if (m.done) {
        golfer.done = true;
        worker.terminate();
        worker = null;
      }
      showGolfer();
    };
    worker.onerror = (e) => {
      golfer.error = e.message || 'the worker failed';
      $('golfer-status').textContent = `The golfer stopped: ${golfer.error}`;
    };
    worker.postMessage(job);
  }

  // The figures as golvantrix-course play prints them; a round is ball b
  // on every hole.
  function golferTotals(holes) {
    const mean = (v) => v.length ? v.reduce((s, x) => s + x, 0) / v.length : 0;
    const spread = (v, m) => v.length < 2 ? 0 : Math.sqrt(v.reduce((s, x) => s + (x - m) * (x - m), 0) / (v.length - 1));
    const rounds = new Array(golfer.job.balls).fill(0);
    let par = 0;
    for (const h of holes) {
      par += h.par;
      h.strokes.forEach((x, b) => { rounds[b] += x; });
    }
    const m = mean(rounds);
    return {par, mean: m, spread: spread(rounds, m)};
  }

  function showGolfer() {
    const box = $('golfer-results');
    box.textContent = '';
    drawHeat();
    if (!golfer || !golfer.holes.length) return;
    const table = document.createElement('table');
    const head = ['hole', 'name', 'par', 'mean', 'spread', 'fairways', 'greens', 'water', 'out', 'strokes 1..10'];
    table.innerHTML = '<tr>' + head.map((h) => `<th>${h}</th>`).join('') + '</tr>';
    const cell = (row, value, name) => {
      const td = document.createElement('td');
      td.textContent = value;
      if (name) td.className = 'name';
      row.appendChild(td);
    };
    for (const h of golfer.holes) {
      const row = table.insertRow();
      cell(row, h.hole);
      cell(row, h.name, true);
      cell(row, h.par + (h.par_guessed ? '?' : ''));
      cell(row, h.mean.toFixed(2));
      cell(row, h.spread.toFixed(2));
      cell(row, h.fairway_chances ? `${(100 * h.fairways_hit / h.fairway_chances).toFixed(0)}%` : '-');
      cell(row, `${(100 * h.greens_in_regulation / golfer.job.balls).toFixed(0)}%`);
      cell(row, h.water);
      cell(row, h.out_of_bounds);
      cell(row, h.histogram.join(' '));
    }
    if (golfer.done) {
      const t = golferTotals(golfer.holes);
      const row = table.insertRow();
      cell(row, 'total');
      cell(row, `${t.mean - t.par >= 0 ? '+' : ''}${(t.mean - t.par).toFixed(2)} against par`, true);
      cell(row, t.par);
      cell(row, t.mean.toFixed(2));
      cell(row, t.spread.toFixed(2));
    }
    box.appendChild(table);
    const line = document.createElement('code');
    const kind = ['perfect', 'good', 'casual'][golfer.job.kind];
    line.textContent = `golvantrix-course play ${golfer.files.join(' ')} --golfer ${kind} --balls ${golfer.job.balls} ` +
                       `--seed ${golfer.job.seed} --setting ${golfer.job.setting}`;
    box.appendChild(line);
    box.classList.toggle('stale', golferStale());
  }

  // The golfer's run is of the holes as they were when it started.
  function golferStale() {
    if (!golfer) return false;
    return golfer.source !== null ? golfer.source !== text() : !golfer.job.holes.includes(text());
  }

  // Where the balls came to rest (yellow), went into water or off the map
  // (red) and were holed from (white), over the map of the hole played.
  function drawHeat() {
    const heat = $('heat').getContext('2d');
    heat.clearRect(0, 0, 640, 350);
    if (!golfer || golferStale() || !last || !last.layout) return;
    const current = word(text(), 'hole');
    const played = golfer.holes.find((h) => String(h.hole) === current && h.course === word(text(), 'course'));
    if (!played) return;
    const colours = ['#ffff55', '#ff5555', '#ffffff'];
    for (const [x, y, what] of played.marks) {
      const m = toMap(last.layout, x, y);
      if (m.col <= 160 || m.col >= 480 || m.row <= 85 || m.row >= 260) continue;
      heat.fillStyle = colours[what];
      heat.fillRect(m.col, m.row, 2, 1);
    }
  }

  // ---- the page's controls ----

  for (let k = 0; k <= 9; ++k) $('slope-k').add(new Option(String(k), String(k)));
  for (let i = 0; i <= 8; ++i) $('slope-index').add(new Option(String(i), String(i)));
  for (let n = 1; n <= 18; ++n) $('builtin').add(new Option(String(n), String(n)));
  for (let k = 0; k <= 8; ++k) $('setting').add(new Option(String(k), String(k)));
  $('play-golfer').addEventListener('click', playGolfer);
  for (const id of ['trees', 'slope-k', 'slope-index']) $(id).addEventListener('change', changed);
  $('view-tee').addEventListener('click', () => {
    viewFrom = null;
    $('view-from').textContent = 'the tee';
    changed();
  });
  $('hole-list').addEventListener('change', () => {
    design.current = +$('hole-list').value;
    undoStack = [];
    redoStack = [];
    selected = -1;
    viewFrom = null;
    $('view-from').textContent = 'the tee';
    $('source').value = text();
    keepDesign();
    changed();
  });
  $('new-hole').addEventListener('click', newHole);
  $('builtin').addEventListener('change', () => {
    const n = +$('builtin').value;
    $('builtin').value = '';
    if (n) openBuiltin(n);
  });
  $('open-file').addEventListener('click', () => $('file-input').click());
  $('file-input').addEventListener('change', () => {
    const file = $('file-input').files[0];
    $('file-input').value = '';
    if (file) openFile(file);
  });
  $('remove-hole').addEventListener('click', () => {
    if (design.holes.length === 1) return say('The design keeps at least one hole.');
    const names = $('hole-list').options[design.current].text;
    if (!confirm(`Remove ${names} from the designer? Its source is gone unless you saved it.`)) return;
    design.holes.splice(design.current, 1);
    design.current = Math.min(design.current, design.holes.length - 1);
    undoStack = [];
    redoStack = [];
    $('source').value = text();
    keepDesign();
    changed();
  });
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  $('save-source').addEventListener('click', saveSource);
  $('save-hole').addEventListener('click', saveHoleFile);
  $('save-course').addEventListener('click', saveCourse);
  $('play-course').addEventListener('click', playCourse);
  $('item-up').addEventListener('click', () => moveItem(-1));
  $('item-down').addEventListener('click', () => moveItem(1));
  $('item-delete').addEventListener('click', deleteItem);
  $('point-add').addEventListener('click', addPoint);
  $('point-remove').addEventListener('click', removePoint);
  for (const b of document.querySelectorAll('[data-add]')) b.addEventListener('click', () => addItem(b.dataset.add));
  for (const [id, kind] of [['f-course', 'course'], ['f-hole', 'hole'], ['f-par', 'par'], ['f-name', 'name']]) {
    $(id).addEventListener('input', () => setWord(kind, $(id).value));
  }
  let typing = null;
  let typingTimer = 0;
  $('source').addEventListener('input', () => {
    // A burst of typing is one step of undo.
    if (!typing) typing = {};
    clearTimeout(typingTimer);
    typingTimer = setTimeout(() => { typing = null; }, 1000);
    setText($('source').value, {group: typing});
  });
  document.addEventListener('keydown', (e) => {
    if (!(e.ctrlKey || e.metaKey)) return;
    const key = e.key.toLowerCase();
    if (key === 'z' && !e.shiftKey) {
      undo();
      e.preventDefault();
    } else if ((key === 'z' && e.shiftKey) || key === 'y') {
      redo();
      e.preventDefault();
    }
  });

  loadDesign();
  $('source').value = text();
  rebuild();

  window.designer = {
    ready: true,
    figures,
    text,
    setText: (t) => setText(t),
    select: (line) => select(line, false),
    undo,
    redo,
    result: () => last && last.result,
    layout: () => last && last.layout,
    // Where a handle of the item on a source line stands on the map, in the
    // map's pixels (640 x 350).
    handles: (line) => {
      const it = last.list.find((i) => i.line === line);
      return it ? handlesOnMap(it, last.layout).map((h) => ({col: h.col, row: h.row, centre: !!h.centre, width: !!h.width})) : [];
    },
    design: () => JSON.parse(JSON.stringify(design)),
    holeBytes: () => Array.from(current().holeBytes),
    golfer: () => golfer && JSON.parse(JSON.stringify({job: golfer.job, holes: golfer.holes, done: golfer.done,
                                                        error: golfer.error, totals: golfer.done ? golferTotals(golfer.holes) : null})),
    rebuildNow: () => { if (pending) { cancelAnimationFrame(pending); pending = 0; } rebuild(); },
  };
})().catch((e) => {
  document.getElementById('notice').textContent = `The designer could not start: ${e && e.message ? e.message : e}`;
  console.error(e);
});
