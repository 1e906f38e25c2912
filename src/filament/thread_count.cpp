/*
 * Settles how many threads share the summing, and reads and sets the processors a thread may run
 * on. A count set by the user wins over one worked out from the processors and the work, though
 * both are held to kMaxThreads. Outside WebAssembly both binding calls end in KeepOn, which builds
 * the mask, and AllowedProcessors reads such a mask back as a list. Nothing is kept between calls,
 * so each one sees the affinity as it stands then.
 */
#include "filament/thread_count.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <thread>

#include "filament/pair_sum_lanes.h"

namespace tavro::filament {

std::optional<int32_t> ParseThreadCount(std::string_view text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const size_t firstDigit = text.find_first_not_of('0');
    if (firstDigit == std::string_view::npos) {
        return std::nullopt;  // zero
    }
    const std::string_view digits = text.substr(firstDigit);
    // With leading zeros gone, five digits mean at least 10000, already past the cap. Stopping
    // here keeps the loop below from overflowing on long input, while "0012" still gives 12.
    if (digits.size() > 4) {
        return kMaxThreads;
    }
    int32_t count = 0;
    for (const char c : digits) {
        count = count * 10 + (c - '0');
    }
    return std::min(count, kMaxThreads);
}

// Only the exact text "0" turns binding off; "00" leaves it on.
bool ParseBindSetting(std::optional<std::string_view> text) { return !(text && *text == "0"); }

// The WebAssembly build runs on one thread and has no processors to bind.
#if defined(__EMSCRIPTEN__)
std::vector<int> AllowedProcessors() { return {}; }
bool KeepThisThreadOn(std::span<const int>) { return false; }
bool KeepThreadOn(std::thread&, std::span<const int>) { return false; }
#else
std::vector<int> AllowedProcessors() {
    // The mask may be wider than the default cpu_set_t: grow it until the
    // system accepts the size.
    for (int width = CPU_SETSIZE; width <= (1 << 20); width *= 2) {
        cpu_set_t* mask = CPU_ALLOC(static_cast<size_t>(width));
        if (mask == nullptr) {
            break;
        }
        const size_t bytes = CPU_ALLOC_SIZE(static_cast<size_t>(width));
        CPU_ZERO_S(bytes, mask);
        if (sched_getaffinity(0, bytes, mask) == 0) {
            std::vector<int> processors;
            for (int cpu = 0; cpu < width; ++cpu) {
                if (CPU_ISSET_S(static_cast<size_t>(cpu), bytes, mask)) {
                    processors.push_back(cpu);
                }
            }
            CPU_FREE(mask);
            return processors;
        }
        // Saved before CPU_FREE, which may change errno. EINVAL means the mask is too narrow, so
        // the next round doubles it; a wider mask cannot cure other errors.
        const int error = errno;
        CPU_FREE(mask);
        if (error != EINVAL) {
            break;
        }
    }
    return {};
}

namespace {

bool KeepOn(pthread_t thread, std::span<const int> processors) {
    if (processors.empty()) {
        return false;
    }
    const int highest = *std::max_element(processors.begin(), processors.end());
    if (highest < 0) {
        return false;
    }
    // Sized by the highest number, not by how many are listed: processor 1030 alone needs 1031
    // bits, more than a default cpu_set_t holds.
    const auto width = static_cast<size_t>(highest) + 1;
    cpu_set_t* mask = CPU_ALLOC(width);
    if (mask == nullptr) {
        return false;
    }
    const size_t bytes = CPU_ALLOC_SIZE(width);
    CPU_ZERO_S(bytes, mask);
    for (const int cpu : processors) {
        if (cpu >= 0) {
            CPU_SET_S(static_cast<size_t>(cpu), bytes, mask);
        }
    }
    const bool kept = pthread_setaffinity_np(thread, bytes, mask) == 0;
    CPU_FREE(mask);
    return kept;
}

}  // namespace

bool KeepThisThreadOn(std::span<const int> processors) {
    return KeepOn(pthread_self(), processors);
}

bool KeepThreadOn(std::thread& thread, std::span<const int> processors) {
    // A thread that is empty or already joined has no valid handle to pass on.
    return thread.joinable() && KeepOn(thread.native_handle(), processors);
}
#endif

int32_t SweepThreadCount(int32_t countSet, int32_t allowedProcessors, int32_t passes,
                         int32_t primaryPieces, int32_t secondaryPieces) {
    if (countSet >= 1) {
        return std::min(countSet, kMaxThreads);
    }
    if (allowedProcessors < 1) {
        // This may return 0 when the system cannot tell; the last line then gives 1.
        allowedProcessors = static_cast<int32_t>(std::thread::hardware_concurrency());
    }
    // In double: the count of terms of a sweep may pass the 64-bit range.
    const double passTerms =
        static_cast<double>(std::max(primaryPieces, 0)) * std::max(secondaryPieces, 0);
    const double terms = static_cast<double>(std::max(passes, 0)) * passTerms;
    const double blocks = std::ceil(std::max(secondaryPieces, 0) / static_cast<double>(kLaneBlock));
    // For example, 10 passes of 1000 x 1000 pieces allow 4 threads by the whole sweep (10,000,000
    // / 2,097,152) and 15 by the pass (1,000,000 / 65,536), so 8 processors and enough blocks give
    // 4.
    const double threads = std::min(
        {static_cast<double>(allowedProcessors), std::floor(terms / kTermsPerThread),
         std::floor(passTerms / kPassTermsPerThread), blocks, static_cast<double>(kMaxThreads)});
    return threads < 1 ? 1 : static_cast<int32_t>(threads);
}

int32_t ProbeThreadCount(const ThreadSetting& setting) {
    if (setting.count > 0) return std::min(setting.count, kMaxThreads);
    const auto allowed = static_cast<int32_t>(AllowedProcessors().size());
    // An empty list counts as 0 and is raised to 1.
    return std::clamp(allowed, 1, kMaxThreads);
}

}  // namespace tavro::filament
