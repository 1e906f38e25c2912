#!/usr/bin/env python3
"""Checks the firing of the end-to-end cases against a solver of its own.

    check_firing.py CASE_DIR...

For every expected.*.json with a `firing` member, the pair's circuit is
integrated afresh by the classical fourth-order Runge-Kutta method in fine
fixed steps (2,000 a period of the upper mode), with nothing taken from the
program but the circuit, M at the elevation and the request: the bang from
the charged tank with the gap opening at the first current zero after the
first notch (1 / (2 (F2 - F1)) of the lossless pair), the burst with the
bridge's start-up half-cycles at the chosen mode's frequency up to the
notch and then reversed wherever the current turns against it, until the
first current zero after the on-time. Every figure of the bang and the
burst must agree within 0.1 %; the rows' modes must solve the pair's
biquadratic and give back K as the measured k of a tuned pair.
"""
import glob
import json
import math
import os
import sys

TOLERANCE = 1e-3
STEPS_PER_CYCLE = 2000


def modes(c, M):
    """The lossless pair's mode frequencies in kHz, by the quadratic in w^2."""
    k2 = M * M / (c["Lp_uH"] * c["Ls_uH"])
    wp2 = 1 / (c["Lp_uH"] * c["Cp_nF"] * 1e-3)
    ws2 = 1 / (c["Ls_uH"] * c["Cs_pF"] * 1e-6)
    a, b, cc = 1 - k2, -(wp2 + ws2), wp2 * ws2
    disc = math.sqrt(b * b - 4 * a * cc)
    hi = (-b + disc) / (2 * a)
    lo = cc / (a * hi)
    return math.sqrt(lo) / (2 * math.pi) * 1e3, math.sqrt(hi) / (2 * math.pi) * 1e3


def rates(c, M, Rp, source, s):
    i1, v1, i2, v2 = s
    Lp, Ls = c["Lp_uH"], c["Ls_uH"]
    e1 = -Rp * i1 - v1 + source
    e2 = -c["Rs_ohm"] * i2 - v2
    det = Lp * Ls - M * M
    return ((Ls * e1 - M * e2) / det, i1 / (c["Cp_nF"] * 1e-3),
            (Lp * e2 - M * e1) / det, i2 / (c["Cs_pF"] * 1e-6))


def rates_open(c, s):
    _, _, i2, v2 = s
    return (0.0, 0.0, (-c["Rs_ohm"] * i2 - v2) / c["Ls_uH"], i2 / (c["Cs_pF"] * 1e-6))


def rk4(f, s, h):
    k1 = f(s)
    k2 = f(tuple(x + 0.5 * h * d for x, d in zip(s, k1)))
    k3 = f(tuple(x + 0.5 * h * d for x, d in zip(s, k2)))
    k4 = f(tuple(x + h * d for x, d in zip(s, k3)))
    return tuple(x + h / 6 * (a + 2 * b + 2 * cc + d) for x, a, b, cc, d in zip(s, k1, k2, k3, k4))


def zero_in_step(f, s, h, component=0):
    """The part of the step [0, h] from state s at which the component
    crosses zero, by the secant method on partial steps."""
    a, b = 0.0, h
    fa, fb = s[component], rk4(f, s, h)[component]
    for _ in range(60):
        if fb == fa:
            break
        x = b - fb * (b - a) / (fb - fa)
        fx = rk4(f, s, x)[component]
        a, fa, b, fb = b, fb, x, fx
        if abs(b - a) < 1e-15 * h:
            break
    return b


WORST = {}


def near(name, got, want, where):
    if want != 0:
        WORST[name] = max(WORST.get(name, 0.0), abs(got / want - 1))
    if want == 0:
        assert abs(got) < 1e-9, f"{where}: {name} {got}, expected 0"
        return
    assert abs(got / want - 1) <= TOLERANCE, f"{where}: {name} {got}, the integrator's {want}"


def check_bang(c, bang, where):
    M = bang["M_uH"]
    f1, f2 = modes(c, M)
    notch = 1e3 / (2 * (f2 - f1))
    near("notch_us", bang["notch_us"], notch, where)
    h = 1e3 / (f2 * STEPS_PER_CYCLE)
    state = (0.0, bang["tank_kV"] * 1e3, 0.0, 0.0)
    closed = lambda s: rates(c, M, c["Rp_ohm"], 0.0, s)
    quenches = bang["quench_us"] is not None
    t, f, opened = 0.0, closed, None
    peak_i, peak_v, peak_t = 0.0, 0.0, 0.0
    # Up to well past the peak the program found, and the quench.
    until = max(bang["peak_time_us"], bang["quench_us"] or 0) + 4 * 1e3 / f1
    while t < until:
        nxt = rk4(f, state, h)
        if (quenches and opened is None and t + h > notch and
                (nxt[0] > 0) != (state[0] > 0)):
            tau = zero_in_step(f, state, h)
            if t + tau >= notch:
                state = rk4(f, state, tau)
                state = (0.0,) + state[1:]
                t += tau
                opened, f = t, lambda s: rates_open(c, s)
                continue
        state, t = nxt, t + h
        if abs(state[0]) > peak_i:
            peak_i = abs(state[0])
        if abs(state[3]) > peak_v:
            peak_v, peak_t = abs(state[3]), t
    near("peak_primary_A", bang["peak_primary_A"], peak_i, where)
    near("peak_secondary_kV", bang["peak_secondary_kV"], peak_v * 1e-3, where)
    near("peak_time_us", bang["peak_time_us"], peak_t, where)
    if quenches:
        near("quench_us", bang["quench_us"], opened, where)
    near("energy_J", bang["energy_J"], 0.5 * c["Cp_nF"] * 1e-9 * (bang["tank_kV"] * 1e3) ** 2,
         where)
    near("ideal_peak_secondary_kV", bang["ideal_peak_secondary_kV"],
         bang["tank_kV"] * math.sqrt(c["Cp_nF"] * 1e3 / c["Cs_pF"]), where)


