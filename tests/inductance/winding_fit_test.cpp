/*
 * Checks WindingMisfits on whole coil designs, comparing the list it returns with one written out
 * by hand. A winding needs its turns times its wire diameter, and is listed when that exceeds the
 * length its shape offers: half the difference of the diameters for a flat spiral, the height for
 * a solenoid, the slant for a cone. An exact fit is not a misfit. Where both windings fail, the
 * primary comes first.
 */
#include "inductance/winding_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/coil_answers.h"

namespace tavro::inductance {
namespace {

using testing::CoilAnswers;

// Designs whose turns fit exactly (close wound), by a hair (the last 32-bit
// step of the length), and not at all; each shape's primary has its own
// length, the secondary its winding length.
TEST(WindingMisfits, NameEveryWindingThatDoesNotFitWithItsFigures) {
    using W = WindingMisfit::Winding;
    using L = WindingMisfit::Length;
    // The 32-bit 0.02 lies just under 0.02, so 1000 turns need about 19.9999996 in. That fits in
    // 20 in, but not in the next 32-bit value below it, about 19.9999981 in.
    const float hair = std::nextafter(20.0f, 0.0f);
    const struct {
        const char* name;
        CoilInputs answers;
        std::vector<WindingMisfit> misfits;
    } cases[] = {
        {"close wound: spiral band 10 in, 40 x 0.25; secondary 20 in, 1000 x 0.02",
         CoilAnswers(kFlatSpiral, 6, 26, 0, 40, 0.25f, 6.5f, 20, 1000, 0.02f),
         {}},
        {"secondary by a hair",
         CoilAnswers(kFlatSpiral, 6, 26, 0, 40, 0.25f, 6.5f, hair, 1000, 0.02f),
         {{W::kSecondary, L::kWinding, 1000, 0.02f, 1000 * double{0.02f}, hair}}},
        {"the issue's: 40 x 0.5 in a 9 in band, 1100 x 0.0201 in 20 in",
         CoilAnswers(kFlatSpiral, 8, 26, 0, 40, 0.5f, 6.5f, 20, 1100, 0.0201f),
         {{W::kPrimary, L::kRadialBand, 40, 0.5f, 20, 9},
          {W::kSecondary, L::kWinding, 1100, 0.0201f, 1100 * double{0.0201f}, 20}}},
        {"solenoid: 8 x 0.5 in 4 in fits",
         CoilAnswers(kSolenoid, 12, 12, 4, 8, 0.5f, 4.5f, 20, 200),
         {}},
        {"solenoid: 9 x 0.5 in 4 in",
         CoilAnswers(kSolenoid, 12, 12, 4, 9, 0.5f, 4.5f, 20, 200),
         {{W::kPrimary, L::kHeight, 9, 0.5f, 4.5, 4}}},
        {"cone: slant 5 in (band 3, height 4), 10 x 0.5 fits",
         CoilAnswers(kInvertedCone, 6, 12, 4, 10, 0.5f, 4.5f, 20, 200),
         {}},
        {"cone: 11 x 0.5 on a 5 in slant",
         CoilAnswers(kInvertedCone, 6, 12, 4, 11, 0.5f, 4.5f, 20, 200),
         {{W::kPrimary, L::kSlant, 11, 0.5f, 5.5, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<WindingMisfit> found = WindingMisfits(c.answers);
        // Both lists are indexed together below, so a difference in size has to end the test here.
        ASSERT_EQ(found.size(), c.misfits.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].winding, c.misfits[i].winding);
            EXPECT_EQ(found[i].length, c.misfits[i].length);
            EXPECT_EQ(found[i].turns, c.misfits[i].turns);
            EXPECT_EQ(found[i].wireInches, c.misfits[i].wireInches);
            // Compared without a tolerance, so the expected products widen the 32-bit wire before
            // multiplying.
            EXPECT_EQ(found[i].neededInches, c.misfits[i].neededInches);
            EXPECT_EQ(found[i].availableInches, c.misfits[i].availableInches);
        }
    }
}

}  // namespace
}  // namespace tavro::inductance
