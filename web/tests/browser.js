// What the browser tests, the benchmark and the screenshot share: the site
// served from this machine's loopback address, and the system's Chromium,
// headless, with a fresh profile.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.json': 'application/json',
  '.png': 'image/png',
};

// Serves `site` on 127.0.0.1 at a free port; resolves to {server, url}.
function serve(folder) {
  const site = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

function findBrowser(given) {
  if (given) return given;
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM or pass --browser)');
}

async function launch(browserPath) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findBrowser(browserPath), headless: true, args, pipe: true,
    userDataDir: profile,
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Command-line options as --key value pairs; repeated keys collect a list.
function options(argv, lists = []) {
  const out = {};
  for (const key of lists) out[key] = [];
  for (let i = 2; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (lists.includes(key)) out[key].push(argv[i + 1]);
    else out[key] = argv[i + 1];
  }
  return out;
}

// The browser tests' tally: each expectation met or its failure described.
class Failures {
  constructor() { this.list = []; this.passed = 0; }
  expect(ok, what) { if (ok) this.passed++; else this.list.push(what); }

  // The end of a browser test: nothing the browser logged, each failure
  // listed, and the exit status.
  finish(logged) {
    this.expect(logged.length === 0, `the browser logged:\n  ${logged.join('\n  ')}`);
    for (const x of this.list) console.log(`FAILED ${x}`);
    console.log(`${this.passed} passed, ${this.list.length} failed`);
    process.exit(this.list.length === 0 ? 0 : 1);
  }
}

// A page of the site, ready: every error the browser logs goes to `logged`.
async function openPage(browser, url, logged) {
  const page = await browser.newPage();
  page.on('console', (m) => { if (m.type() === 'error') logged.push(`console error: ${m.text()}`); });
  page.on('pageerror', (e) => logged.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => logged.push(`request failed: ${r.url()}`));
  page.on('response', (r) => { if (r.status() >= 400) logged.push(`HTTP ${r.status()}: ${r.url()}`); });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
  return page;
}

// Waits until the page's status line says a run has ended one way or another.
async function waitForOutcome(page) {
  await page.waitForFunction(() => {
    const s = document.querySelector('#page-status').textContent;
    return /completed|error|refused|Cancelled/.test(s);
  }, { timeout: 120000 });
}

module.exports = { serve, launch, options, Failures, openPage, waitForOutcome };
