#include "resonator/firing_circuit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "resonator/coupled_pair.h"

namespace tavro::resonator {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A tuned pair like the spiral example's at its tap: 14.6 uH on 2.2 nF, and
// a secondary of 924.7 uH whose capacitance resonates at the same
// frequency; lossless unless resistances are set.
CoupledPair TunedPair(double k) {
    CoupledPair p;
    p.LpMicrohenries = 14.626;
    p.CpNanofarads = 2.2;
    p.LsMicrohenries = 924.72;
    p.CsPicofarads = p.LpMicrohenries * p.CpNanofarads * 1e3 / p.LsMicrohenries;
    p.MMicrohenries = k * std::sqrt(p.LpMicrohenries * p.LsMicrohenries);
    return p;
}

double OwnKilohertz(double microhenries, double microfarads) {
    return 1e3 / (kTwoPi * std::sqrt(microhenries * microfarads));
}

TEST(CoupledPair, TunedModesAreTheResonanceOverTheRootOfOneMinusAndPlusK) {
    for (const double k : {0.001, 0.05, 0.1393, 0.3, 0.6, 0.95}) {
        SCOPED_TRACE(k);
        const CoupledPair p = TunedPair(k);
        const double f0 = OwnKilohertz(p.LpMicrohenries, p.CpNanofarads * 1e-3);
        const ModeFrequencies m = ModesOf(p);
        EXPECT_NEAR(m.lowerKilohertz / (f0 / std::sqrt(1 + k)), 1, 1e-14);
        EXPECT_NEAR(m.upperKilohertz / (f0 / std::sqrt(1 - k)), 1, 1e-14);
        // A builder's measured k returns the coupling of a tuned pair.
        EXPECT_NEAR(MeasuredCoupling(m.lowerKilohertz, m.upperKilohertz), k, 1e-14);
        EXPECT_NEAR(NotchMicroseconds(m), 1e3 / (2 * (m.upperKilohertz - m.lowerKilohertz)), 1e-9);
    }
}

TEST(CoupledPair, DetunedModesSolveTheBiquadraticAndPartAsTheCouplingVanishes) {
    CoupledPair p = TunedPair(0.2);
    p.CsPicofarads *= 1.7;  // the secondary resonates well below the primary
    const double fp = OwnKilohertz(p.LpMicrohenries, p.CpNanofarads * 1e-3);
    const double fs = OwnKilohertz(p.LsMicrohenries, p.CsPicofarads * 1e-6);
    const ModeFrequencies m = ModesOf(p);
    const double k = 0.2;
    // Vieta: w1^2 w2^2 = wp^2 ws^2 / (1 - k^2), w1^2 + w2^2 = (wp^2 + ws^2) / (1 - k^2).
    const double f1 = m.lowerKilohertz;
    const double f2 = m.upperKilohertz;
    EXPECT_NEAR(f1 * f1 * f2 * f2 / (fp * fp * fs * fs / (1 - k * k)), 1, 1e-13);
    EXPECT_NEAR((f1 * f1 + f2 * f2) / ((fp * fp + fs * fs) / (1 - k * k)), 1, 1e-13);
    EXPECT_LT(f1, fs);  // the modes lie outside the two own resonances
    EXPECT_GT(f2, fp);
    p.MMicrohenries = 1e-9;
    const ModeFrequencies apart = ModesOf(p);
    EXPECT_NEAR(apart.lowerKilohertz / fs, 1, 1e-12);
    EXPECT_NEAR(apart.upperKilohertz / fp, 1, 1e-12);
    // No coupling and tuned: one frequency, no beat, no notch.
    EXPECT_TRUE(std::isinf(NotchMicroseconds({900, 900})));
    p.MMicrohenries = std::sqrt(p.LpMicrohenries * p.LsMicrohenries);  // k = 1
    EXPECT_TRUE(std::isnan(ModesOf(p).lowerKilohertz));
}

TEST(CoupledPair, CompleteTransferRatiosHaveOddCoprimeSteps) {
    const std::vector<TransferRatio> all = CompleteTransferRatios(0.0, 1.0, 6);
    // b <= 6, b - a odd, coprime; (3,6) is (1,2) again.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 6}, {1, 4}, {2, 5}, {1, 2},
                                                               {2, 3}, {3, 4}, {4, 5}, {5, 6}};
    ASSERT_EQ(all.size(), expected.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].a, expected[i].first);
        EXPECT_EQ(all[i].b, expected[i].second);
        const double a2 = static_cast<double>(all[i].a) * all[i].a;
        const double b2 = static_cast<double>(all[i].b) * all[i].b;
        EXPECT_EQ(all[i].k, (b2 - a2) / (b2 + a2));
    }
    // The range is inclusive: 0.6 and 5/13 are the ends here.
    const std::vector<TransferRatio> some = CompleteTransferRatios(5.0 / 13.0, 0.6, 6);
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some.front().b, 2);
    EXPECT_EQ(some.back().b, 3);
    EXPECT_TRUE(CompleteTransferRatios(0.61, 0.7, 6).empty());
}

