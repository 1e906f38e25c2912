/*
 * Checks the console records of a target-K search: a blank record and one line per crossing when
 * the target is met, or a line with the swept K range when it is not.
 */
#include "report/target_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::report {
namespace {

TEST(WriteTargetSearch, ConsoleRecords) {
    TargetSearch found;
    found.targetK = 0.15f;
    found.crossings = {{2.347f, 12.345, 0.15f}, {-0.5f, 1234.5, 0.15f}};
    RecordCollector console;
    WriteTargetSearch(console, found);
    EXPECT_EQ(console.records, (std::vector<std::string>{
                                   "", " Elevation for K = 0.1500:     2.347 in (M =  12.345 uH)",
                                   " Elevation for K = 0.1500:     -.500 in (M =1234.500 uH)"}));

    // No crossings are added, and 0.5 lies above the highest K of 0.0812.
    TargetSearch missed;
    missed.targetK = 0.5f;
    missed.lowestK = 0.0123f;
    missed.highestK = 0.0812f;
    RecordCollector console2;
    WriteTargetSearch(console2, missed);
    EXPECT_EQ(console2.records.back(),
              " K = 0.5000 is not reached: the swept K runs from  .0123 to  .0812");
}

}  // namespace
}  // namespace tavro::report
