// The design form: the dialogue's questions as fields, the four settings of
// tavro.ini, and the link that holds them. Every field is described once, in
// the dialogue's tables, which the core hands over; the form, the link and
// the checks all come from them.
'use strict';

const DEFAULT_RESULTS_NAME = 'result.dat';

// The form's fields come from the core's copy of the dialogue's tables
// (`questions()`): the shapes; every question in the dialogue's order, with
// the shapes that ask it, its label, unit and words; the settings with their
// built-in values; the second opinion's permittivity. An answer asked with
// other words by another shape is one field, under one name.

// A shape's answer fields in its dialogue order.
function fieldsOfShape(table, shape) {
  return table.answers.filter((q) => q.shapes.includes(shape)).map((q) => q.name);
}

// The question that asks field `name` for `shape`, if any.
function questionOf(table, name, shape) {
  return table.answers.find((q) => q.name === name && q.shapes.includes(shape)) || null;
}

// The fieldset of an answer: the primary's, the secondary's or the elevations'.
function groupOf(name) {
  if (name.startsWith('primary')) return 'primary';
  if (name.startsWith('secondary')) return 'secondary';
  return 'elevation';
}

// Builds one labelled text field with its unit, hint and message line.
function makeField(container, name, unit, builtIn) {
  const row = document.createElement('div');
  row.className = 'field';
  row.dataset.name = name;
  const label = document.createElement('label');
  label.htmlFor = `f-${name}`;
  const input = document.createElement('input');
  input.id = `f-${name}`;
  input.name = name;
  input.type = 'text';
  input.inputMode = 'decimal';
  input.autocomplete = 'off';
  input.spellcheck = false;
  if (builtIn !== undefined) input.value = builtIn;
  const unitText = document.createElement('span');
  unitText.className = 'unit';
  unitText.textContent = unit;
  const hint = document.createElement('p');
  hint.className = 'hint';
  hint.id = `h-${name}`;
  const message = document.createElement('p');
  message.className = 'message';
  message.id = `m-${name}`;
  message.setAttribute('role', 'alert');
  input.setAttribute('aria-describedby', `h-${name} m-${name}`);
  const line = document.createElement('div');
  line.className = 'entry';
  // A length typed in millimetres or centimetres: its inches, from the core.
  const converted = document.createElement('p');
  converted.className = 'converted';
  converted.id = `c-${name}`;
  line.append(input, unitText);
  row.append(label, line, converted, hint, message);
  container.append(row);
  return { row, label, input, hint, message, unit, unitText, converted };
}

// A wire's gauge, chosen from the program's gauge model: it fills the
// field with the gauge's diameter in the chosen length unit.
function makeGaugeChoice(made, gauges, unitOf, onChosen) {
  const select = document.createElement('select');
  select.id = `g-${made.input.name}`;
  select.className = 'gauge';
  select.setAttribute('aria-label', 'Wire gauge (AWG)');
  const none = document.createElement('option');
  none.value = '';
  none.textContent = 'AWG';
  select.append(none);
  for (const g of gauges) {
    const option = document.createElement('option');
    option.value = String(g.gauge);
    option.textContent = `AWG ${g.gauge}`;
    select.append(option);
  }
  select.addEventListener('change', () => {
    const g = gauges.find((x) => String(x.gauge) === select.value);
    if (!g) return;
    made.input.value = g[unitOf()];
    onChosen();
  });
  // Typed by hand, the diameter is no longer the gauge's.
  made.input.addEventListener('input', () => { select.value = ''; });
  made.unitText.after(select);
  return select;
}

