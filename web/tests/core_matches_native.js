// The WebAssembly core, run under Node, against the native program: every
// end-to-end case and reference run, and a few hundred random dialogues, must
// give the same console bytes, error report, exit status and files. Each is
// run twice in the core: as the console program (runConsole), and, where the
// page could hold it, as the page's design (runDesign: the answers by field,
// the settings as typed), whose console text, results file and JSON document
// must be the native program's for the same answers and settings, and whose
// refusals the console's own. The e2e cases' designs and --worker-designs
// (100) random designs that run are run once more as the page runs them on
// 1, 2, 3 and 8 workers (web/page/workers.js), whose results must be byte for
// byte the single core's.
//
//   node --no-experimental-fetch core_matches_native.js --core corvane_core.js
//        --program tavro [--cases DIR ...] --work DIR
//        [--case NAME] [--fuzz N] [--worker-designs N] [--seed S] [--part K/N]
//
// --case checks that one case of the folders alone. --part K/N checks the
// K-th of N shares of the random dialogues and designs (every N-th of each,
// from the K-th on), so that N processes check them all side by side; they
// are drawn in the same order in each.
//
// A case folder is an end-to-end case (args, stdin, optional tavro.ini,
// expected.*); its expected files must match too.

'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { Dialogues } = require('./dialogues.js');
const { fieldsOfShape } = require('../page/form.js');
const { RunWorkers, answerInWorker } = require('../page/workers.js');

function options(argv) {
  const out = { cases: [], fuzz: Number(process.env.TAVRO_WEB_FUZZ_CASES || 300), 'worker-designs': 100,
                seed: Number(process.env.TAVRO_WEB_FUZZ_SEED || 20261223) };
  for (let i = 2; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (key === 'cases') out.cases.push(argv[i + 1]);
    else out[key] = argv[i + 1];
  }
  out.fuzz = Number(out.fuzz);
  out.seed = Number(out.seed);
  const [part, parts] = (out.part || '1/1').split('/').map(Number);
  if (!(Number.isInteger(parts) && parts >= 1 && Number.isInteger(part) && part >= 1 && part <= parts)) {
    throw new Error(`--part ${out.part}: not K/N with 1 <= K <= N`);
  }
  // Whether the i-th (from 0) of a kind of run is this part's.
  out.mine = (i) => i % parts === part - 1;
  return out;
}

// The native program in a fresh folder, as the end-to-end runner starts it.
function runNative(program, work, run) {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  for (const f of run.before) fs.writeFileSync(path.join(work, f.name), f.text, 'latin1');
  const child = spawnSync(program, run.args, {
    cwd: work, input: run.answers, env: { ...process.env, TAVRO_THREADS: '2' },
    maxBuffer: 64 << 20, timeout: 600000,
  });
  // A program that stops before it reads its input (a usage error) leaves
  // the rest unwritten: that is no failure of the run.
  if (child.error && child.error.code !== 'EPIPE') throw child.error;
  const files = {};
  for (const name of fs.readdirSync(work)) {
    if (name !== 'tavro.ini') files[name] = fs.readFileSync(path.join(work, name));
  }
  return { status: child.status, console: child.stdout, error: child.stderr.toString('latin1'), files };
}

function runCore(core, run) {
  const r = core.runConsole(run.args, run.answers, run.before);
  const files = {};
  for (const f of r.files) files[f.name] = Buffer.from(f.bytes);
  return { status: r.status, console: Buffer.from(r.console), error: r.error, files };
}

const SETTING_NAMES = ['elevationStep', 'maxTopCapacitance', 'toroidTableSwitch', 'lambdaSwitch'];

// A run as the page would hold it: the answers' lines by field in the
// shape's dialogue order, the settings file's first lines as typed values,
// the second opinion's choice and the results file's name. Null when the
// command line asks for more than the page offers.
// The command line's in-place options and the page's fields of their values
// (the core makes the fields of the option names: "strike-rail=D,H" is
// strikeRailD and strikeRailH).
const IN_SITU_FIELDS = {
  'toroid-height': ['toroidHeight'], 'ground-height': ['groundHeight'],
  'strike-rail': ['strikeRailD', 'strikeRailH'], 'winding-potential': ['windingPotential'],
  'field-elevation': ['fieldElevation'], 'streamer-length': ['streamerLength'],
  'measured-fres': ['measuredFres'],
};

