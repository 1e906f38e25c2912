/*
 * Runs the coil question dialogue against scripted answers and compares the text it prints and the
 * values it returns. Answers go in as one newline-separated string and are consumed in the order
 * the questions come, so a script has to match its shape's question order exactly. The first tests
 * fix the full transcript for each shape, the next ones the refusals and the odd values let
 * through. The last two skip the streams and check the question table that decides which shape is
 * asked what, in which order.
 */
#include "driver/dialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "report/run_error.h"

namespace tavro::driver {
namespace {

// Members are initialised in declaration order, so both streams exist before the console and the
// reader that are built from them. Keep that order when adding fields. The output stream stays
// readable after the run, which is how the tests get the transcript.
struct Dialogue {
    explicit Dialogue(const std::string& answers)
        : in(answers), console(out), reader(in, console) {}
    CoilInputs Ask() { return AskCoilInputs(reader, console, 0.5f); }
    std::istringstream in;
    std::ostringstream out;
    report::Console console;
    report::ConsoleReader reader;
};

// Ends with the shape question because the whole block, banner included, is printed again when a
// shape is refused. The expected text uses CR LF although the scripts use a bare LF, and the blank
// before the last line end is part of the match.
constexpr const char* kGreeting =
    "Corvane V3.1\r\n"
    "Resonant transformer coupling calculator - free software, no warranty\r\n"
    "\r\n"
    "Specify Primary Coil Parameters:\r\n"
    "Select 3=flat spiral (pancake), 2=inverted cone (saucer), 1=solenoid \r\n";

// Starts with the primary wire question, since everything from there on is the same for the three
// shapes. Each elevation question spans three lines, and the first of them ends in a blank that an
// exact comparison needs.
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

// The script reads as shape 1, diameter 12, height 4, 6 turns, wire 0.25, then the secondary's
// 4.5, 20, 300 and 0.0179, then elevations 4 and -2.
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
    // A solenoid is asked for one diameter, and that answer has to land in both the inner and the
    // outer field.
    EXPECT_EQ(in.primaryOuterDiameter, 12.0f);
    EXPECT_EQ(in.primaryHeight, 4.0f);
    EXPECT_EQ(in.enteredHeight, 4.0f);
    EXPECT_EQ(in.enteredOuterDiameter, 12.0f);
    // The first elevation may lie above the last: 4 down to -2 is kept as typed, neither swapped
    // nor refused.
    EXPECT_EQ(in.firstElevation, 4.0f);
    EXPECT_EQ(in.lastElevation, -2.0f);
}

// The cone's height is its fourth primary answer, after the turns. The entered copies therefore
// have to be taken after that question, or enteredHeight would miss the 6 typed there.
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

// Shapes 0, 4 and -1 are each turned down and 3 is accepted, which makes four greetings. No height
// is asked of a spiral, so both height fields have to come out as 0 without an answer.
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

// An out-of-range whole number such as 4 only repeats the question, but 2.0 is not readable as an
// integer and raises the run error instead, even though its value would name a shape.
TEST(Dialogue, ANonIntegerShapeEndsTheRun) {
    Dialogue d("2.0\n");
    EXPECT_THROW(d.Ask(), report::RunTimeError);
}

}  // namespace
}  // namespace tavro::driver

