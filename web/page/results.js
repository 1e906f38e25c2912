// The results of a run on the page: the key figures, the M and K table, the
// operating table, the second opinion and the run's messages, all read from
// the run's JSON document (docs/results.schema.json); the results file's and
// the console's texts as the program wrote them; and the downloads.
'use strict';

const decoder = new TextDecoder('latin1');

// The core's writer of the figures, as the console writes them in a
// sentence (`fixedText`), handed over by the page once the core is loaded.
let coreFixedText = null;
function useCoreNumbers(core) { coreFixedText = core.fixedText; }

// A value of the document with the report's number of decimals; an
// undefined value (null in the document) is never shown as a number.
function fixed(x, decimals) {
  return typeof x === 'number' && Number.isFinite(x) ? coreFixedText(x, decimals) : 'undefined';
}

// A length of the results, in inches as the program gives it and, for a
// design typed in millimetres or centimetres (`unit`, the core's
// {value, perInch}), in that unit beside it, to the same resolution.
function inUnit(inches, decimals, unit) {
  const d = Math.max(0, decimals - Math.round(Math.log10(unit.perInch)));
  return fixed(typeof inches === 'number' ? inches * unit.perInch : inches, d);
}

function lengthText(inches, decimals, unit) {
  const text = `${fixed(inches, decimals)} in`;
  return unit && unit.perInch !== 1 ? `${text} (${inUnit(inches, decimals, unit)} ${unit.value})` : text;
}

const METRES_PER_FOOT = 0.3048;

// [label, member of first_pass, decimals], in the report's order.
const KEY_FIGURES = [
  ['Primary inductance Lp (µH)', 'lp_uH', 2],
  ['Secondary inductance Ls (µH)', 'ls_uH', 2],
  ['Figure of merit √(Ls/Lp)', 'figure_of_merit', 2],
  ['Primary wire length (ft)', 'primary_wire_length_ft', 2],
  ['Secondary wire length (ft)', 'secondary_wire_length_ft', 2],
  ['DC secondary resistance (Ω)', 'dc_resistance_ohm', 2],
  ['Secondary self-capacitance, Medhurst (pF)', 'self_capacitance_pF', 2],
];

// The key figures' [label, value] pairs: the wire lengths in metres too for
// a design typed in millimetres or centimetres, and each wire's nearest
// gauge (the primary's from the core's check of the design, `primaryGauge`).
function keyFigures(document, unit, primaryGauge) {
  const first = document.first_pass;
  if (!first) return [];
  const metric = unit && unit.perInch !== 1;
  const pairs = KEY_FIGURES.map(([label, member, d]) => {
    const value = fixed(first[member], d);
    const feet = member.endsWith('_ft') && metric && typeof first[member] === 'number';
    return [label, feet ? `${value} (${fixed(first[member] * METRES_PER_FOOT, d)} m)` : value];
  });
  if (primaryGauge !== undefined) pairs.push(['Primary wire, nearest gauge', `AWG ${primaryGauge}`]);
  pairs.push(['Secondary wire, nearest gauge', `AWG ${first.secondary_wire_gauge_awg}`]);
  return pairs;
}

// The M and K rows from the sweep's columns (drawable), each formatted only
// when its page of the table is shown; with a metric `unit`, the position in
// that unit beside the inches.
function couplingHead(unit) {
  const metric = unit && unit.perInch !== 1;
  return ['Position (in)', ...(metric ? [`Position (${unit.value})`] : []), 'M (µH)', 'K'];
}

function couplingRows(columns, unit) {
  const { elevation, M, K } = columns;
  const metric = unit && unit.perInch !== 1;
  const row = (i) => [fixed(elevation[i], 3), ...(metric ? [inUnit(elevation[i], 3, unit)] : []),
    fixed(M[i], 3), fixed(K[i], 4)];
  return {
    length: elevation.length,
    slice: (from, to) => {
      const out = [];
      for (let i = from; i < Math.min(to, elevation.length); i++) out.push(row(i));
      return out;
    },
  };
}

// [label, member of operating, decimals]; Lambda only when the run shows it.
const OPERATING_ROWS = [
  ['Fres (kHz)', 'fres_kHz', 1],
  ['Cpri (nF)', 'cpri_nF', 2],
  ['Zpri (Ω)', 'zpri_ohm', 1],
  ['Zsec (Ω)', 'zsec_ohm', 0],
  ['Qsec', 'qsec', 1],
  ['Rac (Ω)', 'rac_ohm', 1],
  ['Lambda (ft)', 'lambda_ft', 1],
];

