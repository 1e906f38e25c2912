#!/usr/bin/env python3
"""Independent values for the winding's lowest mode pinned by
in_situ_capacitance_test.cpp.

The program's model cuts the winding into ring panels of uniform charge,
integrates each by Gauss-Legendre quadrature with the logarithm taken out,
and takes the currents over equal bands of a current sheet. This script does
neither: every panel is a thin ring of charge whose wire radius is a quarter
of its width (a strip's equivalent radius), the potential is matched at the
rings themselves, the ground plane by images; the inductance is one circular
loop per turn by Maxwell's formula, each turn's own term that of a strip one
pitch wide (its geometric mean distance from itself 0.2235 of the pitch). The
current through turn k is omega times the charge above it. From the same
charges it forms the Rayleigh quotient of the linear and the quarter-wave
profile, omega^2 = sum(q V) / (Q^T M Q), and the lowest mode in the space of
the linear profile and six sine corrections.
Grounded rings (a primary's turns) are thin tori matched at themselves; a
grounded ceiling adds each ring's images in the two planes, summed as rings.
Run: python3 winding_mode_reference.py  (standard library only; a few
minutes)."""
import math

EPS0 = 8.8541878128e-12  # F/m
MU0 = 4e-7 * math.pi     # H/m
INCH = 0.0254            # m


def agm_k_e(m):
    """K(m) and E(m), parameter m = k^2, by the arithmetic-geometric mean."""
    a, b = 1.0, math.sqrt(1.0 - m)
    c2sum, power = m / 2.0, 0.5  # sum 2^(n-1) c_n^2 with c_0^2 = m
    while abs(a - b) > 1e-15 * a:
        a, b, c = (a + b) / 2.0, math.sqrt(a * b), (a - b) / 2.0
        power *= 2.0
        c2sum += power * c * c
    k = math.pi / (2.0 * a)
    return k, k * (1.0 - c2sum)


def ring_potential(r, z, r0, z0):
    """Potential at (r0, z0) of a ring of 1 C, radius r at height z."""
    rho2 = (r + r0) ** 2 + (z - z0) ** 2
    k, _ = agm_k_e(4.0 * r * r0 / rho2)
    return 2.0 * k / (math.pi * math.sqrt(rho2)) / (4.0 * math.pi * EPS0)


def ring_self(r, width):
    """Potential on a thin ring of 1 C of wire radius width / 4."""
    return math.log(8.0 * r / (width / 4.0)) / (4.0 * math.pi ** 2 * EPS0 * r)


def lu(a):
    n = len(a)
    a = [row[:] for row in a]
    piv = list(range(n))
    for c in range(n):
        p = max(range(c, n), key=lambda i: abs(a[i][c]))
        a[c], a[p] = a[p], a[c]
        piv[c], piv[p] = piv[p], piv[c]
        for i in range(c + 1, n):
            f = a[i][c] / a[c][c]
            a[i][c] = f
            row, top = a[i], a[c]
            for j in range(c + 1, n):
                row[j] -= f * top[j]
    return a, piv


def lu_solve(factors, b):
    a, piv = factors
    n = len(a)
    y = [b[piv[i]] for i in range(n)]
    for i in range(n):
        y[i] -= sum(a[i][j] * y[j] for j in range(i))
    for i in reversed(range(n)):
        y[i] = (y[i] - sum(a[i][j] * y[j] for j in range(i + 1, n))) / a[i][i]
    return y


def smallest_eigenvalue(c, g):
    """Smallest lambda of c x = lambda g x, both symmetric, g positive."""
    n = len(c)
    lo = [[0.0] * n for _ in range(n)]  # Cholesky of g
    for i in range(n):
        for j in range(i + 1):
            s = g[i][j] - sum(lo[i][k] * lo[j][k] for k in range(j))
            lo[i][j] = math.sqrt(s) if i == j else s / lo[j][j]

    def forward(v):
        x = []
        for i in range(n):
            x.append((v[i] - sum(lo[i][k] * x[k] for k in range(i))) / lo[i][i])
        return x
    # A = L^-1 C L^-T, by columns and then rows.
    cols = [forward([c[i][j] for i in range(n)]) for j in range(n)]  # L^-1 C
    a = [forward([cols[j][i] for j in range(n)]) for i in range(n)]
    for _ in range(100):  # cyclic Jacobi
        off = sum(a[i][j] ** 2 for i in range(n) for j in range(n) if i != j)
        if off < 1e-30 * sum(a[i][i] ** 2 for i in range(n)):
            break
        for p in range(n):
            for q in range(p + 1, n):
                if a[p][q] == 0.0:
                    continue
                theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q])
                t = math.copysign(1.0, theta) / (abs(theta) + math.sqrt(theta * theta + 1.0))
                cs = 1.0 / math.sqrt(t * t + 1.0)
                sn = t * cs
                for k in range(n):
                    akp, akq = a[k][p], a[k][q]
                    a[k][p], a[k][q] = cs * akp - sn * akq, sn * akp + cs * akq
                for k in range(n):
                    apk, aqk = a[p][k], a[q][k]
                    a[p][k], a[q][k] = cs * apk - sn * aqk, sn * apk + cs * aqk
    return min(a[i][i] for i in range(n))


