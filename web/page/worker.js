// Runs the calculator's WebAssembly core off the page's thread, so the page
// stays responsive during a long sweep. One message in, a run; progress and
// the result out. Cancel ends this worker; the page starts a fresh one.
'use strict';
importScripts('corvane_core.js');

const core = createCorvaneCore();

self.onmessage = async (event) => {
  const { design, settings, resultsName } = event.data;
  const corvane = await core;
  // The core reports once per pass and whole percent of the sweep.
  const result = corvane.runDesign(design, settings, resultsName, (pass, passes, share) => {
    const percent = Math.floor(((pass - 1 + share) / passes) * 100);
    self.postMessage({ type: 'progress', pass, passes, percent });
  });
  // The downloads made here, their text encoded off the page's thread.
  if (result.resultsFile && result.views) {
    const { views } = result;
    result.downloads = {
      file: new Blob([result.resultsFile.bytes], { type: 'application/octet-stream' }),
      json: new Blob([views.json], { type: 'application/json' }),
      csv: new Blob([views.csv], { type: 'text/csv' }),
      svg: new Blob([views.svg], { type: 'image/svg+xml' }),
    };
    delete views.csv;
  }
  self.postMessage({ type: 'done', result });
};

core.then(() => self.postMessage({ type: 'ready' }),
          (error) => self.postMessage({ type: 'failed', message: String(error) }));