// The header (the top capacitances) and one row per figure.
function operatingRows(document) {
  const t = document.operating;
  const rows = OPERATING_ROWS.filter(([, member]) => t[member])
    .map(([label, member, d]) => [label, ...t[member].map((x) => fixed(x, d))]);
  return { head: t.ctoroid_pF.map((x) => fixed(x, 1)), rows };
}

// The short summary shown beside the results heading when a run completes:
// Lp and Ls, K at the first and last elevation (and whether the step reached
// the last elevation typed), the target K's elevations when one was asked
// for, and Fres with no topload (the operating table's first column,
// Ctoroid 0); lengths in `unit` too. Lines of text.
function summaryLines(document, unit) {
  const lines = [];
  const length = (inches) => lengthText(inches, 3, unit);
  const first = document.first_pass;
  if (first) lines.push(`Lp = ${fixed(first.lp_uH, 2)} µH, Ls = ${fixed(first.ls_uH, 2)} µH`);
  const sweep = document.sweep;
  if (sweep.length > 0) {
    const at = (r) => `K = ${fixed(r.K, 4)} at ${length(r.elevation_in)}`;
    lines.push(sweep.length === 1 ? at(sweep.first) : `${at(sweep.first)}, ${at(sweep.last)}`);
    // The sweep steps from the first elevation and stops before passing the
    // last: a step that does not divide the range ends short of it.
    const typed = document.inputs.last_elevation_in;
    const step = document.settings.elevation_step_used_in;
    const last = sweep.last.elevation_in;
    if (typeof last === 'number' && Math.abs(last - typed) > Math.abs(step) / 2) {
      lines.push(`The step of ${fixed(step, 3)} in does not reach the last elevation typed, ${length(typed)}: the sweep ends at ${length(last)}.`);
    }
  } else {
    lines.push('No elevation was swept.');
  }
  const target = document.target_k;
  if (target) {
    const found = target.crossings.map((c) => length(c.elevation_in));
    lines.push(found.length
      ? `K = ${target.target_K} at ${found.join(', ')}`
      : `K = ${target.target_K} is not reached: the sweep's K runs ${
        target.swept_K_range ? `from ${fixed(target.swept_K_range.lowest_K, 4)} to ${fixed(target.swept_K_range.highest_K, 4)}` : 'undefined'}`);
  }
  const fres = document.operating.fres_kHz;
  if (fres) lines.push(`Fres = ${fixed(fres[0], 1)} kHz with no topload`);
  const tuning = document.tuning;
  if (tuning) {
    lines.push(`Fres = ${fixed(tuning.resonance.Fres_kHz, 1)} kHz with the topload of ${fixed(tuning.topload.formula_pF, 2)} pF`);
    const tap = tuning.tap;
    if (tap && tap.formula) {
      lines.push(`Tap at ${fixed(tap.formula.turns, 3)} turns for ${tuning.tank_nF} nF${
        tap.loops ? ` (${fixed(tap.loops.turns, 3)} by coaxial loops)` : ''}`);
    } else if (tuning.cannot_tune) {
      const c = tuning.cannot_tune;
      lines.push(`No tap tunes ${tuning.tank_nF} nF: this primary tunes ${fixed(c.smallest_tank_nF, 3)} to ${fixed(c.largest_tank_nF, 3)} nF`);
    }
    const target = tuning.target_k_at_tap;
    if (target && target.crossings.length) {
      lines.push(`At the tap, K = ${target.target_K} at ${target.crossings.map((c) => length(c.elevation_in)).join(', ')}`);
    }
  }
  const firing = document.firing;
  if (firing && firing.bang) {
    const b = firing.bang;
    lines.push(`Bang at ${length(b.elevation_in)}: ${fixed(b.peak_secondary_kV, 1)} kV at the topload at ${fixed(b.peak_time_us, 3)} µs (${fixed(b.ideal_peak_secondary_kV, 1)} kV without losses), ${fixed(b.peak_primary_A, 1)} A in the primary`);
  }
  if (firing && firing.drive) {
    const d = firing.drive;
    lines.push(`Drive at ${length(d.elevation_in)}: ${fixed(d.peak_primary_A, 1)} A peak in the primary after ${fixed(d.end_us, 3)} µs, ${fixed(d.secondary_kV_at_end, 1)} kV at the topload`);
  }
  const answer = answerLine(document);
  if (answer) lines.push(answer);
  return lines;
}

