#!/usr/bin/env node
// The web page played in Chromium, served on localhost by web/serve:
//   - it opens on the hint screen, at 4:3 filling the window, sharp;
//   - keys typed on the keyboard reach the game, sound starts with the first
//     one, and the settings and a saved game are still there after a reload;
//   - every key script of the replay suite played in the page ends in the
//     state summary the desktop expects, leaves the same files, and shows the
//     same pictures as the desktop's headless run of the same script.
// Screenshots of the page go to the out folder, with the page's figures
// (load time, wasm size, work per tick) in figures.json.
//
//   node tests/web/page_test.js [--site DIR] [--desktop FILE] [--out DIR] [--chromium FILE]
//
// --site: the built page (build/web/site); --desktop: a desktop build's
// golvantrix, whose folder holds the built course in game/ (build/test/golvantrix).
'use strict';

const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const harness = require('./harness');

const root = harness.root;
const replays = path.join(root, 'tests', 'replays');
const test = 'page_test';
const options = harness.parseOptions(test, process.argv, {
  site: path.join(root, 'build', 'web', 'site'),
  desktop: path.join(root, 'build', 'test', 'golvantrix'),
  out: path.join(root, 'build', 'web', 'test-out'),
  chromium: harness.chromiumPath(),
});
const playwright = harness.loadPlaywright(test);
harness.requireFiles(test, [['the built page', path.join(options.site, 'golvantrix.wasm')],
                            ['Chromium', options.chromium],
                            ['the desktop game', options.desktop],
                            ['the built course', path.join(path.dirname(options.desktop), 'game')]]);

// Named checks, all run, failures counted. GOLV_PAGE_TEST_ONLY=TEXT[|TEXT...]
// runs only the steps whose names hold one of the texts.
const checks = harness.checks(test, 'GOLV_PAGE_TEST_ONLY');
const {check, step, figures} = checks;

// ---- the page ----

// Waits until the game waits for a key, types it, and waits until the game
// has read it: a person answering what is on the screen.
async function answer(page, key) {
  await page.waitForFunction(() => golvantrix.stats().waiting_for_key === 1, null, {polling: 10, timeout: 60000});
  const read = await page.evaluate(() => golvantrix.stats().keys_read);
  await page.keyboard.press(key);
  await page.waitForFunction((n) => golvantrix.stats().keys_read > n, read, {polling: 10, timeout: 60000});
}

async function openPage(context, url) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') console.log(`  page console: ${m.text()}`);
  });
  await page.goto(url);
  await page.waitForFunction(() => window.golvantrix && golvantrix.running(), null, {timeout: 30000});
  return page;
}

// The canvas as RGBA bytes, and picture files (data URLs) compared with it
// or with each other, all decoded by the browser.
async function samePictures(page, a, b) {
  return page.evaluate(async ([first, second]) => {
    async function pixels(source) {
      const canvas = document.createElement('canvas');
      canvas.width = 640;
      canvas.height = 350;
      const context = canvas.getContext('2d');
      if (source === 'screen') {
        context.drawImage(document.getElementById('screen'), 0, 0);
      } else {
        const image = new Image();
        image.src = source;
        await image.decode();
        if (image.width !== 640 || image.height !== 350) return null;
        context.drawImage(image, 0, 0);
      }
      return context.getImageData(0, 0, 640, 350).data;
    }
    const x = await pixels(first);
    const y = await pixels(second);
    if (!x || !y) return false;
    for (let i = 0; i < x.length; ++i) if (x[i] !== y[i]) return false;
    return true;
  }, [a, b]);
}

function pngDataUrl(file) {
  return 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
}

function saveDataUrl(url, file) {
  fs.mkdirSync(path.dirname(file), {recursive: true});
  fs.writeFileSync(file, Buffer.from(url.substring(url.indexOf(',') + 1), 'base64'));
}

function sha256(buffer) {
  return crypto.createHash('sha256').update(buffer).digest('hex');
}

// A key script as the page plays it: loaded, played to its end, and what the
// run left: {ended, state, shots, files: {name: base64}}.
// files: what the game directory starts with besides the course ({name:
// base64}, as gameFiles() gives them), or null.
async function playScript(page, text, tickLimit, files) {
  const started = Date.now();
  await Promise.all([page.waitForNavigation(),
                     page.evaluate(([t, limit, f]) => golvantrix.loadScript(t, {tickLimit: limit, files: f}),
                                   [text, tickLimit, files])]);
  await page.waitForFunction(() => window.golvantrix && golvantrix.scripted, null, {timeout: 30000});
  const result = await page.evaluate(() => golvantrix.ended);
  result.wallMs = Date.now() - started;
  result.stats = await page.evaluate(() => golvantrix.stats());
  result.files = await page.evaluate(() => golvantrix.gameFiles());
  return result;
}

// The same script played by the desktop game headless, in a fresh copy of
// the built course or of the game directory another run left (from).
function playDesktop(script, args, work, from) {
  fs.rmSync(work, {recursive: true, force: true});
  fs.mkdirSync(path.join(work, 'shots'), {recursive: true});
  fs.cpSync(from || path.join(path.dirname(options.desktop), 'game'), path.join(work, 'game'), {recursive: true});
  const started = process.hrtime.bigint();
  const run = childProcess.spawnSync(options.desktop,
    ['--headless', '--keys', script, '--dir', path.join(work, 'game'), '--shots', path.join(work, 'shots'),
     '--state', path.join(work, 'state.json'), ...args], {encoding: 'utf8'});
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  return {status: run.status, stderr: run.stderr, ms};
}

function tickLimitOf(name) {
  // As the replay runner plays them: a tick limit of 500000 unless the
  // replay's .args says otherwise.
  const argsFile = path.join(replays, `${name}.args`);
  if (!fs.existsSync(argsFile)) return {limit: 500000, args: ['--tick-limit', '500000']};
  const args = fs.readFileSync(argsFile, 'utf8').trim().split(/\s+/);
  if (args.length === 2 && args[0] === '--tick-limit' && /^\d+$/.test(args[1])) {
    return {limit: Number(args[1]), args};
  }
  return null;
}

