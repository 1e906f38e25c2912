#include "inductance/helix_neumann.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "common/gauss_legendre.h"
#include "common/units.h"

namespace tavro::inductance {
namespace {

constexpr double kTwoPi = 2.0 * kPi;
// A near point outside the panel's Bernstein ellipse of this parameter lets
// the panel stand; each panel's order then brings the error to about 1e-11.
constexpr double kEllipseMin = 3.0;
constexpr double kLogTolerance = 25.3;  // -ln 1e-11
constexpr int32_t kMinOrder = 8;
constexpr int32_t kMaxOrder = 16;
// Halvings toward one near point at most (a panel of 2^-40 of a half turn);
// only windings that touch reach it.
constexpr int32_t kMaxDepth = 40;
// An outer panel spans at most a quarter turn; an eighth for a winding's
// own field, whose outer integrand carries the wire's thin core (tightening
// every setting further moves a self-inductance by under 1e-6 of itself, a
// mutual inductance by under 1e-10).
constexpr double kOuterPanel = kPi / 2.0;
constexpr double kSelfOuterPanel = kPi / 8.0;
constexpr double kFarDepth = 50.0;
// Below this excess of cosh b over 1 the depth is worked out from the
// distance itself (see DepthAcross).
constexpr double kCloseRatio = 1e-6;

// Gauss-Legendre nodes and weights on [-1, 1], and the cosine and sine of
// each node's angle on the two half turns [0, pi] and [pi, 2 pi].
struct Rule {
    std::vector<double> x, w, cosLow, sinLow;
};

std::array<Rule, kMaxOrder + 1> MakeRules() {
    std::array<Rule, kMaxOrder + 1> rules;
    for (int32_t n = 1; n <= kMaxOrder; ++n) {
        Rule& rule = rules[static_cast<std::size_t>(n)];
        rule.x.resize(static_cast<std::size_t>(n));
        rule.w.resize(static_cast<std::size_t>(n));
        FillGaussLegendre(rule.x, rule.w);
        for (const double x : rule.x) {
            const double u = kPi / 2.0 * (1.0 + x);
            rule.cosLow.push_back(std::cos(u));
            rule.sinLow.push_back(std::sin(u));
        }
    }
    return rules;
}

const Rule& RuleOf(int32_t order) {
    static const std::array<Rule, kMaxOrder + 1> rules = MakeRules();
    return rules[static_cast<std::size_t>(order)];
}

// A point where the integrand would be singular: at + i depth (and its
// conjugate), in the panel's parameter.
struct NearPoint {
    double at;
    double depth;
};

double EllipseParameter(double from, double to, const NearPoint& p) {
    const double half = 0.5 * (to - from);
    const std::complex<double> z((p.at - 0.5 * (from + to)) / half, p.depth / half);
    const std::complex<double> root = std::sqrt(z * z - 1.0);
    return std::max(std::abs(z + root), std::abs(z - root));
}

int32_t OrderFor(double ellipse) {
    const double order = std::ceil(kLogTolerance / (2.0 * std::log(ellipse)));
    if (!(order < kMaxOrder)) return kMaxOrder;  // also a panel on its near point
    return std::max(static_cast<int32_t>(order), kMinOrder);
}

// The order a half turn [0, pi] (or [pi, 2 pi]) needs with its near points
// at the two ends, nearest at depth `nearDepth` (at the end where that point
// stands) and next at `farDepth` one half turn beyond the other end; 0 when
// the half turn must be graded. The half turns of most turns are far from
// both points: a lookup in place of the two ellipse parameters.
class HalfTurnOrders {
public:
    HalfTurnOrders() {
        for (int32_t q = kMinOrder; q <= kMaxOrder; ++q) {
            const double needed = std::max(kEllipseMin, std::exp(kLogTolerance / (2.0 * q)));
            near_[static_cast<std::size_t>(q)] = Threshold(0.0, needed);
            far_[static_cast<std::size_t>(q)] = Threshold(kTwoPi, needed);
        }
    }
    int32_t Order(double nearDepth, double farDepth) const {
        for (int32_t q = kMinOrder; q <= kMaxOrder; ++q) {
            if (nearDepth >= near_[static_cast<std::size_t>(q)] &&
                farDepth >= far_[static_cast<std::size_t>(q)]) {
                return q;
            }
        }
        return 0;
    }

private:
    // The least depth of a near point at `at` for which the half turn
    // [0, pi] reaches the ellipse parameter `needed`, a little rounded up.
    static double Threshold(double at, double needed) {
        double low = 0.0;
        double high = kFarDepth;
        if (EllipseParameter(0.0, kPi, {at, low}) >= needed) return 0.0;
        for (int32_t step = 0; step < 60; ++step) {
            const double middle = 0.5 * (low + high);
            (EllipseParameter(0.0, kPi, {at, middle}) >= needed ? high : low) = middle;
        }
        return high * (1.0 + 1e-9);
    }
    std::array<double, kMaxOrder + 1> near_{}, far_{};
};

const HalfTurnOrders& HalfTurns() {
    static const HalfTurnOrders orders;
    return orders;
}

// Cuts [from, to] into panels graded toward the two near points and hands
// each panel (its ends and order) to `panel`. A panel that needs halving
// but is at the depth limit, or too narrow for its middle to fall between
// its ends, stands as it is and is counted unresolved; once the work has
// passed its limit no further panel is made.
template <class Panel>
void GradedPanels(double from, double to, const NearPoint& a, const NearPoint& b, int32_t depth,
                  HelixWork& work, Panel&& panel) {
    if (work.Stopped()) return;
    const double ellipse = std::min(EllipseParameter(from, to, a), EllipseParameter(from, to, b));
    const double middle = 0.5 * (from + to);
    if (ellipse >= kEllipseMin) {
        panel(from, to, OrderFor(ellipse));
        return;
    }
    if (depth >= kMaxDepth || !(from < middle && middle < to)) {
        work.unresolved = true;
        panel(from, to, OrderFor(ellipse));
        return;
    }
    GradedPanels(from, middle, a, b, depth + 1, work, panel);
    GradedPanels(middle, to, a, b, depth + 1, work, panel);
}

// The depth b of the singularity for points at radii rho and r, dz apart in
// height: cosh b = 1 + x with x = ((rho - r)^2 + dz^2 + floor2) / (2 rho r).
// Where x is small (a thin wire's own field, windings passing close) the
// ratio cosh b itself rounds to 1 and would lose the distance: b is then
// taken from x directly, as log1p(x + sqrt(x (x + 2))).
double DepthAcross(double rho, double r, double dz, double floor2) {
    const double across = 2.0 * rho * r;
    if (!(across > 0.0)) return kFarDepth;
    const double ratio = (rho * rho + r * r + dz * dz + floor2) / across;
    if (ratio > 1.0 + kCloseRatio) return std::min(std::acosh(ratio), kFarDepth);
    const double gap = rho - r;
    const double x = (gap * gap + dz * dz + floor2) / across;
    return std::log1p(x + std::sqrt(x * (x + 2.0)));
}

// A winding in cylindrical coordinates: radius and height linear in the
// angle, which runs from 0 to `span`.
struct Curve {
    double r0, dr;  // radius at angle 0, and its growth per radian
    double z0, dz;  // height likewise
    double span;    // radians

