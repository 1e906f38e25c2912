// How long the page is kept busy while it draws a long sweep: a design of
// 100,001 elevations (one turn on each coil, so that the sum is quick) opened
// as a link in headless Chromium; reported are the longest tasks the page's
// thread ran (the browser's "long task" entries, 50 ms and over), the slowest
// answer to a question put to the page every half second, and the time from
// the link to "Calculations completed.". A benchmark, not a test.
//
//   node --no-experimental-fetch long_sweep.js --site DIR [--browser PATH]
//        [--last ELEVATION] [--runs N]

'use strict';
const { serve, launch, options } = require('../tests/browser.js');

async function main() {
  const opt = options(process.argv);
  const last = opt.last || '50000';
  const runs = Number(opt.runs || 3);
  const design = new URLSearchParams({ coilType: '3', primaryInnerDiameter: '6', primaryOuterDiameter: '20',
    primaryTurns: '1', primaryWireDiameter: '0.25', secondaryDiameter: '4.5', secondaryHeight: '20',
    secondaryTurns: '1', secondaryWireDiameter: '0.0179', firstElevation: '0', lastElevation: last });
  const { server, url } = await serve(opt.site);
  const { browser, close } = await launch(opt.browser);
  try {
    for (let i = 0; i < runs; i++) {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => {
        window.longTasks = [];
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) window.longTasks.push(Math.round(e.duration));
        }).observe({ type: 'longtask', buffered: true });
      });
      const start = Date.now();
      await page.goto(`${url}index.html?${design}`, { waitUntil: 'load' });
      // Asked every half second whether the run is done: the slowest answer
      // tells how long the page kept its thread.
      let slowest = 0;
      for (;;) {
        const asked = Date.now();
        const done = await page.evaluate(() => document.querySelector('#page-status').textContent === 'Calculations completed.');
        slowest = Math.max(slowest, Date.now() - asked);
        if (done) break;
        await new Promise((resolve) => { setTimeout(resolve, 500); });
      }
      const seconds = (Date.now() - start) / 1000;
      const tasks = await page.evaluate(() => window.longTasks.sort((a, b) => b - a).slice(0, 3));
      console.log(`${Number(last) * 2 + 1} rows: completed after ${seconds.toFixed(1)} s; longest tasks ` +
                  `${tasks.join(', ') || 'none'} ms; slowest answer of the page ${slowest} ms`);
      await page.close();
    }
  } finally {
    await close();
    server.close();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
