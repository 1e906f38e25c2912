// The page used as a coil builder uses it, in a real (headless) Chromium:
// each answer checked against the accepted answers before it (no refusal
// caused by another field's fault), one message per fault on its own field;
// a comma, a unit or two numbers in a field refused in plain words; the
// results file's name checked on leaving it; after a run the summary in view
// with the focus, and the results marked stale after an edit; a target K in
// the summary, the plot and the link; lengths in millimetres giving the
// results file of the same design typed in the converted inches, and a wire
// chosen by gauge; the printed sheet on one A4 page; a phone's screen; the
// whole form by keyboard alone; two runs compared.
//
//   node --no-experimental-fetch page_use_in_browser.js --site DIR --cases DIR
//        [--browser PATH]

'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, options, Failures, openPage, waitForOutcome } = require('./browser.js');

// The worked example of the README, a flat spiral.
const SPIRAL = {
  coilType: '3', primaryInnerDiameter: '6', primaryOuterDiameter: '20', primaryTurns: '8',
  primaryWireDiameter: '0.25', secondaryDiameter: '4.5', secondaryHeight: '20', secondaryTurns: '200',
  secondaryWireDiameter: '0.0179', firstElevation: '0', lastElevation: '10',
};
const CONE = { ...SPIRAL, coilType: '2', primaryHeight: '4' };
// The spiral with a toroidal topload and a tank capacitor.
const TUNED = { ...SPIRAL, toroidOutsideDiameter: '24', toroidTubeDiameter: '6', tankCapacitance: '2.2' };
const SOLENOID = { ...SPIRAL, coilType: '1', primaryInnerDiameter: '8', primaryHeight: '4' };