    explicit Curve(const HelixWinding& h)
        : r0(h.startRadiusCm),
          dr(0),
          z0(h.startHeightCm),
          dz(0),
          span(h.turns > 0 ? kTwoPi * h.turns : 0.0) {
        if (span > 0) {
            dr = (h.endRadiusCm - h.startRadiusCm) / span;
            dz = (h.endHeightCm - h.startHeightCm) / span;
        }
    }
    double Radius(double angle) const { return r0 + dr * angle; }
    double Height(double angle) const { return z0 + dz * angle; }
};

// How far off the real axis the kernel's singularity lies, in radians, for a
// point at radius rho and height z against the curve at `angle` (same
// azimuth).
double Depth(double rho, double z, const Curve& c, double angle, double floor2) {
    return DepthAcross(rho, c.Radius(angle), z - c.Height(angle), floor2);
}

// A point of the outer winding and its tangent (per radian) in the
// cylindrical frame at its own azimuth theta.
struct Target {
    double rho, theta, z;
    double tr, tphi, tz;
};

// The integral along `c` of (t . dl) / sqrt(R^2 + floor2) for the target.
double InnerIntegral(const Curve& c, const Target& p, double floor2, HelixWork& work) {
    if (!(c.span > 0)) return 0.0;
    const long long first = static_cast<long long>(std::floor(-p.theta / kTwoPi));
    const long long last = static_cast<long long>(std::ceil((c.span - p.theta) / kTwoPi));
    double total = 0.0;
    double base = p.theta + kTwoPi * static_cast<double>(first);
    double depthLow = Depth(p.rho, p.z, c, base, floor2);
    for (long long m = first; m < last && !work.Stopped(); ++m) {
        const double depthHigh = Depth(p.rho, p.z, c, base + kTwoPi, floor2);
        const NearPoint low{0.0, depthLow};
        const NearPoint high{kTwoPi, depthHigh};
        // Relative angle u = psi - base over this turn, kept on the curve.
        const double from = std::max(0.0, -base);
        const double to = std::min(kTwoPi, c.span - base);
        if (!(to > from)) {
            base += kTwoPi;
            depthLow = depthHigh;
            continue;
        }
        auto panel = [&](double a, double b, int32_t order) {
            const Rule& rule = RuleOf(order);
            const bool lowHalf = a == 0.0 && b == kPi;
            const bool highHalf = a == kPi && b == kTwoPi;
            const double half = 0.5 * (b - a);
            work.evaluations += order;
            double sum = 0.0;
            for (std::size_t k = 0; k < rule.x.size(); ++k) {
                const double u = a + half * (1.0 + rule.x[k]);
                double cu, su;
                if (lowHalf) {
                    cu = rule.cosLow[k], su = rule.sinLow[k];
                } else if (highHalf) {
                    cu = -rule.cosLow[k], su = -rule.sinLow[k];
                } else {
                    cu = std::cos(u), su = std::sin(u);
                }
                const double angle = base + u;
                const double r = c.Radius(angle);
                const double dz = p.z - c.Height(angle);
                double distance2 = p.rho * p.rho + r * r - 2.0 * p.rho * r * cu + dz * dz + floor2;
                if (distance2 < kCloseRatio * (p.rho * p.rho + r * r)) {
                    // Close by (the wire's own field near the point): the
                    // sum above would lose the distance to cancellation.
                    const double gap = p.rho - r;
                    const double s = std::sin(0.5 * u);
                    distance2 = gap * gap + 4.0 * p.rho * r * s * s + dz * dz + floor2;
                }
                const double dot =
                    c.dr * (p.tr * cu + p.tphi * su) + r * (p.tphi * cu - p.tr * su) + c.dz * p.tz;
                sum += rule.w[k] * dot / std::sqrt(distance2);
            }
            total += half * sum;
        };
        const HalfTurnOrders& halves = HalfTurns();
        if (from < kPi) {
            const int32_t order = from == 0.0 && to >= kPi ? halves.Order(depthLow, depthHigh) : 0;
            if (order > 0) {
                panel(0.0, kPi, order);
            } else {
                GradedPanels(from, std::min(kPi, to), low, high, 0, work, panel);
            }
        }
        if (to > kPi) {
            const int32_t order =
                from <= kPi && to == kTwoPi ? halves.Order(depthHigh, depthLow) : 0;
            if (order > 0) {
                panel(kPi, kTwoPi, order);
            } else {
                GradedPanels(std::max(kPi, from), to, low, high, 0, work, panel);
            }
        }
        base += kTwoPi;
        depthLow = depthHigh;
    }
    return total;
}

// The outer integral: along `outer`, the inner integral at each point. The
// outer panels are graded toward the angles of the inner winding's two ends
// (at its start angle 0 and at its span) and toward the angle where the
// outer radius crosses a constant inner one.
double OuterIntegral(const Curve& outer, const Curve& inner, double floor2, double longest,
                     HelixWork& work) {
    if (!(outer.span > 0) || !(inner.span > 0)) return 0.0;
    // Near points: (angle on the outer winding, that point's depth against
    // the inner winding's end or crossing).
    std::vector<NearPoint> near;
    auto endDepth = [&](double angle, double endAngle) {
        return DepthAcross(outer.Radius(angle), inner.Radius(endAngle),
                           outer.Height(angle) - inner.Height(endAngle), floor2);
    };
    const double endAzimuth = std::fmod(inner.span, kTwoPi);
    for (double start : {0.0, endAzimuth}) {
        for (double angle = start - kTwoPi; angle < outer.span + kTwoPi; angle += kTwoPi) {
            const double endAngle = start == 0.0 ? 0.0 : inner.span;
            near.push_back({angle, endDepth(angle, endAngle)});
        }
    }
    if (outer.dr != 0.0 && inner.dr == 0.0) {
        const double crossing = (inner.r0 - outer.r0) / outer.dr;
        if (crossing > 0.0 && crossing < outer.span && inner.dz != 0.0) {
            // The inner winding's nearest turn at that azimuth.
            const double azimuth = std::fmod(crossing, kTwoPi);
            const double turn =
                std::round(((outer.Height(crossing) - inner.z0) / inner.dz - azimuth) / kTwoPi);
            const double angle = std::clamp(azimuth + kTwoPi * turn, 0.0, inner.span);
            near.push_back({crossing, Depth(outer.Radius(crossing), outer.Height(crossing), inner,
                                            angle, floor2)});
        }
    }
    std::sort(near.begin(), near.end(),
              [](const NearPoint& a, const NearPoint& b) { return a.at < b.at; });

    double total = 0.0;
    auto panel = [&](double a, double b, int32_t order) {
        const Rule& rule = RuleOf(order);
        const double half = 0.5 * (b - a);
        double sum = 0.0;
        for (std::size_t k = 0; k < rule.x.size() && !work.Stopped(); ++k) {
            const double angle = a + half * (1.0 + rule.x[k]);
            const double rho = outer.Radius(angle);
            const Target t{rho, angle, outer.Height(angle), outer.dr, rho, outer.dz};
            sum += rule.w[k] * InnerIntegral(inner, t, floor2, work);
        }
        total += half * sum;
    };
    for (std::size_t i = 0; i + 1 < near.size(); ++i) {
        const double from = std::max(near[i].at, 0.0);
        const double to = std::min(near[i + 1].at, outer.span);
        if (!(to > from)) continue;
        const int32_t pieces = static_cast<int32_t>(std::ceil((to - from) / longest));
        const double step = (to - from) / pieces;
        for (int32_t k = 0; k < pieces; ++k) {
            const double a = from + step * k;
            const double b = k + 1 == pieces ? to : from + step * (k + 1);
            GradedPanels(a, b, near[i], near[i + 1], 0, work, panel);
        }
    }
    return kMu0Over4PiMicrohenriesPerCm * total;
}

}  // namespace

HelixWinding PrimaryHelix(double innerDiameterInches, double outerDiameterInches,
                          double heightInches, double turns) {
    return {innerDiameterInches / 2.0 * kCmPerInchExact,
            outerDiameterInches / 2.0 * kCmPerInchExact, 0.0, heightInches * kCmPerInchExact,
            turns};
}

HelixWinding SecondaryHelix(double diameterInches, double heightInches, double turns,
                            double elevationInches) {
    const double radius = diameterInches / 2.0 * kCmPerInchExact;
    const double bottom = elevationInches * kCmPerInchExact;
    return {radius, radius, bottom, bottom + heightInches * kCmPerInchExact, turns};
}

double HelixMutualInductance(const HelixWinding& outer, const HelixWinding& inner,
                             HelixWork* work) {
    HelixWork own;
    return OuterIntegral(Curve(outer), Curve(inner), 0.0, kOuterPanel, work ? *work : own);
}

double HelixSelfInductance(const HelixWinding& winding, double wireRadiusCm, HelixWork* work) {
    if (!(wireRadiusCm > 0.0)) return std::numeric_limits<double>::infinity();
    const double g = wireRadiusCm * std::exp(-0.25);
    const Curve c(winding);
    HelixWork own;
    return OuterIntegral(c, c, g * g, kSelfOuterPanel, work ? *work : own);
}

double HelixLengthCm(const HelixWinding& winding) {
    const Curve c(winding);
    if (!(c.span > 0)) return 0.0;
    // |dX/dangle| = sqrt(r^2 + dr^2 + dz^2), r linear: smooth, so a
    // Gauss-Legendre panel per quarter turn is exact to rounding.
    const int32_t pieces = static_cast<int32_t>(std::ceil(c.span / kOuterPanel));
    const double step = c.span / pieces;
    const Rule& rule = RuleOf(kMaxOrder);
    double length = 0.0;
    for (int32_t k = 0; k < pieces; ++k) {
        const double a = step * k;
        double sum = 0.0;
        for (std::size_t j = 0; j < rule.x.size(); ++j) {
            const double r = c.Radius(a + 0.5 * step * (1.0 + rule.x[j]));
            sum += rule.w[j] * std::sqrt(r * r + c.dr * c.dr + c.dz * c.dz);
        }
        length += 0.5 * step * sum;
    }
    return length;
}

double HelixWorkEstimate(double outerTurns, double innerTurns) {
    return 1000.0 * std::max(outerTurns, 1.0) * std::max(innerTurns, 1.0);
}

}  // namespace tavro::inductance
