// The typical run (10-turn flat spiral, 1,000-turn secondary, 21 elevations)
// natively on one thread with the 256-bit vector loop (TAVRO_SIMD=avx2,
// where the processor has it) and with the widest, natively on the default
// threads, and on the page's WebAssembly core in headless Chromium with one
// worker, four and the default workers (one per processor the browser
// reports, at most 16), each as a ratio to the native one-thread run on the
// 256-bit loop measured in this same run: the page's 128-bit vectors divide
// half as many lanes an instruction as those, so 2x is one worker's bound. With
// --tuning 1 the run also tunes a 24 x 6 in toroid to a 30 nF tank, which
// adds the sweep at the tap. A benchmark, not a test: it reports, it asserts
// nothing.
//
//   node --no-experimental-fetch page_speed.js --site DIR --program tavro
//        [--browser PATH] [--runs N] [--tuning 1]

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

// The tuning, as the page's fields and as the command line's options.
const TUNING = { toroidOutsideDiameter: '24', toroidTubeDiameter: '6', tankCapacitance: '30' };
const TUNING_OPTIONS = ['--toroid', '24,6', '--tank-capacitance', '30'];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The native program, on `threads` threads or, without, on its default, with
// the vector loop `loop` (TAVRO_SIMD) or, without, the widest.
function nativeSeconds(program, work, threads, options, loop) {
  const args = [...options, ...(threads ? ['--threads', String(threads), 'result.dat'] : ['result.dat'])];
  const env = { ...process.env };
  delete env.TAVRO_THREADS;
  delete env.TAVRO_SIMD;
  if (loop) env.TAVRO_SIMD = loop;
  const start = process.hrtime.bigint();
  const run = spawnSync(program, args, { cwd: work, input: ANSWERS, env });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  if (run.status !== 0) throw new Error(`native run failed: ${run.stderr}`);
  return seconds;
}

async function main() {
  const opt = options(process.argv);
  const runs = Number(opt.runs || 5);
  const tuned = opt.tuning === '1';
  const settings = tuned ? TUNING : {};
  const nativeOptions = tuned ? TUNING_OPTIONS : [];
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-bench-'));
  const { server, url } = await serve(opt.site);
  const { browser, close } = await launch(opt.browser);
  const times = {};
  const add = (name, seconds) => { (times[name] = times[name] || []).push(seconds); };
  let defaultWorkers = 0;
  // The 256-bit loop where this processor runs it (the program says when it
  // cannot), else the widest it has.
  const probe = spawnSync(opt.program, ['result.dat'], { cwd: work, input: '', env: { ...process.env, TAVRO_SIMD: 'avx2' } });
  const loop256 = /cannot run it/.test(String(probe.stderr)) ? undefined : 'avx2';
  const baseName = loop256 ? 'native, one thread, 256-bit' : 'native, one thread';
  try {
    const tab = await browser.newPage();
    await tab.goto(url, { waitUntil: 'load' });
    await tab.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
    // The page's own run code (workers.js), on pools of its own.
    defaultWorkers = await tab.evaluate(async () => {
      const counts = { one: 1, four: 4, default: defaultWorkers(navigator.hardwareConcurrency) };
      window.benchPools = {};
      for (const [name, n] of Object.entries(counts)) {
        window.benchPools[name] = new RunWorkers(n, () => new Worker('worker.js'));
        await window.benchPools[name].ready;
      }
      return counts.default;
    });
    const pageSeconds = (pool) => tab.evaluate(async (name, design, given) => {
      const start = performance.now();
      const result = await window.benchPools[name].run({ design, settings: given, resultsName: 'result.dat' });
      if (result.status !== 0) throw new Error('page run failed');
      return (performance.now() - start) / 1000;
    }, pool, DESIGN, settings);
    const round = async (measure) => {
      const each = async (name, seconds) => { const s = await seconds; if (measure) add(name, s); };
      await each(baseName, nativeSeconds(opt.program, work, 1, nativeOptions, loop256));
      if (loop256) await each('native, one thread, widest', nativeSeconds(opt.program, work, 1, nativeOptions));
      await each('native, default threads', nativeSeconds(opt.program, work, 0, nativeOptions));
      await each('page, one worker', pageSeconds('one'));
      await each('page, four workers', pageSeconds('four'));
      await each(`page, default workers (${defaultWorkers})`, pageSeconds('default'));
    };
    // One of each first, unmeasured, to warm caches and compile the module;
    // then turn about, so that a change in the machine's load hits all.
    await round(false);
    for (let i = 0; i < runs; i++) await round(true);
  } finally {
    await close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const base = median(times[baseName]);
  const load = os.loadavg().map((x) => x.toFixed(1)).join(' ');
  console.log(`typical run${tuned ? ' with the tuning' : ''}, median of ${runs}, on ${os.cpus().length} processors ` +
              `(${os.cpus()[0].model}; load average ${load}); ratios to ${baseName}; ` +
              'goals: one worker at most 2x, four workers at most 0.6x:');
  for (const [name, list] of Object.entries(times)) {
    const m = median(list);
    console.log(`  ${name.padEnd(30)} ${m.toFixed(3)} s  ${(m / base).toFixed(2)}x   ` +
                `(runs: ${list.map((x) => x.toFixed(3)).join(' ')})`);
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
