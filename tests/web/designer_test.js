#!/usr/bin/env node
// The course designer page played in Chromium, served on localhost by
// web/serve:
//   - tessary's holes opened and saved unchanged give the same sources and the
//     same hole files as the course tool's build;
//   - dragging a corner (with the mouse, and with a finger) changes the map and
//     the source, and undo puts both back; the time from a change to the new
//     pictures is measured;
//   - bad input gets its message and loses nothing: a source with errors, a
//     damaged hole file, a hole past the format's limits;
//   - the golfer in the page gives the figures of golvantrix-course play for
//     the same holes and seed, and marks where its balls went on the map;
//   - the edits are still there after a reload;
//   - "Play this course" starts a game on the course.
// Screenshots and the figures go to the out folder.
//
//   node tests/web/designer_test.js [--site DIR] [--course DIR] [--tool FILE] [--out DIR] [--chromium FILE]
//
// --site: the built page (build/web/site); --course: the game directory of a
// desktop build with the built course (build/test/game); --tool: that
// build's golvantrix-course (build/test/tools/course/golvantrix-course).
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const harness = require('./harness');

const root = harness.root;
const test = 'designer_test';
const options = harness.parseOptions(test, process.argv, {
  site: path.join(root, 'build', 'web', 'site'),
  course: path.join(root, 'build', 'test', 'game'),
  tool: path.join(root, 'build', 'test', 'tools', 'course', 'golvantrix-course'),
  out: path.join(root, 'build', 'web', 'designer-test-out'),
  chromium: harness.chromiumPath(),
});
const playwright = harness.loadPlaywright(test);
harness.requireFiles(test, [['the built designer', path.join(options.site, 'designer', 'golvantrix-designer.wasm')],
                            ['Chromium', options.chromium],
                            ['the course tool', options.tool],
                            ['the built course', path.join(options.course, 'tessary', 'tessary.1')]]);

const checks = harness.checks(test);
const {check, step, figures} = checks;

// ---- the designer ----

async function openDesigner(context, url) {
  const page = await context.newPage();
  page.on('pageerror', (e) => {
    console.log(`  page error: ${e.message}`);
    checks.fail();
  });
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') console.log(`  page console: ${m.text()}`);
  });
  await page.goto(url + 'designer/');
  await page.waitForFunction(() => window.designer && designer.ready, null, {timeout: 30000});
  return page;
}

async function settled(page) {
  await page.evaluate(() => designer.rebuildNow());
}

async function saved(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return {name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path())};
}

async function openBuiltin(page, number) {
  await page.selectOption('#builtin', String(number));
  await page.waitForFunction((n) => designer.result() && designer.result().course === 'tessary' &&
                             designer.result().hole === n, number);
}

async function mapPixels(page) {
  return page.evaluate(() => {
    const data = document.getElementById('map').getContext('2d').getImageData(0, 0, 640, 350).data;
    return Array.from(data.filter((_, i) => i % 4 === 0)).join(',');
  });
}

function sourceLine(text, prefix) {
  return text.split('\n').findIndex((l) => l.startsWith(prefix)) + 1;
}

// A map pixel (640 x 350) as a point on the screen.
async function screenPoint(page, col, row) {
  const box = await page.locator('#overlay').boundingBox();
  return {x: box.x + (col + 0.5) * box.width / 640, y: box.y + (row + 0.5) * box.height / 350};
}

