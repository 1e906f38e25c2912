// The design form: the dialogue's questions as fields, the four settings of
// tavro.ini, and the link that holds them. Every field is described once, in
// the tables below; the form, the link and the checks all come from them.
'use strict';

// The primary's shapes, as the dialogue numbers them.
const SHAPES = [
  { value: '3', label: 'Flat spiral (pancake)' },
  { value: '2', label: 'Inverted cone (saucer)' },
  { value: '1', label: 'Solenoid' },
];

// Each answer field: its name (the dialogue's, and the link's parameter),
// its unit, and by shape the label and the dialogue's question as its hint.
const ANSWER_FIELDS = [
  { name: 'primaryInnerDiameter', unit: 'inches', group: 'primary', by: {
    1: ['Diameter', 'Specify primary coil diameter in inches'],
    2: ['Inner diameter', 'Specify inner primary diameter in inches'],
    3: ['Inner diameter', 'Specify inner primary diameter in inches'] } },
  { name: 'primaryOuterDiameter', unit: 'inches', group: 'primary', by: {
    2: ['Outer diameter', 'Specify outer primary diameter in inches'],
    3: ['Outer diameter', 'Specify outer primary diameter in inches'] } },
  { name: 'primaryHeight', unit: 'inches', group: 'primary', by: {
    1: ['Height', 'Specify primary coil height in inches'],
    2: ['Outer turn height', 'Specify outer turn height in inches'] } },
  { name: 'primaryTurns', unit: 'turns', group: 'primary',
    all: ['Turns', 'Specify number of primary coil turns of wire'] },
  { name: 'primaryWireDiameter', unit: 'inches', group: 'primary',
    all: ['Wire diameter', 'Specify primary coil wire diameter in inches'] },
  { name: 'secondaryDiameter', unit: 'inches', group: 'secondary',
    all: ['Diameter', 'Specify diameter of solenoidal secondary coil in inches'] },
  { name: 'secondaryHeight', unit: 'inches', group: 'secondary',
    all: ['Height', 'Specify secondary height in inches'] },
  { name: 'secondaryTurns', unit: 'turns', group: 'secondary',
    all: ['Turns', 'Specify number of turns of wire in secondary coil'] },
  { name: 'secondaryWireDiameter', unit: 'inches', group: 'secondary',
    all: ['Wire diameter', 'Specify secondary coil wire diameter in inches'] },
  { name: 'firstElevation', unit: 'inches', group: 'elevation',
    all: ['First elevation', 'Specify elevation in inches for first iteration. A negative value ' +
          'means the bottom wire of the secondary is below the bottom wire of the primary'] },
  { name: 'lastElevation', unit: 'inches', group: 'elevation',
    all: ['Last elevation', 'Specify elevation in inches for last iteration. A positive value ' +
          'means that the bottom wire of the secondary is above the bottom wire of the primary coil'] },
];

// The order in which the dialogue asks a shape's primary questions; the
// secondary and the elevations follow for every shape.
const PRIMARY_ORDER = {
  1: ['primaryInnerDiameter', 'primaryHeight', 'primaryTurns'],
  2: ['primaryInnerDiameter', 'primaryOuterDiameter', 'primaryTurns', 'primaryHeight'],
  3: ['primaryInnerDiameter', 'primaryOuterDiameter', 'primaryTurns'],
};
const COMMON_ORDER = ['primaryWireDiameter', 'secondaryDiameter', 'secondaryHeight',
  'secondaryTurns', 'secondaryWireDiameter', 'firstElevation', 'lastElevation'];

// The settings of tavro.ini, each a plain number with its built-in value.
const SETTING_FIELDS = [
  { name: 'elevationStep', unit: 'inches', builtIn: '0.5', label: 'Elevation step',
    hint: 'Distance between successive elevations of the sweep' },
  { name: 'maxTopCapacitance', unit: 'pF', builtIn: '35.0', label: 'Largest top capacitance',
    hint: 'The largest of the eight added top-terminal capacitances of the operating table' },
  { name: 'toroidTableSwitch', unit: '', builtIn: '0', label: 'Toroid table switch',
    hint: '1: append the toroid capacitance table to the results file' },
  { name: 'lambdaSwitch', unit: '', builtIn: '0', label: 'Lambda switch',
    hint: '1: show the quarter-wavelength line and row' },
];

// The second opinion's one value beside its check box (--former-permittivity).
const PERMITTIVITY_FIELD = { name: 'formerPermittivity', unit: '', builtIn: '1',
  label: 'Permittivity of a solid former',
  hint: "Relative permittivity of the secondary's former, 1 to 100, for Knight's formula " +
        '(1: air or a thin-walled tube)' };

const DEFAULT_RESULTS_NAME = 'result.dat';

function fieldsOfShape(shape) {
  return PRIMARY_ORDER[shape] ? PRIMARY_ORDER[shape].concat(COMMON_ORDER) : [];
}

function labelAndHint(field, shape) {
  return field.all || (field.by && field.by[shape]) || null;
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
  line.append(input, unitText);
  row.append(label, line, hint, message);
  container.append(row);
  return { row, label, input, hint, message };
}

