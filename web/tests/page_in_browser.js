// The page in a real (headless) Chromium: the reference runs entered through
// the form and opened as links give their results files byte for byte, and
// their figures and tables are the file's; a sweep without a pass shows no
// number for what is unknown; a refused answer shows its message beside its
// field and computes nothing, and so does a results file's name with a folder;
// the second opinion's check box shows its figures; a long run shows its
// progress and can be cancelled; every control is labelled; nothing is
// logged as an error to the browser's console. The workers setting: a link's
// count of workers is used and kept, gives the same results file, and a
// count out of range is refused beside its field.
//
//   node --no-experimental-fetch page_in_browser.js --site DIR --cases DIR
//        [--cases DIR ...] [--browser PATH]

'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, options, Failures, openPage, waitForOutcome } = require('./browser.js');
const { fieldsOfShape: fieldsOfShapeIn } = require('../page/form.js');

// The dialogue's tables, as the page gets them from the core.
let table = null;
const fieldsOfShape = (shape) => fieldsOfShapeIn(table, shape);

const REFERENCE_RUNS = ['spiral-worked-example', 'cone-table-and-lambda',
  'solenoid-descending-prompted-name', 'bad-answer-ends-run'];
const SETTING_NAMES = ['elevationStep', 'maxTopCapacitance', 'toroidTableSwitch', 'lambdaSwitch'];

// A reference run as the page's fields: the answers in dialogue order, the
// settings from its tavro.ini, the results file's name (argument or typed).
function asDesign(dir) {
  const read = (name) => fs.readFileSync(path.join(dir, name), 'latin1');
  const answers = read('stdin').split('\n');
  const design = { coilType: answers[0] };
  const names = fieldsOfShape(design.coilType);
  names.forEach((name, i) => { if (answers[i + 1] !== undefined && answers[i + 1] !== '') design[name] = answers[i + 1]; });
  const args = read('args').split('\n').filter((l) => l !== '');
  const resultsName = args[0] || answers[names.length + 1];
  const settings = {};
  if (fs.existsSync(path.join(dir, 'tavro.ini'))) {
    read('tavro.ini').split('\n').slice(0, 4).forEach((v, i) => { settings[SETTING_NAMES[i]] = v.trim(); });
  }
  const expectedName = `expected.${resultsName}`;
  const expected = fs.existsSync(path.join(dir, expectedName)) ? fs.readFileSync(path.join(dir, expectedName)) : null;
  return { design, settings, resultsName, expected };
}

async function fillForm(page, { design, settings, resultsName }) {
  await page.select('#f-coilType', design.coilType);
  for (const name of fieldsOfShape(design.coilType)) {
    if (design[name] === undefined) continue;
    await page.click(`#f-${name}`, { clickCount: 3 });
    await page.type(`#f-${name}`, design[name]);
  }
  if (Object.keys(settings).length) await page.click('#settings-box > summary');
  for (const [name, value] of Object.entries(settings)) {
    await page.click(`#f-${name}`, { clickCount: 3 });
    await page.type(`#f-${name}`, value);
  }
  await page.click('#f-resultsName', { clickCount: 3 });
  await page.type('#f-resultsName', resultsName);
}

// The results file as the page shows it and as its download link gives it.
async function shownResults(page) {
  return page.evaluate(async () => {
    const link = [...document.querySelectorAll('#downloads a')].find((a) => a.dataset.kind === 'Results file');
    let bytes = null;
    if (link) bytes = Array.from(new Uint8Array(await (await fetch(link.href)).arrayBuffer()));
    const views = {};
    for (const a of document.querySelectorAll('#downloads a')) {
      if (a.dataset.kind !== 'Results file') views[a.dataset.kind] = { name: a.download, text: await (await fetch(a.href)).text() };
    }
    return {
      views,
      rows: document.querySelectorAll('#tables table:first-child tbody tr').length,
      operating: [...document.querySelectorAll('#tables table:last-child tbody tr')]
        .map((tr) => [...tr.cells].map((c) => c.textContent)),
      lp: (() => {
        const dt = [...document.querySelectorAll('#key-figures dt')].find((d) => /Lp/.test(d.textContent));
        return dt ? dt.nextElementSibling.textContent : null;
      })(),
      plot: document.querySelector('#plot svg') !== null,
      text: document.querySelector('#results-file').textContent,
      console: document.querySelector('#console').textContent,
      name: link ? link.download : null,
      bytes,
      messages: Object.fromEntries([...document.querySelectorAll('.message')].map((m) => [m.id.slice(2), m.textContent])),
    };
  });
}

