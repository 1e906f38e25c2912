/*
 * Pins the operating table from its numbers to its printed records. Three reference coils go
 * through the first pass, their results become OperatingInputs, ComputeOperatingTable fills eight
 * columns of rising top capacitance, and WriteOperatingTable sends the records to the console and
 * the file. Some tests compare whole records, so spacing and rounding count as much as the values.
 * Others check the order of output, the Lambda switch and zero inputs, and that a column computed
 * alone equals the same column of the table.
 */
#include "resonator/operating_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calculation/calculation.h"
#include "common/coil_inputs.h"
#include "common/precision.h"
#include "common/run_results.h"
#include "report/operating_records.h"
#include "support/coil_answers.h"
#include "support/collected_outputs.h"
#include "support/printed.h"

namespace tavro::resonator {
namespace {

using Both = testing::CollectedOutputs;
using testing::CoilAnswers;
using testing::ExpectOnBoth;
using testing::Printed;
using testing::Records;

// One of the end-to-end transcript runs, carried from its answers to the
// operating table's inputs the way a run does it. Every dimension of these
// runs comes back from the sweep's inch -> cm -> inch round trips unchanged,
// so the answers serve as the secondary's dimensions after the sweep.
struct ReferenceRun {
    // Keeps the answers beside the first-pass results because Inputs draws on both: the dimensions
    // and turns come from coil, the inductances and the secondary's results from first.
    CoilInputs coil;
    FirstPassResults first;

    explicit ReferenceRun(const CoilInputs& answers)
        : coil(answers), first(calculation::ComputeFirstPass(answers)) {}