class DesignForm {
  // `form`: the <form>; `table` the core's `questions()`; `onChange` is
  // called after any edit.
  constructor(form, table, onChange) {
    this.form = form;
    this.table = table;
    this.onChange = onChange;
    this.fields = {};
    this.touched = new Set();
    this.shapeSelect = form.querySelector('#f-coilType');
    for (const s of table.shapes) {
      const option = document.createElement('option');
      option.value = s.value;
      option.textContent = `${s.value}: ${s.label}`;
      this.shapeSelect.append(option);
    }
    this.unitSelect = form.querySelector('#f-lengthUnit');
    for (const u of table.lengthUnits) {
      const option = document.createElement('option');
      option.value = u.value;
      option.textContent = u.label;
      this.unitSelect.append(option);
    }
    this.gauges = {};
    for (const q of table.answers) {
      if (this.fields[q.name]) continue;
      this.fields[q.name] = makeField(form.querySelector(`#group-${groupOf(q.name)}`), q.name, q.unit);
      if (q.name.endsWith('WireDiameter')) {
        this.gauges[q.name] = makeGaugeChoice(this.fields[q.name], table.gauges, () => this.lengthUnit(), () => {
          this.touched.add(q.name);
          this.onChange('left');
        });
      }
    }
    const valued = (group, f) => {
      const made = makeField(form.querySelector(group), f.name, f.unit, f.builtIn);
      made.label.textContent = f.label;
      made.words = f.builtIn === '' ? f.hint : `${f.hint} (built-in: ${f.builtIn})`;
      made.hint.textContent = made.words;
      this.fields[f.name] = made;
    };
    for (const f of table.settings) valued('#group-settings', f);
    this.secondOpinion = form.querySelector('#f-secondOpinion');
    valued('#group-second-opinion', table.permittivity);
    valued('#group-target', table.targetK);
    for (const f of table.tuning) valued('#group-tuning', f);
    for (const f of table.firing) valued('#group-tuning', f);
    this.inSitu = form.querySelector('#f-inSitu');
    for (const f of table.inSitu) valued('#group-in-situ', f);
    // The check boxes; a link's value for one that is neither 1 nor 0 stays
    // as it came, for the core to refuse, until the box is ticked or cleared.
    this.boxes = [this.secondOpinion, this.inSitu];
    this.linkBoxes = {};
    for (const box of this.boxes) {
      box.addEventListener('input', () => { delete this.linkBoxes[box.name]; });
    }
    this.resultsName = form.querySelector('#f-resultsName');
    this.resultsName.value = DEFAULT_RESULTS_NAME;
    this.resultsNameMessage = form.querySelector('#m-resultsName');
    this.shapeSelect.addEventListener('change', () => { this.showShape(); this.onChange('shape'); });
    this.unitSelect.addEventListener('change', () => { this.showUnits(); this.onChange('shape'); });
    form.addEventListener('input', () => this.onChange('input'));
    form.addEventListener('focusout', (e) => {
      // A field left empty is not yet answered: it is checked on Compute.
      // The results file's name is checked on leaving it, empty or not.
      if (e.target !== this.resultsName &&
          !(e.target.name && this.fields[e.target.name] && e.target.value.trim() !== '')) return;
      this.touched.add(e.target.name);
      // Leaving for Compute, the message waits a moment: shown at once it
      // would move the button from under a pointer before the click.
      if (e.relatedTarget && e.relatedTarget.type === 'submit') setTimeout(() => this.onChange('left'), 300);
      else this.onChange('left');
    });
    this.showShape();
  }

  shape() { return this.shapeSelect.value; }

  lengthUnit() { return this.unitSelect.value; }

  // The chosen length unit: {value, label, perInch} of the core's table.
  unitOfLengths() {
    return this.table.lengthUnits.find((u) => u.value === this.lengthUnit()) || this.table.lengthUnits[0];
  }

  // The length fields' unit, as chosen, beside them and in their hints (the
  // dialogue's words ask for inches).
  showUnits() {
    const unit = this.unitOfLengths();
    const label = unit.value === 'in' ? 'inches' : unit.value;
    for (const made of Object.values(this.fields)) {
      if (made.unit !== 'inches' || !this.convertedNames().includes(made.input.name)) continue;
      made.unitText.textContent = label;
      made.hint.textContent = (made.words || '').replace(/\bin inches\b/g, `in ${unit.label}`);
    }
  }

  // Beside each length typed in another unit, its inches (the core's).
  showConverted(fields) {
    for (const [name, made] of Object.entries(this.fields)) {
      made.converted.textContent = fields[name] && fields[name].shown ? fields[name].shown : '';
    }
  }

  answerNames() { return [...new Set(this.table.answers.map((q) => q.name))]; }

  // The fields typed in the chosen length unit: the answers and the toroid's
  // diameters (the settings stay in inches, as in tavro.ini).
  // (the leads stay in inches, as the command line takes them).
  convertedNames() {
    return [...this.answerNames(), ...this.table.tuning.filter((f) => f.name.startsWith('toroid')).map((f) => f.name)];
  }

