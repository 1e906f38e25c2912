#include "report/target_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "report/tuning_records.h"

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

// A target of at most four decimals keeps them; one of more, which four
// decimals would round to another K (0.9999999 to 1.0000), is shown whole,
// in its shortest form.
TEST(TargetKText, KeepsFourDecimalsUnlessTheTargetHasMore) {
    const struct {
        float targetK;
        const char* text;
    } cases[] = {{0.15f, "0.1500"},     {0.5f, "0.5000"},          {0.0001f, "0.0001"},
                 {0.12345f, "0.12345"}, {0.9999999f, "0.9999999"}, {1e-5f, "1e-05"}};
    for (const auto& c : cases) EXPECT_EQ(TargetKText(c.targetK), c.text) << c.text;
    TargetSearch missed;
    missed.targetK = 0.9999999f;
    missed.lowestK = 0.0123f;
    missed.highestK = 0.0812f;
    RecordCollector console;
    WriteTargetSearch(console, missed);
    EXPECT_EQ(console.records.back(),
              " K = 0.9999999 is not reached: the swept K runs from  .0123 to  .0812");
}

// The tank to three decimals, or, below 0.0005 nF (which would read .000),
// in its shortest form in the same columns.
TEST(WriteTuning, TheTankIsShownWhateverItsSize) {
    for (const auto& [nanofarads, shown] :
         {std::pair{2.2, "     2.200"}, std::pair{0.0005, "      .001"},
          std::pair{0.0004, "     4e-04"}, std::pair{1.5e-7, "   1.5e-07"}}) {
        TuningResults tuning;
        tuning.tankNf = nanofarads;
        RecordCollector console;
        WriteTuning(console, tuning, kFlatSpiral);
        const std::string line = std::string(" Tank capacitor (nF)") + std::string(14, ' ') + shown;
        EXPECT_NE(std::find(console.records.begin(), console.records.end(), line),
                  console.records.end())
            << testing::PrintToString(console.records);
    }
}

}  // namespace
}  // namespace tavro::report
