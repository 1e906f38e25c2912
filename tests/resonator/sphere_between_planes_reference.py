#!/usr/bin/env python3
"""The capacitance of a sphere between two grounded parallel planes, by its
multipoles (standard library only; the reference of the field model's
ceiling images in axisymmetric_field_test.cpp), bare and coated by a
concentric dielectric shell.

The sphere (radius a) stands with its centre h above the floor (z = 0), the
ceiling at z = H. Its charge is taken as axial multipoles at its centre,
potential sum(l) A_l P_l(cos t) / r^(l+1) (times 1 / 4 pi e0). The two planes
give each multipole images: shifted by 2nH (n != 0) with the same moment, and
mirrored to 2nH - h (every n) with the moment times (-1)^(l+1). Near the
centre an axial l-pole at signed distance d is
    sum(m) C(m + l, l) s r^m P_m(cos t) / |d|^(m+l+1),  s = (-1)^l (d > 0), (-1)^m (d < 0),
so the images' sum over n becomes Riemann's and Hurwitz's zeta functions of
p = m + l + 1 (for p = 1 the divergent parts cancel, leaving digamma
functions). The sphere at 1 V then asks, for every m,
    A_m / a^(m+1) + a^m sum(l) M_ml A_l = delta_m0,
and C = 4 pi e0 A_0. Truncated at L multipoles; the printed figures do not
move between L = 30 and 40.
"""
import math
import sys

EPSILON0_PC = 8.8541878128  # picofarads per metre
EULER_GAMMA = 0.57721566490153286061
BERNOULLI = [1 / 6, -1 / 30, 1 / 42, -1 / 30, 5 / 66, -691 / 2730, 7 / 6]


def hurwitz_zeta(p, x, unit):
    """sum(k >= 0) 1 / (unit (k + x))^p for p > 1, by Euler and Maclaurin."""
    n = 30
    total = sum((unit * (k + x)) ** -p for k in range(n))
    y = n + x
    tail = y / (p - 1) + 0.5
    rising = p  # p (p + 1) ... (p + 2j - 2)
    factorial = 2.0
    for j, b in enumerate(BERNOULLI, start=1):
        tail += b / factorial * rising * y ** (1 - 2 * j)
        rising *= (p + 2 * j - 1) * (p + 2 * j)
        factorial *= (2 * j + 1) * (2 * j + 2)
    return total + tail * (unit * y) ** -p


def digamma(x):
    total = 0.0
    while x < 20:
        total -= 1 / x
        x += 1
    inv2 = 1 / (x * x)
    series = inv2 * (1 / 12 - inv2 * (1 / 120 - inv2 * (1 / 252 - inv2 * (1 / 240 - inv2 / 132))))
    return total + math.log(x) - 0.5 / x - series


def lattice(p, l, m, x, height):
    """The images' coefficient of r^m P_m from an l-pole of unit moment."""
    unit = 2 * height
    if p == 1:
        bracket = (digamma(x) + digamma(1 - x) + 2 * EULER_GAMMA) / unit
    else:
        bracket = (((-1) ** l + (-1) ** m) * hurwitz_zeta(p, 1.0, unit)
                   - hurwitz_zeta(p, 1 - x, unit) + (-1) ** (l + m + 1) * hurwitz_zeta(p, x, unit))
    return math.comb(m + l, l) * bracket


def solve(matrix, rhs):
    n = len(rhs)
    a = [row[:] + [rhs[i]] for i, row in enumerate(matrix)]
    for c in range(n):
        pivot = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[pivot] = a[pivot], a[c]
        for r in range(c + 1, n):
            f = a[r][c] / a[c][c]
            for k in range(c, n + 1):
                a[r][k] -= f * a[c][k]
    out = [0.0] * n
    for r in reversed(range(n)):
        out[r] = (a[r][n] - sum(a[r][k] * out[k] for k in range(r + 1, n))) / a[r][r]
    return out


