#include "filament/worker_pool.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <system_error>
#include <utility>

#include "filament/thread_count.h"

namespace tavro::filament {
namespace {

// Jobs of a sweep follow each other closely; a worker that has just finished
// looks out for the next one this long before it goes to sleep, which saves
// the tens of microseconds that waking a sleeping thread takes.
constexpr std::chrono::microseconds kWorkerSpin{200};

std::atomic<void (*)()> wakeHook{nullptr};  // see SetWakeHook

int64_t Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

int CurrentProcessor() {
#if defined(__EMSCRIPTEN__)
    return -1;
#else
    return sched_getcpu();
#endif
}

// The processors in the order the pool's threads take them, the calling
// thread first: the one it is running on first, when it is among them.
std::vector<int> BindingOrder(std::span<const int> processors) {
    std::vector<int> order(processors.begin(), processors.end());
#if defined(__EMSCRIPTEN__)
    const int current = -1;  // one thread, no processors to bind
#else
    const int current = CurrentProcessor();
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
    if (!order.empty()) {
        holders_ = std::make_unique<Holder[]>(static_cast<size_t>(threads - 1));
    }
    for (int32_t t = 1; t < threads; ++t) {
        try {
            workers_.emplace_back([this, t] { WorkerLoop(static_cast<size_t>(t - 1)); });
        } catch (const std::system_error&) {
            break;  // the system gives no more threads: the ones started do the work
        }
        // Bound by the calling thread, which alone changes the pool's
        // binding (see Release); a worker whose binding is refused keeps
        // the caller's full mask.
        if (!order.empty()) {
            const int processor = processorFor(t);
            bound_ = KeepThreadOn(workers_.back(), std::span<const int>(&processor, 1)) || bound_;
        }
    }
    // Bound only now, so that the workers start with the caller's full mask.
    if (!workers_.empty() && !order.empty()) {
        std::vector<int> own = AllowedProcessors();
        const int processor = processorFor(0);
        if (KeepThisThreadOn(std::span<const int>(&processor, 1))) {
            callerProcessors_ = std::move(own);
            bound_ = true;
        }
        processors_ = std::move(order);
    }
}

void WorkerPool::Release() {
    if (!bound_) {
        return;
    }
    bound_ = false;
    for (std::thread& worker : workers_) {
        KeepThreadOn(worker, processors_);
    }
    if (!callerProcessors_.empty()) {
        KeepThisThreadOn(callerProcessors_);
    }
}

int32_t WorkerPool::GiveWay() {
    if (!Watched()) {
        return 0;
    }
    // Who is held up, and where.
    const int64_t now = Now();
    const int64_t heldUp = std::chrono::nanoseconds(kHeldUp).count();
    std::vector<std::pair<size_t, int>> moves;  // worker, processor
    for (size_t w = 0; w < workers_.size(); ++w) {
        const int64_t since = holders_[w].since.load(std::memory_order_relaxed);
        const int processor = holders_[w].processor.load(std::memory_order_relaxed);
        if (since != 0 && now - since > heldUp && processor >= 0) {
            moves.emplace_back(w, processor);
        }
    }
    for (const auto& [worker, processor] : moves) {
        if (std::find(busy_.begin(), busy_.end(), processor) == busy_.end()) {
            busy_.push_back(processor);
        }
    }
    std::vector<int> onto;
    for (const int processor : processors_) {
        if (std::find(busy_.begin(), busy_.end(), processor) == busy_.end()) {
            onto.push_back(processor);
        }
    }
    for (const auto& [worker, processor] : moves) {
        MoveOff(workers_[worker], processor, onto);
    }
    Release();
    return static_cast<int32_t>(moves.size());
}

void WorkerPool::MoveOff(std::thread& worker, int processor, const std::vector<int>& onto) {
    // A thread whose mask leaves out the processor it is on is moved at once,
    // whether it runs or waits there; it is then freed where it has landed.
    std::vector<int> away = onto;
    if (away.empty()) {  // every processor has been seen busy: any other one
        std::copy_if(processors_.begin(), processors_.end(), std::back_inserter(away),
                     [processor](int p) { return p != processor; });
    }
    if (!away.empty()) {
        KeepThreadOn(worker, away);
    }
    KeepThreadOn(worker, processors_);
}

WorkerPool::~WorkerPool() {
    stopping_.store(true, std::memory_order_release);
    wake_.fetch_add(1, std::memory_order_release);
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
    if (!callerProcessors_.empty()) {
        KeepThisThreadOn(callerProcessors_);
    }
}

WorkerPool::Job WorkerPool::Post(int32_t chunkCount, const std::function<void(int32_t)>& chunk) {
    const Job job = posted_.load(std::memory_order_relaxed) + 1;
    Slot& slot = SlotOf(job);
    slot.chunkCount.store(chunkCount, std::memory_order_relaxed);
    slot.chunk.store(&chunk, std::memory_order_relaxed);
    slot.unfinished.store(chunkCount, std::memory_order_relaxed);
    posted_.store(job, std::memory_order_release);
    if (!workers_.empty()) {
        wake_.fetch_add(1, std::memory_order_release);
        wake_.notify_all();
    }
    return job;
}

bool WorkerPool::RunOne() {
    Job job = 0;
    int32_t chunk = 0;
    if (!Claim(job, chunk)) {
        return false;
    }
    RunChunk(job, chunk, nullptr);
    return true;
}

bool WorkerPool::Finished(Job job) const {
    return SlotOf(job).unfinished.load(std::memory_order_acquire) == 0;
}

void WorkerPool::Wait(Job job) {
    while (!Finished(job)) {
        if (RunOne()) {
            continue;
        }
        // Every chunk is taken: the job's last ones are in other hands. They
        // are few and short, so spin first, and sleep only if a worker seems
        // held up.
        constexpr int kSpins = 1 << 14;
        for (int spin = 0; spin < kSpins && !Finished(job); ++spin) {
            SpinPause();
        }
        const std::atomic<int32_t>& unfinished = SlotOf(job).unfinished;
        for (int32_t left = unfinished.load(std::memory_order_acquire); left != 0;
             left = unfinished.load(std::memory_order_acquire)) {
            unfinished.wait(left, std::memory_order_acquire);
        }
    }
}

void WorkerPool::Withdraw() {
    uint64_t claims = claims_.load(std::memory_order_acquire);
    for (;;) {
        const auto current = static_cast<Job>(claims >> 32);
        const auto untaken = static_cast<int32_t>(static_cast<uint32_t>(claims));
        if (untaken > 0) {
            if (claims_.compare_exchange_weak(claims, uint64_t{current} << 32,
                                              std::memory_order_acq_rel,
                                              std::memory_order_acquire)) {
                Done(current, untaken);
                claims = uint64_t{current} << 32;
            }
            continue;
        }
        if (posted_.load(std::memory_order_acquire) == current) {
            break;
        }
        // The next job, moved to with none of its chunks to take: whoever
        // moves the claims on to a job answers for its chunks, and no chunk
        // of it can have been taken before.
        const Job next = current + 1;
        const uint64_t moved = uint64_t{next} << 32;
        if (claims_.compare_exchange_weak(claims, moved, std::memory_order_acq_rel,
                                          std::memory_order_acquire)) {
            Done(next, SlotOf(next).chunkCount.load(std::memory_order_relaxed));
            claims = moved;
        }
    }
    for (const Slot& slot : slots_) {
        for (int32_t left = slot.unfinished.load(std::memory_order_acquire); left != 0;
             left = slot.unfinished.load(std::memory_order_acquire)) {
            slot.unfinished.wait(left, std::memory_order_acquire);
        }
    }
}

void WorkerPool::Run(int32_t chunkCount, const std::function<void(int32_t)>& chunk) {
    if (chunkCount > 0) {
        Wait(Post(chunkCount, chunk));
    }
}

bool WorkerPool::Claim(Job& job, int32_t& chunk) {
    uint64_t claims = claims_.load(std::memory_order_acquire);
    for (;;) {
        const auto current = static_cast<Job>(claims >> 32);
        const auto untaken = static_cast<uint32_t>(claims);
        if (untaken > 0) {
            if (claims_.compare_exchange_weak(claims, claims - 1, std::memory_order_acq_rel,
                                              std::memory_order_acquire)) {
                job = current;
                chunk = static_cast<int32_t>(untaken - 1);
                return true;
            }
            continue;
        }
        if (posted_.load(std::memory_order_acquire) == current) {
            return false;
        }
        // The next job is posted: its slot holds it until it is finished,
        // which it cannot be before its chunks are taken from here on.
        const Job next = current + 1;
        const uint64_t moved =
            (uint64_t{next} << 32) |
            static_cast<uint32_t>(SlotOf(next).chunkCount.load(std::memory_order_relaxed));
        if (claims_.compare_exchange_weak(claims, moved, std::memory_order_acq_rel,
                                          std::memory_order_acquire)) {
            claims = moved;
        }
    }
}

void WorkerPool::RunChunk(Job job, int32_t chunk, Holder* holder) {
    if (holder != nullptr) {
        holder->processor.store(CurrentProcessor(), std::memory_order_relaxed);
        holder->since.store(Now(), std::memory_order_relaxed);
    }
    (*SlotOf(job).chunk.load(std::memory_order_relaxed))(chunk);
    if (holder != nullptr) {
        holder->since.store(0, std::memory_order_relaxed);
    }
    Done(job, 1);
}

void WorkerPool::Done(Job job, int32_t chunks) {
    Slot& slot = SlotOf(job);
    if (slot.unfinished.fetch_sub(chunks, std::memory_order_acq_rel) == chunks) {
        slot.unfinished.notify_all();
    }
}

void WorkerPool::SetWakeHook(void (*hook)()) { wakeHook.store(hook, std::memory_order_release); }

void WorkerPool::WorkerLoop(size_t self) {
    Holder* const holder = holders_ ? &holders_[self] : nullptr;
    using Clock = std::chrono::steady_clock;
    uint32_t seen = 0;
    for (;;) {
        const Clock::time_point spinEnd = Clock::now() + kWorkerSpin;
        while (wake_.load(std::memory_order_acquire) == seen && Clock::now() < spinEnd) {
            SpinPause();
        }
        wake_.wait(seen, std::memory_order_acquire);
        // The wake count first, then the flag: the destructor raises the flag
        // before it moves the count on, so a worker that reads the moved
        // count sees the flag too. Read the other way round, a worker that
        // wakes late could find the flag still down, then take the
        // destructor's move for a new job's and wait for one forever.
        seen = wake_.load(std::memory_order_acquire);
        if (void (*hook)() = wakeHook.load(std::memory_order_acquire)) hook();
        if (stopping_.load(std::memory_order_acquire)) {
            return;
        }
        Job job = 0;
        int32_t chunk = 0;
        while (Claim(job, chunk)) {
            RunChunk(job, chunk, holder);
        }
    }
}

}  // namespace tavro::filament
