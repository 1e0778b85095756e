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
const net = require('net');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const replays = path.join(root, 'tests', 'replays');

function parseOptions(argv) {
  const options = {
    site: path.join(root, 'build', 'web', 'site'),
    desktop: path.join(root, 'build', 'test', 'golvantrix'),
    out: path.join(root, 'build', 'web', 'test-out'),
    chromium: process.env.GOLV_CHROMIUM || '/usr/bin/chromium',
  };
  for (let i = 2; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in options) || i + 1 >= argv.length) {
      throw new Error(`page_test: unknown option or missing value: ${argv[i]}`);
    }
    options[name] = path.resolve(argv[i + 1]);
  }
  return options;
}

const options = parseOptions(process.argv);
let playwright;
try {
  playwright = require('playwright-core');
} catch (e) {
  console.error('page_test: playwright-core is missing; run "npm ci" in tests/web first');
  process.exit(1);
}
for (const [what, file] of [['the built page', path.join(options.site, 'golvantrix.wasm')],
                            ['Chromium', options.chromium],
                            ['the desktop game', options.desktop],
                            ['the built course', path.join(path.dirname(options.desktop), 'game')]]) {
  if (!fs.existsSync(file)) {
    console.error(`page_test: ${what} is not at ${file}`);
    process.exit(1);
  }
}

// ---- a little harness: named checks, all run, failures counted ----

let failures = 0;
const figures = {};

function check(ok, what) {
  if (ok) {
    console.log(`  ok    ${what}`);
  } else {
    console.log(`  FAIL  ${what}`);
    ++failures;
  }
  return ok;
}

async function step(name, body) {
  console.log(name);
  try {
    await body();
  } catch (e) {
    console.log(`  FAIL  ${e && e.stack ? e.stack : e}`);
    ++failures;
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const port = server.address().port;
      server.close(() => resolve(port));
    });
  });
}

async function waitForServer(url, serve) {
  for (let i = 0; i < 100; ++i) {
    if (serve.exitCode !== null) throw new Error(`web/serve stopped with status ${serve.exitCode}`);
    try {
      const response = await fetch(url);
      if (response.ok) return;
    } catch (e) {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`web/serve did not answer at ${url}`);
}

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

  const port = await freePort();
  const url = `http://127.0.0.1:${port}/`;
  const serve = childProcess.spawn(path.join(root, 'web', 'serve'), [String(port)], {stdio: 'ignore'});
  const browser = await playwright.chromium.launch({
    executablePath: options.chromium,
    headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    await waitForServer(url, serve);
    await runChecks(browser, url);
  } finally {
    await browser.close();
    serve.kill();
  }
  fs.writeFileSync(path.join(options.out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`figures: ${JSON.stringify(figures)}`);
  console.log(`screenshots and pictures: ${options.out}`);
  if (failures) {
    console.log(`page_test: ${failures} failed`);
    process.exit(1);
  }
  console.log('page_test: all passed');
}

async function runChecks(browser, url) {
  // A window wider than 4:3: the picture fills its height.
  const context = await browser.newContext({viewport: {width: 1000, height: 700}});
  let page;
  await step('the page opens on the hint screen, 4:3 and sharp, filling the window', async () => {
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
      return {box: {x: box.x, y: box.y, width: box.width, height: box.height},
              rendering: getComputedStyle(screen).imageRendering,
              blue: count(0x0000aa), white: count(0xffffff), total: data.length / 4};
    });
    // Yellow text on the blue page mixes to white.
    check(look.blue + look.white === look.total && look.white > 2000,
          `the hint: white text on blue (${look.white} text pixels)`);
    check(Math.abs(look.box.height - 700) < 1 && Math.abs(look.box.width - 700 * 4 / 3) < 1,
          `4:3, as high as the window (${look.box.width.toFixed(1)} x ${look.box.height.toFixed(1)})`);
    check(Math.abs(look.box.x - (1000 - look.box.width) / 2) < 1, 'centred');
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
    const lengths = [];
    for (let i = 0; i + 1 < notes.length; ++i) {
      if (notes[i].frequency > 0) {
        lengths.push(Math.abs((notes[i + 1].at - notes[i].at) - (notes[i + 1].units - notes[i].units) / (70 * 64)));
      }
    }
    check(lengths.length > 20 && lengths.every((d) => d < 1e-6),
          `every tone as long as the game holds it (worst ${(Math.max(...lengths) * 1000).toFixed(3)} ms off)`);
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

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
