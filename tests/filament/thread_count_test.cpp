#include "filament/thread_count.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "filament/elevation_sweep.h"
#include "filament/worker_pool.h"
#include "support/coil_answers.h"

namespace tavro::filament {
namespace {

// A number too large is held to the cap even when it has too many digits for 64 bits, while a
// zero, a sign, a space or a trailing letter gives no count at all.
TEST(ThreadCount, ParsedAsAWholePositiveNumberHeldToTheCap) {
    const struct {
        const char* text;
        std::optional<int32_t> count;
    } kCases[] = {
        {"1", 1},
        {"4", 4},
        {"0012", 12},
        {"256", 256},
        {"257", kMaxThreads},
        {"99999", kMaxThreads},
        {"99999999999999999999999", kMaxThreads},
        {"0", std::nullopt},
        {"000", std::nullopt},
        {"", std::nullopt},
        {"-3", std::nullopt},
        {"+3", std::nullopt},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
        {"3x", std::nullopt},
        {"2.5", std::nullopt},
        {"all", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ParseThreadCount(c.text), c.count);
    }
}

// The text must be exactly "0" to turn binding off; an unset or empty value, and even "00", leave
// it on.
TEST(ThreadCount, BindingIsOnUnlessSetToZero) {
    EXPECT_TRUE(ParseBindSetting(std::nullopt));
    EXPECT_TRUE(ParseBindSetting("1"));
    EXPECT_TRUE(ParseBindSetting(""));
    EXPECT_TRUE(ParseBindSetting("00"));
    EXPECT_FALSE(ParseBindSetting("0"));
}

TEST(ThreadCount, SetCountsStandAndTheDefaultFollowsProcessorsAndWork) {
    // Two factors of kMax make about 4.6e18, and 8190 takes the product to about 3.8e22, past the
    // 1.8e19 or so that 64 bits can hold, so the work estimate must not wrap.
    constexpr int32_t kMax = INT32_MAX;
    // A countSet of 0 means none was set. The rows fix the edges of the default: 2 * 1024 * 2048 =
    // 4,194,304 piece pairs in a sweep earn a second thread and 2 * 1024 * 2047 do not; within one
    // pass 128 * 1024 = 131,072 pairs do and 128 * 1023 do not. A secondary of 33 pieces fills 3
    // blocks of 16 lanes, which holds it to 3 threads.
    const struct {
        const char* name;
        int32_t countSet, allowed, passes, primary, secondary;
        int32_t threads;
    } kCases[] = {
        {"a set count, even on a tiny run", 3, 1, 1, 100, 440, 3},
        {"a set count past the processors", 16, 2, 21, 500, 44000, 16},
        {"a set count past the cap", 300, 4, 21, 500, 44000, kMaxThreads},
        {"typical run, four processors", 0, 4, 21, 500, 44000, 4},
        {"typical run, one processor", 0, 1, 21, 500, 44000, 1},
        {"a tiny run starts no worker", 0, 15, 1, 100, 440, 1},
        {"work for exactly two threads", 0, 15, 2, 1024, 2048, 2},
        {"just short of work for two", 0, 15, 2, 1024, 2047, 1},
        {"many short passes", 0, 15, 1000, 100, 440, 1},
        {"passes for exactly two threads", 0, 15, 1000, 128, 1024, 2},
        {"passes just short of two", 0, 15, 1000, 128, 1023, 1},
        {"one thread per lane block of a pass", 0, 15, 100000, 8190, 33, 3},
        {"no pass, no primary, no secondary", 0, 8, 0, 0, 0, 1},
        {"negative counts", 0, 8, -3, -1, -7, 1},
        {"a sweep past every 64-bit count", 0, 8, kMax, 8190, kMax, 8},
        {"more processors than the cap", 0, 1000, kMax, 8190, kMax, kMaxThreads},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SweepThreadCount(c.countSet, c.allowed, c.passes, c.primary, c.secondary),
                  c.threads);
    }
    // Processors unknown: the hardware's count, still held by the work.
    const auto hardware = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(SweepThreadCount(0, 0, kMax, 8190, kMax), std::min(hardware, kMaxThreads));
    EXPECT_EQ(SweepThreadCount(0, 0, 1, 100, 440), 1);
}

// Restores the calling thread's processors at the end of a test.
class ProcessorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        original_ = AllowedProcessors();
        ASSERT_FALSE(original_.empty());
    }
    // Google Test runs this even after a fatal failure or a skip in the test body, so the mask is
    // restored on each of those ways out.
    void TearDown() override { EXPECT_TRUE(KeepThisThreadOn(original_)); }

    std::vector<int> original_;
};

