#include "inductance/winding_fit.h"

#include <cmath>

namespace tavro::inductance {

std::vector<WindingMisfit> WindingMisfits(const CoilInputs& answers) {
    std::vector<WindingMisfit> misfits;
    const auto check = [&](WindingMisfit::Winding winding, WindingMisfit::Length length,
                           float turns, float wire, double available) {
        const double needed = double{turns} * wire;
        if (needed > available) {
            misfits.push_back({winding, length, turns, wire, needed, available});
        }
    };
    const double band = (double{answers.enteredOuterDiameter} - answers.enteredInnerDiameter) / 2.0;
    const double height = answers.enteredHeight;
    switch (answers.coilType) {
        case kFlatSpiral:
            check(WindingMisfit::Winding::kPrimary, WindingMisfit::Length::kRadialBand,
                  answers.primaryTurns, answers.primaryWireDiameter, band);
            break;
        case kSolenoid:
            check(WindingMisfit::Winding::kPrimary, WindingMisfit::Length::kHeight,
                  answers.primaryTurns, answers.primaryWireDiameter, height);
            break;
        case kInvertedCone:
            check(WindingMisfit::Winding::kPrimary, WindingMisfit::Length::kSlant,
                  answers.primaryTurns, answers.primaryWireDiameter, std::hypot(band, height));
            break;
        default:
            break;
    }
    check(WindingMisfit::Winding::kSecondary, WindingMisfit::Length::kWinding,
          answers.secondaryTurns, answers.secondaryWireDiameter, answers.secondaryHeight);
    return misfits;
}

}  // namespace tavro::inductance
