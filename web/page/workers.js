// The page's run on several Web Workers, each with its own instance of the
// calculator's core, and the setting that says how many.
//
// Worker 0 plans the sweep: its core runs the design once with every sum
// taken as 0, which gives the passes in order with the lengths each finds
// (a length moves by its last bit on each pass's round trip through
// centimetres, so the passes are worked out one after the other, in one
// place). The passes' secondaries are then handed out in order, a run of
// whole lane blocks at a time, to whichever worker is free, each returning
// the sums over the primary of those pieces. A pass's total is formed here
// by adding its pieces' sums one after the other in the secondary's order,
// as the native program's calling thread adds its threads' chunks: each
// piece's sum depends on that piece alone, so the total has the same bits
// however many workers shared the pass, and however it was cut. Worker 0
// then writes the run with those totals.
//
// Loaded by the page, by worker.js and by the Node tests, which run the same
// code on core instances of their own.
'use strict';

const MAX_WORKERS = 16;
// A message's share of the work, in pair terms: some milliseconds, so that
// the message costs next to nothing beside it, but smaller towards the end
// of the run, a quarter of what is left for each worker, down to a fraction
// of a millisecond, so that the workers finish together. One message holds
// the blocks of several passes when the passes are small.
const MOST_TERMS = 1 << 22;
const FEWEST_TERMS = 1 << 17;
const SHARES_LEFT = 4;
const MOST_PARTS = 256;
// Messages a worker holds at once: the next one is there when it finishes one.
const MESSAGES_HELD = 2;
// Every worker that sums keeps tables of the whole secondary, about 36
// bytes a piece: a secondary so long that all the workers' tables would
// pass this is shared out over fewer of them.
const TABLE_BYTES_PER_PIECE = 36;
const TABLE_BYTES_OF_ALL_WORKERS = 2 ** 31;
const LANES_PER_BLOCK = 16;

// The number of workers when none is set: one per processor the browser
// reports, from 1 to MAX_WORKERS.
function defaultWorkers(processors) {
  const n = Number.isInteger(processors) ? processors : 1;
  return Math.min(Math.max(n, 1), MAX_WORKERS);
}

// The workers setting as typed: a whole number from 1 to MAX_WORKERS, else null.
function readWorkers(text) {
  const t = String(text).trim();
  if (!/^[0-9]+$/.test(t)) return null;
  const n = Number(t);
  return n >= 1 && n <= MAX_WORKERS ? n : null;
}

// A pass's total in cm from the sums of its parts in the secondary's order;
// null when a part's memory could not be had.
function passTotal(partSums) {
  let sum = 0;
  for (const inner of partSums) {
    if (inner === null) return null;
    for (let j = 0; j < inner.length; j++) sum = sum + inner[j];
  }
  return sum;
}

// A worker's answer to one message, from its core: {reply, transfer}.
function answerMessage(core, message) {
  if (message.type === 'plan') {
    return { reply: { type: 'plan', passes: core.planSweep(message.design, message.settings, message.resultsName) } };
  }
  if (message.type === 'planAdditions') {
    return { reply: { type: 'additions', run: message.run,
                      passes: core.planAdditions(message.design, message.settings, message.resultsName, message.sweepPasses) } };
  }
  if (message.type === 'sum') {
    const parts = message.parts.map(({ index, slot, pass, begin, end }) => (
      { index, slot, begin, end, inner: core.sumBlocks(pass, begin, end) }));
    return { reply: { type: 'sums', run: message.run, parts },
             transfer: parts.filter((p) => p.inner).map((p) => p.inner.buffer) };
  }
  if (message.type === 'finish') {
    return { reply: { type: 'done', result: core.finishDesign(message.design, message.settings, message.resultsName, message.sums) } };
  }
  throw new Error(`unknown message ${message.type}`);
}

// Answers one message in a worker: `post(message, transfer)` gets the core's
// reply (a finished run's prepared by `drawable` when given), or, when the
// core or the preparation throws (a fault, memory), the failure {type:
// 'error', message}, so that the run waiting for the answer ends with it
// instead of waiting for ever.
function answerInWorker(core, data, post, drawable = null) {
  let answer;
  try {
    const { reply, transfer } = answerMessage(core, data);
    if (reply.type === 'done' && drawable) {
      const { message, transfer: moved } = drawable(reply.result);
      answer = [{ type: 'done', result: message }, moved];
    } else {
      answer = [reply, transfer || []];
    }
  } catch (error) {
    answer = [{ type: 'error', message: error instanceof Error ? error.message : String(error) }, []];
  }
  post(answer[0], answer[1]);
}

class RunWorkers {
  // `start()` makes one worker (a Worker, or anything with postMessage,
  // onmessage, onerror and terminate) that loads the core and says 'ready'.
  constructor(count, start) {
    this.start = start;
    this.runs = 0;
    this.begin(count);
  }