function designOf(table, run) {
  const options = { secondOpinion: '' };
  let name = null;
  let operands = false;
  for (let i = 0; i < run.args.length; i++) {
    const a = run.args[i];
    const value = (option) => (a.startsWith(`${option}=`) ? a.slice(option.length + 1) : run.args[++i]);
    if (operands || !a.startsWith('-')) {
      if (name !== null) return null;
      name = a;
    } else if (a === '--') operands = true;
    else if (a === '--second-opinion') options.secondOpinion = '1';
    else if (a.startsWith('--former-permittivity=')) options.formerPermittivity = a.slice(22);
    else if (a.startsWith('--target-k')) options.targetK = value('--target-k');
    else if (a === '--toroid' || a.startsWith('--toroid=')) {
      [options.toroidOutsideDiameter, options.toroidTubeDiameter] = value('--toroid').split(',');
    } else if (/^--(top|tank)-capacitance(=|$)/.test(a)) {
      options[a.startsWith('--top') ? 'topCapacitance' : 'tankCapacitance'] = value(a.replace(/=.*/, ''));
    } else if (a === '--tank-voltage' || a.startsWith('--tank-voltage=')) {
      options.tankVoltage = value('--tank-voltage');
    } else if (a === '--drive' || a.startsWith('--drive=')) {
      [options.driveBus, options.driveOnTime] = value('--drive').split(',');
    } else if (a === '--in-situ') options.inSitu = '1';
    else if (IN_SITU_FIELDS[a.slice(2).replace(/=.*/, '')]) {
      const option = a.slice(2).replace(/=.*/, '');
      const parts = value(`--${option}`).split(',');
      IN_SITU_FIELDS[option].forEach((field, k) => { options[field] = parts[k]; });
    }
    // The page offers every view for download: the files the command line
    // names are not part of the design.
    else if (/^--(json|csv|plot|plot-firing)(=|$)/.test(a)) value(a.replace(/=.*/, ''));
    else return null;
  }
  const lines = run.answers.split('\n').map((l) => l.replace(/\r$/, ''));
  const design = { coilType: lines[0] };
  const fields = fieldsOfShape(table, String(Number.parseInt(lines[0], 10)));
  fields.forEach((field, i) => { if (i + 1 < lines.length) design[field] = lines[i + 1]; });
  if (name === null) name = (lines[fields.length + 1] || '').trim() || 'result.dat';
  const settings = { ...options };
  const ini = run.before.find((f) => f.name === 'tavro.ini');
  if (ini) ini.text.split('\n').slice(0, 4).forEach((l, i) => { settings[SETTING_NAMES[i]] = l.trim(); });
  return { design, settings, name };
}

// The design run in the core, and the native program on the standard input
// and tavro.ini the core says stand for it. An accepted design must give the
// native console, error report, status and results file; with `json`, the
// native JSON document too. A refused answer must be refused by the
// console with the same message, a record of the console (an answer check)
// or the reason of the error report (an answer that is no number): the first
// refused answer in the dialogue's order (a blank one aside, which the
// console passes over, and a text the page refuses as not one number).
const designs = { ran: 0, refused: 0 };

