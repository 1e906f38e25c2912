#!/usr/bin/env python3
"""Independent derivation of the stored 32-bit values pinned by rounding_test.cpp.

Python's float is a 64-bit real; f32() rounds a value to the nearest 32-bit
real, as a store does. Every expression is worked in 64-bit, then stored.
Run: python3 rounding_reference.py  (prints each value and its bits, and
the bits a lost rounding would give)."""
import math
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def bits(x):
    return '0x%08X' % struct.unpack('<I', struct.pack('<f', x))[0]


CM_PER_INCH = f32(2.54)
TWO_PI = f32(6.283185)
RAD_PER_DEG = 0.017453293
DEG_PER_TURN = f32(360.0)
INCHES_PER_FOOT = f32(12.0)
PRIMARY_SAGITTA = f32(0.002)
CHORD_GROWTH = f32(1.05)
CAPACITY = 8190


def nearest(x):
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)


def to_cm(inches):
    return f32(inches * CM_PER_INCH)


def to_in(cm):
    return f32(cm / CM_PER_INCH)


def chord(r, f):
    k = 1.0 - f
    return f32(2.0 * math.sqrt(r * r - (k * r) * (k * r)))


def plan_primary(inner_cm, outer_cm, height_cm, turns):
    r_in = f32(inner_cm / 2.0)
    r_out = f32(outer_cm / 2.0)
    extent = f32(r_out - r_in)
    circ = f32(TWO_PI * r_out)
    c = chord(r_out, PRIMARY_SAGITTA)
    while True:
        n = nearest(circ / c)
        deg = f32(DEG_PER_TURN / n)
        count = int(n * turns)
        if count <= CAPACITY:
            break
        c = f32(CHORD_GROWTH * c)
    steps = count - 1.0
    return r_in, f32(extent / steps), f32(height_cm / steps), deg, count


def primary_wire_length(plan, in_double=False):
    r_in, dr, dz, deg, count = plan
    px, py, pz = r_in, 0.0, 0.0
    angle = 0.0
    length = 0.0
    for i in range(1, count + 1):
        angle = f32(angle + deg)
        out = float(i - 1)
        rho = f32(out * dr + r_in)
        rad = angle * RAD_PER_DEG
        x, y, z = math.cos(rad) * rho, math.sin(rad) * rho, out * dz
        dx, dy, dzz = x - px, y - py, z - pz
        piece = f32(math.sqrt(dx * dx + dy * dy + dzz * dzz))
        length = length + piece if in_double else f32(length + piece)
        px, py, pz = x, y, z
    return length if in_double else f32(length)


def solenoid_uH(d_in, h_in, turns, store_henries=True):
    m_per_in = f32(0.0254)
    pi = f32(3.1415927)
    three_pi = f32(9.424778)
    mu0 = f32(1.2566371e-6)
    a = f32((d_in / 2.0) * m_per_in)
    b = f32(h_in * m_per_in)
    n = turns

    def f1(x):
        return f32((x * x * f32(0.017108) + x * f32(0.383901) + 1.0) / (x * f32(0.258952) + 1.0))

    def f2(x):
        return f32((x * x * f32(0.002029) - x * x * x * f32(0.000801)) + x * f32(0.093842))

    if 2.0 * a <= b:
        x = f32((a * a * 4.0) / (b * b))
        bracket = f1(x) - (a * 8.0) / (b * three_pi)
        henries = (a * a * mu0 * n * n * pi / b) * bracket
    else:
        x = f32((b * b) / (a * a * 4.0))
        lam = math.log(a * 8.0 / b)
        henries = ((lam - 0.5) * f1(x) + f2(x)) * mu0 * a * n * n
    stored = f32(henries) if store_henries else henries
    return f32(f32(1000000.0) * stored)


def spiral_uH(d_in, d_out, turns, wire, store_pitch=True):
    n = turns
    r = f32((d_in + d_out) / 4.0)
    c = f32(d_out / 2.0 - d_in / 2.0)
    if f32(0.2) * r > c:
        base = f32(((math.log10(r * 8.0 / c) - f32(0.21710812)) * r * n * n) * f32(0.07353479))
    else:
        base = f32(((r * n) / (r * 8.0 + c * 11.0)) * r * n)
    pitch = f32(c / n) if store_pitch else c / n
    a = f32(math.log10((wire * f32(1.7)) / pitch) * f32(2.3))
    t = f32(((1.0 - f32(2.5) / n) + f32(3.8) / (n * n)) * f32(0.336))
    if turns < 4.0:
        return base
    return f32(base - (a + t) * n * r * f32(0.0319))


def cpri_nF(Ls, Lp, self_pf, ctoroid, store_omega=True):
    ctot = f32(self_pf + ctoroid)
    fres = f32(1.0 / (math.sqrt(Ls * ctot * f32(1e-18)) * TWO_PI) / f32(1000.0))
    omega = f32(fres * f32(6283.185)) if store_omega else fres * f32(6283.185)
    uf = f32((1.0 / (Lp * f32(1e-6))) * (1.0 / omega) * (1.0 / omega) * f32(1e6))
    return f32(f32(1000.0) * uf)


def show(name, value, faulty):
    note = 'differs' if bits(value) != bits(faulty) else 'SAME: fault not shown'
    print('%-44s %-14r %s   (fault: %s, %s)' % (name, value, bits(value), bits(faulty), note))


