#pragma once
// Both destinations of a console-and-file block, kept as records, for tests
// that check a block's text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/record.h"

namespace tavro::testing {

using Records = std::vector<std::string>;

struct CollectedOutputs {
    report::RecordCollector console;
    report::RecordCollector file;
    report::Outputs out{console, file};
};

// A console-and-file block reaches both destinations with the same records.
inline void ExpectOnBoth(const CollectedOutputs& both, const Records& expected) {
    EXPECT_EQ(both.console.records, expected);
    EXPECT_EQ(both.file.records, expected);
}

}  // namespace tavro::testing
