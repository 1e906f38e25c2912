#include "inductance/primary_inductance.h"

#include <gtest/gtest.h>

#include "inductance/cone.h"
#include "inductance/solenoid.h"
#include "inductance/spiral.h"
#include "support/printed.h"

namespace tavro::inductance {
namespace {

using testing::Printed;

// The working dimensions of a run, which the sweep converts back and forth,
// beside the copies taken as entered. They are set apart here so that each
// test shows which of them a shape reads.
CoilInputs Primary(int32_t coilType, float inner, float outer, float height) {
    CoilInputs in;
    in.coilType = coilType;
    in.primaryInnerDiameter = inner + 1.0f;
    in.primaryOuterDiameter = outer + 1.0f;
    in.primaryHeight = height + 1.0f;
    in.enteredInnerDiameter = inner;
    in.enteredOuterDiameter = outer;
    in.enteredHeight = height;
    in.primaryTurns = 12.0f;
    in.primaryWireDiameter = 0.25f;
    return in;
}

TEST(PrimaryInductance, SolenoidReadsTheWorkingDimensions) {
    CoilInputs in = Primary(kSolenoid, 11.0f, 11.0f, 3.0f);  // working: 12 x 4 in
    in.primaryTurns = 6.0f;
    report::RecordCollector console;
    EXPECT_EQ(Printed(PrimaryInductance(in, console)), "13.94");
}

TEST(PrimaryInductance, FlatSpiralReadsTheEnteredDimensions) {
    CoilInputs in = Primary(kFlatSpiral, 6.0f, 20.0f, 0.0f);
    in.primaryTurns = 8.0f;
    report::RecordCollector console;
    EXPECT_EQ(PrimaryInductance(in, console), SpiralInductance(6.0f, 20.0f, 8.0f, 0.25f));
    EXPECT_EQ(Printed(PrimaryInductance(in, console)), "21.74");
}

TEST(PrimaryInductance, InvertedConeBlendsAtTheMeanDiameter) {
    const CoilInputs in = Primary(kInvertedCone, 6.0f, 30.0f, 6.0f);
    report::RecordCollector console;
    const float Lspiral = SpiralInductance(6.0f, 30.0f, 12.0f, 0.25f);
    const float Lsolenoid = SolenoidInductance(18.0f, 6.0f, 12.0f, console);
    EXPECT_EQ(PrimaryInductance(in, console),
              ConeInductance(6.0f, 30.0f, 6.0f, Lspiral, Lsolenoid));
    EXPECT_EQ(Printed(PrimaryInductance(in, console)), "66.40");
}

// The cone's solenoid component runs the solenoid formula and its range check.
TEST(PrimaryInductance, ConeSolenoidComponentReportsAnIllegalArgument) {
    const CoilInputs in = Primary(kInvertedCone, -30.0f, -6.0f, 6.0f);  // mean diameter -18 in
    report::RecordCollector console;
    PrimaryInductance(in, console);
    ASSERT_EQ(console.records.size(), 1u);
    EXPECT_EQ(console.records[0].substr(0, 21), " Illegal value for x:");
}

TEST(PrimaryInductance, UnknownShapeGivesZero) {
    report::RecordCollector console;
    EXPECT_EQ(PrimaryInductance(Primary(0, 6.0f, 20.0f, 0.0f), console), 0.0f);
    EXPECT_EQ(PrimaryInductance(Primary(4, 6.0f, 20.0f, 0.0f), console), 0.0f);
}

}  // namespace
}  // namespace tavro::inductance