// The run's one answer, as the console's last line says it: where to tap
// and where to set the secondary (the JSON's `answer`), or, when no tap
// tunes, the primary that would; null without a tank capacitor.
function answerLine(document) {
  const a = document.answer;
  const sized = (p) => [p.outer_diameter_in !== undefined ? `${fixed(p.outer_diameter_in, 3)} in across` : null,
    p.height_in !== undefined ? `${fixed(p.height_in, 3)} in high` : null].filter((x) => x).join(', ');
  const whose = { 'in place': 'the tap in place', loops: "the coaxial loops' tap", formula: "the formula's tap" };
  if (a) {
    const place = a.tap_diameter_in !== undefined ? `${fixed(a.tap_diameter_in, 3)} in across` : `${fixed(a.tap_height_in, 3)} in up the winding`;
    let line = `Tap at ${fixed(a.tap_turns, 3)} turns (${place})`;
    if (a.target_K !== null) {
      line += a.elevation_in !== null
        ? `, set the secondary's base at ${fixed(a.elevation_in, 3)} in for K = ${fixed(a.target_K, 4)}`
        : `; K = ${fixed(a.target_K, 4)} is not reached at this tap`;
    }
    return `${line}; Fres ${fixed(a.Fres_kHz, 1)} kHz (${whose[a.tap_by]})`;
  }
  if (document.answer !== null || !document.tuning) return null;
  const block = document.in_situ && document.in_situ.cannot_tune ? document.in_situ : document.tuning;
  const p = block.suggested_primary;
  return p ? `No tap tunes the tank: wind ${fixed(p.turns, 3)} turns at the same pitch (${sized(p)})` : null;
}

// The tuning's figures as [label, value] pairs: the topload, the secondary's
// resonance with it and, with a tank capacitor, the tap.
function tuningFigures(tuning) {
  const { topload, resonance } = tuning;
  const pairs = [['Topload C (pF), by the table\'s formula', fixed(topload.formula_pF, 2)]];
  if (topload.exact_pF !== null) pairs.push(['Topload C (pF), exact', fixed(topload.exact_pF, 2)]);
  pairs.push(['With it: Ctot (pF)', fixed(resonance.Ctot_pF, 2)], ['Fres (kHz)', fixed(resonance.Fres_kHz, 1)],
    ['Zsec (Ω)', fixed(resonance.Zsec_ohm, 0)], ['Qsec', fixed(resonance.Qsec, 1)],
    ['Cpri for the whole primary (nF)', fixed(resonance.Cpri_nF, 3)]);
  if (tuning.tank_nF === null) return pairs;
  pairs.push(['Tank capacitor (nF)', fixed(tuning.tank_nF, 3)], ['Lp that tunes it (µH)', fixed(tuning.Lp_tuning_uH, 3)]);
  for (const [how, whose, tap] of [['formula', "formula's", tuning.tap.formula],
    ['coaxial loops', "coaxial loops'", tuning.tap.loops]]) {
    if (!tap) continue;
    pairs.push([`Tap by the ${how} (turns from the inner end)`, fixed(tap.turns, 3)],
      [`Winding diameter at the ${whose} tap (in)`, fixed(tap.diameter_in, 3)],
      [`Conductor to the ${whose} tap (in)`, fixed(tap.conductor_in, 3)]);
  }
  if (tuning.cannot_tune) {
    pairs.push(['Tank capacitors this primary tunes (nF)',
      `${fixed(tuning.cannot_tune.smallest_tank_nF, 3)} to ${fixed(tuning.cannot_tune.largest_tank_nF, 3)}`]);
  }
  return pairs;
}

// The run's messages: the formulas' range messages and notes, and, after a
// sweep without a pass, what that leaves unknown.
function messages(document) {
  const out = document.messages.map((m) => m.text.trim());
  for (const w of document.warnings || []) out.push(`Warning: ${w.message}`);
  if (document.sweep.length === 0) {
    out.push('No elevation was swept, so Lp, Ls and every figure that depends on them are unknown.');
  }
  return out;
}

// The second opinion's tables ({caption, head, rows} each), the report's
// values beside the second opinion's and the difference in per cent.
function secondOpinionTables(opinion) {
  const lp = opinion.lp;
  const c = opinion.self_capacitance;
  const capacitance = (label, check, difference) =>
    [label, fixed(check.C_pF, 2), difference, fixed(check.unloaded_resonance_kHz, 1)];
  return [
    { caption: 'Primary inductance by coaxial loops (Maxwell\'s formula)',
      head: ['', 'Report', 'Second opinion', 'Difference (%)'],
      rows: [['Lp (µH)', fixed(lp.report_uH, 2), fixed(lp.loops_uH, 2), fixed(lp.difference_percent, 2)]] },
    { caption: 'Coupling by coaxial loops (K with the loops\' Lp and the report\'s Ls)',
      head: ['Position (in)', 'M report (µH)', 'M loops (µH)', 'Difference (%)', 'K report', 'K loops'],
      rows: opinion.coupling.map((r) => [fixed(r.elevation_in, 3), fixed(r.M_report_uH, 3),
        fixed(r.M_loops_uH, 3), fixed(r.M_difference_percent, 2), fixed(r.K_report, 4), fixed(r.K_loops, 4)]) },
    { caption: 'Self-capacitance (Knight\'s formula) and unloaded resonance, with the report\'s Ls',
      head: ['', 'C (pF)', 'Difference (%)', 'Fres (kHz)'],
      rows: [capacitance('Medhurst (the report\'s)', c.medhurst, ''),
        capacitance('Knight, air core', c.knight_air_core, fixed(c.knight_air_core.medhurst_difference_percent, 2)),
        capacitance(`Knight, solid former of E ${fixed(c.former_permittivity, 2)}`, c.knight_solid_former,
          fixed(c.knight_solid_former.medhurst_difference_percent, 2))] },
  ];
}

