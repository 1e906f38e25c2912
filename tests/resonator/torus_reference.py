#!/usr/bin/env python3
"""Independent values for the exact torus capacitance pinned by
toroid_capacitance_test.cpp.

The test's code sums the toroidal-harmonic series with Legendre functions
from the arithmetic-geometric mean, a backward recurrence and the Wronskian.
This script sums the same series with each Legendre function of half-integer
degree taken from its integral representation by the trapezoidal rule, which
converges exponentially for these smooth (periodic or fast-decaying)
integrands:
  P(n-1/2)(cosh e) = 1/pi int_0^pi (cosh e + sinh e cos t)^-(n+1/2) dt
  Q(n-1/2)(cosh e) = int_0^inf (cosh e + sinh e cosh u)^-(n+1/2) du
  C = 8 e0 c [Q/P (n=0) + 2 sum_{n>=1} Q/P],  c = sqrt(R^2 - a^2).
It also works out the horn-torus limit (R -> a) from modified Bessel
functions: C -> 16 e0 a int_0^inf K0(s) / I0(s) ds.
Run: python3 torus_reference.py  (standard library only; a few seconds)."""
import math

EPS0_PF_PER_CM = 8.8541878128e-2  # 8.8541878128e-12 F/m
CM_PER_INCH = 2.54


def legendre_p(n, eta):
    z, s = math.cosh(eta), math.sinh(eta)
    # The integrand's poles stand acosh(coth eta) off the real axis.
    m = int(25.0 / math.acosh(z / s)) + 64
    h = math.pi / m
    # z + s cos t, written without the cancellation near t = pi.
    terms = [(math.exp(-eta) + 2.0 * s * math.cos(i * h / 2.0) ** 2) ** -(n + 0.5)
             for i in range(m + 1)]
    terms[0] *= 0.5
    terms[m] *= 0.5
    return math.fsum(terms) * h / math.pi


def legendre_q(n, eta, h=0.05):
    z, s = math.cosh(eta), math.sinh(eta)
    terms = [0.5 * (z + s) ** -(n + 0.5)]
    i = 1
    while terms[-1] >= 1e-18 * terms[0]:
        terms.append((z + s * math.cosh(i * h)) ** -(n + 0.5))
        i += 1
    return math.fsum(terms) * h


def torus_pf(outside_in, circle_in):
    radius = (outside_in - circle_in) / 2.0 * CM_PER_INCH  # centre circle
    tube = circle_in / 2.0 * CM_PER_INCH
    eta = math.acosh(radius / tube)
    focal = math.sqrt(radius * radius - tube * tube)
    total, n = 0.0, 0
    while True:
        term = legendre_q(n, eta) / legendre_p(n, eta) * (1 if n == 0 else 2)
        total += term
        if term < 1e-16 * total:
            return 8.0 * EPS0_PF_PER_CM * focal * total
        n += 1


def bessel_i0(x):
    term, total, k = 1.0, 1.0, 1
    while term > 1e-18 * total:
        term *= (x / 2.0) ** 2 / (k * k)
        total += term
        k += 1
    return total


def bessel_k0(x, h=0.01):
    total = 0.5 * math.exp(-x)
    u = h
    while True:
        term = math.exp(-x * math.cosh(u))
        total += term
        if term < 1e-18 * total:
            return total * h
        u += h


def horn_integral():
    # s = e^y takes the logarithmic end at 0 into a decaying tail.
    total, h, y = 0.0, 0.002, -40.0
    while y < 4.0:
        s = math.exp(y)
        total += bessel_k0(s) / bessel_i0(s) * s * h
        y += h
    return total


CASES = [  # outside, circle diameter in inches
    (6.0, 1.0), (8.0, 2.0), (20.0, 4.0), (24.0, 6.0), (20.0, 2.0),
    (4.002, 1.0),   # R / a = 1.002: nearly a horn torus
    (20.02, 0.02),  # R / a = 1000: a thin ring
]

if __name__ == '__main__':
    for od, d in CASES:
        print('{%g, %g, %.15g},' % (od, d, torus_pf(od, d)))
    print('horn: int K0/I0 = %.15g' % horn_integral())