function compareDesign(core, table, program, work, run, json) {
  const page = designOf(table, run);
  if (page === null) return [];
  const d = core.runDesign(page.design, page.settings, page.name, undefined);
  designs[d.ran ? 'ran' : 'refused']++;
  const args = [];
  if (page.settings.secondOpinion) args.push('--second-opinion');
  if (page.settings.formerPermittivity !== undefined) {
    args.push(`--former-permittivity=${page.settings.formerPermittivity}`);
  }
  if (page.settings.targetK !== undefined) args.push(`--target-k=${page.settings.targetK}`);
  const s = page.settings;
  if (s.toroidOutsideDiameter !== undefined) args.push(`--toroid=${s.toroidOutsideDiameter},${s.toroidTubeDiameter}`);
  if (s.topCapacitance !== undefined) args.push(`--top-capacitance=${s.topCapacitance}`);
  if (s.tankCapacitance !== undefined) args.push(`--tank-capacitance=${s.tankCapacitance}`);
  if (s.tankVoltage !== undefined) args.push(`--tank-voltage=${s.tankVoltage}`);
  if (s.driveBus !== undefined) args.push(`--drive=${s.driveBus},${s.driveOnTime}`);
  if (s.inSitu) args.push('--in-situ');
  for (const [option, fields] of Object.entries(IN_SITU_FIELDS)) {
    if (s[fields[0]] !== undefined) args.push(`--${option}=${fields.map((f) => s[f]).join(',')}`);
  }
  const native = (extra) => runNative(program, work, {
    args: [...extra, ...args, '--', page.name], answers: d.answers,
    before: [{ name: 'tavro.ini', text: d.settingsFile }],
  });
  if (!d.ran) {
    const names = fieldsOfShape(table, page.design.coilType);
    const first = names.find((n) => d.messages[n]);
    const settingsRefused = Object.keys(d.messages).some((n) => !names.includes(n));
    // A text that is not one number as a person means it is refused on
    // the page, where the console reads its first item or ends the run.
    if (!first || settingsRefused || d.messages[first] === 'Enter a value.' ||
        d.fields[first].reading) return [];
    const n = native([]);
    const message = d.messages[first];
    return n.console.toString('latin1').includes(`\r\n${message}\r\n`) ||
      n.error.includes(`\n- ${message}\n`) ? []
      : [`the design's refusal of ${first} (${JSON.stringify(d.messages[first])}) is not the console's`];
  }
  const files = {};
  if (d.resultsFile) files[d.resultsFile.name] = Buffer.from(d.resultsFile.bytes);
  const wasm = { status: d.status, console: Buffer.from(d.console), error: d.error, files };
  const out = differences(wasm, native([]), 'design', 'native');
  if (json && d.views) {
    const n = native(['--json', 'design.json']);
    out.push(...(n.files['design.json']
      ? jsonDifferences(JSON.parse(d.views.json), JSON.parse(n.files['design.json'])).out
      : ['no design.json from native']));
  }
  return out;
}

// The page's run on several workers, each worker here a core instance of
// this process answering its messages as worker.js does, through the same
// copying of messages; the workers' answers come back in a random order, as
// they may in the browser.
const WORKER_COUNTS = [1, 2, 3, 8];

class WorkerTurns {
  constructor(seed) { this.random = new Dialogues(seed); this.waiting = []; }

  // Queues `work` behind the worker's earlier messages.
  add(worker, work) {
    worker.queue.push(work);
    if (worker.queue.length === 1) this.waiting.push(worker);
    if (this.waiting.length === 1 && worker.queue.length === 1) setImmediate(() => this.step());
  }

  // One message of a worker picked at random.
  step() {
    const i = this.random.uniform(0, this.waiting.length - 1);
    const worker = this.waiting[i];
    const work = worker.queue.shift();
    if (worker.queue.length === 0) this.waiting.splice(i, 1);
    work();
    if (this.waiting.length > 0) setImmediate(() => this.step());
  }
}

class InProcessWorker {
  constructor(core, turns) {
    this.core = core;
    this.turns = turns;
    this.queue = [];
    this.onmessage = null;
    this.onerror = null;
    setImmediate(() => this.onmessage && this.onmessage({ data: { type: 'ready' } }));
  }

  postMessage(message) {
    const copy = structuredClone(message);
    this.turns.add(this, () => {
      answerInWorker(this.core, copy, (reply, transfer) => {
        const answer = structuredClone(reply, { transfer });
        if (this.onmessage) this.onmessage({ data: answer });
      });
    });
  }

  terminate() { this.onmessage = null; }
}

// Whether the core accepts the page's design of a run (and so runs it).
function accepted(table, core, run) {
  const page = designOf(table, run);
  return page !== null && core.checkDesign(page.design, page.settings, page.name).accepted;
}

// A run's result as one text, byte arrays as hexadecimal.
function resultText(r) {
  return JSON.stringify(r, (key, value) => (value instanceof Uint8Array ? Buffer.from(value).toString('hex') : value));
}

// The design on every count of workers against the single core's run:
// {ran, out}, whether the design ran and the differences. The first design
// that runs with a pass is also finished as if a worker had found no memory
// for its first pass: the run must end with the memory error, no file.
let memoryChecked = false;

async function compareWorkerCounts(pools, core, page) {
  const single = core.runDesign(page.design, page.settings, page.name, undefined);
  const expected = resultText(single);
  const out = [];
  if (!memoryChecked && single.ran && single.views && JSON.parse(single.views.json).sweep.length > 0) {
    memoryChecked = true;
    const r = core.finishDesign(page.design, page.settings, page.name, [null]);
    if (r.status !== 1 || r.resultsFile !== null || !/allocating memory for the calculation/.test(r.error)) {
      out.push(`a pass without memory: status ${r.status}, error ${JSON.stringify(r.error)}`);
    }
  }
  for (const pool of pools) {
    const r = await pool.run({ design: page.design, settings: page.settings, resultsName: page.name });
    if (resultText(r) === expected) continue;
    const members = Object.keys(single).filter((k) => resultText(single[k]) !== resultText(r[k]));
    out.push(`${pool.count} workers: ${members.join(', ')} not the single core's`);
  }
  return { ran: single.ran, out };
}

