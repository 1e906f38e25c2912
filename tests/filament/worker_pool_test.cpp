#include "filament/worker_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace tavro::filament {
namespace {

// Ends the whole test program with a message when the rounds it is told of
// stop coming: a pool that stalls hangs its owner in a join, where no
// assertion can reach it.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds stall) : thread_([this, stall] { Watch(stall); }) {}
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Round(int32_t threads, int32_t round) {
        threads_.store(threads, std::memory_order_relaxed);
        round_.store(round, std::memory_order_relaxed);
        beats_.fetch_add(1, std::memory_order_relaxed);
    }

private:
    void Watch(std::chrono::seconds stall) {
        std::unique_lock<std::mutex> lock(mutex_);
        uint64_t last = beats_.load(std::memory_order_relaxed);
        while (!wake_.wait_for(lock, stall, [this] { return done_; })) {
            const uint64_t beats = beats_.load(std::memory_order_relaxed);
            if (beats == last) {
                std::fprintf(stderr,
                             "worker pool stalled: %d threads, round %d, no progress for %lld s\n",
                             threads_.load(), round_.load(), static_cast<long long>(stall.count()));
                std::abort();
            }
            last = beats;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<int32_t> threads_{0};
    std::atomic<int32_t> round_{0};
    std::atomic<uint64_t> beats_{0};
    std::thread thread_;  // last: starts once the rest is set up
};

// The calling thread takes the one chunk at once, so the workers wake for a
// job that is already over, often only while the pool is being taken down:
// each must still see that it is to stop, never wait for a job to come.
// The stall this was written for came within 800 to 1,800 rounds (and the
// next test now makes it certain); 3,000 rounds keep a margin over that for
// any race like it. On a machine whose cores are busy with other work each
// round waits for a time slice, about 4 ms. A thread takes several times as
// long to start under the address sanitizer, which runs 2,500; the thread
// sanitizer, which looks for unordered accesses rather than for the stall,
// runs 500.
TEST(WorkerPool, BuildOneChunkJobDestroyNeverStalls) {
#if defined(__SANITIZE_THREAD__)
    constexpr int32_t kRounds = 500;
#elif defined(__SANITIZE_ADDRESS__)
    constexpr int32_t kRounds = 2500;
#else
    constexpr int32_t kRounds = 3000;
#endif
    Watchdog watchdog(std::chrono::seconds(20));
    for (const int32_t threads : {2, 4, 8}) {
        int32_t ran = 0;
        const std::function<void(int32_t)> chunk = [&ran](int32_t) { ++ran; };
        for (int32_t round = 1; round <= kRounds; ++round) {
            watchdog.Round(threads, round);
            WorkerPool pool(threads);
            pool.Run(1, chunk);
        }
        EXPECT_EQ(ran, kRounds) << threads << " threads";
    }
}

// The race BuildOneChunkJobDestroyNeverStalls looks for, made certain: the
// worker is held between its two reads on waking for a job until the pool is
// being taken down. It must still see that it is to stop.
std::atomic<bool> holdWorker{false};
std::atomic<bool> workerHeld{false};

void HoldOnce() {
    if (!holdWorker.exchange(false)) return;
    workerHeld.store(true);
    workerHeld.notify_all();
    while (workerHeld.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(WorkerPool, AWorkerHeldBetweenItsReadsUntilTheEndStillStops) {
    Watchdog watchdog(std::chrono::seconds(10));
    WorkerPool::SetWakeHook(HoldOnce);
    std::thread release;
    {
        WorkerPool pool(2);
        holdWorker.store(true);
        int32_t ran = 0;
        const std::function<void(int32_t)> chunk = [&ran](int32_t) { ++ran; };
        const WorkerPool::Job job = pool.Post(1, chunk);
        workerHeld.wait(false);
        pool.Wait(job);  // the calling thread takes the chunk
        EXPECT_EQ(ran, 1);
        // Let go of the worker once the destructor has raised the flag and
        // moved the wake count on, and waits for the worker.
        release = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            workerHeld.store(false);
        });
    }
    release.join();
    WorkerPool::SetWakeHook(nullptr);
}

// Jobs posted while the one before is still running, as a sweep posts its
// passes: every chunk of every job runs exactly once, and a job counts as
// finished only once its chunks have all run.
TEST(WorkerPool, OverlappingJobsRunEveryChunkOnce) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr int32_t kRounds = 500;
#else
    constexpr int32_t kRounds = 2000;
#endif
    constexpr int32_t kChunks = 37;
    Watchdog watchdog(std::chrono::seconds(20));
    for (const int32_t threads : {1, 2, 4, 8}) {
        WorkerPool pool(threads);
        // Two jobs are under way at a time; each has its own tally.
        std::array<std::array<std::atomic<int32_t>, kChunks>, 2> ran{};
        std::array<std::function<void(int32_t)>, 2> chunks;
        for (size_t k = 0; k < 2; ++k) {
            chunks[k] = [&ran, k](int32_t c) {
                ran[k][static_cast<size_t>(c)].fetch_add(1, std::memory_order_relaxed);
            };
        }
        std::array<WorkerPool::Job, 2> jobs{};
        const auto post = [&](size_t k) {
            for (auto& count : ran[k]) count.store(0, std::memory_order_relaxed);
            jobs[k] = pool.Post(kChunks, chunks[k]);
        };
        const auto check = [&](size_t k, int32_t round) {
            pool.Wait(jobs[k]);
            ASSERT_TRUE(pool.Finished(jobs[k]));
            for (int32_t c = 0; c < kChunks; ++c) {
                ASSERT_EQ(ran[k][static_cast<size_t>(c)].load(), 1)
                    << threads << " threads, round " << round << ", chunk " << c;
            }
        };
        post(0);
        for (int32_t round = 1; round <= kRounds; ++round) {
            watchdog.Round(threads, round);
            const size_t later = static_cast<size_t>(round % 2);
            post(later);
            // The earlier job may still be running: its slot is free only
            // once it is finished.
            check(1 - later, round);
        }
        check(static_cast<size_t>(kRounds % 2), kRounds);
    }
}

}  // namespace
}  // namespace tavro::filament
