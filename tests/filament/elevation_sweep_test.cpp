/*
 * Checks an elevation sweep from the counting of its passes to the printed rows, then the progress
 * line and the warning for very long runs. PlanElevations turns first, last and step into a count
 * and a signed step; RunElevationSweep works through that plan, calling back once for the self
 * inductances and then for each row. The Sweep helper collects those rows as report text, so most
 * sweep tests compare printed columns rather than raw numbers. The SweepProgress tests drive the
 * class directly with StartPass, Update, Hide and EndPass, and look at the exact bytes written to
 * a string stream.
 */
#include "filament/elevation_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/precision.h"
#include "filament/sweep_progress.h"
#include "report/first_pass_records.h"
#include "report/format_fixed.h"
#include "support/coil_answers.h"

namespace tavro::filament {
namespace {

// The expected counts follow (last - first + step) / step with the fraction dropped, using the
// step after its sign is settled. For 0 to 1 by 0.3 that is 1.3 / 0.3 = 4.33, so 4 passes.
TEST(PlanElevations, PassCountsAndDirection) {
    struct Row {
        const char* name;
        float first, last, step;
        int32_t passes;
        float stepUsed;
    };
    // A step is negated when last lies below first, whatever its own sign. So 10 to 0 by -0.5 runs
    // with +0.5 and gives (0 - 10 + 0.5) / 0.5 = -19: a negative count is a legal result and means
    // no pass. Zero steps and equal ends are decided apart from the quotient.
    const Row rows[] = {
        {"0 to 10 by 0.5", 0, 10, 0.5f, 21, 0.5f},
        // As a 32-bit real, 0.1 is a little more than a tenth: 10.99999985...
        {"0 to 1 by 0.1: the last is not reached", 0, 1, 0.1f, 10, 0.1f},
        {"0 to 1 by 0.3", 0, 1, 0.3f, 4, 0.3f},
        {"step beyond the range: one pass", 0, 1, 5, 1, 5},
        {"descending: step negated", 10, 0, 0.5f, 21, -0.5f},
        {"first equal to last", 3, 3, 0.5f, 1, 0.5f},
        {"first equal to last, negative step", 3, 3, -0.5f, 1, -0.5f},
        {"negative step away from the last", 0, 10, -0.5f, -19, -0.5f},
        {"descending with a negative step", 10, 0, -0.5f, -19, 0.5f},
        {"zero step: no pass", 0, 10, 0, 0, 0},
        {"zero step, first equal to last", 3, 3, 0, 0, 0},
        // last + step rounds back to last in double: the quotient would be 0.
        {"equal and huge", 1e16f, 1e16f, 0.5f, 1, 0.5f},
        {"equal, a step that vanishes beside them", 5, 5, 1e-45f, 1, 1e-45f},
        {"equal at zero, the smallest step", 0, 0, 1e-45f, 1, 1e-45f},
        {"exactly the largest count", 1, 1073741824.0f, 0.5f, 2147483647, 0.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ElevationPlan plan = PlanElevations(row.first, row.last, row.step);
        EXPECT_EQ(plan.passes, row.passes);
        EXPECT_EQ(plan.step, row.stepUsed);
        // Zero and negative counts are countable too; the flag speaks only of the 32-bit range,
        // not of whether there is anything to sweep.
        EXPECT_TRUE(plan.countable);
    }
}

// Only a quotient that passes the 32-bit range is uncountable; the count of
// passes then saturates.
TEST(PlanElevations, CountsBeyondThirtyTwoBitsAreUncountable) {
    // Floats just above 2^30 are 128 apart, so this is the smallest end that overflows:
    // (1073741952 - 1 + 0.5) / 0.5 = 2147483903, past the largest 32-bit count. The last row of
    // the table above stops exactly at that count.
    const float next = std::nextafter(1073741824.0f, 2e9f);
    const ElevationPlan plan = PlanElevations(1, next, 0.5f);
    EXPECT_FALSE(plan.countable);
    EXPECT_EQ(plan.passes, 2147483647);
    // The quotient here is about 1e60, so the range has to be judged before any conversion to an
    // integer.
    EXPECT_FALSE(PlanElevations(0, 1e30f, 1e-30f).countable);
}

// Builds answers for one pair of coils, then sets the two ends of the sweep on them. The step is
// not part of the inputs; it goes to PlanElevations separately.
CoilInputs Coils(int32_t type, float inner, float outer, float height, float turns, float diameter,
                 float secondaryHeight, float secondaryTurns, float first, float last) {
    CoilInputs in = testing::CoilAnswers(type, inner, outer, height, turns, 0.25f, diameter,
                                         secondaryHeight, secondaryTurns);
    in.firstElevation = first;
    in.lastElevation = last;
    return in;
}

// A small pair of coils, quick to sum.
CoilInputs Small(float first, float last) {
    return Coils(kFlatSpiral, 6, 20, 0, 1.5f, 4.5f, 5, 4, first, last);
}

// Runs a sweep and writes its rows as the report does.
struct Sweep {
    // Both collectors, like the call counter, keep growing if Run is called again, so each case
    // makes a new Sweep.
    report::RecordCollector console;
    report::RecordCollector file;
    int32_t firstPassCalls = 0;
    // Stays zero if the callback never runs, so it proves the order only together with a
    // firstPassCalls of 1.
    size_t rowsBeforeFirstPass = 0;
    PassGeometry firstGeometry{};  // as handed to the first pass's work
    SweptLengths after{};

    // With the default self inductances of 1 and 1, sqrt(Lp Ls) is 1 and K is simply M; tests that
    // leave the default do not check K against a reference.
    void Run(const CoilInputs& inputs, float step, SelfInductances self = {1, 1},
             std::ostream* progress = nullptr) {
        report::Outputs out{console, file};
        // The plan is made from the same ends the inputs carry, so the elevations and the pass
        // count cannot disagree.
        after = RunElevationSweep(
            inputs, PlanElevations(inputs.firstElevation, inputs.lastElevation, step),
            [&](const PassGeometry& geometry) {
                ++firstPassCalls;
                firstGeometry = geometry;
                // Taken inside the callback, since by the time the sweep returns the file holds
                // every row.
                rowsBeforeFirstPass = file.records.size();
                return self;
            },
            [&](const CouplingRow& row) { WriteCouplingRow(out, row); },
            SweepOptions{{}, progress});
    }

    // Position and M of each row: the first 33 characters.
    std::vector<std::string> PositionsAndM() const {
        // A row is one leading blank and three columns 16 wide: the position ends at character 17,
        // M at 33, and K takes the rest.
        std::vector<std::string> columns;
        for (const std::string& row : file.records) {
            columns.push_back(row.substr(0, 33));
        }
        return columns;
    }
};

struct Reference {
    const char* name;
    CoilInputs inputs;
    float step;
    // Handed back by the first pass's work in place of computed values, so K is tested without
    // depending on the self inductance code.
    SelfInductances printedSelf;
    std::vector<std::string> rows;  // as written, position, M and K
};

// Runs worked out independently of this program; M and the position must
// match to the last printed digit. Lp and Ls here are only their printed
// values, so K may differ by one in its last digit.
const Reference kReferences[] = {
    {"flat spiral, worked example",
     Coils(kFlatSpiral, 6, 20, 0, 8, 4.5f, 20, 200, 0, 10),
     0.5f,
     {21.74f, 924.72f},
     {
         "             .000          19.227           .1356",
         "             .500          17.362           .1225",
         "            1.000          15.598           .1100",
         "            1.500          13.984           .0986",
         "            2.000          12.533           .0884",
         "            2.500          11.240           .0793",
         "            3.000          10.091           .0712",
         "            3.500           9.074           .0640",
         "            4.000           8.174           .0576",
         "            4.500           7.378           .0520",
         "            5.000           6.672           .0471",
         "            5.500           6.047           .0426",
         "            6.000           5.492           .0387",
         "            6.500           4.999           .0353",
         "            7.000           4.560           .0322",
         "            7.500           4.168           .0294",
         "            8.000           3.818           .0269",
         "            8.500           3.504           .0247",
         "            9.000           3.222           .0227",
         "            9.500           2.969           .0209",
         "           10.000           2.741           .0193",
     }},
    {"solenoid, descending",
     Coils(kSolenoid, 12, 12, 4, 6, 4.5f, 20, 300, 4, -2),
     1.0f,
     {13.94f, 2080.61f},
     {
         "            4.000          14.811           .0870",
         "            3.000          18.191           .1068",
         "            2.000          21.833           .1282",
         "            1.000          25.465           .1495",
         "             .000          28.812           .1692",
         "           -1.000          31.682           .1860",
         "           -2.000          33.997           .1996",
     }},
    {"inverted cone, secondary reaching below",
     Coils(kInvertedCone, 6, 30, 6, 12, 6.5f, 26, 1100, -2, 2),
     0.5f,
     {66.40f, 44443.57f},
     {
         "           -2.000         381.887           .2223",
         "           -1.500         371.261           .2161",
         "           -1.000         358.989           .2090",
         "            -.500         344.707           .2007",
         "             .000         327.768           .1908",
         "             .500         308.458           .1796",
         "            1.000         289.857           .1687",
         "            1.500         272.135           .1584",
         "            2.000         255.313           .1486",
     }},
};

// K can be traced by hand: the flat spiral's first row is 19.227 / sqrt(21.74 x 924.72) = 19.227 /
// 141.79 = .1356.
TEST(ElevationSweep, ReproducesTheReferenceRuns) {
    for (const Reference& reference : kReferences) {
        SCOPED_TRACE(reference.name);
        Sweep sweep;
        sweep.Run(reference.inputs, reference.step, reference.printedSelf);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // reference's length.
        ASSERT_EQ(sweep.file.records.size(), reference.rows.size());
        EXPECT_EQ(sweep.console.records, sweep.file.records);
        for (size_t i = 0; i < reference.rows.size(); ++i) {
            SCOPED_TRACE(reference.rows[i]);
            const std::string& row = sweep.file.records[i];
            EXPECT_EQ(row.substr(0, 33), reference.rows[i].substr(0, 33));
            // One unit in the fourth decimal is 1e-4; the little extra keeps a difference of
            // exactly one unit from failing through binary rounding.
            EXPECT_NEAR(std::atof(row.substr(33).c_str()),
                        std::atof(reference.rows[i].substr(33).c_str()), 1.01e-4);
        }
        EXPECT_EQ(sweep.firstPassCalls, 1);
    }
}

// The first pass's work runs before the first row; later rows use the Lp and
// Ls it returned. The swept lengths come back in inches.
TEST(ElevationSweep, FirstPassWorkRunsOnceBeforeTheFirstRow) {
    const CoilInputs inputs = Small(0, 2);
    Sweep sweep;
    // 4 and 9 give sqrt(36) = 6 exactly, and differ from the default so that a sweep ignoring the
    // returned values would show. Five rows are due: (2 + 0.5) / 0.5.
    sweep.Run(inputs, 0.5f, {4, 9});
    EXPECT_EQ(sweep.firstPassCalls, 1);
    EXPECT_EQ(sweep.rowsBeforeFirstPass, 0u);
    // The first pass's work gets the geometry that pass summed: planned once.
    const PassGeometry planned = PlanPass(SweptLengths::Of(inputs), inputs.firstElevation, inputs);
    // Exact comparison is right here: both sides come from the same planning of the same lengths
    // and elevation.
    EXPECT_EQ(sweep.firstGeometry.positionCm, planned.positionCm);
    EXPECT_EQ(sweep.firstGeometry.centimetres.secondaryHeight, planned.centimetres.secondaryHeight);
    EXPECT_EQ(sweep.firstGeometry.primary.segmentCount, planned.primary.segmentCount);
    EXPECT_EQ(sweep.firstGeometry.secondary.segmentCount, planned.secondary.segmentCount);
    ASSERT_EQ(sweep.file.records.size(), 5u);
    // Only near, because the passes work in centimetres and the lengths can pick up 32-bit
    // rounding. When no pass runs they must come back exactly, as a later test requires.
    EXPECT_NEAR(sweep.after.primaryInnerDiameter, inputs.primaryInnerDiameter, 1e-5);
    EXPECT_NEAR(sweep.after.primaryOuterDiameter, inputs.primaryOuterDiameter, 1e-5);
    EXPECT_NEAR(sweep.after.primaryHeight, inputs.primaryHeight, 1e-5);
    EXPECT_NEAR(sweep.after.secondaryDiameter, inputs.secondaryDiameter, 1e-5);
    EXPECT_NEAR(sweep.after.secondaryHeight, inputs.secondaryHeight, 1e-5);
    // K = M / sqrt(Lp Ls) = M / 6 on every row.
    for (const std::string& row : sweep.file.records) {
        SCOPED_TRACE(row);
        const double M = std::atof(row.substr(17, 16).c_str());
        EXPECT_NEAR(std::atof(row.substr(33).c_str()), M / 6, 1e-4);
    }
}

TEST(ElevationSweep, RowsAtTheRunningElevations) {
    struct Row {
        const char* name;
        float first, last, step;
        std::vector<std::string> positions;
    };
    // The descending row does not land on its last elevation: 1, .25 and -.5 are run, and the next
    // would be -1.25, beyond -1. The count agrees: 2.75 / 0.75 = 3.67, so 3.
    const Row rows[] = {
        {"tenths: 32-bit running sum, last not reached",
         0,
         1,
         0.1f,
         {"             .000", "             .100", "             .200", "             .300",
          "             .400", "             .500", "             .600", "             .700",
          "             .800", "             .900"}},
        {"descending below the primary",
         1,
         -1,
         0.75f,
         {"            1.000", "             .250", "            -.500"}},
        {"first equal to last, negative step", -1.25f, -1.25f, -0.5f, {"           -1.250"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Sweep sweep;
        sweep.Run(Small(row.first, row.last), row.step);
        std::vector<std::string> positions;
        for (const std::string& record : sweep.file.records) {
            // The blank and the position column only; M and K are left to the reference runs.
            positions.push_back(record.substr(0, 17));
        }
        EXPECT_EQ(positions, row.positions);
        EXPECT_EQ(sweep.firstPassCalls, 1);
    }
}

// Given a pass's sum from outside, the sweep asks for it in pass order with
// the lengths the passes before left, and summing that pass gives the
// sweep's own M.
TEST(ElevationSweep, PassSumFromOutsideTakesThePlaceOfItsSum) {
    const CoilInputs inputs = Coils(kInvertedCone, 6, 30, 6, 12, 6.5f, 26, 110, -2, 2);
    const ElevationPlan plan = PlanElevations(inputs.firstElevation, inputs.lastElevation, 0.5f);
    std::vector<CouplingRow> own;
    std::vector<CouplingRow> outside;
    // An empty callback for the first pass's work is accepted. Both runs leave it out, so M and
    // the position are what can be compared.
    RunElevationSweep(
        inputs, plan, {}, [&](const CouplingRow& row) { own.push_back(row); }, SweepOptions{});
    // One store and one kernel serve all the passes. The lambda below captures them by reference,
    // so they must live until the second sweep has returned.
    auto store = std::make_unique<SegmentStore>();
    MutualInductanceKernel kernel(1);
    std::vector<float> elevations;
    SweepOptions options;
    options.passSum = [&](const CoilInputs& answers, const SweptLengths& inches, float elevation) {
        // Compares addresses: the sweep must pass on the caller's own inputs, not a copy. Changed
        // lengths arrive in the separate inches argument.
        EXPECT_EQ(&answers, &inputs);
        elevations.push_back(elevation);
        // Plans from the lengths received, not from the original inputs; otherwise rounding
        // carried over from earlier passes would be lost and M could differ in its last bits.
        return SumPass(PlanPass(inches, elevation, answers), answers.secondaryTurns, *store,
                       kernel);
    };
    RunElevationSweep(
        inputs, plan, {}, [&](const CouplingRow& row) { outside.push_back(row); }, options);
    ASSERT_EQ(outside.size(), own.size());
    ASSERT_EQ(elevations.size(), own.size());
    for (size_t i = 0; i < own.size(); ++i) {
        // Compares the bits of M, which is stricter than == in telling 0 from -0.
        EXPECT_EQ(std::memcmp(&outside[i].M, &own[i].M, sizeof(double)), 0) << "pass " << i + 1;
        EXPECT_EQ(outside[i].positionInches, own[i].positionInches);
        // The nine elevations from -2 to 2 are multiples of one half, exact in 32 bits, so the
        // running sum equals this direct formula. With tenths it might not.
        EXPECT_EQ(elevations[i], Store32(-2.0 + 0.5 * static_cast<double>(i)));
    }
}

TEST(ElevationSweep, NoPassWritesNothingAndLeavesTheLengthsAlone) {
    // From 0 to 10 these steps give counts of -19 and 0; the sweep must treat both as nothing to
    // do.
    for (const float step : {-0.5f, 0.0f}) {
        SCOPED_TRACE(step);
        const CoilInputs inputs = Small(0, 10);
        Sweep sweep;
        sweep.Run(inputs, step);
        EXPECT_TRUE(sweep.console.records.empty());
        EXPECT_TRUE(sweep.file.records.empty());
        EXPECT_EQ(sweep.firstPassCalls, 0);
        // Equal, not near: with no pass there is no unit conversion to leave rounding behind.
        EXPECT_EQ(sweep.after.primaryInnerDiameter, inputs.primaryInnerDiameter);
        EXPECT_EQ(sweep.after.secondaryHeight, inputs.secondaryHeight);
    }
}

TEST(ElevationSweep, EmptyPrimaryGivesZeroOnEveryRow) {
    CoilInputs inputs = Small(0, 1);
    // With no primary turns there is nothing to sum, yet the sweep still runs its (1 + 0.5) / 0.5
    // = 3 passes and writes a row for each.
    inputs.primaryTurns = 0;
    Sweep sweep;
    sweep.Run(inputs, 0.5f);
    EXPECT_EQ(sweep.PositionsAndM(),
              (std::vector<std::string>{"             .000            .000",
                                        "             .500            .000",
                                        "            1.000            .000"}));
}

// A short sweep on a terminal shows no progress, and progress never reaches
// the report.
TEST(ElevationSweep, ShortSweepShowsNoProgress) {
    std::ostringstream progress;
    Sweep sweep;
    // A stream is supplied, so the silence comes from the sweep being short and not from progress
    // being switched off.
    sweep.Run(Small(0, 1), 0.5f, {1, 1}, &progress);
    EXPECT_EQ(progress.str(), "");
    EXPECT_EQ(sweep.file.records.size(), 3u);
    EXPECT_EQ(sweep.console.records, sweep.file.records);
}

// Once the sweep has run a while and looks like taking more than about two
// seconds, one line shows the pass and the share done; it is erased again,
// and the cursor put back, before anything else is written.
TEST(SweepProgress, LongSweepDrawsOneLineAndErasesIt) {
    std::ostringstream out;
    SweepProgress progress(&out, 4);
    progress.StartPass(1);
    // The argument is the share of the current pass, so with 4 passes 0.1 is 2.5 % of the whole.
    progress.Update(0.01);
    EXPECT_EQ(out.str(), "");  // too early to judge
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    progress.Update(0.1);  // 2.5 % done after 0.3 s: some 12 s in all
    progress.Update(0.1);  // nothing new to show
    progress.Hide();
    // ESC D then ESC M moves down and back up, which scrolls if needed so that a line exists
    // below; only then does ESC 7 save the cursor. Erasing ends with ESC 8 to restore it. An octal
    // escape takes at most three digits, so \0337 is ESC followed by the character 7.
    EXPECT_EQ(out.str(),
              "\033D\033M\0337\033D"
              "\r Summing mutual inductance: pass 1 of 4, 2% done\033[K"
              "\r\033[K\0338");
    // Empties the text so that the checks below see only the redraw. One of four passes is then
    // complete, hence 25%.
    out.str("");
    progress.StartPass(2);  // redrawn in place after being erased
    EXPECT_NE(out.str().find("pass 2 of 4, 25% done"), std::string::npos);
    // The cursor was put back when the line was erased, so a redraw has to make room below it
    // again.
    EXPECT_EQ(out.str().rfind("\033D\033M", 0), 0u);
}

TEST(SweepProgress, ALongSweepIsAnnouncedWithItsPassesAndTime) {
    struct Case {
        int32_t passes;
        double firstPassSeconds;
        const char* line;
    };
    // The total is passes times seconds, shown in one rounded unit: 1,000,000,007 x 0.012 s is
    // 12,000,000 s, or 138.9 days, given as 139; 1,000,000 x 2.5 ms is 2500 s, or 41.7 minutes,
    // given as 42.
    const Case cases[] = {
        {1000000007, 0.012,
         "tavro: this sweep makes 1,000,000,007 passes; at the first pass's 12 ms each, it will"
         " take about 139 days.\n"},
        {1000000, 2.5e-3,
         "tavro: this sweep makes 1,000,000 passes; at the first pass's 2.5 ms each, it will take"
         " about 42 minutes.\n"},
        {100001, 1.8e-4,
         "tavro: this sweep makes 100,001 passes; at the first pass's 180 us each, it will take"
         " about 18 seconds.\n"},
        {200000, 1.5,
         "tavro: this sweep makes 200,000 passes; at the first pass's 1.5 s each, it"
         " will take about 3 days.\n"},
        {150000, 0.1,
         "tavro: this sweep makes 150,000 passes; at the first pass's 100 ms each, it"
         " will take about 4 hours.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LongSweepWarning(c.passes, c.firstPassSeconds), c.line);
    }
}

// Once the first pass's sum is done, and only for more than 100,000 passes;
// the progress line's stream (none here: not a terminal) is not needed.
TEST(SweepProgress, OnlyAFirstPassOfALongSweepIsAnnounced) {
    // The two counts sit on either side of the limit: 100,000 stays silent and 100,001 is
    // announced.
    for (const int32_t passes : {100000, 100001}) {
        std::ostringstream warnings;
        SweepProgress progress(nullptr, passes, &warnings);
        progress.StartPass(1);
        EXPECT_EQ(warnings.str(), "");
        progress.EndPass();
        const std::string first = warnings.str();
        progress.StartPass(2);
        progress.EndPass();
        // Holds for both counts: the second pass must add nothing, whether or not the first was
        // announced.
        EXPECT_EQ(warnings.str(), first);
        if (passes == 100000) {
            EXPECT_EQ(first, "");
        } else {
            // Only the opening is compared, because the time per pass is measured and changes from
            // run to run.
            EXPECT_EQ(
                first.rfind("tavro: this sweep makes 100,001 passes; at the first pass's ", 0), 0u)
                << first;
            EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1);
        }
    }
    // On a terminal the console's open line is ended first.
    std::ostringstream terminal;
    // One stream serves as both terminal and warning output, which brings the extra leading
    // newline; in the loop above, without a terminal, the message began at once.
    SweepProgress progress(&terminal, 100001, &terminal);
    progress.StartPass(1);
    progress.EndPass();
    EXPECT_EQ(terminal.str().rfind("\ntavro: this sweep makes 100,001 passes", 0), 0u);
}

}  // namespace
}  // namespace tavro::filament
