// The typical run (10-turn flat spiral, 1,000-turn secondary, 21 elevations)
// on the page's WebAssembly core in headless Chromium, as a ratio to the
// native program on one thread, both measured in this same run. A benchmark,
// not a test: it reports, it asserts nothing.
//
//   node --no-experimental-fetch page_speed.js --site DIR --program tavro
//        [--browser PATH] [--runs N]

'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { serve, launch, options } = require('../tests/browser.js');

const DESIGN = {
  coilType: '3', primaryInnerDiameter: '6', primaryOuterDiameter: '20', primaryTurns: '10',
  primaryWireDiameter: '0.25', secondaryDiameter: '4.5', secondaryHeight: '20',
  secondaryTurns: '1000', secondaryWireDiameter: '0.0179', firstElevation: '0', lastElevation: '10',
};
const ANSWERS = ['3', '6', '20', '10', '0.25', '4.5', '20', '1000', '0.0179', '0', '10', ''].join('\n');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function nativeSeconds(program, work) {
  const start = process.hrtime.bigint();
  const run = spawnSync(program, ['--threads', '1', 'result.dat'], { cwd: work, input: ANSWERS });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  if (run.status !== 0) throw new Error(`native run failed: ${run.stderr}`);
  return seconds;
}

async function main() {
  const opt = options(process.argv);
  const runs = Number(opt.runs || 5);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-bench-'));
  const { server, url } = await serve(opt.site);
  const { browser, close } = await launch(opt.browser);
  const native = [];
  const page = [];
  try {
    const tab = await browser.newPage();
    await tab.goto(url, { waitUntil: 'load' });
    await tab.evaluate(() => {
      window.benchWorker = new Worker('worker.js');
      window.benchReady = new Promise((resolve) => {
        window.benchWorker.onmessage = (e) => { if (e.data.type === 'ready') resolve(); };
      });
    });
    await tab.evaluate(() => window.benchReady);
    const pageSeconds = () => tab.evaluate((design) => new Promise((resolve, reject) => {
      const start = performance.now();
      window.benchWorker.onmessage = (e) => {
        if (e.data.type !== 'done') return;
        if (e.data.result.status !== 0) reject(new Error('page run failed'));
        resolve((performance.now() - start) / 1000);
      };
      window.benchWorker.postMessage({ design, settings: {}, resultsName: 'result.dat' });
    }), DESIGN);
    // One of each first, unmeasured, to warm caches and compile the module;
    // then turn about, so that a change in the machine's load hits both.
    nativeSeconds(opt.program, work);
    await pageSeconds();
    for (let i = 0; i < runs; i++) {
      native.push(nativeSeconds(opt.program, work));
      page.push(await pageSeconds());
    }
  } finally {
    await close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const n = median(native);
  const p = median(page);
  console.log(`typical run, median of ${runs}: native one thread ${n.toFixed(3)} s, ` +
              `page in headless Chromium ${p.toFixed(3)} s, ratio ${(p / n).toFixed(2)}x ` +
              `(target at most 2x)`);
  console.log(`  native runs: ${native.map((x) => x.toFixed(3)).join(' ')}`);
  console.log(`  page runs:   ${page.map((x) => x.toFixed(3)).join(' ')}`);
}

main().catch((e) => { console.error(e); process.exit(1); });
