#pragma once
// A count as the program's messages write it: digits in groups of three.

#include <cstdint>
#include <string>

namespace tavro {

// 1234567 -> "1,234,567"; a negative count keeps its sign in front.
inline std::string GroupedDigits(int64_t n) {
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string grouped = n < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return grouped;
}

}  // namespace tavro