function checkRun(f, label, run, shown, expectedName) {
  if (run.expected) {
    f.expect(shown.text === run.expected.toString('latin1'), `${label}: #results-file differs from the expected file`);
    f.expect(shown.bytes !== null && Buffer.from(shown.bytes).equals(run.expected),
      `${label}: the downloaded results file differs from the expected file`);
    f.expect(shown.name === expectedName, `${label}: download named ${shown.name}, expected ${expectedName}`);
    // The key figures are the JSON document's, with the report's decimals.
    const lp = / Lp = +(\S+)\r\n/.exec(run.expected.toString('latin1'));
    f.expect(lp && shown.lp === Number(lp[1]).toFixed(2), `${label}: Lp shown as ${shown.lp}, the file has ${lp && lp[1]}`);
    // And so are the operating table's: each row the file's numbers.
    const fileRows = run.expected.toString('latin1').split('\r\n')
      .filter((l) => /^ (Fres\(kHz\)|Cpri \(nF\)|Zpri\(ohms\)|Zsec\(ohms\)|Qsec|Rac \(ohms\)|Lambda) +[-.\d]/.test(l))
      .map((l) => l.slice(11).trim().split(/ +/).map(Number));
    const pageRows = shown.operating.map((r) => r.slice(1).map(Number));
    f.expect(fileRows.length >= 6 && JSON.stringify(pageRows) === JSON.stringify(fileRows),
      `${label}: the operating table shows ${JSON.stringify(pageRows)}, the file ${JSON.stringify(fileRows)}`);
    // The data views: one CSV line and one JSON row per M/K row, the plot shown.
    const stem = expectedName.replace(/\.[^.]*$/, '');
    const { JSON: json, CSV: csv, SVG: svg } = shown.views;
    f.expect(csv && csv.name === `${stem}.csv` && csv.text.startsWith('elevation_in,M_uH,K\r\n') &&
             csv.text.split('\r\n').length === shown.rows + 2, `${label}: CSV download ${JSON.stringify(csv)}`);
    let document = null;
    try { document = JSON.parse(json.text); } catch (e) { /* reported below */ }
    f.expect(json && json.name === `${stem}.json` && document !== null &&
             Array.isArray(document.sweep) && document.sweep.length === shown.rows &&
             !('second_opinion' in document),
    `${label}: the JSON download does not parse or lacks the sweep's rows`);
    f.expect(svg && svg.name === `${stem}.svg` && svg.text.includes('<svg') && shown.plot,
      `${label}: no SVG plot shown or downloaded`);
  } else {
    f.expect(shown.text === '' && shown.bytes === null, `${label}: a results file was shown for a refused answer`);
    f.expect(/^Enter the number alone, in inches: 15$/.test(shown.messages.primaryOuterDiameter || ''),
      `${label}: no read message beside the refused field (${JSON.stringify(shown.messages)})`);
  }
}

