// The results as a coil builder reads, prints and compares them, in a real
// (headless) Chromium: a design typed in millimetres shows its lengths in
// millimetres beside the inches (hints, summary, tables, wire lengths), says
// when the step does not reach the last elevation typed, and names each
// wire's gauge; the printed sheet carries the date and the design's link and
// leaves no heading at the foot of a page; compared runs are named by what
// differs between them, with their key figures side by side and round ticks;
// the form before a shape is chosen, a run without messages and a phone's
// plot say what they hold; the coil fired shows its summary lines, plot and
// download.
//
//   node --no-experimental-fetch page_results_in_browser.js --site DIR [--browser PATH]

'use strict';
const { serve, launch, options, Failures, openPage, waitForOutcome } = require('./browser.js');

// The worked example of the README, a flat spiral, and the same typed in
// millimetres (10 in of elevation is 254 mm).
const SPIRAL = {
  coilType: '3', primaryInnerDiameter: '6', primaryOuterDiameter: '20', primaryTurns: '8',
  primaryWireDiameter: '0.25', secondaryDiameter: '4.5', secondaryHeight: '20', secondaryTurns: '200',
  secondaryWireDiameter: '0.0179', firstElevation: '0', lastElevation: '10',
};
const SPIRAL_MM = { ...SPIRAL, lengthUnit: 'mm', primaryInnerDiameter: '152.4', primaryOuterDiameter: '508',
  primaryWireDiameter: '6.35', secondaryDiameter: '114.3', secondaryHeight: '508', secondaryWireDiameter: '0.45466',
  lastElevation: '254' };
// Every block the page can show: the tuning, the second opinion, a target,
// the toroid table and the quarter wavelength, over a longer sweep.
const EVERYTHING = { ...SPIRAL, lastElevation: '15', toroidOutsideDiameter: '24', toroidTubeDiameter: '6',
  tankCapacitance: '2.2', secondOpinion: '1', targetK: '0.1', toroidTableSwitch: '1', lambdaSwitch: '1' };

const link = (url, values) => `${url}index.html?${new URLSearchParams(values)}`;

