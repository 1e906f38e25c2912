// One of the page's Web Workers (see workers.js), with its own instance of
// the calculator's WebAssembly core, off the page's thread so that the page
// stays responsive during a long sweep: each message in is answered by one
// message out, a finished run's result ready to draw. Cancel ends every
// worker; the page starts fresh ones.
'use strict';
importScripts('corvane_core.js', 'results.js', 'workers.js');

const core = createCorvaneCore();

self.onmessage = async (event) => {
  const { reply, transfer } = answerMessage(await core, event.data);
  if (reply.type === 'done') {
    // What the page draws, prepared here (drawable), off the page's thread.
    const { message, transfer: moved } = drawable(reply.result);
    self.postMessage({ type: 'done', result: message }, moved);
    return;
  }
  self.postMessage(reply, transfer || []);
};

core.then(() => self.postMessage({ type: 'ready' }),
          (error) => self.postMessage({ type: 'failed', message: String(error) }));
