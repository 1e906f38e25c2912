#pragma once
// A fixed set of worker threads kept alive for the whole sweep. A job is cut
// into many small chunks that the workers and the calling thread take one at
// a time from a shared counter, so a core that is busy with something else
// delays only the chunk it holds, not a fixed share of the job.
//
// Two jobs may be under way at once: the calling thread posts the next job
// while the last chunks of the one before are still running, and a thread
// that finds the earlier job's chunks all taken goes straight on to the
// later one's, so no thread sits idle at the end of a job while another
// finishes its chunk. The chunks of a job are taken only once every chunk of
// the job before has been taken.
//
// Given processors to run on, the pool keeps each of its threads on one of
// them, in turn, so that N threads on N allowed processors use all N (left
// to itself, the system may keep new threads on the core that started them).
// The calling thread takes the processor it is running on, when that is one
// of them, and gets its own mask back when the pool ends. A bound thread
// cannot leave a processor that other work keeps busy, and the chunk it
// holds then holds up everyone who waits for it; and once free to move, a
// thread already waiting its turn there stays in that queue. So the owner,
// once it sees a chunk held up (GiveWay), moves the threads that hold theirs
// too long off their processors and lets every thread move freely.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace tavro::filament {

class WorkerPool {
public:
    // A posted job's number.
    using Job = uint32_t;

    // threads counts the calling thread: 1 starts no worker at all. A worker
    // the system refuses to start is done without: the pool then has fewer
    // threads, down to the calling thread alone. No processors: no binding.
    explicit WorkerPool(int32_t threads, std::span<const int> processors = {});
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int32_t Threads() const { return static_cast<int32_t>(workers_.size()) + 1; }

    // Posts chunk(c) for every c in [0, chunkCount) (at least 1) and returns
    // at once; the chunks are handed out in descending order. The job posted
    // before the last one must be finished (see Finished), and `chunk` must
    // live until this job is. `chunk` may not throw: a worker may be running
    // it.
    Job Post(int32_t chunkCount, const std::function<void(int32_t)>& chunk);

    // Runs one chunk of the posted jobs on the calling thread, if one is left
    // to take; false when none is.
    bool RunOne();

    // Whether every chunk of `job` has run to its end. True for good once it
    // is, until the job after next is posted.
    bool Finished(Job job) const;

    // Waits, taking chunks itself while any are left, until `job` is finished.
    void Wait(Job job);

    // Gives up every posted job (a caller that stops between chunks): no
    // chunk not yet taken is begun, and the jobs count as finished once the
    // chunks begun elsewhere have run, which this waits for. The pool then
    // takes the next job posted as before.
    void Withdraw();

    // Posts a job and waits for it; no chunks (0 or less): nothing to do.
    void Run(int32_t chunkCount, const std::function<void(int32_t)>& chunk);

    // Whether any of the pool's threads is kept on a processor.
    bool Bound() const { return bound_; }
    // Leaves every thread of the pool free to move over all the processors
    // it was given, and gives the calling thread its own mask back, for the
    // rest of the pool's life. Called on the calling thread (the one that
    // made the pool); nothing happens when the pool is not bound.
    void Release();

    // A chunk held this long by a thread of a pool given processors (several
    // times the longest chunk the sweep's vector loops hand out, and shorter
    // than the time slices a busy processor shares out) tells that the
    // thread waits for its turn behind other work.
    static constexpr std::chrono::microseconds kHeldUp{500};
    // Whether the pool was given processors: whether GiveWay can do anything.
    bool Watched() const { return holders_ != nullptr; }
    // Called on the calling thread when a chunk it waits for is late: every
    // worker that has held its present chunk for longer than kHeldUp is
    // moved off the processor it is on (onto one where no worker has been
    // seen held up, as far as there is one), and the pool is released. A
    // thread waiting in a busy processor's queue would otherwise stay there,
    // free to move or not. Returns the number of workers moved.
    int32_t GiveWay();

    // For tests: a function every worker of every pool calls each time it
    // wakes, between reading the wake count and the stop flag, which can hold
    // it there; null (the program's) for none.
    static void SetWakeHook(void (*hook)());

private:
    // A job's slot: the jobs of even and odd numbers take turns in two.
    struct Slot {
        std::atomic<int32_t> chunkCount{0};
        std::atomic<const std::function<void(int32_t)>*> chunk{nullptr};
        std::atomic<int32_t> unfinished{0};
    };
    Slot& SlotOf(Job job) { return slots_[job & 1]; }
    const Slot& SlotOf(Job job) const { return slots_[job & 1]; }

    // What the calling thread sees of each worker's present chunk, kept
    // only in a watched pool.
    struct alignas(64) Holder {
        std::atomic<int64_t> since{0};   // the steady clock's count at its start; 0: none held
        std::atomic<int> processor{-1};  // where it started
    };

    void WorkerLoop(size_t self);
    // Takes a chunk, moving on to the next posted job when the current one's
    // are all taken; false when none is left.
    bool Claim(Job& job, int32_t& chunk);
    // Runs the chunk; a holder given is told of it.
    void RunChunk(Job job, int32_t chunk, Holder* holder);
    // Moves `worker` off `processor` onto the given processors, then frees
    // it over all of the pool's.
    void MoveOff(std::thread& worker, int processor, const std::vector<int>& onto);
    // Counts `chunks` chunks of `job` as run.
    void Done(Job job, int32_t chunks);

    std::vector<std::thread> workers_;
    // The calling thread's processors before the pool bound it; empty when
    // it was not bound.
    std::vector<int> callerProcessors_;
    // The processors the pool's threads are kept on, in the order taken.
    std::vector<int> processors_;
    bool bound_ = false;
    std::unique_ptr<Holder[]> holders_;  // one per worker, in a watched pool
    // The processors a worker has been seen held up on.
    std::vector<int> busy_;
    std::array<Slot, 2> slots_;
    // The number of the job whose chunks are being taken in the high 32
    // bits, its chunks not yet taken in the low 32.
    std::atomic<uint64_t> claims_{0};
    // The last job posted.
    std::atomic<Job> posted_{0};
    // Moved on by every post and by the end of the pool: the workers sleep
    // on it.
    std::atomic<uint32_t> wake_{0};
    std::atomic<bool> stopping_{false};
};

// A short pause in a busy wait, easing the core while it spins.
void SpinPause();

}  // namespace tavro::filament