TEST(PairMotion, LosslessEnergyStaysToOnePartInABillionOverAThousandCycles) {
    const CoupledPair p = TunedPair(0.13);
    const PairMotion motion(p, 0);
    const PairState start{0, 15e3, 0, 0};
    const double e0 = PairEnergyJoules(p, start);
    const double period = 1e3 / ModesOf(p).upperKilohertz;
    // At once, and by a thousand cycles of steps of a period each.
    const PairState jumped = motion.After(start, 1000 * period);
    EXPECT_NEAR(PairEnergyJoules(p, jumped) / e0, 1, 1e-9);
    PairState stepped = start;
    for (int32_t i = 0; i < 1000; ++i) stepped = motion.After(stepped, period);
    EXPECT_NEAR(PairEnergyJoules(p, stepped) / e0, 1, 1e-9);
    // The energy did move: the secondary holds much of it on the way.
    const PairState partway = motion.After(start, 0.5 * NotchMicroseconds(ModesOf(p)));
    EXPECT_LT(PrimaryEnergyJoules(p, partway), 0.8 * e0);
}

TEST(PairMotion, LossesTakeEnergyAsTheResistancesDissipateIt) {
    CoupledPair p = TunedPair(0.13);
    p.RpOhms = 1.0;
    p.RsOhms = 16.6;
    const PairMotion motion(p, 0);
    const PairState start{0, 15e3, 0, 0};
    // dE/dt = -(Rp i1^2 + Rs i2^2) at every instant.
    const PairState s = motion.After(start, 3.7);
    const PairState rate = motion.Rate(s);
    const double dEdt = 1e-6 * (p.LpMicrohenries * s.primaryAmperes * rate.primaryAmperes +
                                p.MMicrohenries * (s.primaryAmperes * rate.secondaryAmperes +
                                                   s.secondaryAmperes * rate.primaryAmperes) +
                                p.LsMicrohenries * s.secondaryAmperes * rate.secondaryAmperes +
                                p.CpNanofarads * 1e-3 * s.tankVolts * rate.tankVolts +
                                p.CsPicofarads * 1e-6 * s.topVolts * rate.topVolts);
    const double loss = 1e-6 * (p.RpOhms * s.primaryAmperes * s.primaryAmperes +
                                p.RsOhms * s.secondaryAmperes * s.secondaryAmperes);
    EXPECT_NEAR(dEdt / -loss, 1, 1e-9);
}

TEST(PairMotion, ACompleteTransferCouplingEmptiesThePrimaryAtItsHalfCycles) {
    for (const TransferRatio& r : CompleteTransferRatios(0.05, 0.7, 12)) {
        SCOPED_TRACE(testing::Message() << r.a << "/" << r.b);
        const CoupledPair p = TunedPair(r.k);
        const ModeFrequencies m = ModesOf(p);
        EXPECT_NEAR(m.upperKilohertz / m.lowerKilohertz, static_cast<double>(r.b) / r.a, 1e-13);
        const PairState start{0, 15e3, 0, 0};
        const double e0 = PairEnergyJoules(p, start);
        const double t = r.a * 1e3 / (2 * m.lowerKilohertz);  // = b / (2 F2)
        const PairState s = PairMotion(p, 0).After(start, t);
        EXPECT_LT(PrimaryEnergyJoules(p, s), 1e-6 * e0);
        // And all of it sits in the top capacitance.
        EXPECT_NEAR(0.5e-6 * p.CsPicofarads * 1e-6 * s.topVolts * s.topVolts / e0, 1, 1e-6);
    }
}

TEST(SolveBang, LosslessAtACompleteTransferReachesTheIdealPeak) {
    const CoupledPair p = TunedPair(5.0 / 13.0);  // 2/3
    const FiringBang bang = SolveBang(p, 15, QuenchRule::kFirstNotch);
    EXPECT_NEAR(bang.energyJoules, 0.5 * 2.2e-9 * 15e3 * 15e3, 1e-15);
    EXPECT_NEAR(bang.idealPeakSecondaryKilovolts, 15 * std::sqrt(2.2e-9 / (p.CsPicofarads * 1e-12)),
                1e-9);
    EXPECT_NEAR(bang.peakSecondaryKilovolts / bang.idealPeakSecondaryKilovolts, 1, 1e-9);
    const ModeFrequencies m = ModesOf(p);
    const double transfer = 2 * 1e3 / (2 * m.lowerKilohertz);
    EXPECT_NEAR(bang.peakTimeMicroseconds, transfer, 1e-6);
    // The first notch is the complete transfer here; the gap opens at the
    // current zero there (a double zero, where the current does not change
    // sign) or at the next one.
    ASSERT_TRUE(bang.quenchMicroseconds);
    EXPECT_GE(*bang.quenchMicroseconds, bang.notchMicroseconds);
    EXPECT_LT(*bang.quenchMicroseconds, bang.notchMicroseconds + 1e3 / m.lowerKilohertz);
    // The primary's peak: near the tank's voltage over its surge
    // impedance, and never beyond what the whole energy could drive
    // through the leakage inductance Lp (1 - k^2).
    const double surge = 15e3 / std::sqrt(p.LpMicrohenries / (p.CpNanofarads * 1e-3));
    EXPECT_LT(bang.peakPrimaryAmperes, surge / std::sqrt(1 - 25.0 / 169.0));
    EXPECT_GT(bang.peakPrimaryAmperes, 0.8 * surge);
}

