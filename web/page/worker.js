// Runs the calculator's WebAssembly core off the page's thread, so the page
// stays responsive during a long sweep. One message in, a run; progress and
// the result out, ready to draw. Cancel ends this worker; the page starts a
// fresh one.
'use strict';
importScripts('corvane_core.js', 'results.js');

const core = createCorvaneCore();

self.onmessage = async (event) => {
  const { design, settings, resultsName } = event.data;
  const corvane = await core;
  // The core reports once per pass and whole percent of the sweep; the page
  // hears of it once per percent and at most ten times a second otherwise,
  // so that a sweep of millions of short passes does not flood its thread.
  let lastPercent = -1;
  let lastTime = 0;
  const result = corvane.runDesign(design, settings, resultsName, (pass, passes, share) => {
    const percent = Math.floor(((pass - 1 + share) / passes) * 100);
    const now = performance.now();
    if (percent === lastPercent && now - lastTime < 100) return;
    lastPercent = percent;
    lastTime = now;
    self.postMessage({ type: 'progress', pass, passes, percent });
  });
  // What the page draws, prepared here (drawable), off the page's thread.
  const { message, transfer } = drawable(result);
  self.postMessage({ type: 'done', result: message }, transfer);
};

core.then(() => self.postMessage({ type: 'ready' }),
          (error) => self.postMessage({ type: 'failed', message: String(error) }));
