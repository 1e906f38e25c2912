#include "filament/target_elevations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/precision.h"
#include "support/coil_answers.h"

namespace tavro::filament {
namespace {

// A small spiral under a short secondary: quick to sum, and K rises to a
// peak as the secondary moves up through the primary and falls after it.
CoilInputs SmallCoils() {
    return testing::CoilAnswers(kFlatSpiral, 6, 12, 0, 3, 0.25f, 4.5f, 6, 30);
}

std::vector<CouplingRow> Sweep(ElevationProbe& probe, float first, float step, int passes) {
    std::vector<CouplingRow> rows;
    float elevation = first;
    for (int i = 0; i < passes; ++i) {
        rows.push_back(probe.At(elevation));
        elevation = Store32(double{elevation} + step);
    }
    return rows;
}

TEST(FindTargetElevations, AgreesWithABruteForceFineSweepOfTheSameCoil) {
    ElevationProbe probe(SmallCoils(), 10, 1000, 2);
    const std::vector<CouplingRow> rows = Sweep(probe, -8, 1, 13);  // -8 .. 4 in
    float highest = 0;
    for (const CouplingRow& r : rows) highest = std::max(highest, r.K);
    const float target = Store32((double{highest} + rows.front().K) / 2);
    const TargetSearch search =
        FindTargetElevations(rows, target, [&](float e) { return probe.At(e); });

    // The brute force: every 0.0005 in through each bracketing pair of rows.
    std::vector<double> crossings;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if ((rows[i].K < target) == (rows[i + 1].K < target)) continue;
        CouplingRow before = rows[i];
        for (double e = rows[i].positionInches; e <= rows[i + 1].positionInches; e += 0.0005) {
            const CouplingRow here = probe.At(Store32(e));
            if ((here.K < target) != (before.K < target)) {
                crossings.push_back(e - 0.00025);
                break;
            }
            before = here;
        }
    }
    ASSERT_EQ(crossings.size(), 2u);  // up through the peak and down again
    ASSERT_EQ(search.crossings.size(), crossings.size());
    for (size_t i = 0; i < crossings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(search.crossings[i].positionInches, crossings[i], 0.001 + 0.00025);
        // Each crossing is a real pass at that elevation.
        const CouplingRow again = probe.At(search.crossings[i].positionInches);
        EXPECT_EQ(again.M, search.crossings[i].M);
        EXPECT_NEAR(search.crossings[i].K, target, 1e-4);
    }
    EXPECT_GT(search.extraPasses, 0);
    EXPECT_LE(search.extraPasses, 2 * 12);  // far fewer than bisection from 1 in to 0.001 in
    EXPECT_EQ(*search.highestK, highest);
}

// K rising linearly, one point with no value: the search's bookkeeping.
TEST(FindTargetElevations, OutOfRangeExactRowsAndUndefinedRows) {
    int calls = 0;
    const auto line = [&](float e) {
        ++calls;
        return CouplingRow{e, double{e}, Store32(e / 10.0)};
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<CouplingRow> rows = {
        {0, 0, 0}, {1, 1, 0.1f}, {2, 2, 0.2f}, {3, 3, nan}, {4, 4, 0.4f}};

    const TargetSearch above = FindTargetElevations(rows, 0.5f, line);
    EXPECT_TRUE(above.crossings.empty());
    EXPECT_EQ(*above.lowestK, 0.0f);
    EXPECT_EQ(*above.highestK, 0.4f);
    EXPECT_EQ(calls, 0);

    const TargetSearch onRow = FindTargetElevations(rows, 0.1f, line);
    ASSERT_EQ(onRow.crossings.size(), 1u);  // once, not for both pairs around it
    EXPECT_EQ(onRow.crossings[0].positionInches, 1.0f);
    EXPECT_EQ(onRow.extraPasses, 0);

    // 0.3 lies between 0.2 and 0.4, but the row between them has no K.
    EXPECT_TRUE(FindTargetElevations(rows, 0.3f, line).crossings.empty());

    const TargetSearch between = FindTargetElevations(rows, 0.15f, line);
    ASSERT_EQ(between.crossings.size(), 1u);
    EXPECT_NEAR(between.crossings[0].positionInches, 1.5, 0.001);
    EXPECT_EQ(between.extraPasses, calls);

    EXPECT_FALSE(FindTargetElevations({}, 0.15f, line).lowestK.has_value());
}

}  // namespace
}  // namespace tavro::filament