TEST_F(ProcessorsTest, AllowedProcessorsFollowTheMask) {
    const int last = original_.back();
    ASSERT_TRUE(KeepThisThreadOn(std::vector<int>{last}));
    EXPECT_EQ(AllowedProcessors(), std::vector<int>{last});
    // The mask holds one processor, so the thread must already be running there when
    // KeepThisThreadOn has returned.
    EXPECT_EQ(sched_getcpu(), last);
    EXPECT_TRUE(KeepThisThreadOn(original_));
    EXPECT_EQ(AllowedProcessors(), original_);
    EXPECT_FALSE(KeepThisThreadOn(std::vector<int>{}));
}

// Every chunk runs on one of the pool's processors, the calling thread stays
// on one of them while the pool lives and gets its own mask back after.
TEST_F(ProcessorsTest, BoundPoolKeepsEveryThreadOnItsProcessors) {
    if (original_.size() < 2) {
        GTEST_SKIP() << "needs two allowed processors";
    }
    const std::vector<int> two{original_[0], original_[1]};
    for (const int32_t threads : {2, 5}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::vector<std::atomic<int>> ranOn(400);
        {
            WorkerPool pool(threads, two);
            EXPECT_EQ(pool.Threads(), threads);
            const std::vector<int> caller = AllowedProcessors();
            ASSERT_EQ(caller.size(), 1u);
            EXPECT_TRUE(caller[0] == two[0] || caller[0] == two[1]);
            for (int round = 0; round < 5; ++round) {
                pool.Run(static_cast<int32_t>(ranOn.size()), [&](int32_t c) {
                    ranOn[static_cast<size_t>(c)].store(sched_getcpu());
                    volatile double x = 1;
                    for (int i = 0; i < 20000; ++i) {
                        x = x * 1.0000001;
                    }
                });
            }
        }
        std::set<int> used;
        for (const std::atomic<int>& cpu : ranOn) {
            used.insert(cpu.load());
        }
        EXPECT_TRUE(std::includes(two.begin(), two.end(), used.begin(), used.end()));
        EXPECT_EQ(AllowedProcessors(), original_);
    }
}

