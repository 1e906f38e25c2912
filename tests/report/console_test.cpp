/*
 * Checks how layouts of text, fields and breaks become records, and how the console turns a
 * record's first character into line control. Records go out without a line end of their own; the
 * line stays pending until the next record, a question's answer or the stop message ends it. The
 * last test covers values that cannot be shown as numbers.
 */
#include "report/console.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "report/record.h"

namespace tavro::report {
namespace {

TEST(Console, FirstCharacterControlsTheLine) {
    struct Case {
        const char* name;
        bool pending;
        const char* record;
        const char* expected;
    };
    // A blank ends the pending line, if there is one, and a zero adds one more line end to that. A
    // one gives the same output either way, and an empty record behaves like a blank.
    const Case cases[] = {
        {"blank, nothing pending", false, " abc", "abc"},
        {"blank, pending", true, " abc", "\r\nabc"},
        {"zero, nothing pending", false, "0abc", "\r\nabc"},
        {"zero, pending", true, "0abc", "\r\n\r\nabc"},
        {"one starts a page", false, "1abc", "\r\n\f\b \rabc"},
        {"one starts a page, pending", true, "1abc", "\r\n\f\b \rabc"},
        {"plus overwrites", true, "+abc", "\rabc"},
        {"other character acts as a blank", true, "xabc", "\r\nabc"},
        {"empty record, pending", true, "", "\r\n"},
        {"empty record, nothing pending", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        Console console(out);
        if (c.pending) console.MarkLinePending();
        console.PutRecord(c.record);
        EXPECT_EQ(out.str(), c.expected);
    }
}

TEST(Console, ReadsEndTheLineAndLeaveItFresh) {
    std::ostringstream out;
    Console console(out);
    constexpr Item kQuestion[] = {Text(" Question one"), Break(), Text(" Question two")};
    WriteRecords(console, kQuestion);
    // This ends the line of the second question, so the next record starts at once without adding
    // an empty line.
    console.EndLineBeforeAnswer();
    constexpr Item kNext[] = {Text(" Next")};
    WriteRecords(console, kNext);
    console.WriteStop();
    EXPECT_EQ(out.str(),
              "Question one\r\nQuestion two\r\nNext\r\nStop - Program terminated.\r\n\r\n");
}

TEST(RecordLayout, BreaksAndFieldsMakeRecords) {
    // A break closes the current record even when it is empty, so the outer two breaks yield the
    // empty first and last records. The field sets 1.50 to the right of six places, which gives
    // two leading blanks.
    constexpr Item kLayout[] = {Break(), Text(" a="), Field(6, 2), Blanks(2), Text("b"), Break()};
    RecordCollector sink;
    WriteRecords(sink, kLayout, {V32(1.5f)});
    ASSERT_EQ(sink.records.size(), 3u);
    EXPECT_EQ(sink.records[0], "");
    EXPECT_EQ(sink.records[1], " a=  1.50  b");
    EXPECT_EQ(sink.records[2], "");
}

}  // namespace
}  // namespace tavro::report

namespace tavro::report {
namespace {

TEST(WriteBoth, AnUndefinedValueShowsAsterisksAndOneNoteOnTheConsole) {
    constexpr Item kRow[] = {Text(" M ="), Field(8, 3)};
    RecordCollector console;
    RecordCollector file;
    Outputs out{console, file};
    WriteBoth(out, kRow, {V64(1.5)});
    WriteBoth(out, kRow, {V64(std::numeric_limits<double>::infinity())});
    WriteBoth(out, kRow, {V64(std::numeric_limits<double>::quiet_NaN())});
    // The note follows the first undefined row only, so the outputs must remember having given it;
    // the file gets the asterisks without the note.
    EXPECT_EQ(console.records,
              (std::vector<std::string>{" M =   1.500", " M =********",
                                        std::string(out.undefinedNote), " M =********"}));
    EXPECT_EQ(file.records,
              (std::vector<std::string>{" M =   1.500", " M =********", " M =********"}));
}

}  // namespace
}  // namespace tavro::report
