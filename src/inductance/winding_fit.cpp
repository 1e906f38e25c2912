/*
 * Compares the length the turns take side by side with the length the winding offers, first for
 * the primary and then for the secondary, and collects a record for each one that needs more. The
 * primary's shape chooses which of its lengths counts.
 */
#include "inductance/winding_fit.h"

#include <cmath>

#include "inductance/primary_shape.h"

namespace tavro::inductance {
namespace {

// The primary's length of each kind, in inches: its radial band, its height
// and the cone's slant over both.
double AvailableLength(WindingMisfit::Length length, double band, double height) {
    switch (length) {
        case WindingMisfit::Length::kRadialBand:
            return band;
        case WindingMisfit::Length::kHeight:
            return height;
        case WindingMisfit::Length::kSlant:
        case WindingMisfit::Length::kWinding:
        default:
            return std::hypot(band, height);
    }
}

}  // namespace

std::vector<WindingMisfit> WindingMisfits(const CoilInputs& answers) {
    std::vector<WindingMisfit> misfits;
    const auto check = [&](WindingMisfit::Winding winding, WindingMisfit::Length length,
                           float turns, float wire, double available) {
        // The product of two floats is exact in double, so rounding cannot push a close-wound coil
        // over: 10 turns of 0.25 need exactly 2.5 and fit in 2.5.
        const double needed = double{turns} * wire;
        if (needed > available) {
            misfits.push_back({winding, length, turns, wire, needed, available});
        }
    };
    const double band = (double{answers.enteredOuterDiameter} - answers.enteredInnerDiameter) / 2.0;
    const double height = answers.enteredHeight;
    // A coil type with no shape skips only the primary; the secondary is still checked.
    if (const PrimaryShape* shape = FindPrimaryShape(answers.coilType)) {
        check(WindingMisfit::Winding::kPrimary, shape->fitsAlong, answers.primaryTurns,
              answers.primaryWireDiameter, AvailableLength(shape->fitsAlong, band, height));
    }
    check(WindingMisfit::Winding::kSecondary, WindingMisfit::Length::kWinding,
          answers.secondaryTurns, answers.secondaryWireDiameter, answers.secondaryHeight);
    return misfits;
}

}  // namespace tavro::inductance