async function runChecks(browser, url) {
  const context = await browser.newContext({viewport: {width: 1400, height: 1000}, hasTouch: true, acceptDownloads: true});
  const page = await openDesigner(context, url);

  await step('tessary\'s holes opened and saved unchanged: the same sources and hole files as the course tool\'s build', async () => {
    for (const number of [3, 10, 18]) {
      await openBuiltin(page, number);
      const name = String(number).padStart(2, '0') + '.hole';
      const source = await saved(page, '#save-source');
      check(source.bytes.equals(fs.readFileSync(path.join(root, 'data', 'courses', 'tessary', name))),
            `hole ${number}: ${source.name} is the source as it stands`);
      const hole = await saved(page, '#save-hole');
      check(hole.name === `tessary.${number}` &&
            hole.bytes.equals(fs.readFileSync(path.join(options.course, 'tessary', `tessary.${number}`))),
            `hole ${number}: ${hole.name} is the built hole file, byte for byte`);
    }
    await page.screenshot({path: path.join(options.out, 'tessary-18.png')});
  });

  await step('dragging a corner changes the map and the source; undo restores both; a finger drags too', async () => {
    await openBuiltin(page, 10); // a hundred trees and a long corridor: one of the slower holes to draw
    await settled(page);
    const before = {text: await page.evaluate(() => designer.text()), map: await mapPixels(page)};
    const line = before.text.split('\n').findIndex((l) => /^\w+ rect /.test(l)) + 1;
    await page.evaluate((l) => designer.select(l), line);
    const corners = await page.evaluate((l) => designer.handles(l), line);
    const from = await screenPoint(page, corners[2].col, corners[2].row);
    const times = [];
    const latencies = [];
    const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 1; i <= 20; ++i) {
      await page.mouse.move(from.x + i * 3, from.y + i * 2);
      await frame();
      times.push(await page.evaluate(() => designer.figures.lastMs));
      latencies.push(await page.evaluate(() => designer.figures.lastLatencyMs));
    }
    await page.mouse.up();
    const after = {text: await page.evaluate(() => designer.text()), map: await mapPixels(page)};
    const changedLines = before.text.split('\n').map((l, i) => [l, after.text.split('\n')[i]]).filter(([a, b]) => a !== b);
    // The third handle of a rect is its second corner: the first stays.
    const firstCorner = before.text.split('\n')[line - 1].split(/\s+/).slice(0, 4).join(' ') + ' ';
    check(changedLines.length === 1 && changedLines[0][0].startsWith(firstCorner) &&
          changedLines[0][1].startsWith(firstCorner) && changedLines[0][1] !== changedLines[0][0],
          `only the dragged corner's numbers changed: ${JSON.stringify(changedLines)}`);
    check(after.map !== before.map, 'the map shows the moved corner');
    const spread = (list) => {
      const sorted = list.slice().sort((a, b) => a - b);
      return {median: +sorted[Math.floor(sorted.length / 2)].toFixed(1), worst: +sorted[sorted.length - 1].toFixed(1)};
    };
    // The work: build, check and the three pictures; the wait: from the
    // pointer's move to the pictures on the page, the browser's next frame
    // included.
    figures.change_build_and_draw_ms = spread(times);
    figures.change_to_pictures_ms = spread(latencies);
    // A figure to report, not a test: the machine may be busy.
    console.log(`  figure: built and drawn in ${JSON.stringify(figures.change_build_and_draw_ms)} ms, ` +
                `from the move to the pictures ${JSON.stringify(figures.change_to_pictures_ms)} ms`);
    await page.screenshot({path: path.join(options.out, 'dragged.png')});

    await page.locator('#overlay').focus();
    await page.keyboard.press('Control+z');
    await settled(page);
    check(await page.evaluate(() => designer.text()) === before.text, 'Ctrl+Z: the whole drag undone in one step, the source as it was');
    check(await mapPixels(page) === before.map, 'Ctrl+Z: the map as it was');
    await page.keyboard.press('Control+Shift+z');
    await settled(page);
    check(await page.evaluate(() => designer.text()) === after.text && await mapPixels(page) === after.map,
          'Ctrl+Shift+Z: the drag again');
    await page.click('#undo');
    await settled(page);

    // A finger on the pin.
    const pinLine = sourceLine(before.text, 'pin ');
    const [pinX, pinY] = before.text.split('\n')[pinLine - 1].split(/\s+/).slice(1, 3).map(Number);
    const pin = (await page.evaluate((l) => designer.handles(l), pinLine))[0];
    const start = await screenPoint(page, pin.col, pin.row);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: start.x, y: start.y}]});
    for (let i = 1; i <= 5; ++i) {
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x: start.x - 4 * i, y: start.y}]});
    }
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    await settled(page);
    const touched = await page.evaluate(() => designer.text());
    const pinNow = touched.split('\n')[pinLine - 1];
    const [touchedX, touchedY] = pinNow.split(/\s+/).slice(1, 3).map(Number);
    check(touchedX === pinX && touchedY < pinY - 5, `a finger moved the pin back along the hole: ${pinNow}`);
    // The arrow keys nudge the selected item a yard at a time.
    await page.locator('#overlay').focus();
    await page.keyboard.press('ArrowDown');
    await settled(page);
    const nudged = (await page.evaluate(() => designer.text())).split('\n')[pinLine - 1];
    check(nudged === `pin ${pinX + 1} ${touchedY}`, `ArrowDown moves the pin a yard to +x: ${nudged}`);
    await page.click('#undo');
    await page.click('#undo');
    await settled(page);
    check(await page.evaluate(() => designer.text()) === before.text, 'Undo twice: the source as it was opened');

    // A point added to a corridor halfway to the next one, and taken away.
    // A corridor of three points or more.
    const corridorLine = before.text.split('\n').findIndex((l) => /^\w+ corridor(\s+\S+){9}/.test(l)) + 1;
    await page.evaluate((l) => designer.select(l), corridorLine);
    const second = (await page.evaluate((l) => designer.handles(l), corridorLine))[2];
    const at = await screenPoint(page, second.col, second.row);
    await page.mouse.click(at.x, at.y);
    await page.keyboard.press('+');
    await settled(page);
    const added = (await page.evaluate(() => designer.text())).split('\n')[corridorLine - 1];
    const triples = (l) => {
      const n = l.split(/\s+/).slice(2).map(Number);
      return Array.from({length: n.length / 3}, (_, i) => n.slice(3 * i, 3 * i + 3));
    };
    const was = triples(before.text.split('\n')[corridorLine - 1]);
    const now = triples(added);
    const halfway = was[1].map((v, i) => Math.round((v + was[2][i]) / 2 * 10) / 10);
    check(now.length === was.length + 1 && JSON.stringify(now[2]) === JSON.stringify(halfway) &&
          JSON.stringify([...now.slice(0, 2), ...now.slice(3)]) === JSON.stringify(was),
          `+ adds a corridor point halfway to the next: ${added}`);
    await page.keyboard.press('-');
    await settled(page);
    check(await page.evaluate(() => designer.text()) === before.text, '- takes it away again');
  });

  await step('bad input: its message, and nothing lost', async () => {
    await openBuiltin(page, 3);
    const good = await page.evaluate(() => designer.text());
    const cases = [
      {what: 'a word for a number', line: 'sand ellipse 27 17x 5 10', message: 'not a number: 17x'},
      {what: 'a shape without its numbers', line: 'water rect 1 2 3', message: 'rect needs x0 y0 x1 y1'},
      {what: 'a polygon past the format\'s limits',
       line: 'rough poly ' + Array.from({length: 200}, (_, i) => {
         const a = 2 * Math.PI * i / 200;
         return `${(300 + 20 * Math.cos(a)).toFixed(2)} ${(20 * Math.sin(a)).toFixed(2)}`;
       }).join(' '),
       message: 'polygon with more than 193 corners'},
      {what: 'a tree beyond the coordinates a hole can hold', line: 'tree 1400 80', message: 'points beyond +-16000 units'},
      // Added last, its trees come after the hole's own: the 2001st is one of them.
      {what: 'more trees than a hole holds', line: 'treeline 60 0 60 160 1990', message: 'more than 2000 trees'},
      {what: 'a pin off the green (the check of the built hole)', pin: 'pin 900 900',
       message: 'the pin is not on a green'},
    ];
    for (const c of cases) {
      const lines = good.split('\n');
      let expected;
      if (c.pin) {
        expected = lines.findIndex((l) => l.startsWith('pin ')) + 1;
        lines[expected - 1] = c.pin;
      } else {
        // Before the last line end.
        expected = lines[lines.length - 1] === '' ? lines.length : lines.length + 1;
        lines.splice(expected - 1, 0, c.line);
      }
      const text = lines.join('\n');
      await page.fill('#source', text);
      await settled(page);
      const shown = await page.locator('#messages li').allTextContents();
      check(shown.some((m) => m.startsWith(`line ${expected}: `) && m.includes(c.message)),
            `${c.what}: shown with its line (${JSON.stringify(shown)})`);
      check(await page.evaluate(() => designer.text()) === text, `${c.what}: the source kept as typed`);
      const refused = await page.evaluate(() => {
        let asked = false;
        const click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function () { asked = true; };
        document.getElementById('save-hole').click();
        HTMLAnchorElement.prototype.click = click;
        return {asked, notice: document.getElementById('notice').textContent};
      });
      check(!refused.asked && /fix them first/.test(refused.notice), `${c.what}: no hole file saved (${refused.notice})`);
      await page.click('#undo');
      await settled(page);
      check(await page.evaluate(() => designer.text()) === good, `${c.what}: undo brings the good source back`);
    }
    await page.screenshot({path: path.join(options.out, 'bad-source.png')});

    const holes = (await page.evaluate(() => designer.design())).holes.length;
    const damaged = Buffer.from(fs.readFileSync(path.join(options.course, 'tessary', 'tessary.3')));
    damaged[40] = 0x7f; // not a character a hole file can hold
    await page.setInputFiles('#file-input', {name: 'tessary.3', mimeType: 'application/octet-stream', buffer: damaged});
    await page.waitForFunction(() => /damaged/.test(document.getElementById('notice').textContent));
    const notice = await page.locator('#notice').textContent();
    check(/^tessary\.3 is a damaged hole file \(line \d+: .+\): nothing was opened\.$/.test(notice), `a damaged hole file: ${notice}`);
    check((await page.evaluate(() => designer.design())).holes.length === holes &&
          await page.evaluate(() => designer.text()) === good, 'a damaged hole file: the design as it was');

    // A good hole file opens as polygons and builds to the same hole.
    const file = fs.readFileSync(path.join(options.course, 'tessary', 'tessary.11'));
    await page.setInputFiles('#file-input', {name: 'tessary.11', mimeType: 'application/octet-stream', buffer: file});
    await page.waitForFunction(() => designer.result().hole === 11);
    await settled(page);
    const r = await page.evaluate(() => designer.result());
    check(r.ok === 1 && r.trees > 0 && r.polygons > 0, `a hole file opens as a source that builds (${r.polygons} polygons, ${r.trees} trees)`);
  });

  await step('the golfer in the page: the figures of golvantrix-course play, the balls on the map', async () => {
    // A browser of its own, with a design of two of tessary's holes (a fresh
    // design starts with a hole of a course of its own).
    const fresh = await browser.newContext({viewport: {width: 1400, height: 1000}});
    const golfing = await openDesigner(fresh, url);
    await openBuiltin(golfing, 16);
    await openBuiltin(golfing, 3);
    await golfing.selectOption('#golfer', '2'); // casual
    await golfing.selectOption('#setting', '3');
    await golfing.fill('#balls', '40');
    await golfing.fill('#seed', '77');
    await golfing.selectOption('#golfer-scope', 'course');
    await settled(golfing);
    const heatBefore = await golfing.evaluate(() => Array.from(document.getElementById('heat').getContext('2d')
      .getImageData(0, 0, 640, 350).data).filter((v, i) => i % 4 === 3 && v > 0).length);
    await golfing.click('#play-golfer');
    await golfing.waitForFunction(() => designer.golfer() && (designer.golfer().done || designer.golfer().error), null,
                                  {timeout: 300000});
    const played = await golfing.evaluate(() => designer.golfer());
    check(!played.error && played.holes.length === 2, `the golfer played the course's two holes (${played.error || played.holes.length})`);
    const report = path.join(options.out, 'golfer.json');
    const run = childProcess.spawnSync(options.tool, ['play', ...['03.hole', '16.hole'].map((n) =>
      path.join(root, 'data', 'courses', 'tessary', n)), '--golfer', 'casual', '--setting', '3', '--balls', '40',
      '--seed', '77', '--json', report], {encoding: 'utf8'});
    check(run.status === 0, `golvantrix-course play ran (${run.status} ${run.stderr})`);
    const tool = JSON.parse(fs.readFileSync(report, 'utf8'));
    const fields = ['par', 'par_guessed', 'histogram', 'fairways_hit', 'fairway_chances', 'greens_in_regulation',
                    'water', 'out_of_bounds'];
    played.holes.forEach((h, i) => {
      const t = tool.holes[i];
      const same = fields.every((f) => JSON.stringify(h[f]) === JSON.stringify(t[f])) &&
                   h.mean.toFixed(3) === t.mean.toFixed(3) && h.spread.toFixed(3) === t.spread.toFixed(3);
      check(same, `hole ${h.hole}: the page's figures are the tool's (mean ${h.mean.toFixed(3)} / ${t.mean.toFixed(3)}, ` +
                  `water ${h.water} / ${t.water}, histogram ${h.histogram} / ${t.histogram})`);
    });
    check(played.totals.mean.toFixed(3) === tool.total.mean.toFixed(3) &&
          played.totals.spread.toFixed(3) === tool.total.spread.toFixed(3) && played.totals.par === tool.total.par,
          `the round: mean ${played.totals.mean.toFixed(3)}, spread ${played.totals.spread.toFixed(3)} as the tool's`);
    const heatAfter = await golfing.evaluate(() => Array.from(document.getElementById('heat').getContext('2d')
      .getImageData(0, 0, 640, 350).data).filter((v, i) => i % 4 === 3 && v > 0).length);
    check(heatBefore === 0 && heatAfter > 40, `the balls marked on the map of the hole shown (${heatAfter} pixels)`);
    const shown = await golfing.locator('#golfer-results').textContent();
    check(shown.includes('golvantrix-course play 03.hole 16.hole --golfer casual --balls 40 --seed 77 --setting 3'),
          'the page says which command gives the same figures');
    await golfing.screenshot({path: path.join(options.out, 'golfer.png')});
    await fresh.close();
  });

  await step('the edits are kept over a reload; "Play this course" starts a game on it', async () => {
    await page.click('#new-hole');
    await page.fill('#f-course', 'dunes');
    await page.fill('#f-name', 'first dune');
    await settled(page);
    const text = await page.evaluate(() => designer.text());
    check(/^course dunes$/m.test(text) && /^name first dune$/m.test(text), 'the fields write the course and name lines');
    const result = await page.evaluate(() => designer.result());
    await page.waitForTimeout(400); // the design is stored a moment after the last change
    await page.reload();
    await page.waitForFunction(() => window.designer && designer.ready);
    check(await page.evaluate(() => designer.text()) === text, 'after a reload: the hole being edited, as it was');
    const bytes = Buffer.from(await page.evaluate(() => designer.holeBytes()));

    const zip = await saved(page, '#save-course');
    check(zip.name === 'dunes.zip' && zip.bytes.includes(Buffer.from('dunes/dunes.' + result.hole)) &&
          zip.bytes.includes(Buffer.from('dunes/dunes.card')) && zip.bytes.includes(bytes),
          `the course saved as ${zip.name} with its hole file and card`);

    await Promise.all([page.waitForURL(/\/index\.html$/), page.click('#play-course')]);
    await page.waitForFunction(() => window.golvantrix && golvantrix.running(), null, {timeout: 30000});
    const list = await page.evaluate(() => golvantrix.readFile('courses.zq'));
    check(list === 'tessary\ndunes\n', `the game's course list: ${JSON.stringify(list)}`);
    const stored = await page.evaluate((n) => golvantrix.readFileBase64(`dunes/dunes.${n}`), result.hole);
    check(stored !== null && Buffer.from(stored, 'base64').equals(bytes), 'the hole file in the game\'s files');
    const answer = async (key) => {
      await page.waitForFunction(() => golvantrix.stats().waiting_for_key === 1, null, {polling: 10, timeout: 60000});
      const read = await page.evaluate(() => golvantrix.stats().keys_read);
      await page.keyboard.press(key);
      await page.waitForFunction((n) => golvantrix.stats().keys_read > n, read, {polling: 10, timeout: 60000});
    };
    // A new game of one player on the second course of the list.
    for (const key of ['Enter', 'n', '1', 'Enter', 'ArrowDown', 'Enter', 'd', 'Enter', 'Enter', 'Enter', 'Enter',
                       'Enter', 'Enter', 'Enter', 'Enter', '1']) {
      await answer(key);
    }
    await page.waitForFunction(() => golvantrix.stats().waiting_for_key === 1, null, {timeout: 60000});
    const state = JSON.parse(await page.evaluate(() => golvantrix.state()));
    check(state.current_hole_name === `dunes.${result.hole}`, `the game plays the designed hole: ${state.current_hole_name}`);
    await page.screenshot({path: path.join(options.out, 'playing.png')});
  });
  await context.close();
}

async function main() {
  fs.rmSync(options.out, {recursive: true, force: true});
  fs.mkdirSync(options.out, {recursive: true});
  figures.designer_wasm_bytes = fs.statSync(path.join(options.site, 'designer', 'golvantrix-designer.wasm')).size;
  await harness.withSite(playwright, options, runChecks);
  checks.finish(options.out);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