async function main() {
  fs.rmSync(options.out, {recursive: true, force: true});
  fs.mkdirSync(options.out, {recursive: true});
  figures.wasm_bytes = fs.statSync(path.join(options.site, 'golvantrix.wasm')).size;
  figures.js_bytes = fs.statSync(path.join(options.site, 'golvantrix.js')).size;
  figures.data_bytes = fs.statSync(path.join(options.site, 'golvantrix.data')).size;
  await harness.withSite(playwright, options, async (browser, url) => {
    await runChecks(browser, url);
    await runPlayChecks(browser, url);
  });
  console.log(`screenshots and pictures: ${options.out}`);
  checks.finish(options.out);
}

async function runChecks(browser, url) {
  // A window wider than 4:3: the picture fills the height beside the panel.
  const context = await browser.newContext({viewport: {width: 1000, height: 700}});
  let page;
  await step('the page opens on the hint screen, 4:3 and sharp, filling what the panel leaves', async () => {
    const started = Date.now();
    page = await openPage(context, url);
    await page.waitForFunction(() => golvantrix.figures.firstFrameMs > 0, null, {timeout: 30000});
    figures.first_frame_ms = Math.round(await page.evaluate(() => golvantrix.figures.firstFrameMs));
    figures.load_to_running_ms = Date.now() - started;
    // "press any key" comes after three seconds.
    await page.waitForFunction(() => golvantrix.stats().waiting_for_key === 1, null, {timeout: 30000});
    await page.screenshot({path: path.join(options.out, 'hint.png')});
    const look = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const box = screen.getBoundingClientRect();
      const data = screen.getContext('2d').getImageData(0, 0, 640, 350).data;
      const count = (rgb) => {
        let n = 0;
        for (let i = 0; i < data.length; i += 4) {
          if (((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) === rgb) ++n;
        }
        return n;
      };
      const panel = document.getElementById('panel').getBoundingClientRect();
      return {box: {x: box.x, y: box.y, width: box.width, height: box.height},
              panel: {x: panel.x, width: panel.width},
              rendering: getComputedStyle(screen).imageRendering,
              blue: count(0x0000aa), white: count(0xffffff), total: data.length / 4};
    });
    // Yellow text on the blue page mixes to white.
    check(look.blue + look.white === look.total && look.white > 2000,
          `the hint: white text on blue (${look.white} text pixels)`);
    check(look.panel.width > 150 && look.panel.x >= look.box.x + look.box.width - 0.5,
          `the panel beside the picture (${look.panel.width.toFixed(1)} wide)`);
    const free = 1000 - look.panel.width;
    check(Math.abs(look.box.width / look.box.height - 4 / 3) < 0.01 &&
          (Math.abs(look.box.height - 700) < 1 || Math.abs(look.box.width - free) < 1),
          `4:3, as large as what the panel leaves (${look.box.width.toFixed(1)} x ${look.box.height.toFixed(1)})`);
    check(Math.abs(look.box.x - (free - look.box.width) / 2) < 1 && Math.abs(look.box.y - (700 - look.box.height) / 2) < 1,
          'centred in it');
    check(look.rendering === 'pixelated', `sharp scaling (image-rendering: ${look.rendering})`);
  });

  await step('typed keys reach the game; sound starts with the first; the settings file survives a reload', async () => {
    // The browser's own count of the main thread's work, for the figures.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const tasksBefore = await taskSeconds();
    const ticksBefore = await page.evaluate(() => golvantrix.stats().ticks);
    await page.evaluate(() => {
      window.keptKeys = [];
      window.addEventListener('keydown', (e) => window.keptKeys.push([e.key, e.defaultPrevented]));
    });
    await answer(page, 'Enter');
    const audio = await page.evaluate(() => golvantrix.audio());
    check(audio.state === 'running', `sound started after the first key (${audio.state})`);
    await answer(page, 'n');
    // The opening's notes were handed to the sound at 1193182 / divisor Hz,
    // the two lone ones first, and every tone lasts as long as in the game.
    const notes = (await page.evaluate(() => golvantrix.audio())).scheduled.filter((e) => e.units >= 0);
    const tones = notes.filter((e) => e.frequency > 0).map((e) => e.frequency);
    check(tones.length > 20 && Math.abs(tones[0] - 1193182 / 5409) < 1e-9 && Math.abs(tones[1] - 1193182 / 4542) < 1e-9,
          `the opening's notes, in tune (${tones.length} tones)`);
    // Every tone lasts exactly as long as the game holds it, save where the
    // game gave its end after its time on the sound's clock: the speaker
    // holds on until then, as the desktop's does, and that tone is longer by
    // exactly how late its end came, never shorter. On this machine that
    // happens now and then whatever the page does: when it is busy, the
    // browser's main thread and its sound's clock are held up for tens of
    // milliseconds, more than the two ticks the sound keeps behind the game
    // (timers of an empty page came up to a quarter of a second late here).
    const wrong = [];
    const held = [];
    for (let i = 0; i + 1 < notes.length; ++i) {
      if (notes[i].frequency <= 0) continue;
      const longer = (notes[i + 1].at - notes[i].at) - (notes[i + 1].units - notes[i].units) / (70 * 64);
      const late = notes[i + 1].late;
      if (Math.abs(longer - late) >= 1e-6) {
        wrong.push(`tone ${i}: ${(longer * 1000).toFixed(3)} ms longer, its end ${(late * 1000).toFixed(3)} ms late`);
      }
      if (late > 0) held.push(late * 1000);
    }
    figures.opening_tones_held_on = held.length;
    figures.opening_tones_longest_hold_ms = held.length ? +Math.max(...held).toFixed(1) : 0;
    check(tones.length > 20 && wrong.length === 0,
          `every tone as long as the game holds it (${tones.length} tones; ${held.length} held on for an end ` +
          `that came late, by ${held.map((ms) => ms.toFixed(1)).join(', ') || 'none'} ms)` +
          (wrong.length ? `: ${wrong.join('; ')}` : ''));
    for (const key of ['1', 'Enter', 'Enter', 'w', 'e', 'b', 'b', 'y', 'Enter', 'Enter', 'Enter', 'Enter',
                       'Enter', 'Enter', 'Enter', 'Enter', '1']) {
      await answer(page, key);
    }
    const state = JSON.parse(await page.evaluate(() => golvantrix.state()));
    check(state.players.length === 1 && state.players[0].name === 'webby',
          `the name typed is the player's (${JSON.stringify(state.players.map((p) => p.name))})`);
    const kept = await page.evaluate(() => window.keptKeys);
    check(kept.length >= 19 && kept.every(([, prevented]) => prevented),
          'every key the game took was kept from the browser');
    const settings = await page.evaluate(() => golvantrix.readFile('setup.zq'));
    check(settings !== null && settings.startsWith('webby '), `setup.zq written: ${JSON.stringify(settings)}`);

    await answer(page, 'Enter'); // past the hole's preview: the view from the tee
    await page.waitForFunction(() => golvantrix.stats().waiting_for_key === 1);
    await page.screenshot({path: path.join(options.out, 'view.png')});
    const live = await page.evaluate(() => golvantrix.stats());
    figures.live_ticks = live.ticks;
    figures.live_work_per_tick_ms = +(live.busy_ms / live.ticks).toFixed(3);
    figures.live_longest_tick_ms = live.longest_tick_ms;
    figures.live_longest_interval_ms = live.longest_interval_ms;
    figures.live_late_ticks = live.late_ticks;
    figures.live_main_thread_per_tick_ms = +(1000 * (await taskSeconds() - tasksBefore) /
                                             (live.ticks - ticksBefore)).toFixed(3);

    // Saving ends the game: the file is in the browser's storage as the run
    // ends.
    await answer(page, 's');
    for (const key of ['r', 'o', 'u', 'n', 'd', '1', 'Enter']) await answer(page, key);
    const ended = await page.evaluate(() => golvantrix.ended);
    check(ended.ended === 'game_over', `saving ended the game (${ended.ended})`);
    const saved = await page.evaluate(() => golvantrix.readFile('round1'));
    check(saved !== null, 'the saved game round1 is in the game directory');

    await page.reload();
    await page.waitForFunction(() => window.golvantrix && golvantrix.running(), null, {timeout: 30000});
    const after = await page.evaluate(() => [golvantrix.readFile('setup.zq'), golvantrix.readFile('round1')]);
    check(after[0] === settings, 'after a reload: setup.zq as it was');
    check(after[1] === saved, 'after a reload: the saved game as it was');
  });
  await context.close();

  // Each replay in a page of its own (a fresh browser profile, so nothing of
  // the checks above is in its way; the script plays in a fresh directory
  // anyway).
  // A replay with a .from file goes on from the game directory another one
  // left: that one plays first.
  const names = fs.readdirSync(replays).filter((f) => f.endsWith('.keys')).map((f) => f.replace(/\.keys$/, '')).sort();
  const fromOf = (name) => {
    const file = path.join(replays, `${name}.from`);
    return fs.existsSync(file) ? fs.readFileSync(file, 'utf8').trim() : null;
  };
  const scripts = [];
  const place = (name, seen) => {
    if (scripts.includes(`${name}.keys`) || seen.includes(name)) return;
    const from = fromOf(name);
    if (from && names.includes(from)) place(from, seen.concat(name));
    scripts.push(`${name}.keys`);
  };
  names.forEach((name) => place(name, []));
  const leftBehind = {}; // the page's game directory after each replay
  const scripted = await browser.newContext({viewport: {width: 960, height: 720}});
  const scriptPage = await openPage(scripted, url);
  let pageTicks = 0;
  let pageMs = 0;
  let desktopTicks = 0;
  let desktopMs = 0;
  for (const file of scripts) {
    const name = file.replace(/\.keys$/, '');
    await step(`replay ${name}: the page ends as the desktop does`, async () => {
      const limit = tickLimitOf(name);
      if (!check(limit !== null, `${name}.args holds only --tick-limit N, which the page can take`)) return;
      const from = fromOf(name);
      if (from && !check(leftBehind[from], `it starts from the game directory ${from} left`)) return;
      const script = path.join(replays, file);
      const text = fs.readFileSync(script, 'utf8');
      const work = path.join(options.out, 'desktop', name);
      const desktop = playDesktop(script, limit.args, work, from ? path.join(options.out, 'desktop', from, 'game') : null);
      if (!check([0, 3, 4].includes(desktop.status), `the desktop run ended (status ${desktop.status}) ${desktop.stderr.trim()}`)) return;
      const startFiles = from ? leftBehind[from] : null;
      const result = await playScript(scriptPage, text, limit.limit, startFiles);
      leftBehind[name] = result.files;
      const expected = fs.readFileSync(path.join(replays, `${name}.state.json`), 'utf8');
      if (!check(result.state === expected, 'the state summary is the expected one, to the byte')) {
        console.log(`        expected: ${expected.trim()}\n        page:     ${String(result.state).trim()}`);
      }
      // The files the run left in the game directory.
      const filesList = path.join(replays, `${name}.files`);
      if (fs.existsSync(filesList)) {
        for (const line of fs.readFileSync(filesList, 'utf8').split('\n')) {
          const m = /^([0-9a-f]{64})  (.+)$/.exec(line);
          const kept = /^unchanged (.+)$/.exec(line);
          if (m) {
            const bytes = result.files[m[2]];
            check(bytes !== undefined && sha256(Buffer.from(bytes, 'base64')) === m[1], `${m[2]} as expected`);
          } else if (kept) {
            const before = startFiles ? startFiles[kept[1]] : undefined;
            check(before !== undefined && result.files[kept[1]] === before, `${kept[1]} unchanged`);
          }
        }
      }
      // Every picture the desktop run took, the page took alike.
      const shots = fs.readdirSync(path.join(work, 'shots')).filter((f) => f.endsWith('.png')).sort();
      const pageShots = Object.keys(result.shots).map((n) => `${n}.png`).sort();
      check(JSON.stringify(shots) === JSON.stringify(pageShots), `the same pictures taken (${shots.join(' ')})`);
      let same = 0;
      for (const shot of shots) {
        const mine = result.shots[shot.replace(/\.png$/, '')];
        if (!mine) continue;
        saveDataUrl(mine, path.join(options.out, 'replays', name, shot));
        if (await samePictures(scriptPage, mine, pngDataUrl(path.join(work, 'shots', shot)))) {
          ++same;
        } else {
          check(false, `${shot} differs from the desktop's`);
        }
      }
      check(same === shots.length, `${same} of ${shots.length} pictures alike, pixel for pixel`);
      const ticks = JSON.parse(expected).ticks;
      pageTicks += ticks;
      pageMs += result.stats.busy_ms;
      desktopTicks += ticks;
      desktopMs += desktop.ms;
      figures[`replay_${name}_page_ms`] = result.wallMs; // the page's load included
    });
  }
  figures.script_work_per_tick_us_page = +(1000 * pageMs / pageTicks).toFixed(2);
  // The desktop's figure is the whole process, start-up included, of the
  // build given (sanitized in the test command): a ceiling, not a match.
  figures.script_wall_per_tick_us_desktop = +(1000 * desktopMs / desktopTicks).toFixed(2);
  figures.desktop = options.desktop;

  if (scripts.includes('round.keys')) {
    await step('the leader board in the page', async () => {
      // The round without its last key: the run ends on the board.
      const tokens = fs.readFileSync(path.join(replays, 'round.keys'), 'utf8')
        .split('\n').map((l) => l.replace(/#.*/, '')).join(' ').trim().split(/\s+/);
      const result = await playScript(scriptPage, tokens.slice(0, -1).join(' '), 500000);
      check(result.ended === 'keys_exhausted', `the run waits on the board (${result.ended})`);
      await scriptPage.screenshot({path: path.join(options.out, 'leader_board.png')});
      const board = path.join(options.out, 'desktop', 'round', 'shots', 'board.png');
      check(fs.existsSync(board) && await samePictures(scriptPage, 'screen', pngDataUrl(board)),
            'the page shows the board the desktop showed');
    });
  }
  await scripted.close();
}

// ---- playing by touch and by gamepad, offline, and what a tick costs ----

// The game's own tokens for the keys a test types: what web_map_key takes.
const keyOfToken = {Space: 'Space', Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Left: 'ArrowLeft',
                    Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', PgUp: 'PageUp', PgDn: 'PageDown'};

const stats = (page) => page.evaluate(() => golvantrix.stats());

async function waitKeysRead(page, more) {
  await page.waitForFunction((n) => golvantrix.stats().keys_read >= n, more, {polling: 5, timeout: 60000});
}

async function waitForKeyWait(page) {
  await page.waitForFunction(() => golvantrix.stats().waiting_for_key === 1, null, {polling: 10, timeout: 120000});
}

// Until the game's clock has reached tick t.
async function waitTick(page, t) {
  await page.waitForFunction((n) => golvantrix.stats().virtual_ticks >= n, t, {polling: 2, timeout: 60000});
}

// The ways a test plays: taps on [data-key] controls, the keyboard, or a
// stubbed gamepad's buttons. Each press returns once the game has read the
// key; press.delays collects, for taps, the time from the touch event to
// the key reaching the game, and press.pageDelays the page's part of it
// (from its handler on).
function tapper(page) {
  const press = async (token) => {
    const before = (await stats(page)).keys_read;
    if (!press.measuring) {
      // The page lays itself out again when a screen takes typing (the field
      // comes up); a tap before that frame would land where another control
      // is about to be.
      await page.waitForFunction(() => {
        const panel = golvantrix.panel();
        return !panel || panel.screen === 'busy' ||
               document.getElementById('app').classList.contains('text') === !!panel.text;
      }, null, {polling: 'raf', timeout: 10000});
    }
    // A touch where the control is, at once (a locator's tap waits for the
    // page to settle, which would put the swing's taps off their ticks).
    const box = await page.locator(`[data-key="${token}"]`).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await waitKeysRead(page, before + 1);
    const sent = await page.evaluate(() => golvantrix.lastSent());
    if (press.measuring && sent.token === token && sent.reached >= sent.handled) {
      press.delays.push(sent.reached - sent.at);
      press.pageDelays.push(sent.reached - sent.handled);
    }
  };
  press.delays = [];
  press.pageDelays = [];
  press.measuring = false;
  return press;
}

function typist(page) {
  return async (token) => {
    const before = (await stats(page)).keys_read;
    await page.keyboard.press(keyOfToken[token] || token);
    await waitKeysRead(page, before + 1);
  };
}

const padButton = {a: 0, b: 1, x: 2, y: 3, lb: 4, rb: 5, back: 8, start: 9, up: 12, down: 13, left: 14, right: 15};

// A gamepad whose buttons the test holds: navigator.getGamepads() answers
// from window.testPads, empty until testPlugPad().
function stubGamepads() {
  window.testPads = [null, null, null, null];
  navigator.getGamepads = () => window.testPads;
  window.testPlugPad = () => {
    window.testPads[0] = {id: 'test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                          timestamp: performance.now(), axes: [0, 0, 0, 0],
                          buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  };
  window.testPadButton = (i, down) => {
    const b = window.testPads[0].buttons[i];
    b.pressed = down;
    b.value = down ? 1 : 0;
  };
}

async function padDown(page, name, ms) {
  await page.evaluate((i) => testPadButton(i, true), padButton[name]);
  await page.waitForTimeout(ms);
  await page.evaluate((i) => testPadButton(i, false), padButton[name]);
}

function padPresser(page) {
  return async (name) => {
    const before = (await stats(page)).keys_read;
    // Held until the game has read its key: the page looks at the pad once a
    // frame, and a busy machine holds frames up longer than a quick press.
    await page.evaluate((i) => testPadButton(i, true), padButton[name]);
    await waitKeysRead(page, before + 1);
    await page.evaluate((i) => testPadButton(i, false), padButton[name]);
  };
}

// The swing's three taps: the second `power` ticks after the first was read
// (99: full power), the third three ticks less after that, just above the
// line: a straight shot. A tap comes a little after the tick it was timed
// for, never before, so the test aims early: beyond full power the swing's
// strength falls away steeply, and below the line the ball hooks.
async function swing(page, press, power) {
  press.measuring = true;
  await press('Space');
  for (const wait of [power, power - 3]) {
    await waitTick(page, (await stats(page)).virtual_ticks + wait);
    await press('Space');
  }
  press.measuring = false;
}

// From the hint screen through a one-player set-up: name typed as given.
async function setUp(page, press, typeName) {
  for (const key of ['Space', 'n', '1', 'Enter', 'Enter']) {
    await waitForKeyWait(page);
    await press(key);
  }
  await waitForKeyWait(page);
  await typeName('webby');
  for (const key of ['Enter', 'Enter', 'Enter', 'Enter', 'Enter', 'Enter', 'Enter', 'Enter', '1']) {
    await waitForKeyWait(page);
    await press(key);
  }
}

// The pin of each built hole, in hole units (12 to the yard), as the course
// tool decodes the hole files.
const pins = {};
function pinOf(holeName) {
  if (!(holeName in pins)) {
    const build = path.dirname(options.desktop);
    const tool = path.join(build, 'tools', 'course', 'golvantrix-course');
    const text = childProcess.execFileSync(tool, ['decode', path.join(build, 'game', 'tessary', holeName)],
                                           {encoding: 'utf8'});
    const m = /^h (-?\d+) (-?\d+)$/m.exec(text);
    pins[holeName] = m ? [Number(m[1]), Number(m[2])] : null;
  }
  return pins[holeName];
}

// The swing's power for the yards to the pin, with the club the game offers:
// a full swing from afar, and near the green a part of the short club's
// reach (its strength is the tapped fraction squared).
function powerFor(yards) {
  const reach = yards <= 30 ? 30 : yards <= 60 ? 56 : yards;
  const strength = Math.max(0.1, Math.min(1, yards / reach));
  return Math.max(20, Math.min(95, Math.round(Math.sqrt(strength) * 100) - 1));
}

// Plays turns until the ball is on the green and putted once (bounded): on
// the view a swing towards the pin; any other screen that waits is answered
// with its Enter or Space. The screen comes from the panel.
async function playToPutt(page, press, swingPress) {
  const shots = [];
  for (let turn = 0; turn < 40; ++turn) {
    await waitForKeyWait(page);
    const panel = await page.evaluate(() => golvantrix.panel());
    if (!panel) throw new Error('no panel from the game');
    if (panel.screen === 'green') {
      await swing(page, swingPress, 60);
      console.log(`        shots before the putt (hole, yards to the pin, power): ${shots.join(', ')}`);
      return true;
    }
    if (panel.screen === 'turn') {
      const state = JSON.parse(await page.evaluate(() => golvantrix.state()));
      const pin = pinOf(state.current_hole_name);
      const ball = state.players[0].ball_pos;
      const yards = pin ? Math.hypot(ball.x - pin[0], ball.y - pin[1]) / 12 : 999;
      shots.push(`${state.current_hole_name} ${yards.toFixed(0)} ${powerFor(yards)}`);
      await swing(page, swingPress, powerFor(yards));
    } else if (panel.keys.length) {
      const key = panel.keys.includes('Enter') ? 'Enter' : panel.keys.includes('Space') ? 'Space' : panel.keys[0];
      await press(key);
    } else {
      // Busy: an animation that looks for a key without taking one.
      await page.waitForTimeout(100);
    }
  }
  console.log(`        shots (hole, yards to the pin, power): ${shots.join(', ')}`);
  return false;
}

// The state summary without how and when the run ended.
function gameOf(stateText) {
  const state = JSON.parse(stateText);
  delete state.ended;
  delete state.ticks;
  return JSON.stringify(state);
}

// The person's game as recorded by the page, played by the desktop headless
// from a fresh course: the same game, to the ball's last position.
async function sameAsDesktop(page, name) {
  // A screen that waits for a key, not an animation that looks for one on
  // its way.
  await page.waitForFunction(() => golvantrix.stats().waiting_for_key === 1 && golvantrix.panel() &&
                                   golvantrix.panel().screen !== 'busy', null, {polling: 10, timeout: 120000});
  const recording = await page.evaluate(() => golvantrix.recording());
  const live = await page.evaluate(() => golvantrix.state());
  const work = path.join(options.out, 'desktop', name);
  fs.mkdirSync(work, {recursive: true});
  const keys = path.join(options.out, `${name}.keys`);
  fs.writeFileSync(keys, recording);
  const desktop = playDesktop(keys, ['--tick-limit', '500000'], work, null);
  check(desktop.status === 3, `the desktop played the page's recording to its end (status ${desktop.status})`);
  const expected = fs.readFileSync(path.join(work, 'state.json'), 'utf8');
  const same = gameOf(expected) === gameOf(live);
  if (!check(same, `the ball ends where the same keys put it headless (${JSON.parse(live).players[0].ball_pos ?
                     JSON.stringify(JSON.parse(live).players[0].ball_pos) : '?'})`)) {
    console.log(`        desktop: ${gameOf(expected)}\n        page:    ${gameOf(live)}`);
  }
  return JSON.parse(live);
}

// Where the controls and the picture are: none overlaps the picture, every
// control is at least 44 CSS pixels, all within the window.
async function touchLayout(page) {
  return page.evaluate(() => {
    const rect = (el) => {
      const r = el.getBoundingClientRect();
      return {x: r.x, y: r.y, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
    };
    const screen = rect(document.getElementById('screen'));
    const controls = Array.from(document.querySelectorAll('[data-key]')).map((b) => ({key: b.dataset.key, ...rect(b)}));
    return {screen, controls, panel: rect(document.getElementById('panel')), stage: rect(document.getElementById('stage')),
            window: {width: innerWidth, height: innerHeight}};
  });
}

// A hole's par as the built course's card gives it (lines "NUMBER PAR
// YARDS NAME"), or null.
function cardPar(hole) {
  const card = path.join(path.dirname(options.desktop), 'game', 'tessary', 'tessary.card');
  if (!fs.existsSync(card)) return null;
  for (const line of fs.readFileSync(card, 'utf8').split('\n')) {
    const m = /^\s*(\d+)\s+(\d+)\s/.exec(line.replace(/#.*/, ''));
    if (m && Number(m[1]) === hole) return Number(m[2]);
  }
  return null;
}

function percentile(sorted, p) {
  if (!sorted.length) return null;
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

// The main thread's work per tick (game step and present) over a session.
async function tickFigures(page, fromTick) {
  const log = await page.evaluate(() => golvantrix.tickTimes());
  const ms = log.ms.slice(Math.max(0, fromTick - log.first)).sort((a, b) => a - b);
  return {ticks: ms.length, median_ms: +percentile(ms, 0.5).toFixed(3), p99_ms: +percentile(ms, 0.99).toFixed(3),
          longest_ms: +ms[ms.length - 1].toFixed(3)};
}

// The picture 4:3 within the window, every control at least 44 CSS pixels,
// none over the picture: under it held upright, on both sides held sideways;
// and nothing on the page to zoom, scroll or select.
async function checkTouchLayout(page, name) {
  const look = await touchLayout(page);
  const s = look.screen;
  check(Math.abs(s.width / s.height - 4 / 3) < 0.01 && s.x >= -0.5 && s.y >= -0.5 &&
        s.right <= look.window.width + 0.5 && s.bottom <= look.window.height + 0.5,
        `the picture 4:3 within the window (${s.width.toFixed(1)} x ${s.height.toFixed(1)})`);
  check(Math.abs(s.width - look.stage.width) < 1 || Math.abs(s.height - look.stage.height) < 1,
        `it fills what the controls and the panel leave (${look.stage.width.toFixed(1)} x ${look.stage.height.toFixed(1)})`);
  const visible = look.controls.filter((c) => c.width > 0);
  const small = visible.filter((c) => c.width < 44 || c.height < 44);
  check(visible.length >= 28 && small.length === 0,
        `${visible.length} controls, none under 44 CSS pixels ${small.map((c) => c.key).join(' ')}`);
  const over = visible.filter((c) => c.x < s.right && c.right > s.x && c.y < s.bottom && c.bottom > s.y);
  const out = visible.filter((c) => c.x < -0.5 || c.y < -0.5 || c.right > look.window.width + 0.5 ||
                                    c.bottom > look.window.height + 0.5);
  check(over.length === 0 && out.length === 0,
        `no control covers the picture or leaves the window ${over.concat(out).map((c) => c.key).join(' ')}`);
  const placed = name === 'portrait' ? visible.every((c) => c.y >= s.bottom - 0.5)
    : visible.every((c) => c.right <= s.x + 0.5 || c.x >= s.right - 0.5) &&
      visible.some((c) => c.right <= s.x + 0.5) && visible.some((c) => c.x >= s.right - 0.5);
  check(placed, name === 'portrait' ? 'the controls under the picture' : 'the controls on both sides of the picture');
  const still = await page.evaluate(() => ({touch: getComputedStyle(document.body).touchAction,
                                           select: getComputedStyle(document.body).userSelect,
                                           viewport: document.querySelector('meta[name=viewport]').content}));
  check(still.touch === 'none' && still.select === 'none' && /user-scalable=no/.test(still.viewport),
        `no zooming, scrolling or selecting (${JSON.stringify(still)})`);
}

async function runPlayChecks(browser, url) {
  // A phone held both ways.
  for (const [name, viewport] of [['portrait', {width: 390, height: 844}], ['landscape', {width: 844, height: 390}]]) {
    await step(`touch, ${name}: a set-up with a typed name, a swing and a putt by taps, as the same keys play headless`, async () => {
      const context = await browser.newContext({viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2});
      try {
        const page = await openPage(context, url);
        await waitForKeyWait(page);

        await checkTouchLayout(page, name);
        await page.screenshot({path: path.join(options.out, `touch_${name}.png`)});

        const press = tapper(page);
        await setUp(page, press, async (text) => {
          // The name prompt brings up the typing field; what the device's
          // keyboard types there goes to the game.
          await page.waitForFunction(() => golvantrix.panel() && golvantrix.panel().text, null, {timeout: 10000});
          await page.locator('#typing').waitFor({state: 'visible', timeout: 5000});
          check(await page.evaluate(() => document.activeElement && document.activeElement.id === 'typing'),
                'the typing field is there at the name prompt, with the focus for the device\'s keyboard');
          const before = (await stats(page)).keys_read;
          await page.locator('#typing').tap();
          await page.keyboard.type(text);
          await waitKeysRead(page, before + text.length);
          check(await page.locator('#typing').inputValue() === '', 'the field hands on what is typed');
        });
        const state = JSON.parse(await page.evaluate(() => golvantrix.state()));
        check(state.players.length === 1 && state.players[0].name === 'webby',
              `the name typed is the player's (${JSON.stringify(state.players.map((p) => p.name))})`);
        const putted = await playToPutt(page, press, press);
        check(putted, 'a swing and then a putt');
        await page.screenshot({path: path.join(options.out, `touch_${name}_putt.png`)});
        const played = await sameAsDesktop(page, `touch_${name}`);

        // The panel shows the hole being played and its par from the card.
        const hole = Number(/\.(\d+)$/.exec(played.current_hole_name)[1]);
        const shown = await page.evaluate(() => ({hole: document.getElementById('hole-line').dataset.hole,
                                                  par: document.getElementById('hole-line').dataset.par,
                                                  text: document.getElementById('hole-line').textContent}));
        const par = cardPar(hole);
        check(shown.hole === String(hole) && par !== null && shown.par === String(par),
              `the panel shows hole ${hole}, par ${par} (${shown.text})`);
        // Turned the other way, the page lays itself out again.
        const turned = name === 'portrait' ? 'landscape' : 'portrait';
        await page.setViewportSize({width: viewport.height, height: viewport.width});
        await page.waitForTimeout(300);
        console.log(`        turned to ${turned}:`);
        await checkTouchLayout(page, turned);

        // From the touch event to the key in the game, for the swing's taps,
        // and the page's part of it (the rest is the browser's, before the
        // page hears of it).
        const delays = press.delays.slice().sort((a, b) => a - b);
        const pageDelays = press.pageDelays.slice().sort((a, b) => a - b);
        const tick = 1000 / 70;
        figures[`touch_${name}_taps`] = delays.length;
        figures[`touch_${name}_delay_ms`] = {median: +percentile(delays, 0.5).toFixed(2),
                                            p99: +percentile(delays, 0.99).toFixed(2),
                                            longest: +delays[delays.length - 1].toFixed(2)};
        figures[`touch_${name}_page_delay_ms`] = {median: +percentile(pageDelays, 0.5).toFixed(2),
                                                 p99: +percentile(pageDelays, 0.99).toFixed(2),
                                                 longest: +pageDelays[pageDelays.length - 1].toFixed(2)};
        check(delays.length >= 6 && percentile(pageDelays, 0.99) < tick,
              `a tap reaches the game within the tick it was made: ${JSON.stringify(figures[`touch_${name}_delay_ms`])} ` +
              `from the touch, ${JSON.stringify(figures[`touch_${name}_page_delay_ms`])} of it the page's`);
      } finally {
        await context.close();
      }
    });
  }

  // The main thread's work per tick (the game's step and the present) from
  // the hint screen through the opening, a set-up, the view of the first
  // tee and a full swing's flight, as it is and with the CPU four times
  // slower.
  for (const rate of [1, 4]) {
    const label = rate === 1 ? 'plain' : `cpu_${rate}x`;
    await step(`work per tick on the main thread, ${label}`, async () => {
      const context = await browser.newContext({viewport: {width: 1000, height: 700}});
      try {
        const page = await openPage(context, url);
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', {rate});
        await cdp.send('Performance.enable');
        const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
          .find((m) => m.name === 'TaskDuration').value;
        const tasksBefore = await taskSeconds();
        const firstTick = (await stats(page)).ticks;
        const keys = typist(page);
        await setUp(page, keys, async (text) => {
          for (const c of text) await keys(c);
        });
        await waitForKeyWait(page);
        await keys('Enter');
        await swing(page, keys, 95);
        await page.waitForFunction(() => golvantrix.stats().waiting_for_key === 1 && golvantrix.panel() &&
                                         golvantrix.panel().screen !== 'busy', null, {polling: 10, timeout: 120000});
        const ticks = await tickFigures(page, firstTick);
        figures[`tick_work_${label}`] = ticks;
        figures[`tick_main_thread_all_${label}_ms`] = +(1000 * (await taskSeconds() - tasksBefore) /
                                                        ((await stats(page)).ticks - firstTick)).toFixed(3);
        const goal = rate === 1 ? 2 : 8;
        check(ticks.ticks > 1000, `${ticks.ticks} ticks: median ${ticks.median_ms} ms, 99th percentile ` +
              `${ticks.p99_ms} ms (goal under ${goal} ms), longest ${ticks.longest_ms} ms`);
      } finally {
        await context.close();
      }
    });
  }

  await step('a gamepad plugged in mid-game swings as the keys do; the keyboard still works; Esc takes a held start', async () => {
    const context = await browser.newContext({viewport: {width: 1000, height: 700}});
    try {
      await context.addInitScript(stubGamepads);
      const page = await openPage(context, url);
      const keys = typist(page);
      await setUp(page, keys, async (text) => {
        for (const c of text) await keys(c);
      });
      // A pad that comes with a button down does not press it.
      await page.evaluate(() => {
        testPlugPad();
        testPadButton(0, true);
      });
      await page.waitForTimeout(100);
      const before = (await stats(page)).keys_read;
      await page.evaluate(() => testPadButton(0, false));
      await page.waitForTimeout(100);
      check((await stats(page)).keys_read === before, 'a button held as the pad comes is no press');
      const pad = padPresser(page);
      // The keyboard past the hole's preview, the pad for the swing.
      await waitForKeyWait(page);
      await keys('Enter');
      await page.waitForFunction(() => golvantrix.panel() && golvantrix.panel().screen === 'turn', null, {timeout: 60000});
      const mapping = await page.evaluate(() => golvantrix.panel().pad);
      check(mapping && mapping.a === 'Space', `the game's mapping: a swings (${JSON.stringify(mapping)})`);
      check(/Gamepad: test pad/.test(await page.locator('#pad-status').textContent()), 'the panel names the pad');
      await swing(page, async (token) => { if (token === 'Space') await pad('a'); }, 95);
      await sameAsDesktop(page, 'gamepad');

      // Esc: one press of start is nothing; held for a second it is sent
      // (on the view, where start is Esc).
      for (let i = 0; i < 10; ++i) {
        await page.waitForFunction(() => golvantrix.stats().waiting_for_key === 1 && golvantrix.panel() &&
                                         golvantrix.panel().screen !== 'busy', null, {polling: 10, timeout: 120000});
        if (await page.evaluate(() => golvantrix.panel().screen) === 'turn') break;
        await keys('Space');
      }
      check(await page.evaluate(() => golvantrix.panel().pad.start) === 'Esc', 'start is Esc on the view');
      const read = (await stats(page)).keys_read;
      await padDown(page, 'start', 60);
      await page.waitForTimeout(2300);
      check((await stats(page)).keys_read === read, 'one press of start sends nothing');
      await padDown(page, 'start', 1200);
      await waitKeysRead(page, read + 1);
      const last = (await page.evaluate(() => golvantrix.recording())).trim().split('\n').pop();
      check(/ Esc$/.test(last), `start held for a second sends Esc (${last})`);
    } finally {
      await context.close();
    }
  });

  await step('the volume and starting without the opening are kept, and the next start goes to the start menu', async () => {
    const context = await browser.newContext({viewport: {width: 1000, height: 700}});
    try {
      const page = await openPage(context, url);
      check(await page.evaluate(() => golvantrix.options.noOpening) === false, 'the opening plays by default');
      await page.locator('#volume').fill('35');
      await page.locator('#no-opening').check();
      await page.reload();
      await page.waitForFunction(() => window.golvantrix && golvantrix.running(), null, {timeout: 30000});
      const kept = await page.evaluate(() => ({volume: document.getElementById('volume').value,
                                               box: document.getElementById('no-opening').checked,
                                               options: golvantrix.options}));
      check(kept.volume === '35' && kept.box && kept.options.volume === 35 && kept.options.noOpening === true,
            `kept after a reload: ${JSON.stringify(kept)}`);
      await waitForKeyWait(page);
      const screen = await page.evaluate(() => golvantrix.panel().screen);
      check(screen === 'start_menu', `the game starts at the start menu (${screen})`);
    } finally {
      await context.close();
    }
  });

  await step('installable: the manifest, its icons as large as it says, a worker; offline after one visit, a reload plays', async () => {
    const context = await browser.newContext({viewport: {width: 800, height: 600}});
    try {
      const page = await openPage(context, url);
      const icons = await page.evaluate(async () => {
        const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
        const sizes = [];
        for (const icon of manifest.icons) {
          const image = new Image();
          image.src = icon.src;
          await image.decode();
          sizes.push([icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`]);
        }
        return {display: manifest.display, start: manifest.start_url, sizes};
      });
      check(icons.sizes.some(([s]) => s === '192x192') && icons.sizes.some(([s]) => s === '512x512') &&
            icons.sizes.every(([want, got]) => want === got) && icons.start === './',
            `the manifest: ${JSON.stringify(icons)}`);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => window.golvantrix && golvantrix.running(), null, {timeout: 30000});
      check(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the page came from the offline copy');
      await waitForKeyWait(page);
      await typist(page)('Space');
      check(true, 'the game took a key offline');
      await context.setOffline(false);
    } finally {
      await context.close();
    }
  });

  await step('a new build replaces the kept one at the next visit, whole', async () => {
    // A copy of the site, served apart, that gets a newer build.
    const copy = path.join(options.out, 'site-copy');
    fs.rmSync(copy, {recursive: true, force: true});
    fs.cpSync(options.site, copy, {recursive: true});
    const server = await harness.serve(copy);
    const copyUrl = server.url;
    const context = await browser.newContext({viewport: {width: 800, height: 600}});
    try {
      const page = await openPage(context, copyUrl);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const before = await page.evaluate(() => caches.keys());
      fs.appendFileSync(path.join(copy, 'page.js'), '// a newer build\n');
      childProcess.execFileSync('cmake', [`-DSITE=${copy}`, `-DTEMPLATE=${path.join(root, 'web', 'sw.js')}`,
                                          '-P', path.join(root, 'web', 'worker.cmake')]);
      await page.reload();
      // Nothing played yet: the page takes the newer build at once.
      let fresh = false;
      for (let i = 0; i < 100 && !fresh; ++i) {
        await page.waitForTimeout(200);
        fresh = await page.evaluate(async (older) => {
          const kept = await caches.keys();
          return window.golvantrix && golvantrix.running() && kept.length === 1 && kept[0] !== older &&
                 navigator.serviceWorker.controller !== null &&
                 (await (await fetch('page.js')).text()).includes('a newer build');
        }, before[0]).catch(() => false);
      }
      check(fresh, 'the page runs the newer build');
      const look = await page.evaluate(async () => {
        const listed = JSON.parse(/const files = ({[\s\S]*?});/.exec(await (await fetch('sw.js', {cache: 'no-store'})).text())[1]);
        const wrong = [];
        for (const name of Object.keys(listed)) {
          const bytes = await (await fetch(name)).arrayBuffer();
          const digest = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)))
            .map((b) => b.toString(16).padStart(2, '0')).join('');
          if (digest !== listed[name]) wrong.push(name);
        }
        return {files: Object.keys(listed).length, wrong, caches: await caches.keys()};
      });
      check(look.files > 8 && look.wrong.length === 0, `every file of the newer build, none of the older ${look.wrong.join(' ')}`);
      check(look.caches.length === 1 && before.length === 1 && look.caches[0] !== before[0],
            `the older build's copy is gone (${before} -> ${look.caches})`);
    } finally {
      await context.close();
      server.stop();
    }
  });
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