// Rows shown at once in one table: a longer sweep is shown page by page, so
// that drawing costs the same whatever the number of rows.
const ROWS_PER_PAGE = 200;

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
  const showRows = (from) => {
    body.replaceChildren();
    for (const r of rows.slice(from, from + ROWS_PER_PAGE)) {
      const tr = body.insertRow();
      r.forEach((cell, i) => {
        const el = document.createElement(i === 0 && head[0] === '' ? 'th' : 'td');
        if (el.tagName === 'TH') el.scope = 'row';
        el.textContent = cell;
        tr.append(el);
      });
    }
  };
  showRows(0);
  if (rows.length <= ROWS_PER_PAGE) return t;
  // Previous and next pages, with where the shown rows stand.
  const pager = document.createElement('div');
  pager.className = 'pager';
  const where = document.createElement('span');
  where.setAttribute('aria-live', 'polite');
  const button = (label, step) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.addEventListener('click', () => go(from + step));
    return b;
  };
  let from = 0;
  const previous = button('Previous rows', -ROWS_PER_PAGE);
  const next = button('Next rows', ROWS_PER_PAGE);
  const go = (to) => {
    from = Math.max(0, Math.min(to, rows.length - 1));
    from -= from % ROWS_PER_PAGE;
    showRows(from);
    where.textContent = `rows ${from + 1} to ${Math.min(from + ROWS_PER_PAGE, rows.length)} of ${rows.length}`;
    previous.disabled = from === 0;
    next.disabled = from + ROWS_PER_PAGE >= rows.length;
  };
  go(0);
  pager.append(previous, where, next);
  const box = document.createElement('div');
  box.className = 'paged';
  box.append(t, pager);
  return box;
}

// A sweep longer than this is drawn by the page: the core's plot, a mark at
// every row, would take seconds to lay out; the page's holds at most a few
// points per pixel column, every extreme kept. The SVG download stays whole.
const LONG_SWEEP = 2000;
// Of a long text (the results file, the console) the page shows the first
// lines; the download holds it whole.
const SHOWN_LINES = 500;

function shownText(text) {
  let end = -1;
  for (let i = 0; i < SHOWN_LINES; i++) {
    end = text.indexOf('\n', end + 1);
    if (end === -1) return text;
  }
  const more = text.slice(end + 1).split('\n').length;
  return `${text.slice(0, end + 1)}... ${more} more lines: the download holds the whole text.\n`;
}

// Rows of M and K ({elevation_in, M_uH, K} each) as columns of numbers
// (an undefined value NaN) with their buffers, and the K curve thinned for
// plotting.
function columnsOf(rows) {
  const n = rows.length;
  const columns = { elevation: new Float64Array(n), M: new Float64Array(n), K: new Float64Array(n) };
  const number = (x) => (x === null ? NaN : x);
  const curve = [];
  rows.forEach((r, i) => {
    columns.elevation[i] = number(r.elevation_in);
    columns.M[i] = number(r.M_uH);
    columns.K[i] = number(r.K);
    if (r.elevation_in !== null && r.K !== null) curve.push([r.elevation_in, r.K]);
  });
  return { columns, curve: thinned(curve, PLOT_WIDTH), buffers: [columns.elevation.buffer, columns.M.buffer, columns.K.buffer] };
}

