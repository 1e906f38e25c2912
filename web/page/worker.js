// One of the page's Web Workers (see workers.js), with its own instance of
// the calculator's WebAssembly core, off the page's thread so that the page
// stays responsive during a long sweep: each message in is answered by one
// message out, a finished run's result ready to draw. Cancel ends every
// worker; the page starts fresh ones.
'use strict';
importScripts('corvane_core.js', 'results.js', 'workers.js');

const core = createCorvaneCore();

// A core that throws answers with the failure (answerInWorker): an exception
// here would reach neither postMessage nor onerror, and the run would wait
// for ever.
self.onmessage = (event) => {
  core.then(
    (loaded) => answerInWorker(loaded, event.data, (message, transfer) => self.postMessage(message, transfer),
                               drawable),
    (error) => self.postMessage({ type: 'error', message: String(error) }));
};

core.then(() => self.postMessage({ type: 'ready' }),
          (error) => self.postMessage({ type: 'failed', message: String(error) }));