namespace tavro::driver {
namespace {

// One bad answer, refused with its message, then the same question again and
// a good answer: the dialogue completes with the good value in place.
TEST(Dialogue, RefusesAnswersThatLeaveALaterComputationUndefined) {
    // In each script the refused value stands directly before its replacement, and the remaining
    // answers follow. For reversed cone diameters, 30, 6, 40 means inner 30, outer 6 refused,
    // outer 40 accepted: the inner answer is kept and not asked again.
    struct Case {
        const char* name;
        const char* answers;
        const char* question;  // the question asked twice, as shown
        const char* message;   // the refusal between them, as shown
    };
    // Applies to exactly 0, not to negative values. Inner -6 with outer 0 gets this refusal
    // although the outer is the larger, while a solenoid diameter of -8 is accepted in a later
    // test.
    constexpr const char* kZeroDiameter =
        "A diameter of 0 leaves the winding no circumference: enter a diameter other than 0.";
    // The limit applies after conversion to centimetres: 3e38 inches still fits a 32-bit float,
    // whose maximum is about 3.4e38, but times 2.54 it is 7.62e38 and does not.
    constexpr const char* kTooLarge =
        "That value is too large to compute with: enter a smaller value.";
    // Reached with 1e-44 and 3e-44, which a float can hold only as subnormals. They are not 0, and
    // 1e-44 is larger than the inner -1, so neither the zero check nor the order check stops them.
    constexpr const char* kTooFine =
        "This diameter is too small to cut the winding into straight pieces: enter a larger"
        " diameter.";
    const Case cases[] = {
        {"solenoid of diameter 0", "1\n0\n12\n4\n6\n.25\n4.5\n20\n300\n.0179\n0\n1\n",
         "Specify primary coil diameter in inches", kZeroDiameter},
        {"solenoid of height 0", "1\n12\n0\n4\n6\n.25\n4.5\n20\n300\n.0179\n0\n1\n",
         "Specify primary coil height in inches",
         "With this height the solenoid's inductance is 0, negative or undefined: enter a"
         " positive height."},
        {"solenoid of negative height", "1\n12\n-4\n4\n6\n.25\n4.5\n20\n300\n.0179\n0\n1\n",
         "Specify primary coil height in inches",
         "With this height the solenoid's inductance is 0, negative or undefined: enter a"
         " positive height."},
        {"solenoid of zero turns", "1\n12\n4\n0\n6\n.25\n4.5\n20\n300\n.0179\n0\n1\n",
         "Specify number of primary coil turns of wire",
         "The primary needs turns: enter a number other than 0."},
        {"a primary of one piece", "1\n12\n4\n0.03\n6\n.25\n4.5\n20\n300\n.0179\n0\n1\n",
         "Specify number of primary coil turns of wire",
         "These turns make the primary a single piece, which cannot be modelled: enter fewer"
         " than 0.02 or at least 0.040000003 turns."},
        {"too many primary turns", "3\n6\n20\n8191\n8\n.25\n4.5\n20\n200\n.0179\n0\n1\n",
         "Specify number of primary coil turns of wire",
         "The primary is cut into at most 8,190 pieces: enter fewer than 8,191 turns."},
        {"spiral of equal diameters", "3\n6\n6\n20\n8\n.25\n4.5\n20\n200\n.0179\n0\n1\n",
         "Specify outer primary diameter in inches",
         "The outer diameter must be larger than the inner diameter: enter a larger outer"
         " diameter."},
        {"cone of reversed diameters", "2\n30\n6\n40\n12\n6\n.25\n4.5\n20\n200\n.0179\n0\n1\n",
         "Specify outer primary diameter in inches",
         "The outer diameter must be larger than the inner diameter: enter a larger outer"
         " diameter."},
        {"spiral with an outer diameter of 0", "3\n-6\n0\n20\n8\n.25\n4.5\n20\n200\n.0179\n0\n1\n",
         "Specify outer primary diameter in inches", kZeroDiameter},
        {"spiral of negative turns", "3\n6\n20\n-8\n8\n.25\n4.5\n20\n200\n.0179\n0\n1\n",
         "Specify number of primary coil turns of wire",
         "A cone or spiral primary needs a positive number of turns: enter a number above 0."},
        {"cone of outer turn height 0", "2\n6\n30\n12\n0\n6\n.25\n4.5\n20\n200\n.0179\n0\n1\n",
         "Specify outer turn height in inches",
         "With this outer turn height the cone has no defined inductance: enter a height other"
         " than 0 (negative only with a negative mean diameter)."},
        {"spiral wire of 0", "3\n6\n20\n8\n0\n.25\n4.5\n20\n200\n.0179\n0\n1\n",
         "Specify primary coil wire diameter in inches",
         "The wire diameter must be above 0: enter a positive diameter."},
        {"spiral wire so thick the inductance turns negative",
         "3\n6\n20\n8\n1e6\n.25\n4.5\n20\n200\n.0179\n0\n1\n",
         "Specify primary coil wire diameter in inches",
         "With this wire the primary inductance is 0, negative or undefined: enter a thinner"
         " wire."},
        {"secondary of diameter 0", "3\n6\n20\n8\n.25\n0\n4.5\n20\n200\n.0179\n0\n1\n",
         "Specify diameter of solenoidal secondary coil in inches",
         "The secondary diameter must be above 0: enter a positive diameter."},
        {"secondary of negative height", "3\n6\n20\n8\n.25\n4.5\n-20\n20\n200\n.0179\n0\n1\n",
         "Specify secondary height in inches",
         "The secondary height must be above 0: enter a positive height."},
        {"secondary of zero turns", "3\n6\n20\n8\n.25\n4.5\n20\n0\n200\n.0179\n0\n1\n",
         "Specify number of turns of wire in secondary coil",
         "The secondary needs turns: enter a number other than 0."},
        {"secondary beyond the piece count", "3\n6\n20\n8\n.25\n4.5\n20\n1e9\n200\n.0179\n0\n1\n",
         "Specify number of turns of wire in secondary coil",
         "The secondary would have more than 2,147,483,647 pieces: enter fewer turns."},
        {"spiral too small to cut into pieces",
         "3\n-1\n1e-44\n20\n8\n.25\n4.5\n20\n200\n.0179\n0\n1\n",
         "Specify outer primary diameter in inches", kTooFine},
        {"solenoid too small to cut into pieces",
         "1\n3e-44\n12\n4\n6\n.25\n4.5\n20\n300\n.0179\n0\n1\n",
         "Specify primary coil diameter in inches", kTooFine},
        {"a length beyond the centimetre range",
         "3\n3e38\n6\n20\n8\n.25\n4.5\n20\n200\n.0179\n0\n1\n",
         "Specify inner primary diameter in inches", kTooLarge},
        // 1.5e38 in is a 32-bit real; its 3.8e38 cm is not.
        {"a first elevation beyond the centimetre range",
         "3\n6\n20\n8\n.25\n4.5\n20\n200\n.0179\n1.5e38\n0\n1\n",
         "Specify elevation in inches for first iteration \r\n"
         "A negative value means the bottom wire of the\r\n"
         "secondary is below the bottom wire of the primary",
         kTooLarge},
        {"an elevation range too long to count",
         "3\n6\n20\n8\n.25\n4.5\n20\n200\n.0179\n1e30\n-10\n1e30\n",
         "Specify elevation in inches for last iteration \r\n"
         "A positive value means that the bottom wire of the\r\n"
         "secondary is above the bottom wire of the primary coil",
         "With this step that is more elevations than can be counted: enter a last elevation"
         " nearer the first."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogue d(c.answers);
        CoilInputs in;
        // An exception is recorded as a failure together with the transcript so far, and the loop
        // moves on, so one broken script does not hide the results of the others.
        try {
            in = d.Ask();
        } catch (const report::RunTimeError& error) {
            ADD_FAILURE() << error.what() << "\n" << d.out.str();
            continue;
        }
        // Joining question and refusal into one string proves that the message follows its own
        // question with nothing in between. The table's texts leave out the final line end, so it
        // is added here.
        const std::string refused = std::string(c.question) + "\r\n" + c.message + "\r\n";
        const std::string text = d.out.str();
        const size_t at = text.find(refused);
        // Has to be fatal, because the offset is used in the lines below and npos plus a length
        // would wrap round to a meaningless position. Unlike the catch above, this ends the whole
        // test.
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.find(c.message, at + refused.size()), std::string::npos)
            << "refused more than once";
        // The question is asked again straight after the refusal.
        const std::string question(c.question);
        // Only the first line of a three-line elevation question is compared. A one-line question
        // holds no carriage return, so find gives npos and substr keeps all of it.
        const std::string firstLine = question.substr(0, question.find('\r'));
        EXPECT_EQ(text.compare(at + refused.size(), firstLine.size(), firstLine), 0);
        EXPECT_GT(in.lastElevation, 0.0f);  // the dialogue ran to its last answer
    }
}

TEST(Dialogue, KeepsOddAnswersThatStayDefined) {
    // A negative solenoid diameter, negative primary turns (an empty chain)
    // and negative secondary turns all run through unchanged.
    Dialogue d("1\n-8\n5\n-10\n.25\n4.5\n20\n-200\n.0179\n0\n1\n");
    const CoilInputs in = d.Ask();
    // Every refusal in the table above contains the word "enter" and no question does, so its
    // absence shows that nothing was refused. The same negative turns would be refused for a cone
    // or spiral.
    EXPECT_EQ(d.out.str().find("enter"), std::string::npos) << d.out.str();
    EXPECT_EQ(in.primaryInnerDiameter, -8.0f);
    EXPECT_EQ(in.primaryTurns, -10.0f);
    EXPECT_EQ(in.secondaryTurns, -200.0f);
}

// The page's form merges the questions by name, and the core reads each
// field into the answer its question names: one name must mean one answer,
// each shape must ask it at most once, and every check must be asked.
TEST(QuestionTable, ANameIsOneAnswerAskedOnceByEachShape) {
    std::map<std::string, float CoilInputs::*> answerOf;
    std::set<Question> checks;
    for (const AnswerQuestion& question : kQuestions) {
        // When the name is already present, emplace leaves the map alone and returns the existing
        // entry. The next check thus compares a repeated name with the answer field of its first
        // appearance.
        const auto [known, added] = answerOf.emplace(question.name, question.answer);
        EXPECT_TRUE(known->second == question.answer) << question.name;
        EXPECT_TRUE(checks.insert(question.check).second) << question.name;
        // Uses the entry's own askedOf as the predicate over the shapes, which catches a question
        // that no shape would ask.
        EXPECT_TRUE(std::ranges::any_of(inductance::PrimaryShapes(), question.askedOf))
            << question.name;
    }
    // Six checks concern the primary's shape and turns, and seven are common to all shapes, giving
    // 13. A new question changes this number and the counts per shape below.
    EXPECT_EQ(checks.size(), 13u);
    for (const int32_t shape : {kSolenoid, kInvertedCone, kFlatSpiral}) {
        std::set<std::string> asked;
        for (const AnswerQuestion& question : kQuestions) {
            if (!Asks(question, shape)) continue;
            EXPECT_TRUE(asked.insert(question.name).second) << shape;
        }
        // The cone has four primary questions and the others three; with the seven common ones
        // that gives 11 and 10. The shape question itself is not in the table.
        EXPECT_EQ(asked.size(), shape == kInvertedCone ? 11u : 10u) << shape;
    }
    // 0 and 4 lie just outside the shape codes 1 to 3, and an unknown code must be asked nothing.
    EXPECT_FALSE(Asks(kQuestions[0], 0));
    EXPECT_FALSE(Asks(kQuestions[4], 4));
}

// Each shape's dialogue follows from its dimensions: the diameter and height
// of a winding without a band, the band's two diameters, the height of a
// band that climbs, then what every shape asks.
TEST(QuestionTable, EachShapeAsksTheQuestionsOfItsDimensions) {
    using Q = Question;
    const std::vector<Q> rest = {Q::kPrimaryWire,    Q::kSecondaryDiameter, Q::kSecondaryHeight,
                                 Q::kSecondaryTurns, Q::kSecondaryWire,     Q::kFirstElevation,
                                 Q::kLastElevation};
    const struct {
        int32_t coilType;
        std::vector<Q> primary;
    } cases[] = {
        {kSolenoid, {Q::kSolenoidDiameter, Q::kSolenoidHeight, Q::kPrimaryTurns}},
        {kInvertedCone,
         {Q::kInnerDiameter, Q::kOuterDiameter, Q::kPrimaryTurns, Q::kOuterTurnHeight}},
        {kFlatSpiral, {Q::kInnerDiameter, Q::kOuterDiameter, Q::kPrimaryTurns}},
    };
    // Filters the table in its stored order and compares vectors, so moving an entry fails here
    // even if each shape still gets the right set. For the cone this fixes the outer turn height
    // after the turns.
    for (const auto& c : cases) {
        std::vector<Q> expected = c.primary;
        expected.insert(expected.end(), rest.begin(), rest.end());
        std::vector<Q> asked;
        for (const AnswerQuestion& question : kQuestions) {
            if (Asks(question, c.coilType)) asked.push_back(question.check);
        }
        EXPECT_EQ(asked, expected) << c.coilType;
    }
}

}  // namespace
}  // namespace tavro::driver