// Every difference between two runs, as readable lines.
function differences(a, b, aName, bName) {
  const out = [];
  if (a.status !== b.status) out.push(`exit status ${a.status} (${aName}) vs ${b.status} (${bName})`);
  const firstDiff = (x, y) => {
    let i = 0;
    while (i < x.length && i < y.length && x[i] === y[i]) i++;
    const line = x.subarray(0, i).toString('latin1').split('\n').length;
    return `from byte ${i} (line ${line}): ${JSON.stringify(x.subarray(i, i + 40).toString('latin1'))}` +
           ` vs ${JSON.stringify(y.subarray(i, i + 40).toString('latin1'))}`;
  };
  if (!a.console.equals(b.console)) out.push(`console differs ${firstDiff(a.console, b.console)}`);
  if (a.error !== undefined && b.error !== undefined && a.error !== b.error) {
    out.push(`error report ${JSON.stringify(a.error)} vs ${JSON.stringify(b.error)}`);
  }
  const names = new Set([...Object.keys(a.files), ...Object.keys(b.files)]);
  for (const name of names) {
    if (!a.files[name]) out.push(`no file ${name} from ${aName}`);
    else if (!b.files[name]) out.push(`no file ${name} from ${bName}`);
    else if (!a.files[name].equals(b.files[name]) && !sameValues(name, a.files[name], b.files[name])) {
      out.push(`file ${name} differs ${firstDiff(a.files[name], b.files[name])}`);
    }
  }
  return out;
}

// A JSON or CSV view that differs from the other build's only in the last
// bits of its reals (every value written in full: see jsonDifferences) holds
// the same values. Every other file must match byte for byte.
function sameValues(name, a, b) {
  if (name.endsWith('.json')) {
    try {
      return jsonDifferences(JSON.parse(a.toString('utf8')), JSON.parse(b.toString('utf8'))).out.length === 0;
    } catch (e) {
      return false;
    }
  }
  if (name.endsWith('.csv')) {
    const rows = (x) => x.toString('latin1').split('\r\n').map((line) => line.split(','));
    const x = rows(a);
    const y = rows(b);
    const cells = (r) => r.map((c) => (c !== '' && !Number.isNaN(Number(c)) ? Number(c) : c));
    return x.length === y.length && x.every((row, i) => row.length === y[i].length &&
      jsonDifferences(cells(row), cells(y[i])).out.length === 0);
  }
  return false;
}

// An end-to-end case as tests/e2e/run_case.cmake runs it; a file `examples`
// may name files of examples/ (beside the cases' folder's parent) that stand
// in for its stdin or tavro.ini.
function readCase(dir) {
  const read = (name) => fs.readFileSync(path.join(dir, name));
  const has = (name) => fs.existsSync(path.join(dir, name));
  const args = has('args') ? read('args').toString('latin1').split('\n').filter((l) => l !== '') : [];
  let stdinFile = path.join(dir, 'stdin');
  let iniFile = path.join(dir, 'tavro.ini');
  if (has('examples')) {
    const examples = path.join(dir, '..', '..', '..', 'examples');
    for (const pair of read('examples').toString().split('\n').filter((l) => l !== '')) {
      const [file, role] = pair.split(' ');
      if (role === 'stdin') stdinFile = path.join(examples, file);
      else if (role === 'tavro.ini') iniFile = path.join(examples, file);
    }
  }
  const expected = { status: Number(read('expected.status').toString().trim()),
                     console: read('expected.console'), files: {} };
  if (has('expected.stderr')) expected.error = read('expected.stderr').toString('latin1');
  for (const name of fs.readdirSync(dir)) {
    const m = /^expected\.(.+)$/.exec(name);
    if (m && !['console', 'status', 'stderr'].includes(m[1])) expected.files[m[1]] = read(name);
  }
  const text = (file) => (fs.existsSync(file) ? fs.readFileSync(file).toString('latin1') : null);
  // Files the run finds in its folder: tavro.ini and before.<name>.
  const before = [];
  if (text(iniFile) !== null) before.push({ name: 'tavro.ini', text: text(iniFile) });
  for (const name of fs.readdirSync(dir)) {
    const m = /^before\.(.+)$/.exec(name);
    if (m) before.push({ name: m[1], text: read(name).toString('latin1') });
  }
  return { run: { args, answers: text(stdinFile) ?? '', before }, expected };
}

