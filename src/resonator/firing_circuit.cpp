#include "resonator/firing_circuit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <unsupported/Eigen/MatrixFunctions>
#include <vector>

namespace tavro::resonator {
namespace {

using Vector = Eigen::Vector4d;
using Matrix = Eigen::Matrix4d;

Vector ToVector(const PairState& s) {
    return {s.primaryAmperes, s.tankVolts, s.secondaryAmperes, s.topVolts};
}
PairState ToState(const Vector& v) { return {v(0), v(1), v(2), v(3)}; }

double CpMicrofarads(const CoupledPair& p) { return p.CpNanofarads * 1e-3; }
double CsMicrofarads(const CoupledPair& p) { return p.CsPicofarads * 1e-6; }

// The sign of a current, with zero counted as neither. (Written with
// branches: the WebAssembly build's vectorizer mistranslated the difference
// of the two comparisons.)
int SignOf(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// A root of `f` in [0, width], where f(0) and f(width) differ in sign (or
// one is zero): Newton's steps on the exact motion with `slope` its
// derivative, kept inside the bracket by bisection.
double RootInStep(const std::function<double(double)>& f,
                  const std::function<double(double)>& slope, double width) {
    double low = 0;
    double high = width;
    double fLow = f(low);
    if (fLow == 0) return low;
    const double fHigh = f(high);
    if (fHigh == 0) return high;
    double x = 0.5 * width;
    for (int32_t i = 0; i < 100 && high - low > 4 * std::numeric_limits<double>::epsilon() * width;
         ++i) {
        const double fx = f(x);
        if (fx == 0) return x;
        if (SignOf(fx) == SignOf(fLow)) {
            low = x;
            fLow = fx;
        } else {
            high = x;
        }
        const double d = slope(x);
        const double newton = d != 0 ? x - fx / d : std::numeric_limits<double>::quiet_NaN();
        x = (newton > low && newton < high) ? newton : 0.5 * (low + high);
    }
    return x;
}

// The exact solution, sampled: each sample's state and the motion that
// carries it to the next.
struct Sample {
    double t;  // microseconds
    PairState x;
    int32_t motion;
};

// Fixed-step propagation of one motion: the exponential over the sample
// step, in the motion's own scaled coordinates.
class Stepper {
public:
    // The motion is affine in the state: its columns are the responses to
    // each unit state less the response to rest.
    Stepper(const PairMotion& motion, double step) {
        const PairState units[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        offset_ = ToVector(motion.After(PairState{}, step));
        for (int32_t c = 0; c < 4; ++c)
            phi_.col(c) = ToVector(motion.After(units[c], step)) - offset_;
    }
    PairState Step(const PairState& s) const { return ToState(phi_ * ToVector(s) + offset_); }

private:
    Matrix phi_;
    Vector offset_;
};

// The largest |value| of the solution near sample `j` (a sampled local
// extremum), found where its rate is zero in the steps on either side.
// `component` picks the state variable.
double ValueOf(const PairState& s, int32_t component) { return ToVector(s)(component); }

struct Peak {
    double t = 0;
    double value = 0;  // signed
};

Peak RefinePeak(const std::vector<Sample>& samples, const std::vector<PairMotion>& motions,
                size_t j, int32_t component) {
    Peak best{samples[j].t, ValueOf(samples[j].x, component)};
    for (size_t from = j > 0 ? j - 1 : j; from <= j && from + 1 < samples.size(); ++from) {
        const Sample& s = samples[from];
        const PairMotion& m = motions[static_cast<size_t>(s.motion)];
        const double width = samples[from + 1].t - s.t;
        const auto rate = [&](double tau) { return ValueOf(m.Rate(m.After(s.x, tau)), component); };
        const double r0 = rate(0);
        const double r1 = rate(width);
        if (SignOf(r0) == SignOf(r1) && r0 != 0 && r1 != 0) continue;
        const auto curvature = [&](double tau) {
            return ValueOf(m.Apply(m.Rate(m.After(s.x, tau))), component);
        };
        const double tau = RootInStep(rate, curvature, width);
        const double value = ValueOf(m.After(s.x, tau), component);
        if (std::abs(value) > std::abs(best.value)) best = {s.t + tau, value};
    }
    return best;
}

// The sample of largest |value| from `first` on, refined.
Peak LargestPeak(const std::vector<Sample>& samples, const std::vector<PairMotion>& motions,
                 int32_t component, size_t first = 0) {
    size_t best = first;
    for (size_t j = first; j < samples.size(); ++j) {
        if (std::abs(ValueOf(samples[j].x, component)) >
            std::abs(ValueOf(samples[best].x, component))) {
            best = j;
        }
    }
    return RefinePeak(samples, motions, best, component);
}

// The samples kept for the waveform: the first, the last, every change of
// motion and every sampled peak of the primary current and the top
// voltage; the rest evenly spaced up to the limit. When the peaks alone pass
// the limit, each stretch keeps its highest and lowest point of each curve.
std::vector<size_t> ThinnedIndices(const std::vector<Sample>& samples) {
    const size_t n = samples.size();
    const size_t limit = kWaveformPoints;
    std::vector<size_t> keep;
    if (n <= limit) {
        for (size_t j = 0; j < n; ++j) keep.push_back(j);
        return keep;
    }
    const int32_t curves[2] = {0, 3};
    std::vector<bool> kept(n, false);
    kept[0] = kept[n - 1] = true;
    for (size_t j = 1; j + 1 < n; ++j) {
        if (samples[j].motion != samples[j - 1].motion) kept[j] = true;
        for (const int32_t c : curves) {
            const double d1 = ValueOf(samples[j].x, c) - ValueOf(samples[j - 1].x, c);
            const double d2 = ValueOf(samples[j + 1].x, c) - ValueOf(samples[j].x, c);
            if ((d1 > 0 && d2 <= 0) || (d1 < 0 && d2 >= 0)) kept[j] = true;
        }
    }
    const size_t count = static_cast<size_t>(std::count(kept.begin(), kept.end(), true));
    if (count > limit) {
        // Min-max decimation: four points a stretch.
        std::fill(kept.begin(), kept.end(), false);
        kept[0] = kept[n - 1] = true;
        const size_t stretches = (limit - 2) / 4;
        for (size_t s = 0; s < stretches; ++s) {
            const size_t from = s * n / stretches;
            const size_t to = (s + 1) * n / stretches;
            for (const int32_t c : curves) {
                size_t low = from;
                size_t high = from;
                for (size_t j = from; j < to; ++j) {
                    if (ValueOf(samples[j].x, c) < ValueOf(samples[low].x, c)) low = j;
                    if (ValueOf(samples[j].x, c) > ValueOf(samples[high].x, c)) high = j;
                }
                kept[low] = kept[high] = true;
            }
        }
    } else if (count < limit) {
        const size_t every = (n + (limit - count) - 1) / (limit - count);
        for (size_t j = 0; j < n; j += every) kept[j] = true;
    }
    for (size_t j = 0; j < n; ++j) {
        if (kept[j]) keep.push_back(j);
    }
    return keep;
}

FiringWaveform WaveformOf(const std::vector<Sample>& samples, double sampleRateMegahertz) {
    FiringWaveform w;
    w.sampleRateMegahertz = sampleRateMegahertz;
    for (const size_t j : ThinnedIndices(samples)) {
        w.timeMicroseconds.push_back(samples[j].t);
        w.primaryAmperes.push_back(samples[j].x.primaryAmperes);
        w.secondaryKilovolts.push_back(samples[j].x.topVolts * 1e-3);
    }
    return w;
}

// The upper mode's period over the samples a period, microseconds.
double SampleStep(const ModeFrequencies& modes) {
    return 1e3 / (modes.upperKilohertz * kSamplesPerCycle);
}

}  // namespace

double PairEnergyJoules(const CoupledPair& p, const PairState& s) {
    // uH A^2 = 1e-6 J; uF V^2 = 1e-6 J.
    const double i1 = s.primaryAmperes;
    const double i2 = s.secondaryAmperes;
    return 0.5e-6 * (p.LpMicrohenries * i1 * i1 + 2 * p.MMicrohenries * i1 * i2 +
                     p.LsMicrohenries * i2 * i2 + CpMicrofarads(p) * s.tankVolts * s.tankVolts +
                     CsMicrofarads(p) * s.topVolts * s.topVolts);
}

double PrimaryEnergyJoules(const CoupledPair& p, const PairState& s) {
    return 0.5e-6 * (p.LpMicrohenries * s.primaryAmperes * s.primaryAmperes +
                     CpMicrofarads(p) * s.tankVolts * s.tankVolts);
}

PairMotion::PairMotion(const CoupledPair& p, double sourceVolts, bool primaryOpen)
    : sourceVolts_(primaryOpen ? 0 : sourceVolts), primaryOpen_(primaryOpen) {
    const double Lp = p.LpMicrohenries;
    const double Ls = p.LsMicrohenries;
    const double M = p.MMicrohenries;
    const double Cp = CpMicrofarads(p);
    const double Cs = CsMicrofarads(p);
    Matrix a = Matrix::Zero();
    if (primaryOpen) {
        a(2, 2) = -p.RsOhms / Ls;
        a(2, 3) = -1 / Ls;
    } else {
        // [Lp M; M Ls] d(i1, i2)/dt = (-Rp i1 - v1 + source, -Rs i2 - v2).
        const double det = Lp * Ls - M * M;
        a(0, 0) = -Ls * p.RpOhms / det;
        a(0, 1) = -Ls / det;
        a(0, 2) = M * p.RsOhms / det;
        a(0, 3) = M / det;
        a(1, 0) = 1 / Cp;
        a(2, 0) = M * p.RpOhms / det;
        a(2, 1) = M / det;
        a(2, 2) = -Lp * p.RsOhms / det;
        a(2, 3) = -Lp / det;
    }
    a(3, 2) = 1 / Cs;
    // In the coordinates sqrt(L) i and sqrt(C) v the matrix is nearly
    // skew: its entries are of the order of the resonances, which keeps
    // the exponential's scaling and squaring short and accurate.
    scale_ = {std::sqrt(Lp), std::sqrt(Cp), std::sqrt(Ls), std::sqrt(Cs)};
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 4; ++c) {
            matrix_[static_cast<size_t>(4 * r + c)] =
                a(r, c) * scale_[static_cast<size_t>(r)] / scale_[static_cast<size_t>(c)];
        }
    }
}

PairState PairMotion::After(const PairState& start, double microseconds) const {
    if (microseconds == 0) return start;
    const Eigen::Map<const Eigen::Matrix<double, 4, 4, Eigen::RowMajor>> a(matrix_.data());
    Vector y = ToVector(start);
    y(1) -= sourceVolts_;
    for (int32_t i = 0; i < 4; ++i) y(i) *= scale_[static_cast<size_t>(i)];
    const Matrix exponential = (Matrix(a) * microseconds).exp();
    Vector z = exponential * y;
    for (int32_t i = 0; i < 4; ++i) z(i) /= scale_[static_cast<size_t>(i)];
    z(1) += sourceVolts_;
    if (primaryOpen_) z(0) = start.primaryAmperes;
    return ToState(z);
}

PairState PairMotion::Rate(const PairState& s) const {
    PairState fromRest = s;
    fromRest.tankVolts -= sourceVolts_;
    return Apply(fromRest);
}

PairState PairMotion::Apply(const PairState& s) const {
    const Eigen::Map<const Eigen::Matrix<double, 4, 4, Eigen::RowMajor>> a(matrix_.data());
    Vector y = ToVector(s);
    for (int32_t i = 0; i < 4; ++i) y(i) *= scale_[static_cast<size_t>(i)];
    Vector z = a * y;
    for (int32_t i = 0; i < 4; ++i) z(i) /= scale_[static_cast<size_t>(i)];
    return ToState(z);
}

FiringBang SolveBang(const CoupledPair& pair, double tankKilovolts, QuenchRule quench) {
    FiringBang bang;
    bang.tankKilovolts = tankKilovolts;
    const double volts = tankKilovolts * 1e3;
    const PairState start{0, volts, 0, 0};
    const double startJoules = PairEnergyJoules(pair, start);
    bang.energyJoules = startJoules;
    bang.idealPeakSecondaryKilovolts =
        tankKilovolts * std::sqrt(CpMicrofarads(pair) / CsMicrofarads(pair));
    const ModeFrequencies modes = ModesOf(pair);
    bang.notchMicroseconds = NotchMicroseconds(modes);
    if (!std::isfinite(modes.upperKilohertz)) return bang;

    const double h = SampleStep(modes);
    const double lastTime = 400 * kSamplesPerCycle * h;
    const std::vector<PairMotion> motions = {PairMotion(pair, 0), PairMotion(pair, 0, true)};
    const Stepper steppers[2] = {Stepper(motions[0], h), Stepper(motions[1], h)};
    std::vector<Sample> samples;
    samples.reserve(static_cast<size_t>(400 * kSamplesPerCycle + 2));
    samples.push_back({0, start, 0});
    int32_t motion = 0;
    double segmentStart = 0;
    int64_t stepsInSegment = 0;
    const bool quenches = quench == QuenchRule::kFirstNotch;
    while (samples.back().t < lastTime) {
        const Sample& now = samples.back();
        const PairState next = steppers[motion].Step(now.x);
        const double nextTime = segmentStart + static_cast<double>(stepsInSegment + 1) * h;
        if (quenches && motion == 0 && nextTime > bang.notchMicroseconds &&
            SignOf(next.primaryAmperes) != SignOf(now.x.primaryAmperes)) {
            const PairMotion& m = motions[0];
            const PairState from = now.x;
            const double tau =
                RootInStep([&](double t) { return m.After(from, t).primaryAmperes; },
                           [&](double t) { return m.Rate(m.After(from, t)).primaryAmperes; }, h);
            const double zeroTime = now.t + tau;
            if (zeroTime >= bang.notchMicroseconds) {
                PairState opened = m.After(from, tau);
                opened.primaryAmperes = 0;
                motion = 1;
                segmentStart = zeroTime;
                stepsInSegment = 0;
                bang.quenchMicroseconds = zeroTime;
                samples.push_back({zeroTime, opened, motion});
                continue;
            }
        }
        ++stepsInSegment;
        samples.push_back({nextTime, next, motion});
        if (PairEnergyJoules(pair, next) < 1e-3 * startJoules) break;
    }
    bang.endMicroseconds = samples.back().t;
    const Peak primary = LargestPeak(samples, motions, 0);
    bang.peakPrimaryAmperes = std::abs(primary.value);
    const Peak top = LargestPeak(samples, motions, 3);
    bang.peakSecondaryKilovolts = std::abs(top.value) * 1e-3;
    bang.peakTimeMicroseconds = top.t;
    bang.waveform = WaveformOf(samples, 1.0 / h);
    return bang;
}

FiringDrive SolveDrive(const CoupledPair& pair, double busVolts, double onMicroseconds,
                       DriveMode mode) {
    FiringDrive drive;
    drive.busVolts = busVolts;
    drive.onMicroseconds = onMicroseconds;
    drive.mode = mode;
    const ModeFrequencies modes = ModesOf(pair);
    if (!std::isfinite(modes.upperKilohertz)) return drive;
    const double modeKilohertz =
        mode == DriveMode::kLower ? modes.lowerKilohertz : modes.upperKilohertz;
    const double halfPeriod = 1e3 / (2 * modeKilohertz);
    // The start-up oscillator's half-cycles: up to the first notch, when
    // the drive, in step with one mode, has fallen out of step with the
    // other.
    const double notch = NotchMicroseconds(modes);
    const int32_t startupHalfCycles =
        std::isfinite(notch) ? std::max(1, static_cast<int32_t>(std::lround(notch / halfPeriod)))
                             : 1;
    const double lastTime = 20000 * 2 * halfPeriod;

    const double h = SampleStep(modes);
    const std::vector<PairMotion> motions = {PairMotion(pair, busVolts),
                                             PairMotion(pair, -busVolts)};
    const Stepper steppers[2] = {Stepper(motions[0], h), Stepper(motions[1], h)};
    std::vector<Sample> samples;
    samples.push_back({0, PairState{}, 0});
    std::vector<double>& switchings = drive.switchingMicroseconds;
    int32_t motion = 0;
    double segmentStart = 0;
    int64_t stepsInSegment = 0;
    int32_t scheduled = 1;    // the start-up switching due next
    bool handedOver = false;  // a switching of the feedback has been made
    while (true) {
        const Sample now = samples.back();
        const PairMotion& m = motions[static_cast<size_t>(motion)];
        const double nextTime = segmentStart + static_cast<double>(stepsInSegment + 1) * h;
        const PairState next = steppers[motion].Step(now.x);
        const bool startup = scheduled <= startupHalfCycles;
        std::optional<double> switchAt;
        if (startup) {
            handedOver = false;
            const double due = scheduled * halfPeriod;
            if (due <= nextTime) switchAt = due;
        } else {
            // The bridge's polarity follows the current: it reverses where
            // the current turns against it.
            const int32_t against = motion == 0 ? -1 : 1;
            if (!handedOver && SignOf(now.x.primaryAmperes) == against) {
                switchAt = now.t;  // already against it at the hand-over
            } else if (SignOf(next.primaryAmperes) == against &&
                       SignOf(now.x.primaryAmperes) != against) {
                const PairState from = now.x;
                switchAt =
                    now.t +
                    RootInStep([&](double t) { return m.After(from, t).primaryAmperes; },
                               [&](double t) { return m.Rate(m.After(from, t)).primaryAmperes; },
                               nextTime - now.t);
            }
        }
        if (switchAt) {
            const double tau = *switchAt - now.t;
            const PairState there = tau > 0 ? m.After(now.x, tau) : now.x;
            if (*switchAt >= onMicroseconds && !startup) {
                samples.push_back({*switchAt, there, motion});
                break;
            }
            if (startup) ++scheduled;
            if (!startup) handedOver = true;
            drive.switchingMicroseconds.push_back(*switchAt);
            motion = 1 - motion;
            segmentStart = *switchAt;
            stepsInSegment = 0;
            if (tau > 0) {
                samples.push_back({*switchAt, there, motion});
            } else {
                samples.back().motion = motion;
            }
            if (*switchAt >= onMicroseconds) {
                // The on-time ended inside the start-up: stop at the next
                // current zero.
                scheduled = startupHalfCycles + 1;
            }
            continue;
        }
        ++stepsInSegment;
        samples.push_back({nextTime, next, motion});
        if (nextTime > lastTime) {
            drive.cut = true;
            break;
        }
    }
    drive.endMicroseconds = samples.back().t;
    drive.switchings = static_cast<int32_t>(switchings.size());
    if (switchings.size() >= 2) {
        const size_t first = switchings.size() > 10 ? switchings.size() - 11 : 0;
        const double span = switchings.back() - switchings[first];
        drive.switchingKilohertz =
            1e3 * static_cast<double>(switchings.size() - 1 - first) / (2 * span);
    }
    // RMS over the burst: the trapezoid rule on the samples. Every change
    // of motion lies at a current zero, where i^2 and its slope vanish, so
    // the rule keeps its accuracy across the unequal steps there.
    double integral = 0;
    for (size_t j = 1; j < samples.size(); ++j) {
        const double a = samples[j - 1].x.primaryAmperes;
        const double b = samples[j].x.primaryAmperes;
        integral += 0.5 * (a * a + b * b) * (samples[j].t - samples[j - 1].t);
    }
    drive.rmsTankAmperes =
        drive.endMicroseconds > 0 ? std::sqrt(integral / drive.endMicroseconds) : 0;
    drive.peakPrimaryAmperes = std::abs(LargestPeak(samples, motions, 0).value);
    drive.peakTankKilovolts = std::abs(LargestPeak(samples, motions, 1).value) * 1e-3;
    size_t lastCycle = samples.size() - 1;
    while (lastCycle > 0 && samples[lastCycle].t > drive.endMicroseconds - 2 * halfPeriod) {
        --lastCycle;
    }
    drive.secondaryKilovoltsAtEnd =
        std::abs(LargestPeak(samples, motions, 3, lastCycle).value) * 1e-3;
    drive.waveform = WaveformOf(samples, 1.0 / h);
    return drive;
}

}  // namespace tavro::resonator
