/*
 * Holds MutualInductanceKernel to the literal sum bit for bit, over code paths, thread counts,
 * coil shapes and cuts of the work. Prepare plans both windings and writes the primary's chain
 * into the fixture's store_; ExpectSameAsLiteral then gives the same plans and store to both sums
 * and compares M and each inner sum. The store holds one chain at a time, so a Case is usable only
 * until the next Prepare. Other tests cover empty chains, a zero distance and the limits on the
 * thread count.
 */
#include "filament/mutual_inductance_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/precision.h"
#include "filament/constants.h"
#include "filament/mutual_inductance_literal.h"
#include "filament/primary_chain.h"
#include "filament/secondary_chain.h"
#include "filament/thread_count.h"
#include "filament/winding_plan.h"

namespace tavro::filament {
namespace {

using Path = MutualInductanceKernel::Path;

float Cm(float inches) { return Store32(double{inches} * kCmPerInch); }

// Compares bytes rather than values: a NaN matches a NaN of the same bits, where == would fail,
// and 0.0 differs from -0.0, where == would pass.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The fastest path is added only when it is not the portable one, so no path is tested twice.
std::vector<Path> Paths() {
    std::vector<Path> paths{Path::kPortable};
    if (MutualInductanceKernel::FastestPath() != Path::kPortable) {
        paths.push_back(MutualInductanceKernel::FastestPath());
    }
    return paths;
}

// The WebAssembly build of these tests runs on one thread.
std::vector<int32_t> ThreadCounts() {
#if defined(__EMSCRIPTEN__)
    return {1};
#else
    return {1, 2, 3, 7, 16};
#endif
}

std::string PathName(Path path) {
    switch (path) {
        case Path::kAvx2:
            return "avx2";
        case Path::kSimd128:
            return "simd128";
        case Path::kPortable:
            break;
    }
    return "portable";
}

struct Coils {
    const char* name;
    float innerInches, outerInches, heightInches, primaryTurns;
    float diameterInches, secondaryHeightInches, secondaryTurns;
};

// Small coils whose secondary counts are not whole lane blocks (16 lanes):
// 462 = 28 * 16 + 14, 145 = 9 * 16 + 1, 1, 15.
constexpr Coils kCoils[] = {
    {"spiral, half turns", 6, 20, 0, 2.5f, 4.5f, 20, 10.5f},
    {"solenoid inside the secondary", 12, 12, 4, 1.2f, 4.5f, 3, 3.3f},
    {"cone around a short secondary", 6, 30, 6, 0.7f, 6.5f, 1, 0.03f},
    {"inward spiral", 20, 6, 0, 1.1f, 4.5f, 2, 0.35f},
};

class KernelTest : public ::testing::Test {
protected:
    struct Case {
        WindingPlan primary;
        WindingPlan secondary;
        float heightCm;
        float turns;
    };

    Case Prepare(const Coils& coils) {
        Case c{PlanPrimary(Cm(coils.innerInches), Cm(coils.outerInches), Cm(coils.heightInches),
                           coils.primaryTurns),
               PlanSecondary(Cm(coils.diameterInches), coils.secondaryTurns),
               Cm(coils.secondaryHeightInches), coils.secondaryTurns};
        BuildPrimaryChain(c.primary, *store_);
        return c;
    }

    // The kernel's M and every one of its inner sums against the literal sum's.
    void ExpectSameAsLiteral(MutualInductanceKernel& kernel, const Case& c, float positionCm) {
        std::vector<double> expectedInner;
        const double expected = SumMutualInductanceLiteral(
            c.primary, *store_, c.secondary, c.heightCm, c.turns, positionCm, &expectedInner);
        const double M =
            kernel.Sum(c.primary, *store_, c.secondary, c.heightCm, c.turns, positionCm);
        EXPECT_TRUE(SameBits(M, expected)) << M << " vs " << expected;
        const std::span<const double> inner = kernel.InnerSums();
        // A fatal check, since the loop below indexes both arrays by the length of the first.
        ASSERT_EQ(inner.size(), expectedInner.size());
        for (size_t j = 0; j < inner.size(); ++j) {
            ASSERT_TRUE(SameBits(inner[j], expectedInner[j]))
                << "secondary piece " << j + 1 << ": " << inner[j] << " vs " << expectedInner[j];
        }
    }

