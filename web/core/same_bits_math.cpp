#include "same_bits_math.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace tavro::web::same_bits {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A number held as an unevaluated sum hi + lo with |lo| <= ulp(hi) / 2.
struct DD {
    double hi;
    double lo;
};

DD QuickTwoSum(double a, double b) {  // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}

DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Dekker's product, exact without a fused multiply-add.
void Split(double a, double& hi, double& lo) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    hi = t - (t - a);
    lo = a - hi;
}

DD TwoProduct(double a, double b) {
    const double p = a * b;
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD Add(DD a, DD b) {
    DD s = TwoSum(a.hi, b.hi);
    const DD t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = QuickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return QuickTwoSum(s.hi, s.lo);
}

DD Negate(DD a) { return {-a.hi, -a.lo}; }
DD Subtract(DD a, DD b) { return Add(a, Negate(b)); }

DD Multiply(DD a, DD b) {
    DD p = TwoProduct(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return QuickTwoSum(p.hi, p.lo);
}

DD Multiply(DD a, double b) {
    DD p = TwoProduct(a.hi, b);
    p.lo += a.lo * b;
    return QuickTwoSum(p.hi, p.lo);
}

DD Divide(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    DD r = Subtract(a, Multiply(b, q1));
    const double q2 = r.hi / b.hi;
    r = Subtract(r, Multiply(b, q2));
    const double q3 = r.hi / b.hi;
    return Add(QuickTwoSum(q1, q2), DD{q3, 0.0});
}

DD Sqrt(DD a) {
    const double y = __builtin_sqrt(a.hi);
    const DD square = TwoProduct(y, y);
    const double correction = Subtract(a, square).hi / (2.0 * y);
    return QuickTwoSum(y, correction);
}

double Round(DD a) { return a.hi + a.lo; }

// Constants to about 160 bits, as sums of doubles.
constexpr double kHalfPi[4] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110,
                               0x1.4cf98e804177dp-164};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr DD kLn2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

// 1/n! for n = 0 .. 35, each to double-double precision.
struct Factorials {
    DD inverse[36];
    Factorials() {
        inverse[0] = {1.0, 0.0};
        for (int n = 1; n < 36; ++n) {
            inverse[n] = Divide(inverse[n - 1], DD{static_cast<double>(n), 0.0});
        }
    }
};
const Factorials& InverseFactorials() {
    static const Factorials table;
    return table;
}

// Horner's rule on the alternating series of sin r / r (first 1) or cos r
// (first 0) for |r| <= pi/4: s_n = 1/n! - r^2 s_{n+2}, from the term below
// 2^-110 of the sum. The terms from 1/19! on weigh less than 2^-60 of it, so
// they are summed in plain doubles (their rounding stays below 2^-110).
DD AlternatingSeries(DD r2, int first) {
    const DD* f = InverseFactorials().inverse;
    int n = first + 30;
    double tail = f[n].hi;
    for (n -= 2; n >= first + 18; n -= 2) {
        tail = f[n].hi - tail * r2.hi;
    }
    DD sum = {tail, 0.0};
    for (; n >= first; n -= 2) {
        sum = Subtract(f[n], Multiply(sum, r2));
    }
    return sum;
}

// The whole number nearest t, and t mod 4 of it.
double Nearest(double t) {
    if (t < 0x1p52 && t > -0x1p52) {  // beyond, t is a whole number already
        return t >= 0 ? static_cast<double>(static_cast<int64_t>(t + 0.5))
                      : -static_cast<double>(static_cast<int64_t>(-t + 0.5));
    }
    return t;
}
int64_t Modulo4(double k) { return static_cast<int64_t>(k - 4.0 * __builtin_floor(k / 4.0)); }

// r = x - k pi/2 with k the integer nearest x 2/pi, to double-double
// precision while |x| < 2^90 (the angles of every coil this program can hold
// are below 2^30). Past 2^52 the first k, rounded from x 2/pi, is off by
// some units: a second step takes them from r.
DD ReduceByHalfPi(double x, int64_t& quadrant) {
    DD r = {x, 0.0};
    quadrant = 0;
    for (int step = 0; step < 2; ++step) {
        const double k = Nearest(r.hi * kTwoOverPi);
        for (double part : kHalfPi) {
            r = Subtract(r, TwoProduct(k, part));
        }
        quadrant += Modulo4(k);
        if (x < 0x1p52 && x > -0x1p52) {
            break;
        }
    }
    return r;
}

// sin x and cos x from x = k pi/2 + r: the series of sin r and cos r, taken
// by quadrant k.
void SinAndCos(double x, double& sine, double& cosine) {
    int64_t quadrant = 0;
    const DD r = ReduceByHalfPi(x, quadrant);
    const DD r2 = Multiply(r, r);
    const DD sinR = Multiply(AlternatingSeries(r2, 1), r);
    const DD cosR = AlternatingSeries(r2, 0);
    const int64_t q = ((quadrant % 4) + 4) % 4;
    const DD s = q == 0 ? sinR : q == 1 ? cosR : q == 2 ? Negate(sinR) : Negate(cosR);
    const DD c = q == 0 ? cosR : q == 1 ? Negate(sinR) : q == 2 ? Negate(cosR) : sinR;
    sine = Round(s);
    cosine = Round(c);
}

uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

double FromBits(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// x 2^e for integer e within the double range, exactly (results that stay
// normal; the program's values are far from the ends of the range).
double Scale(double x, int e) {
    while (e > 1000) {
        x *= 0x1p1000;
        e -= 1000;
    }
    while (e < -1000) {
        x *= 0x1p-1000;
        e += 1000;
    }
    return x * FromBits(static_cast<uint64_t>(e + 1023) << 52);
}

// log x for finite x > 0, to double-double precision: x = m 2^e with m in
// [sqrt(1/2), sqrt(2)), log m = 2 atanh s with s = (m - 1)/(m + 1).
DD LogDD(double x) {
    int e = 0;
    if (x < 0x1p-1022) {  // subnormal
        x *= 0x1p54;
        e -= 54;
    }
    const uint64_t b = Bits(x);
    e += static_cast<int>((b >> 52) & 0x7ff) - 1023;
    double m = FromBits((b & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
    if (m > 1.4142135623730951) {
        m /= 2.0;
        e += 1;
    }
    const DD s = Divide(DD{m - 1.0, 0.0}, TwoSum(m, 1.0));
    const DD s2 = Multiply(s, s);
    DD sum = {1.0 / 45.0, 0.0};
    for (int n = 43; n >= 1; n -= 2) {
        sum = Add(Divide(DD{1.0, 0.0}, DD{static_cast<double>(n), 0.0}), Multiply(sum, s2));
    }
    const DD logM = Multiply(Multiply(sum, s), 2.0);
    return Add(Multiply(kLn2, static_cast<double>(e)), logM);
}

// exp z for a double-double z within the double range: z = k log 2 + r with
// |r| <= log(2)/2, exp r by its Taylor series.
double ExpDD(DD z) {
    if (z.hi > 709.8) {
        return kInfinity;
    }
    if (z.hi < -745.2) {
        return 0.0;
    }
    const double k =
        static_cast<double>(static_cast<int64_t>(z.hi / kLn2.hi + (z.hi >= 0 ? 0.5 : -0.5)));
    const DD r = Subtract(z, Multiply(kLn2, k));
    const DD* f = InverseFactorials().inverse;
    DD sum = f[30];
    for (int n = 29; n >= 0; --n) {
        sum = Add(f[n], Multiply(sum, r));
    }
    const int e = static_cast<int>(k);
    if (e < -1021) {  // a subnormal result: round once, at the end
        return Scale(Round(sum) * 0x1p-54, e + 54);
    }
    return Scale(Round(sum), e);
}

bool IsInteger(double y) {
    return y >= 0x1p53 || y <= -0x1p53 || y == static_cast<double>(static_cast<int64_t>(y));
}

bool IsOddInteger(double y) {
    return y > -0x1p53 && y < 0x1p53 && y == static_cast<double>(static_cast<int64_t>(y)) &&
           (static_cast<int64_t>(y) % 2 != 0);
}

}  // namespace

void SinCos(double x, double& sine, double& cosine) {
    if (x != x || x >= 0x1p90 || x <= -0x1p90) {  // beyond the reduction's reach
        sine = kNaN;
        cosine = kNaN;
    } else if (x == 0.0) {
        sine = x;
        cosine = 1.0;
    } else {
        SinAndCos(x, sine, cosine);
    }
}

double Sin(double x) {
    double sine, cosine;
    SinCos(x, sine, cosine);
    return sine;
}

double Cos(double x) {
    double sine, cosine;
    SinCos(x, sine, cosine);
    return cosine;
}

double Log(double x) {
    if (x != x || x < 0.0) {
        return kNaN;
    }
    if (x == 0.0) {
        return -kInfinity;
    }
    if (x == kInfinity || x == 1.0) {
        return x == 1.0 ? 0.0 : x;
    }
    return Round(LogDD(x));
}

// log10 x = y log10(2) + log(m) / ln 10 with x = m 2^y, m in [1, 2) for
// x >= 1 and in [1/2, 1) below, log10(2) split in a head of 32 bits and a
// tail, each part rounded as the native library rounds it: this gives its
// bits for all but about one argument in 10,000, where the correctly rounded
// quotient would miss one in 25.
double Log10(double x) {
    if (x != x || x < 0.0) {
        return kNaN;
    }
    if (x == 0.0) {
        return -kInfinity;
    }
    if (x == kInfinity) {
        return x;
    }
    int scaled = 0;
    if (x < 0x1p-1022) {  // subnormal
        x *= 0x1p54;
        scaled = 54;
    }
    const uint64_t b = Bits(x);
    const int k = static_cast<int>((b >> 52) & 0x7ff) - 1023 - scaled;
    const int below = k < 0 ? 1 : 0;
    const double m =
        FromBits((b & 0x000fffffffffffffULL) | (static_cast<uint64_t>(0x3ff - below) << 52));
    const double y = static_cast<double>(k + below);
    constexpr double kLog10Of2Head = 3.01029995663611771306e-01;
    constexpr double kLog10Of2Tail = 3.69423907715893078616e-13;
    constexpr double kInverseLn10 = 4.34294481903251816668e-01;
    const double z = y * kLog10Of2Tail + kInverseLn10 * Log(m);
    return z + y * kLog10Of2Head;
}

double Atan(double x) {
    if (x != x || x == 0.0) {
        return x;
    }
    const bool negative = x < 0.0;
    const double ax = negative ? -x : x;
    const DD halfPi = {kHalfPi[0], kHalfPi[1]};
    if (ax > 0x1p60) {
        return negative ? -Round(halfPi) : Round(halfPi);
    }
    // Past 1, atan x = pi/2 - atan(1/x); then three halvings,
    // atan t = 2 atan(t / (1 + sqrt(1 + t^2))), bring t below tan(pi/32).
    const bool inverted = ax > 1.0;
    DD t = inverted ? Divide(DD{1.0, 0.0}, DD{ax, 0.0}) : DD{ax, 0.0};
    for (int i = 0; i < 3; ++i) {
        const DD root = Sqrt(Add(DD{1.0, 0.0}, Multiply(t, t)));
        t = Divide(t, Add(DD{1.0, 0.0}, root));
    }
    const DD t2 = Multiply(t, t);
    DD sum = {1.0 / 41.0, 0.0};
    for (int n = 39; n >= 1; n -= 2) {
        const DD term = Divide(DD{1.0, 0.0}, DD{static_cast<double>(n), 0.0});
        sum = Subtract(term, Multiply(sum, t2));
    }
    DD angle = Multiply(Multiply(sum, t), 8.0);
    if (inverted) {
        angle = Subtract(halfPi, angle);
    }
    return negative ? -Round(angle) : Round(angle);
}

double Exp(double x) {
    if (x != x) {
        return x;
    }
    return ExpDD(DD{x, 0.0});
}

double Pow(double x, double y) {
    if (y == 0.0 || x == 1.0) {
        return 1.0;
    }
    if (x != x || y != y) {
        return kNaN;
    }
    if (x < 0.0) {
        if (!IsInteger(y)) {
            return kNaN;
        }
        const double magnitude = Pow(-x, y);
        return IsOddInteger(y) ? -magnitude : magnitude;
    }
    if (x == 0.0) {
        // 0^y: +-0 for y > 0, +-infinity for y < 0, the sign kept for odd y.
        return y > 0.0 ? (IsOddInteger(y) ? x : 0.0) : (IsOddInteger(y) ? 1.0 / x : kInfinity);
    }
    if (x == kInfinity) {
        return y > 0.0 ? kInfinity : 0.0;
    }
    if (y == kInfinity || y == -kInfinity) {
        return (x > 1.0) == (y > 0.0) ? kInfinity : 0.0;
    }
    return ExpDD(Multiply(LogDD(x), y));
}

}  // namespace tavro::web::same_bits
