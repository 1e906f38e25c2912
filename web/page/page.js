// The page's flow: the form checked on this thread by the core's answer
// checks, runs on the Web Workers (workers.js), progress, Cancel, and the link
// kept in the address.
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
let running = false;
let shownValues = null;
let runValues = null;  // the form's values of the run under way, and its design
let runEcho = null;
let runLink = '';
let runUnit = null;  // the run's unit of lengths, {value, label, perInch}
let runPrimaryGauge;  // the primary wire's nearest gauge, from the core's check

let lastFields = {};  // the core's statuses of the fields, from the last check

const workersSetting = new WorkersSetting(location.search, navigator.hardwareConcurrency);
const runWorkers = new RunWorkers(workersSetting.count() || defaultWorkers(navigator.hardwareConcurrency),
  () => new Worker('worker.js'));

// The form's values as a run reads them: the link's and the file's name.
function formValues() { return `${designForm.query(lastFields)}\n${designForm.name()}`; }

// Every edit is checked, for the inches of lengths typed in another unit
// and for the messages of the fields already left.
function onFormChange() {
  check();
  const query = [designForm.query(lastFields), workersSetting.query()].filter((q) => q !== '').join('&');
  history.replaceState(null, '', `${location.pathname}?${query}`);
  if (shownValues !== null) results.markStale(formValues() !== shownValues);
}

// The design's answers file, offered for download while the answers are
// accepted (the core's text, the console program's standard input).
const answersLink = document.querySelector('#answers-download');
let answersUrl = null;
function offerAnswers(text) {
  if (answersUrl) URL.revokeObjectURL(answersUrl);
  answersUrl = text ? URL.createObjectURL(new Blob([text], { type: 'text/plain' })) : null;
  answersLink.hidden = !text;
  if (answersUrl) answersLink.href = answersUrl;
  else answersLink.removeAttribute('href');
}

// An answers file opened: the core reads it into the form's fields.
const answersFile = document.querySelector('#f-answersFile');
const answersMessage = document.querySelector('#m-answersFile');
answersFile.addEventListener('change', async () => {
  const file = answersFile.files[0];
  if (!file || !checker) return;
  const design = checker.designOfAnswers(await file.text());
  answersMessage.textContent = design.message || '';
  if (design.message) return;
  designForm.fillFromAnswers(design);
  designForm.touchAll();
  onFormChange();
});

function check() {
  if (!checker) return null;
  const outcome = checker.checkDesign(designForm.design(), designForm.settings(), designForm.name());
  offerAnswers(outcome.answers);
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

// The progress of the sum, once per percent and at most ten times a second
// otherwise, so that a sweep of millions of short passes does not keep the
// page's thread busy.
let lastPercent = -1;
let lastProgressTime = 0;
function showProgress(message) {
  const now = performance.now();
  if (message.percent === lastPercent && now - lastProgressTime < 100) return;
  lastPercent = message.percent;
  lastProgressTime = now;
  progressBar.value = message.percent;
  progressLabel.textContent =
    `Summing mutual inductance: pass ${message.pass} of ${message.passes}, ${message.percent}% done`;
}

async function showOutcome(r) {
  if (!r.ran) {
    setRunning(false);
    designForm.touchAll();
    designForm.showMessages(r.messages);
    status.textContent = 'Some answers were refused: see the messages beside the fields.';
    return;
  }
  status.textContent = 'Drawing the results...';
  cancelButton.disabled = true;
  const address = `${location.href.split(/[?#]/)[0]}?${runLink}`;
  await results.show(r, r.resultsName, runEcho, { unit: runUnit, link: address, primaryGauge: runPrimaryGauge });
  setRunning(false);
  if (r.curve) runHistory.add(r.curve, runLink, runEcho, comparedFigures(r.document));
  shownValues = runValues;
  results.markStale(formValues() !== shownValues);
  status.textContent = r.status === 0 ? 'Calculations completed.' : 'The run ended with an error.';
  results.focusSummary();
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
  shownValues = null;
  runValues = formValues();
  runEcho = designForm.echo(lastFields);
  runLink = designForm.query(lastFields);
  runUnit = designForm.unitOfLengths();
  runPrimaryGauge = lastFields.primaryWireDiameter && lastFields.primaryWireDiameter.gauge;
  setRunning(true);
  progressBar.value = 0;
  progressLabel.textContent = 'Summing mutual inductance';
  lastPercent = -1;
  status.textContent = 'Extensive calculations are underway...';
  if (workersSetting.count() !== runWorkers.count) runWorkers.restart(workersSetting.count());
  const job = { design: designForm.design(), settings: designForm.settings(), resultsName: designForm.name() };
  try {
    await showOutcome(await runWorkers.run(job, showProgress));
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
  useCoreNumbers(core);
  designForm = new DesignForm(form, core.questions(), onFormChange);
  workersSetting.show(form.querySelector('#group-settings'), makeField);
  document.body.dataset.ready = 'true';
  if (designForm.fillFrom(location.search)) compute();
}, (error) => {
  status.textContent = `The calculator could not be loaded: ${error}`;
});
