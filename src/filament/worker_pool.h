#pragma once
// A fixed set of worker threads kept alive for the whole sweep. A job is cut
// into many small chunks that the workers and the calling thread take one at
// a time from a shared counter, so a core that is busy with something else
// delays only the chunk it holds, not a fixed share of the job. The job ends
// when its last chunk is done; workers that have not yet woken up simply find
// nothing left to take.
//
// Given processors to run on, the pool keeps each of its threads on one of
// them, in turn, so that N threads on N allowed processors use all N (left
// to itself, the system may keep new threads on the core that started them).
// The calling thread takes the processor it is running on, when that is one
// of them, and gets its own mask back when the pool ends.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>
#include <vector>

namespace tavro::filament {

class WorkerPool {
public:
    // threads counts the calling thread: 1 starts no worker at all. A worker
    // the system refuses to start is done without: the pool then has fewer
    // threads, down to the calling thread alone. No processors: no binding.
    explicit WorkerPool(int32_t threads, std::span<const int> processors = {});
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int32_t Threads() const { return static_cast<int32_t>(workers_.size()) + 1; }

    // Runs chunk(c) once for every c in [0, chunkCount), on the workers and on
    // the calling thread, and returns when all are done. Chunks are handed out
    // in descending order. On the calling thread, afterOwnChunk(c) (may be
    // empty) runs after each chunk c that it did itself, and onceAllTaken (may
    // be empty) runs when no chunk is left to take, while the last ones may
    // still be running elsewhere. Neither `chunk` nor onceAllTaken may throw:
    // a worker may still hold a chunk of the job, and with it the caller's
    // `chunk`. When afterOwnChunk throws, no further chunk is begun; Run waits
    // for the chunks begun elsewhere and passes the exception on, and the pool
    // takes the next job as before.
    void Run(int32_t chunkCount, const std::function<void(int32_t)>& chunk,
             const std::function<void(int32_t)>& afterOwnChunk,
             const std::function<void()>& onceAllTaken);

private:
    void WorkerLoop(int processor);
    // A chunk of the job of the given generation, or -1 when none is left.
    int32_t Claim(uint32_t generation);
    void Finish();
    // Takes every chunk of the job not yet handed out, as done.
    void Withdraw(uint32_t generation);
    void WaitForUnfinished();

    std::vector<std::thread> workers_;
    // The calling thread's processors before the pool bound it; empty when
    // it was not bound.
    std::vector<int> callerProcessors_;
    // The job's generation in the high 32 bits, chunks not yet taken in the
    // low 32. A worker takes a chunk only of the generation it woke up for.
    std::atomic<uint64_t> claims_{0};
    std::atomic<uint32_t> generation_{0};
    std::atomic<int32_t> unfinished_{0};
    std::atomic<bool> stopping_{false};
    // Written by the calling thread before a job is published, read by a
    // worker only after it has taken a chunk of that job.
    const std::function<void(int32_t)>* chunk_ = nullptr;
    uint32_t lastGeneration_ = 0;
};

// A short pause in a busy wait, easing the core while it spins.
void SpinPause();

}  // namespace tavro::filament