// What the page needs to draw a run, made from the core's runDesign result
// in the worker, off the page's thread, so that the page's own work does not
// grow with the rows: the long texts cut to their first lines, the JSON
// document parsed with its sweep as columns of numbers (moved, not copied, to
// the page) and `sweep` replaced by {length, first, last}, the K curve
// thinned for plotting, the core's plot only for a sweep short enough to lay
// out, and the downloads as Blobs. Returns {message, transfer}.
function drawable(result) {
  const out = {};
  for (const key of ['ran', 'accepted', 'messages', 'fields', 'resultsName', 'status', 'error']) out[key] = result[key];
  if (!result.ran) return { message: out, transfer: [] };
  out.consoleText = shownText(decoder.decode(result.console) + result.error);
  const file = result.resultsFile;
  if (result.status !== 0 || !file || !result.views) return { message: out, transfer: [] };
  const views = result.views;
  out.fileText = shownText(decoder.decode(file.bytes));
  const run = JSON.parse(views.json);
  const n = run.sweep.length;
  const sweep = columnsOf(run.sweep);
  out.curve = sweep.curve;
  out.rows = sweep.columns;
  const transfer = sweep.buffers;
  // The coupling at the tuning's tap, likewise.
  const tap = run.tuning && run.tuning.coupling_at_tap;
  if (tap) {
    const at = columnsOf(tap);
    out.tapCurve = at.curve;
    out.tapRows = at.columns;
    run.tuning.coupling_at_tap = { length: tap.length };
    transfer.push(...at.buffers);
  }
  run.sweep = { length: n, first: run.sweep[0], last: run.sweep[n - 1] };
  out.document = run;
  out.svg = n > LONG_SWEEP ? null : views.svg;
  out.firingSvg = views.firingSvg || null;
  out.downloads = {
    file: new Blob([file.bytes], { type: 'application/octet-stream' }),
    json: new Blob([views.json], { type: 'application/json' }),
    csv: new Blob([views.csv], { type: 'text/csv' }),
    svg: new Blob([views.svg], { type: 'image/svg+xml' }),
    firingSvg: views.firingSvg ? new Blob([views.firingSvg], { type: 'image/svg+xml' }) : null,
  };
  return { message: out, transfer };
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

// A pause for the browser between the steps of drawing a long run's
// results, so that none holds the page for long.
function nextTask() { return new Promise((resolve) => { setTimeout(resolve, 0); }); }

// `blob` made by the worker, which does the encoding off this thread.
function download(container, label, name, blob) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  a.textContent = label;
  a.className = 'download';
  a.dataset.kind = label;
  container.append(a);
}

// At most `buckets` points of a curve for drawing, in its order: of each
// run of points that fall into one bucket of x, the first, the lowest, the
// highest and the last, so that every extreme is drawn. Linear in the points.
function thinned(points, buckets) {
  if (points.length <= 4 * buckets) return points;
  const x0 = points[0][0];
  const span = points[points.length - 1][0] - x0 || 1;
  const kept = [];
  let start = 0;
  // The points from `start` up to `end` share a bucket.
  const keep = (end) => {
    let low = start;
    let high = start;
    for (let i = start; i < end; i++) {
      if (points[i][1] < points[low][1]) low = i;
      if (points[i][1] > points[high][1]) high = i;
    }
    for (const i of [start, Math.min(low, high), Math.max(low, high), end - 1]) {
      if (kept[kept.length - 1] !== i) kept.push(i);
    }
  };
  const bucketOf = (p) => Math.min(buckets - 1, Math.floor(Math.abs((p[0] - x0) / span) * buckets));
  for (let i = 1; i < points.length; i++) {
    if (bucketOf(points[i]) !== bucketOf(points[start])) {
      keep(i);
      start = i;
    }
  }
  keep(points.length);
  return kept.map((i) => points[i]);
}

const SVG_NS = 'http://www.w3.org/2000/svg';
// The page's plot: its width and the drawing area's left and right edges.
const PLOT_WIDTH = 800;
const PLOT_LEFT = 70;
const PLOT_RIGHT = 780;
const CURVE_COLOURS = ['#1d4e89', '#c2410c', '#15803d', '#7e22ce', '#a16207'];

function svgElement(name, attributes, text) {
  const el = document.createElementNS(SVG_NS, name);
  for (const [key, value] of Object.entries(attributes)) el.setAttribute(key, value);
  if (text !== undefined) el.textContent = text;
  return el;
}

// Tick values for an axis over [low, high]: about five, at whole multiples
// of 1, 2 or 5 times a power of ten, the first at or below `low` and the
// last at or above `high`; with the decimals that show the step.
function roundTicks(low, high) {
  const rough = (high - low) / 5;
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = [1, 2, 5, 10].map((m) => m * power).find((m) => m >= rough);
  const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
  const values = [];
  for (let i = Math.floor(low / step + 1e-9); ; i++) {
    values.push(Number((i * step).toFixed(decimals)));
    if (i * step >= high - step * 1e-9) break;
  }
  return { values, decimals };
}

