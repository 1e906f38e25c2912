#pragma once
// How many threads sum the mutual inductance of a sweep, and where they run.
//
// By default a sweep uses one thread per processor the process may run on
// (its affinity mask, as set by taskset, a container's CPU set or a batch
// scheduler), but no more than the sweep's work can use: a short sweep runs
// on the calling thread alone. A count set by the user is taken as it stands,
// up to kMaxThreads.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "filament/lane_path.h"

namespace tavro::filament {

// No sweep starts more threads than this, whatever is asked for: starting and
// stopping a thread costs tens of microseconds, and past a few hundred they
// cost more than any sum this program makes can win back.
inline constexpr int32_t kMaxThreads = 256;

// Pair terms of the whole sweep that make one more thread worth starting:
// about 2 ms of summing on one core.
inline constexpr int64_t kTermsPerThread = int64_t{1} << 21;

// Pair terms of one pass that make one more thread worth waking for it:
// about 25 us of summing with AVX-512, 50 us with AVX2.
inline constexpr int64_t kPassTermsPerThread = int64_t{1} << 16;

// What the user set for the sweep's threads and the loop they sum with.
struct ThreadSetting {
    int32_t count = 0;              // the calling thread included; 0: the default
    bool bind = true;               // each thread kept on one allowed processor
    std::optional<LanePath> lanes;  // none: the fastest this processor runs
};

// A thread count as typed: a whole number of 1 or more (any number of digits,
// held to kMaxThreads). Anything else, blanks included, gives no value.
std::optional<int32_t> ParseThreadCount(std::string_view text);

// The binding switch as typed: "0" turns binding off; anything else, or
// nothing, leaves it on.
bool ParseBindSetting(std::optional<std::string_view> text);

// The processors the calling thread may run on (for the first thread, the
// process's affinity mask), in increasing order; empty when the system does
// not say.
std::vector<int> AllowedProcessors();

// Keeps the calling thread, or `thread`, on the given processors from now on;
// false (and nothing changed) when the system refuses.
bool KeepThisThreadOn(std::span<const int> processors);
bool KeepThreadOn(std::thread& thread, std::span<const int> processors);

// Threads for a sweep of `passes` passes over `primaryPieces` x
// `secondaryPieces` pair terms, the calling thread included: the count set
// (held to kMaxThreads), else one per allowed processor, one per
// kTermsPerThread terms of the whole sweep, one per kPassTermsPerThread terms
// of a pass and one per block of secondary pieces that a pass shares out,
// whichever is least. Always 1 or more.
int32_t SweepThreadCount(int32_t countSet, int32_t allowedProcessors, int32_t passes,
                         int32_t primaryPieces, int32_t secondaryPieces);

// The threads for single extra passes (the target search): the count set,
// else one per allowed processor; held between 1 and the cap.
int32_t ProbeThreadCount(const ThreadSetting& setting);

}  // namespace tavro::filament
