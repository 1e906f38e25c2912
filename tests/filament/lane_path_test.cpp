#include "filament/lane_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavro::filament {
namespace {

TEST(LanePath, ChosenByItsExactName) {
    const struct {
        const char* text;
        std::optional<LanePath> path;
    } kCases[] = {
        {"avx512", LanePath::kAvx512},
        {"avx2", LanePath::kAvx2},
        {"portable", LanePath::kPortable},
        {"AVX2", std::nullopt},
        {" avx2", std::nullopt},
        {"avx", std::nullopt},
        {"avx5120", std::nullopt},
        {"", std::nullopt},
        // The WebAssembly build's loop is its only one: no choice to make.
        {"simd128", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ParseLanePath(c.text), c.path);
        if (c.path) {
            EXPECT_EQ(LanePathName(*c.path), c.text);
        }
    }
}

// The fastest is one the processor runs, and no wider one is left out.
TEST(LanePath, TheFastestIsTheWidestThisProcessorRuns) {
    const LanePath fastest = FastestLanePath();
    EXPECT_TRUE(LanePathAvailable(fastest));
    EXPECT_TRUE(LanePathAvailable(LanePath::kPortable));
    if (LanePathAvailable(LanePath::kAvx512)) {
        EXPECT_EQ(fastest, LanePath::kAvx512);
        EXPECT_TRUE(LanePathAvailable(LanePath::kAvx2));
    } else if (LanePathAvailable(LanePath::kAvx2)) {
        EXPECT_EQ(fastest, LanePath::kAvx2);
    }
}

// A loop the processor lacks is never handed out: the portable one stands in.
TEST(LanePath, ALoopThisProcessorLacksGivesThePortableOne) {
    for (const LanePath path :
         {LanePath::kAvx2, LanePath::kAvx512, LanePath::kSimd128, LanePath::kPortable}) {
        SCOPED_TRACE(std::string(LanePathName(path)));
        if (!LanePathAvailable(path)) {
            EXPECT_EQ(LaneSumFor(path), &SumLanesPortable);
        } else {
            EXPECT_NE(LaneSumFor(path), nullptr);
        }
    }
    EXPECT_EQ(LaneSumFor(LanePath::kPortable), &SumLanesPortable);
}

}  // namespace
}  // namespace tavro::filament
