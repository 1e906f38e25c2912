// The results of a run on the page: the key figures, the M and K table, the
// operating table and the run's messages, all taken from the results file's
// text and the console's exactly as the program wrote them, and the
// downloads.
'use strict';

const decoder = new TextDecoder('latin1');

function lines(text) {
  return text.split('\r\n');
}

// The block of lines after the first line that `starts` matches, up to the
// next empty line.
function blockAfter(all, starts) {
  const begin = all.findIndex(starts);
  if (begin < 0) return [];
  const block = [];
  for (let i = begin + 1; i < all.length && all[i].trim() !== ''; i++) block.push(all[i]);
  return block;
}

// " Primary coil inductance in microhenries:  Lp =           21.74"
function keyFigures(all) {
  const figures = [];
  for (const line of blockAfter(all, (l) => l === ' Calculational Results')) {
    const m = /^\s*(.*?)[\s=:]+(\S+)$/.exec(line);
    if (m && /[=:]/.test(line)) figures.push([m[1].replace(/[=:]\s*$/, '').trim(), m[2]]);
  }
  return figures;
}

// The M/K rows: three right-aligned fields of 17, 16 and 16 characters.
function couplingRows(all) {
  return blockAfter(all, (l) => /^\s+Position\s+M\s+K$/.test(l))
    .map((l) => [l.slice(0, 17), l.slice(17, 33), l.slice(33)].map((s) => s.trim()));
}

// The operating rows: a name, then eight fields, the last seven of them
// eight characters wide.
function operatingRows(all) {
  const begin = all.findIndex((l) => l.startsWith(' Ctoroid(pF)'));
  if (begin < 0) return [];
  const rows = [];
  for (let i = begin; i < all.length && all[i].trim() !== ''; i++) {
    const line = all[i];
    const tail = line.slice(-56);
    const head = /^\s*(.*?)\s*(\S+)$/.exec(line.slice(0, line.length - 56));
    if (!head) continue;
    const values = [head[2]];
    for (let k = 0; k < 7; k++) values.push(tail.slice(8 * k, 8 * k + 8).trim());
    rows.push([head[1], ...values]);
  }
  return rows;
}

// The console's second-opinion block (--second-opinion), from its heading
// to the closing message; empty when the run had none.
function secondOpinion(consoleText) {
  const all = consoleText.split(/\r\n|\f|\r/);
  const from = all.findIndex((l) => l.startsWith('Second opinion:'));
  if (from < 0) return '';
  const closing = all.indexOf('Calculations completed.', from);
  return all.slice(from, closing < 0 ? all.length : closing).join('\n').trimEnd();
}

// What the console said that the results file does not hold: range
// messages, notes on undefined values, the settings-file message (the
// second-opinion block is shown on its own).
function messages(consoleText, fileText) {
  const inFile = new Set(lines(fileText).map((l) => l.trim()));
  const all = consoleText.split(/\r\n|\f|\r/).map((l) => l.trim());
  const notice = all.indexOf('Please be patient.  This will take several minutes.');
  const second = all.findIndex((l) => l.startsWith('Second opinion:'));
  const closing = second >= 0 ? second : all.indexOf('Calculations completed.');
  const out = [];
  const pick = (from, to) => {
    for (const l of all.slice(from, to)) if (l !== '' && !inFile.has(l)) out.push(l);
  };
  const settings = all.indexOf('Error reading (or locating) the file: tavro.ini');
  if (settings >= 0) pick(settings, settings + 3);
  if (notice >= 0) pick(notice + 1, closing < 0 ? all.length : closing);
  return out;
}

function table(head, rows, caption) {
  const t = document.createElement('table');
  const c = document.createElement('caption');
  c.textContent = caption;
  t.append(c);
  const thead = t.createTHead().insertRow();
  for (const h of head) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = h;
    thead.append(th);
  }
  const body = t.createTBody();
  for (const r of rows) {
    const tr = body.insertRow();
    r.forEach((cell, i) => {
      const el = document.createElement(i === 0 && head[0] === '' ? 'th' : 'td');
      if (el.tagName === 'TH') el.scope = 'row';
      el.textContent = cell;
      tr.append(el);
    });
  }
  return t;
}

