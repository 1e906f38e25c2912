#include "resonator/axisymmetric_field.h"

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

#include "common/complete_elliptic.h"
#include "common/gauss_legendre.h"
#include "common/units.h"
#include "resonator/eigen_blocking.h"

namespace tavro::resonator {
namespace {

constexpr double kEpsilon0Pc = kVacuumPermittivityFaradsPerMetre * 1e12;  // picofarads per metre
// A panel nearer than its own length is halved, at most this many times.
constexpr int32_t kMaxHalvings = 40;

const GaussLegendreRule<2> kGauss2 = GaussLegendre<2>();
const GaussLegendreRule<4> kGauss4 = GaussLegendre<4>();
const GaussLegendreRule<8> kGauss8 = GaussLegendre<8>();
const GaussLegendreRule<16> kGauss16 = GaussLegendre<16>();

struct Point {
    double r;
    double z;
};

// The potential at (r0, z0), divided by 1 / e0, of a band of unit surface
// density (1 C/m^2) and unit width along the curve at (r, z): r K(k) / (pi
// rho+). K comes from Carlson's R_F(0, 1 - k^2, 1), with 1 - k^2 formed from
// the distances themselves, so that it keeps its digits near the ring.
double RingKernel(Point source, Point at) {
    const double dz = source.z - at.z;
    const double sum = source.r + at.r;
    const double difference = source.r - at.r;
    const double rhoPlus2 = sum * sum + dz * dz;
    const double complement = (difference * difference + dz * dz) / rhoPlus2;
    if (!(complement > 0.0 && complement <= 1.0)) {
        // On the ring itself, or sizes beyond the range of double: no value
        // (and R_F's iteration would never end on one).
        return std::numeric_limits<double>::quiet_NaN();
    }
    return source.r * carlson::RF(0.0, complement, 1.0) / (kPi * std::sqrt(rhoPlus2));
}

// K and E of the complementary parameter k'^2 by the arithmetic-geometric
// mean: a0 = 1, b0 = k', c0 = k; K = pi / (2 a_n) and
// E = K (1 - sum(2^(n-1) c_n^2)), each step halving the digits left to gain.
// Cheaper than Carlson's integrals and as near as the field needs: K within
// a few units of the last place, E within 1e-14 (it loses some digits to
// the sum where k' is tiny).
struct EllipticPair {
    double k;
    double e;
};

EllipticPair CompleteEllipticPair(double complement) {
    double a = 1.0;
    double b = std::sqrt(complement);
    double sum = 0.5 * (1.0 - complement);
    double weight = 1.0;
    for (int32_t step = 0; step < 40; ++step) {
        const double c = 0.5 * (a - b);
        const double mean = 0.5 * (a + b);
        b = std::sqrt(a * b);
        a = mean;
        sum += weight * c * c;
        weight *= 2.0;
        if (c <= 1e-17 * a) break;
    }
    const double k = kPi / (2.0 * a);
    return {k, k * (1.0 - sum)};
}

// The field at `at`, along the unit vector `normal`, of the same band, times
// e0: n_r r (K - (r^2 - r0^2 + dz^2) E / rho-^2) / (2 pi r0 rho+) +
// n_z r dz E / (pi rho+ rho-^2), dz = z0 - z.
double RingNormalField(Point source, Point at, Point normal) {
    const double dz = at.z - source.z;
    const double sum = source.r + at.r;
    const double difference = source.r - at.r;
    const double rhoPlus2 = sum * sum + dz * dz;
    const double rhoMinus2 = difference * difference + dz * dz;
    const double complement = rhoMinus2 / rhoPlus2;
    if (!(complement > 0.0 && complement <= 1.0) || !(at.r > 0.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const EllipticPair ke = CompleteEllipticPair(complement);
    const double rhoPlus = std::sqrt(rhoPlus2);
    const double radial = source.r * (ke.k - (difference * sum + dz * dz) * ke.e / rhoMinus2) /
                          (2.0 * kPi * at.r * rhoPlus);
    const double axial = source.r * dz * ke.e / (kPi * rhoPlus * rhoMinus2);
    return normal.r * radial + normal.z * axial;
}

double CurveLength(const SurfaceCurve& c) {
    if (c.arc) {
        return c.radiusMetres * std::fabs(c.toRadians - c.fromRadians);
    }
    return std::hypot(c.endRMetres - c.rMetres, c.endZMetres - c.zMetres);
}

Point PointAt(const SurfaceCurve& c, double u) {
    if (c.arc) {
        const double angle = c.fromRadians + (c.toRadians - c.fromRadians) * u;
        return {c.rMetres + c.radiusMetres * std::cos(angle),
                c.zMetres + c.radiusMetres * std::sin(angle)};
    }
    return {c.rMetres + (c.endRMetres - c.rMetres) * u, c.zMetres + (c.endZMetres - c.zMetres) * u};
}

// The unit normal at u pointing to the curve's right (see SurfaceCurve).
Point RightNormal(const SurfaceCurve& c, double u) {
    if (c.arc) {
        const double angle = c.fromRadians + (c.toRadians - c.fromRadians) * u;
        const double sense = c.toRadians >= c.fromRadians ? 1.0 : -1.0;
        return {sense * std::cos(angle), sense * std::sin(angle)};
    }
    const double length = std::hypot(c.endRMetres - c.rMetres, c.endZMetres - c.zMetres);
    return {(c.endZMetres - c.zMetres) / length, -(c.endRMetres - c.rMetres) / length};
}

// The area 2 pi Integral(r ds) of the band the curve sweeps between u0 and u1.
double BandArea(const SurfaceCurve& c, double u0, double u1) {
    if (c.arc) {
        const double a0 = c.fromRadians + (c.toRadians - c.fromRadians) * u0;
        const double a1 = c.fromRadians + (c.toRadians - c.fromRadians) * u1;
        const double integral =
            c.radiusMetres *
            std::fabs(c.rMetres * (a1 - a0) + c.radiusMetres * (std::sin(a1) - std::sin(a0)));
        return 2.0 * kPi * integral;
    }
    const Point p0 = PointAt(c, u0);
    const Point p1 = PointAt(c, u1);
    return 2.0 * kPi * std::hypot(p1.r - p0.r, p1.z - p0.z) * 0.5 * (p0.r + p1.r);
}

// The fraction of the curve's length at the i-th of n panel ends.
double PanelEnd(PanelSpacing spacing, int32_t i, int32_t n) {
    const double t = static_cast<double>(i) / static_cast<double>(n);
    switch (spacing) {
        case PanelSpacing::kFinerAtBothEnds:
            return 0.5 * (1.0 - std::cos(kPi * t));
        case PanelSpacing::kFinerAtEnd:
            return std::sin(0.5 * kPi * t);
        case PanelSpacing::kUniform:
            break;
    }
    return t;
}

double PotentialAt(const SurfaceCurve& c, double u) {
    const double rise = c.profile == PotentialProfile::kQuarterWave ? std::sin(0.5 * kPi * u) : u;
    return c.startVolts + (c.endVolts - c.startVolts) * rise;
}

struct Panel {
    const SurfaceCurve* curve;
    double curveLength;  // metres
    double u0;
    double u1;
    double length;  // metres along the curve
    Point middle;   // where its potential is set
    double areaM2;
    double volts;
    int32_t conductor;
    Point normal;  // to the right, at the middle
    bool dielectric;
    // The 2- and 4-point rules' nodes, and their weights times the length.
    std::array<Point, 2> nodes2;
    std::array<double, 2> weights2;
    std::array<Point, 4> nodes4;
    std::array<double, 4> weights4;
};

template <size_t N>
void PlaceNodes(const Panel& p, const GaussLegendreRule<N>& rule, std::array<Point, N>& nodes,
                std::array<double, N>& weights) {
    const double middle = 0.5 * (p.u0 + p.u1);
    const double half = 0.5 * (p.u1 - p.u0);
    for (size_t k = 0; k < N; ++k) {
        nodes[k] = PointAt(*p.curve, middle + half * rule.nodes[k]);
        weights[k] = rule.weights[k] * 0.5 * p.length;
    }
}

std::vector<Panel> CutIntoPanels(std::span<const SurfaceCurve> curves, int32_t panelFactor) {
    std::vector<Panel> panels;
    for (const SurfaceCurve& c : curves) {
        const int32_t n = c.panels * panelFactor;
        const double length = CurveLength(c);
        for (int32_t i = 0; i < n; ++i) {
            Panel p{};
            p.curve = &c;
            p.curveLength = length;
            p.u0 = PanelEnd(c.spacing, i, n);
            p.u1 = PanelEnd(c.spacing, i + 1, n);
            p.length = length * (p.u1 - p.u0);
            const double middle = 0.5 * (p.u0 + p.u1);
            p.middle = PointAt(c, middle);
            p.areaM2 = BandArea(c, p.u0, p.u1);
            p.volts = PotentialAt(c, middle);
            p.conductor = c.conductor;
            p.normal = RightNormal(c, middle);
            p.dielectric = c.kind == SurfaceKind::kDielectricBoundary;
            PlaceNodes(p, kGauss2, p.nodes2, p.weights2);
            PlaceNodes(p, kGauss4, p.nodes4, p.weights4);
            panels.push_back(p);
        }
    }
    return panels;
}

// A kernel as seen from one point, as a function of the source's place: the
// potential there (RingKernel) or the normal field (RingNormalField).
struct PotentialKernel {
    Point at;
    double operator()(Point source) const { return RingKernel(source, at); }
};

struct NormalFieldKernel {
    Point at;
    Point normal;
    double operator()(Point source) const { return RingNormalField(source, at, normal); }
};

template <size_t N, typename Kernel>
double GaussSum(const SurfaceCurve& c, double curveLength, double u0, double u1,
                const GaussLegendreRule<N>& rule, const Kernel& kernel) {
    const double middle = 0.5 * (u0 + u1);
    const double half = 0.5 * (u1 - u0);
    double sum = 0;
    for (size_t k = 0; k < N; ++k) {
        sum += rule.weights[k] * kernel(PointAt(c, middle + half * rule.nodes[k]));
    }
    return sum * half * curveLength;
}

// How many points a part of a curve needs, from its distance (middle to the
// point) over its length: a singularity that far off leaves the 2-, 4- and
// 8-point rules an error of some 1e-6, 1e-7 and 1e-9 of the integral. 0: too
// near, halve it.
// A NaN distance (sizes beyond the range of double) takes 8 points rather
// than halvings without end.
int32_t PointsFor(double distance, double length) {
    if (distance < length) return 0;
    if (distance >= 6.0 * length) return 2;
    if (distance >= 2.0 * length) return 4;
    return 8;
}

template <typename Kernel>
double RangeIntegral(const SurfaceCurve& c, double curveLength, double u0, double u1, Point at,
                     const Kernel& kernel, int32_t halvings) {
    const double length = curveLength * (u1 - u0);
    const Point m = PointAt(c, 0.5 * (u0 + u1));
    const double distance = std::hypot(m.r - at.r, m.z - at.z);
    switch (PointsFor(distance, length)) {
        case 2:
            return GaussSum(c, curveLength, u0, u1, kGauss2, kernel);
        case 4:
            return GaussSum(c, curveLength, u0, u1, kGauss4, kernel);
        case 8:
            return GaussSum(c, curveLength, u0, u1, kGauss8, kernel);
        default:
            break;
    }
    if (halvings >= kMaxHalvings) {
        return GaussSum(c, curveLength, u0, u1, kGauss8, kernel);
    }
    const double middle = 0.5 * (u0 + u1);
    return RangeIntegral(c, curveLength, u0, middle, at, kernel, halvings + 1) +
           RangeIntegral(c, curveLength, middle, u1, at, kernel, halvings + 1);
}

// The integral of a kernel seen from `at`, a point off the panel.
template <typename Kernel>
double PanelIntegral(const Panel& p, Point at, const Kernel& kernel) {
    const double distance = std::hypot(p.middle.r - at.r, p.middle.z - at.z);
    switch (PointsFor(distance, p.length)) {
        case 2:
            return p.weights2[0] * kernel(p.nodes2[0]) + p.weights2[1] * kernel(p.nodes2[1]);
        case 4: {
            double sum = 0;
            for (size_t k = 0; k < 4; ++k) {
                sum += p.weights4[k] * kernel(p.nodes4[k]);
            }
            return sum;
        }
        default:
            return RangeIntegral(*p.curve, p.curveLength, p.u0, p.u1, at, kernel, 0);
    }
}

double PanelIntegral(const Panel& p, Point at) { return PanelIntegral(p, at, PotentialKernel{at}); }

// The integral over a panel seen from its own middle of a kernel that grows
// there as singular(-ln|s|) (s the signed length along the curve from the
// middle; `singular` a multiple): the logarithm integrates to
//   Integral(-L/2..L/2) ln|s| ds = L (ln(L/2) - 1),
// and the smooth rest by the 16-point rule on each half, where the odd part
// of its mild s ln|s| term cancels between the two halves.
template <typename Kernel, typename Singular>
double SelfIntegral(const Panel& p, const Kernel& kernel, const Singular& singular) {
    const SurfaceCurve& c = *p.curve;
    const double middle = 0.5 * (p.u0 + p.u1);
    const double quarter = 0.25 * (p.u1 - p.u0);
    double sum = 0;
    for (const double centre : {middle - quarter, middle + quarter}) {
        for (size_t k = 0; k < kGauss16.nodes.size(); ++k) {
            const double u = centre + quarter * kGauss16.nodes[k];
            const double s = p.curveLength * (u - middle);
            sum += kGauss16.weights[k] * (kernel(PointAt(c, u)) + singular(std::log(std::fabs(s))));
        }
    }
    const double rest = sum * quarter * p.curveLength;
    return rest - singular(p.length * (std::log(0.5 * p.length) - 1.0));
}

// The potential kernel grows as -ln|s| / (2 pi).
double SelfIntegral(const Panel& p) {
    return SelfIntegral(p, PotentialKernel{p.middle}, [](double x) { return x / (2.0 * kPi); });
}

// The normal field of a panel's own sheet, its principal value at the
// middle: the sheet's jump of sigma / e0 lies either side of it. Near the
// middle the ring's radial field grows as -ln|s| / (4 pi r0) (K's logarithm;
// the straight line's own field has no component along its normal, and an
// arc's is bounded).
double SelfNormalIntegral(const Panel& p) {
    const double a = p.normal.r / (4.0 * kPi * p.middle.r);
    return SelfIntegral(p, NormalFieldKernel{p.middle, p.normal}, [a](double x) { return a * x; });
}

// The normal field at the middle of panel `at`, along its right normal, of
// the source panel's charge and (above a ground plane) its image: the image
// at -z with the opposite charge has at (r0, z0) the field of the ring
// itself at (r0, -z0) with the radial part reversed, the axial part kept.
double NormalInfluence(const Panel& source, const Panel& at, bool self, bool groundPlane) {
    double value = self ? SelfNormalIntegral(source)
                        : PanelIntegral(source, at.middle, NormalFieldKernel{at.middle, at.normal});
    if (groundPlane) {
        const Point mirror{at.middle.r, -at.middle.z};
        value -= PanelIntegral(source, mirror,
                               NormalFieldKernel{mirror, Point{at.normal.r, -at.normal.z}});
    }
    return value;
}

// The ring kernel of a ring far from the point, by its series in
// u = r r0 / R^2, R^2 = r^2 + r0^2 + dz^2: the ring's mean of 1 / distance
// is (1 / R) sum(m >= 0) C(4m, 2m) C(2m, m) (u^2 / 16)^m. Through u^6 it errs
// by less than 14 u^8, 5e-10 at the largest u it is used for.
constexpr double kFarSeriesLargestU = 0.05;

double FarRingKernel(Point source, Point at) {
    const double dz = source.z - at.z;
    const double r2 = source.r * source.r + at.r * at.r + dz * dz;
    const double u = source.r * at.r / r2;
    const double u2 = u * u;
    const double series = 1.0 + u2 * (0.75 + u2 * (105.0 / 64.0 + u2 * (1155.0 / 256.0)));
    return source.r * series / (2.0 * std::sqrt(r2));
}

// The field along `normal` of the same far ring, times e0: minus the
// gradient of FarRingKernel by the point's r0 and z0, with
// g(u) = 1 + 3/4 u^2 + 105/64 u^4 + 1155/256 u^6 the series above:
//   d/dr0 = r / (2 R^3) (-r0 g + r (1 - 2 r0^2 / R^2) g'),
//   d/dz0 = r / (2 R^3) (z - z0) (g + 2 u g').
double FarRingNormalField(Point source, Point at, Point normal) {
    const double dz = source.z - at.z;
    const double r2 = source.r * source.r + at.r * at.r + dz * dz;
    const double u = source.r * at.r / r2;
    const double u2 = u * u;
    const double g = 1.0 + u2 * (0.75 + u2 * (105.0 / 64.0 + u2 * (1155.0 / 256.0)));
    const double slope = u * (1.5 + u2 * (105.0 / 16.0 + u2 * (3465.0 / 128.0)));
    const double scale = source.r / (2.0 * r2 * std::sqrt(r2));
    const double byR = scale * (-at.r * g + source.r * (1.0 - 2.0 * at.r * at.r / r2) * slope);
    const double byZ = scale * dz * (g + 2.0 * u * slope);
    return -(normal.r * byR + normal.z * byZ);
}

// Whether a panel lies far enough from a point for the far series: six of
// its lengths or more, and u at most kFarSeriesLargestU.
bool FarFrom(const Panel& p, Point at) {
    const double dz = p.middle.z - at.z;
    return std::hypot(p.middle.r - at.r, dz) >= 6.0 * p.length &&
           p.middle.r * at.r <=
               kFarSeriesLargestU * (p.middle.r * p.middle.r + at.r * at.r + dz * dz);
}

// A panel seen from an image point: far off, by the 2-point rule on the far
// series (no elliptic integral); nearer, as PanelIntegral.
double ImageIntegral(const Panel& p, Point at) {
    if (FarFrom(p, at)) {
        return p.weights2[0] * FarRingKernel(p.nodes2[0], at) +
               p.weights2[1] * FarRingKernel(p.nodes2[1], at);
    }
    return PanelIntegral(p, at);
}

// The same for the normal field.
double ImageNormalIntegral(const Panel& p, Point at, Point normal) {
    if (FarFrom(p, at)) {
        return p.weights2[0] * FarRingNormalField(p.nodes2[0], at, normal) +
               p.weights2[1] * FarRingNormalField(p.nodes2[1], at, normal);
    }
    return PanelIntegral(p, at, NormalFieldKernel{at, normal});
}

// The images of a grounded ceiling at z = H over the grounded floor at 0. A
// ring at z between them has images at 2nH + z with its own charge and at
// 2nH - z with the opposite one, every integer n; n = 0 is the ring itself
// and its floor image. Seen from (r0, z0), period n > 0 is the ring seen
// from (r0, z0 - X) and (r0, z0 + X), less the ring seen from (r0, X - z0)
// and (r0, -X - z0), X = 2nH: four terms whose charges cancel, and whose sum
// falls as 1 / n^3. For X beyond the pair's reach, R = 2H + r + r0, it is,
// with the ring's mean taken exactly and p = r^2 + r0^2, a = r r0,
// S = 2 (z^2 + z0^2):
//   (r / 2) (-8 z z0) (1 / X^3 + (S - 3p) / X^5
//                      + (S^2 - (z^2 - z0^2)^2 - 15/2 p S + 45/8 (p^2 + 2 a^2)) / X^7)
// (the axial expansion of 1 / distance in Legendre polynomials to P6), with
// an error falling as (R / X)^6. Each pair of points sums its periods in full
// up to the one before X reaches eight times R, the rest by the expansion
// over the zeta function's tails: the first period left to the expansion
// errs by some 1e-6 of itself, and all of it is under 1 % of the sum.
class CeilingImages {
public:
    explicit CeilingImages(double ceilingMetres) : height_(ceilingMetres) {}

    double Sum(const Panel& p, Point at) const {
        const int32_t last = LastPeriod(p, at);
        double sum = 0;
        for (int32_t n = 1; n <= last; ++n) {
            const double x = 2.0 * n * height_;
            sum +=
                ImageIntegral(p, Point{at.r, at.z - x}) + ImageIntegral(p, Point{at.r, at.z + x}) -
                ImageIntegral(p, Point{at.r, x - at.z}) - ImageIntegral(p, Point{at.r, -x - at.z});
        }
        return sum + Tail(p, at, last).potential;
    }

    // The same images' field at `at` along `normal`: a mirrored image's
    // field is the ring's at the mirrored point, its axial part reversed.
    double NormalSum(const Panel& p, Point at, Point normal) const {
        const int32_t last = LastPeriod(p, at);
        const Point mirrored{normal.r, -normal.z};
        double sum = 0;
        for (int32_t n = 1; n <= last; ++n) {
            const double x = 2.0 * n * height_;
            sum += ImageNormalIntegral(p, Point{at.r, at.z - x}, normal) +
                   ImageNormalIntegral(p, Point{at.r, at.z + x}, normal) -
                   ImageNormalIntegral(p, Point{at.r, x - at.z}, mirrored) -
                   ImageNormalIntegral(p, Point{at.r, -x - at.z}, mirrored);
        }
        const TailValue tail = Tail(p, at, last);
        return sum - normal.r * tail.byR - normal.z * tail.byZ;
    }

private:
    static constexpr double kReachesAway = 8.0;
    static constexpr double kZeta3 = 1.2020569031595942854;
    static constexpr double kZeta5 = 1.0369277551433699263;
    static constexpr double kZeta7 = 1.0083492773819228268;

    int32_t LastPeriod(const Panel& p, Point at) const {
        const double reach = 2.0 * height_ + p.middle.r + 0.5 * p.length + at.r;
        return static_cast<int32_t>(std::ceil(kReachesAway * reach / (2.0 * height_)) - 1.0);
    }

    // The tail's potential and its derivatives by the point's r0 and z0.
    struct TailValue {
        double potential = 0;
        double byR = 0;
        double byZ = 0;
    };

    // sum(n > last) of the expansion above, each power of 1 / X by the tail
    // of its zeta function.
    TailValue Tail(const Panel& p, Point at, int32_t last) const {
        double zeta3 = kZeta3;
        double zeta5 = kZeta5;
        double zeta7 = kZeta7;
        for (int32_t n = 1; n <= last; ++n) {
            const double n2 = static_cast<double>(n) * n;
            zeta3 -= 1.0 / (n2 * n);
            zeta5 -= 1.0 / (n2 * n2 * n);
            zeta7 -= 1.0 / (n2 * n2 * n2 * n);
        }
        const double x1 = 2.0 * height_;
        const double x2 = x1 * x1;
        const double inverse3 = zeta3 / (x2 * x1);
        const double inverse5 = zeta5 / (x2 * x2 * x1);
        const double inverse7 = zeta7 / (x2 * x2 * x2 * x1);
        TailValue sum;
        const double r0 = at.r;
        const double z0 = at.z;
        for (size_t k = 0; k < 2; ++k) {
            const Point q = p.nodes2[k];
            const double pp = q.r * q.r + r0 * r0;
            const double a = q.r * r0;
            const double s = 2.0 * (q.z * q.z + z0 * z0);
            const double d = q.z * q.z - z0 * z0;
            const double sixth = s * s - d * d - 7.5 * pp * s + 5.625 * (pp * pp + 2.0 * a * a);
            const double series = inverse3 + (s - 3.0 * pp) * inverse5 + sixth * inverse7;
            const double factor = p.weights2[k] * 0.5 * q.r * (-8.0 * q.z);  // times z0 series
            sum.potential += factor * z0 * series;
            sum.byZ +=
                factor *
                (series + z0 * z0 * (4.0 * inverse5 + (8.0 * s + 4.0 * d - 30.0 * pp) * inverse7));
            sum.byR +=
                factor * z0 *
                (-6.0 * r0 * inverse5 + (-15.0 * s * r0 + 22.5 * (pp * r0 + a * q.r)) * inverse7);
        }
        return sum;
    }

    double height_;
};

size_t ConductorCount(std::span<const SurfaceCurve> curves) {
    size_t count = 0;
    for (const SurfaceCurve& c : curves) {
        if (c.kind == SurfaceKind::kConductor) {
            count = std::max(count, static_cast<size_t>(c.conductor) + 1);
        }
    }
    return count;
}

}  // namespace

SurfaceCurve Segment(double rMetres, double zMetres, double endRMetres, double endZMetres) {
    SurfaceCurve c;
    c.rMetres = rMetres;
    c.zMetres = zMetres;
    c.endRMetres = endRMetres;
    c.endZMetres = endZMetres;
    return c;
}

SurfaceCurve Arc(double centreRMetres, double centreZMetres, double radiusMetres,
                 double fromRadians, double toRadians) {
    SurfaceCurve c;
    c.arc = true;
    c.rMetres = centreRMetres;
    c.zMetres = centreZMetres;
    c.radiusMetres = radiusMetres;
    c.fromRadians = fromRadians;
    c.toRadians = toRadians;
    return c;
}

struct FieldModel::Factors {
    Eigen::PartialPivLU<Eigen::MatrixXd> lu;
    Eigen::VectorXd chargePerDensity;  // e0 times each panel's area: pC per (V/m)
    std::vector<bool> dielectric;      // by panel: no potential set there
    // A conductor panel's free charge over its total, where a dielectric
    // touches it: (eps_left + eps_right) / 2 of its total density, and
    // (eps_right - eps_left) of the normal field at its middle, whose row
    // over every panel's density is kept here. Empty without dielectrics.
    Eigen::VectorXd meanPermittivity;
    std::vector<Eigen::Index> faced;   // the panels with different sides
    Eigen::VectorXd permittivityStep;  // eps_right - eps_left of each of them
    Eigen::MatrixXd normalField;       // a row for each of them
};

FieldModel::FieldModel(std::span<const SurfaceCurve> curves, bool groundPlane, int32_t panelFactor,
                       std::optional<double> ceilingMetres)
    : factors_(std::make_unique<Factors>()) {
    FixEigenBlocking();
    const std::vector<Panel> panels = CutIntoPanels(curves, panelFactor);
    const bool underCeiling = groundPlane && ceilingMetres.has_value();
    const CeilingImages ceiling(underCeiling ? *ceilingMetres : 1.0);
    const auto n = static_cast<Eigen::Index>(panels.size());
    Eigen::MatrixXd influence(n, n);
    factors_->chargePerDensity.resize(n);
    places_.reserve(panels.size());
    bool anyDielectric = false;
    for (const Panel& p : panels) {
        anyDielectric = anyDielectric || p.dielectric || p.curve->permittivityLeft != 1 ||
                        p.curve->permittivityRight != 1;
    }
    for (Eigen::Index j = 0; j < n; ++j) {
        const Panel& source = panels[static_cast<size_t>(j)];
        for (Eigen::Index i = 0; i < n; ++i) {
            const Panel& row = panels[static_cast<size_t>(i)];
            if (row.dielectric) {
                // (eps1 + eps2) sigma / (2 e0) - (eps1 - eps2) E_pv = 0, side 1 the left.
                const double left = row.curve->permittivityLeft;
                const double right = row.curve->permittivityRight;
                const double field =
                    NormalInfluence(source, row, i == j, groundPlane) +
                    (underCeiling ? ceiling.NormalSum(source, row.middle, row.normal) : 0.0);
                influence(i, j) = (i == j ? 0.5 * (left + right) : 0.0) - (left - right) * field;
                continue;
            }
            const Point at = row.middle;
            double value = i == j ? SelfIntegral(source) : PanelIntegral(source, at);
            if (groundPlane) {
                // The image ring at -z seen from (r0, z0) is the ring seen from (r0, -z0).
                value -= PanelIntegral(source, Point{at.r, -at.z});
            }
            if (underCeiling) value += ceiling.Sum(source, at);
            influence(i, j) = value;
        }
        factors_->chargePerDensity(j) = kEpsilon0Pc * source.areaM2;
        places_.push_back(PanelPlace{static_cast<int32_t>(source.curve - curves.data()),
                                     source.conductor, source.u0, source.u1, source.volts,
                                     source.dielectric});
        factors_->dielectric.push_back(source.dielectric);
    }
    if (anyDielectric) {
        factors_->meanPermittivity.resize(n);
        for (Eigen::Index i = 0; i < n; ++i) {
            const Panel& p = panels[static_cast<size_t>(i)];
            const double left = p.curve->permittivityLeft;
            const double right = p.curve->permittivityRight;
            factors_->meanPermittivity(i) = p.dielectric ? 1.0 : 0.5 * (left + right);
            if (!p.dielectric && left != right) factors_->faced.push_back(i);
        }
        const auto faced = static_cast<Eigen::Index>(factors_->faced.size());
        factors_->permittivityStep.resize(faced);
        factors_->normalField.resize(faced, n);
        for (Eigen::Index k = 0; k < faced; ++k) {
            const Panel& at = panels[static_cast<size_t>(factors_->faced[static_cast<size_t>(k)])];
            factors_->permittivityStep(k) =
                at.curve->permittivityRight - at.curve->permittivityLeft;
            for (Eigen::Index j = 0; j < n; ++j) {
                const Panel& source = panels[static_cast<size_t>(j)];
                factors_->normalField(k, j) =
                    NormalInfluence(source, at, j == factors_->faced[static_cast<size_t>(k)],
                                    groundPlane) +
                    (underCeiling ? ceiling.NormalSum(source, at.middle, at.normal) : 0.0);
            }
        }
    }
    factors_->lu = influence.partialPivLu();
}

FieldModel::~FieldModel() = default;
FieldModel::FieldModel(FieldModel&&) noexcept = default;
FieldModel& FieldModel::operator=(FieldModel&&) noexcept = default;

std::vector<double> FieldModel::Charges(std::span<const double> volts) const {
    Eigen::VectorXd v =
        Eigen::Map<const Eigen::VectorXd>(volts.data(), static_cast<Eigen::Index>(volts.size()));
    for (Eigen::Index i = 0; i < v.size(); ++i) {
        if (factors_->dielectric[static_cast<size_t>(i)]) v(i) = 0;
    }
    const Eigen::VectorXd density = factors_->lu.solve(v);  // sigma / e0, V/m
    if (!density.allFinite()) {
        throw std::runtime_error("the field model has no finite solution for these dimensions");
    }
    Eigen::VectorXd free = density;
    if (factors_->meanPermittivity.size() > 0) {
        free = density.cwiseProduct(factors_->meanPermittivity);
        const Eigen::VectorXd field = factors_->normalField * density;  // E_pv, V/m
        for (size_t k = 0; k < factors_->faced.size(); ++k) {
            const auto i = factors_->faced[k];
            const auto kk = static_cast<Eigen::Index>(k);
            free(i) += factors_->permittivityStep(kk) * field(kk);
        }
    }
    const Eigen::VectorXd charges = free.cwiseProduct(factors_->chargePerDensity);
    return std::vector<double>(charges.begin(), charges.end());
}

FieldSolution SolveField(std::span<const SurfaceCurve> curves, bool groundPlane,
                         int32_t panelFactor, std::optional<double> ceilingMetres) {
    const FieldModel model(curves, groundPlane, panelFactor, ceilingMetres);
    std::vector<double> volts;
    for (const PanelPlace& p : model.Panels()) volts.push_back(p.volts);
    const std::vector<double> charges = model.Charges(volts);

    FieldSolution solution;
    solution.conductors.resize(ConductorCount(curves));
    solution.panels = static_cast<int32_t>(charges.size());
    for (size_t j = 0; j < charges.size(); ++j) {
        const PanelPlace& p = model.Panels()[j];
        if (p.dielectric) continue;
        ConductorCharge& total = solution.conductors[static_cast<size_t>(p.conductor)];
        total.chargePc += charges[j];
        total.chargeTimesPotentialPc += charges[j] * p.volts;
    }
    return solution;
}

FieldSolution SolveConvergedField(std::span<const SurfaceCurve> curves, bool groundPlane,
                                  double tolerance, int32_t panelLimit,
                                  std::optional<double> ceilingMetres) {
    std::vector<bool> live(ConductorCount(curves), false);
    int32_t basePanels = 0;
    for (const SurfaceCurve& c : curves) {
        if (c.kind == SurfaceKind::kConductor && (c.startVolts != 0 || c.endVolts != 0)) {
            live[static_cast<size_t>(c.conductor)] = true;
        }
        basePanels += c.panels;
    }
    FieldSolution previous = SolveField(curves, groundPlane, 1, ceilingMetres);
    for (int32_t factor = 2; basePanels * factor <= panelLimit; factor *= 2) {
        FieldSolution next = SolveField(curves, groundPlane, factor, ceilingMetres);
        double change = 0;
        for (size_t k = 0; k < live.size(); ++k) {
            if (live[k]) {
                const double now = next.conductors[k].chargeTimesPotentialPc;
                const double before = previous.conductors[k].chargeTimesPotentialPc;
                change = std::max(change, std::fabs(now - before) / std::fabs(now));
            }
        }
        next.change = change;
        next.converged = change < tolerance;
        previous = std::move(next);
        if (previous.converged) {
            break;
        }
    }
    return previous;
}

}  // namespace tavro::resonator
