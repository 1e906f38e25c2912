#pragma once
// How the report shows a 32-bit value: FormatFixed without the padding, so a
// test can say "21.74" for what a run prints.

#include <string>

#include "report/format_fixed.h"

namespace tavro::testing {

inline std::string Printed(float value, int decimals = 2) {
    const std::string field = report::FormatFixed(report::V32(value), 16, decimals);
    return field.substr(field.find_first_not_of(' '));
}

}  // namespace tavro::testing