    // The default of 35 pF spreads the eight columns 5 pF apart, which is what kDefaultCtoroid
    // spells out. A test that passes another maximum has to expect another Ctoroid record.
    OperatingInputs Inputs(int32_t lambdaSwitch, float maxTopCapacitance = 35.0f) const {
        OperatingInputs in{};
        in.Ls = first.Ls;
        in.Lp = first.Lp;
        in.secondary = first.secondary;
        in.secondaryHeightInches = coil.secondaryHeight;
        in.secondaryDiameterInches = coil.secondaryDiameter;
        in.secondaryWireDiameterInches = coil.secondaryWireDiameter;
        in.secondaryTurns = coil.secondaryTurns;
        for (size_t i = 0; i < in.Ctoroid.size(); ++i) {
            // The index is a double, so the product and the quotient are taken in double: column 3
            // of the default is 3 x 35 / 7 = 15.
            in.Ctoroid[i] = static_cast<double>(i) * maxTopCapacitance / 7.0;
        }
        in.lambdaSwitch = lambdaSwitch;
        return in;
    }
};

// The run is a function-local static, computed at the first call and shared by later ones. It
// lives until the program ends, so tests may hold references or pointers to it in their case
// tables.
const ReferenceRun& SpiralRun() {
    static const ReferenceRun run(
        CoilAnswers(kFlatSpiral, 6, 20, 0, 8, 0.25f, 4.5f, 20, 200, 0.0179f));
    return run;
}
const ReferenceRun& SolenoidRun() {
    static const ReferenceRun run(
        CoilAnswers(kSolenoid, 12, 12, 4, 6, 0.25f, 4.5f, 20, 300, 0.0179f));
    return run;
}
const ReferenceRun& ConeRun() {
    static const ReferenceRun run(
        CoilAnswers(kInvertedCone, 6, 30, 6, 12, 0.25f, 6.5f, 26, 1100, 0.0126f));
    return run;
}

// Ten records, two of them blank, which come first whatever the Lambda switch says. The
// explanation of Lambda is left out because it depends on the switch; tests that turn the switch
// on add it themselves. Other tests index records from Header().size(), so a line added here moves
// those offsets along with it.
Records Header() {
    return {
        "",
        "",
        " Operating Characteristics",
        " Ctoroid is the added capacitance of the top terminal.",
        " Fres is the resonant operating frequency in kilohertz.",
        " Cpri is the required primary capacitance in nanofarads.",
        " Zpri is the primary surge impedance in ohms.",
        " Zsec is the secondary surge impedance in ohms.",
        " Qsec is the secondary coil quality factor Q.",
        " Rac is the secondary coil RF resistance in ohms.",
    };
}

Records Concat(Records a, const Records& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char* const kDefaultCtoroid =
    " Ctoroid(pF)    .0     5.0    10.0    15.0    20.0    25.0    30.0    35.0";

// The first-pass values that feed the table, as the transcript runs print them.
TEST(ReferenceRuns, FirstPassValues) {
    // The values are compared as printed text, so a failure here points to the first pass and not
    // to the operating table that is fed from it.
    struct Case {
        const char* name;
        const ReferenceRun& run;
        const char *Lp, *Ls, *figureOfMerit, *wireFeet, *dcOhms, *selfPf;
    };
    const Case cases[] = {
        {"flat spiral", SpiralRun(), "21.74", "924.72", "6.52", "235.63", "7.77", "8.74"},
        {"solenoid", SolenoidRun(), "13.94", "2080.61", "12.22", "353.43", "11.65", "8.74"},
        {"inverted cone", ConeRun(), "66.40", "44443.57", "25.87", "1871.87", "123.77", "11.89"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Printed(c.run.first.Lp), c.Lp);
        EXPECT_EQ(Printed(c.run.first.Ls), c.Ls);
        EXPECT_EQ(Printed(c.run.first.secondary.figureOfMerit), c.figureOfMerit);
        EXPECT_EQ(Printed(c.run.first.secondaryWireFeet), c.wireFeet);
        EXPECT_EQ(Printed(c.run.first.secondary.dcResistanceOhms), c.dcOhms);
        EXPECT_EQ(Printed(c.run.first.secondary.selfCapacitancePf), c.selfPf);
    }
}

// The columns can be checked against the first-pass values. Cpri is Ls x Ctot / Lp: with no
// topload 924.72 x 8.74 / 21.74 = 372 pF, printed as .37 nF, and at 35 pF 924.72 x 43.74 / 21.74 =
// 1860 pF, or 1.86 nF. Zpri and Zsec are the reactances of Lp and Ls at Fres, and Qsec is Zsec
// over Rac, as 10287 / 22.4 shows to within the rounding of the print.
TEST(OperatingTable, FlatSpiralReferenceRun) {
    Both both;
    report::WriteOperatingTable(both.out, ComputeOperatingTable(SpiralRun().Inputs(0)));
    const Records rows = {
        "",
        kDefaultCtoroid,
        " Fres(kHz)  1770.6  1412.1  1209.1  1074.2   976.3   901.1   840.9   791.4",
        " Cpri (nF)     .37     .58     .80    1.01    1.22    1.43    1.65    1.86",
        " Zpri(ohms)  241.9   192.9   165.2   146.7   133.4   123.1   114.9   108.1",
        " Zsec(ohms)  10287.   8204.   7025.   6241.   5673.   5235.   4886.   4598.",
        " Qsec        458.6   403.8   369.9   345.9   327.8   313.4   301.5   291.5",
        " Rac (ohms)   22.4    20.3    19.0    18.0    17.3    16.7    16.2    15.8",
    };
    const Records expected = Concat(Header(), rows);
    ExpectOnBoth(both, expected);
}

// This secondary has the same diameter and height as the flat spiral's, and so the same 8.74 pF;
// its 300 turns raise Ls to 2080.61 uH and lower Fres from 1770.6 to 1180.4 kHz.
TEST(OperatingTable, SolenoidReferenceRun) {
    Both both;
    report::WriteOperatingTable(both.out, ComputeOperatingTable(SolenoidRun().Inputs(0)));
    const Records rows = {
        "",
        kDefaultCtoroid,
        " Fres(kHz)  1180.4   941.4   806.1   716.2   650.9   600.7   560.6   527.6",
        " Cpri (nF)    1.30    2.05    2.80    3.54    4.29    5.03    5.78    6.53",
        " Zpri(ohms)  103.4    82.5    70.6    62.7    57.0    52.6    49.1    46.2",
        " Zsec(ohms)  15431.  12307.  10538.   9362.   8509.   7853.   7329.   6897.",
        " Qsec        486.3   428.1   392.5   367.5   348.5   333.3   320.5   309.7",
        " Rac (ohms)   31.7    28.7    26.9    25.5    24.4    23.6    22.9    22.3",
    };
    const Records expected = Concat(Header(), rows);
    ExpectOnBoth(both, expected);
}

// With the Lambda switch on, its explanation follows the header and its row
// follows the Rac row.
TEST(OperatingTable, InvertedConeReferenceRunWithLambda) {
    // Lambda varies inversely with Fres, so the product of the two stays near 246,000 across the
    // row: 219.0 x 1123.5 in the first column, 110.3 x 2231.2 in the last.
    Both both;
    report::WriteOperatingTable(both.out, ComputeOperatingTable(ConeRun().Inputs(1)));
    const Records rows = {
        " Lambda is the secondary wire 1/4 wavelength in feet",
        "",
        kDefaultCtoroid,
        " Fres(kHz)   219.0   183.7   161.4   145.6   133.7   124.3   116.6   110.3",
        " Cpri (nF)    7.96   11.30   14.65   18.00   21.34   24.69   28.04   31.38",
        " Zpri(ohms)   91.4    76.6    67.3    60.7    55.8    51.9    48.7    46.0",
        " Zsec(ohms)  61146.  51301.  45062.  40657.  37333.  34711.  32573.  30788.",
        " Qsec        257.5   218.0   192.5   174.3   160.4   149.4   140.4   132.8",
        " Rac (ohms)  237.5   235.3   234.1   233.3   232.8   232.4   232.1   231.8",
        " Lambda     1123.5  1339.1  1524.5  1689.6  1840.0  1979.1  2108.9  2231.2",
    };
    const Records expected = Concat(Header(), rows);
    ExpectOnBoth(both, expected);
}

TEST(OperatingTable, OnlyASwitchOfExactlyOneShowsLambda) {
    // 65537 is 65536 + 1, whose low 16 bits equal 1: the case fails if the switch is ever narrowed
    // to 16 bits before the comparison. The values 2 and -1 rule out a plain test for nonzero.
    for (int32_t lambdaSwitch : {0, 2, -1, 65537}) {
        SCOPED_TRACE(lambdaSwitch);
        Both both;
        report::WriteOperatingTable(both.out,
                                    ComputeOperatingTable(ConeRun().Inputs(lambdaSwitch)));
        // Eight records follow the header: a blank, the Ctoroid line and the six rows from Fres to
        // Rac.
        ASSERT_EQ(both.file.records.size(), Header().size() + 8);
        EXPECT_EQ(both.file.records.back().substr(0, 11), " Rac (ohms)");
        for (const std::string& record : both.file.records) {
            EXPECT_EQ(record.find("Lambda"), std::string::npos);
        }
    }
}

// Every row is a block of its own: to the console, then to the file, before
// the next row is written.
TEST(OperatingTable, EachRowGoesToTheConsoleThenTheFile) {
    // Both sinks append to one shared list, each with its own tag, so the list keeps the order of
    // writes across console and file. Two separate lists would lose just that order.
    struct Log : report::RecordSink {
        Log(Records& into, const char* tag) : records(into), prefix(tag) {}
        void PutRecord(std::string_view record) override {
            records.push_back(prefix + std::string(record.substr(0, 5)));
        }
        Records& records;
        std::string prefix;
    };
    Records log;
    Log console(log, "C");
    Log file(log, "F");
    report::Outputs out{console, file};
    report::WriteOperatingTable(out, ComputeOperatingTable(SpiralRun().Inputs(1)));

    // Each block, by the first five characters of its records.
    Records expected;
    // One block is its records in order for the console, then the same records for the file.
    // Splitting or merging blocks changes how the C and F entries alternate, so the grouping of
    // the calls below is part of what is tested.
    auto block = [&expected](const Records& starts) {
        for (const char* tag : {"C", "F"}) {
            for (const std::string& start : starts) expected.push_back(tag + start);
        }
    };
    Records header;
    for (const std::string& record : Header()) header.push_back(record.substr(0, 5));
    block(header);
    block({" Lamb"});
    // The blank record and the Ctoroid line form a single block, unlike the rows after them, which
    // go out one by one.
    block({"", " Ctor"});
    for (const char* row : {" Fres", " Cpri", " Zpri", " Zsec", " Qsec", " Rac ", " Lamb"}) {
        block({row});
    }
    EXPECT_EQ(log, expected);
}

TEST(OperatingTable, NoTopCapacitanceMakesEveryColumnAlike) {
    Both both;
    report::WriteOperatingTable(both.out, ComputeOperatingTable(SpiralRun().Inputs(1, 0.0f)));
    const Records& records = both.file.records;
    // Ten records instead of eight, as the switch is on: the explanation of Lambda at offset 0,
    // the blank at 1, Ctoroid at 2, Fres at 3, and the Lambda row at the end.
    ASSERT_EQ(records.size(), Header().size() + 10);
    EXPECT_EQ(records[Header().size() + 2],
              " Ctoroid(pF)    .0      .0      .0      .0      .0      .0      .0      .0");
    EXPECT_EQ(records[Header().size() + 3],
              " Fres(kHz)  1770.6  1770.6  1770.6  1770.6  1770.6  1770.6  1770.6  1770.6");
}

// A run whose sweep made no pass leaves every first-pass result at zero; the
// table still comes out whole, with asterisks where a quotient is undefined.
TEST(OperatingTable, ZeroFirstPassResultsStillGiveEveryRow) {
    // Value initialization leaves Ls, Lp and the secondary's results at zero; only the dimensions,
    // the turns, the top capacitances and the switch are set below.
    OperatingInputs in{};
    in.secondaryHeightInches = 20;
    in.secondaryDiameterInches = 4.5f;
    in.secondaryWireDiameterInches = 0.0179f;
    in.secondaryTurns = 200;
    for (size_t i = 0; i < in.Ctoroid.size(); ++i) in.Ctoroid[i] = 5.0 * static_cast<double>(i);
    in.lambdaSwitch = 1;
    Both both;
    report::WriteOperatingTable(both.out, ComputeOperatingTable(in));
    const Records& records = both.file.records;
    ASSERT_EQ(records.size(), Header().size() + 10);
    EXPECT_EQ(records[Header().size() + 2], kDefaultCtoroid);
    // Each column is eight characters wide, so eight undefined values fill 8 x 8 = 64 characters
    // with asterisks.
    EXPECT_EQ(records[Header().size() + 3], " Fres(kHz)" + std::string(64, '*'));
}

TEST(FillCtoroid, SevenEqualStepsUpToTheLargest) {
    EXPECT_EQ(FillCtoroid(35.0f), (std::array<double, 8>{0, 5, 10, 15, 20, 25, 30, 35}));
    EXPECT_EQ(FillCtoroid(70.0f), (std::array<double, 8>{0, 10, 20, 30, 40, 50, 60, 70}));
    // The quotient is kept at 64 bits: 1/7 of a float is not rounded to 32.
    EXPECT_EQ(FillCtoroid(1.0f)[1], 1.0 / 7.0);
}

// The tuning takes one column by itself: every column of every reference run,
// with an added capacitance that is no round number, has the table's bits.
TEST(OperatingColumn, EqualsTheTablesColumnBitForBit) {
    for (const ReferenceRun* run : {&SpiralRun(), &SolenoidRun(), &ConeRun()}) {
        const OperatingInputs in = run->Inputs(1, 37.3f);
        const OperatingTable table = ComputeOperatingTable(in);
        for (size_t i = 0; i < kOperatingColumns; ++i) {
            SCOPED_TRACE(::testing::Message() << "coil " << run->coil.coilType << " column " << i);
            const OperatingColumn column = ComputeOperatingColumn(in, in.Ctoroid[i]);
            EXPECT_EQ(column.Ctoroid, table.Ctoroid[i]);
            // The self-capacitance is widened first, so the sum is formed in double and passes
            // through Store32 once, at the end.
            EXPECT_EQ(column.Ctot,
                      Store32(double{run->first.secondary.selfCapacitancePf} + table.Ctoroid[i]));
            EXPECT_EQ(column.Fres, table.Fres[i]);
            EXPECT_EQ(column.Cpri, table.Cpri[i]);
            EXPECT_EQ(column.Zpri, table.Zpri[i]);
            EXPECT_EQ(column.Zsec, table.Zsec[i]);
            EXPECT_EQ(column.Qsec, table.Qsec[i]);
            EXPECT_EQ(column.Rac, table.Rac[i]);
            EXPECT_EQ(column.Lambda, table.Lambda[i]);
        }
    }
}

// The tank capacitance and the inductance that tunes it are each other's
// inverse at the table's angular frequency: the table's Cpri gives back Lp.
TEST(OperatingColumn, ResonantInductanceInvertsTheRequiredCapacitance) {
    const ReferenceRun& run = SpiralRun();
    const OperatingTable table = ComputeOperatingTable(run.Inputs(0));
    for (size_t i = 0; i < kOperatingColumns; ++i) {
        // Exact equality holds only if the table derives Cpri from the very Fres it stores. The
        // way back to Lp is allowed one part in a million, since it starts from results that may
        // already be rounded.
        EXPECT_EQ(PrimaryCapacitance(run.first.Lp, table.Fres[i]), table.Cpri[i]);
        EXPECT_NEAR(ResonantInductance(table.Cpri[i], table.Fres[i]) / run.first.Lp, 1.0, 1e-6);
    }
}

}  // namespace
}  // namespace tavro::resonator