async function setForm(page, values) {
  await page.evaluate((v) => {
    const set = (name, value) => {
      const el = document.querySelector(`#f-${name}`);
      if (el.type === 'checkbox') el.checked = value === '1';
      else el.value = value;
      el.dispatchEvent(new Event(el.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
    };
    for (const first of ['coilType', 'lengthUnit']) if (v[first] !== undefined) set(first, v[first]);
    for (const [name, value] of Object.entries(v)) if (name !== 'coilType' && name !== 'lengthUnit') set(name, value);
  }, values);
}

async function compute(page) {
  await page.click('#compute');
  await waitForOutcome(page);
}

// What the results show: the summary, the key figures, the first table's
// head and second row, the messages.
async function shownResults(page) {
  return page.evaluate(() => {
    const first = document.querySelector('#tables table');
    return {
      summary: document.querySelector('#run-summary').innerText,
      figures: Object.fromEntries([...document.querySelectorAll('#key-figures dt')]
        .map((dt) => [dt.textContent, dt.nextElementSibling.textContent])),
      head: [...first.querySelectorAll('thead th')].map((th) => th.textContent),
      row: [...first.querySelectorAll('tbody tr')[1].children].map((c) => c.textContent),
      hint: document.querySelector('#h-primaryInnerDiameter').textContent,
      messages: [...document.querySelectorAll('#run-messages li')].map((li) => li.textContent),
      none: !document.querySelector('#no-messages').hidden,
      json: document.querySelector('#downloads a[data-kind="JSON"]').href,
    };
  });
}

// The print layout cut into pages of `height` CSS pixels, as the printer
// cuts it: the page's content set in columns of one page each (columns
// break as pages do, by the same break rules). Returns the headings (and
// table captions) whose content does not start on their page.
async function headingsLeftAtFoot(page, width, height) {
  return page.evaluate((w, h) => {
    let sheet = document.querySelector('#test-sheet');
    if (!sheet) {
      sheet = document.createElement('div');
      sheet.id = 'test-sheet';
      sheet.append(...document.body.children);
      document.body.append(sheet);
    }
    Object.assign(sheet.style, { width: `${w}px`, height: `${h}px`, columnWidth: `${w}px`, columnGap: '0px',
      columnFill: 'auto' });
    const origin = sheet.getBoundingClientRect().left;
    const pageOf = (rect) => Math.floor((rect.left - origin + 1) / w);
    const visible = (el) => el.getClientRects().length > 0 && el.getBoundingClientRect().height > 0;
    const left = [];
    for (const heading of sheet.querySelectorAll('h1, h2, h3, caption')) {
      if (!visible(heading)) continue;
      let next;
      if (heading.tagName === 'CAPTION') {
        next = heading.parentElement.querySelector('tr');
      } else {
        next = heading.nextElementSibling;
        while (next && !visible(next)) next = next.nextElementSibling;
      }
      if (!next) continue;
      const own = [...heading.getClientRects()].pop();
      const after = next.getClientRects()[0];
      if (pageOf(after) > pageOf(own)) left.push(`${heading.textContent.trim()} (page height ${h})`);
    }
    return left;
  }, width, height);
}

async function main() {
  const opt = options(process.argv);
  const { server, url } = await serve(opt.site);
  const { browser, close } = await launch(opt.browser);
  const f = new Failures();
  const logged = [];
  try {
    // Before a shape is chosen each coil's box says what comes there; the
    // Elevations legend stays on one line, within its border, on a phone.
    {
      const page = await openPage(browser, url, logged);
      // (A phone's viewport reloads the page.)
      await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForSelector('body[data-ready="true"]');
      const state = () => page.evaluate(() => Object.fromEntries(['primary', 'secondary', 'elevation'].map((g) => {
        const box = document.querySelector(`#group-${g}`);
        const note = box.querySelector('.before-shape');
        const fields = [...box.querySelectorAll('.field')].filter((r) => !r.hidden).length;
        return [g, { note: !note.hidden && note.textContent.length > 0, fields }];
      })));
      const before = await state();
      await setForm(page, { coilType: '3' });
      const after = await state();
      const legend = await page.$eval('#group-elevation legend', (l) => ({
        height: l.getBoundingClientRect().height, line: parseFloat(getComputedStyle(l).lineHeight) || 20,
        text: l.textContent }));
      f.expect(Object.values(before).every((g) => g.note && g.fields === 0) &&
               Object.values(after).every((g) => !g.note && g.fields > 0),
      `before a shape: ${JSON.stringify(before)}, after: ${JSON.stringify(after)}`);
      f.expect(legend.height < 1.5 * legend.line, `Elevations legend on a phone: ${JSON.stringify(legend)}`);
      await page.close();
    }

    // Millimetres: the hints ask for millimetres, the summary's and the
    // table's elevations and the wire lengths stand in millimetres and
    // metres beside the inches, each wire's gauge is named; a last
    // elevation the step does not reach is said. In inches, inches alone.
    {
      const page = await openPage(browser, url, logged);
      await setForm(page, SPIRAL_MM);
      await compute(page);
      const mm = await shownResults(page);
      const json = await page.evaluate(async (href) => (await fetch(href)).json(), mm.json);
      const gauge = json.first_pass.secondary_wire_gauge_awg;
      f.expect(/in millimetres/.test(mm.hint) && !/inches/.test(mm.hint), `hint in millimetres: ${mm.hint}`);
      f.expect(mm.summary.includes('K = 0.1356 at 0.000 in (0.00 mm), K = 0.0193 at 10.000 in (254.00 mm)') &&
               !/does not reach/.test(mm.summary), `summary in millimetres: ${JSON.stringify(mm.summary)}`);
      f.expect(JSON.stringify(mm.head) === JSON.stringify(['Position (in)', 'Position (mm)', 'M (µH)', 'K']) &&
               mm.row[0] === '0.500' && mm.row[1] === '12.70', `table in millimetres: ${mm.head} / ${mm.row}`);
      const wire = mm.figures['Primary wire length (ft)'] || '';
      const feet = Number(wire.split(' ')[0]);
      f.expect(new RegExp(`^${feet.toFixed(2)} \\(${(feet * 0.3048).toFixed(2)} m\\)$`).test(wire) &&
               mm.figures['Secondary wire, nearest gauge'] === `AWG ${gauge}` &&
               /^AWG \d+$/.test(mm.figures['Primary wire, nearest gauge'] || ''),
      `figures in millimetres: ${JSON.stringify(mm.figures)}`);

      await setForm(page, { lastElevation: '250' });
      await compute(page);
      const short = await shownResults(page);
      f.expect(short.summary.includes('The step of 0.500 in does not reach the last elevation typed, 9.843 in (250.00 mm): the sweep ends at 9.500 in (241.30 mm).'),
        `step short of the last elevation: ${JSON.stringify(short.summary)}`);

      await page.goto(link(url, SPIRAL), { waitUntil: 'load' });
      await waitForOutcome(page);
      const inches = await shownResults(page);
      f.expect(!/mm|\(m\)| m\)/.test(inches.summary + inches.head.join() + Object.values(inches.figures).join()) &&
               inches.head.length === 3 && /in inches/.test(inches.hint),
      `inches alone: ${JSON.stringify(inches)}`);
      // The worked example raises no range message: the list says so.
      f.expect(inches.messages.length === 0 && inches.none, `no messages: ${JSON.stringify(inches.messages)}`);
      await page.close();
    }

    // Print: the sheet carries the date and the design's link; cut into A4
    // pages (and pages of many other heights, so that the cuts fall
    // everywhere among the blocks), no heading or caption is left at the
    // foot of a page without its content.
    // The coil fired from a link: the summary's bang and burst lines, the
    // firing's plot drawn with its four panels, the console's block and the
    // firing's SVG among the downloads; without the firing no plot shows.
    {
      const page = await openPage(browser, link(url, { ...SPIRAL, toroidOutsideDiameter: '24',
        toroidTubeDiameter: '6', tankCapacitance: '2.2', tankVoltage: '15', driveBus: '300',
        driveOnTime: '100' }), logged);
      await waitForOutcome(page);
      const fired = await page.evaluate(() => ({
        summary: document.querySelector('#run-summary').textContent,
        shown: !document.querySelector('#firing-plot-box').hidden,
        panels: document.querySelectorAll('#firing-plot g.panel').length,
        console: document.querySelector('#console').textContent.includes('Firing: the coupled pair at the tap'),
        download: [...document.querySelectorAll('#downloads a')].some((a) => a.download.endsWith('-firing.svg')),
      }));
      f.expect(fired.summary.includes('Bang at') && fired.summary.includes('Drive at') && fired.shown &&
               fired.panels === 4 && fired.console && fired.download, `firing: ${JSON.stringify(fired)}`);
      await setForm(page, { tankVoltage: '', driveBus: '', driveOnTime: '' });
      await compute(page);
      const plain = await page.$eval('#firing-plot-box', (b) => b.hidden);
      f.expect(plain, 'the firing plot stays hidden without a firing');
      await page.close();
    }
    {
      const page = await openPage(browser, link(url, EVERYTHING), logged);
      await waitForOutcome(page);
      const onScreen = await page.$eval('#print-stamp', (p) => p.getClientRects().length > 0);
      await page.emulateMediaType('print');
      const stamp = await page.$eval('#print-stamp', (p) => ({ shown: p.getClientRects().length > 0, text: p.textContent }));
      const address = new URL(stamp.text.slice(stamp.text.indexOf('http')));
      const year = String(new Date().getFullYear());
      f.expect(!onScreen && stamp.shown && stamp.text.includes(year) &&
               address.searchParams.get('tankCapacitance') === '2.2' && address.searchParams.get('lambdaSwitch') === '1',
      `print stamp: ${JSON.stringify({ onScreen, ...stamp })}`);
      // A4 less the sheet's 12 mm margins, in CSS pixels.
      const mm = 96 / 25.4;
      const width = Math.floor((210 - 24) * mm);
      await page.setViewport({ width, height: 1000 });
      const left = [];
      for (let height = 300; height <= 1100; height += 23) left.push(...await headingsLeftAtFoot(page, width, height));
      left.push(...await headingsLeftAtFoot(page, width, Math.floor((297 - 24) * mm)));
      f.expect(left.length === 0, `headings at the foot of a page: ${JSON.stringify(left)}`);
      await page.close();
    }

    // Compare: three runs, two differing in the primary's turns and one in
    // its wire too; each named by what differs, the key figures of each in
    // one table (Lp as its JSON has it), the plot's ticks round.
    {
      const page = await openPage(browser, link(url, SPIRAL), logged);
      await waitForOutcome(page);
      const lps = [];
      const lpOf = async () => page.evaluate(async () => {
        const a = document.querySelector('#downloads a[data-kind="JSON"]');
        return (await (await fetch(a.href)).json()).first_pass.lp_uH;
      });
      lps.push(await lpOf());
      for (const change of [{ primaryTurns: '12' }, { primaryTurns: '12', primaryWireDiameter: '0.3' }]) {
        await setForm(page, change);
        await compute(page);
        lps.push(await lpOf());
      }
      const shown = await page.evaluate(() => ({
        labels: [...document.querySelectorAll('#compare-list li label')].map((l) => l.textContent),
        rows: [...document.querySelectorAll('#compare-figures tbody tr')].map((tr) => [...tr.children].map((c) => c.textContent)),
        x: [...document.querySelectorAll('#compare-plot text.tick-x')].map((t) => t.textContent),
        y: [...document.querySelectorAll('#compare-plot text.tick-y')].map((t) => t.textContent),
      }));
      const expected = [
        'Run 1: Primary turns: 8 turns; Primary wire diameter: 0.25 inches',
        'Run 2: Primary turns: 12 turns; Primary wire diameter: 0.25 inches',
        'Run 3: Primary turns: 12 turns; Primary wire diameter: 0.3 inches',
      ];
      f.expect(JSON.stringify(shown.labels) === JSON.stringify(expected), `compare labels: ${JSON.stringify(shown.labels)}`);
      f.expect(shown.rows.length === 3 && shown.rows.every((r, i) => r[0] === `Run ${i + 1}` && r[1] === lps[i].toFixed(2)) &&
               shown.rows[0][2].startsWith('0.1356 at 0.000 in'),
      `compare figures: ${JSON.stringify(shown.rows)} for Lp ${lps}`);
      // Round: every step between ticks is 1, 2 or 5 times a power of ten,
      // the same along an axis, and each tick a whole multiple of it.
      const round = (ticks) => {
        const v = ticks.map(Number);
        const step = v[1] - v[0];
        const mantissa = step / 10 ** Math.floor(Math.log10(step) + 1e-9);
        return v.length >= 3 && [1, 2, 5].some((m) => Math.abs(mantissa - m) < 1e-6) &&
          v.every((t, i) => Math.abs(t - (v[0] + i * step)) < step * 1e-6 && Math.abs(t / step - Math.round(t / step)) < 1e-6);
      };
      f.expect(round(shown.x) && round(shown.y), `compare ticks: x ${shown.x}, y ${shown.y}`);
      await page.close();
    }

    // A phone: the plot wider than the screen says it scrolls; on a wide
    // screen it does not.
    {
      const page = await openPage(browser, url, logged);
      const cue = async (width) => {
        await page.setViewport({ width, height: 844 });
        await page.goto(link(url, SPIRAL), { waitUntil: 'load' });
        await waitForOutcome(page);
        await page.waitForFunction(() => true, { polling: 'raf' });
        return page.$eval('#plot-scroll-cue', (c) => !c.hidden && c.getClientRects().length > 0);
      };
      const phone = await cue(390);
      const wide = await cue(1280);
      f.expect(phone && !wide, `scroll cue: on a phone ${phone}, on a wide screen ${wide}`);
      await page.close();
    }
  } finally {
    await close();
    server.close();
  }
  f.finish(logged);
}

main().catch((e) => { console.error(e); process.exit(2); });