// K against elevation for several runs in one plot, with a legend: `runs`
// as {label, curve: [[elevation, K], ...]}. Each curve thinned to the plot's
// width.
function overlayPlot(runs) {
  const width = PLOT_WIDTH;
  const left = PLOT_LEFT;
  const right = PLOT_RIGHT;
  const top = 20;
  const bottom = 300;
  const curves = runs.map((r) => thinned(r.curve.filter((p) => Number.isFinite(p[1])), right - left));
  const svg = svgElement('svg', { viewBox: `0 0 ${width} ${bottom + 50}`, width, height: bottom + 50, 'font-size': 13,
    role: 'img', 'aria-label': 'K against elevation of the runs compared' });
  let [xMin, xMax, yMin, yMax] = [Infinity, -Infinity, 0, -Infinity];
  for (const curve of curves) {
    for (const [px, py] of curve) {
      xMin = Math.min(xMin, px);
      xMax = Math.max(xMax, px);
      yMin = Math.min(yMin, py);
      yMax = Math.max(yMax, py);
    }
  }
  if (xMin === Infinity) return svg;
  if (xMax === xMin) { xMin -= 1; xMax += 1; }
  if (yMax === yMin) yMax = yMin + 1;
  // The axes run from tick to round tick.
  const xTicks = roundTicks(xMin, xMax);
  const yTicks = roundTicks(yMin, yMax);
  [xMin, xMax] = [xTicks.values[0], xTicks.values[xTicks.values.length - 1]];
  [yMin, yMax] = [yTicks.values[0], yTicks.values[yTicks.values.length - 1]];
  const x = (v) => left + ((v - xMin) / (xMax - xMin)) * (right - left);
  const y = (v) => bottom - ((v - yMin) / (yMax - yMin)) * (bottom - top);
  svg.append(svgElement('rect', { x: left, y: top, width: right - left, height: bottom - top, fill: 'none', stroke: '#000' }));
  for (const xv of xTicks.values) {
    svg.append(svgElement('text', { x: x(xv), y: bottom + 18, 'text-anchor': 'middle', class: 'tick-x' }, xv.toFixed(xTicks.decimals)));
  }
  for (const yv of yTicks.values) {
    svg.append(svgElement('text', { x: left - 6, y: y(yv) + 4, 'text-anchor': 'end', class: 'tick-y' }, yv.toFixed(yTicks.decimals)));
  }
  svg.append(svgElement('text', { x: (left + right) / 2, y: bottom + 38, 'text-anchor': 'middle' },
    'Elevation of the secondary\'s bottom wire (in)'));
  runs.forEach((run, i) => {
    const colour = CURVE_COLOURS[i % CURVE_COLOURS.length];
    const points = curves[i];
    svg.append(svgElement('polyline', { fill: 'none', stroke: colour, 'stroke-width': 2,
      points: points.map((p) => `${x(p[0]).toFixed(1)},${y(p[1]).toFixed(1)}`).join(' ') }));
    const ly = bottom + 60 + i * 18;
    const lx = left;
    svg.append(svgElement('line', { x1: lx, y1: ly - 4, x2: lx + 24, y2: ly - 4, stroke: colour, 'stroke-width': 3 }));
    // A long name is cut to the plot's width; the list above holds it whole.
    const name = run.label.length > 100 ? `${run.label.slice(0, 99)}…` : run.label;
    svg.append(svgElement('text', { x: lx + 30, y: ly }, name));
  });
  svg.append(svgElement('text', { x: left, y: top - 6, 'text-anchor': 'middle' }, 'K'));
  const full = bottom + 50 + runs.length * 18;
  svg.setAttribute('height', full);
  svg.setAttribute('viewBox', `0 0 ${width} ${full}`);
  return svg;
}

// The last runs of this session, up to five, each with its link; pinned runs
// are kept when newer ones come, the checked ones overlaid in one plot. Each
// run is named by the entries of its design that differ among the runs
// kept, and their key figures stand side by side in a table.
const KEPT_RUNS = 5;

// What tells the runs apart: of each run's design ([label, value, given]
// triples as the form echoed it), the entries whose given value is not the
// same in every run (an entry a run lacks counts as a value of its own), as
// "label: value".
function differingEntries(designs) {
  const labels = [];
  for (const design of designs) for (const [label] of design) if (!labels.includes(label)) labels.push(label);
  const entryOf = (design, label) => design.find(([l]) => l === label) || null;
  const given = (entry) => (entry ? String(entry.length > 2 ? entry[2] : entry[1]) : null);
  const differing = labels.filter((label) => new Set(designs.map((d) => given(entryOf(d, label)))).size > 1);
  return designs.map((design) => differing.map((label) => {
    const entry = entryOf(design, label);
    return entry ? `${label}: ${entry[1]}` : `no ${label.toLowerCase()}`;
  }));
}

