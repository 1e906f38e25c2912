#include "filament/sweep_progress.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/grouped_digits.h"

namespace tavro::filament {
namespace {

using Seconds = std::chrono::duration<double>;

// A sweep expected to take longer than this gets a progress line; the
// estimate is trusted only after a short while of running.
constexpr double kLongSweepSeconds = 2.0;
constexpr double kFirstEstimateSeconds = 0.25;

// Make room below the cursor (scrolling if it is on the last line) and come
// back (index, reverse index), save the cursor, go down one line to its start.
constexpr const char* kOpenLine = "\033D\033M\0337\033D\r";
constexpr const char* kClearToEnd = "\033[K";
// Clear the progress line and put the cursor back where it was saved.
constexpr const char* kCloseLine = "\r\033[K\0338";

}  // namespace

std::string PassTime(double seconds) {
    const char* unit = "s";
    if (seconds < 1e-3) {
        seconds *= 1e6;
        unit = "us";
    } else if (seconds < 1.0) {
        seconds *= 1e3;
        unit = "ms";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3g %s", seconds, unit);
    return text;
}

std::string Duration(double seconds) {
    const struct {
        double seconds;
        const char* name;
    } units[] = {{86400, "days"}, {3600, "hours"}, {60, "minutes"}};
    for (const auto& unit : units) {
        if (seconds >= 2 * unit.seconds) {
            return GroupedDigits(static_cast<int64_t>(seconds / unit.seconds + 0.5)) + " " +
                   unit.name;
        }
    }
    return std::to_string(static_cast<int64_t>(seconds + 0.5)) + " seconds";
}

std::string LongSweepWarning(int32_t passes, double firstPassSeconds) {
    return "tavro: this sweep makes " + GroupedDigits(passes) + " passes; at the first pass's " +
           PassTime(firstPassSeconds) + " each, it will take about " +
           Duration(firstPassSeconds * passes) + ".\n";
}

SweepProgress::SweepProgress(std::ostream* out, int32_t passes, std::ostream* warnings)
    : out_(out), warnings_(warnings), passes_(std::max(passes, 1)), start_(Clock::now()) {}

SweepProgress::~SweepProgress() { Hide(); }

void SweepProgress::StartPass(int32_t pass) {
    pass_ = pass;
    passStart_ = Clock::now();
    Update(0.0);
}

void SweepProgress::EndPass() {
    Hide();
    if (warnings_ != nullptr && pass_ == 1 && passes_ > kWarnedPasses) {
        // On a terminal the console's last line is still open: start below it.
        *warnings_ << (out_ != nullptr ? "\n" : "")
                   << LongSweepWarning(passes_, Seconds(Clock::now() - passStart_).count())
                   << std::flush;
    }
}

void SweepProgress::Update(double passFraction) {
    if (out_ == nullptr) {
        return;
    }
    const Clock::time_point now = Clock::now();
    const double elapsed = Seconds(now - start_).count();
    const double done =
        (static_cast<double>(pass_ - 1) + std::clamp(passFraction, 0.0, 1.0)) / passes_;
    if (!wanted_) {
        if (elapsed < kFirstEstimateSeconds || done <= 0.0 || elapsed / done < kLongSweepSeconds) {
            return;
        }
        wanted_ = true;
    }
    const auto percent = static_cast<int32_t>(done * 100.0);
    if (drawn_ && percent == lastPercent_) {
        return;
    }
    Draw(percent);
}

void SweepProgress::Draw(int32_t percent) {
    const std::string text = " Summing mutual inductance: pass " + std::to_string(pass_) + " of " +
                             std::to_string(passes_) + ", " + std::to_string(percent) + "% done";
    *out_ << (drawn_ ? "\r" : kOpenLine) << text << kClearToEnd << std::flush;
    drawn_ = true;
    lastPercent_ = percent;
}

void SweepProgress::Hide() {
    if (out_ == nullptr || !drawn_) {
        return;
    }
    *out_ << kCloseLine << std::flush;
    drawn_ = false;
}

}  // namespace tavro::filament