  // The settings' fields and the options', each with its built-in value.
  valuedFields() {
    return [...this.table.settings, this.table.permittivity, this.table.targetK, ...this.table.tuning,
      ...this.table.firing, ...this.table.inSitu];
  }

  // Only the chosen shape's fields, in its dialogue order, with its wording.
  showShape() {
    const shape = this.shape();
    const order = fieldsOfShape(this.table, shape);
    for (const name of this.answerNames()) {
      const made = this.fields[name];
      const question = questionOf(this.table, name, shape);
      made.row.hidden = question === null;
      made.input.disabled = question === null;
      if (question) {
        made.label.textContent = question.label;
        made.words = question.hint;
      }
    }
    this.showUnits();
    // In the document's order too, so that the keyboard follows the dialogue.
    for (const name of order) this.fields[name].row.parentElement.append(this.fields[name].row);
    // A coil's box before the shape is chosen says what comes there.
    for (const group of ['primary', 'secondary', 'elevation']) {
      this.form.querySelector(`#group-${group} .before-shape`).hidden = shape !== '';
    }
  }

  // The design as texts by name: the shape and that shape's fields only.
  design() {
    const design = { coilType: this.shape(), lengthUnit: this.lengthUnit() };
    for (const name of fieldsOfShape(this.table, this.shape())) design[name] = this.fields[name].input.value;
    return design;
  }

  settings() {
    const settings = { lengthUnit: this.lengthUnit() };
    for (const f of this.valuedFields()) settings[f.name] = this.fields[f.name].input.value;
    for (const box of this.boxes) settings[box.name] = this.boxText(box);
    return settings;
  }

  // A box as the core reads it: '1' ticked, '' cleared, or the link's value.
  boxText(box) {
    if (box.name in this.linkBoxes) return this.linkBoxes[box.name];
    return box.checked ? '1' : '';
  }

  // The results file's name as typed; the core keeps or refuses it.
  name() { return this.resultsName.value; }

  touchAll() {
    for (const name of ['coilType', 'resultsName', ...Object.keys(this.fields), ...this.boxes.map((b) => b.name)]) this.touched.add(name);
  }

  // The design as [label, value, given] triples for the results: the shape,
  // its answers with their units, the settings and options that differ from
  // their built-in values; `given` is what the program is given (a length
  // typed in another unit: its inches), which tells designs apart whatever
  // the unit they were typed in.
  echo(fields = {}) {
    const converted = (name) => fields[name] && fields[name].shown;
    const unitOf = (made) => `${made.unitText.textContent}${converted(made.input.name) ? ` (${converted(made.input.name)})` : ''}`;
    const given = (name, value) => (fields[name] && fields[name].inches !== undefined ? fields[name].inches : value);
    const option = this.shapeSelect.selectedOptions[0];
    const pairs = [['Shape', option ? option.textContent : '', this.shape()]];
    for (const name of fieldsOfShape(this.table, this.shape())) {
      const q = questionOf(this.table, name, this.shape());
      const coil = { primary: 'Primary', secondary: 'Secondary', elevation: '' }[groupOf(name)];
      const value = this.fields[name].input.value.trim();
      pairs.push([coil ? `${coil} ${q.label.toLowerCase()}` : q.label, `${value} ${unitOf(this.fields[name])}`,
        given(name, value)]);
    }
    for (const f of this.valuedFields()) {
      if (f === this.table.permittivity && !this.secondOpinion.checked) continue;
      if (this.table.inSitu.includes(f) && !this.inSitu.checked) continue;
      const value = this.fields[f.name].input.value.trim();
      if (value !== '' && value !== f.builtIn) {
        pairs.push([f.label, `${value} ${unitOf(this.fields[f.name])}`.trim(), given(f.name, value)]);
      }
    }
    return pairs;
  }

