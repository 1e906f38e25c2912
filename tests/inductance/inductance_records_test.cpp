/*
 * Checks the records that report the primary and secondary inductance, comparing whole strings so
 * that a shift of one blank in the padding fails, and expecting the same text on the console as in
 * the file.
 */
#include "inductance/inductance_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::inductance {
namespace {

using Records = std::vector<std::string>;

struct Both {
    report::RecordCollector console;
    report::RecordCollector file;
    // Declared after the two collectors because members are initialised in declaration order and
    // this one is built from them.
    report::Outputs out{console, file};
};

TEST(InductanceRecords, LpRecordsFollowTheResultsTitle) {
    Both both;
    WriteLpRecords(both.out, 21.74f);
    const Records expected = {
        " Calculational Results",
        " Primary coil inductance in microhenries:  Lp =           21.74",
    };
    EXPECT_EQ(both.console.records, expected);
    EXPECT_EQ(both.file.records, expected);
}

TEST(InductanceRecords, LsRecord) {
    Both both;
    WriteLsRecord(both.out, 44443.57f);
    const Records expected = {
        " Secondary coil inductance in microhenries:  Ls =        44443.57",
    };
    EXPECT_EQ(both.console.records, expected);
    EXPECT_EQ(both.file.records, expected);
}

}  // namespace
}  // namespace tavro::inductance
