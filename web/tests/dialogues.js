// Random dialogues for comparing two builds of the program: mostly small coils
// that sum quickly, with odd and refused answers, malformed numbers, defaults
// files good and bad, and now and then a coil large enough that the library
// functions (sin, cos, log, atan, pow) see many different arguments.

'use strict';

class Dialogues {
  constructor(seed) { this.state = seed >>> 0; }

  // mulberry32: small, seedable, the same on every machine.
  random() {
    let t = (this.state = (this.state + 0x6d2b79f5) >>> 0);
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  }
  chance(p) { return this.random() < p; }
  uniform(low, high) { return low + Math.floor(this.random() * (high - low + 1)); }
  pick(list) { return list[this.uniform(0, list.length - 1)]; }
  // A number as a user might type it: a few to many digits, now and then an
  // exponent.
  number(low, high) {
    const x = low + this.random() * (high - low);
    const digits = this.uniform(1, 9);
    if (this.chance(0.1)) return x.toExponential(digits - 1).replace('e+', 'E');
    return String(Number(x.toPrecision(digits)));
  }

  shape() {
    if (this.chance(0.1)) return this.pick(['0', '4', '-1', '2.0', '', ',', '+3', '2 junk']);
    return String(this.uniform(1, 3));
  }
  length() {
    const edges = ['0', '-0', '-4', '1e-30', '1e30', '3e38', '1.5+1', '2D0', '.', '1.5x',
                   '', ',', '/', '2*3', '3*', '  7  rest', '1e', '0.0001'];
    if (this.chance(0.12)) return this.pick(edges);
    return this.number(0.5, 30);
  }
  turns(high, edges) {
    if (this.chance(0.12)) return this.pick(edges);
    return this.number(1, high);
  }
  wire() {
    if (this.chance(0.1)) return this.pick(['0', '-0.1', '5', '30', '']);
    return this.number(0.005, 0.3);
  }
  elevation() {
    if (this.chance(0.08)) return this.pick(['0', '-1e30', '1e30', '-10', '', 'q']);
    return this.number(-6, 6);
  }

  answers() {
    const large = this.chance(0.05);
    const lines = [];
    const tries = this.uniform(1, 2);
    for (let i = 0; i < tries; i++) lines.push(this.shape());
    for (let round = 0; round < 3; round++) {
      for (let i = 0; i < 4; i++) lines.push(this.length());
      lines.push(this.turns(large ? 20 : 8, ['0', '-3', '0.03', '8191', '1e12', '', ',', '0.5']),
                 this.length(), this.wire());
      lines.push(this.length(), this.length(),
                 this.turns(large ? 200 : 20, ['0', '-3', '1e12', '-1e12', '', ',', '0.5']),
                 this.wire());
      lines.push(this.elevation(), this.elevation());
    }
    lines.push('result.dat');
    let text = lines.join('\n') + '\n';
    if (this.chance(0.08)) text = text.slice(0, this.uniform(0, text.length));
    return text;
  }

  settingsFile() {
    if (this.chance(0.3)) return null;
    const steps = ['0.5', '1.0', '2.5', '-0.5', '0', '', 'abc', '1.5+3', '0.25', '0.37'];
    const capacitances = ['35.0', '70.0', '0', '-35.0', '12.5', '35', '1E3', 'x'];
    const switches = ['0', '1', '65537', '-1', '2', 'x', ''];
    let text = [this.pick(steps), this.pick(capacitances), this.pick(switches),
                this.pick(switches)].join('\n') + (this.chance(0.85) ? '\n' : '');
    if (this.chance(0.08)) text = text.slice(0, this.uniform(0, text.length));
    return text;
  }

  next() {
    const answers = this.answers();
    const settingsFile = this.settingsFile();
    const args = this.chance(0.8) ? ['result.dat'] : [];
    const before = settingsFile === null ? [] : [{ name: 'tavro.ini', text: settingsFile }];
    return { args, answers, before };
  }
}

module.exports = { Dialogues };
