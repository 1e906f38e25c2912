// The page's run on several Web Workers, each with its own instance of the
// calculator's core, and the setting that says how many.
//
// Worker 0 plans the sweep: its core runs the design once with every sum
// taken as 0, which gives the passes in order with the lengths each finds
// (a length moves by its last bit on each pass's round trip through
// centimetres, so the passes are worked out one after the other, in one
// place). Each pass's secondary is cut into chunks of whole lane blocks, and
// the chunks of all passes are handed out in order to whichever worker is
// free, each returning the sums over the primary of its pieces. A pass's
// total is formed here by adding its pieces' sums one after the other in the
// secondary's order, as the native program's calling thread adds its
// threads' chunks: each piece's sum depends on that piece alone, so the
// total has the same bits however many workers shared the pass, and however
// it was cut. Worker 0 then writes the run with those totals.
//
// Loaded by the page, by worker.js and by the Node tests, which run the same
// code on core instances of their own.
'use strict';

const MAX_WORKERS = 16;
// A chunk is some milliseconds of work, so that a message costs next to
// nothing beside it, yet every worker gets several chunks of each pass.
const TERMS_PER_CHUNK = 1 << 22;
const CHUNKS_PER_WORKER = 4;
// Chunks a worker holds at once: the next one is there when it finishes one.
const CHUNKS_HELD = 2;
// Every worker that sums keeps tables of the whole secondary, about 36
// bytes a piece: a secondary so long that all the workers' tables would
// pass this is shared out over fewer of them.
const TABLE_BYTES_PER_PIECE = 36;
const TABLE_BYTES_OF_ALL_WORKERS = 2 ** 31;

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

// The chunks of a pass for `workers` workers: [begin, end) lane blocks each,
// from the secondary's start to its end.
function chunksOf(pass, workers) {
  const termsPerBlock = 16 * Math.max(pass.primaryPieces, 1);
  const byWork = Math.max(1, Math.floor(TERMS_PER_CHUNK / termsPerBlock));
  const byCount = Math.max(1, Math.floor(pass.blocks / (workers * CHUNKS_PER_WORKER)));
  const size = Math.min(byWork, byCount);
  const chunks = [];
  for (let begin = 0; begin < pass.blocks; begin += size) {
    chunks.push([begin, Math.min(begin + size, pass.blocks)]);
  }
  return chunks;
}

// A pass's total in cm from its chunks' sums in the secondary's order; null
// when a chunk's memory could not be had.
function passTotal(chunkSums) {
  let sum = 0;
  for (const inner of chunkSums) {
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
  if (message.type === 'sum') {
    const inner = core.sumBlocks(message.pass, message.begin, message.end);
    return { reply: { type: 'sums', run: message.run, index: message.index, chunk: message.chunk, inner },
             transfer: inner ? [inner.buffer] : [] };
  }
  if (message.type === 'finish') {
    return { reply: { type: 'done', result: core.finishDesign(message.design, message.settings, message.resultsName, message.sums) } };
  }
  throw new Error(`unknown message ${message.type}`);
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
    const totals = await this.sum(run, passes, onProgress);
    const { result } = await ask(0, { type: 'finish', ...job, sums: totals }, 'done');
    this.current = null;
    return result;
  }

  // Every pass's total, the chunks of all passes shared out in order.
  sum(run, passes, onProgress) {
    const queue = [];
    const sums = passes.map((pass, index) => {
      const chunks = chunksOf(pass, this.count);
      chunks.forEach(([begin, end], chunk) => queue.push({ type: 'sum', run, index, chunk, pass, begin, end }));
      return new Array(chunks.length);
    });
    const left = sums.map((s) => s.length);
    // A secondary of no piece sums to 0 without a chunk.
    const totals = sums.map((s) => (s.length === 0 ? passTotal([]) : undefined));
    const all = queue.length;
    let next = 0;
    let done = 0;
    let passesDone = 0;
    const passEnded = () => {
      while (passesDone < passes.length && totals[passesDone] !== undefined) passesDone++;
    };
    passEnded();
    let shown = '';
    const held = this.workers.map(() => 0);
    const pieces = Math.max(16, ...passes.map((pass) => 16 * pass.blocks));
    const summing = Math.min(this.workers.length,
      Math.max(1, Math.floor(TABLE_BYTES_OF_ALL_WORKERS / (TABLE_BYTES_PER_PIECE * pieces))));
    return new Promise((resolve, reject) => {
      const handOut = () => {
        for (let i = 0; i < summing; i++) {
          while (held[i] < CHUNKS_HELD && next < queue.length) {
            held[i]++;
            this.workers[i].postMessage(queue[next++]);
          }
        }
      };
      const progress = () => {
        const pass = Math.min(passesDone + 1, passes.length);
        const percent = Math.floor((done / all) * 100);
        if (`${pass} ${percent}` === shown) return;
        shown = `${pass} ${percent}`;
        onProgress({ pass, passes: passes.length, percent });
      };
      this.current = {
        message: (from, data) => {
          if (data.type !== 'sums' || data.run !== run) return;
          held[from]--;
          done++;
          sums[data.index][data.chunk] = data.inner;
          if (--left[data.index] === 0) {
            totals[data.index] = passTotal(sums[data.index]);
            sums[data.index] = null;
            passEnded();
          }
          if (done === all) {
            resolve(totals);
            return;
          }
          progress();
          handOut();
        },
        fail: reject,
      };
      if (all === 0) {
        resolve(totals);
        return;
      }
      progress();
      handOut();
    });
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
  module.exports = { RunWorkers, WorkersSetting, answerMessage, chunksOf, passTotal, defaultWorkers, readWorkers, MAX_WORKERS };
}