// Two JSON documents of the same run: the same members, texts and whole
// numbers, and every real the same to 1e-9 (of its size, or of 1 for a
// number below 1). The two builds' reals agree in all but their last bits:
// the native library's sin, cos, log and atan are not always correctly
// rounded, and where the field model's matrices are large Eigen's blocking
// follows each build's cache sizes (docs/notes.md has the figures); the
// differing reals are counted and shown. Eigen adds in the same two-double
// packets in both builds, so a run whose reals pass through none of those
// writes its views byte for byte the same (sameBytesViews).
// Cases whose JSON and CSV must be the program's bytes: the firing's
// waveforms come from Eigen's matrix exponential (1,922 of this case's 3,174
// numbers differed in their last bits while the WebAssembly build's Eigen
// added one by one).
const sameBytesViews = new Set(['firing-cone-drive-upper']);

function jsonDifferences(a, b) {
  const out = [];
  const tally = { numbers: 0, differing: 0, largest: 0 };
  // A number is measured against its own size, at least 1; one of a list of
  // numbers (a waveform, whose samples pass through zero) against the
  // list's largest.
  const walk = (x, y, where, scale = 1) => {
    if (typeof x !== typeof y || Array.isArray(x) !== Array.isArray(y) || (x === null) !== (y === null)) {
      out.push(`${where}: ${JSON.stringify(x)} vs ${JSON.stringify(y)}`);
    } else if (typeof x === 'number') {
      tally.numbers++;
      if (x !== y) {
        tally.differing++;
        const relative = Math.abs(x - y) / Math.max(Math.abs(x), Math.abs(y), scale);
        tally.largest = Math.max(tally.largest, relative);
        if (!(relative <= 1e-9) || Number.isInteger(x) !== Number.isInteger(y)) {
          out.push(`${where}: ${x} vs ${y}`);
        }
      }
    } else if (Array.isArray(x) && x.length > 0 && x.every((v) => typeof v === 'number')) {
      if (x.length !== y.length) {
        out.push(`${where}: ${x.length} numbers vs ${y.length}`);
        return;
      }
      const largest = Math.max(1, ...x.map(Math.abs), ...y.map((v) => (typeof v === 'number' ? Math.abs(v) : 0)));
      x.forEach((v, i) => walk(v, y[i], `${where}/${i}`, largest));
    } else if (x !== null && typeof x === 'object') {
      const keys = Object.keys(x);
      if (keys.join() !== Object.keys(y).join()) {
        out.push(`${where}: members ${keys.join()} vs ${Object.keys(y).join()}`);
        return;
      }
      for (const key of keys) walk(x[key], y[key], `${where}/${key}`);
    } else if (x !== y) {
      out.push(`${where}: ${JSON.stringify(x)} vs ${JSON.stringify(y)}`);
    }
  };
  walk(a, b, '');
  return { out, tally };
}