def check_drive(c, drive, where):
    M = drive["M_uH"]
    f1, f2 = modes(c, M)
    f = f1 if drive["mode"] == "lower" else f2
    half = 1e3 / (2 * f)
    notch = 1e3 / (2 * (f2 - f1))
    startup = max(1, round(notch / half))
    h = 1e3 / (f2 * STEPS_PER_CYCLE)
    V = drive["bus_V"]
    Rp = c["conductor_ohm"]
    sign = 1
    state, t = (0.0, 0.0, 0.0, 0.0), 0.0
    switchings = []
    samples = [(t, state)]
    scheduled = 1
    handed = False
    while True:
        fn = lambda s, u=sign * V: rates(c, M, Rp, u, s)
        if scheduled <= startup:
            due = scheduled * half
            if due <= t + h:
                state = rk4(fn, state, due - t) if due > t else state
                t = due
                samples.append((t, state))
                switchings.append(t)
                sign, scheduled = -sign, scheduled + 1
                continue
            state, t = rk4(fn, state, h), t + h
            samples.append((t, state))
            continue
        if not handed and state[0] * sign < 0:
            # Already against the drive when the start-up hands over.
            switchings.append(t)
            sign, handed = -sign, True
            continue
        nxt = rk4(fn, state, h)
        if (nxt[0] * sign < 0) and not (state[0] * sign < 0):
            tau = zero_in_step(fn, state, h)
            state, t = rk4(fn, state, tau), t + tau
            samples.append((t, state))
            if t >= drive["on_us"]:
                break
            switchings.append(t)
            sign, handed = -sign, True
            continue
        state, t = nxt, t + h
        samples.append((t, state))
    near("end_us", drive["end_us"], t, where)
    assert drive["switchings"] == len(switchings), f"{where}: {drive['switchings']} switchings"
    last = switchings[-11:]
    near("switching_kHz", drive["switching_kHz"], 1e3 * (len(last) - 1) / (2 * (last[-1] - last[0])),
         where)
    near("peak_primary_A", drive["peak_primary_A"], max(abs(s[0]) for _, s in samples), where)
    near("peak_tank_kV", drive["peak_tank_kV"], max(abs(s[1]) for _, s in samples) * 1e-3, where)
    integral = sum(0.5 * (a[1][0] ** 2 + b[1][0] ** 2) * (b[0] - a[0])
                   for a, b in zip(samples, samples[1:]))
    near("rms_tank_A", drive["rms_tank_A"], math.sqrt(integral / t), where)
    end_cycle = max(abs(s[3]) for u, s in samples if u >= t - 2 * half) * 1e-3
    near("secondary_kV_at_end", drive["secondary_kV_at_end"], end_cycle, where)


def check_rows(c, firing, where):
    for r in firing["rows"]:
        if r["M_uH"] is None:
            continue
        f1, f2 = modes(c, r["M_uH"])
        near("F1_kHz", r["F1_kHz"], f1, where)
        near("F2_kHz", r["F2_kHz"], f2, where)
        x = f2 / f1
        near("measured_k", r["measured_k"], (x * x - 1) / (x * x + 1), where)
    for t in firing["complete_transfer"]:
        a, b = t["a"], t["b"]
        assert (b - a) % 2 == 1 and math.gcd(a, b) == 1 and b <= 20, f"{where}: {a}/{b}"
        assert t["k"] == (b * b - a * a) / (b * b + a * a), f"{where}: k of {a}/{b}"


def main():
    checked = 0
    for case in sys.argv[1:]:
        for path in glob.glob(os.path.join(case, "expected.*.json")):
            with open(path) as f:
                firing = json.load(f).get("firing")
            if not firing:
                continue
            where = os.path.relpath(path, os.path.dirname(case))
            try:
                c = firing["circuit"]
                check_rows(c, firing, where)
                if firing["bang"]:
                    check_bang(c, firing["bang"], where)
                if firing["drive"]:
                    check_drive(c, firing["drive"], where)
            except AssertionError as e:
                print(e)
                return 1
            checked += 1
    if checked == 0:
        print("no firing to check")
        return 1
    print(f"{checked} firings checked against the fine-step integrator; largest differences:")
    for name, worst in sorted(WORST.items()):
        print(f"  {name}: {worst:.2e}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
