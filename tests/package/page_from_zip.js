// The page unpacked from the web zip, served as any static server would and
// opened in headless Chromium with a link to the spiral example: it loads,
// computes the example's results file byte for byte, and logs no error.
//
//   node --no-experimental-fetch page_from_zip.js --site DIR --browser PATH
//        --answers examples/spiral.answers --expected tests/e2e/example-spiral/expected.result.dat

'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, options } = require('../../web/tests/browser.js');

async function main() {
  const opt = options(process.argv);
  // The link from the answers, in the order the site's own form asks them
  // (from the question table of the site's own core).
  const { fieldsOfShape } = require(path.resolve(opt.site, 'form.js'));
  const core = await require(path.resolve(opt.site, 'corvane_core.js'))();
  const answers = fs.readFileSync(opt.answers, 'latin1').split('\n');
  const params = new URLSearchParams({ coilType: answers[0] });
  fieldsOfShape(core.questions(), answers[0]).forEach((name, i) => params.set(name, answers[i + 1]));
  const expected = fs.readFileSync(opt.expected, 'latin1');

  const { server, url } = await serve(opt.site);
  const { browser, close } = await launch(opt.browser);
  const logged = [];
  let shown = null;
  try {
    const page = await browser.newPage();
    page.on('console', (m) => { if (m.type() === 'error') logged.push(`console error: ${m.text()}`); });
    page.on('pageerror', (e) => logged.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => logged.push(`request failed: ${r.url()}`));
    page.on('response', (r) => { if (r.status() >= 400) logged.push(`HTTP ${r.status()}: ${r.url()}`); });
    await page.goto(`${url}index.html?${params}`, { waitUntil: 'load' });
    await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
    await page.waitForFunction(() => /completed|error|refused/.test(
      document.querySelector('#page-status').textContent), { timeout: 120000 });
    shown = await page.evaluate(() => ({
      status: document.querySelector('#page-status').textContent,
      text: document.querySelector('#results-file').textContent,
    }));
  } finally {
    await close();
    server.close();
  }
  const failures = [];
  if (shown.status !== 'Calculations completed.') failures.push(`the page says: ${shown.status}`);
  if (shown.text !== expected) failures.push('the results file shown differs from the example\'s');
  if (logged.length) failures.push(`the browser logged:\n  ${logged.join('\n  ')}`);
  if (failures.length) {
    console.error(failures.join('\n'));
    process.exit(1);
  }
  console.log('the zip\'s page computed the spiral example');
}

main().catch((e) => { console.error(e); process.exit(1); });
