#pragma once
// Record layouts and the record writer. Every line the program writes, to the
// console or to the results file, is built here from a layout of literal
// texts, blanks, record breaks and fixed-point fields.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::report {

// A number bound to a field remembers whether it was held as a 32-bit or a
// 64-bit real: that decides how many significant digits it may show.
enum class Width { k32, k64 };

struct Value {
    double value;
    Width width;
};

constexpr Value V32(float x) { return {x, Width::k32}; }
constexpr Value V64(double x) { return {x, Width::k64}; }

struct Item {
    enum class Kind { kText, kBlanks, kBreak, kField };
    Kind kind;
    std::string_view text;  // kText
    int32_t count;          // kBlanks: number of blanks; kField: width
    int32_t decimals;       // kField
};

constexpr Item Text(std::string_view text) { return {Item::Kind::kText, text, 0, 0}; }
constexpr Item Blanks(int32_t n) { return {Item::Kind::kBlanks, {}, n, 0}; }
constexpr Item Break() { return {Item::Kind::kBreak, {}, 0, 0}; }
constexpr Item Field(int32_t width, int32_t decimals) {
    return {Item::Kind::kField, {}, width, decimals};
}

// One layout describes one or more records: the text up to the first break is
// the first record, and so on; k breaks make k + 1 records.
using RecordLayout = std::span<const Item>;

// Where records go. The console and the results file each decide how a record
// becomes characters.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual void PutRecord(std::string_view record) = 0;
};

// Builds the layout's records, taking one value per field in order, and hands
// each finished record to the sink.
void WriteRecords(RecordSink& sink, RecordLayout layout, std::span<const Value> values);
inline void WriteRecords(RecordSink& sink, RecordLayout layout,
                         std::initializer_list<Value> values = {}) {
    WriteRecords(sink, layout, std::span<const Value>(values.begin(), values.size()));
}

// The two destinations of a block marked for console and results file: the
// whole block goes to the console first, then the whole block to the file.
//
// A value that cannot be computed (NaN or an infinity) is never shown as a
// number: its field is filled with asterisks, and the first block that holds
// one is followed on the console by one record saying why.
struct Outputs {
    RecordSink& console;
    RecordSink& file;
    std::string_view undefinedNote =
        " Asterisks mark values that are undefined here (a division by zero or an overflow).";
    bool undefinedNoted = false;
};

void WriteBoth(Outputs& out, RecordLayout layout, std::span<const Value> values);
inline void WriteBoth(Outputs& out, RecordLayout layout, std::initializer_list<Value> values = {}) {
    WriteBoth(out, layout, std::span<const Value>(values.begin(), values.size()));
}

// A sink that keeps the records it receives, whole (first character
// included, no line ends): for tests and for checking a block's text.
class RecordCollector : public RecordSink {
public:
    void PutRecord(std::string_view record) override { records.emplace_back(record); }
    std::vector<std::string> records;
};

}  // namespace tavro::report
