/*
 * Reads the run settings, one value per record in a fixed order, straight into the caller's
 * structure. The first missing or unreadable record ends the reading, and that case and a file
 * that does not open both lead to the same console message. The run can go on either way, with
 * whatever the structure then holds.
 */
#include "driver/defaults_file.h"

#include <cstdint>
#include <fstream>
#include <optional>

#include "report/fixed_input.h"

namespace tavro::driver {
namespace {

constexpr report::Item kDefaultsMessage[] = {
    report::Text(" Error reading (or locating) the file: tavro.ini"),
    report::Break(),
    report::Text(" It should be placed in the same folder as tavro.exe"),
    report::Break(),
    report::Text(" Default values will be used instead."),
};

bool ReadAll(RunDefaults& defaults, std::istream& in) {
    report::FixedRecordReader reader(in);
    std::optional<std::string> line = reader.NextRecord();
    std::optional<float> step = line ? report::ReadFixedReal(*line) : std::nullopt;
    // Tested before the store, so a step of 0 leaves the caller's step in place and skips the
    // other three records too.
    if (!step || *step == 0.0f) return false;
    defaults.elevationStep = *step;

    line = reader.NextRecord();
    std::optional<float> capacitance = line ? report::ReadFixedReal(*line) : std::nullopt;
    if (!capacitance) return false;
    defaults.maxTopCapacitance = *capacitance;

    line = reader.NextRecord();
    std::optional<int32_t> table = line ? report::ReadFixedInteger(*line) : std::nullopt;
    if (!table) return false;
    defaults.toroidTableSwitch = *table;

    line = reader.NextRecord();
    std::optional<int32_t> lambda = line ? report::ReadFixedInteger(*line) : std::nullopt;
    if (!lambda) return false;
    defaults.lambdaSwitch = *lambda;
    return true;
}

}  // namespace

void LoadRunDefaults(RunDefaults& defaults, report::RecordSink& console, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // The order matters: ReadAll runs only on an open file.
    if (!file.is_open() || !ReadAll(defaults, file)) WriteDefaultsMessage(console);
}

void WriteDefaultsMessage(report::RecordSink& console) {
    report::WriteRecords(console, kDefaultsMessage);
}

}  // namespace tavro::driver