  // Shows each message beside its field (for fields the user has left).
  showMessages(messages) {
    for (const [name, made] of Object.entries(this.fields)) {
      const text = this.touched.has(name) && messages[name] ? messages[name] : '';
      made.message.textContent = text;
      made.input.setAttribute('aria-invalid', text ? 'true' : 'false');
      made.row.classList.toggle('refused', text !== '');
    }
    for (const box of this.boxes) {
      const text = this.touched.has(box.name) && messages[box.name] ? messages[box.name] : '';
      this.form.querySelector(`#m-${box.name}`).textContent = text;
      box.setAttribute('aria-invalid', text ? 'true' : 'false');
      box.closest('.field').classList.toggle('refused', text !== '');
    }
    const shapeMessage = this.form.querySelector('#m-coilType');
    shapeMessage.textContent = this.touched.has('coilType') && messages.coilType ? messages.coilType : '';
    const nameText = this.touched.has('resultsName') && messages.resultsName ? messages.resultsName : '';
    this.resultsNameMessage.textContent = nameText;
    this.resultsName.setAttribute('aria-invalid', nameText ? 'true' : 'false');
    this.resultsName.closest('.field').classList.toggle('refused', nameText !== '');
  }

  firstRefused(messages) {
    if (messages.coilType) return this.shapeSelect;
    const names = this.valuedFields().map((f) => f.name);
    for (const name of fieldsOfShape(this.table, this.shape()).concat(names)) {
      if (messages[name]) return this.fields[name].input;
    }
    const box = this.boxes.find((b) => messages[b.name]);
    if (box) return box;
    return messages.resultsName ? this.resultsName : null;
  }

  // The link's query string: the shape, its fields and the settings that
  // differ from their built-in values, lengths in inches (`fields` the
  // core's statuses, with the inches of each length typed in another unit).
  query(fields = {}) {
    const params = new URLSearchParams();
    const inches = (name, value) => (fields[name] && fields[name].inches !== undefined ? fields[name].inches : value);
    const { lengthUnit, ...design } = this.design();
    for (const [name, value] of Object.entries(design)) if (value !== '') params.set(name, inches(name, value));
    const differing = (f) => {
      const value = this.fields[f.name].input.value;
      if (value !== f.builtIn) params.set(f.name, inches(f.name, value));
    };
    for (const f of this.table.settings) differing(f);
    if (this.secondOpinion.checked) {
      params.set('secondOpinion', '1');
      differing(this.table.permittivity);
    } else if (this.boxText(this.secondOpinion) !== '') {
      params.set('secondOpinion', this.boxText(this.secondOpinion));
    }
    for (const f of [this.table.targetK, ...this.table.tuning, ...this.table.firing]) differing(f);
    if (this.inSitu.checked) {
      params.set('inSitu', '1');
      for (const f of this.table.inSitu) differing(f);
    } else if (this.boxText(this.inSitu) !== '') {
      params.set('inSitu', this.boxText(this.inSitu));
    }
    return params.toString();
  }

  // Fills the form's shape and answers from the core's reading of an answers
  // file ({coilType, fields}); the settings and options stay as they are.
  fillFromAnswers(design) {
    this.shapeSelect.value = design.coilType;
    this.unitSelect.value = 'in';  // an answers file holds inches
    this.showShape();
    this.showUnits();
    for (const name of this.answerNames()) {
      const value = design.fields[name];
      this.fields[name].input.value = value === undefined ? '' : value;
    }
    for (const select of Object.values(this.gauges)) select.value = '';
  }

  // Fills the form from a query string; fields of another shape are
  // ignored, a setting left out takes its built-in value. Returns whether the
  // link held a design.
  fillFrom(search) {
    const params = new URLSearchParams(search);
    if (!params.has('coilType')) return false;
    const shape = params.get('coilType');
    this.shapeSelect.value = this.table.shapes.some((s) => s.value === shape) ? shape : '';
    this.showShape();
    const order = fieldsOfShape(this.table, this.shape());
    for (const name of this.answerNames()) {
      this.fields[name].input.value = order.includes(name) && params.has(name) ? params.get(name) : '';
    }
    for (const f of this.valuedFields()) {
      this.fields[f.name].input.value = params.has(f.name) ? params.get(f.name) : f.builtIn;
    }
    this.linkBoxes = {};
    for (const box of this.boxes) {
      const value = params.has(box.name) ? params.get(box.name) : '';
      box.checked = value === '1';
      if (!['', '0', '1'].includes(value)) this.linkBoxes[box.name] = value;
    }
    this.unitSelect.value = 'in';  // a link holds inches
    this.showUnits();
    for (const select of Object.values(this.gauges)) select.value = '';
    return true;
  }
}

if (typeof module !== 'undefined') module.exports = { DesignForm, fieldsOfShape };
