// The expected results files of the transcripts are written by hand; this
// checks each against the report's fixed layout, so a golden file that
// drifts from it fails on its own: CR LF after every record, a blank (or
// nothing) as each record's first character, the M/K header words ending in
// columns 19, 31 and 48 and the row fields in 17, 33 and 49, and the
// operating rows' values ending every 8 columns from column 18 (Zsec 19).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Records(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::vector<std::string> records;
    size_t start = 0;
    for (size_t end = all.find("\r\n"); end != std::string::npos; end = all.find("\r\n", start)) {
        records.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, all.size()) << path << ": text after the last CR LF";
    return records;
}

// The 1-based columns in which the words of `text` end.
std::vector<size_t> WordEnds(const std::string& text) {
    std::vector<size_t> ends;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' && (i + 1 == text.size() || text[i + 1] == ' ')) ends.push_back(i + 1);
    }
    return ends;
}

std::vector<size_t> Every8From(size_t first) {
    std::vector<size_t> ends;
    for (size_t i = 0; i < 8; ++i) ends.push_back(first + 8 * i);
    return ends;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

void CheckLayout(const std::filesystem::path& path) {
    SCOPED_TRACE(path.string());
    const std::vector<std::string> records = Records(path);
    bool inCouplingTable = false;
    for (const std::string& record : records) {
        SCOPED_TRACE(record);
        EXPECT_TRUE(record.empty() || record.front() == ' ');
        if (record == "           Position           M                K") {
            EXPECT_EQ(WordEnds(record), (std::vector<size_t>{19, 31, 48}));
            inCouplingTable = true;
            continue;
        }
        if (inCouplingTable) {
            if (record.empty()) {
                inCouplingTable = false;
                continue;
            }
            EXPECT_EQ(record.size(), 49u);
            EXPECT_EQ(WordEnds(record), (std::vector<size_t>{17, 33, 49}));
            continue;
        }
        if (record.find('*') != std::string::npos) continue;  // adjoining asterisk fields
        for (const char* label : {" Ctoroid(pF)", " Fres(kHz)", " Cpri (nF)", " Zpri(ohms)",
                                  " Qsec     ", " Rac (ohms)", " Lambda    "}) {
            if (StartsWith(record, label) && record.find(" is ") == std::string::npos) {
                EXPECT_EQ(WordEnds(record.substr(std::string(label).size())).size(), 8u);
                std::vector<size_t> ends = WordEnds(record);
                ends.erase(ends.begin(), ends.end() - 8);
                EXPECT_EQ(ends, Every8From(18));
            }
        }
        if (StartsWith(record, " Zsec(ohms)")) {
            std::vector<size_t> ends = WordEnds(record);
            ends.erase(ends.begin(), ends.end() - 8);
            EXPECT_EQ(ends, Every8From(19));
        }
    }
}

TEST(GoldenFiles, FollowTheReportLayout) {
    int checked = 0;
    for (const auto& dir : std::filesystem::directory_iterator(TAVRO_E2E_DIR)) {
        if (!dir.is_directory()) continue;
        for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = file.path().filename().string();
            // The views (JSON, CSV, SVG) have layouts of their own, checked by
            // check_views.py and views_rows_test.cpp.
            const std::string extension = file.path().extension().string();
            const bool view = extension == ".json" || extension == ".csv" || extension == ".svg";
            if (StartsWith(name, "expected.") && name != "expected.console" &&
                name != "expected.status" && name != "expected.stderr" && !view) {
                CheckLayout(file.path());
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
