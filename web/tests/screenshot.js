// Takes the pictures of the page for the documentation: the worked example
// opened as a link with a target K, a 24 x 6 in toroid and a 2.2 nF tank
// capacitor, as a visitor sees it once the run is done
// (the summary in view), in headless Chromium at a desktop's 1280 x 900 and a
// phone's 390 x 844.
//
//   node --no-experimental-fetch screenshot.js --site DIR --out FILE.png
//        --phone-out FILE.png [--browser PATH]

'use strict';
const { serve, launch, options } = require('./browser.js');

const WORKED_EXAMPLE = 'coilType=3&primaryInnerDiameter=6&primaryOuterDiameter=20&primaryTurns=8' +
  '&primaryWireDiameter=0.25&secondaryDiameter=4.5&secondaryHeight=20&secondaryTurns=200' +
  '&secondaryWireDiameter=0.0179&firstElevation=0&lastElevation=10&targetK=0.1' +
  '&toroidOutsideDiameter=24&toroidTubeDiameter=6&tankCapacitance=2.2';

async function picture(browser, url, viewport, out) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(`${url}index.html?${WORKED_EXAMPLE}`, { waitUntil: 'load' });
  await page.waitForFunction(() => document.querySelector('#page-status').textContent === 'Calculations completed.',
    { timeout: 60000, polling: 200 });
  await page.screenshot({ path: out });
  await page.close();
}

async function main() {
  const opt = options(process.argv);
  const { server, url } = await serve(opt.site);
  const { browser, close } = await launch(opt.browser);
  try {
    await picture(browser, url, { width: 1280, height: 900 }, opt.out);
    await picture(browser, url, { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 },
      opt['phone-out']);
  } finally {
    await close();
    server.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
