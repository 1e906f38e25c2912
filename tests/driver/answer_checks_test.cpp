#include "driver/answer_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "driver/view_requests.h"

namespace tavro::driver {
namespace {

// The worked spiral example, every answer given.
CoilInputs Spiral() {
    CoilInputs in;
    in.coilType = kFlatSpiral;
    in.primaryInnerDiameter = 6;
    in.primaryOuterDiameter = 20;
    in.primaryTurns = 8;
    in.enteredInnerDiameter = 6;
    in.enteredOuterDiameter = 20;
    in.primaryWireDiameter = 0.25f;
    in.secondaryDiameter = 4.5f;
    in.secondaryHeight = 20;
    in.secondaryTurns = 200;
    in.secondaryWireDiameter = 0.0179f;
    in.firstElevation = 0;
    in.lastElevation = 10;
    return in;
}

// Exactly 2^31 - 1 passes can be counted; one more float step cannot.
TEST(CheckAnswer, RefusesOnlyElevationCountsThatDoNotFit) {
    CoilInputs in = Spiral();
    in.firstElevation = 1;
    in.lastElevation = 1073741824.0f;  // (1073741824 + 0.5 - 1) / 0.5 = 2147483647
    EXPECT_EQ(CheckAnswer(Question::kLastElevation, in, 0.5f), std::nullopt);
    in.lastElevation = 1073741952.0f;  // the next 32-bit value: 2147483903 passes
    EXPECT_NE(CheckAnswer(Question::kLastElevation, in, 0.5f), std::nullopt);
}

// A refusal that gives the figures, this computer's memory among them.
void ExpectRefusal(const std::optional<std::string>& refusal, const std::string& start,
                   const std::string& end) {
    ASSERT_NE(refusal, std::nullopt);
    const std::string& text = *refusal;
    EXPECT_EQ(text.rfind(start + " more than this computer's ", 0), 0u) << text;
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
}

// Kept for a view, 2,147,483,647 rows need more memory than a computer has:
// the last elevation is refused with both figures. Written as the sweep makes
// them, the same rows need none.
TEST(CheckAnswer, ALastElevationWhoseKeptRowsCannotFitIsRefused) {
    const double memory = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGESIZE));
    if (memory >= 3e12) GTEST_SKIP() << "this computer has the memory for it";
    CoilInputs in = Spiral();
    in.firstElevation = 1;
    in.lastElevation = 1073741824.0f;
    EXPECT_EQ(CheckAnswer(Question::kLastElevation, in, 0.5f, KeptRows{}), std::nullopt);
    KeptRows csv;
    csv.csv = true;
    EXPECT_EQ(csv.BytesPerRow(), 168);
    ExpectRefusal(CheckAnswer(Question::kLastElevation, in, 0.5f, csv),
                  " The 2,147,483,647 elevations would need 360.8 GB of memory for the views"
                  " asked for,",
                  " GB: enter a last elevation nearer the first.");
    // The worked example's 21 elevations are far from it.
    EXPECT_EQ(CheckAnswer(Question::kLastElevation, Spiral(), 0.5f, csv), std::nullopt);
    // The sweep at a tuning's tap keeps its rows whatever views are asked.
    KeptRows tap;
    tap.tapCoupling = true;
    EXPECT_EQ(tap.BytesPerRow(), 48);
    ExpectRefusal(CheckAnswer(Question::kLastElevation, in, 0.5f, tap),
                  " The 2,147,483,647 elevations would need 103.1 GB of memory for the views"
                  " asked for,",
                  " GB: enter a last elevation nearer the first.");
}

// 4e7 turns of 44 pieces: 1,760,000,000 pieces of 36 bytes, 63.4 GB.
TEST(CheckAnswer, ASecondaryNeedingMoreMemoryThanTheComputerHasIsRefused) {
    const double memory = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGESIZE));
    if (memory >= 63.36e9) GTEST_SKIP() << "this computer has the memory for it";
    CoilInputs in = Spiral();
    in.secondaryTurns = 4e7f;
    ExpectRefusal(CheckAnswer(Question::kSecondaryTurns, in, 0.5f),
                  " The secondary's 1,760,000,000 pieces would need 63.4 GB of memory,",
                  " GB: enter fewer turns.");
    // The worked example's 8,800 pieces are far from it.
    EXPECT_EQ(CheckAnswer(Question::kSecondaryTurns, Spiral(), 0.5f), std::nullopt);
}