def ceiling_images(r, z, r0, z0, ceiling):
    """The images in a grounded ceiling at `ceiling` over the grounded floor
    of the ring (r, z), seen from (r0, z0): copies at z +- 2nH and, with the
    opposite charge, mirrors at +-2nH - z, n = 1, 2, ... Each period's four
    rings in full to the 8th; beyond, the periods fall as A / n^3 (their
    charges cancel and so do their dipoles), A taken from the 8th."""
    total = last = 0.0
    for n in range(1, 9):
        x = 2.0 * n * ceiling
        last = (ring_potential(r, z + x, r0, z0) + ring_potential(r, z - x, r0, z0)
                - ring_potential(r, x - z, r0, z0) - ring_potential(r, -x - z, r0, z0))
        total += last
    zeta3_beyond_8 = 1.2020569031595943 - sum(1.0 / n ** 3 for n in range(1, 9))
    return total + last * 8 ** 3 * zeta3_beyond_8


def mode(diameter_in, height_in, turns, ground_in, toroid=None, rings=240, tube_rings=60,
         grounded=(), ceiling_in=None):
    """`grounded`: thin grounded rings (diameter, height above the winding's
    base, wire diameter), in inches, each matched at itself as a thin torus.
    `ceiling_in`: a grounded ceiling that high above the ground plane."""
    radius = diameter_in / 2.0 * INCH
    base, height = ground_in * INCH, height_in * INCH
    # Rings on the winding, finer towards both free ends; u along it.
    ends = [0.5 * (1.0 - math.cos(math.pi * i / rings)) for i in range(rings + 1)]
    points = []  # (r, z, width, kind, u)
    for i in range(rings):
        u = 0.5 * (ends[i] + ends[i + 1])
        points.append((radius, base + height * u, height * (ends[i + 1] - ends[i]), 0, u))
    if toroid:
        od, d = toroid
        rc, a = (od - d) / 2.0 * INCH, d / 2.0 * INCH
        zc = base + height + a
        for i in range(tube_rings):
            t = 2.0 * math.pi * (i + 0.5) / tube_rings
            points.append((rc + a * math.cos(t), zc + a * math.sin(t),
                           2.0 * math.pi * a / tube_rings, 1, 1.0))
    for d, h, wire in grounded:
        # A thin torus of wire radius a: ring_self's width is four times a.
        points.append((d / 2.0 * INCH, base + h * INCH, 4.0 * wire / 2.0 * INCH, 2, 0.0))
    n = len(points)
    matrix = [[0.0] * n for _ in range(n)]
    for i, (r0, z0, w0, _, _) in enumerate(points):
        for j, (r, z, w, _, _) in enumerate(points):
            own = ring_self(r, w) if i == j else ring_potential(r, z, r0, z0)
            matrix[i][j] = own - ring_potential(r, -z, r0, z0)
            if ceiling_in:
                matrix[i][j] += ceiling_images(r, z, r0, z0, ceiling_in * INCH)
    factors = lu(matrix)

    profiles = [lambda u: u] + [lambda u, k=k: math.sin(k * math.pi * u) for k in range(1, 7)]
    linear = profiles[0]
    quarter = lambda u: math.sin(math.pi * u / 2.0)

    pitch = height / turns
    row = [MU0 * radius * (math.log(8.0 * radius / (0.2235 * pitch)) - 2.0)]
    for dist in range(1, turns):
        dz = dist * pitch
        m = 4.0 * radius * radius / (4.0 * radius * radius + dz * dz)
        k, e = agm_k_e(m)
        kk = math.sqrt(m)
        row.append(MU0 * radius * ((2.0 / kk - kk) * k - 2.0 / kk * e))

    def charges(profile):
        volts = [0.0 if kind == 2 else profile(u) for (_, _, _, kind, u) in points]
        return volts, lu_solve(factors, volts)

    def above_turns(q):
        # The charge above each turn, each ring's charge spread over its width.
        top = sum(qi for qi, p in zip(q, points) if p[3] == 1)
        out = []
        for k in range(turns):
            u = (k + 0.5) / turns
            s = top
            for i, p in enumerate(points[:rings]):
                lo, hi = ends[i], ends[i + 1]
                if lo >= u:
                    s += q[i]
                elif hi > u:
                    s += q[i] * (hi - u) / (hi - lo)
            out.append(s)
        return out

    def times_m(b):
        # M b, M the Toeplitz matrix of the row.
        full = row[:0:-1] + row  # row[|d|] for d = -(turns-1) .. turns-1
        return [sum(x * y for x, y in zip(full[turns - 1 - k:2 * turns - 1 - k], b))
                for k in range(turns)]

    def magnetic(a, mb):
        return sum(x * y for x, y in zip(a, mb))

    def electric(v, q):
        return sum(vi * qi for vi, qi in zip(v, q))

    def khz(omega2):
        return math.sqrt(omega2) / (2.0 * math.pi) / 1e3

    result = {}
    for name, profile in (("linear", linear), ("quarter-wave", quarter)):
        v, q = charges(profile)
        qa = above_turns(q)
        result[name] = khz(electric(v, q) / magnetic(qa, times_m(qa)))
    solved = [charges(p) for p in profiles]
    above = [above_turns(q) for (_, q) in solved]
    m_above = [times_m(a) for a in above]
    size = len(profiles)
    cm = [[electric(solved[i][0], solved[j][1]) for j in range(size)] for i in range(size)]
    cm = [[0.5 * (cm[i][j] + cm[j][i]) for j in range(size)] for i in range(size)]
    gm = [[magnetic(above[i], m_above[j]) for j in range(size)] for i in range(size)]
    result["mode"] = khz(smallest_eigenvalue(cm, gm))
    ones = [1.0] * turns
    result["L_uH"] = magnetic(ones, times_m(ones)) * 1e6
    return result


