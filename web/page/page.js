// The page's flow: the form checked on this thread by the core's answer
// checks, runs in a Web Worker, progress, Cancel, and the link kept in the
// address.
'use strict';

const form = document.querySelector('#design');
const computeButton = document.querySelector('#compute');
const cancelButton = document.querySelector('#cancel');
const progressBox = document.querySelector('#progress-box');
const progressBar = document.querySelector('#progress');
const progressLabel = document.querySelector('#progress-label');
const status = document.querySelector('#page-status');
const results = new ResultsView(document.querySelector('#results'));
const runHistory = new RunHistory(document.querySelector('#compare'));

let checker = null;  // the core on this thread, for the answer checks
let designForm = null;  // made from the core's tables once it is loaded
let worker = null;
let workerReady = null;
let running = false;
let shownValues = null;
let runValues = null;  // the form's values of the run under way, and its design
let runEcho = null;
let runLink = '';
let runDescription = '';  // the form's values the results on show were made from

let lastFields = {};  // the core's statuses of the fields, from the last check

// The form's values as a run reads them: the link's and the file's name.
function formValues() { return `${designForm.query(lastFields)}\n${designForm.name()}`; }

function startWorker() {
  worker = new Worker('worker.js');
  workerReady = new Promise((resolve, reject) => {
    worker.onmessage = (e) => {
      if (e.data.type === 'ready') resolve();
      else if (e.data.type === 'failed') reject(new Error(e.data.message));
      else onWorkerMessage(e.data);
    };
  });
}

// Every edit is checked, for the inches of lengths typed in another unit
// and for the messages of the fields already left.
function onFormChange() {
  check();
  history.replaceState(null, '', `${location.pathname}?${designForm.query(lastFields)}`);
  if (shownValues !== null) results.markStale(formValues() !== shownValues);
}

function check() {
  if (!checker) return null;
  const outcome = checker.checkDesign(designForm.design(), designForm.settings(), designForm.name());
  lastFields = outcome.fields;
  designForm.showMessages(outcome.messages);
  designForm.showConverted(outcome.fields);
  return outcome;
}

function setRunning(on) {
  running = on;
  computeButton.disabled = on;
  cancelButton.disabled = !on;
  progressBox.hidden = !on;
  form.setAttribute('aria-busy', on ? 'true' : 'false');
}

async function onWorkerMessage(message) {
  if (message.type === 'progress') {
    progressBar.value = message.percent;
    progressLabel.textContent =
      `Summing mutual inductance: pass ${message.pass} of ${message.passes}, ${message.percent}% done`;
  } else if (message.type === 'done') {
    const r = message.result;
    if (!r.ran) {
      setRunning(false);
      designForm.touchAll();
      designForm.showMessages(r.messages);
      status.textContent = 'Some answers were refused: see the messages beside the fields.';
      return;
    }
    status.textContent = 'Drawing the results...';
    cancelButton.disabled = true;
    await results.show(r, r.resultsName, runEcho);
    setRunning(false);
    if (r.curve) runHistory.add(r.curve, runLink, runDescription);
    shownValues = runValues;
    results.markStale(formValues() !== shownValues);
    status.textContent = r.status === 0 ? 'Calculations completed.' : 'The run ended with an error.';
    results.focusSummary();
  }
}

async function compute() {
  if (running || !designForm) return;
  designForm.touchAll();
  const outcome = check();
  if (!outcome) return;
  if (!outcome.accepted) {
    const first = designForm.firstRefused(outcome.messages);
    if (first && first.closest('details')) first.closest('details').open = true;
    if (first) first.focus();
    status.textContent = 'Some answers were refused: see the messages beside the fields.';
    return;
  }
  results.clear();
  shownValues = null;
  runValues = formValues();
  runEcho = designForm.echo(lastFields);
  runLink = designForm.query(lastFields);
  runDescription = designForm.description();
  setRunning(true);
  progressBar.value = 0;
  progressLabel.textContent = 'Summing mutual inductance';
  status.textContent = 'Extensive calculations are underway...';
  await workerReady;
  worker.postMessage({
    design: designForm.design(), settings: designForm.settings(), resultsName: designForm.name(),
  });
}

form.addEventListener('submit', (e) => { e.preventDefault(); compute(); });

// A sweep in progress cannot be interrupted from inside: its worker is ended
// and a fresh one started for the next run.
cancelButton.addEventListener('click', () => {
  if (!running) return;
  worker.terminate();
  startWorker();
  setRunning(false);
  status.textContent = 'Cancelled: nothing was computed.';
  computeButton.focus();
});

// The site kept for use offline (where the browser allows it: served over
// HTTP from this machine or HTTPS).
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('offline.js').catch(() => {});
}

startWorker();
createCorvaneCore().then((core) => {
  checker = core;
  designForm = new DesignForm(form, core.questions(), onFormChange);
  document.body.dataset.ready = 'true';
  if (designForm.fillFrom(location.search)) compute();
}, (error) => {
  status.textContent = `The calculator could not be loaded: ${error}`;
});
