/*
 * Pins down how the command line is read and how a whole run behaves when it must stop early. The
 * parsing tests feed argument lists to ParseCommandLine, which gives back either a CommandLine or
 * a UsageError, and compare field values or the exact wording of the message. Tables hold one case
 * per row, so a new option or rule usually means a new row rather than a new test. The Program
 * tests go one level up: RunProgram gets string streams in place of the terminal, so exit status,
 * both outputs and the amount of input consumed can be checked together.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "driver/program.h"

namespace tavro::driver {
namespace {

// The list is taken by value so that a test can pass a braced list directly. It is gone once the
// calling expression ends, so a result that merely pointed into it would leave the callers reading
// freed text: the returned strings have to be owned by the result.
std::variant<CommandLine, UsageError> Parse(std::vector<std::string> arguments) {
    return ParseCommandLine(arguments);
}

// One row of the accepting table: the arguments and the fields they must produce. The last three
// members have defaults, so a row may stop early and still be checked in full; a row that says
// nothing of help, version or permittivity asserts that they stay false, false and 1.0.
struct Accepted {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> resultsFileName;
    std::optional<std::string> threadsSetting;
    bool help = false;
    bool version = false;
    double formerPermittivity = 1.0;
};

// Besides the two ways of giving a value, the rows fix where reading stops. After --help or -V
// nothing further is judged: --bogus, the x of -hx and --threads=0 would each be refused if they
// were read. After -- the words are plain operands, so -x.dat becomes the results file and --help
// is dropped as a later operand.
TEST(CommandLine, AcceptsTheGnuForms) {
    const Accepted cases[] = {
        {"nothing", {}, std::nullopt, std::nullopt},
        {"bare name", {"out.dat"}, "out.dat", std::nullopt},
        {"later operands ignored", {"a.dat", "b.dat"}, "a.dat", std::nullopt},
        {"lone dash is a name", {"-"}, "-", std::nullopt},
        {"empty name kept for the prompt", {""}, "", std::nullopt},
        {"threads, separate value", {"--threads", "4", "out.dat"}, "out.dat", "4"},
        {"threads, joined value", {"--threads=12"}, std::nullopt, "12"},
        {"option after the name", {"out.dat", "--threads", "1"}, "out.dat", "1"},
        {"last threads wins", {"--threads=2", "--threads=3"}, std::nullopt, "3"},
        {"leading zeros are a whole number", {"--threads=007"}, std::nullopt, "007"},
        {"beyond the cap is still a whole number",
         {"--threads=99999999999"},
         std::nullopt,
         "99999999999"},
        {"-- ends the options", {"--", "-x.dat", "--help"}, "-x.dat", std::nullopt},
        {"-- then a second --", {"--", "--"}, "--", std::nullopt},
        {"help", {"--help", "--bogus"}, std::nullopt, std::nullopt, true},
        {"short flags grouped", {"-hV"}, std::nullopt, std::nullopt, true},
        {"help ends the reading", {"-hx"}, std::nullopt, std::nullopt, true},
        {"version first", {"-V", "--threads=0"}, std::nullopt, std::nullopt, false, true},
        {"a signed exponent",
         {"--former-permittivity=2.5e+0"},
         std::nullopt,
         std::nullopt,
         false,
         false,
         2.5},
    };
    for (const Accepted& row : cases) {
        // The row's name is attached to a failure below, which would otherwise show only the
        // shared line of the loop.
        SCOPED_TRACE(row.name);
        const auto parsed = Parse(row.arguments);
        // The message after << is evaluated only when the assertion fails, and then the variant
        // does hold a UsageError; on success std::get would throw. A failed ASSERT also leaves the
        // whole test, so later rows are not tried.
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
            << std::get<UsageError>(parsed).message;
        const CommandLine& line = std::get<CommandLine>(parsed);
        EXPECT_EQ(line.resultsFileName, row.resultsFileName);
        // The setting is compared as the text that was typed: 007 keeps its zeros, and
        // 99999999999, too big for 32 bits, passes through unchanged. Parsing checks only that it
        // is a positive whole number; turning it into a thread count is left to a later step.
        EXPECT_EQ(line.threadsSetting, row.threadsSetting);
        EXPECT_EQ(line.showHelp, row.help);
        EXPECT_EQ(line.showVersion, row.version);
        EXPECT_EQ(line.formerPermittivity, row.formerPermittivity);
    }
}

// Separate and joined values are mixed, and the results file stands between options, to show that
// r.dat is taken as the operand and not as the value of the --csv=r.csv before it.
TEST(CommandLine, ViewsAndTargetCombine) {
    const auto parsed = Parse({"--json", "r.json", "--csv=r.csv", "r.dat", "--plot", "r.svg",
                               "--target-k=0.15", "--threads=2"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    const CommandLine& line = std::get<CommandLine>(parsed);
    EXPECT_EQ(line.jsonFile, "r.json");
    EXPECT_EQ(line.csvFile, "r.csv");
    EXPECT_EQ(line.plotFile, "r.svg");
    EXPECT_EQ(line.resultsFileName, "r.dat");
    EXPECT_EQ(line.targetK, 0.15f);  // read straight into 32 bits
    EXPECT_EQ(line.threadsSetting, "2");
    // Read straight into a float, not through a double: a hair above the
    // halfway point 0.5 + 2^-25 between two floats rounds up, while a double
    // would first round it onto the halfway point, which then ties to 0.5.
    const auto near = Parse({"--target-k", "0.500000029802322387695312500000000001"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(near));
    // The expected value is 0.5 + 2^-24, the first float above 0.5. The text lies only 1e-36 above
    // the halfway point, while doubles near 0.5 are 2^-53 (about 1.1e-16) apart, so that excess is
    // lost as soon as the text passes through a double.
    EXPECT_EQ(std::get<CommandLine>(near).targetK, 0.50000006f);
}

// The rows separate faults that are easily merged. A missing value (--threads at the end) differs
// from an empty one (--threads=), and a shortened name such as --thr is unknown, although GNU
// getopt_long would accept a clear abbreviation. Reading goes left to right, so -x is refused even
// though --help follows it. The line break in the value 2\n is shown as a question mark, which
// keeps the message on one line.
TEST(CommandLine, RefusesWithOneLineNamingTheFault) {
    // Target couplings are refused for their form as well as their range: 0x0.2p0 is 0.125 and
    // +0.2 is 0.2, both between 0 and 1, yet neither is plain decimal notation as the option takes
    // it. Both ends, 0 and 1, are excluded. The file name clash is checked between two views and
    // also between a view and the results file.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--frobnicate"}, "unrecognized option '--frobnicate'"},
        {{"--threads-max=2"}, "unrecognized option '--threads-max=2'"},
        {{"--thr", "2"}, "unrecognized option '--thr'"},
        {{"-x", "--help"}, "invalid option -- 'x'"},
        {{"--threads"}, "option '--threads' requires an argument"},
        {{"--help=yes"}, "option '--help' doesn't allow an argument"},
        {{"--threads", "0"}, "invalid number of threads: '0' (a positive whole number is needed)"},
        {{"--threads="}, "invalid number of threads: '' (a positive whole number is needed)"},
        {{"--threads=-1"}, "invalid number of threads: '-1' (a positive whole number is needed)"},
        {{"--threads=+3"}, "invalid number of threads: '+3' (a positive whole number is needed)"},
        {{"--threads=2.5"}, "invalid number of threads: '2.5' (a positive whole number is needed)"},
        {{"--threads= 2"}, "invalid number of threads: ' 2' (a positive whole number is needed)"},
        {{"--threads=0x10"},
         "invalid number of threads: '0x10' (a positive whole number is needed)"},
        {{"--threads", "2\n"},
         "invalid number of threads: '2?' (a positive whole number is needed)"},
        {{"--json"}, "option '--json' requires an argument"},
        {{"--csv="}, "option '--csv' needs a file name"},
        {{"--plot", "a.svg", "--json", "a.svg"}, "the same file is named twice: 'a.svg'"},
        {{"r.dat", "--csv", "r.dat"}, "the same file is named twice: 'r.dat'"},
        {{"--target-k=1"},
         "invalid target coupling: '1' (a number greater than 0 and less than 1 is needed)"},
        {{"--target-k=0"},
         "invalid target coupling: '0' (a number greater than 0 and less than 1 is needed)"},
        {{"--target-k=-0.2"},
         "invalid target coupling: '-0.2' (a number greater than 0 and less than 1 is needed)"},
        {{"--target-k=0,15"},
         "invalid target coupling: '0,15' (a number greater than 0 and less than 1 is needed)"},
        {{"--target-k=nan"},
         "invalid target coupling: 'nan' (a number greater than 0 and less than 1 is needed)"},
        {{"--target-k=+0.2"},
         "invalid target coupling: '+0.2' (a number greater than 0 and less than 1 is needed)"},
        {{"--target-k= 0.2"},
         "invalid target coupling: ' 0.2' (a number greater than 0 and less than 1 is needed)"},
        {{"--target-k=0x0.2p0"},
         "invalid target coupling: '0x0.2p0' (a number greater than 0 and less than 1 is needed)"},
        {{"--target-k="},
         "invalid target coupling: '' (a number greater than 0 and less than 1 is needed)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message);
        const auto parsed = Parse(row.arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
        // The whole message is compared, so a change of wording in the parser has to be made in
        // these rows too.
        EXPECT_EQ(std::get<UsageError>(parsed).message, row.message);
    }
}

TEST(TuningOptions, ReadTheToploadAndTheTankCapacitor) {
    const auto parsed =
        Parse({"--toroid=24.5,6", "--tank-capacitance", "30", "r.dat", "--target-k=0.15"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    const CommandLine& line = std::get<CommandLine>(parsed);
    ASSERT_TRUE(line.toroid.has_value());
    EXPECT_EQ(line.toroid->outsideDiameterInches, 24.5f);
    EXPECT_EQ(line.toroid->circleDiameterInches, 6.0f);
    EXPECT_EQ(line.tankCapacitanceNf, 30.0);
    EXPECT_FALSE(line.topCapacitancePf.has_value());
    // Two toploads are refused together. Only the kind of result is checked here; the wording is
    // in the last row of the next test. The same --top-capacitance is then parsed alone, which
    // shows that its value is not what caused the refusal.
    const auto given = Parse({"--top-capacitance=12.5", "--toroid=1e1,.5"});
    ASSERT_TRUE(std::holds_alternative<UsageError>(given));
    const auto alone = Parse({"--top-capacitance=12.5"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(alone));
    EXPECT_EQ(std::get<CommandLine>(alone).topCapacitancePf, 12.5);
    EXPECT_FALSE(std::get<CommandLine>(alone).tankCapacitanceNf.has_value());
}

// Each bad value of a tuning option is a usage error naming it; the run then
// reads no answer and touches no file (Program.UsageError... and the e2e case
// option-bad-toroid).
TEST(TuningOptions, RefuseZeroNegativeNonNumbersAndATubeNotSmaller) {
    // The refusal text has two stages. A value that is not two positive numbers gets the first
    // ending; only a well-formed pair goes on to the comparison of diameters. So 24,0 is told what
    // form is needed, while 6,6 and 6,8 are told that the tube must be smaller, equality included.
    const std::string toroidNeeds =
        " (OD,d is needed: the outside and tube diameters in inches, both greater than 0)";
    const std::string tubeNeeds = " (the tube diameter must be less than the outside diameter)";
    const std::string positive = " (a number greater than 0 is needed)";
    // Overflow counts as a bad number, judged at the width of the field: 1e39 fits a double but
    // exceeds the largest float, about 3.4e38, so the toroid refuses it. The capacitances are
    // doubles, and their row needs 1e999, beyond about 1.8e308.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--toroid=0,1"}, "invalid toroid: '0,1'" + toroidNeeds},
        {{"--toroid=24,0"}, "invalid toroid: '24,0'" + toroidNeeds},
        {{"--toroid=-24,6"}, "invalid toroid: '-24,6'" + toroidNeeds},
        {{"--toroid=24"}, "invalid toroid: '24'" + toroidNeeds},
        {{"--toroid=24,"}, "invalid toroid: '24,'" + toroidNeeds},
        {{"--toroid=24,6,2"}, "invalid toroid: '24,6,2'" + toroidNeeds},
        {{"--toroid=24 x 6"}, "invalid toroid: '24 x 6'" + toroidNeeds},
        {{"--toroid=nan,6"}, "invalid toroid: 'nan,6'" + toroidNeeds},
        {{"--toroid=1e39,6"}, "invalid toroid: '1e39,6'" + toroidNeeds},
        {{"--toroid=6,6"}, "invalid toroid: '6,6'" + tubeNeeds},
        {{"--toroid=6,8"}, "invalid toroid: '6,8'" + tubeNeeds},
        {{"--toroid"}, "option '--toroid' requires an argument"},
        {{"--top-capacitance=0"}, "invalid top capacitance: '0'" + positive},
        {{"--top-capacitance=-5"}, "invalid top capacitance: '-5'" + positive},
        {{"--top-capacitance=5pF"}, "invalid top capacitance: '5pF'" + positive},
        {{"--top-capacitance=1e999"}, "invalid top capacitance: '1e999'" + positive},
        {{"--tank-capacitance=0"}, "invalid tank capacitance: '0'" + positive},
        {{"--tank-capacitance=-30"}, "invalid tank capacitance: '-30'" + positive},
        {{"--tank-capacitance=thirty"}, "invalid tank capacitance: 'thirty'" + positive},
        {{"--tank-capacitance="}, "invalid tank capacitance: ''" + positive},
        {{"--toroid=24,6", "--top-capacitance=20"},
         "options '--toroid' and '--top-capacitance' both give the topload"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message);
        const auto parsed = Parse(row.arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
        EXPECT_EQ(std::get<UsageError>(parsed).message, row.message);
    }
}

// Values such as 0.1, 96.1 and 48.3 have no exact binary form, so comparing them with float
// literals would fail if a field held the double instead. The field elevation may be negative,
// here -1.5, unlike the heights, which start at 0. The measured resonance is compared as a double.
TEST(InSituOptions, ReadThePlacementIntoThirtyTwoBits) {
    const auto parsed =
        Parse({"--in-situ", "--toroid=24,6", "--toroid-height", "2.5", "--ground-height=0.1",
               "--strike-rail=40,30.5", "--winding-potential=quarter-wave", "--streamer-length=0.1",
               "--measured-fres=190.5", "--field-elevation=-1.5", "--ceiling-height=96.1",
               "--wall-radius", "48.3", "--former-wall=0.1,2.6", "r.dat"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<UsageError>(parsed).message;
    const CommandLine& line = std::get<CommandLine>(parsed);
    EXPECT_TRUE(line.inSitu);
    EXPECT_EQ(line.toroidHeightInches, 2.5f);
    EXPECT_EQ(line.groundHeightInches, 0.1f);  // the float nearest 0.1, not the double's
    ASSERT_TRUE(line.strikeRail.has_value());
    EXPECT_EQ(line.strikeRail->diameterInches, 40.0f);
    EXPECT_EQ(line.strikeRail->heightInches, 30.5f);
    EXPECT_EQ(line.quarterWave, true);
    EXPECT_EQ(line.streamerLengthInches, 0.1f);
    EXPECT_EQ(line.measuredFresKilohertz, 190.5);
    EXPECT_EQ(line.fieldElevationInches, -1.5f);
    EXPECT_EQ(line.ceilingHeightInches, 96.1f);
    EXPECT_EQ(line.wallRadiusInches, 48.3f);
    ASSERT_TRUE(line.formerWall.has_value());
    EXPECT_EQ(line.formerWall->thicknessInches, 0.1f);
    EXPECT_EQ(line.formerWall->permittivity, 2.6f);

    // Alone, --in-situ places nothing: the secondary stands on the ground.
    const auto alone = Parse({"--in-situ"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(alone));
    const CommandLine& bare = std::get<CommandLine>(alone);
    EXPECT_TRUE(bare.inSitu);
    // The fields are joined in one condition, so a failure tells that something was set but not
    // which field; split the expression to find out.
    EXPECT_FALSE(bare.toroid || bare.toroidHeightInches || bare.groundHeightInches ||
                 bare.strikeRail || bare.quarterWave || bare.streamerLengthInches ||
                 bare.fieldElevationInches || bare.ceilingHeightInches || bare.wallRadiusInches ||
                 bare.formerWall);
    // A plain run leaves the flag off. If this line were refused, std::get would throw, and
    // GoogleTest would report the exception as a failure of the test.
    EXPECT_FALSE(std::get<CommandLine>(Parse({"r.dat"})).inSitu);
    // A ground height of 0 is the lowest value allowed and has to be accepted, where the ceiling
    // height and wall radius refuse 0.
    const auto linear = Parse({"--in-situ", "--winding-potential", "linear", "--ground-height=0"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(linear));
    EXPECT_EQ(std::get<CommandLine>(linear).quarterWave, false);
    EXPECT_EQ(std::get<CommandLine>(linear).groundHeightInches, 0.0f);

    // The primary stands in the field unless 'none' leaves it out; the last
    // of several --field-elevation options holds.
    EXPECT_TRUE(bare.primaryInField);
    const auto none = Parse({"--in-situ", "--field-elevation=2", "--field-elevation=none"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(none));
    // The later none has to undo both effects of the earlier 2: the primary leaves the field and
    // the stored elevation is cleared. Setting only the flag would leave a stale height behind.
    EXPECT_FALSE(std::get<CommandLine>(none).primaryInField);
    EXPECT_FALSE(std::get<CommandLine>(none).fieldElevationInches);
    const auto again = Parse({"--in-situ", "--field-elevation=none", "--field-elevation=3"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(again));
    // The reverse order needs the same care: a number after none must put the primary back in the
    // field as well as store 3.
    EXPECT_TRUE(std::get<CommandLine>(again).primaryInField);
    EXPECT_EQ(std::get<CommandLine>(again).fieldElevationInches, 3.0f);
}

// A bad value, a placement without --in-situ (or a toroid height without a
// toroid), and a topload given only as a capacitance are usage errors.
TEST(InSituOptions, RefuseBadValuesAndPlacementsWithoutTheModel) {
    // These endings are joined to the quoted value in the rows below. The bounds in them are
    // tested from outside: a rail diameter of exactly 0.5 is refused because it must exceed the
    // tube, and permittivities of 0.9 and 101 fall on either side of 1 to 100.
    const std::string inches = " (a number of inches, 0 or more, is needed)";
    const std::string positive = " (a number of inches greater than 0 is needed)";
    const std::string rail =
        " (D,H is needed in inches: the diameter, more than the rail's 0.5 in tube, and the "
        "height above the secondary's base, 0 or more)";
    const std::string wall =
        " (T,E is needed: the wall's thickness in inches, greater than 0, and its relative "
        "permittivity, 1 to 100)";
    // Some rows give good values but lack another option. A toroid height needs both --in-situ and
    // --toroid, and each is left out in turn. The lead options form a chain of their own: the
    // diameter needs the length, and the length needs --tank-capacitance, with no --in-situ
    // involved. Keywords are matched with their case, so None is refused where none is accepted.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--in-situ", "--former-wall=0,3"}, "invalid former wall: '0,3'" + wall},
        {{"--in-situ", "--former-wall=0.25,0.9"}, "invalid former wall: '0.25,0.9'" + wall},
        {{"--in-situ", "--former-wall=0.25,101"}, "invalid former wall: '0.25,101'" + wall},
        {{"--in-situ", "--former-wall=0.25"}, "invalid former wall: '0.25'" + wall},
        {{"--in-situ", "--former-wall=nan,3"}, "invalid former wall: 'nan,3'" + wall},
        {{"--in-situ", "--former-wall=-1,3"}, "invalid former wall: '-1,3'" + wall},
        {{"--former-wall=0.25,3"}, "option '--former-wall' needs '--in-situ'"},
        {{"--in-situ", "--toroid=24,6", "--toroid-height=-1"},
         "invalid toroid height: '-1'" + inches},
        {{"--in-situ", "--ground-height=ten"}, "invalid ground height: 'ten'" + inches},
        {{"--in-situ", "--ground-height=1e39"}, "invalid ground height: '1e39'" + inches},
        {{"--in-situ", "--ground-height="}, "invalid ground height: ''" + inches},
        {{"--in-situ", "--ground-height"}, "option '--ground-height' requires an argument"},
        {{"--in-situ", "--strike-rail=40"}, "invalid strike rail: '40'" + rail},
        {{"--in-situ", "--strike-rail=0.5,10"}, "invalid strike rail: '0.5,10'" + rail},
        {{"--in-situ", "--strike-rail=40,-1"}, "invalid strike rail: '40,-1'" + rail},
        {{"--in-situ", "--strike-rail=nan,1"}, "invalid strike rail: 'nan,1'" + rail},
        {{"--in-situ", "--winding-potential=sine"},
         "invalid winding potential: 'sine' ('linear' or 'quarter-wave' is needed)"},
        {{"--in-situ=yes"}, "option '--in-situ' doesn't allow an argument"},
        {{"--toroid=24,6", "--toroid-height=2"}, "option '--toroid-height' needs '--in-situ'"},
        {{"--ground-height=2"}, "option '--ground-height' needs '--in-situ'"},
        {{"--strike-rail=40,30"}, "option '--strike-rail' needs '--in-situ'"},
        {{"--winding-potential=linear"}, "option '--winding-potential' needs '--in-situ'"},
        {{"--streamer-length=24"}, "option '--streamer-length' needs '--in-situ'"},
        {{"--measured-fres=190"}, "option '--measured-fres' needs '--in-situ'"},
        {{"--field-elevation=2"}, "option '--field-elevation' needs '--in-situ'"},
        {{"--field-elevation=none"}, "option '--field-elevation' needs '--in-situ'"},
        {{"--in-situ", "--field-elevation=None"},
         "invalid field elevation: 'None' (a number of inches, or 'none', is needed)"},
        {{"--in-situ", "--field-elevation=low"},
         "invalid field elevation: 'low' (a number of inches, or 'none', is needed)"},
        {{"--in-situ", "--measured-fres=0"},
         "invalid measured resonance: '0' (a number greater than 0 is needed)"},
        {{"--in-situ", "--streamer-length=0"},
         "invalid streamer length: '0' (a number of inches greater than 0 is needed)"},
        {{"--in-situ", "--streamer-length=-3"}, "invalid streamer length: '-3'" + inches},
        {{"--ceiling-height=96"}, "option '--ceiling-height' needs '--in-situ'"},
        {{"--wall-radius=48"}, "option '--wall-radius' needs '--in-situ'"},
        {{"--in-situ", "--ceiling-height=0"}, "invalid ceiling height: '0'" + positive},
        {{"--in-situ", "--ceiling-height=-96"}, "invalid ceiling height: '-96'" + positive},
        {{"--in-situ", "--wall-radius=wide"}, "invalid wall radius: 'wide'" + positive},
        {{"--in-situ", "--wall-radius=inf"}, "invalid wall radius: 'inf'" + positive},
        {{"--in-situ", "--toroid-height=2"}, "option '--toroid-height' needs '--toroid'"},
        {{"--in-situ", "--top-capacitance=20"},
         "option '--in-situ' needs the topload as '--toroid', not '--top-capacitance'"},
        {{"--lead-length=24"}, "option '--lead-length' needs '--tank-capacitance'"},
        {{"--tank-capacitance=2", "--lead-diameter=0.25"},
         "option '--lead-diameter' needs '--lead-length'"},
        {{"--tank-capacitance=2", "--lead-length=-1"}, "invalid lead length: '-1'" + inches},
        {{"--tank-capacitance=2", "--lead-length=1", "--lead-diameter=0"},
         "invalid lead diameter: '0' (a number of inches greater than 0 is needed)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message);
        const auto parsed = Parse(row.arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
        EXPECT_EQ(std::get<UsageError>(parsed).message, row.message);
    }
}

TEST(CommandLine, HelpListsEveryOptionWithinEightyColumns) {
    const std::string help = HelpText();
    // Each entry is searched for as written, with its value's placeholder, so renaming a
    // placeholder in the help text means changing it here as well. EXPECT lets the loop go on, and
    // every missing entry is named in one run.
    for (const char* option : {"-h, --help",
                               "-V, --version",
                               "--threads=N",
                               "--json=FILE",
                               "--csv=FILE",
                               "--plot=FILE",
                               "--target-k=K",
                               "--toroid=OD,d",
                               "--top-capacitance=PF",
                               "--tank-capacitance=NF",
                               "--in-situ",
                               "--toroid-height=IN",
                               "--ground-height=IN",
                               "--strike-rail=D,H",
                               "--winding-potential=PROFILE",
                               "--field-elevation=IN",
                               "--former-wall=T,E",
                               "--lead-length=IN",
                               "--lead-diameter=IN",
                               "Exit status:"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    std::istringstream lines(help);
    // std::getline drops the line break, so 79 counts the text alone and leaves the last of eighty
    // columns free. The size is in bytes: a character outside ASCII would count more than once.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

TEST(Program, UsageErrorWritesOnlyToStandardErrorAndReadsNothing) {
    std::istringstream in("3\n");
    // Two separate streams show which one a message went to; with a shared one, the empty standard
    // output could not be checked.
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> arguments{"--bogus"};
    EXPECT_EQ(RunProgram(arguments, in, out, err, RunOptions{}), kUsageErrorStatus);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "tavro: unrecognized option '--bogus'\nTry 'tavro --help'.\n");
    // The input holds an answer that could be read, so a position still at 0 proves that nothing
    // was consumed. Had a read run into the end and failed, tellg would give -1, which also fails
    // here.
    EXPECT_EQ(in.tellg(), 0);
}

// TAVRO_SIMD names the sum's loop; one the run cannot take stops it before
// its first question, with the loops it could take.
TEST(Program, AVectorLoopThatCannotBeTakenStopsTheRunBeforeAnyQuestion) {
    // This predicate plays a processor that runs everything except avx512, so the checks on
    // LaneSettingProblem give the same result on whatever machine runs the test.
    const auto runsAvx2 = [](filament::LanePath path) {
        return path != filament::LanePath::kAvx512;
    };
    EXPECT_FALSE(LaneSettingProblem(std::nullopt, runsAvx2));
    EXPECT_FALSE(LaneSettingProblem("", runsAvx2));
    EXPECT_FALSE(LaneSettingProblem("avx2", runsAvx2));
    EXPECT_FALSE(LaneSettingProblem("portable", runsAvx2));
    // A known loop that the processor lacks and an unknown name are different problems. The first
    // lists only the loops the predicate accepts; the second lists all three names. Names are
    // matched with their case, so AVX2 is unknown even though avx2 would run.
    const auto lacking = LaneSettingProblem("avx512", runsAvx2);
    ASSERT_TRUE(lacking);
    EXPECT_EQ(lacking->operation(), "choosing the sum's vector loop");
    EXPECT_EQ(lacking->reason(),
              "TAVRO_SIMD=avx512: this processor cannot run it; it runs avx2, portable");
    const auto unknown = LaneSettingProblem("AVX2", runsAvx2);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->reason(),
              "TAVRO_SIMD=AVX2 names no loop; the loops are avx512, avx2, portable");

    std::istringstream in("3\n");
    std::ostringstream out;
    std::ostringstream err;
    RunOptions options;
    // A name that is no loop at all is used because RunProgram is given no predicate here: avx512
    // would be refused on some machines and accepted on others.
    options.simdSetting = "sse";
    // The status is 1, that of a run-time error, although the setting is wrong rather than the
    // machine; kUsageErrorStatus is what the bad option above returns.
    EXPECT_EQ(RunProgram(std::vector<std::string>{"out.dat"}, in, out, err, options), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "\nrun-time error choosing the sum's vector loop\n"
              "- TAVRO_SIMD=sse names no loop; the loops are avx512, avx2, portable\n");
    EXPECT_EQ(in.tellg(), 0);
}

TEST(Program, HelpThatCannotBeWrittenIsARunTimeError) {
    std::istringstream in;
    std::ostringstream out;
    // With badbit set beforehand, writes to this stream fail from the first character, as they
    // would on a closed or full output. Help must then not end as a success.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    const std::vector<std::string> arguments{"--help"};
    EXPECT_EQ(RunProgram(arguments, in, out, err, RunOptions{}), 1);
    // rfind with position 0 tests only whether the text starts with this prefix; the rest of the
    // message is left open and printed on failure.
    EXPECT_EQ(err.str().rfind("\nrun-time error ", 0), 0u) << err.str();
}

TEST(SecondOpinionOptions, AreOffByDefaultAndTakeAPermittivityFromOneToAHundred) {
    const auto plain = ParseCommandLine(std::vector<std::string>{"out.dat"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(plain));
    EXPECT_FALSE(std::get<CommandLine>(plain).secondOpinion);
    EXPECT_EQ(std::get<CommandLine>(plain).formerPermittivity, 1.0);

    // Both ends of the range, 1 and 100, are accepted, and the two options may come in either
    // order. The values are exact in binary, so comparing doubles for equality is sound.
    const struct {
        std::vector<std::string> arguments;
        double permittivity;
    } accepted[] = {
        {{"--second-opinion", "--former-permittivity", "2.5"}, 2.5},
        {{"--former-permittivity=1", "--second-opinion"}, 1.0},
        {{"--second-opinion", "--former-permittivity=100"}, 100.0},
        {{"--second-opinion", "--former-permittivity=4e0"}, 4.0},
    };
    for (const auto& row : accepted) {
        SCOPED_TRACE(row.arguments.back());
        const auto parsed = ParseCommandLine(row.arguments);
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
            << std::get<UsageError>(parsed).message;
        EXPECT_TRUE(std::get<CommandLine>(parsed).secondOpinion);
        EXPECT_EQ(std::get<CommandLine>(parsed).formerPermittivity, row.permittivity);
    }

    // Several of these would be in range if read loosely: 0x10 is 16, and +2, 2.5x and 2,5 all
    // begin with or amount to an allowed number. They are refused for their form, while 0.5 and
    // 100.01 are refused for lying just outside the limits.
    for (const char* value : {"0.5", "-2", "+2", "", " 2", "2.5x", "2,5", "100.01", "inf", "nan",
                              "0x10", "1e", "2..5"}) {
        SCOPED_TRACE(value);
        // The value is joined with = so that the empty one reaches the number check and gets this
        // message, instead of the one for a missing argument.
        const auto parsed = ParseCommandLine(
            std::vector<std::string>{std::string("--former-permittivity=") + value});
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
        EXPECT_EQ(std::get<UsageError>(parsed).message,
                  std::string("invalid former permittivity: '") + value +
                      "' (a number from 1 to 100 is needed)");
    }
    const auto flagWithValue = ParseCommandLine(std::vector<std::string>{"--second-opinion=1"});
    ASSERT_TRUE(std::holds_alternative<UsageError>(flagWithValue));
}

}  // namespace
}  // namespace tavro::driver