TEST(SolveBang, TheGapOpensAtACurrentZeroAfterTheNotchAndTheSecondaryRingsDown) {
    CoupledPair p = TunedPair(0.1393);
    p.RpOhms = 1.0 + 0.05;
    p.RsOhms = 16.6;
    const FiringBang bang = SolveBang(p, 15, QuenchRule::kFirstNotch);
    ASSERT_TRUE(bang.quenchMicroseconds);
    EXPECT_GE(*bang.quenchMicroseconds, bang.notchMicroseconds);
    const ModeFrequencies m = ModesOf(p);
    EXPECT_LT(*bang.quenchMicroseconds, bang.notchMicroseconds + 1e3 / (2 * m.lowerKilohertz));
    const FiringWaveform& w = bang.waveform;
    ASSERT_LE(w.timeMicroseconds.size(), static_cast<size_t>(kWaveformPoints));
    bool sawQuench = false;
    for (size_t j = 0; j < w.timeMicroseconds.size(); ++j) {
        if (w.timeMicroseconds[j] < *bang.quenchMicroseconds) continue;
        if (w.timeMicroseconds[j] == *bang.quenchMicroseconds) sawQuench = true;
        EXPECT_EQ(w.primaryAmperes[j], 0);  // the primary stays open
    }
    EXPECT_TRUE(sawQuench);
    // The waveform keeps every sampled peak: its largest point is the
    // refined peak to within the sampling's cosine error.
    double largest = 0;
    for (const double v : w.secondaryKilovolts) largest = std::max(largest, std::abs(v));
    EXPECT_LE(largest, bang.peakSecondaryKilovolts * (1 + 1e-12));
    EXPECT_GT(largest, bang.peakSecondaryKilovolts * std::cos(kTwoPi / kSamplesPerCycle));
    EXPECT_LT(bang.peakSecondaryKilovolts, bang.idealPeakSecondaryKilovolts);
    // Never quenched, the energy swings back: no later instant of the open
    // primary, and the peak comes no later than with the gap opening.
    const FiringBang held = SolveBang(p, 15, QuenchRule::kNever);
    EXPECT_FALSE(held.quenchMicroseconds);
    EXPECT_LT(held.endMicroseconds, bang.endMicroseconds);
}

TEST(SolveDrive, TheBridgeFollowsTheChosenModeAndSwitchesAtCurrentZeros) {
    CoupledPair p = TunedPair(0.1393);
    p.RpOhms = 0.05;
    p.RsOhms = 16.6;
    const ModeFrequencies m = ModesOf(p);
    for (const DriveMode mode : {DriveMode::kLower, DriveMode::kUpper}) {
        SCOPED_TRACE(mode == DriveMode::kLower ? "lower" : "upper");
        const FiringDrive d = SolveDrive(p, 300, 60, mode);
        const double f = mode == DriveMode::kLower ? m.lowerKilohertz : m.upperKilohertz;
        EXPECT_NEAR(d.switchingKilohertz / f, 1, 0.01);
        EXPECT_GE(d.endMicroseconds, 60);
        EXPECT_LT(d.endMicroseconds, 60 + 1e3 / f);
        EXPECT_FALSE(d.cut);
        // Every switching after the start-up lies on a current zero: the
        // waveform keeps those instants.
        const FiringWaveform& w = d.waveform;
        int32_t atZeros = 0;
        for (size_t j = 0; j < w.timeMicroseconds.size(); ++j) {
            for (const double t : d.switchingMicroseconds) {
                if (w.timeMicroseconds[j] == t && t > d.switchingMicroseconds.front() + 20) {
                    EXPECT_LT(std::abs(w.primaryAmperes[j]), 1e-9 * d.peakPrimaryAmperes);
                    ++atZeros;
                }
            }
        }
        EXPECT_GT(atZeros, 10);
        // The current rings up: its peak far above the bus over the surge
        // impedance, and the RMS below the peak over root 2.
        const double surge = std::sqrt(p.LpMicrohenries / (p.CpNanofarads * 1e-3));
        EXPECT_GT(d.peakPrimaryAmperes, 5 * 300 / surge);
        EXPECT_LT(d.rmsTankAmperes, d.peakPrimaryAmperes / std::sqrt(2.0));
        EXPECT_GT(d.secondaryKilovoltsAtEnd, 0);
    }
}

}  // namespace
}  // namespace tavro::resonator
