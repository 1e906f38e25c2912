#include "inductance/primary_shape.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace tavro::inductance {
namespace {

// The numbers are the ones the answers files and the results keep: each shape
// is found by its own, in the greeting's order, and no other number names one.
TEST(PrimaryShapes, EachIsFoundByItsStoredNumberAndNoOtherNumberIs) {
    const struct {
        int32_t coilType;
        const char* keyword;
        const char* jsonName;
        bool band, climbs;
    } expected[] = {
        {3, "flat_spiral", "flat spiral", true, false},
        {2, "inverted_cone", "inverted cone", true, true},
        {1, "solenoid", "solenoid", false, true},
    };
    ASSERT_EQ(PrimaryShapes().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const PrimaryShape& shape = PrimaryShapes()[i];
        SCOPED_TRACE(expected[i].keyword);
        EXPECT_EQ(shape.coilType, expected[i].coilType);
        EXPECT_EQ(shape.keyword, expected[i].keyword);
        EXPECT_EQ(JsonShapeName(shape), expected[i].jsonName);
        EXPECT_EQ(shape.band, expected[i].band);
        EXPECT_EQ(shape.climbs, expected[i].climbs);
        EXPECT_EQ(FindPrimaryShape(shape.coilType), &shape);
        EXPECT_EQ(&PrimaryShapeOf(shape.coilType), &shape);
    }
    for (const int32_t other : {0, 4, -1}) {
        EXPECT_EQ(FindPrimaryShape(other), nullptr) << other;
        EXPECT_THROW(PrimaryShapeOf(other), std::logic_error) << other;
    }
}

}  // namespace
}  // namespace tavro::inductance
