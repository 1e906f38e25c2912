#pragma once
// Fixed-width fields of a settings file: one value per line, read from the
// first columns of the line. Blanks inside the field are ignored, a comma ends
// the field, and an empty field reads as 0. A real written without a decimal
// point carries 8 implied decimals (35 reads as 0.00000035). Failures are
// returned, never fatal.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::report {

constexpr int32_t kFixedRealWidth = 16;
constexpr int32_t kFixedIntegerWidth = 5;
constexpr int32_t kImpliedDecimals = 8;

// The first 16 characters of the line: sign, digits, optional point, optional
// exponent (E or D followed by an optionally signed integer).
std::optional<float> ReadFixedReal(std::string_view line);
// The first 5 characters of the line: sign and digits.
std::optional<int32_t> ReadFixedInteger(std::string_view line);

// Reads a text file record by record. A record must end in LF or CR LF: the
// end of the file before a line end (or before any line) yields nothing.
class FixedRecordReader {
public:
    explicit FixedRecordReader(std::istream& in) : in_(in) {}
    std::optional<std::string> NextRecord();

private:
    std::istream& in_;
};

}  // namespace tavro::report
