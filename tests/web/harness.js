// What the Chromium tests of the pages share: their command-line options,
// named checks that all run with their failures counted, a built site served
// on a free port of this machine by web/serve, and Debian's Chromium driven
// through playwright-core.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');

// "--name value" pairs over the defaults; every value is a path.
function parseOptions(test, argv, defaults) {
  const options = Object.assign({}, defaults);
  for (let i = 2; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in options) || i + 1 >= argv.length) {
      throw new Error(`${test}: unknown option or missing value: ${argv[i]}`);
    }
    options[name] = path.resolve(argv[i + 1]);
  }
  return options;
}

function chromiumPath() {
  return process.env.GOLV_CHROMIUM || '/usr/bin/chromium';
}

// playwright-core, or the test stops saying how to get it.
function loadPlaywright(test) {
  try {
    return require('playwright-core');
  } catch (e) {
    console.error(`${test}: playwright-core is missing; run "npm ci" in tests/web first`);
    process.exit(1);
  }
}

// [what, file] pairs that must exist before anything runs.
function requireFiles(test, list) {
  for (const [what, file] of list) {
    if (!fs.existsSync(file)) {
      console.error(`${test}: ${what} is not at ${file}`);
      process.exit(1);
    }
  }
}

// Named checks: every one runs, each failure is counted and the run goes
// on. onlyVariable names an environment variable holding TEXT[|TEXT...]:
// when set, only the steps whose names hold one of the texts run.
function checks(test, onlyVariable) {
  const only = ((onlyVariable && process.env[onlyVariable]) || '').split('|').filter((t) => t);
  const result = {
    failures: 0,
    figures: {},
    check(ok, what) {
      console.log(`  ${ok ? 'ok  ' : 'FAIL'}  ${what}`);
      if (!ok) ++result.failures;
      return ok;
    },
    // A failure that is no named check (an error on the page, say).
    fail() {
      ++result.failures;
    },
    async step(name, body) {
      if (only.length && !only.some((t) => name.includes(t))) return;
      console.log(name);
      try {
        await body();
      } catch (e) {
        console.log(`  FAIL  ${e && e.stack ? e.stack : e}`);
        ++result.failures;
      }
    },
    // The figures to out/figures.json and the verdict; exits 1 on any
    // failure.
    finish(out) {
      fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(result.figures, null, 2) + '\n');
      console.log(`figures: ${JSON.stringify(result.figures)}`);
      if (result.failures) {
        console.log(`${test}: ${result.failures} failed`);
        process.exit(1);
      }
      console.log(`${test}: all passed`);
    },
  };
  return result;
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
      if ((await fetch(url)).ok) return;
    } catch (e) {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`web/serve did not answer at ${url}`);
}

// A built site served by web/serve on a free port: {url, stop()}.
async function serve(site) {
  const port = await freePort();
  const url = `http://127.0.0.1:${port}/`;
  const server = childProcess.spawn(path.join(root, 'web', 'serve'), [String(port), site], {stdio: 'ignore'});
  try {
    await waitForServer(url, server);
  } catch (e) {
    server.kill();
    throw e;
  }
  return {url, stop: () => server.kill()};
}

// Runs body(browser, url) with options.site served and the Chromium at
// options.chromium started, and stops both whatever happens.
async function withSite(playwright, options, body) {
  const browser = await playwright.chromium.launch({
    executablePath: options.chromium,
    headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  let server = null;
  try {
    server = await serve(options.site);
    await body(browser, server.url);
  } finally {
    await browser.close();
    if (server) server.stop();
  }
}

module.exports = {root, parseOptions, chromiumPath, loadPlaywright, requireFiles, checks, serve, withSite};
