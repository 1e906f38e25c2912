// A core that throws in the middle of a run (a fault, memory) must end the
// run with its error, not leave it waiting for an answer that never comes;
// the workers started afresh then run the next design. The page's own
// worker code (answerInWorker, RunWorkers) on workers in this process, with
// a core that sums every piece as 1 and throws where it is told to.
'use strict';

const assert = require('assert');
const { RunWorkers, answerInWorker } = require('../page/workers.js');

class FakeCore {
  constructor(throwAt) {
    this.throwAt = throwAt;  // {sum: the n-th sum message, or finish: true}
    this.sums = 0;
  }
  planSweep() {
    return [0, 1, 2].map(() => ({ blocks: 64, primaryPieces: 1 << 14 }));
  }
  planAdditions() { return []; }
  sumBlocks(pass, begin, end) {
    if (++this.sums === this.throwAt.sum) throw new Error('the core failed in a sum');
    return new Float64Array(16 * (end - begin)).fill(1);
  }
  finishDesign(design, settings, name, sums) {
    if (this.throwAt.finish) throw new Error('the core failed writing the run');
    return { status: 0, sums };
  }
}

class InProcessWorker {
  constructor(core) {
    this.core = core;
    this.onmessage = null;
    this.onerror = null;
    setImmediate(() => this.onmessage && this.onmessage({ data: { type: 'ready' } }));
  }
  postMessage(message) {
    const copy = structuredClone(message);
    setImmediate(() => answerInWorker(this.core, copy, (reply) => {
      if (this.onmessage) this.onmessage({ data: structuredClone(reply) });
    }));
  }
  terminate() { this.onmessage = null; }
}

// The run's outcome, or 'waiting' when it has not ended within 10 s.
function outcome(run) {
  return Promise.race([
    run.then((result) => ({ result }), (error) => ({ error: error.message })),
    new Promise((resolve) => { setTimeout(() => resolve('waiting'), 10000).unref(); }),
  ]);
}

async function main() {
  const job = { design: {}, settings: {}, resultsName: 'result.dat' };
  for (const [throwAt, message] of [
    [{ sum: 3 }, 'the core failed in a sum'],
    [{ finish: true }, 'the core failed writing the run'],
  ]) {
    const cores = [new FakeCore(throwAt), new FakeCore(throwAt)];
    let next = 0;
    const workers = new RunWorkers(2, () => new InProcessWorker(cores[next++ % 2]));
    assert.deepStrictEqual(await outcome(workers.run(job)), { error: message });
    // Fresh workers, whose cores no longer throw, run the next design.
    cores.forEach((core) => { core.throwAt = {}; });
    workers.restart();
    const { result } = await outcome(workers.run(job));
    assert.strictEqual(result.status, 0);
    assert.deepStrictEqual(result.sums, [64 * 16, 64 * 16, 64 * 16]);
  }
  console.log('a core that throws mid-run ends the run with its error; fresh workers run on');
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
