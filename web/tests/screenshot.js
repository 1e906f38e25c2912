// Takes the README's picture of the page: the worked example opened as a
// link, its results shown, in headless Chromium at a desktop width.
//
//   node --no-experimental-fetch screenshot.js --site DIR --out FILE.png
//        [--browser PATH] [--width PIXELS]

'use strict';
const { serve, launch, options } = require('./browser.js');

const WORKED_EXAMPLE = 'coilType=3&primaryInnerDiameter=6&primaryOuterDiameter=20&primaryTurns=8' +
  '&primaryWireDiameter=0.25&secondaryDiameter=4.5&secondaryHeight=20&secondaryTurns=200' +
  '&secondaryWireDiameter=0.0179&firstElevation=0&lastElevation=10';

async function main() {
  const opt = options(process.argv);
  const { server, url } = await serve(opt.site);
  const { browser, close } = await launch(opt.browser);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: Number(opt.width || 1200), height: 900 });
    await page.goto(`${url}index.html?${WORKED_EXAMPLE}`, { waitUntil: 'load' });
    await page.waitForFunction(() => document.querySelector('#page-status').textContent === 'Calculations completed.',
      { timeout: 60000, polling: 200 });
    // The form and the results down to the tables; the long texts below are left out.
    const bottom = await page.$eval('#tables', (el) => el.getBoundingClientRect().bottom + window.scrollY + 16);
    await page.screenshot({ path: opt.out, clip: { x: 0, y: 0, width: Number(opt.width || 1200), height: Math.ceil(bottom) } });
  } finally {
    await close();
    server.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
