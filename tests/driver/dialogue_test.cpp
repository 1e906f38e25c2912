#include "driver/dialogue.h"

#include <gtest/gtest.h>

#include <sstream>

#include "report/run_error.h"

namespace tavro::driver {
namespace {

struct Dialogue {
    explicit Dialogue(const std::string& answers)
        : in(answers), console(out), reader(in, console) {}
    CoilInputs Ask() { return AskCoilInputs(reader, console, 0.5f); }
    std::istringstream in;
    std::ostringstream out;
    report::Console console;
    report::ConsoleReader reader;
};

constexpr const char* kGreeting =
    "Corvane V3.1\r\n"
    "Resonant transformer coupling calculator - free software, no warranty\r\n"
    "\r\n"
    "Specify Primary Coil Parameters:\r\n"
    "Select 3=flat spiral (pancake), 2=inverted cone (saucer), 1=solenoid \r\n";

constexpr const char* kSecondaryQuestions =
    "Specify primary coil wire diameter in inches\r\n"
    "Specify diameter of solenoidal secondary coil in inches\r\n"
    "Specify secondary height in inches\r\n"
    "Specify number of turns of wire in secondary coil\r\n"
    "Specify secondary coil wire diameter in inches\r\n"
    "Specify elevation in inches for first iteration \r\n"
    "A negative value means the bottom wire of the\r\n"
    "secondary is below the bottom wire of the primary\r\n"
    "Specify elevation in inches for last iteration \r\n"
    "A positive value means that the bottom wire of the\r\n"
    "secondary is above the bottom wire of the primary coil\r\n";

TEST(Dialogue, SolenoidGetsThreePrimaryQuestions) {
    Dialogue d("1\n12\n4\n6\n0.25\n4.5\n20\n300\n0.0179\n4\n-2\n");
    const CoilInputs in = d.Ask();
    EXPECT_EQ(d.out.str(), std::string(kGreeting) +
                               "Specify primary coil diameter in inches\r\n"
                               "Specify primary coil height in inches\r\n"
                               "Specify number of primary coil turns of wire\r\n" +
                               kSecondaryQuestions);
    EXPECT_EQ(in.coilType, 1);
    EXPECT_EQ(in.primaryInnerDiameter, 12.0f);
    EXPECT_EQ(in.primaryOuterDiameter, 12.0f);
    EXPECT_EQ(in.primaryHeight, 4.0f);
    EXPECT_EQ(in.enteredHeight, 4.0f);
    EXPECT_EQ(in.enteredOuterDiameter, 12.0f);
    EXPECT_EQ(in.firstElevation, 4.0f);
    EXPECT_EQ(in.lastElevation, -2.0f);
}

TEST(Dialogue, ConeAsksForItsOuterTurnHeightBeforeTheCopiesAreTaken) {
    Dialogue d("2\n6\n30\n12\n6\n0.25\n6.5\n26\n1100\n0.0126\n-2\n2\n");
    const CoilInputs in = d.Ask();
    EXPECT_EQ(d.out.str(), std::string(kGreeting) +
                               "Specify inner primary diameter in inches\r\n"
                               "Specify outer primary diameter in inches\r\n"
                               "Specify number of primary coil turns of wire\r\n"
                               "Specify outer turn height in inches\r\n" +
                               kSecondaryQuestions);
    EXPECT_EQ(in.enteredInnerDiameter, 6.0f);
    EXPECT_EQ(in.enteredOuterDiameter, 30.0f);
    EXPECT_EQ(in.enteredHeight, 6.0f);
    EXPECT_EQ(in.primaryWireDiameter, 0.25f);
    EXPECT_EQ(in.secondaryTurns, 1100.0f);
}

TEST(Dialogue, SpiralKeepsHeightZeroAndTheShapeQuestionRepeats) {
    Dialogue d("0\n4\n-1\n3\n6\n20\n8\n0.25\n4.5\n20\n200\n0.0179\n0\n10\n");
    const CoilInputs in = d.Ask();
    const std::string greeting(kGreeting);
    EXPECT_EQ(d.out.str(), greeting + greeting + greeting + greeting +
                               "Specify inner primary diameter in inches\r\n"
                               "Specify outer primary diameter in inches\r\n"
                               "Specify number of primary coil turns of wire\r\n" +
                               kSecondaryQuestions);
    EXPECT_EQ(in.coilType, 3);
    EXPECT_EQ(in.primaryHeight, 0.0f);
    EXPECT_EQ(in.enteredHeight, 0.0f);
}

TEST(Dialogue, ANonIntegerShapeEndsTheRun) {
    Dialogue d("2.0\n");
    EXPECT_THROW(d.Ask(), report::RunTimeError);
}

}  // namespace
}  // namespace tavro::driver