// The core's plot, as a node of this page.
function plotNode(svgText) {
  const parsed = new DOMParser().parseFromString(svgText, 'image/svg+xml');
  const svg = parsed.documentElement;
  if (svg.nodeName !== 'svg') return null;
  svg.setAttribute('role', 'img');
  if (!svg.getAttribute('aria-label')) svg.setAttribute('aria-label', 'K and M against elevation');
  return document.importNode(svg, true);
}

function download(container, label, name, bytes, type) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([bytes], { type }));
  a.download = name;
  a.textContent = label;
  a.className = 'download';
  a.dataset.kind = label;
  container.append(a);
}

class ResultsView {
  constructor(root) {
    this.root = root;
    this.fileText = root.querySelector('#results-file');
    this.consoleText = root.querySelector('#console');
    this.figures = root.querySelector('#key-figures');
    this.plot = root.querySelector('#plot');
    this.tables = root.querySelector('#tables');
    this.messageList = root.querySelector('#run-messages');
    this.downloads = root.querySelector('#downloads');
    this.summary = root.querySelector('#run-summary');
    this.secondOpinionBox = root.querySelector('#second-opinion-box');
    this.secondOpinion = root.querySelector('#second-opinion');
  }

  clear() {
    for (const a of this.downloads.querySelectorAll('a')) URL.revokeObjectURL(a.href);
    for (const el of [this.figures, this.plot, this.tables, this.messageList, this.downloads]) {
      el.replaceChildren();
    }
    this.fileText.textContent = '';
    this.consoleText.textContent = '';
    this.summary.textContent = '';
    this.secondOpinion.textContent = '';
    this.secondOpinionBox.hidden = true;
    this.root.hidden = true;
  }

  // `result` as the core returns it; `name` the results file's name.
  show(result, name) {
    this.clear();
    this.root.hidden = false;
    const consoleText = decoder.decode(result.console);
    const file = result.files.find((f) => f.name === name);
    this.consoleText.textContent = consoleText + result.error;
    if (result.status !== 0 || !file) {
      this.summary.textContent = 'The run ended with an error: see the console below.';
      this.summary.className = 'error';
      return;
    }
    this.summary.textContent = '';
    this.summary.className = '';
    const fileText = decoder.decode(file.bytes);
    this.fileText.textContent = fileText;
    const all = lines(fileText);

    for (const [label, value] of keyFigures(all)) {
      const dt = document.createElement('dt');
      dt.textContent = label;
      const dd = document.createElement('dd');
      dd.textContent = value;
      this.figures.append(dt, dd);
    }
    const coupling = couplingRows(all);
    const views = result.views;
    const svg = views ? plotNode(views.svg) : null;
    if (svg) this.plot.append(svg);
    if (coupling.length) {
      this.tables.append(table(['Position (in)', 'M (µH)', 'K'], coupling, 'Mutual inductance and coupling'));
    }
    const operating = operatingRows(all);
    if (operating.length) {
      this.tables.append(table(['', ...operating[0].slice(1)], operating.slice(1), 'Operating characteristics (columns: Ctoroid, pF)'));
    }
    const opinion = secondOpinion(consoleText);
    this.secondOpinion.textContent = opinion;
    this.secondOpinionBox.hidden = opinion === '';
    for (const m of messages(consoleText, fileText)) {
      const li = document.createElement('li');
      li.textContent = m;
      this.messageList.append(li);
    }
    download(this.downloads, 'Results file', name, file.bytes, 'application/octet-stream');
    if (views) {
      const stem = name.replace(/\.[^.]*$/, '');
      const utf8 = (text) => new TextEncoder().encode(text);
      download(this.downloads, 'JSON', `${stem}.json`, utf8(views.json), 'application/json');
      download(this.downloads, 'CSV', `${stem}.csv`, utf8(views.csv), 'text/csv');
      download(this.downloads, 'SVG', `${stem}.svg`, utf8(views.svg), 'image/svg+xml');
    }
  }
}

if (typeof module !== 'undefined') module.exports = { keyFigures, couplingRows, operatingRows, messages, secondOpinion };