class DesignForm {
  // `form`: the <form>; `onChange` is called after any edit.
  constructor(form, onChange) {
    this.form = form;
    this.onChange = onChange;
    this.fields = {};
    this.touched = new Set();
    this.shapeSelect = form.querySelector('#f-coilType');
    for (const s of SHAPES) {
      const option = document.createElement('option');
      option.value = s.value;
      option.textContent = `${s.value}: ${s.label}`;
      this.shapeSelect.append(option);
    }
    for (const f of ANSWER_FIELDS) {
      this.fields[f.name] = makeField(form.querySelector(`#group-${f.group}`), f.name, f.unit);
    }
    for (const f of SETTING_FIELDS) {
      const made = makeField(form.querySelector('#group-settings'), f.name, f.unit, f.builtIn);
      made.label.textContent = f.label;
      made.hint.textContent = `${f.hint} (built-in: ${f.builtIn})`;
      this.fields[f.name] = made;
    }
    this.secondOpinion = form.querySelector('#f-secondOpinion');
    {
      const f = PERMITTIVITY_FIELD;
      const made = makeField(form.querySelector('#group-second-opinion'), f.name, f.unit, f.builtIn);
      made.label.textContent = f.label;
      made.hint.textContent = `${f.hint} (built-in: ${f.builtIn})`;
      this.fields[f.name] = made;
    }
    this.resultsName = form.querySelector('#f-resultsName');
    this.resultsName.value = DEFAULT_RESULTS_NAME;
    this.shapeSelect.addEventListener('change', () => { this.showShape(); this.onChange('shape'); });
    form.addEventListener('input', () => this.onChange('input'));
    form.addEventListener('focusout', (e) => {
      // A field left empty is not yet answered: it is checked on Compute.
      if (e.target.name && this.fields[e.target.name] && e.target.value.trim() !== '') {
        this.touched.add(e.target.name);
        this.onChange('left');
      }
    });
    this.showShape();
  }

  shape() { return this.shapeSelect.value; }

  // Only the chosen shape's fields, in its dialogue order, with its wording.
  showShape() {
    const shape = this.shape();
    const order = fieldsOfShape(shape);
    for (const f of ANSWER_FIELDS) {
      const made = this.fields[f.name];
      const wording = labelAndHint(f, shape);
      const shown = order.includes(f.name) && wording !== null;
      made.row.hidden = !shown;
      made.input.disabled = !shown;
      if (shown) {
        made.label.textContent = wording[0];
        made.hint.textContent = wording[1];
      }
    }
    // In the document's order too, so that the keyboard follows the dialogue.
    for (const name of order) this.fields[name].row.parentElement.append(this.fields[name].row);
  }

  // The design as texts by name: the shape and that shape's fields only.
  design() {
    const design = { coilType: this.shape() };
    for (const name of fieldsOfShape(this.shape())) design[name] = this.fields[name].input.value;
    return design;
  }

  settings() {
    const settings = {};
    for (const f of SETTING_FIELDS) settings[f.name] = this.fields[f.name].input.value;
    settings.secondOpinion = this.secondOpinion.checked ? '1' : '';
    settings[PERMITTIVITY_FIELD.name] = this.fields[PERMITTIVITY_FIELD.name].input.value;
    return settings;
  }

  name() {
    const name = this.resultsName.value.trim();
    return name === '' ? DEFAULT_RESULTS_NAME : name;
  }

  touchAll() {
    for (const name of ['coilType', ...Object.keys(this.fields)]) this.touched.add(name);
  }

  // Shows each message beside its field (for fields the user has left).
  showMessages(messages) {
    for (const [name, made] of Object.entries(this.fields)) {
      const text = this.touched.has(name) && messages[name] ? messages[name] : '';
      made.message.textContent = text;
      made.input.setAttribute('aria-invalid', text ? 'true' : 'false');
      made.row.classList.toggle('refused', text !== '');
    }
    const shapeMessage = this.form.querySelector('#m-coilType');
    shapeMessage.textContent = this.touched.has('coilType') && messages.coilType ? messages.coilType : '';
  }

  firstRefused(messages) {
    if (messages.coilType) return this.shapeSelect;
    const names = SETTING_FIELDS.map((f) => f.name).concat([PERMITTIVITY_FIELD.name]);
    for (const name of fieldsOfShape(this.shape()).concat(names)) {
      if (messages[name]) return this.fields[name].input;
    }
    return null;
  }

  // The link's query string: the shape, its fields and the settings that
  // differ from their built-in values.
  query() {
    const params = new URLSearchParams();
    const design = this.design();
    for (const [name, value] of Object.entries(design)) if (value !== '') params.set(name, value);
    for (const f of SETTING_FIELDS) {
      const value = this.fields[f.name].input.value;
      if (value !== f.builtIn) params.set(f.name, value);
    }
    if (this.secondOpinion.checked) {
      params.set('secondOpinion', '1');
      const value = this.fields[PERMITTIVITY_FIELD.name].input.value;
      if (value !== PERMITTIVITY_FIELD.builtIn) params.set(PERMITTIVITY_FIELD.name, value);
    }
    return params.toString();
  }

  // Fills the form from a query string; fields of another shape are
  // ignored, a setting left out takes its built-in value. Returns whether the
  // link held a design.
  fillFrom(search) {
    const params = new URLSearchParams(search);
    if (!params.has('coilType')) return false;
    const shape = params.get('coilType');
    this.shapeSelect.value = PRIMARY_ORDER[shape] ? shape : '';
    this.showShape();
    const order = fieldsOfShape(this.shape());
    for (const f of ANSWER_FIELDS) {
      this.fields[f.name].input.value = order.includes(f.name) && params.has(f.name)
        ? params.get(f.name) : '';
    }
    for (const f of SETTING_FIELDS) {
      this.fields[f.name].input.value = params.has(f.name) ? params.get(f.name) : f.builtIn;
    }
    this.secondOpinion.checked = params.get('secondOpinion') === '1';
    const p = PERMITTIVITY_FIELD;
    this.fields[p.name].input.value = params.has(p.name) ? params.get(p.name) : p.builtIn;
    return true;
  }
}

if (typeof module !== 'undefined') module.exports = { DesignForm, fieldsOfShape };
