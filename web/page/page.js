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

let checker = null;  // the core on this thread, for the answer checks
let designForm = null;  // made from the core's tables once it is loaded
let running = false;
const workersSetting = new WorkersSetting(location.search, navigator.hardwareConcurrency);
const runWorkers = new RunWorkers(workersSetting.count() || defaultWorkers(navigator.hardwareConcurrency),
  () => new Worker('worker.js'));

function onFormChange(why) {
  const query = [designForm.query(), workersSetting.query()].filter((q) => q !== '').join('&');
  history.replaceState(null, '', `${location.pathname}?${query}`);
  if (why === 'left' || why === 'shape') check();
}

function check() {
  if (!checker) return null;
  const outcome = checker.checkDesign(designForm.design(), designForm.settings());
  designForm.showMessages(outcome.messages);
  return outcome;
}

function setRunning(on) {
  running = on;
  computeButton.disabled = on;
  cancelButton.disabled = !on;
  progressBox.hidden = !on;
  form.setAttribute('aria-busy', on ? 'true' : 'false');
}

function showProgress(message) {
  progressBar.value = message.percent;
  progressLabel.textContent =
    `Summing mutual inductance: pass ${message.pass} of ${message.passes}, ${message.percent}% done`;
}

function showOutcome(r) {
  setRunning(false);
  if (!r.ran) {
    designForm.touchAll();
    designForm.showMessages(r.messages);
    status.textContent = 'Some answers were refused: see the messages beside the fields.';
    return;
  }
  results.show(r, designForm.name());
  status.textContent = r.status === 0 ? 'Calculations completed.' : 'The run ended with an error.';
}

async function compute() {
  if (running || !designForm) return;
  designForm.touchAll();
  const outcome = check();
  if (!outcome) return;
  const workersAccepted = workersSetting.check();
  if (!outcome.accepted || !workersAccepted) {
    const first = outcome.accepted ? workersSetting.field.input : designForm.firstRefused(outcome.messages);
    if (first && first.closest('details')) first.closest('details').open = true;
    if (first) first.focus();
    status.textContent = 'Some answers were refused: see the messages beside the fields.';
    return;
  }
  results.clear();
  setRunning(true);
  progressBar.value = 0;
  progressLabel.textContent = 'Summing mutual inductance';
  status.textContent = 'Extensive calculations are underway...';
  if (workersSetting.count() !== runWorkers.count) runWorkers.restart(workersSetting.count());
  const job = { design: designForm.design(), settings: designForm.settings(), resultsName: designForm.name() };
  try {
    showOutcome(await runWorkers.run(job, showProgress));
  } catch (error) {
    if (!running) return;  // cancelled
    setRunning(false);
    runWorkers.restart();
    status.textContent = `The calculator stopped: ${error.message}`;
  }
}

form.addEventListener('submit', (e) => { e.preventDefault(); compute(); });

// A sweep in progress cannot be interrupted from inside: its workers are
// ended and fresh ones started for the next run.
cancelButton.addEventListener('click', () => {
  if (!running) return;
  setRunning(false);
  runWorkers.restart(workersSetting.count() || runWorkers.count);
  status.textContent = 'Cancelled: nothing was computed.';
  computeButton.focus();
});

// The site kept for use offline (where the browser allows it: served over
// HTTP from this machine or HTTPS).
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('offline.js').catch(() => {});
}

createCorvaneCore().then((core) => {
  checker = core;
  designForm = new DesignForm(form, core.questions(), onFormChange);
  workersSetting.show(form.querySelector('#group-settings'), makeField);
  document.body.dataset.ready = 'true';
  if (designForm.fillFrom(location.search)) compute();
}, (error) => {
  status.textContent = `The calculator could not be loaded: ${error}`;
});
