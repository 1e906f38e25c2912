/*
 * Checks the Lp and Ls records on both collected outputs, each number right-aligned in 16
 * characters with two decimals.
 */
#include "report/inductance_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/collected_outputs.h"

namespace tavro::report {
namespace {

using Both = testing::CollectedOutputs;
using testing::ExpectOnBoth;
using testing::Records;

TEST(InductanceRecords, LpRecordsFollowTheResultsTitle) {
    Both both;
    // The title comes from this call, so the expected list starts with it.
    WriteLpRecords(both.out, 21.74f);
    const Records expected = {
        " Calculational Results",
        " Primary coil inductance in microhenries:  Lp =           21.74",
    };
    ExpectOnBoth(both, expected);
}

TEST(InductanceRecords, LsRecord) {
    Both both;
    // Writes one record and no title.
    WriteLsRecord(both.out, 44443.57f);
    const Records expected = {
        " Secondary coil inductance in microhenries:  Ls =        44443.57",
    };
    ExpectOnBoth(both, expected);
}

}  // namespace
}  // namespace tavro::report