def capacitance_pf(radius, centre, height, orders=40):
    x = centre / height
    # Scaled unknowns B_l = A_l / a^(l+1) keep the system well conditioned.
    matrix = [[(1.0 if m == l else 0.0)
               + radius ** (m + l + 1) * lattice(m + l + 1, l, m, x, height)
               for l in range(orders)] for m in range(orders)]
    b = solve(matrix, [1.0] + [0.0] * (orders - 1))
    return 4 * math.pi * EPSILON0_PC * radius * b[0]


def coated_capacitance_pf(radius, shell, permittivity, centre, height, orders=40):
    """The sphere coated out to `shell` by a dielectric of that permittivity:
    in the coat the potential is sum(l) (A_l / r^(l+1) + B_l r^l) P_l, outside
    sum(l) C_l P_l / r^(l+1) and the images of the C_l. At r = a the sphere's
    1 V; at r = b the potential and the normal flux go on across. Scaled
    unknowns A_l = alpha_l b^(l+1), B_l = beta_l / b^l, C_l = gamma_l b^(l+1);
    the free charge is 4 pi e0 E A_0."""
    x = centre / height
    n = 3 * orders
    matrix = [[0.0] * n for _ in range(n)]
    rhs = [0.0] * n
    ratio = shell / radius
    for m in range(orders):
        alpha, beta, gamma = m, orders + m, 2 * orders + m
        row = 3 * m
        matrix[row][alpha] = ratio ** (m + 1)
        matrix[row][beta] = ratio ** -m
        rhs[row] = 1.0 if m == 0 else 0.0
        matrix[row + 1][alpha] = 1.0
        matrix[row + 1][beta] = 1.0
        matrix[row + 1][gamma] = -1.0
        matrix[row + 2][alpha] = -permittivity * (m + 1)
        matrix[row + 2][beta] = permittivity * m
        matrix[row + 2][gamma] = m + 1
        for l in range(orders):
            images = shell ** (m + l + 1) * lattice(m + l + 1, l, m, x, height)
            matrix[row + 1][2 * orders + l] -= images
            matrix[row + 2][2 * orders + l] -= m * images
    solution = solve(matrix, rhs)
    return 4 * math.pi * EPSILON0_PC * permittivity * solution[0] * shell


def over_plane_pf(radius, centre):
    """The sphere over the floor alone, C = 4 pi e0 a sinh(u) sum 1 / sinh(n u)."""
    u = math.acosh(centre / radius)
    return 4 * math.pi * EPSILON0_PC * radius * math.sinh(u) * sum(
        1 / math.sinh(n * u) for n in range(1, 400))


if __name__ == "__main__":
    # The test's cases: a 10 cm sphere, centre 15 cm up, ceilings at 40 and
    # 27 cm (2 cm above its top); and a ceiling 1,000 m up against the floor alone.
    for height in (0.4, 0.27):
        for orders in (30, 40):
            print(f"H = {height} m, {orders} orders: {capacitance_pf(0.1, 0.15, height, orders):.10f} pF")
    # A 5 cm sphere coated to 8 cm (permittivity 3), centre 15 cm up, under
    # ceilings at 30 and 25 cm; and in free space against the closed form.
    for height in (0.3, 0.25):
        for orders in (30, 40):
            value = coated_capacitance_pf(0.05, 0.08, 3.0, 0.15, height, orders)
            print(f"coated, H = {height} m, {orders} orders: {value:.10f} pF")
    free = 4 * math.pi * EPSILON0_PC * 3.0 / (1 / 0.05 + 2.0 / 0.08)
    far = coated_capacitance_pf(0.05, 0.08, 3.0, 1e3, 2e3)
    print(f"coated, 1 km from both planes: {far:.10f} pF, in free space {free:.10f} pF")
    print(f"H = 1000 m: {capacitance_pf(0.1, 0.15, 1000.0):.10f} pF, "
          f"floor alone {over_plane_pf(0.1, 0.15):.10f} pF")
    sys.exit(0)
