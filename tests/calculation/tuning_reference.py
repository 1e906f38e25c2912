#!/usr/bin/env python3
"""Independent primary taps for tuning_test.cpp.

Works the report's classic Lp of a primary tapped after t of its N turns from
the formulas themselves (flat spiral, Lundin's solenoid, the cone's blend of
the two), with every stored value rounded to a 32-bit real as the program
stores it, and finds the tap for a target Lp by its own bisection on t.
Python's float is a 64-bit real; f32() rounds to the nearest 32-bit real.
Run: python3 tuning_reference.py  (prints one expected tap per case)."""
import math
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


CM_PER_INCH = f32(2.54)
METRES_PER_INCH = f32(0.0254)
MU0 = f32(1.2566371e-6)
PI = f32(3.1415927)
THREE_PI = f32(9.424778)
RIGHT_ANGLE = f32(1.5708)


def round_trip(inches):  # the first pass's inch -> cm -> inch
    return f32(f32(inches * CM_PER_INCH) / CM_PER_INCH)


def spiral(d_in, d_out, n, wire):
    r = f32((d_in + d_out) / 4.0)
    c = f32(d_out / 2.0 - d_in / 2.0)
    if f32(0.2) * r > c:
        base = f32((math.log10(r * 8.0 / c) - f32(0.21710812)) * r * n * n * f32(0.07353479))
    else:
        base = f32(r * n / (r * 8.0 + c * 11.0) * r * n)
    pitch = f32(c / n)
    a = f32(math.log10(wire * f32(1.7) / pitch) * f32(2.3))
    b = f32(((1.0 - f32(2.5) / n) + f32(3.8) / (n * n)) * f32(0.336))
    if n < 4.0:
        return base
    return f32(base - (a + b) * n * r * f32(0.0319))


def solenoid(diameter, height, n):
    a = f32(diameter / 2.0 * METRES_PER_INCH)
    b = f32(height * METRES_PER_INCH)
    f1 = lambda x: f32((x * x * f32(0.017108) + x * f32(0.383901) + 1.0) /
                       (x * f32(0.258952) + 1.0))
    if 2.0 * a <= b:
        x = f32(a * a * 4.0 / (b * b))
        henries = a * a * MU0 * n * n * PI / b * (f1(x) - a * 8.0 / (b * THREE_PI))
    else:
        x = f32(b * b / (a * a * 4.0))
        f2 = f32(x * x * f32(0.002029) - x * x * x * f32(0.000801) + x * f32(0.093842))
        henries = ((math.log(a * 8.0 / b) - 0.5) * f1(x) + f2) * MU0 * a * n * n
    return f32(f32(1e6) * f32(henries))


def cone(d_in, d_out, height, n, wire):
    l_spiral = spiral(d_in, d_out, n, wire)
    l_solenoid = solenoid(f32((d_in + d_out) / 2.0), height, n)
    r_in = f32(d_in / 2.0)
    flatness = 1.0 - math.atan(height / (d_out / 2.0 - r_in)) / RIGHT_ANGLE
    return f32(l_spiral * f32(flatness) + l_solenoid * f32(1.0 - flatness))


def tapped_lp(shape, d_in, d_out, height, turns, wire, t):
    t = f32(t)
    share = t / turns
    d_tap = f32(d_in + (d_out - d_in) * share)
    h_tap = f32(height * share)
    if shape == 'solenoid':
        return solenoid(round_trip(d_in), round_trip(h_tap), t)
    if shape == 'cone':
        return cone(d_in, d_tap, h_tap, t, wire)
    return spiral(d_in, d_tap, t, wire)


def tap(case, target):
    """The first crossing of the target, scanned in steps of 1/1000 turn from
    the shortest tap (0.04 turn) and then halved; None when none."""
    turns = case[4]
    low = 0.04
    while low < turns:
        high = min(low + 0.001, turns)
        if (tapped_lp(*case, low) < target) != (tapped_lp(*case, high) < target):
            for _ in range(60):
                middle = (low + high) / 2.0
                if (tapped_lp(*case, middle) < target) == (tapped_lp(*case, low) < target):
                    low = middle
                else:
                    high = middle
            return (low + high) / 2.0
        low = high
    return None


# shape, Din, Dout, height, turns, wire (inches), as in the examples
SPIRAL = ('spiral', 6.0, 20.0, 0.0, 8.0, 0.25)
CONE = ('cone', 6.0, 30.0, 6.0, 12.0, 0.25)
SOLENOID = ('solenoid', 12.0, 12.0, 4.0, 6.0, 0.25)
CASES = [
    (SPIRAL, 10.0), (SPIRAL, 20.0),
    (SPIRAL, 4.9),  # Rosa's correction sets in at 4 turns: Lp steps up across 4.9 uH
    (CONE, 25.0), (CONE, 50.0),
    (SOLENOID, 10.0), (SOLENOID, 0.5),  # 0.5 uH: inside the first turn
    (SOLENOID, 20.0),  # above the whole primary: no tap
]


if __name__ == '__main__':
    for case, target in CASES:
        t = tap(case, target)
        print('%s %g uH: %s turns (whole primary %.6g uH)' %
              (case[0], target, 'no tap' if t is None else '%.7f' % t,
               tapped_lp(*case, case[4])))