async function main() {
  const opt = options(process.argv, ['cases']);
  table = (await require(path.resolve(opt.site, 'corvane_core.js'))()).questions();
  const { server, url } = await serve(opt.site);
  const { browser, close } = await launch(opt.browser);
  const f = new Failures();
  const logged = [];
  try {
    for (const name of REFERENCE_RUNS) {
      const dir = opt.cases.map((c) => path.join(c, name)).find((d) => fs.existsSync(d));
      if (!dir) { f.expect(false, `reference run ${name} not found`); continue; }
      const run = asDesign(dir);

      let page = await openPage(browser, url, logged);
      await fillForm(page, run);
      await page.click('#compute');
      await waitForOutcome(page);
      checkRun(f, `${name} through the form`, run, await shownResults(page), run.resultsName);
      await page.close();

      const params = new URLSearchParams({ ...run.design, ...run.settings });
      page = await openPage(browser, `${url}index.html?${params}`, logged);
      await waitForOutcome(page);
      checkRun(f, `${name} through a link`, run, await shownResults(page), 'result.dat');
      const address = await page.evaluate(() => location.search.slice(1));
      f.expect(new URLSearchParams(address).get('coilType') === run.design.coilType,
        `${name}: the address lost the design (${address})`);
      await page.close();
    }

    // Once loaded, the page works without its server: with the server gone,
    // the page opened again from a link still computes the worked example.
    {
      const own = await serve(opt.site);
      const run = asDesign(opt.cases.map((c) => path.join(c, 'spiral-worked-example')).find((d) => fs.existsSync(d)));
      const link = `${own.url}index.html?${new URLSearchParams(run.design)}`;
      const page = await openPage(browser, link, logged);
      await waitForOutcome(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      own.server.close();
      own.server.closeAllConnections();
      await page.goto(link, { waitUntil: 'load' });
      await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
      await waitForOutcome(page);
      const shown = await shownResults(page);
      f.expect(shown.text === run.expected.toString('latin1'), 'offline: the page opened again did not compute the results file');
      await page.close();
    }

    // A refused answer: its message beside its field when the field is left,
    // and Compute computes nothing.
    {
      const page = await openPage(browser, url, logged);
      await page.select('#f-coilType', '3');
      await page.type('#f-primaryInnerDiameter', '6');
      await page.type('#f-primaryOuterDiameter', '5');
      await page.keyboard.press('Tab');
      const message = await page.$eval('#m-primaryOuterDiameter', (m) => m.textContent);
      f.expect(message === 'The outer diameter must be larger than the inner diameter: enter a larger outer diameter.',
        `refused answer: message beside the field was ${JSON.stringify(message)}`);
      await page.click('#compute');
      await waitForOutcome(page);
      const state = await page.evaluate(() => ({
        hidden: document.querySelector('#results').hidden,
        text: document.querySelector('#results-file').textContent,
        focused: document.activeElement.id,
      }));
      f.expect(state.hidden && state.text === '', 'refused answer: something was computed');
      f.expect(state.focused === 'f-primaryOuterDiameter', `refused answer: focus went to ${state.focused}`);
      await page.close();
    }

    // A sweep without a pass (a negative step): no key figures, what is
    // unknown shown as such, never as a number, and the message saying why.
    {
      const run = asDesign(opt.cases.map((c) => path.join(c, 'spiral-worked-example')).find((d) => fs.existsSync(d)));
      const params = new URLSearchParams({ ...run.design, elevationStep: '-0.5' });
      const page = await openPage(browser, `${url}index.html?${params}`, logged);
      await waitForOutcome(page);
      const state = await page.evaluate(() => ({
        figures: document.querySelectorAll('#key-figures dt').length,
        fres: [...document.querySelectorAll('#tables table:last-child tbody tr')][0].textContent,
        messages: document.querySelector('#run-messages').textContent,
        text: document.querySelector('#results').textContent,
      }));
      f.expect(state.figures === 0 && state.fres === 'Fres (kHz)' + 'undefined'.repeat(8) &&
               /No elevation was swept/.test(state.messages) && !/NaN|Infinity/.test(state.text),
      `no pass: ${JSON.stringify({ ...state, text: undefined })}`);
      await page.close();
    }

    // A link with a shape the dialogue does not have asks for the shape.
    {
      const page = await openPage(browser, `${url}index.html?coilType=7&primaryInnerDiameter=6`, logged);
      await waitForOutcome(page);
      const state = await page.evaluate(() => ({
        message: document.querySelector('#m-coilType').textContent,
        hidden: document.querySelector('#results').hidden,
      }));
      f.expect(state.message === "Choose the primary's shape." && state.hidden,
        `unknown shape in a link: ${JSON.stringify(state)}`);
      await page.close();
    }

    // A results file's name that the run could not give its file: refused
    // beside its own field before anything is computed, and the focus there.
    {
      const page = await openPage(browser, url, logged);
      const run = asDesign(opt.cases.map((c) => path.join(c, 'spiral-worked-example')).find((d) => fs.existsSync(d)));
      await fillForm(page, { ...run, resultsName: 'no-such-folder/out.dat' });
      await page.click('#compute');
      await waitForOutcome(page);
      const state = await page.evaluate(() => ({
        hidden: document.querySelector('#results').hidden,
        messages: [...document.querySelectorAll('.message')].filter((m) => m.textContent).map((m) => [m.id, m.textContent]),
        focused: document.activeElement.id,
      }));
      f.expect(state.hidden && state.focused === 'f-resultsName' && state.messages.length === 1 &&
               state.messages[0][0] === 'm-resultsName' && /without a folder/.test(state.messages[0][1]),
      `a name with a folder: ${JSON.stringify(state)}`);
      await page.close();
    }

    // The second opinion: ticked by keyboard, with a former's permittivity, the
    // cone example shows the block the program writes with --second-opinion
    // --former-permittivity=2.5 (second-opinion-cone), and the results file
    // stays the plain run's; a permittivity below 1 is refused beside its field.
    {
      const caseDir = opt.cases.map((c) => path.join(c, 'second-opinion-cone')).find((d) => fs.existsSync(d));
      const answers = fs.readFileSync(path.join(caseDir, '..', '..', '..', 'examples', 'cone.answers'), 'latin1').split('\n');
      const design = { coilType: answers[0] };
      fieldsOfShape(design.coilType).forEach((name, i) => { design[name] = answers[i + 1]; });
      const expectedConsole = fs.readFileSync(path.join(caseDir, 'expected.console'), 'latin1').split('\r\n');
      const from = expectedConsole.findIndex((l) => l.startsWith('Second opinion:'));
      const to = expectedConsole.indexOf('Calculations completed.');
      const block = expectedConsole.slice(from, to).join('\n').trimEnd();

      const page = await openPage(browser, url, logged);
      await fillForm(page, { design, settings: {}, resultsName: 'result.dat' });
      await page.focus('#f-secondOpinion');
      await page.keyboard.press('Space');
      await page.click('#f-formerPermittivity', { clickCount: 3 });
      await page.type('#f-formerPermittivity', '0.5');
      await page.keyboard.press('Tab');
      const refused = await page.$eval('#m-formerPermittivity', (m) => m.textContent);
      f.expect(/from 1 to 100/.test(refused), `second opinion: permittivity 0.5 gave ${JSON.stringify(refused)}`);
      await page.click('#f-formerPermittivity', { clickCount: 3 });
      await page.type('#f-formerPermittivity', '2.5');
      await page.click('#compute');
      await waitForOutcome(page);
      const shown = await page.evaluate(async () => ({
        json: await (async () => {
          const a = [...document.querySelectorAll('#downloads a')].find((x) => x.dataset.kind === 'JSON');
          return a ? (await fetch(a.href)).text() : '{}';
        })(),
        opinion: [...document.querySelectorAll('#second-opinion table')].map((t) =>
          [...t.querySelectorAll('tbody tr')].map((tr) => [...tr.cells].map((c) => c.textContent))),
        hidden: document.querySelector('#second-opinion-box').hidden,
        console: document.querySelector('#console').textContent,
        file: document.querySelector('#results-file').textContent,
        messages: document.querySelector('#run-messages').textContent,
        address: location.search,
      }));
      // The console shows the program's block; the page's tables the same
      // figures, from the JSON document.
      f.expect(shown.console.replace(/\r\n/g, '\n').includes(block),
        `second opinion: the console lacks the block (${JSON.stringify(shown.console.slice(-300))})`);
      const [lpRow, coupling, capacitance] = shown.opinion;
      f.expect(!shown.hidden && shown.opinion.length === 3 &&
               JSON.stringify(lpRow) === JSON.stringify([['Lp (µH)', '75.00', '63.48', '18.16']]) &&
               coupling.length === 9 && coupling[0].join() === '-2.000,371.941,372.327,-0.10,0.2037,0.2217' &&
               capacitance[2].join() === 'Knight, solid former of E 2.50,11.39,4.39,223.7',
      `second opinion: the page shows ${JSON.stringify(shown.opinion).slice(0, 400)}`);
      f.expect(shown.file === fs.readFileSync(path.join(caseDir, 'expected.result.dat'), 'latin1'),
        'second opinion: the results file differs from the plain run\'s');
      f.expect(!/Second opinion/.test(shown.messages), 'second opinion: its block was listed as messages');
      // The JSON download carries it too, the report's Lp with its float digits.
      const opinion = JSON.parse(shown.json).second_opinion;
      f.expect(opinion && opinion.lp.report_uH === 75.002 &&
               opinion.self_capacitance.former_permittivity === 2.5 && opinion.coupling.length === 9,
      `second opinion: the JSON download holds ${JSON.stringify(opinion).slice(0, 200)}`);
      const params = new URLSearchParams(shown.address);
      f.expect(params.get('secondOpinion') === '1' && params.get('formerPermittivity') === '2.5',
        `second opinion: the address lost the choice (${shown.address})`);
      await page.close();
    }

    // A long sweep shows its progress and stops on Cancel; the next run works.
    {
      const page = await openPage(browser, url, logged);
      const design = { coilType: '3', primaryInnerDiameter: '6', primaryOuterDiameter: '30',
        primaryTurns: '30', primaryWireDiameter: '0.25', secondaryDiameter: '6', secondaryHeight: '30',
        secondaryTurns: '4000', secondaryWireDiameter: '0.01', firstElevation: '-20', lastElevation: '20' };
      await fillForm(page, { design, settings: {}, resultsName: 'long.dat' });
      await page.click('#compute');
      await page.waitForFunction(() => document.querySelector('#progress').value > 0, { timeout: 60000 });
      const label = await page.$eval('#progress-label', (l) => l.textContent);
      f.expect(/^Summing mutual inductance: pass \d+ of 81, \d+% done$/.test(label), `progress label ${JSON.stringify(label)}`);
      await page.click('#cancel');
      await waitForOutcome(page);
      const after = await page.evaluate(() => ({
        status: document.querySelector('#page-status').textContent,
        compute: document.querySelector('#compute').disabled,
        hidden: document.querySelector('#results').hidden,
      }));
      f.expect(/Cancelled/.test(after.status) && !after.compute && after.hidden, `cancel: ${JSON.stringify(after)}`);
      await page.click('#f-lastElevation', { clickCount: 3 });
      await page.type('#f-lastElevation', '-20');
      await page.click('#f-secondaryTurns', { clickCount: 3 });
      await page.type('#f-secondaryTurns', '50');
      await page.click('#compute');
      await waitForOutcome(page);
      const again = await page.$eval('#page-status', (s) => s.textContent);
      f.expect(again === 'Calculations completed.', `run after cancel: ${again}`);

      // The keyboard follows the dialogue's order: a cone's turns before its
      // outer turn height.
      await page.select('#f-coilType', '2');
      const order = await page.evaluate(() => [...document.querySelectorAll('#group-primary input:not([disabled])')].map((i) => i.name));
      f.expect(order.join() === 'primaryInnerDiameter,primaryOuterDiameter,primaryTurns,primaryHeight,primaryWireDiameter',
        `cone fields in the order ${order}`);
      await page.select('#f-coilType', '3');

      // Every control has a label and is reachable by keyboard.
      const unlabelled = await page.evaluate(() => [...document.querySelectorAll('input, select, button, textarea')]
        .filter((el) => !el.closest('[hidden]'))
        .filter((el) => (el.labels ? el.labels.length === 0 : true) && el.textContent.trim() === '' && !el.getAttribute('aria-label'))
        .map((el) => el.id || el.outerHTML.slice(0, 60)));
      f.expect(unlabelled.length === 0, `unlabelled controls: ${unlabelled}`);
      const negative = await page.evaluate(() => [...document.querySelectorAll('[tabindex]')]
        .filter((el) => el.tabIndex < 0).map((el) => el.id));
      f.expect(negative.length === 0, `controls taken out of the keyboard order: ${negative}`);
      await page.close();
    }

    // Three workers from a link, then one typed, give the worked example's
    // file; 17 workers are refused.
    {
      const run = asDesign(opt.cases.map((c) => path.join(c, 'spiral-worked-example')).find((d) => fs.existsSync(d)));
      const page = await openPage(browser, `${url}index.html?${new URLSearchParams({ ...run.design, workers: '3' })}`, logged);
      await waitForOutcome(page);
      checkRun(f, 'three workers from a link', run, await shownResults(page), 'result.dat');
      const three = await page.evaluate(() => ({ field: document.querySelector('#f-workers').value, started: runWorkers.workers.length }));
      f.expect(three.field === '3' && three.started === 3, `workers=3 in a link: ${JSON.stringify(three)}`);
      await page.click('#settings-box > summary');
      await page.click('#f-workers', { clickCount: 3 });
      await page.type('#f-workers', '1');
      await page.click('#compute');
      await waitForOutcome(page);
      checkRun(f, 'one worker typed', run, await shownResults(page), 'result.dat');
      const one = await page.evaluate(() => ({ address: location.search, started: runWorkers.workers.length }));
      f.expect(new URLSearchParams(one.address).get('workers') === '1' && one.started === 1,
        `one worker typed: ${JSON.stringify(one)}`);
      await page.click('#f-workers', { clickCount: 3 });
      await page.type('#f-workers', '17');
      await page.keyboard.press('Tab');
      const left = await page.$eval('#m-workers', (m) => m.textContent);
      await page.click('#compute');
      await waitForOutcome(page);
      const refused = await page.evaluate(() => ({
        message: document.querySelector('#m-workers').textContent, focused: document.activeElement.id,
        status: document.querySelector('#page-status').textContent,
      }));
      f.expect(left === refused.message && refused.message === 'Enter a whole number of workers from 1 to 16.' && refused.focused === 'f-workers' &&
               /refused/.test(refused.status), `17 workers: ${JSON.stringify(refused)}`);
      await page.close();
    }
  } finally {
    await close();
    server.close();
  }
  f.finish(logged);
}

main().catch((e) => { console.error(e); process.exit(2); });
