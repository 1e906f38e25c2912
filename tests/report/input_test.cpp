/*
 * Tests the two ways numbers are read: answers typed at the console and fixed-width fields of a
 * file's records. ConsoleReader takes the first item of the next line that is not blank, keeps the
 * caller's value when the item is empty, and throws RunTimeError on a bad answer. The fixed
 * readers get a line that is already split off and return nullopt on bad content instead.
 * FixedRecordReader supplies such lines and returns nullopt for one it cannot accept.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <sstream>

#include "report/console.h"
#include "report/console_input.h"
#include "report/fixed_input.h"
#include "report/line_input.h"
#include "report/run_error.h"

namespace tavro::report {
namespace {

// One simulated console session: `in` holds what is typed. The order of the members matters,
// because they are built in the order declared: the console is made from `out`, and the reader
// from `in` and the console.
struct Answers {
    explicit Answers(const std::string& text) : in(text), console(out), reader(in, console) {}
    std::istringstream in;
    std::ostringstream out;
    Console console;
    ConsoleReader reader;
};

TEST(ConsoleInput, RealAnswers) {
    struct Case {
        const char* name;
        std::string input;
        float expected;
    };
    // An exponent may follow its digits with a sign alone: 1.5+3 is 1.5 x 10^3 = 1500, and 25-1 is
    // 25 x 10^-1 = 2.5. A repeat count is checked for form but needs no integer type to hold it,
    // so it may be of any length.
    const Case cases[] = {
        {"plain", "15\n", 15.0f},
        {"E exponent", "1.5e1\n", 15.0f},
        {"D exponent", "1.5D1\n", 15.0f},
        {"upper-case E with sign", "150E-1\n", 15.0f},
        {"sign straight after the digits", "1.5+3\n", 1500.0f},
        {"negative sign exponent", "25-1\n", 2.5f},
        {"leading point", "-.5\n", -0.5f},
        {"trailing point", "+7.\n", 7.0f},
        {"blank lines skipped", "\n   \n\t\n  12.5   rest of line\n", 12.5f},
        {"comma ends the item", "3.25,4\n", 3.25f},
        {"slash ends the item", "3.25/\n", 3.25f},
        {"repeat count", "3*2.5\n", 2.5f},
        {"repeat count past 2^31", "2147483648*3\n", 3.0f},
        {"repeat count of any length", "000099999999999999999999*0.5\n", 0.5f},
        {"tab before the answer and after it", "\t4.5\tinches\n", 4.5f},
        {"longest line taken", "2" + std::string(kLineLengthLimit - 1, ' ') + "\n", 2.0f},
        {"leading comma keeps the value", " ,5\n", 9.0f},
        {"slash keeps the value", "/\n", 9.0f},
        {"repeat with no value keeps it", "4*\n", 9.0f},
        {"CR LF line end", "0.0179\r\n", 0.0179f},
        {"rounded once from the decimal text", "0.1\n", 0.1f},
        // 1 + 2^-24 = 1.000000059604644775... lies halfway between the 32-bit
        // reals 1 and 1 + 2^-23. This decimal is 2.5e-17 above it, so it rounds
        // up to 1 + 2^-23; read through a 64-bit real first, it would become
        // the halfway value itself (the 64-bit reals there are 2.2e-16 apart)
        // and then round to even, 1.
        {"rounded once near a halfway point", "1.0000000596046448\n", 0x1.000002p+0f},
        {"underflow rounds to zero", "1e-60\n", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answers a(c.input);
        // The 9 is the value to keep when the item is empty. No case types a 9, so getting it back
        // shows that the default was kept. The comparison is exact, to the last bit of the 32-bit
        // real.
        EXPECT_EQ(a.reader.ReadConsoleReal(9.0f), c.expected);
    }
}

TEST(ConsoleInput, IntegerAnswers) {
    struct Case {
        const char* name;
        const char* input;
        int32_t expected;
    };
    // Covers both ends of the 32-bit range; 2147483648, one past the top, is among the bad answers
    // below.
    const Case cases[] = {
        {"plain", "2\n", 2},
        {"plus sign", "+2\n", 2},
        {"rest of the line dropped", "2 abc\n", 2},
        {"negative", "-1\n", -1},
        {"largest", "2147483647\n", std::numeric_limits<int32_t>::max()},
        {"smallest", "-2147483648\n", std::numeric_limits<int32_t>::min()},
        {"slash keeps zero", "/\n", 0},
        {"comma keeps zero", ",\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answers a(c.input);
        EXPECT_EQ(a.reader.ReadConsoleInteger(0), c.expected);
    }
}

TEST(ConsoleInput, BadAnswersEndTheRun) {
    struct Case {
        const char* name;
        std::string input;
        bool integer;
    };
    // `integer` picks the reader. The last case is one character longer than the longest line
    // taken above: a digit and kLineLengthLimit blanks, against kLineLengthLimit - 1 there.
    const Case cases[] = {
        {"real for an integer", "2.0\n", true},
        {"exponent for an integer", "2e0\n", true},
        {"letters", "abc\n", true},
        {"beyond 32 bits", "2147483648\n", true},
        {"end of input", "", true},
        {"only blank lines then the end", "\n  \n", false},
        {"trailing characters", "15x\n", false},
        {"bare sign", "-\n", false},
        {"bare point", ".\n", false},
        {"exponent without digits", "1.5e\n", false},
        {"beyond the 32-bit real range", "1e39\n", false},
        {"bad repeat count", "x*3\n", false},
        {"zero repeat count", "0*3\n", false},
        {"zeros for a repeat count", "000*3\n", false},
        {"signed repeat count", "+2*3\n", false},
        {"line too long", "2" + std::string(kLineLengthLimit, ' ') + "\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answers a(c.input);
        if (c.integer) {
            EXPECT_THROW(a.reader.ReadConsoleInteger(0), RunTimeError);
        } else {
            EXPECT_THROW(a.reader.ReadConsoleReal(0), RunTimeError);
        }
    }
}

// Returns the reason of the failed read. An answer that is taken gives "(accepted)", which matches
// no expected reason, so the comparison fails with a readable message.
std::string ReasonFor(const std::string& input) {
    Answers a(input);
    try {
        a.reader.ReadConsoleReal(0);
    } catch (const RunTimeError& error) {
        return error.reason();
    }
    return "(accepted)";
}

// The report quotes what was typed, but never sends control bytes to the
// terminal or floods it with a long answer.
TEST(ConsoleInput, ABadAnswerIsQuotedShortAndEscaped) {
    const std::string prefix =
        "not a number: type a plain number such as 0.25 or 8, at most 3.4E38 in size: ";
    EXPECT_EQ(ReasonFor("1\x1b[2J\a\n"), prefix + "\"1\\x1b[2J\\x07\"");
    // The literal is split because \0 followed by 5 would be read as one octal escape. The length
    // 4 is given because a string made from a plain literal would end at the NUL.
    EXPECT_EQ(ReasonFor(std::string("4\0"
                                    "5\n",
                                    4)),
              prefix + "\"4\\x005\"");
    EXPECT_EQ(ReasonFor("5\xc2\xb5m\n"), prefix + "\"5\xc2\xb5m\"");
    // The quote stops after 40 characters, the x and 39 of the y's, and the dots outside the
    // quotes mark the cut.
    EXPECT_EQ(ReasonFor("x" + std::string(60000, 'y') + "\n"),
              prefix + "\"x" + std::string(39, 'y') + "\"...");
    // Split again: in one literal the hex escape would take in the 1 that follows it.
    EXPECT_EQ(ReasonFor("3\x9b"
                        "1m*4\n"),
              "bad repeat count in \"3\\x9b1m*4\"");
}

TEST(ConsoleInput, EachAnswerStartsOnANewLine) {
    // The 2 and 3 left on the first line are dropped, so the second read gives 4.
    Answers a("1 2 3\n4\n");
    EXPECT_EQ(a.reader.ReadConsoleReal(0), 1.0f);
    EXPECT_EQ(a.reader.ReadConsoleReal(0), 4.0f);
}

TEST(FixedInput, RealFields) {
    struct Case {
        const char* name;
        const char* line;
        std::optional<float> expected;
    };
    // Without a point the last eight digits count as decimals: 5 is 5 x 10^-8. An exponent then
    // scales that value: 25E2 is 25 x 10^-8 x 100 = 0.000025. The field is the first 16
    // characters, so whatever stands after them, even a tab, is not looked at.
    const Case cases[] = {
        {"with a point", "0.5", 0.5f},
        {"implied decimals", "5", 0.00000005f},
        {"implied decimals, larger", "35", 0.00000035f},
        {"point given", "35.0", 35.0f},
        {"blanks ignored everywhere", " 1 5.", 15.0f},
        {"empty field reads zero", "", 0.0f},
        {"all blank reads zero", "        ", 0.0f},
        {"comma ends the field", "1.0,junk", 1.0f},
        {"only the first 16 characters", "0.25            99", 0.25f},
        {"exponent with a point", "2.5E1", 25.0f},
        {"exponent without a point keeps implied decimals", "25E2", 0.000025f},
        {"D exponent", "1.0D-1", 0.1f},
        {"negative", "-0.5", -0.5f},
        {"letters fail", "abc", std::nullopt},
        {"sign straight after the digits fails", "1.5+3", std::nullopt},
        {"lower-case exponent fails", "1.5e1", std::nullopt},
        {"two points fail", "1.2.3", std::nullopt},
        {"a tab is other content", "0.5\t", std::nullopt},
        {"a tab past the field is ignored", "0.5             \t;", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFixedReal(c.line), c.expected);
    }
}

TEST(FixedInput, IntegerFields) {
    struct Case {
        const char* name;
        const char* line;
        std::optional<int32_t> expected;
    };
    // The field is five characters wide: 123456 is cut to 12345 and does not fail. Blanks inside
    // it vanish, so " 1 1" reads as 11.
    const Case cases[] = {
        {"one", "1", 1},
        {"five digits", "65537", 65537},
        {"only five characters", "123456", 12345},
        {"negative", "-1", -1},
        {"blank reads zero", "", 0},
        {"blanks ignored", " 1 1", 11},
        {"comma ends", "1,2", 1},
        {"point fails", "1.0", std::nullopt},
        {"letters fail", "x", std::nullopt},
        {"a tab is other content", "\t1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFixedInteger(c.line), c.expected);
    }
}

TEST(FixedInput, ALineTooLongToHoldFails) {
    // The second line is one character over the limit. It gives nullopt although a good line
    // follows, and is not cut to fit.
    std::istringstream in("0.5\n" + std::string(kLineLengthLimit + 1, '9') + "\n1\n");
    FixedRecordReader reader(in);
    EXPECT_EQ(reader.NextRecord(), "0.5");
    EXPECT_EQ(reader.NextRecord(), std::nullopt);
}

TEST(FixedInput, ALastLineWithoutItsLineEndFails) {
    // A CR before the line end is not part of the record. The final 1 has no line end and is
    // refused, and asking again gives nullopt too.
    std::istringstream in("0.5\r\n35.0\n1");
    FixedRecordReader reader(in);
    EXPECT_EQ(reader.NextRecord(), "0.5");
    EXPECT_EQ(reader.NextRecord(), "35.0");
    EXPECT_EQ(reader.NextRecord(), std::nullopt);
    EXPECT_EQ(reader.NextRecord(), std::nullopt);
}

}  // namespace
}  // namespace tavro::report
