#include "driver/defaults_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "report/record.h"

namespace tavro::driver {
namespace {

// Writes `content` as the defaults file in a scratch folder and loads it.
struct Loaded {
    RunDefaults defaults;
    bool message = false;
};

Loaded LoadFrom(const std::string* content) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tavro-defaults-" + std::to_string(getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "tavro.ini";
    std::filesystem::remove(path);
    if (content) std::ofstream(path, std::ios::binary) << *content;
    report::RecordCollector console;
    Loaded loaded;
    LoadRunDefaults(loaded.defaults, console, path.string());
    std::filesystem::remove_all(dir);
    if (!console.records.empty()) {
        EXPECT_EQ(console.records,
                  (std::vector<std::string>{" Error reading (or locating) the file: tavro.ini",
                                            " It should be placed in the same folder as tavro.exe",
                                            " Default values will be used instead."}));
        loaded.message = true;
    }
    return loaded;
}

TEST(LoadRunDefaults, ReadsTheFourLinesOrSaysWhyNot) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        float step;
        float capacitance;
        int32_t table;
        int32_t lambda;
        bool message;
    };
    const Case cases[] = {
        {"no file", nullptr, 0.5f, 35.0f, 0, 0, true},
        {"the built-in values written out", "0.5\n35.0\n0\n0\n", 0.5f, 35.0f, 0, 0, false},
        {"CR LF line ends", "1.0\r\n70.0\r\n1\r\n1\r\n", 1.0f, 70.0f, 1, 1, false},
        {"two lines only", "1.0\n70.0\n", 1.0f, 70.0f, 0, 0, true},
        {"step without a point", "1\n35.0\n0\n0\n", 0.00000001f, 35.0f, 0, 0, false},
        {"capacitance without a point", "0.25\n35\n0\n0\n", 0.25f, 0.00000035f, 0, 0, false},
        {"bad first line keeps everything built in", "abc\n70.0\n1\n1\n", 0.5f, 35.0f, 0, 0, true},
        {"last line without its line end", "1.0\n70.0\n1\n1", 1.0f, 70.0f, 1, 0, true},
        {"later lines change nothing", "1.0\n70.0\n65537\n11\n9\nxyz\n", 1.0f, 70.0f, 65537, 11,
         false},
        {"negative step taken as read", "-0.5\n35.0\n0\n0\n", -0.5f, 35.0f, 0, 0, false},
        {"a zero step cannot drive the sweep", "0.0\n70.0\n1\n1\n", 0.5f, 35.0f, 0, 0, true},
        {"a blank step reads as zero and is refused", "\n70.0\n1\n1\n", 0.5f, 35.0f, 0, 0, true},
        {"empty file", "", 0.5f, 35.0f, 0, 0, true},
        // All 16 characters used: 1.00000661611557 lies 0.4999999994 of a float
        // step above the float 0x3F800037 (worked once in exact fractions), so
        // it rounds down to it; read through a double first it lands on the
        // halfway point and ties up to 0x3F800038.
        {"a step rounded once from its decimal", "1.00000661611557\n35.0\n0\n0\n", 0x1.00006ep+0f,
         35.0f, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = c.content ? c.content : "";
        const Loaded loaded = LoadFrom(c.content ? &content : nullptr);
        EXPECT_EQ(loaded.defaults.elevationStep, c.step);
        EXPECT_EQ(loaded.defaults.maxTopCapacitance, c.capacitance);
        EXPECT_EQ(loaded.defaults.toroidTableSwitch, c.table);
        EXPECT_EQ(loaded.defaults.lambdaSwitch, c.lambda);
        EXPECT_EQ(loaded.message, c.message);
    }
}

// A line longer than can be held (a file without line ends) is unreadable,
// so the file cannot fill the memory.
TEST(LoadRunDefaults, ALineTooLongToHoldIsUnreadable) {
    const std::string content = "1.0\n" + std::string(70000, ' ') + "70.0\n1\n1\n";
    const Loaded loaded = LoadFrom(&content);
    EXPECT_TRUE(loaded.message);
    EXPECT_EQ(loaded.defaults.elevationStep, 1.0f);
    EXPECT_EQ(loaded.defaults.maxTopCapacitance, 35.0f);
}

}  // namespace
}  // namespace tavro::driver