async function main() {
  const opt = options(process.argv);
  opt.program = path.resolve(opt.program);
  const createCore = require(path.resolve(opt.core));
  const core = await createCore();
  const table = core.questions();
  const workerCores = [];
  for (let i = 0; i < Math.max(...WORKER_COUNTS); i++) workerCores.push(await createCore());
  const turns = new WorkerTurns(opt.seed);
  const pools = WORKER_COUNTS.map((n) => {
    let next = 0;
    return new RunWorkers(n, () => new InProcessWorker(workerCores[next++ % n], turns));
  });
  const workerRuns = { ran: 0, refused: 0 };
  // Whether the design ran.
  const onWorkers = async (label, run) => {
    const page = designOf(table, run);
    if (page === null) return false;
    const { ran, out } = await compareWorkerCounts(pools, core, page);
    workerRuns[ran ? 'ran' : 'refused']++;
    check(`${label} on ${WORKER_COUNTS.join(', ')} workers`, run, out);
    return ran;
  };
  let passed = 0;
  const failed = [];
  const check = (label, run, diffs) => {
    if (diffs.length === 0) { passed++; return; }
    failed.push(`${label}:\n  ${diffs.join('\n  ')}\n  answers: ${JSON.stringify(run.answers)}` +
                `\n  args: ${JSON.stringify(run.args)}\n  files: ${JSON.stringify(run.before)}`);
  };

  let caseFound = false;
  for (const root of opt.cases) {
    if (!fs.existsSync(root)) { console.log(`(no folder ${root})`); continue; }
    for (const name of fs.readdirSync(root).sort()) {
      const dir = path.join(root, name);
      if (!fs.existsSync(path.join(dir, 'expected.status')) || (opt.case && name !== opt.case)) continue;
      caseFound = true;
      const { run, expected } = readCase(dir);
      const wasm = runCore(core, run);
      const native = runNative(opt.program, path.join(opt.work, 'native'), run);
      check(`${root}/${name} (core vs expected)`, run, differences(wasm, expected, 'core', 'expected'));
      check(`${root}/${name} (core vs native)`, run, differences(wasm, native, 'core', 'native'));
      if (sameBytesViews.has(name)) {
        check(`${root}/${name} (core vs native, JSON and CSV byte for byte)`, run,
          Object.keys(native.files).filter((f) => /\.(json|csv)$/.test(f))
            .filter((f) => !wasm.files[f] || !wasm.files[f].equals(native.files[f]))
            .map((f) => `file ${f} differs`));
      }
      check(`${root}/${name} (design vs native)`, run,
        compareDesign(core, table, opt.program, path.join(opt.work, 'native'), run, true));
      await onWorkers(`${root}/${name}`, run);
      // An example's run once more with every value written: its JSON
      // document with the second opinion.
      if (fs.existsSync(path.join(dir, 'examples')) && !run.args.some((a) => a.startsWith('--json'))) {
        const full = { ...run, args: ['--json', 'run.json', ...run.args] };
        if (!run.args.includes('--second-opinion')) full.args.unshift('--second-opinion');
        const w = runCore(core, full);
        const n = runNative(opt.program, path.join(opt.work, 'native'), full);
        const label = `${root}/${name} with ${full.args.slice(0, 3).join(' ')} (core vs native)`;
        if (!w.files['run.json'] || !n.files['run.json']) {
          check(label, full, [`no run.json from ${w.files['run.json'] ? 'native' : 'core'}`]);
          continue;
        }
        const { out, tally } = jsonDifferences(JSON.parse(w.files['run.json']), JSON.parse(n.files['run.json']));
        console.log(`${name}: ${tally.differing} of ${tally.numbers} numbers of the JSON document differ ` +
                    `in their last bits (largest relative difference ${tally.largest.toExponential(1)})`);
        check(label, full, out);
      }
    }
  }

  if (opt.case && !caseFound) check(`the case ${opt.case}`, { answers: '', args: [], before: [] }, ['no such case']);

  const dialogues = new Dialogues(opt.seed);
  for (let i = 0; i < opt.fuzz; i++) {
    const run = dialogues.next();
    if (!opt.mine(i)) continue;
    const wasm = runCore(core, run);
    const native = runNative(opt.program, path.join(opt.work, 'native'), run);
    check(`random dialogue ${i} (seed ${opt.seed})`, run, differences(wasm, native, 'core', 'native'));
    check(`random dialogue ${i} as a design (seed ${opt.seed})`, run,
      compareDesign(core, table, opt.program, path.join(opt.work, 'native'), run, false));
  }
  // Random designs on several workers, as many as run (refused ones are
  // checked too, but not counted); the other parts' designs are only
  // checked by the core, to count the ones that run.
  const workerDialogues = new Dialogues(opt.seed + 1);
  for (let i = 0, ran = 0; ran < Number(opt['worker-designs']); i++) {
    const run = workerDialogues.next();
    if (opt.mine(i)) {
      if (await onWorkers(`random dialogue ${i} (seed ${opt.seed + 1})`, run)) ran++;
    } else if (accepted(table, core, run)) ran++;
  }
  if (!memoryChecked && opt['worker-designs'] > 0) check('a pass without memory', { answers: '', args: [], before: [] }, ['no design to check it on']);

  console.log(`as designs: ${designs.ran} run, ${designs.refused} refused; on ` +
              `${WORKER_COUNTS.join(', ')} workers: ${workerRuns.ran} run, ${workerRuns.refused} refused`);
  for (const f of failed) console.log(`FAILED ${f}`);
  console.log(`${passed} passed, ${failed.length} failed`);
  process.exit(failed.length === 0 ? 0 : 1);
}

main().catch((e) => { console.error(e); process.exit(2); });
