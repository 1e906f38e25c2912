// The calculation as one value: what it hands an observer while the sweep
// runs, what it returns, and the fixed-column report written from either.

#include "calculation/calculation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "report/first_pass_records.h"
#include "report/results_report.h"
#include "support/coil_answers.h"
#include "support/collected_outputs.h"

namespace tavro::calculation {
namespace {

// A small flat spiral and secondary, quick to sum.
CoilInputs SmallSpiral(float first, float last) {
    CoilInputs c = testing::CoilAnswers(kFlatSpiral, 6, 20, 0, 1.5f, 0.25f, 4.5f, 5, 4);
    c.firstElevation = first;
    c.lastElevation = last;
    return c;
}

// A solenoid primary and a secondary of negative diameter: both take the
// long-coil branch with x = (D/H)^2 = 2.56, outside the correction's range,
// so Lp and Ls each raise one message. Both chains are empty.
CoilInputs RangeMessageCoils() {
    CoilInputs c = SmallSpiral(0, 1);
    c.coilType = kSolenoid;
    c.primaryInnerDiameter = c.primaryOuterDiameter = -8;
    c.enteredInnerDiameter = c.enteredOuterDiameter = -8;
    c.primaryHeight = c.enteredHeight = 5;
    c.secondaryDiameter = -8;
    return c;
}

struct Recorder : RunObserver {
    void FirstPass(const FirstPassResults& figures, std::span<const RunMessage> raised) override {
        ++firstPasses;
        rowsBeforeFirstPass = rows.size();
        Lp = figures.Lp;
        messages.assign(raised.begin(), raised.end());
    }
    void Row(const CouplingRow& row) override { rows.push_back(row); }

    int32_t firstPasses = 0;
    size_t rowsBeforeFirstPass = 0;
    float Lp = 0;
    std::vector<RunMessage> messages;
    std::vector<CouplingRow> rows;
};

bool SameBits(const CouplingRow& a, const CouplingRow& b) {
    return std::bit_cast<uint32_t>(a.positionInches) == std::bit_cast<uint32_t>(b.positionInches) &&
           std::bit_cast<uint64_t>(a.M) == std::bit_cast<uint64_t>(b.M) &&
           std::bit_cast<uint32_t>(a.K) == std::bit_cast<uint32_t>(b.K);
}

TEST(Calculate, HandsTheFirstPassThenEachRowAndReturnsTheSame) {
    for (const CoilInputs& coil : {SmallSpiral(0, 2), RangeMessageCoils()}) {
        SCOPED_TRACE(coil.coilType);
        Recorder seen;
        const RunResults results = Calculate(coil, RunDefaults{}, {}, &seen);
        EXPECT_EQ(seen.firstPasses, 1);
        EXPECT_EQ(seen.rowsBeforeFirstPass, 0u);
        ASSERT_TRUE(results.firstPass.has_value());
        EXPECT_EQ(seen.Lp, results.firstPass->Lp);
        ASSERT_EQ(seen.rows.size(), results.rows.size());
        EXPECT_EQ(results.rows.size(), static_cast<size_t>(results.passes));
        for (size_t i = 0; i < seen.rows.size(); ++i) {
            EXPECT_TRUE(SameBits(seen.rows[i], results.rows[i])) << i;
        }
        ASSERT_EQ(seen.messages.size(), results.messages.size());
        EXPECT_FALSE(results.toroid.has_value());
    }
}

// Rows not kept go to the observer alone, and the rest of the results is the
// same: a run without views holds no row for its whole length.
TEST(Calculate, RowsNotKeptReachTheObserverOnly) {
    Recorder seen;
    CalculationOptions options;
    options.keepRows = false;
    const RunResults streamed = Calculate(SmallSpiral(0, 2), RunDefaults{}, options, &seen);
    const RunResults kept = Calculate(SmallSpiral(0, 2), RunDefaults{});
    EXPECT_TRUE(streamed.rows.empty());
    ASSERT_EQ(seen.rows.size(), kept.rows.size());
    for (size_t i = 0; i < seen.rows.size(); ++i) {
        EXPECT_TRUE(SameBits(seen.rows[i], kept.rows[i])) << i;
    }
    EXPECT_EQ(streamed.passes, kept.passes);
    EXPECT_EQ(streamed.operating.Fres, kept.operating.Fres);
}

TEST(Calculate, RangeMessagesInTheOrderRaised) {
    const RunResults results = Calculate(RangeMessageCoils(), RunDefaults{});
    ASSERT_EQ(results.messages.size(), 2u);
    EXPECT_EQ(results.messages[0].source, RunMessage::Source::kPrimaryInductance);
    EXPECT_EQ(results.messages[1].source, RunMessage::Source::kSecondaryInductance);
    for (const RunMessage& message : results.messages) {
        EXPECT_EQ(report::IllegalValueRecord(message.x), " Illegal value for x:      2.56000000");
        EXPECT_NEAR(message.x, 2.56, 1e-6);
    }
    for (const CouplingRow& row : results.rows) EXPECT_EQ(row.M, 0.0);
}

TEST(Calculate, WithoutAPassOnlyTheTablesAfterTheSweep) {
    RunDefaults settings;
    settings.elevationStep = -0.5f;
    settings.toroidTableSwitch = 65537;
    settings.lambdaSwitch = 1;
    Recorder seen;
    const RunResults results = Calculate(SmallSpiral(0, 10), settings, {}, &seen);
    EXPECT_EQ(results.passes, -19);
    EXPECT_EQ(seen.firstPasses, 0);
    EXPECT_FALSE(results.firstPass.has_value());
    EXPECT_TRUE(results.rows.empty());
    EXPECT_TRUE(results.operating.showLambda);
    EXPECT_EQ(results.operating.Ctoroid[7], 35.0);
    EXPECT_TRUE(results.toroid.has_value());
}

// The report written while the sweep runs and the one written from the
// finished value are the same records, in the same order, on both outputs.
TEST(ResultsReport, AFinishedValueWritesWhatTheSweepWrote) {
    RunDefaults withTables;
    withTables.toroidTableSwitch = 1;
    withTables.lambdaSwitch = 1;
    RunDefaults noPass;
    noPass.elevationStep = -0.5f;
    struct Case {
        const char* name;
        CoilInputs coil;
        RunDefaults settings;
    };
    const Case cases[] = {
        {"spiral with the toroid table and Lambda", SmallSpiral(0, 1), withTables},
        {"range messages", RangeMessageCoils(), RunDefaults{}},
        {"no pass", SmallSpiral(0, 10), noPass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::CollectedOutputs streamed;
        report::ResultsReport report(streamed.out);
        const RunResults results = Calculate(c.coil, c.settings, {}, &report);
        report.AfterSweep(results);

        testing::CollectedOutputs replayed;
        report::WriteResults(replayed.out, results);
        EXPECT_EQ(replayed.console.records, streamed.console.records);
        EXPECT_EQ(replayed.file.records, streamed.file.records);
        EXPECT_FALSE(streamed.file.records.empty());
    }
}

}  // namespace
}  // namespace tavro::calculation