def cone_uH(d_in, d_out, h, turns, wire):
    l_spiral = spiral_uH(d_in, d_out, turns, wire)
    l_solenoid = solenoid_uH(f32((d_in + d_out) / 2.0), h, turns)
    r_in = f32(d_in / 2.0)
    rise = math.atan(h / (d_out / 2.0 - r_in))
    flat = 1.0 - rise / f32(1.5708)
    return f32(l_spiral * f32(flat) + l_solenoid * f32(1.0 - flat))


def secondary_wire_length(d_cm, h_cm, turns):
    r = f32(d_cm / 2.0)
    c = f32(TWO_PI * r)
    p = f32(h_cm / turns)
    return f32(math.sqrt(c * c + p * p) * turns)


def first_pass(shape, d_in, d_out, h, turns, wire, s_d, s_h, s_turns):
    """What the sweep's first pass stores, from the answers as entered."""
    d_in, d_out, h, turns, wire = f32(d_in), f32(d_out), f32(h), f32(turns), f32(wire)
    s_d, s_h, s_turns = f32(s_d), f32(s_h), f32(s_turns)
    cm = [to_cm(x) for x in (d_in, d_out, h, s_d, s_h)]
    back = [to_in(x) for x in cm]
    plan = plan_primary(cm[0], cm[1], cm[2], turns)
    if shape == 'solenoid':
        lp = solenoid_uH(back[0], back[2], turns)
    elif shape == 'cone':
        lp = cone_uH(d_in, d_out, h, turns, wire)
    else:
        lp = spiral_uH(d_in, d_out, turns, wire)
    return {
        'dimensions': back,
        'Lp': lp,
        'Ls': solenoid_uH(back[3], back[4], s_turns),
        'primaryWireLengthCm': primary_wire_length(plan),
        'secondaryWireLengthCm': secondary_wire_length(cm[3], cm[4], s_turns),
    }


FIRST_PASS_COILS = [
    ('spiral', 6, 20, 0, 13, 0.125, 3.5, 20, 700),
    ('solenoid', 12, 12, 4, 6, 0.25, 4.5, 3.5, 300),
    ('cone', 6, 30, 6, 12, 0.25, 6.5, 26, 1100),
]


if __name__ == '__main__':
    print('-- inch/cm round trips: the first pass reads one, the sweep carries them on')
    for inches in [3.5, 4.5, 20.0, 6.5, 26.0, 12.0]:
        x = f32(inches)
        trips = [x]
        for _ in range(4):
            trips.append(to_in(to_cm(trips[-1])))
        print('%-8r' % inches, ' '.join('%r %s' % (t, bits(t)) for t in trips))

    print('-- solenoid inductance, uH (henries stored as a 32-bit real vs not)')
    for name, d, h, n in [('secondary 3.5 x 14 in, 700 turns', 3.5, 14, 700)]:
        show(name, solenoid_uH(f32(d), f32(h), f32(n)), solenoid_uH(f32(d), f32(h), f32(n), False))

    print('-- Cpri, nF (omega stored vs not); Ls, Lp, self-capacitance as given')
    for Ls, Lp, cs, ct in [(924.72, 21.74, 8.74, 35.0), (2080.61, 13.94, 8.74, 0.0),
                           (2080.61, 13.94, 8.74, 35.0)]:
        if True:
            show('Ls %r Lp %r Cself %r Ctoroid %r' % (Ls, Lp, cs, ct),
                 cpri_nF(f32(Ls), f32(Lp), f32(cs), ct), cpri_nF(f32(Ls), f32(Lp), f32(cs), ct, False))

    print('-- 1,000 passes by 0.1 in from 0: running 32-bit sum vs first + k step')
    step = f32(0.1)
    first, last = 0.0, f32(99.9)
    passes = int(((last + step) - first) / step)
    print('passes', passes)
    e = f32(first)
    rows, direct = [], []
    for k in range(passes):
        rows.append(to_in(to_cm(e)))
        direct.append(to_in(to_cm(f32(first + k * step))))
        e = f32(e + step)
    differ = [k for k in range(passes) if rows[k] != direct[k]]
    print('rows differing from the direct form:', len(differ), 'first', differ[:5])
    for k in [1, 7, 10, 500, passes - 1]:
        print('row %4d  %r %s   direct %r %s' % (k, rows[k], bits(rows[k]), direct[k], bits(direct[k])))

    print('-- first pass of three coils (shape, Din, Dout, H, N, wire, secondary D, H, N)')
    for coil in FIRST_PASS_COILS:
        r = first_pass(*coil)
        print(coil)
        print('   dimensions', ' '.join(bits(x) for x in r['dimensions']))
        for k in ('Lp', 'Ls', 'primaryWireLengthCm', 'secondaryWireLengthCm'):
            print('   %-22s %r %s' % (k, r[k], bits(r[k])))
    print('-- faults in the same first pass')
    for coil in FIRST_PASS_COILS:
        cm = [to_cm(f32(x)) for x in coil[1:4]]
        plan = plan_primary(cm[0], cm[1], cm[2], f32(coil[4]))
        print('   %s primary wire length summed in 64 bits' % coil[0],
              bits(f32(primary_wire_length(plan, True))))
    print('   spiral Lp, pitch not stored', bits(spiral_uH(f32(6), f32(20), f32(13), f32(0.125), False)))
    for coil in FIRST_PASS_COILS[:2]:
        d, h, n = coil[6], coil[7], coil[8]
        print('   %s Ls, entered (no drift)' % coil[0], bits(solenoid_uH(f32(d), f32(h), f32(n))),
              ' henries not stored', bits(solenoid_uH(to_in(to_cm(f32(d))), to_in(to_cm(f32(h))), f32(n), False)))