// A run's key figures for the comparison, from its document.
function comparedFigures(document) {
  const first = document.first_pass;
  const sweep = document.sweep;
  const tap = document.tuning && document.tuning.tap && document.tuning.tap.formula;
  const k = (row) => (row ? `${fixed(row.K, 4)} at ${fixed(row.elevation_in, 3)} in` : 'undefined');
  return [first ? fixed(first.lp_uH, 2) : 'undefined', k(sweep.first), k(sweep.last),
    document.operating.fres_kHz ? fixed(document.operating.fres_kHz[0], 1) : 'undefined',
    tap ? fixed(tap.turns, 3) : '—'];
}
const COMPARED_HEAD = ['Run', 'Lp (µH)', 'K at the first elevation', 'K at the last elevation',
  'Fres, no topload (kHz)', 'Tap (turns)'];

class RunHistory {
  constructor(root) {
    this.root = root;
    this.list = root.querySelector('#compare-list');
    this.plot = root.querySelector('#compare-plot');
    this.figures = root.querySelector('#compare-figures');
    this.runs = [];
    this.count = 0;
  }

  // A completed run: its K curve (drawable), its link, its design as
  // [label, value] pairs and its key figures (comparedFigures).
  add(curve, link, design, figures) {
    this.count += 1;
    const run = { number: this.count, link, design, figures, pinned: false, shown: true, curve };
    this.runs.push(run);
    while (this.runs.length > KEPT_RUNS) {
      const oldest = this.runs.findIndex((r) => !r.pinned);
      this.runs.splice(oldest === -1 ? 0 : oldest, 1);
    }
    this.draw();
  }

