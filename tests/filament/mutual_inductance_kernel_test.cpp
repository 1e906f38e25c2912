#include "filament/mutual_inductance_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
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

// The loops by name in the tests' names and messages.
void PrintTo(LanePath path, std::ostream* out) { *out << LanePathName(path); }

namespace {

float Cm(float inches) { return Store32(double{inches} * kCmPerInch); }

// Compares bytes rather than values: a NaN matches a NaN of the same bits, where == would fail,
// and 0.0 differs from -0.0, where == would pass.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The WebAssembly build of these tests runs on one thread.
std::vector<int32_t> ThreadCounts() {
#if defined(__EMSCRIPTEN__)
    return {1};
#else
    return {1, 2, 3, 7, 16};
#endif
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

// The tests below run once on every loop the kernel can sum with; on a
// processor that lacks one, its tests are skipped.
class KernelPathTest : public KernelTest, public ::testing::WithParamInterface<LanePath> {
protected:
    void SetUp() override {
        if (!LanePathAvailable(GetParam())) {
            GTEST_SKIP() << "this processor does not run the " << LanePathName(GetParam())
                         << " loop";
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Loops, KernelPathTest,
                         ::testing::Values(LanePath::kPortable, LanePath::kAvx2, LanePath::kAvx512,
                                           LanePath::kSimd128),
                         [](const ::testing::TestParamInfo<LanePath>& loop) {
                             return std::string(LanePathName(loop.param));
                         });

TEST_P(KernelPathTest, EveryInnerSumBitForBitAsTheLiteralSum) {
    for (const int32_t threads : ThreadCounts()) {
        MutualInductanceKernel kernel(threads, GetParam());
        ASSERT_EQ(kernel.Threads(), threads);
        ASSERT_EQ(kernel.ActivePath(), GetParam());
        for (const Coils& coils : kCoils) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + coils.name);
            const Case c = Prepare(coils);
            // One kernel over several elevations, as in a sweep.
            for (const float positionInches : {-2.0f, 0.0f, 1.5f}) {
                ExpectSameAsLiteral(kernel, c, Cm(positionInches));
            }
        }
    }
}

// The secondary's angle tables are kept between passes; a plan with another
// count or another angle step must not reuse them.
TEST_P(KernelPathTest, SecondaryTablesFollowAChangedPlan) {
    const Case c = Prepare(kCoils[0]);
    WindingPlan coarser = c.secondary;
    coarser.segmentsPerTurn = 40;
    coarser.degreesPerSegment = 9.0f;
    WindingPlan shorter = c.secondary;
    shorter.segmentCount = 100;
    MutualInductanceKernel kernel(4, GetParam());
    for (const WindingPlan& secondary : {c.secondary, coarser, shorter, c.secondary}) {
        ExpectSameAsLiteral(kernel, Case{c.primary, secondary, c.heightCm, c.turns}, 0.0f);
    }
}

// A sweep's passes overlap, each with its own primary chain, and every M is
// still bit for bit the literal sum's, whatever changes from one pass to the
// next: the position; the primary, so that the passes under way are cut into
// chunks differently; the secondary, whose new tables wait until the passes
// under way are done.
TEST_P(KernelPathTest, OverlappingPassesEachAsTheLiteralSum) {
    const Case spiral = Prepare(kCoils[0]);
    const Case solenoid = Prepare(kCoils[1]);
    const Case cone = Prepare(kCoils[2]);
    const auto pass = [](const Case& primary, const Case& secondary, float positionInches) {
        return PassToSum{primary.primary, secondary.secondary, secondary.heightCm, secondary.turns,
                         Cm(positionInches)};
    };
    const std::vector<PassToSum> passes{
        pass(spiral, spiral, -2),   pass(spiral, spiral, 0),     pass(solenoid, spiral, 1.5f),
        pass(spiral, spiral, 1.5f), pass(solenoid, solenoid, 0), pass(cone, solenoid, 1),
        pass(cone, cone, 0),        pass(spiral, spiral, 0),
    };
    std::vector<double> expected;
    for (const PassToSum& p : passes) {
        BuildPrimaryChain(p.primary, *store_);
        expected.push_back(SumMutualInductanceLiteral(p.primary, *store_, p.secondary, p.heightCm,
                                                      p.turns, p.positionCm, nullptr));
    }
    for (const int32_t threads : ThreadCounts()) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        MutualInductanceKernel kernel(threads, GetParam());
        size_t planned = 0;
        std::vector<double> sums;
        kernel.SumPasses(
            static_cast<int32_t>(passes.size()), [&] { return passes[planned++]; },
            [&](double M) {
                sums.push_back(M);
                // Planned ahead, but never more than the two under way.
                EXPECT_LE(planned, sums.size() + 2);
            });
        ASSERT_EQ(sums.size(), expected.size());
        for (size_t k = 0; k < sums.size(); ++k) {
            EXPECT_TRUE(SameBits(sums[k], expected[k]))
                << "pass " << k + 1 << ": " << sums[k] << " vs " << expected[k];
        }
    }
}

// A pass's lane blocks summed apart, in any cuts and any order, by a kernel
// of their own, then added in the secondary's order, give Sum's M and inner
// sums bit for bit.
TEST_P(KernelPathTest, BlocksSummedApartAddUpToTheSum) {
    for (const Coils& coils : kCoils) {
        SCOPED_TRACE(coils.name);
        const Case c = Prepare(coils);
        const float positionCm = Cm(0.5f);
        MutualInductanceKernel whole(1, GetParam());
        const double M =
            whole.Sum(c.primary, *store_, c.secondary, c.heightCm, c.turns, positionCm);
        const std::vector<double> expected(whole.InnerSums().begin(), whole.InnerSums().end());
        const int32_t blocks = MutualInductanceKernel::LaneBlocks(c.secondary.segmentCount);
        for (const int32_t cut : {1, 3, blocks}) {
            SCOPED_TRACE(std::to_string(cut) + " blocks a chunk");
            MutualInductanceKernel apart(1, GetParam());
            std::vector<double> inner(expected.size(), -1.0);
            // The last chunk first, so that the tables are not made in order.
            for (int32_t end = blocks; end > 0; end -= cut) {
                const int32_t begin = std::max(end - cut, 0);
                apart.SumBlocks(c.primary, *store_, c.secondary, c.heightCm, c.turns, positionCm,
                                begin, end);
                const std::span<const double> sums = apart.InnerSums();
                ASSERT_EQ(sums.size(), expected.size());
                const auto from = std::ptrdiff_t{begin} * kLaneBlock;
                const auto to = std::min(std::ptrdiff_t{end} * kLaneBlock,
                                         static_cast<std::ptrdiff_t>(sums.size()));
                std::copy(sums.begin() + from, sums.begin() + to, inner.begin() + from);
            }
            double sum = 0.0;
            for (size_t j = 0; j < inner.size(); ++j) {
                ASSERT_TRUE(SameBits(inner[j], expected[j])) << "secondary piece " << j + 1;
                sum = sum + inner[j];
            }
            EXPECT_TRUE(SameBits(MutualInductanceKernel::Microhenries(sum), M));
        }
    }
}

// A callback that throws stops the sum: a row that cannot be written while
// the next pass runs, or the progress hook (a Ctrl-C) between two chunks of
// a sweep's pass or of a single Sum. The passes under way are given up,
// their chunks in other hands end before the kernel's buffers can go, and
// the kernel sums on as before. The hook runs between the calling thread's
// own chunks: with workers, a sum whose chunks they took all of is not
// stopped.
TEST_F(KernelTest, AThrowingCallbackLeavesNoPassRunning) {
    const Case c = Prepare(kCoils[0]);
    const auto next = [&] {
        return PassToSum{c.primary, c.secondary, c.heightCm, c.turns, Cm(1.5f)};
    };
    enum class From { kRow, kHookInSweep, kHookInSum };
    for (const int32_t threads : ThreadCounts()) {
        for (const From from : {From::kRow, From::kHookInSweep, From::kHookInSum}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, thrower " +
                         std::to_string(static_cast<int>(from)));
            MutualInductanceKernel kernel(threads);
            int32_t rows = 0;
            int32_t hooks = 0;
            if (from != From::kRow) {
                kernel.SetProgressHook([&](double) {
                    if (++hooks == 1) throw std::runtime_error("interrupted");
                });
            }
            bool stopped = false;
            try {
                if (from == From::kHookInSum) {
                    kernel.Sum(c.primary, *store_, c.secondary, c.heightCm, c.turns, Cm(1.5f));
                } else {
                    kernel.SumPasses(6, next, [&](double) {
                        if (++rows == 2 && from == From::kRow) {
                            throw std::runtime_error("disk full");
                        }
                    });
                }
            } catch (const std::runtime_error&) {
                stopped = true;
            }
            if (from == From::kRow) {
                EXPECT_TRUE(stopped);
                EXPECT_EQ(rows, 2);
            } else {
                EXPECT_EQ(stopped, hooks > 0);
                if (threads == 1) {
                    EXPECT_TRUE(stopped);
                }
            }
            kernel.SetProgressHook({});
            ExpectSameAsLiteral(kernel, c, 0.0f);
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
TEST_P(KernelPathTest, CoincidingMidpointsGiveANonFiniteSum) {
    const Case c = Prepare(kCoils[0]);
    SecondaryChainState chain = StartSecondaryChain(c.secondary, 0.0f);
    NextSecondarySegment(chain, c.secondary, c.heightCm, c.turns, 0.0f);
    const FilamentSegment second =
        NextSecondarySegment(chain, c.secondary, c.heightCm, c.turns, 0.0f);
    store_->mx[3] = second.mx;
    store_->my[3] = second.my;
    store_->mz[3] = second.mz;
    MutualInductanceKernel kernel(2, GetParam());
    ExpectSameAsLiteral(kernel, c, 0.0f);
    EXPECT_FALSE(std::isfinite(kernel.InnerSums()[1]));
    EXPECT_TRUE(std::isfinite(kernel.InnerSums()[0]));
}

TEST(KernelThreads, CountHeldBetweenOneAndTheCap) {
    EXPECT_EQ(MutualInductanceKernel(0).Threads(), 1);
    EXPECT_EQ(MutualInductanceKernel(-5).Threads(), 1);
    EXPECT_EQ(MutualInductanceKernel(100000).Threads(), kMaxThreads);
}

}  // namespace
}  // namespace tavro::filament