// Sets the form's fields as typed text (the shape first, so that its fields
// show), each with an input event; `settings` open the settings box.
async function setForm(page, values) {
  await page.evaluate((v) => {
    const set = (name, value) => {
      const el = document.querySelector(`#f-${name}`);
      if (el.type === 'checkbox') el.checked = value === '1';
      else el.value = value;
      el.dispatchEvent(new Event(el.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
    };
    if (v.coilType !== undefined) set('coilType', v.coilType);
    for (const [name, value] of Object.entries(v)) if (name !== 'coilType') set(name, value);
  }, values);
}

// Types into one field as a person does, then leaves it with Tab.
async function typeAndLeave(page, name, text) {
  await page.click(`#f-${name}`, { clickCount: 3 });
  await page.keyboard.press('Backspace');
  await page.type(`#f-${name}`, text);
  await page.keyboard.press('Tab');
}

// The messages shown, by field name.
async function shownMessages(page) {
  return page.evaluate(() => Object.fromEntries([...document.querySelectorAll('.message')]
    .filter((m) => m.textContent !== '' && !m.closest('[hidden]')).map((m) => [m.id.slice(2), m.textContent])));
}

async function compute(page) {
  await page.click('#compute');
  await waitForOutcome(page);
}

async function downloadText(page, kind) {
  return page.evaluate(async (k) => {
    const a = [...document.querySelectorAll('#downloads a')].find((x) => x.dataset.kind === k);
    return a ? (await fetch(a.href)).text() : null;
  }, kind);
}

// The page opened anew (a new visit, not a reload, which would keep what
// the fields held).
async function fresh(page, url) {
  await page.goto(`${url}index.html?fresh=${Math.random()}`, { waitUntil: 'load' });
  await page.waitForSelector('body[data-ready="true"]');
}

const link = (url, values) => `${url}index.html?${new URLSearchParams(values)}`;

async function main() {
  const opt = options(process.argv, ['cases']);
  const caseDir = (name) => opt.cases.map((c) => path.join(c, name)).find((d) => fs.existsSync(d));
  const workedExample = fs.readFileSync(path.join(caseDir('spiral-worked-example'), 'expected.result.dat'), 'latin1');
  const { server, url } = await serve(opt.site);
  const { browser, close } = await launch(opt.browser);
  const f = new Failures();
  const logged = [];
  try {
    // False refusals: on the worked example, an outer diameter of 5 or 6 (or
    // an inner of 25) is refused on that field alone, the turns and the wire
    // waiting for it; a cone without its outer turn height refuses nothing
    // after it, and Compute asks for that height alone.
    {
      const page = await openPage(browser, url, logged);
      await setForm(page, SPIRAL);
      const outer = 'The outer diameter must be larger than the inner diameter: enter a larger outer diameter.';
      for (const [name, text] of [['primaryOuterDiameter', '5'], ['primaryOuterDiameter', '6'], ['primaryInnerDiameter', '25']]) {
        await setForm(page, SPIRAL);
        await typeAndLeave(page, name, text);
        await typeAndLeave(page, 'primaryTurns', '8');
        await typeAndLeave(page, 'primaryWireDiameter', '0.25');
        const shown = await shownMessages(page);
        f.expect(JSON.stringify(shown) === JSON.stringify({ primaryOuterDiameter: outer }),
          `${name} = ${text}: the page shows ${JSON.stringify(shown)}`);
      }
      await page.close();
    }
    {
      const page = await openPage(browser, url, logged);
      await setForm(page, { ...CONE, primaryHeight: '' });
      for (const name of ['primaryTurns', 'primaryWireDiameter', 'secondaryWireDiameter']) {
        await typeAndLeave(page, name, CONE[name]);
      }
      const left = await shownMessages(page);
      f.expect(Object.keys(left).length === 0, `cone without its height, fields left: ${JSON.stringify(left)}`);
      await compute(page);
      const computed = await shownMessages(page);
      const focused = await page.evaluate(() => document.activeElement.id);
      f.expect(JSON.stringify(computed) === JSON.stringify({ primaryHeight: 'Enter a value.' }) && focused === 'f-primaryHeight',
        `cone without its height, Compute: ${JSON.stringify(computed)}, focus on ${focused}`);
      await page.close();
    }

    // Single faults: each design differs from a good one in one field, and
    // Compute shows exactly one message, on that field, computing nothing.
    {
      const faults = [
        [SPIRAL, 'primaryInnerDiameter', '2e38', /too large to compute with/],
        [SPIRAL, 'primaryOuterDiameter', '5', /outer diameter must be larger/],
        [SPIRAL, 'primaryTurns', '0', /positive number of turns/],
        [SPIRAL, 'primaryTurns', '9000', /at most 8,190 pieces/],
        [SPIRAL, 'primaryWireDiameter', '0', /wire diameter must be above 0/],
        [SPIRAL, 'primaryWireDiameter', '1e7', /enter a thinner wire/],
        [SPIRAL, 'secondaryDiameter', '0', /secondary diameter must be above 0/],
        [SPIRAL, 'secondaryHeight', '0', /secondary height must be above 0/],
        [SPIRAL, 'secondaryTurns', '0', /secondary needs turns/],
        [SPIRAL, 'firstElevation', '2e38', /too large to compute with/],
        [SPIRAL, 'lastElevation', '2e9', /more elevations than can be counted/],
        [SOLENOID, 'primaryHeight', '0', /solenoid's inductance is 0/],
        [CONE, 'primaryHeight', '0', /cone has no defined inductance/],
        [SPIRAL, 'elevationStep', '0', /elevation step of 0/],
        [SPIRAL, 'targetK', '1', /greater than 0 and less than 1/],
        // Words strtod reads as numbers are no numbers to the console.
        [SPIRAL, 'targetK', 'NaN', /^Not a number: type it as a plain number such as 0\.2\.$/],
        [SPIRAL, 'targetK', '-inf', /^Not a number: type it as a plain number such as 0\.2\.$/],
        [SPIRAL, 'tankCapacitance', '0x1p9', /^Not a number: type it as a plain number such as 2\.2\.$/],
        // The tuning's fields, each as the command line's option refuses it.
        [TUNED, 'toroidTubeDiameter', '24', /^The tube diameter must be less than the outside diameter/],
        [TUNED, 'toroidTubeDiameter', '', /^Enter the toroid's tube diameter too/],
        [TUNED, 'toroidOutsideDiameter', '0', /^The toroid's diameters are numbers greater than 0/],
        [TUNED, 'toroidOutsideDiameter', '24 in', /^Enter the number alone, in inches: 24$/],
        [TUNED, 'topCapacitance', '20', /^The toroid gives the topload already/],
        [SPIRAL, 'topCapacitance', '0', /^The top capacitance is a number greater than 0/],
        [TUNED, 'tankCapacitance', '-2', /^The tank capacitance is a number greater than 0/],
        // The firing's details, each as the command line's option refuses it
        // and each with what it details.
        [TUNED, 'quench', 'sometimes', /^Invalid quench: 'sometimes' \('first-notch' or 'never' is needed\)\.$/],
        [TUNED, 'quench', 'never', /^The quench is the spark gap's: enter the tank voltage too\.$/],
        [TUNED, 'driveMode', 'upper', /^The mode is the drive's: enter its bus voltage and on-time too\.$/],
        [TUNED, 'fireElevation', '2', /^The coil is fired by the tank voltage or the drive: enter one too\.$/],
        [SPIRAL, 'gapResistance', '1', /^The coil is fired at its tap: enter the tank capacitance too\.$/],
        // One number per field, in plain words.
        [SPIRAL, 'secondaryHeight', '26,5', /^Use a point as the decimal separator: 26\.5$/],
        [SPIRAL, 'primaryWireDiameter', '0,25', /^Use a point as the decimal separator: 0\.25$/],
        [SPIRAL, 'primaryWireDiameter', '0.25in', /^Enter the number alone, in inches: 0\.25$/],
        [SPIRAL, 'primaryWireDiameter', '0.25 in', /^Enter the number alone, in inches: 0\.25$/],
        [SPIRAL, 'secondaryTurns', '200 turns', /^Enter the number alone, in turns: 200$/],
        [SPIRAL, 'secondaryDiameter', '4.5 6', /^Enter one number only/],
        [SPIRAL, 'secondaryDiameter', '2*4.5', /^Enter one number only/],
        [SPIRAL, 'primaryTurns', '1.5+3', /^This reads as 1\.5E\+3/],
        [SPIRAL, 'primaryTurns', 'eight', /^Not a number: type turns as a plain number such as 8\.$/],
        [SPIRAL, 'secondaryHeight', '1e39', /too large/],
        [SPIRAL, 'maxTopCapacitance', '35pF', /^Enter the number alone, in pF: 35$/],
        // The results file's name, by the program's rules.
        [SPIRAL, 'resultsName', '../x', /without a folder/],
        [SPIRAL, 'resultsName', '/abs', /without a folder/],
        [SPIRAL, 'resultsName', '/dev/null', /without a folder/],
        [SPIRAL, 'resultsName', 'tavro.ini', /settings file's name/],
        [SPIRAL, 'resultsName', `${'x'.repeat(77)}.dat`, /at most 80 bytes/],
      ];
      const page = await openPage(browser, url, logged);
      for (const [design, name, text, expected] of faults) {
        await fresh(page, url);
        await setForm(page, { ...design, [name]: text });
        await compute(page);
        const shown = await shownMessages(page);
        const hidden = await page.$eval('#results', (r) => r.hidden);
        const names = Object.keys(shown);
        f.expect(hidden && names.length === 1 && names[0] === name && expected.test(shown[name]),
          `${name} = ${JSON.stringify(text)}: ${JSON.stringify(shown)}${hidden ? '' : ', and it computed'}`);
      }
      // The name is checked on leaving its field, and the message goes once
      // it is mended.
      await fresh(page, url);
      // (Leaving it for Compute, the message comes a moment later.)
      const settled = (shown) => page.waitForFunction((want) => (document.querySelector('#m-resultsName').textContent !== '') === want,
        { timeout: 5000 }, shown).catch(() => {});
      await typeAndLeave(page, 'resultsName', 'tavro.ini');
      await settled(true);
      const left = await shownMessages(page);
      await typeAndLeave(page, 'resultsName', 'coil.dat');
      await settled(false);
      const mended = await shownMessages(page);
      f.expect(/settings file/.test(left.resultsName || '') && Object.keys(left).length === 1 &&
               Object.keys(mended).length === 0, `name on leaving: ${JSON.stringify(left)} then ${JSON.stringify(mended)}`);
      await page.close();
    }

    // After a run the summary is in view and has the focus; an edit marks
    // the results stale, undoing it clears the mark, and so does Compute.
    {
      const page = await openPage(browser, url, logged);
      await page.setViewport({ width: 1280, height: 900 });
      await setForm(page, SPIRAL);
      await compute(page);
      const state = await page.evaluate(() => {
        const summary = document.querySelector('#run-summary');
        const box = summary.getBoundingClientRect();
        return { focused: document.activeElement === summary, top: box.top, bottom: box.bottom,
          height: innerHeight, text: summary.innerText };
      });
      const lp = / Lp = +(\S+)\r\n/.exec(workedExample)[1];
      f.expect(state.focused && state.top >= 0 && state.bottom <= state.height,
        `summary after Compute: ${JSON.stringify(state)}`);
      f.expect(state.text.includes(`Lp = ${Number(lp).toFixed(2)} µH`) &&
               /K = 0\.1356 at 0\.000 in, K = 0\.0193 at 10\.000 in/.test(state.text) &&
               /Fres = [\d.]+ kHz with no topload/.test(state.text), `summary reads ${JSON.stringify(state.text)}`);
      const stale = () => page.evaluate(() => ({
        marked: document.querySelector('#results').classList.contains('stale'),
        note: !document.querySelector('#stale-note').hidden,
        opacity: Number(getComputedStyle(document.querySelector('#key-figures')).opacity),
      }));
      await typeAndLeave(page, 'secondaryTurns', '300');
      const edited = await stale();
      await typeAndLeave(page, 'secondaryTurns', '200');
      const undone = await stale();
      await typeAndLeave(page, 'secondaryTurns', '300');
      await compute(page);
      const recomputed = await stale();
      f.expect(edited.marked && edited.note && edited.opacity < 1 && !undone.marked && !undone.note &&
               !recomputed.marked && recomputed.opacity === 1,
      `stale marking: edited ${JSON.stringify(edited)}, undone ${JSON.stringify(undone)}, recomputed ${JSON.stringify(recomputed)}`);
      await page.close();
    }

    // A target K from a link: the elevation found in the summary, the line
    // on the plot, the search in the JSON download, the link kept, and the
    // results file the plain run's.
    {
      const page = await openPage(browser, link(url, { ...SPIRAL, targetK: '0.1' }), logged);
      await waitForOutcome(page);
      const json = JSON.parse(await downloadText(page, 'JSON'));
      const state = await page.evaluate(() => ({
        summary: document.querySelector('#run-summary').innerText,
        plot: document.querySelector('#plot svg').textContent,
        file: document.querySelector('#results-file').textContent,
        address: location.search,
      }));
      const crossing = json.target_k && json.target_k.crossings[0];
      f.expect(crossing && state.summary.includes(`K = 0.1 at ${crossing.elevation_in.toFixed(3)} in`) &&
               /target K = 0\.1000/.test(state.plot) && new URLSearchParams(state.address).get('targetK') === '0.1' &&
               state.file === workedExample,
      `target K: ${JSON.stringify({ ...state, file: state.file === workedExample, target: json.target_k })}`);
      await page.close();
    }

    // A check box set in a link to anything but 1 or 0 is refused beside
    // the box, computing nothing; ticking the box mends it. 0 is a cleared box.
    for (const [name, value] of [['secondOpinion', 'yes'], ['inSitu', '2']]) {
      const page = await openPage(browser, link(url, { ...SPIRAL, [name]: value }), logged);
      await waitForOutcome(page);
      const refused = await page.evaluate(() => ({
        hidden: document.querySelector('#results').hidden,
        focused: document.activeElement.id,
        address: location.search,
      }));
      const shown = await shownMessages(page);
      f.expect(refused.hidden && refused.focused === `f-${name}` &&
               JSON.stringify(Object.keys(shown)) === JSON.stringify([name]) &&
               shown[name].startsWith(`The link sets this box to "${value}": it is 1 (ticked) or 0 (cleared).`) &&
               new URLSearchParams(refused.address).get(name) === value,
      `${name}=${value}: ${JSON.stringify({ ...refused, shown })}`);
      await page.click(`#f-${name}`);
      const mended = await shownMessages(page);
      f.expect(Object.keys(mended).length === 0 && await page.$eval(`#f-${name}`, (b) => b.checked),
        `${name}=${value}, then ticked: ${JSON.stringify(mended)}`);
      await page.close();
    }
    {
      const page = await openPage(browser, link(url, { ...SPIRAL, secondOpinion: '0', inSitu: '0' }), logged);
      await waitForOutcome(page);
      const state = await page.evaluate(() => ({
        file: document.querySelector('#results-file').textContent,
        opinion: !document.querySelector('#second-opinion-box').hidden,
      }));
      f.expect(state.file === workedExample && !state.opinion, `boxes cleared by 0: ${JSON.stringify({ ...state, file: state.file === workedExample })}`);
      await page.close();
    }

    // Figures too wide for the console's column of a sentence are written as
    // the console writes them, not in JavaScript's exponent form: a toroid
    // of 1e30 by 1e29 in has some 1e30 pF.
    {
      const page = await openPage(browser, link(url, { ...SPIRAL, toroidOutsideDiameter: '1e30', toroidTubeDiameter: '1e29' }), logged);
      await waitForOutcome(page);
      const summary = await page.$eval('#run-summary', (s) => s.innerText);
      f.expect(summary.includes('with the topload of ************ pF') && !/e\+/.test(summary),
        `a huge topload: ${JSON.stringify(summary)}`);
      await page.close();
    }

    // Tuning from a link: the topload's resonance and the tap in the
    // summary, the tuning's table, K at the tap on the plot, the link kept,
    // and the results file the plain run's; the toroid typed in millimetres
    // is the toroid in inches.
    {
      const page = await openPage(browser, link(url, TUNED), logged);
      await waitForOutcome(page);
      const json = JSON.parse(await downloadText(page, 'JSON'));
      const state = await page.evaluate(() => ({
        summary: document.querySelector('#run-summary').innerText,
        plot: document.querySelector('#plot svg').textContent,
        tables: [...document.querySelectorAll('#tables caption')].map((c) => c.textContent),
        file: document.querySelector('#results-file').textContent,
        address: location.search,
      }));
      const tap = json.tuning && json.tuning.tap.formula;
      const params = new URLSearchParams(state.address);
      f.expect(tap && state.summary.includes(`Tap at ${tap.turns.toFixed(3)} turns for 2.2 nF`) &&
               state.summary.includes('with the topload of 26.06 pF') &&
               /K at the primary's tap/.test(state.plot) &&
               state.tables.some((c) => c.startsWith('Tuning')) &&
               state.tables.some((c) => c.startsWith('Coupling at the tap')) &&
               params.get('toroidOutsideDiameter') === '24' && params.get('tankCapacitance') === '2.2' &&
               state.file === workedExample,
      `tuning: ${JSON.stringify({ ...state, file: state.file === workedExample, tuning: json.tuning && json.tuning.tap })}`);
      await setForm(page, { lengthUnit: 'mm', ...SPIRAL, primaryInnerDiameter: '152.4', primaryOuterDiameter: '508',
        primaryWireDiameter: '6.35', secondaryDiameter: '114.3', secondaryHeight: '508', secondaryWireDiameter: '0.45466',
        firstElevation: '0', lastElevation: '254', toroidOutsideDiameter: '609.6', toroidTubeDiameter: '152.4' });
      await compute(page);
      const inMm = JSON.parse(await downloadText(page, 'JSON'));
      const shown = await page.$eval('#c-toroidOutsideDiameter', (c) => c.textContent);
      f.expect(inMm.tuning && inMm.tuning.topload.toroid.outside_diameter_in === 24 &&
               inMm.tuning.topload.toroid.tube_diameter_in === 6 && shown === '= 24.0000 in',
      `toroid in millimetres: ${JSON.stringify({ shown, topload: inMm.tuning && inMm.tuning.topload })}`);
      await page.close();
    }

    // The firing's details from a link, as the end-to-end case
    // firing-solenoid-never-measured gives them on the command line: the
    // console's Firing block is the program's, byte for byte, and the link
    // keeps every detail.
    {
      const firing = {
        coilType: '1', primaryInnerDiameter: '12', primaryHeight: '4', primaryTurns: '6', primaryWireDiameter: '0.25',
        secondaryDiameter: '4.5', secondaryHeight: '20', secondaryTurns: '300', secondaryWireDiameter: '0.0179',
        firstElevation: '4', lastElevation: '-2', topCapacitance: '12', tankCapacitance: '20', tankVoltage: '12',
        quench: 'never', gapResistance: '0.5', fireElevation: '1.25', measuredModesF1: '720', measuredModesF2: '820',
        driveBus: '200', driveOnTime: '40',
      };
      const page = await openPage(browser, link(url, firing), logged);
      await waitForOutcome(page);
      const state = await page.evaluate(() => ({
        console: document.querySelector('#console').textContent.replace(/\r\n/g, '\n'),
        address: location.search,
      }));
      const expected = fs.readFileSync(path.join(caseDir('firing-solenoid-never-measured'), 'expected.console'), 'latin1')
        .replace(/\r\n/g, '\n');
      const block = expected.slice(expected.indexOf('Firing:'), expected.indexOf('Calculations completed.'));
      const params = new URLSearchParams(state.address);
      f.expect(block.length > 1000 && state.console.includes(block) &&
               Object.entries(firing).every(([name, value]) => params.get(name) === value),
      `firing details: ${JSON.stringify({ address: state.address, block: block.length, found: state.console.includes(block) })}`);
      await page.close();
    }

    // In place from a link: the issue's coil with its toroid 4 in above the
    // winding, 30 in above the floor, a 35 nF tank and K = 0.12 wanted. The
    // page's JSON is the program's for the same options (the end-to-end case
    // answer-spiral-in-situ-tunes), the summary gives the answer of its last
    // console line, the link keeps the in-place fields; the answers file
    // offered is the case's input, and opening it again fills the form.
    {
      const dir = caseDir('answer-spiral-in-situ-tunes');
      const [shape, ...answers] = fs.readFileSync(path.join(dir, 'stdin'), 'latin1').split('\n');
      const names = ['primaryInnerDiameter', 'primaryOuterDiameter', 'primaryTurns', 'primaryWireDiameter',
        'secondaryDiameter', 'secondaryHeight', 'secondaryTurns', 'secondaryWireDiameter', 'firstElevation', 'lastElevation'];
      const design = { coilType: shape };
      names.forEach((name, i) => { design[name] = answers[i]; });
      const inPlace = { ...design, toroidOutsideDiameter: '30', toroidTubeDiameter: '8', tankCapacitance: '35',
        targetK: '0.12', inSitu: '1', toroidHeight: '4', groundHeight: '30' };
      const page = await openPage(browser, link(url, inPlace), logged);
      await waitForOutcome(page);
      const json = await downloadText(page, 'JSON');
      const console = fs.readFileSync(path.join(dir, 'expected.console'), 'latin1');
      const answerLine = console.split(/\r?\n/).find((l) => l.startsWith('Tap at'));
      const state = await page.evaluate(async () => {
        const a = document.querySelector('#answers-download');
        return {
          summary: document.querySelector('#run-summary').innerText,
          address: location.search,
          answers: a.hidden ? null : await (await fetch(a.href)).text(),
        };
      });
      const params = new URLSearchParams(state.address);
      // Number for number (the 64-bit sums may differ in their last bits, as
      // web.core_matches_native allows), every other member the same.
      const same = (a, b, at) => {
        if (typeof a === 'number' && typeof b === 'number') {
          return Math.abs(a - b) <= 1e-9 * Math.max(Math.abs(a), Math.abs(b)) ? null : at;
        }
        if (a === null || b === null || typeof a !== 'object' || typeof b !== 'object') return a === b ? null : at;
        const keys = Object.keys(a);
        if (keys.join() !== Object.keys(b).join()) return at;
        for (const k of keys) {
          const d = same(a[k], b[k], `${at}.${k}`);
          if (d) return d;
        }
        return null;
      };
      const differs = json && same(JSON.parse(json), JSON.parse(fs.readFileSync(path.join(dir, 'expected.result.json'), 'utf8')), '');
      f.expect(json !== null && !differs, `in place: the page's JSON is the program's (differs at ${differs})`);
      f.expect(answerLine && state.summary.includes(`${answerLine} (the tap in place)`) &&
               params.get('inSitu') === '1' && params.get('toroidHeight') === '4' && params.get('groundHeight') === '30',
      `in place: ${JSON.stringify({ answerLine, ...state })}`);
      f.expect(state.answers === fs.readFileSync(path.join(dir, 'stdin'), 'latin1'),
        `answers file offered: ${JSON.stringify(state.answers)}`);
      // The answers file opened on a fresh page fills the shape and answers.
      const fresh = await openPage(browser, url, logged);
      const file = path.join(fs.mkdtempSync(path.join(require('os').tmpdir(), 'answers-')), 'coil.answers');
      fs.writeFileSync(file, `${state.answers.replace(/\n/g, '\r\n')}\r\n`);
      const input = await fresh.$('#f-answersFile');
      await input.uploadFile(file);
      await fresh.waitForFunction(() => document.querySelector('#f-secondaryTurns').value !== '');
      const filled = await fresh.evaluate((n) => [document.querySelector('#f-coilType').value,
        ...n.map((name) => document.querySelector(`#f-${name}`).value)], names);
      f.expect(JSON.stringify(filled) === JSON.stringify([shape, ...names.map((n) => design[n])]),
        `answers file opened: ${JSON.stringify(filled)}`);
      await fresh.close();
      await page.close();
    }

    // Millimetres: the design typed in millimetres gives the results file of
    // the same design typed in the inches shown beside the fields, the link
    // holds those inches; a wire chosen by gauge in millimetres is the
    // gauge's diameter in inches.
    {
      const page = await openPage(browser, url, logged);
      const millimetres = { ...SPIRAL, primaryInnerDiameter: '152.4', primaryOuterDiameter: '508',
        primaryWireDiameter: '6.35', secondaryDiameter: '114.3', secondaryHeight: '500', secondaryWireDiameter: '0.45',
        firstElevation: '-10', lastElevation: '254' };
      await setForm(page, { lengthUnit: 'mm', ...millimetres });
      await compute(page);
      const inMm = await page.evaluate(() => ({
        file: document.querySelector('#results-file').textContent,
        shown: Object.fromEntries([...document.querySelectorAll('.converted')].filter((c) => c.textContent)
          .map((c) => [c.id.slice(2), c.textContent])),
        address: location.search,
        units: document.querySelector('#f-primaryWireDiameter').closest('.entry').querySelector('.unit').textContent,
      }));
      const inches = Object.fromEntries([...new URLSearchParams(inMm.address)]);
      await fresh(page, url);
      await setForm(page, inches);
      await compute(page);
      const inIn = await page.$eval('#results-file', (e) => e.textContent);
      f.expect(inMm.file !== '' && inMm.file === inIn && inches.primaryWireDiameter === '0.25' &&
               inMm.shown.primaryWireDiameter === '= 0.2500 in' && inMm.units === 'mm' &&
               Object.keys(inMm.shown).length === 8,
      `millimetres: ${JSON.stringify({ same: inMm.file === inIn, inches, shown: inMm.shown, units: inMm.units })}`);
      // The gauge's diameter in inches, and in millimetres: the same
      // 32-bit value reaches the program.
      await page.select('#g-secondaryWireDiameter', '24');
      const inInches = await page.$eval('#f-secondaryWireDiameter', (e) => e.value);
      await setForm(page, { lengthUnit: 'mm' });
      await page.select('#g-secondaryWireDiameter', '24');
      const gauge = await page.evaluate(() => ({
        typed: document.querySelector('#f-secondaryWireDiameter').value,
        shown: document.querySelector('#c-secondaryWireDiameter').textContent,
        link: new URLSearchParams(location.search).get('secondaryWireDiameter'),
      }));
      f.expect(Math.fround(Number(gauge.link)) === Math.fround(Number(inInches)) && /^0\.020/.test(inInches) &&
               gauge.shown === '= 0.0201 in' && /^0\.51/.test(gauge.typed),
      `gauge 24: ${inInches} in, in millimetres ${JSON.stringify(gauge)}`);
      await page.close();
    }

    // The printed sheet: design, summary, key figures, plot and both tables
    // on one A4 page, with no form, no buttons and no long texts.
    {
      const page = await openPage(browser, link(url, SPIRAL), logged);
      await waitForOutcome(page);
      await page.emulateMediaType('print');
      const shown = await page.evaluate(() => Object.fromEntries(['form', '#downloads', '#results-file', '#console',
        '#run-design', '#key-figures', '#plot svg', '#tables', 'button'].map((s) => {
        const el = document.querySelector(s);
        return [s, el !== null && el.getClientRects().length > 0];
      })));
      const pdf = Buffer.from(await page.pdf({ format: 'A4' }));
      const pages = (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
      f.expect(pages === 1 && !shown.form && !shown['#downloads'] && !shown['#results-file'] && !shown['#console'] &&
               !shown.button && shown['#run-design'] && shown['#key-figures'] && shown['#plot svg'] && shown['#tables'],
      `print: ${pages} A4 pages, shown ${JSON.stringify(shown)}`);
      await page.close();
    }

    // A phone: no sideways scrolling of the page, the plot's text at 11 CSS
    // pixels or more.
    {
      const page = await openPage(browser, url, logged);
      await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
      await page.goto(link(url, { ...SPIRAL, targetK: '0.1' }), { waitUntil: 'load' });
      await waitForOutcome(page);
      const state = await page.evaluate(() => {
        const svg = document.querySelector('#plot svg');
        const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
        const sizes = [...svg.querySelectorAll('text')].map((t) => parseFloat(getComputedStyle(t).fontSize) * scale);
        return { scrollWidth: document.documentElement.scrollWidth, width: innerWidth, smallest: Math.min(...sizes) };
      });
      f.expect(state.scrollWidth <= state.width && state.smallest >= 11, `phone: ${JSON.stringify(state)}`);
      await page.close();
    }

    // The keyboard alone: Tab to the shape, type the answers field after
    // field, Enter computes; the focus lands on the summary, and the next
    // Tab reaches the downloads.
    {
      const page = await openPage(browser, url, logged);
      await page.keyboard.press('Tab');
      for (let i = 0; i < 5 && await page.evaluate(() => document.activeElement.id) !== 'f-coilType'; i++) {
        await page.keyboard.press('Tab');
      }
      await page.keyboard.type('3');
      await page.keyboard.press('Tab');  // the length unit
      const order = ['primaryInnerDiameter', 'primaryOuterDiameter', 'primaryTurns', 'primaryWireDiameter',
        'secondaryDiameter', 'secondaryHeight', 'secondaryTurns', 'secondaryWireDiameter', 'firstElevation', 'lastElevation'];
      const reached = [];
      for (const name of order) {
        await page.keyboard.press('Tab');
        // A wire's gauge choice stands between its field and the next.
        if (await page.evaluate(() => document.activeElement.classList.contains('gauge'))) await page.keyboard.press('Tab');
        reached.push(await page.evaluate(() => document.activeElement.name));
        await page.keyboard.type(SPIRAL[name]);
      }
      await page.keyboard.press('Enter');
      await waitForOutcome(page);
      const after = await page.evaluate(() => ({ focused: document.activeElement.id, file: document.querySelector('#results-file').textContent }));
      await page.keyboard.press('Tab');
      const next = await page.evaluate(() => document.activeElement.dataset.kind || document.activeElement.id);
      f.expect(reached.join() === order.join() && after.focused === 'run-summary' && after.file === workedExample &&
               next === 'Results file',
      `keyboard: reached ${reached}, focus ${after.focused} then ${next}, file ${after.file === workedExample ? 'the same' : 'differs'}`);
      await page.close();
    }

    // Two runs compared: both kept with their links, both K curves in one
    // plot with a legend; a pinned run outlives five newer ones.
    {
      const page = await openPage(browser, link(url, SPIRAL), logged);
      await waitForOutcome(page);
      await typeAndLeave(page, 'primaryTurns', '12');
      await compute(page);
      const two = await page.evaluate(() => ({
        hidden: document.querySelector('#compare').hidden,
        runs: [...document.querySelectorAll('#compare-list li')].map((li) => li.querySelector('a').getAttribute('href')),
        curves: document.querySelectorAll('#compare-plot polyline').length,
        legend: [...document.querySelectorAll('#compare-plot text')].map((t) => t.textContent).filter((t) => /^Run \d/.test(t)),
      }));
      f.expect(!two.hidden && two.runs.length === 2 && new URLSearchParams(two.runs[0]).get('primaryTurns') === '8' &&
               new URLSearchParams(two.runs[1]).get('primaryTurns') === '12' && two.curves === 2 && two.legend.length === 2,
      `comparison of two runs: ${JSON.stringify(two)}`);
      await page.click('#compare-list li:first-child button.pin');
      for (const turns of ['9', '10', '11', '13', '14']) {
        await setForm(page, { primaryTurns: turns });
        await compute(page);
      }
      const kept = await page.evaluate(() => [...document.querySelectorAll('#compare-list li label')].map((l) => l.textContent));
      f.expect(kept.length === 5 && /^Run 1:/.test(kept[0]) && /^Run 7:/.test(kept[4]), `pinned run: kept ${JSON.stringify(kept)}`);
      await page.close();
    }
  } finally {
    await close();
    server.close();
  }
  f.finish(logged);
}

main().catch((e) => { console.error(e); process.exit(2); });
