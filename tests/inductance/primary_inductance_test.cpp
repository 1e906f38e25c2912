#include "inductance/primary_inductance.h"

#include <gtest/gtest.h>

#include "inductance/cone.h"
#include "inductance/solenoid.h"
#include "inductance/spiral.h"
#include "report/first_pass_records.h"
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
    OutOfRangeArguments outOfRange;
    EXPECT_EQ(Printed(PrimaryInductance(in, &outOfRange)), "13.94");
}

TEST(PrimaryInductance, FlatSpiralReadsTheEnteredDimensions) {
    CoilInputs in = Primary(kFlatSpiral, 6.0f, 20.0f, 0.0f);
    in.primaryTurns = 8.0f;
    OutOfRangeArguments outOfRange;
    EXPECT_EQ(PrimaryInductance(in, &outOfRange), SpiralInductance(6.0f, 20.0f, 8.0f, 0.25f));
    EXPECT_EQ(Printed(PrimaryInductance(in, &outOfRange)), "21.74");
}

TEST(PrimaryInductance, InvertedConeBlendsAtTheMeanDiameter) {
    const CoilInputs in = Primary(kInvertedCone, 6.0f, 30.0f, 6.0f);
    OutOfRangeArguments outOfRange;
    const float Lspiral = SpiralInductance(6.0f, 30.0f, 12.0f, 0.25f);
    const float Lsolenoid = SolenoidInductance(18.0f, 6.0f, 12.0f, &outOfRange);
    EXPECT_EQ(PrimaryInductance(in, &outOfRange),
              ConeInductance(6.0f, 30.0f, 6.0f, Lspiral, Lsolenoid));
    EXPECT_EQ(Printed(PrimaryInductance(in, &outOfRange)), "66.40");
}

// The cone's solenoid component runs the solenoid formula and its range check.
TEST(PrimaryInductance, ConeSolenoidComponentReportsAnIllegalArgument) {
    const CoilInputs in = Primary(kInvertedCone, -30.0f, -6.0f, 6.0f);  // mean diameter -18 in
    OutOfRangeArguments outOfRange;
    PrimaryInductance(in, &outOfRange);
    ASSERT_EQ(outOfRange.size(), 1u);
    EXPECT_EQ(report::IllegalValueRecord(outOfRange[0]).substr(0, 21), " Illegal value for x:");
}

TEST(PrimaryInductance, UnknownShapeGivesZero) {
    OutOfRangeArguments outOfRange;
    EXPECT_EQ(PrimaryInductance(Primary(0, 6.0f, 20.0f, 0.0f), &outOfRange), 0.0f);
    EXPECT_EQ(PrimaryInductance(Primary(4, 6.0f, 20.0f, 0.0f), &outOfRange), 0.0f);
}

}  // namespace
}  // namespace tavro::inductance