  begin(count) {
    this.count = count;
    this.current = null;
    this.workers = [];
    const loaded = [];
    for (let i = 0; i < count; i++) {
      const worker = this.start();
      this.workers.push(worker);
      loaded.push(new Promise((resolve, reject) => {
        worker.onmessage = (e) => {
          if (e.data.type === 'ready') resolve();
          else if (e.data.type === 'failed') reject(new Error(e.data.message));
          else if (e.data.type === 'error') { if (this.current) this.current.fail(new Error(e.data.message)); }
          else if (this.current) this.current.message(i, e.data);
        };
        worker.onerror = (e) => {
          const error = new Error(e.message || 'a worker stopped');
          reject(error);
          if (this.current) this.current.fail(error);
        };
      }));
    }
    this.ready = Promise.all(loaded);
    this.ready.catch(() => {});
  }

  // Ends every worker, a run in progress with them, and starts `count`
  // fresh ones (as many as before when not given).
  restart(count = this.count) {
    for (const worker of this.workers) {
      worker.onmessage = null;
      worker.onerror = null;
      worker.terminate();
    }
    if (this.current) this.current.fail(new Error('cancelled'));
    this.begin(count);
  }

  // Runs a design ({design, settings, resultsName}); resolves to the
  // core's result, as runDesign gives it. `onProgress({pass, passes,
  // percent})` is told when the pass being summed or the whole percent of the
  // sweep changes.
  async run(job, onProgress = () => {}) {
    const workers = this.workers;
    await this.ready;
    if (workers !== this.workers) throw new Error('cancelled');
    const run = ++this.runs;
    const ask = (i, message, reply) => new Promise((resolve, reject) => {
      this.current = {
        message: (from, data) => { if (data.type === reply && from === i) resolve(data); },
        fail: reject,
      };
      this.workers[i].postMessage(message);
    });
    const { passes } = await ask(0, { type: 'plan', ...job }, 'plan');
    const totals = await this.sum(run, job, passes, onProgress);
    const { result } = await ask(0, { type: 'finish', ...job, sums: totals }, 'done');
    this.current = null;
    return result;
  }

  // Every pass's total, the passes' blocks shared out in order: the run's
  // own sweep at once, while worker 0 plans the additions' sweeps (the sweep
  // at the tuning's tap, which needs the tuning's tap search), whose passes
  // follow.
  sum(run, job, passes, onProgress) {
    const sums = new PassSums(passes, this.workers.length);
    return new Promise((resolve, reject) => {
      // After each answer: the totals once every pass has its own, else the
      // progress and the next messages.
      const next = () => {
        if (sums.finished()) {
          resolve(sums.totals);
          return;
        }
        const shown = sums.progress();
        if (shown) onProgress(shown);
        sums.handOut((i, parts) => this.workers[i].postMessage({ type: 'sum', run, parts }));
      };
      this.current = {
        message: (from, data) => {
          if (data.run !== run) return;
          if (data.type === 'sums') sums.take(from, data.parts);
          else if (data.type === 'additions' && from === 0) sums.add(data.passes);
          else return;
          next();
        },
        fail: reject,
      };
      this.workers[0].postMessage({ type: 'planAdditions', ...job, run, sweepPasses: passes.length });
      next();
    });
  }
}

// The sums of one run's passes: their lane blocks handed out in order, a
// message's worth at a time, to the workers that sum (MESSAGES_HELD each at
// most), and each pass's total formed once all its blocks are back. The
// passes of the additions' sweeps come later (add), from worker 0, which
// takes no blocks until then.
class PassSums {
  constructor(passes, workers) {
    this.passes = [];
    this.termsPerBlock = [];
    this.parts = [];
    this.blocksLeft = [];
    this.totals = [];
    this.all = 0;  // terms
    this.handed = 0;  // terms
    this.done = 0;  // terms
    this.nextPass = 0;
    this.nextBlock = 0;
    this.passesDone = 0;
    this.shown = '';
    this.workers = workers;
    this.held = Array.from({ length: workers }, () => 0);
    this.held[0] = MESSAGES_HELD;  // worker 0 is planning the additions
    this.pending = true;
    this.append(passes);
  }

  // The additions' passes, after the run's own; worker 0 free to sum.
  add(passes) {
    this.held[0] -= MESSAGES_HELD;
    this.pending = false;
    this.append(passes);
  }

  append(passes) {
    for (const pass of passes) {
      this.passes.push(pass);
      const terms = LANES_PER_BLOCK * Math.max(pass.primaryPieces, 1);
      this.termsPerBlock.push(terms);
      this.parts.push([]);
      this.blocksLeft.push(pass.blocks);
      // A secondary of no piece sums to 0 without a part.
      this.totals.push(pass.blocks > 0 ? undefined : passTotal([]));
      this.all += pass.blocks * terms;
    }
    this.passEnded();
    const pieces = this.passes.reduce((most, pass) => Math.max(most, LANES_PER_BLOCK * pass.blocks), LANES_PER_BLOCK);
    this.summing = Math.min(this.workers,
      Math.max(1, Math.floor(TABLE_BYTES_OF_ALL_WORKERS / (TABLE_BYTES_PER_PIECE * pieces))));
  }