// The refusal states the bounds the check applies: every turn count below
// its lower figure and from its upper figure up is taken, and 0.04 (as a
// float 0.0399999991, 1.99999996 pieces) is not.
TEST(CheckAnswer, TheSinglePieceRefusalStatesTheBoundsItApplies) {
    CoilInputs in = Spiral();
    const auto refused = [&](float turns) {
        in.primaryTurns = turns;
        return CheckAnswer(Question::kPrimaryTurns, in, 0.5f);
    };
    const std::optional<std::string> message = refused(0.04f);
    ASSERT_NE(message, std::nullopt);
    const size_t fewer = message->find("fewer than ");
    const size_t least = message->find("at least ");
    ASSERT_NE(fewer, std::string::npos);
    ASSERT_NE(least, std::string::npos);
    const float lower = std::strtof(message->c_str() + fewer + 11, nullptr);
    const float upper = std::strtof(message->c_str() + least + 9, nullptr);
    EXPECT_EQ(refused(upper), std::nullopt);
    EXPECT_EQ(refused(std::nextafter(upper, 0.0f)), message);
    EXPECT_EQ(refused(std::nextafter(lower, 1.0f)), message);
    EXPECT_EQ(refused(std::nextafter(lower, 0.0f)), std::nullopt);
}

// The memory check on both sides of the computer's memory, for each thing a
// run keeps: 1,000,000 rows at the bytes measured for each (48 for the row
// itself, with the tap's rows 48 whatever else is kept).
TEST(KeptRowsMemoryRefusal, RefusesJustAboveTheMemoryAndTakesJustBelowIt) {
    const auto kept = [](auto set) {
        KeptRows k;
        set(k);
        return k;
    };
    const struct {
        const char* name;
        KeptRows kept;
        int64_t bytesPerRow;
    } cases[] = {
        {"JSON", kept([](KeptRows& k) { k.json = true; }), 448},
        {"CSV", kept([](KeptRows& k) { k.csv = true; }), 168},
        {"plot", kept([](KeptRows& k) { k.plot = true; }), 548},
        {"target K", kept([](KeptRows& k) { k.targetK = true; }), 48},
        {"second opinion", kept([](KeptRows& k) { k.secondOpinion = true; }), 96},
        {"the tap's rows", kept([](KeptRows& k) { k.tapCoupling = true; }), 48},
        {"the firing's rows", kept([](KeptRows& k) { k.tapCoupling = k.firing = true; }), 176},
        {"all", KeptRows{true, true, true, true, true, true, true}, 1292},
    };
    constexpr int32_t kPasses = 1000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t needed = kPasses * c.bytesPerRow;
        EXPECT_EQ(KeptRowsMemoryRefusal(kPasses, c.kept, needed * 101 / 100), std::nullopt);
        EXPECT_EQ(KeptRowsMemoryRefusal(kPasses, c.kept, needed), std::nullopt);
        EXPECT_NE(KeptRowsMemoryRefusal(kPasses, c.kept, needed * 99 / 100), std::nullopt);
    }
    EXPECT_EQ(KeptRowsMemoryRefusal(kPasses, KeptRows{}, 1), std::nullopt);     // nothing kept
    EXPECT_EQ(KeptRowsMemoryRefusal(kPasses, cases[0].kept, 0), std::nullopt);  // memory unknown
    EXPECT_EQ(KeptRowsMemoryRefusal(kPasses, cases[0].kept, 440000000),
              " The 1,000,000 elevations would need 0.4 GB of memory for the views asked for,"
              " more than this computer's 0.4 GB: enter a last elevation nearer the first.");
}

// A firing keeps its rows beside the tap's: a run asking for one is held to both.
TEST(KeptRowsOf, AFiringCountsItsRowsBesideTheTaps) {
    calculation::AdditionRequests additions;
    additions.tuning = calculation::TuningRequest{};
    additions.tuning->tankCapacitanceNf = 2.2;
    EXPECT_EQ(KeptRowsOf(ViewRequests{}, additions).BytesPerRow(), 48);
    additions.firing = calculation::FiringRequest{};
    EXPECT_EQ(KeptRowsOf(ViewRequests{}, additions).BytesPerRow(), 176);
}

}  // namespace
}  // namespace tavro::driver
