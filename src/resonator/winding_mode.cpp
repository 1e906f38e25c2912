#include "resonator/winding_mode.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "resonator/unloaded_resonance.h"

namespace tavro::resonator {
namespace {

constexpr double kPi = std::numbers::pi;

// Trial profile k at the fraction u of the winding: u, then sin(k pi u).
double Profile(int32_t k, double u) { return k == 0 ? u : std::sin(k * kPi * u); }

struct Parts {
    const FieldModel& model;
    const WindingModeParts& parts;

    bool OnWinding(const PanelPlace& p) const { return p.curve == parts.windingCurve; }
    bool OnTopload(const PanelPlace& p) const {
        return !OnWinding(p) && !p.dielectric && parts.toploadConductor &&
               p.conductor == *parts.toploadConductor;
    }

    // The potentials of trial profile k on every panel.
    std::vector<double> Volts(int32_t k) const {
        std::vector<double> volts;
        for (const PanelPlace& p : model.Panels()) {
            volts.push_back(OnWinding(p)   ? Profile(k, 0.5 * (p.u0 + p.u1))
                            : OnTopload(p) ? Profile(k, 1.0)
                                           : 0.0);
        }
        return volts;
    }

    // The charge above each band of the winding (cut into equal bands from
    // the base), averaged over the band. Along a panel of the upright tube
    // the charge is spread evenly in height, so the charge above u is linear
    // in u there and its average over a band is exact from its integral.
    std::vector<double> ChargeAboveBands(std::span<const double> charges, double topVolts) const {
        struct Piece {
            double u0, u1, q;
        };
        std::vector<Piece> pieces;
        double above = parts.addedTopPf * topVolts;  // and the topload's, to begin with
        for (size_t i = 0; i < charges.size(); ++i) {
            const PanelPlace& p = model.Panels()[i];
            if (OnWinding(p)) {
                pieces.push_back({p.u0, p.u1, charges[i]});
            } else if (OnTopload(p)) {
                above += charges[i];
            }
        }
        std::sort(pieces.begin(), pieces.end(),
                  [](const Piece& a, const Piece& b) { return a.u0 > b.u0; });
        // From the top down: the integral of the charge above u, from u to 1,
        // at each panel's lower end.
        const size_t bands = parts.bandInductanceRow.size();
        std::vector<double> integralAt(bands + 1, 0.0);  // at u = b / bands
        double integral = 0;
        size_t b = bands;  // the next band end to reach, from the top
        for (const Piece& piece : pieces) {
            const double width = piece.u1 - piece.u0;
            // Within the piece the charge above u is above + q (u1 - u) / width.
            const auto integralDown = [&](double u) {
                const double t = piece.u1 - u;
                return integral + above * t + piece.q * t * t / (2.0 * width);
            };
            while (b > 0 && static_cast<double>(b) / static_cast<double>(bands) >= piece.u0) {
                integralAt[b] = integralDown(static_cast<double>(b) / static_cast<double>(bands));
                --b;
            }
            integral = integralDown(piece.u0);
            above += piece.q;
        }
        integralAt[0] = integral;
        std::vector<double> average(bands);
        for (size_t k = 0; k < bands; ++k) {
            average[k] = (integralAt[k] - integralAt[k + 1]) * static_cast<double>(bands);
        }
        return average;
    }

    // sum(V q) over the winding and the topload: twice the electric energy
    // of charges q at potentials V, per volt squared.
    double ChargeTimesPotential(std::span<const double> volts,
                                std::span<const double> charges) const {
        double sum = 0;
        for (size_t i = 0; i < charges.size(); ++i) sum += volts[i] * charges[i];
        return sum;
    }

    // Q^T M Q over the bands, with M the Toeplitz matrix of the row.
    double MagneticTerm(std::span<const double> a, std::span<const double> b) const {
        const std::span<const double> row = parts.bandInductanceRow;
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            for (size_t j = 0; j < b.size(); ++j) {
                sum += a[i] * row[i > j ? i - j : j - i] * b[j];
            }
        }
        return sum;
    }
};

// kHz for omega^2 in 1 / (pF uH).
double Kilohertz(double omegaSquared) { return UnloadedResonantFrequency(1.0 / omegaSquared, 1.0); }

}  // namespace

WindingMode LowestWindingMode(const FieldModel& model, const WindingModeParts& parts) {
    const Parts p{model, parts};
    int32_t windingPanels = 0;
    for (const PanelPlace& place : model.Panels()) windingPanels += p.OnWinding(place) ? 1 : 0;
    const int32_t profiles = std::clamp(windingPanels / 4, 1, kModeProfiles);
    std::vector<std::vector<double>> volts;
    std::vector<std::vector<double>> charges;
    std::vector<std::vector<double>> above;
    for (int32_t k = 0; k < profiles; ++k) {
        volts.push_back(p.Volts(k));
        charges.push_back(model.Charges(volts.back()));
        above.push_back(p.ChargeAboveBands(charges.back(), Profile(k, 1.0)));
    }
    const auto n = static_cast<Eigen::Index>(profiles);
    Eigen::MatrixXd electric(n, n);
    Eigen::MatrixXd magnetic(n, n);
    for (Eigen::Index i = 0; i < n; ++i) {
        for (Eigen::Index j = 0; j < n; ++j) {
            const auto a = static_cast<size_t>(i);
            const auto b = static_cast<size_t>(j);
            electric(i, j) = p.ChargeTimesPotential(volts[a], charges[b]);
            magnetic(i, j) = p.MagneticTerm(above[a], above[b]);
        }
    }
    // The added capacitance at the top: only the linear profile is not 0 there.
    electric(0, 0) += parts.addedTopPf;
    // The collocated field is symmetric only to its discretization.
    const Eigen::MatrixXd symmetric = 0.5 * (electric + electric.transpose());
    const Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> solver(symmetric, magnetic);
    if (solver.info() != Eigen::Success || !(solver.eigenvalues()(0) > 0)) {
        throw std::runtime_error("the winding's mode cannot be found for these dimensions");
    }
    const double omegaSquared = solver.eigenvalues()(0);
    Eigen::VectorXd c = solver.eigenvectors().col(0);
    c /= c(0);  // V(1) = 1: only the linear profile is not 0 at the top

    WindingMode mode;
    mode.resonanceKilohertz = Kilohertz(omegaSquared);
    mode.effectiveCapacitancePf = c.dot(symmetric * c);
    mode.effectiveInductanceMicrohenries = 1.0 / (omegaSquared * mode.effectiveCapacitancePf);
    for (Eigen::Index k = 0; k < n; ++k) {
        const std::vector<double>& q = charges[static_cast<size_t>(k)];
        for (size_t i = 0; i < q.size(); ++i) {
            if (p.OnTopload(model.Panels()[i])) mode.toploadPf += c(k) * q[i];
        }
    }

    std::vector<double> assumed;
    for (const PanelPlace& place : model.Panels()) assumed.push_back(place.volts);
    const std::vector<double> assumedCharges = model.Charges(assumed);
    const std::vector<double> assumedAbove = p.ChargeAboveBands(assumedCharges, 1.0);
    mode.profileResonanceKilohertz =
        Kilohertz((p.ChargeTimesPotential(assumed, assumedCharges) + parts.addedTopPf) /
                  p.MagneticTerm(assumedAbove, assumedAbove));
    if (!std::isfinite(mode.resonanceKilohertz) || !std::isfinite(mode.effectiveCapacitancePf)) {
        throw std::runtime_error("the winding's mode cannot be found for these dimensions");
    }
    return mode;
}

}  // namespace tavro::resonator
