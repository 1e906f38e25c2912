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

#include <chrono>
#include <cstdint>
#include <ostream>

namespace tavro::filament {

class SweepProgress {
public:
    // out null: nothing is ever written.
    SweepProgress(std::ostream* out, int32_t passes);
    ~SweepProgress();
    SweepProgress(const SweepProgress&) = delete;
    SweepProgress& operator=(const SweepProgress&) = delete;

    // Pass number (from 1) now running.
    void StartPass(int32_t pass);
    // Fraction of the running pass done so far.
    void Update(double passFraction);
    // Erases the line if it is drawn; the next update draws it again.
    void Hide();

private:
    using Clock = std::chrono::steady_clock;
    void Draw(int32_t percent);

    std::ostream* out_;
    int32_t passes_;
    int32_t pass_ = 0;
    Clock::time_point start_;
    bool wanted_ = false;  // the sweep is long enough for a progress line
    bool drawn_ = false;   // the line is on the screen now
    int32_t lastPercent_ = -1;
};

}  // namespace tavro::filament
