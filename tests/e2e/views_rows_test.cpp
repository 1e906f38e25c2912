// Every end-to-end case that expects a CSV sweep table beside a results file:
// the CSV's rows, printed at the report's precision, are the results file's
// M/K rows, character for character. Together with the transcripts, which
// check that a real run leaves exactly these files, this ties the CSV (and,
// through check_views.py, the JSON and the plot) to the report.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/format_fixed.h"

namespace tavro::report {
namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The results file's M/K rows: the records after the table's column header
// up to the first empty one.
std::vector<std::string> CouplingRows(const std::string& resultsFile) {
    std::vector<std::string> rows;
    bool inTable = false;
    for (const std::string& record : Lines(resultsFile)) {
        if (record == "           Position           M                K") {
            inTable = true;
        } else if (inTable) {
            if (record.empty()) break;
            rows.push_back(record);
        }
    }
    return rows;
}

// One CSV line as the report prints it; an empty field is an undefined value.
std::string AsReportRow(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    EXPECT_EQ(fields.size(), 3u) << line;
    fields.resize(3);
    const auto value = [](const std::string& f) {
        return f.empty() ? NAN : std::strtod(f.c_str(), nullptr);
    };
    const float elevation = std::strtof(fields[0].c_str(), nullptr);
    const float K = fields[2].empty() ? NAN : std::strtof(fields[2].c_str(), nullptr);
    std::string row(1, ' ');
    row += FormatFixed(V32(elevation), 16, 3);
    row += FormatFixed(V64(value(fields[1])), 16, 3);
    row += FormatFixed(V32(K), 16, 4);
    return row;
}

TEST(ViewsRows, CsvRowsAreTheResultsFileRowsAtTheReportsPrecision) {
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TAVRO_E2E_DIR)) {
        std::filesystem::path csv, dat;
        if (!entry.is_directory()) continue;
        for (const auto& file : std::filesystem::directory_iterator(entry.path())) {
            const std::string name = file.path().filename().string();
            if (name.rfind("expected.", 0) != 0) continue;
            if (file.path().extension() == ".csv") csv = file.path();
            if (file.path().extension() == ".dat") dat = file.path();
        }
        // A failed run's expected CSV is an earlier file it left alone.
        if (csv.empty() || dat.empty() || Contents(entry.path() / "expected.status") != "0\n") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++cases;
        std::vector<std::string> lines = Lines(Contents(csv));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "elevation_in,M_uH,K");
        lines.erase(lines.begin());
        std::vector<std::string> printed;
        for (const std::string& line : lines) printed.push_back(AsReportRow(line));
        EXPECT_EQ(printed, CouplingRows(Contents(dat)));
    }
    EXPECT_GT(cases, 0) << "no case with a CSV and a results file";
}

}  // namespace
}  // namespace tavro::report
