#pragma once
// A progress line for a long sweep, on a terminal: which pass is running and
// how much of the whole sweep is done. It appears only once the sweep looks
// like taking more than about two seconds, keeps to one line that it
// rewrites in place, and is erased before anything else is written to the
// console and when the sweep ends, so it never mixes with the report.
//
// It stands on the line below the cursor: the cursor is saved, the line drawn
// and cleared, and the cursor put back, so a console line left unfinished
// above it is neither overwritten nor ended.
//
// A sweep of more than kWarnedPasses passes is also announced, terminal or
// not, by one line with the pass count and the time the first pass took
// multiplied out, written once the first pass's sum is done (on a terminal,
// after a line end that closes the console's open line).

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace tavro::filament {

inline constexpr int32_t kWarnedPasses = 100000;

// Three significant digits in the largest unit that keeps it below 1,000:
// "2.5 ms", "180 us".
std::string PassTime(double seconds);

// Whole units, the largest that gives at least 2 of them: "90 seconds",
// "42 minutes", "5 hours", "139 days".
std::string Duration(double seconds);

// The line that announces a long sweep: "tavro: this sweep makes 1,000,000
// passes; at the first pass's 2.5 ms each, it will take about 42 minutes.",
// with its line end.
std::string LongSweepWarning(int32_t passes, double firstPassSeconds);

class SweepProgress {
public:
    // out null: no progress line; warnings null: no announcement.
    SweepProgress(std::ostream* out, int32_t passes, std::ostream* warnings = nullptr);
    ~SweepProgress();
    SweepProgress(const SweepProgress&) = delete;
    SweepProgress& operator=(const SweepProgress&) = delete;

    // Pass number (from 1) now running.
    void StartPass(int32_t pass);
    // Fraction of the running pass done so far.
    void Update(double passFraction);
    // The running pass's sum is done: the line is erased and, after the
    // first pass of a long sweep, the announcement written.
    void EndPass();
    // Erases the line if it is drawn; the next update draws it again.
    void Hide();

private:
    using Clock = std::chrono::steady_clock;
    void Draw(int32_t percent);

    std::ostream* out_;
    std::ostream* warnings_;
    int32_t passes_;
    int32_t pass_ = 0;
    Clock::time_point start_;
    Clock::time_point passStart_;
    bool wanted_ = false;  // the sweep is long enough for a progress line
    bool drawn_ = false;   // the line is on the screen now
    int32_t lastPercent_ = -1;
};

}  // namespace tavro::filament
