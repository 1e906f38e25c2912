#include "filament/worker_pool.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "filament/thread_count.h"

namespace tavro::filament {
namespace {

// Jobs of a sweep follow each other closely; a worker that has just finished
// looks out for the next one this long before it goes to sleep, which saves
// the tens of microseconds that waking a sleeping thread takes.
constexpr std::chrono::microseconds kWorkerSpin{200};

// The processors in the order the pool's threads take them, the calling
// thread first: the one it is running on first, when it is among them.
std::vector<int> BindingOrder(std::span<const int> processors) {
    std::vector<int> order(processors.begin(), processors.end());
#if defined(__EMSCRIPTEN__)
    const int current = -1;  // one thread, no processors to bind
#else
    const int current = sched_getcpu();
#endif
    if (const auto here = std::find(order.begin(), order.end(), current); here != order.end()) {
        std::rotate(order.begin(), here, here + 1);
    }
    return order;
}

}  // namespace

void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

WorkerPool::WorkerPool(int32_t threads, std::span<const int> processors) {
    const std::vector<int> order = threads > 1 ? BindingOrder(processors) : std::vector<int>{};
    const auto processorFor = [&order](int32_t t) {
        return order.empty() ? -1 : order[static_cast<size_t>(t) % order.size()];
    };
    workers_.reserve(static_cast<size_t>(std::max(threads - 1, 0)));
    for (int32_t t = 1; t < threads; ++t) {
        try {
            workers_.emplace_back([this, processor = processorFor(t)] { WorkerLoop(processor); });
        } catch (const std::system_error&) {
            break;  // the system gives no more threads: the ones started do the work
        }
    }
    // Bound only now, so that the workers start with the caller's full mask
    // and keep it should their own binding be refused.
    if (!workers_.empty() && !order.empty()) {
        std::vector<int> own = AllowedProcessors();
        const int processor = processorFor(0);
        if (KeepThisThreadOn(std::span<const int>(&processor, 1))) {
            callerProcessors_ = std::move(own);
        }
    }
}

WorkerPool::~WorkerPool() {
    stopping_.store(true, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
    if (!callerProcessors_.empty()) {
        KeepThisThreadOn(callerProcessors_);
    }
}

void WorkerPool::Run(int32_t chunkCount, const std::function<void(int32_t)>& chunk,
                     const std::function<void(int32_t)>& afterOwnChunk,
                     const std::function<void()>& onceAllTaken) {
    if (chunkCount <= 0) {
        return;
    }
    const uint32_t generation = ++lastGeneration_;
    chunk_ = &chunk;
    unfinished_.store(chunkCount, std::memory_order_relaxed);
    claims_.store((uint64_t{generation} << 32) | static_cast<uint32_t>(chunkCount),
                  std::memory_order_release);
    if (!workers_.empty()) {
        generation_.store(generation, std::memory_order_release);
        generation_.notify_all();
    }

    for (int32_t c = Claim(generation); c >= 0; c = Claim(generation)) {
        chunk(c);
        Finish();
        if (afterOwnChunk) {
            try {
                afterOwnChunk(c);
            } catch (...) {
                // The job is given up: no chunk is handed out any more, and
                // the ones in other hands are waited for, as they use `chunk`.
                Withdraw(generation);
                WaitForUnfinished();
                throw;
            }
        }
    }
    if (onceAllTaken) {
        onceAllTaken();
    }
    WaitForUnfinished();
}

void WorkerPool::Withdraw(uint32_t generation) {
    uint64_t claims = claims_.load(std::memory_order_acquire);
    while (static_cast<uint32_t>(claims >> 32) == generation &&
           !claims_.compare_exchange_weak(claims, uint64_t{generation} << 32,
                                          std::memory_order_acq_rel, std::memory_order_acquire)) {
    }
    const auto untaken = static_cast<int32_t>(static_cast<uint32_t>(claims));
    if (static_cast<uint32_t>(claims >> 32) == generation && untaken > 0 &&
        unfinished_.fetch_sub(untaken, std::memory_order_acq_rel) == untaken) {
        unfinished_.notify_all();
    }
}

void WorkerPool::WaitForUnfinished() {
    // Wait for the chunks still in other hands: they are few and short, so
    // spin first, and sleep only if a worker seems held up.
    constexpr int kSpins = 1 << 14;
    for (int spin = 0; spin < kSpins; ++spin) {
        if (unfinished_.load(std::memory_order_acquire) == 0) {
            return;
        }
        SpinPause();
    }
    for (int32_t left = unfinished_.load(std::memory_order_acquire); left != 0;
         left = unfinished_.load(std::memory_order_acquire)) {
        unfinished_.wait(left, std::memory_order_acquire);
    }
}

int32_t WorkerPool::Claim(uint32_t generation) {
    uint64_t claims = claims_.load(std::memory_order_acquire);
    for (;;) {
        const auto untaken = static_cast<uint32_t>(claims);
        if (static_cast<uint32_t>(claims >> 32) != generation || untaken == 0) {
            return -1;
        }
        if (claims_.compare_exchange_weak(claims, claims - 1, std::memory_order_acq_rel,
                                          std::memory_order_acquire)) {
            return static_cast<int32_t>(untaken - 1);
        }
    }
}

void WorkerPool::Finish() {
    if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        unfinished_.notify_all();
    }
}

void WorkerPool::WorkerLoop(int processor) {
    if (processor >= 0) {
        KeepThisThreadOn(std::span<const int>(&processor, 1));
    }
    using Clock = std::chrono::steady_clock;
    uint32_t seen = 0;
    for (;;) {
        const Clock::time_point spinEnd = Clock::now() + kWorkerSpin;
        while (generation_.load(std::memory_order_acquire) == seen && Clock::now() < spinEnd) {
            SpinPause();
        }
        generation_.wait(seen, std::memory_order_acquire);
        // The generation first, then the flag: the destructor raises the flag
        // before it moves the generation on, so a worker that reads the moved
        // generation sees the flag too. Read the other way round, a worker
        // that wakes late could find the flag still down, then take the
        // destructor's generation for a new job's and wait for one forever.
        seen = generation_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_acquire)) {
            return;
        }
        for (int32_t c = Claim(seen); c >= 0; c = Claim(seen)) {
            (*chunk_)(c);
            Finish();
        }
    }
}

}  // namespace tavro::filament