  draw() {
    this.root.hidden = this.runs.length < 2;
    const differing = differingEntries(this.runs.map((r) => r.design));
    this.runs.forEach((run, i) => {
      run.label = `Run ${run.number}: ${differing[i].length ? differing[i].join('; ') : 'the same design as the others'}`;
    });
    this.list.replaceChildren();
    for (const run of this.runs) {
      const li = document.createElement('li');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.checked = run.shown;
      box.id = `compare-${this.runs.indexOf(run)}`;
      box.addEventListener('change', () => { run.shown = box.checked; this.draw(); });
      const label = document.createElement('label');
      label.htmlFor = box.id;
      label.textContent = run.label;
      const open = document.createElement('a');
      open.href = `?${run.link}`;
      open.textContent = 'link';
      const pin = document.createElement('button');
      pin.type = 'button';
      pin.className = 'pin';
      pin.textContent = run.pinned ? 'Unpin' : 'Pin';
      pin.setAttribute('aria-pressed', run.pinned ? 'true' : 'false');
      pin.setAttribute('aria-label', `${run.pinned ? 'Unpin' : 'Pin'} ${run.label}`);
      pin.addEventListener('click', () => { run.pinned = !run.pinned; this.draw(); });
      li.append(box, label, ' ', open, ' ', pin);
      this.list.append(li);
    }
    this.figures.replaceChildren(table(COMPARED_HEAD,
      this.runs.map((run) => [`Run ${run.number}`, ...run.figures]), 'Key figures of the runs'));
    this.plot.replaceChildren(overlayPlot(this.runs.filter((r) => r.shown)));
  }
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
    this.design = root.querySelector('#run-design');
    this.staleNote = root.querySelector('#stale-note');
    this.secondOpinionBox = root.querySelector('#second-opinion-box');
    this.secondOpinion = root.querySelector('#second-opinion');
    this.noMessages = root.querySelector('#no-messages');
    this.stamp = root.querySelector('#print-stamp');
    this.scrollCue = root.querySelector('#plot-scroll-cue');
    this.firingPlot = root.querySelector('#firing-plot');
    this.firingPlotBox = root.querySelector('#firing-plot-box');
    // Where the plot is wider than its box (a phone), a line says it scrolls.
    const cue = () => { this.scrollCue.hidden = this.plot.scrollWidth <= this.plot.clientWidth + 1; };
    if (typeof ResizeObserver !== 'undefined') new ResizeObserver(cue).observe(this.plot);
    this.showScrollCue = cue;
  }

  clear() {
    for (const a of this.downloads.querySelectorAll('a')) URL.revokeObjectURL(a.href);
    for (const el of [this.figures, this.plot, this.firingPlot, this.tables, this.messageList,
      this.downloads, this.secondOpinion, this.summary, this.design, this.stamp]) {
      el.replaceChildren();
    }
    this.firingPlotBox.hidden = true;
    this.noMessages.hidden = true;
    this.scrollCue.hidden = true;
    this.fileText.textContent = '';
    this.consoleText.textContent = '';
    this.markStale(false);
    this.secondOpinionBox.hidden = true;
    this.root.hidden = true;
  }

  // Results made from other values than those now in the form are marked
  // and dimmed until the next run.
  markStale(stale) {
    this.root.classList.toggle('stale', stale);
    this.staleNote.hidden = !stale;
  }

  // Brings the summary into view and gives it the keyboard's focus.
  focusSummary() {
    this.root.scrollIntoView({ block: 'start' });
    this.summary.focus({ preventScroll: true });
  }

  // `result` as the core's runDesign returns it; `name` the results file's
  // name; `design` the design's [label, value] pairs as the form held them;
  // `run` the run's {unit} of lengths (the core's), {link} (its full address,
  // for the printed sheet) and {primaryGauge}.
  async show(result, name, design, run = {}) {
    this.clear();
    this.root.hidden = false;
    const unit = run.unit;
    if (run.link) {
      this.stamp.textContent = `Computed on ${new Date().toLocaleString('en-GB', { dateStyle: 'long', timeStyle: 'short' })}; this design: ${run.link}`;
    }
    for (const [label, value] of design) {
      const dt = document.createElement('dt');
      dt.textContent = label;
      const dd = document.createElement('dd');
      dd.textContent = value;
      this.design.append(dt, dd);
    }
    this.consoleText.textContent = result.consoleText;
    const line = (text) => {
      const p = document.createElement('p');
      p.textContent = text;
      this.summary.append(p);
    };
    if (!result.document) {
      line('The run ended with an error: see the console below.');
      this.summary.className = 'error';
      return;
    }
    this.summary.className = '';
    this.fileText.textContent = result.fileText;
    const doc = result.document;
    for (const text of summaryLines(doc, unit)) line(text);
    await nextTask();

    for (const [label, value] of keyFigures(doc, unit, run.primaryGauge)) {
      const dt = document.createElement('dt');
      dt.textContent = label;
      const dd = document.createElement('dd');
      dd.textContent = value;
      this.figures.append(dt, dd);
    }
    const curves = [{ label: `K at ${doc.sweep.length} elevations, drawn to the plot's width with every extreme; the SVG download has every row`,
      curve: result.curve }];
    if (result.tapCurve) curves.push({ label: 'K at the tap', curve: result.tapCurve });
    const svg = result.svg === null ? overlayPlot(curves) : plotNode(result.svg);
    if (svg) this.plot.append(svg);
    const firing = result.firingSvg ? plotNode(result.firingSvg) : null;
    if (firing) {
      firing.setAttribute('aria-label', 'The coil fired at its tap: the primary current and the secondary voltage against time');
      this.firingPlot.append(firing);
    }
    this.firingPlotBox.hidden = !firing;
    this.showScrollCue();
    await nextTask();
    const coupling = couplingRows(result.rows, unit);
    if (coupling.length) {
      this.tables.append(table(couplingHead(unit), coupling, 'Mutual inductance and coupling'));
    }
    const operating = operatingRows(doc);
    this.tables.append(table(['', ...operating.head], operating.rows, 'Operating characteristics (columns: Ctoroid, pF)'));
    if (doc.tuning) {
      this.tables.append(table(['', 'Value'], tuningFigures(doc.tuning), 'Tuning: the topload, the resonance with it and the tap'));
      if (result.tapRows) {
        this.tables.append(table(couplingHead(unit), couplingRows(result.tapRows, unit),
          'Coupling at the tap (the formula\'s), with Lp at the tap and the report\'s Ls'));
      }
    }
    if ('second_opinion' in doc) {
      this.secondOpinionBox.hidden = false;
      if (doc.second_opinion === null) {
        const p = document.createElement('p');
        p.textContent = 'No elevation was swept, so there is nothing to compare.';
        this.secondOpinion.append(p);
      } else {
        for (const t of secondOpinionTables(doc.second_opinion)) {
          this.secondOpinion.append(table(t.head, t.rows, t.caption));
        }
      }
    }
    const said = messages(doc);
    for (const m of said) {
      const li = document.createElement('li');
      li.textContent = m;
      this.messageList.append(li);
    }
    this.noMessages.hidden = said.length > 0;
    const blobs = result.downloads;
    download(this.downloads, 'Results file', name, blobs.file);
    const stem = name.replace(/\.[^.]*$/, '');
    download(this.downloads, 'JSON', `${stem}.json`, blobs.json);
    download(this.downloads, 'CSV', `${stem}.csv`, blobs.csv);
    download(this.downloads, 'SVG', `${stem}.svg`, blobs.svg);
    if (blobs.firingSvg) download(this.downloads, 'Firing SVG', `${stem}-firing.svg`, blobs.firingSvg);
  }
}

if (typeof module !== 'undefined') {
  module.exports = { answerLine, keyFigures, couplingRows, operatingRows, messages, secondOpinionTables, summaryLines, thinned, drawable, tuningFigures, roundTicks, differingEntries, comparedFigures };
}
