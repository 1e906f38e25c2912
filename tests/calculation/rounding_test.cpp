// The stored 32-bit values that the report's digits rest on, pinned to the
// bit. Each expected value was worked out once, independently of this
// program, by rounding_reference.py beside this file (which also shows what
// the value would be if the rounding named in each test were lost); a fault
// that moves any of these roundings changes at least one of them.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "calculation/calculation.h"
#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "inductance/solenoid.h"
#include "resonator/operating_table.h"
#include "support/coil_answers.h"

namespace tavro::calculation {
namespace {

std::string Bits(float x) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", std::bit_cast<uint32_t>(x));
    return text;
}

// Three coils through the first pass. What each value pins:
// - dimensions: the inch -> cm -> inch trip the first pass reads (3.5 in
//   comes back as 3.4999998, 0x405FFFFF);
// - Lp: the spiral's radial pitch stored before its logarithm (spiral coil);
// - Ls: the drifted dimensions, and the henries stored before the scaling to
//   microhenries (spiral and solenoid coils);
// - primary wire length: a 32-bit running sum over the pieces, not a 64-bit
//   one (every coil).
TEST(StoredBits, FirstPassOfThreeCoils) {
    struct Case {
        const char* name;
        CoilInputs coil;
        const char* dimensions[5];  // inner, outer, height, secondary diameter, height
        const char *Lp, *Ls, *primaryWireLengthCm, *secondaryWireLengthCm;
    };
    const Case cases[] = {
        {"flat spiral 6-20 in, 13 turns; secondary 3.5 x 20 in, 700 turns",
         testing::CoilAnswers(kFlatSpiral, 6, 20, 0, 13, 0.125f, 3.5f, 20, 700),
         {"0x40C00000", "0x41A00000", "0x00000000", "0x405FFFFF", "0x41A00000"},
         "0x426468C7",
         "0x45DA8D2D",
         "0x44A85605",
         "0x4698BC64"},
        {"solenoid 12 x 4 in, 6 turns; secondary 4.5 x 3.5 in, 300 turns",
         testing::CoilAnswers(kSolenoid, 12, 12, 4, 6, 0.25f, 4.5f, 3.5f, 300),
         {"0x41400000", "0x41400000", "0x40800000", "0x40900000", "0x405FFFFF"},
         "0x415F1BE0",
         "0x4600CF59",
         "0x440F8FB2",
         "0x46285219"},
        {"inverted cone 6-30 in, 6 in, 12 turns; secondary 6.5 x 26 in, 1100 turns",
         testing::CoilAnswers(kInvertedCone, 6, 30, 6, 12, 0.25f, 6.5f, 26, 1100),
         {"0x40C00000", "0x41F00000", "0x40C00000", "0x40D00000", "0x41D00000"},
         "0x4284CE79",
         "0x472D9B93",
         "0x44D71EA1",
         "0x475EDE80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FirstPassResults first = ComputeFirstPass(c.coil);
        const CoilInputs& d = first.dimensions;
        EXPECT_EQ(Bits(d.primaryInnerDiameter), c.dimensions[0]);
        EXPECT_EQ(Bits(d.primaryOuterDiameter), c.dimensions[1]);
        EXPECT_EQ(Bits(d.primaryHeight), c.dimensions[2]);
        EXPECT_EQ(Bits(d.secondaryDiameter), c.dimensions[3]);
        EXPECT_EQ(Bits(d.secondaryHeight), c.dimensions[4]);
        EXPECT_EQ(Bits(first.Lp), c.Lp);
        EXPECT_EQ(Bits(first.Ls), c.Ls);
        EXPECT_EQ(Bits(first.primaryWireLengthCm), c.primaryWireLengthCm);
        EXPECT_EQ(Bits(first.secondaryWireLengthCm), c.secondaryWireLengthCm);
    }
}

// The drifted lengths are the sweep's own state: it hands the operating table
// the lengths its last pass left, 3.5 in as 3.4999998.
TEST(StoredBits, ThreeAndAHalfInchesDriftAndStayDrifted) {
    RunDefaults settings;
    settings.elevationStep = 0.5f;
    CoilInputs coil = testing::CoilAnswers(kSolenoid, 3.5f, 3.5f, 3.5f, 1, 0.25f, 3.5f, 3.5f, 1);
    coil.firstElevation = 0;
    coil.lastElevation = 1;
    const RunResults results = Calculate(coil, settings);
    ASSERT_EQ(results.rows.size(), 3u);
    const CoilInputs& after = results.dimensionsAfterSweep;
    for (const float drifted :
         {after.primaryInnerDiameter, after.primaryOuterDiameter, after.primaryHeight,
          after.secondaryDiameter, after.secondaryHeight}) {
        EXPECT_EQ(Bits(drifted), "0x405FFFFF");  // 3.4999998
    }
    EXPECT_EQ(Bits(after.primaryWireDiameter), Bits(0.25f));  // never converted
}

// Elevations are a running 32-bit sum of the step, each then taken through
// centimetres and back for its row: a thousand passes by 0.1 in from 0 end
// at 99.899048, not at 99.9, and most rows differ from first + k x step.
TEST(StoredBits, AThousandPassesByATenth) {
    RunDefaults settings;
    settings.elevationStep = 0.1f;
    CoilInputs coil =
        testing::CoilAnswers(kSolenoid, 12, 12, 4, 1, 0.25f, 4.5f, 3.5f, 1);  // tiny chains
    coil.firstElevation = 0;
    coil.lastElevation = 99.9f;
    const RunResults results = Calculate(coil, settings);
    ASSERT_EQ(results.rows.size(), 1000u);
    struct Row {
        size_t index;
        const char* position;  // the direct form, first + k x step, in brackets
    };
    const Row rows[] = {
        {1, "0x3DCCCCCD"},    // 0.1
        {7, "0x3F333334"},    // 0.70000005 [0.69999999]
        {10, "0x3F800001"},   // 1.0000001 [1]
        {500, "0x4247FFCE"},  // 49.999809 [50]
        {999, "0x42C7CC50"},  // 99.899048 [99.900002]
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(Bits(results.rows[row.index].positionInches), row.position);
    }
}

// The solenoid formula stores the henries as a 32-bit real before scaling
// them to microhenries.
TEST(StoredBits, SolenoidStoresItsHenries) {
    EXPECT_EQ(Bits(inductance::SolenoidInductance(3.5f, 14, 700)), "0x46176C85");
}

// The angular frequency is stored as a 32-bit real before it divides the
// primary capacitance.
TEST(StoredBits, PrimaryCapacitanceStoresOmega) {
    struct Case {
        float Ls, Lp, selfCapacitancePf;
        size_t column;
        double Ctoroid;
        const char* Cpri;
    };
    const Case cases[] = {
        {924.72f, 21.74f, 8.74f, 7, 35.0, "0x3FEE24D3"},
        {2080.61f, 13.94f, 8.74f, 0, 0.0, "0x3FA6F964"},
        {2080.61f, 13.94f, 8.74f, 7, 35.0, "0x40D0E8A4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cpri);
        resonator::OperatingInputs in{};
        in.Ls = c.Ls;
        in.Lp = c.Lp;
        in.secondary.selfCapacitancePf = c.selfCapacitancePf;
        in.secondaryHeightInches = 20;
        in.secondaryDiameterInches = 4.5f;
        in.secondaryWireDiameterInches = 0.0179f;
        in.secondaryTurns = 200;
        in.Ctoroid[c.column] = c.Ctoroid;
        EXPECT_EQ(Bits(resonator::ComputeOperatingTable(in).Cpri[c.column]), c.Cpri);
    }
}

}  // namespace
}  // namespace tavro::calculation