if __name__ == "__main__":
    for name, toroid in (("bare", None), ("6 x 1 in toroid", (6.0, 1.0)),
                         ("24 x 6 in toroid", (24.0, 6.0))):
        r = mode(4.5, 20.0, 1000, 36.0, toroid)
        print(f"4.5 x 20 in, 1000 turns, base 36 in up, {name}: mode {r['mode']:.2f} kHz, "
              f"linear {r['linear']:.2f}, quarter-wave {r['quarter-wave']:.2f}, "
              f"L uniform {r['L_uH']:.1f} uH")
    # Under a grounded ceiling 96 in above the ground plane (34 in over the
    # toroid's top).
    r = mode(4.5, 20.0, 1000, 36.0, (24.0, 6.0), ceiling_in=96.0)
    print(f"4.5 x 20 in, 1000 turns, base 36 in up, 24 x 6 in toroid, ceiling 96 in up: "
          f"mode {r['mode']:.2f} kHz")
    # The spiral example's primary (8 turns of 0.25 in wire, 6 to 20 in
    # across, each turn a ring at its middle) in the plane of the winding's
    # base, or 2 in below it, under the 24 x 6 in toroid: the mode with the
    # rings against the mode without them.
    spiral = [(6.0 + 14.0 * (k + 0.5) / 8.0, 0.0, 0.25) for k in range(8)]
    for drop in (0.0, 2.0):
        rings_at = [(d, h - drop, w) for d, h, w in spiral]
        for ground in (36.0, 12.0):
            with_rings = mode(4.5, 20.0, 200, ground, (24.0, 6.0), grounded=rings_at)["mode"]
            without = mode(4.5, 20.0, 200, ground, (24.0, 6.0))["mode"]
            print(f"4.5 x 20 in, 200 turns, base {ground:.0f} in up, 24 x 6 in toroid, the "
                  f"spiral {drop:.0f} in below the base: mode {with_rings:.2f} kHz, without it "
                  f"{without:.2f} ({100.0 * (with_rings / without - 1.0):+.3f} %)")
