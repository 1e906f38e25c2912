#include "inductance/straight_wire.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavro::inductance {
namespace {

// The same wire as a tube of surface current, in SI units and another form:
// L = (mu0 / 2 pi) l [asinh(l / r) - sqrt(1 + (r / l)^2) + r / l] henries.
double TubeHenries(double lengthMetres, double radiusMetres) {
    const double l = lengthMetres;
    const double r = radiusMetres;
    return 2e-7 * l * (std::asinh(l / r) - std::sqrt(1 + (r / l) * (r / l)) + r / l);
}

TEST(StraightWireInductance, IsTheTubeFormulaAndItsLongWireLimit) {
    const struct {
        double lengthInches, diameterInches;
    } wires[] = {{24, 0.25}, {6, 0.25}, {1, 0.5}, {0.1, 0.25}, {100, 0.0201}};
    for (const auto& w : wires) {
        SCOPED_TRACE(w.lengthInches);
        const double henries = TubeHenries(w.lengthInches * 0.0254, w.diameterInches / 2 * 0.0254);
        EXPECT_NEAR(StraightWireInductance(w.lengthInches, w.diameterInches), henries * 1e6,
                    1e-12 * henries * 1e6);
    }
    // Much longer than thick: l (ln(2l / r) - 1 + r / l), mu0 / 2 pi = 0.2
    // uH/m; 24 in of 0.25 in tubing is about 0.6 uH, a few per cent of a small
    // primary.
    for (const double lengthInches : {24.0, 1000.0}) {
        const double l = lengthInches * 0.0254;
        const double r = 0.125 * 0.0254;
        const double longWire = 0.2 * l * (std::log(2 * l / r) - 1 + r / l);
        EXPECT_NEAR(StraightWireInductance(lengthInches, 0.25), longWire, 1e-5 * longWire);
    }
    EXPECT_NEAR(StraightWireInductance(24, 0.25), 0.604, 5e-4);
    EXPECT_EQ(StraightWireInductance(0, 0.25), 0);
}

}  // namespace
}  // namespace tavro::inductance