  finished() { return !this.pending && this.passesDone === this.passes.length; }

  // Counts the passes done so far, in order.
  passEnded() {
    while (this.passesDone < this.passes.length && this.totals[this.passesDone] !== undefined) this.passesDone++;
  }

  // The next message's parts: the blocks that follow, in order.
  nextParts() {
    const { passes, termsPerBlock } = this;
    const share = Math.min(MOST_TERMS,
      Math.max(FEWEST_TERMS, (this.all - this.handed) / (this.summing * SHARES_LEFT)));
    const out = [];
    let terms = 0;
    while (this.nextPass < passes.length && terms < share && out.length < MOST_PARTS) {
      const pass = passes[this.nextPass];
      const blocks = Math.max(1, Math.ceil((share - terms) / termsPerBlock[this.nextPass]));
      const end = Math.min(pass.blocks, this.nextBlock + blocks);
      if (end > this.nextBlock) {
        out.push({ index: this.nextPass, slot: this.parts[this.nextPass].length, pass, begin: this.nextBlock, end });
        this.parts[this.nextPass].push(undefined);
        terms += (end - this.nextBlock) * termsPerBlock[this.nextPass];
      }
      this.nextBlock = end;
      if (this.nextBlock >= pass.blocks) {
        this.nextPass++;
        this.nextBlock = 0;
      }
    }
    this.handed += terms;
    return out;
  }

  // Tops every summing worker up to MESSAGES_HELD messages: post(i, parts).
  handOut(post) {
    for (let i = 0; i < this.summing; i++) {
      while (this.held[i] < MESSAGES_HELD && this.nextPass < this.passes.length) {
        this.held[i]++;
        post(i, this.nextParts());
      }
    }
  }

  // A worker's answer: its parts' sums, each in its pass's place.
  take(from, answered) {
    this.held[from]--;
    for (const part of answered) {
      const blocks = part.end - part.begin;
      this.done += blocks * this.termsPerBlock[part.index];
      this.parts[part.index][part.slot] = part.inner;
      this.blocksLeft[part.index] -= blocks;
      if (this.blocksLeft[part.index] === 0) {
        this.totals[part.index] = passTotal(this.parts[part.index]);
        this.parts[part.index] = null;
      }
    }
    this.passEnded();
  }

  // {pass, passes, percent} when the pass being summed or the whole percent
  // of the sweep has changed since last told; else null. Told only once
  // every pass is known.
  progress() {
    if (this.pending) return null;
    const pass = Math.min(this.passesDone + 1, this.passes.length);
    const percent = Math.floor((this.done / this.all) * 100);
    if (`${pass} ${percent}` === this.shown) return null;
    this.shown = `${pass} ${percent}`;
    return { pass, passes: this.passes.length, percent };
  }
}

// The workers setting in the page's settings block, kept in the link as
// `workers` when it is not this device's default.
class WorkersSetting {
  constructor(search, processors) {
    this.builtIn = String(defaultWorkers(processors));
    const asked = new URLSearchParams(search).get('workers');
    this.text = asked === null ? this.builtIn : asked;
    this.field = null;
  }

  // The count set, or null when the text is not one.
  count() { return readWorkers(this.field ? this.field.input.value : this.text); }

  // Adds the field (made as the form makes its fields) to `container`.
  show(container, makeField) {
    this.field = makeField(container, 'workers', '', this.text);
    this.field.label.textContent = 'Workers';
    this.field.hint.textContent = `Web Workers that share the sum, 1 to ${MAX_WORKERS} ` +
      `(built-in: ${this.builtIn}, the processors this device reports)`;
    this.field.input.addEventListener('focusout', () => this.check());
  }

  // The link's parameter, when the setting differs from the default.
  query() {
    const value = this.field ? this.field.input.value : this.text;
    return value === this.builtIn ? '' : `workers=${encodeURIComponent(value)}`;
  }

  // Shows or clears the field's refusal; returns whether it is accepted.
  check() {
    const ok = this.count() !== null;
    if (this.field) {
      this.field.message.textContent = ok ? '' : `Enter a whole number of workers from 1 to ${MAX_WORKERS}.`;
      this.field.input.setAttribute('aria-invalid', ok ? 'false' : 'true');
      this.field.row.classList.toggle('refused', !ok);
    }
    return ok;
  }
}

if (typeof module !== 'undefined') {
  module.exports = { RunWorkers, WorkersSetting, answerMessage, answerInWorker, passTotal, defaultWorkers, readWorkers, MAX_WORKERS };
}