    // Google Test builds a new fixture for each test, so a test may overwrite midpoints here
    // without touching the others.
    std::unique_ptr<SegmentStore> store_ = std::make_unique<SegmentStore>();
};

TEST_F(KernelTest, EveryInnerSumBitForBitAsTheLiteralSum) {
    for (const Path path : Paths()) {
        for (const int32_t threads : ThreadCounts()) {
            // Made outside the coil loop, so one kernel runs 4 coils at 3 elevations, 12 sums, and
            // must not carry anything over from a longer secondary to a shorter one.
            MutualInductanceKernel kernel(threads, path);
            ASSERT_EQ(kernel.Threads(), threads);
            for (const Coils& coils : kCoils) {
                SCOPED_TRACE(PathName(path) + ", " + std::to_string(threads) + " threads, " +
                             coils.name);
                const Case c = Prepare(coils);
                // One kernel over several elevations, as in a sweep.
                for (const float positionInches : {-2.0f, 0.0f, 1.5f}) {
                    ExpectSameAsLiteral(kernel, c, Cm(positionInches));
                }
            }
        }
    }
}

// The secondary's angle tables are kept between passes; a plan with another
// count or another angle step must not reuse them.
TEST_F(KernelTest, SecondaryTablesFollowAChangedPlan) {
    const Case c = Prepare(kCoils[0]);
    WindingPlan coarser = c.secondary;
    // 40 steps of 9 degrees still make a full turn, and the count stays at 462, so a kernel that
    // looked at the count alone would miss the change.
    coarser.segmentsPerTurn = 40;
    coarser.degreesPerSegment = 9.0f;
    WindingPlan shorter = c.secondary;
    shorter.segmentCount = 100;
    for (const Path path : Paths()) {
        SCOPED_TRACE(PathName(path));
        MutualInductanceKernel kernel(4, path);
        // Returning to the first plan after the shorter one changes the count alone, from 100 back
        // to 462, so tables left at 100 pieces would show.
        for (const WindingPlan& secondary : {c.secondary, coarser, shorter, c.secondary}) {
            ExpectSameAsLiteral(kernel, Case{c.primary, secondary, c.heightCm, c.turns}, 0.0f);
        }
    }
}

// A pass's lane blocks summed apart, in any cuts and any order, by a kernel
// of their own, then added in the secondary's order, give Sum's M and inner
// sums bit for bit.
TEST_F(KernelTest, BlocksSummedApartAddUpToTheSum) {
    for (const Path path : Paths()) {
        for (const Coils& coils : kCoils) {
            SCOPED_TRACE(PathName(path) + ", " + coils.name);
            const Case c = Prepare(coils);
            const float positionCm = Cm(0.5f);
            MutualInductanceKernel whole(1, path);
            const double M =
                whole.Sum(c.primary, *store_, c.secondary, c.heightCm, c.turns, positionCm);
            const std::vector<double> expected(whole.InnerSums().begin(), whole.InnerSums().end());
            const int32_t blocks = MutualInductanceKernel::LaneBlocks(c.secondary.segmentCount);
            for (const int32_t cut : {1, 3, blocks}) {
                SCOPED_TRACE(std::to_string(cut) + " blocks a chunk");
                MutualInductanceKernel apart(1, path);
                // An entry that no chunk's copy reaches keeps its -1.0 and fails the comparison
                // below.
                std::vector<double> inner(expected.size(), -1.0);
                // The last chunk first, so that the tables are not made in order.
                for (int32_t end = blocks; end > 0; end -= cut) {
                    // With 29 blocks and a cut of 3 the chunks are 26 to 29, 23 to 26 and so on
                    // down to 2 to 5; the last has end 2, and max turns its begin of -1 into 0.
                    const int32_t begin = std::max(end - cut, 0);
                    apart.SumBlocks(c.primary, *store_, c.secondary, c.heightCm, c.turns,
                                    positionCm, begin, end);
                    const std::span<const double> sums = apart.InnerSums();
                    ASSERT_EQ(sums.size(), expected.size());
                    const auto from = std::ptrdiff_t{begin} * kLaneBlock;
                    // The last block may be partly filled: for 462 pieces, an end of 29 blocks
                    // gives 464, which is held to 462.
                    const auto to = std::min(std::ptrdiff_t{end} * kLaneBlock,
                                             static_cast<std::ptrdiff_t>(sums.size()));
                    std::copy(sums.begin() + from, sums.begin() + to, inner.begin() + from);
                }
                double sum = 0.0;
                for (size_t j = 0; j < inner.size(); ++j) {
                    ASSERT_TRUE(SameBits(inner[j], expected[j])) << "secondary piece " << j + 1;
                    // Added strictly by rising index, since a floating-point sum depends on its
                    // order; the scaling to M comes once, after the last term.
                    sum = sum + inner[j];
                }
                EXPECT_TRUE(SameBits(MutualInductanceKernel::Microhenries(sum), M));
            }
        }
    }
}

TEST_F(KernelTest, EmptyChainsGiveZero) {
    Case c = Prepare(kCoils[0]);
    MutualInductanceKernel kernel(3);
    WindingPlan noPrimary = c.primary;
    // Only the count is cleared. The store still holds the full chain, so the count alone must
    // decide how much of it is summed.
    noPrimary.segmentCount = 0;
    EXPECT_EQ(kernel.Sum(noPrimary, *store_, c.secondary, c.heightCm, c.turns, 0.0f), 0.0);
    ASSERT_EQ(kernel.InnerSums().size(), static_cast<size_t>(c.secondary.segmentCount));
    for (const double inner : kernel.InnerSums()) {
        ASSERT_EQ(inner, 0.0);
    }
    WindingPlan noSecondary = c.secondary;
    noSecondary.segmentCount = 0;
    // The same kernel has just held 462 inner sums, which must be gone after this call.
    EXPECT_EQ(kernel.Sum(c.primary, *store_, noSecondary, c.heightCm, c.turns, 0.0f), 0.0);
    EXPECT_TRUE(kernel.InnerSums().empty());
}

// A secondary midpoint exactly on a primary midpoint divides by a zero
// distance: the term, and so M, has no finite value, and nothing breaks.
TEST_F(KernelTest, CoincidingMidpointsGiveANonFiniteSum) {
    const Case c = Prepare(kCoils[0]);
    SecondaryChainState chain = StartSecondaryChain(c.secondary, 0.0f);
    // The first piece is stepped over; the next call yields the second, index 1 in InnerSums. The
    // position 0.0f must be the one given to the sums below, or the midpoints would not meet.
    NextSecondarySegment(chain, c.secondary, c.heightCm, c.turns, 0.0f);
    const FilamentSegment second =
        NextSecondarySegment(chain, c.secondary, c.heightCm, c.turns, 0.0f);
    store_->mx[3] = second.mx;
    store_->my[3] = second.my;
    store_->mz[3] = second.mz;
    for (const Path path : Paths()) {
        SCOPED_TRACE(PathName(path));
        MutualInductanceKernel kernel(2, path);
        ExpectSameAsLiteral(kernel, c, 0.0f);
        EXPECT_FALSE(std::isfinite(kernel.InnerSums()[1]));
        // The neighbour in the same block of 16 lanes stays finite, so the bad value does not
        // spread across lanes.
        EXPECT_TRUE(std::isfinite(kernel.InnerSums()[0]));
    }
}

TEST(KernelThreads, CountHeldBetweenOneAndTheCap) {
    EXPECT_EQ(MutualInductanceKernel(0).Threads(), 1);
    EXPECT_EQ(MutualInductanceKernel(-5).Threads(), 1);
    EXPECT_EQ(MutualInductanceKernel(100000).Threads(), kMaxThreads);
}

}  // namespace
}  // namespace tavro::filament