// Released, a bound pool's threads may run on any of its processors, and
// the calling thread has its own mask back at once; a second release, or one
// of an unbound pool, changes nothing.
TEST_F(ProcessorsTest, ReleasedPoolLetsEveryThreadMove) {
    if (original_.size() < 2) {
        GTEST_SKIP() << "needs two allowed processors";
    }
    const std::vector<int> two{original_[0], original_[1]};
    WorkerPool pool(3, two);
    ASSERT_TRUE(pool.Bound());
    std::vector<std::vector<int>> masks(60);
    const auto record = [&](int32_t c) {
        masks[static_cast<size_t>(c)] = AllowedProcessors();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    pool.Run(static_cast<int32_t>(masks.size()), record);
    for (const std::vector<int>& mask : masks) {
        ASSERT_EQ(mask.size(), 1u);
    }
    pool.Release();
    EXPECT_FALSE(pool.Bound());
    EXPECT_EQ(AllowedProcessors(), original_);
    pool.Run(static_cast<int32_t>(masks.size()), record);
    for (const std::vector<int>& mask : masks) {
        const bool caller = mask == original_;
        EXPECT_TRUE(caller || mask == two) << mask.size() << " processors";
    }
    pool.Release();
    EXPECT_EQ(AllowedProcessors(), original_);
    WorkerPool unbound(3);
    EXPECT_FALSE(unbound.Bound());
}

// Giving way releases the pool and moves a worker that has held its chunk
// too long off its processor (the system moves it at once, running or
// waiting there, when its mask leaves that processor out), then leaves it
// free over the pool's processors; a worker that holds nothing is not
// moved, and a pool without processors has nothing to give.
TEST_F(ProcessorsTest, GivingWayMovesAHeldUpWorkerOffItsProcessor) {
    if (original_.size() < 2) {
        GTEST_SKIP() << "needs two allowed processors";
    }
    const std::vector<int> two{original_[0], original_[1]};
    WorkerPool pool(2, two);
    ASSERT_TRUE(pool.Watched());
    std::atomic<bool> started{false};
    std::atomic<bool> letGo{false};
    std::vector<int> maskAfter;
    const std::function<void(int32_t)> hold = [&](int32_t) {
        started.store(true);
        while (!letGo.load()) {
            SpinPause();
        }
        maskAfter = AllowedProcessors();
    };
    // The caller takes no chunk of its own here: the worker holds the one.
    const WorkerPool::Job job = pool.Post(1, hold);
    while (!started.load()) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(4 * WorkerPool::kHeldUp);
    EXPECT_EQ(pool.GiveWay(), 1);
    EXPECT_FALSE(pool.Bound());
    letGo.store(true);
    pool.Wait(job);
    EXPECT_EQ(maskAfter, two);
    EXPECT_EQ(pool.GiveWay(), 0);  // nothing held
    WorkerPool unwatched(2);
    EXPECT_FALSE(unwatched.Watched());
    EXPECT_EQ(unwatched.GiveWay(), 0);
}

TEST_F(ProcessorsTest, UnboundPoolLeavesTheCallerAlone) {
    {
        WorkerPool pool(3);
        EXPECT_EQ(pool.Threads(), 3);
        EXPECT_EQ(AllowedProcessors(), original_);
    }
    {
        // A pool of one thread is given processors here, yet must not narrow the caller's mask.
        WorkerPool single(1, original_);
        EXPECT_EQ(AllowedProcessors(), original_);
    }
}

// The threads of this process now, the calling one included.
int32_t ProcessThreads() {
    const std::filesystem::path tasks("/proc/self/task");
    return static_cast<int32_t>(std::distance(std::filesystem::directory_iterator(tasks), {}));
}

// By default the sweep counts the processors of its affinity mask, not those
// of the machine: the worked spiral (8,800 x 400 pieces over 21 passes) has
// work for many threads, but on two allowed processors it starts one worker.
// The sweep is stopped as its first pass begins, before any summing.
TEST_F(ProcessorsTest, ADefaultSweepStartsOneThreadPerAllowedProcessor) {
    if (original_.size() < 2 || std::thread::hardware_concurrency() < 3) {
        GTEST_SKIP() << "needs two allowed processors and a third in the machine";
    }
    ASSERT_TRUE(KeepThisThreadOn(std::vector<int>{original_[0], original_[1]}));
    CoilInputs in = testing::CoilAnswers(kFlatSpiral, 6, 20, 0, 8, 0.25f, 4.5f, 20, 200);
    in.lastElevation = 10;
    // A thread started and joined first: a runtime that starts a helper
    // thread of its own with the process's second thread (the thread
    // sanitizer's) has it counted before the sweep.
    std::thread([] {}).join();
    const int32_t before = ProcessThreads();
    struct Stopped {};
    int32_t during = 0;
    SweepOptions options;
    options.observer = [&](int32_t, int32_t, double) {
        during = ProcessThreads();
        throw Stopped{};
    };
    const ElevationPlan plan = PlanElevations(in.firstElevation, in.lastElevation, 0.5f);
    EXPECT_THROW(RunElevationSweep(in, plan, {}, {}, options), Stopped);
    EXPECT_EQ(during - before, 1);
}

// An observer between chunks may stop the jobs by throwing (a Ctrl-C from
// Python): the caller withdraws them, no chunk begins after that, Withdraw
// returns once the workers' chunks are done, and the pool takes the next job
// whole. Two jobs are posted, as a sweep posts its passes; the first is
// either short, so that its chunks are all taken and the second's are being
// taken, or long, so that the second is still waiting.
TEST(WorkerPool, AThrowBetweenChunksStopsTheJobAndLeavesThePoolUsable) {
    for (const int32_t threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        WorkerPool pool(threads);
        for (int round = 0; round < 20; ++round) {
            const size_t firstChunks = round % 2 == 0 ? 1 : 1000;
            std::array<std::vector<std::atomic<int>>, 2> runs{
                std::vector<std::atomic<int>>(firstChunks), std::vector<std::atomic<int>>(1000)};
            std::atomic<bool> stopped{false};
            std::array<std::function<void(int32_t)>, 2> chunks;
            for (size_t k = 0; k < 2; ++k) {
                chunks[k] = [&, k](int32_t c) {
                    EXPECT_FALSE(stopped.load());  // nothing runs once Withdraw has left
                    runs[k][static_cast<size_t>(c)].fetch_add(1);
                    volatile double x = 1;
                    for (int i = 0; i < 20000; ++i) x = x * 1.0000001;
                };
            }
            const WorkerPool::Job first =
                pool.Post(static_cast<int32_t>(runs[0].size()), chunks[0]);
            const WorkerPool::Job second =
                pool.Post(static_cast<int32_t>(runs[1].size()), chunks[1]);
            try {
                for (int own = 0; pool.RunOne();) {
                    if (++own == 2) throw std::runtime_error("stop");
                }
                ADD_FAILURE() << "the jobs went on to their end";
            } catch (const std::runtime_error&) {
                pool.Withdraw();
            }
            stopped = true;
            EXPECT_TRUE(pool.Finished(first));
            EXPECT_TRUE(pool.Finished(second));
            int done = 0;
            for (const std::vector<std::atomic<int>>& job : runs) {
                for (const std::atomic<int>& n : job) {
                    EXPECT_LE(n.load(), 1);
                    done += n.load();
                }
            }
            EXPECT_LT(done, static_cast<int>(runs[0].size() + runs[1].size()));
            stopped = false;
            std::vector<std::atomic<int>> whole(300);
            pool.Run(static_cast<int32_t>(whole.size()),
                     [&](int32_t c) { whole[static_cast<size_t>(c)].fetch_add(1); });
            for (const std::atomic<int>& n : whole) EXPECT_EQ(n.load(), 1);
        }
    }
}

}  // namespace
}  // namespace tavro::filament
