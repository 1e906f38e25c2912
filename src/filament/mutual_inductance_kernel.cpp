#include "filament/mutual_inductance_kernel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <new>
#include <optional>
#include <thread>

#include "common/precision.h"
#include "filament/constants.h"
#include "filament/primary_chain.h"
#include "filament/thread_count.h"

namespace tavro::filament {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::align_val_t kBufferAlignment{64};

// Lane blocks for count pieces; lane numbers are 64-bit, so that a count near
// the 32-bit limit rounds up without overflow.
int32_t BlocksFor(int32_t count) {
    return static_cast<int32_t>((int64_t{count} + kLaneBlock - 1) / kLaneBlock);
}

// A pass starts before the one under way is finished only while a second
// set of sums over the primary (8 bytes a piece) costs at most this many
// lanes; past it, a secondary of so many pieces sums its passes one after
// the other, and holds the memory of one.
constexpr int64_t kOverlapLanes = int64_t{1} << 20;

// Lane blocks per chunk: small enough that every thread gets many chunks, so
// that the last ones even out the finishing times, and yet about 130,000 pair
// terms each (some 50 us of summing with AVX-512, 100 us with AVX2), so that
// taking one, a step of a counter and a flag that every thread shares, costs
// next to nothing. Chunks of a quarter of that cost a 4-core run of the
// typical coil about 3 % of its time.
int32_t BlocksPerChunk(int32_t blocks, int32_t primaryCount, int32_t threads) {
    constexpr int64_t kTermsPerChunk = int64_t{1} << 17;
    constexpr int32_t kChunksPerThread = 32;
    const int64_t termsPerBlock = int64_t{kLaneBlock} * std::max(primaryCount, 1);
    const auto byWork = static_cast<int32_t>(std::max<int64_t>(1, kTermsPerChunk / termsPerBlock));
    const int32_t byCount = std::max(1, blocks / (threads * kChunksPerThread));
    return std::min(byWork, byCount);
}

}  // namespace

MutualInductanceKernel::MutualInductanceKernel(int32_t threads, LanePath path,
                                               std::span<const int> processors)
    : path_(LanePathAvailable(path) ? path : LanePath::kPortable),
      sumLanes_(LaneSumFor(path_)),
      pool_(std::clamp(threads, 1, kMaxThreads), processors) {
    for (PassSlot& slot : slots_) {
        slot.chunk = [this, &slot](int32_t c) { RunChunk(slot, c); };
    }
}

MutualInductanceKernel::~MutualInductanceKernel() = default;

void MutualInductanceKernel::AlignedDeleter::operator()(double* p) const {
    ::operator delete[](p, kBufferAlignment);
}

// Left unset: every entry is written before it is read, the tables' and the
// sums' by the threads that work them out, so that the pages are first
// touched by those threads, at once, rather than one after the other here.
MutualInductanceKernel::Buffer MutualInductanceKernel::Allocate(int64_t count) {
    const auto n = static_cast<std::size_t>(std::max<int64_t>(count, 1));
    return Buffer(static_cast<double*>(::operator new[](n * sizeof(double), kBufferAlignment)));
}

int64_t MutualInductanceKernel::SecondaryBytes(int32_t pieces) {
    const int32_t count = std::max(pieces, 0);
    const int64_t lanes = int64_t{BlocksFor(count)} * kLaneBlock;
    return int64_t{count} * static_cast<int64_t>(sizeof(float) + 3 * sizeof(double)) +
           lanes * static_cast<int64_t>(sizeof(double));
}

void MutualInductanceKernel::SetProgressHook(std::function<void(double)> hook) {
    progressHook_ = std::move(hook);
}

std::span<const double> MutualInductanceKernel::InnerSums() const {
    if (lastSlot_ == nullptr) {
        return {};
    }
    return {lastSlot_->inner.get(), static_cast<std::size_t>(angleCount_)};
}

bool MutualInductanceKernel::AnglesFit(const WindingPlan& secondary) const {
    return std::max(secondary.segmentCount, 0) == angleCount_ &&
           secondary.degreesPerSegment == angleStep_;
}

int32_t MutualInductanceKernel::LaneBlocks(int32_t pieces) {
    return BlocksFor(std::max(pieces, 0));
}

double MutualInductanceKernel::Microhenries(double sumCm) { return sumCm / kSumPerMicrohenry; }

void MutualInductanceKernel::SumBlocks(const WindingPlan& primary, const SegmentStore& store,
                                       const WindingPlan& secondary, float heightCm, float turns,
                                       float positionCm, int32_t blockBegin, int32_t blockEnd) {
    PrepareAngles(secondary);
    PassSlot& slot = slots_[0];
    SetUpPass(slot, primary, store,
              HelixPass{secondary.startRadiusCm, heightCm, turns, positionCm});
    SumLaneBlocks(slot, std::max(blockBegin, 0), std::min(blockEnd, slot.blocks));
    lastSlot_ = &slot;
}

void MutualInductanceKernel::PrepareAngles(const WindingPlan& secondary) {
    if (AnglesFit(secondary)) {
        return;
    }
    const int32_t count = std::max(secondary.segmentCount, 0);
    if (count > angleCapacity_) {
        angles_.reset(new float[static_cast<std::size_t>(count)]);
        turnFractions_ = Allocate(count);
        cosines_ = Allocate(count);
        sines_ = Allocate(count);
        angleCapacity_ = count;
    }
    // The 32-bit running sum, exactly as the chain advances it, one step
    // after the other; the rest of each entry follows from its angle alone
    // and is shared out over the threads.
    float angle = 0;  // degrees
    for (int32_t j = 0; j < count; ++j) {
        angle = Store32(double{angle} + secondary.degreesPerSegment);
        angles_[static_cast<std::size_t>(j)] = angle;
    }
    constexpr int32_t kAnglesPerChunk = 2048;
    const std::function<void(int32_t)> chunk = [&](int32_t c) {
        const int32_t end = std::min(count, (c + 1) * kAnglesPerChunk);
        for (int32_t j = c * kAnglesPerChunk; j < end; ++j) {
            const auto k = static_cast<std::size_t>(j);
            const double degrees = angles_[k];
            const double radians = degrees * kRadiansPerDegree;
            turnFractions_[k] = degrees / double{kDegreesPerTurn};
            cosines_[k] = std::cos(radians);
            sines_[k] = std::sin(radians);
        }
    };
    pool_.Run((count + kAnglesPerChunk - 1) / kAnglesPerChunk, chunk);
    angleCount_ = count;
    angleStep_ = secondary.degreesPerSegment;
}

void MutualInductanceKernel::PlaceBlock(const HelixPass& helix, int64_t laneBegin,
                                        LaneBlock& block) const {
    const double radius = helix.radiusCm;
    const double height = helix.heightCm;
    const double turns = helix.turns;
    const double base = helix.positionCm;
    const double* const turnFractions = turnFractions_.get();
    const double* const cosines = cosines_.get();
    const double* const sines = sines_.get();

    // Point k of the helix is computed in the same arithmetic as the chain's
    // own steps, so that the pieces come out the same; point 0 is the start
    // on the +x axis at the position, and point k >= 1 takes its angle from
    // entry k - 1 of the tables.
    double previousX = radius;
    double previousY = 0.0;
    double previousZ = base;
    if (laneBegin > 0) {
        const auto a = static_cast<std::size_t>(laneBegin - 1);
        previousX = cosines[a] * radius;
        previousY = sines[a] * radius;
        previousZ = (turnFractions[a] * height) / turns + base;
    }
    const auto count =
        static_cast<int32_t>(std::clamp<int64_t>(angleCount_ - laneBegin, 0, kLaneBlock));
    for (int32_t lane = 0; lane < count; ++lane) {
        const auto a = static_cast<std::size_t>(laneBegin + lane);
        const double x = cosines[a] * radius;
        const double y = sines[a] * radius;
        const double z = (turnFractions[a] * height) / turns + base;
        block.mx[lane] = (previousX + x) * 0.5;
        block.my[lane] = (previousY + y) * 0.5;
        block.mz[lane] = (previousZ + z) * 0.5;
        block.dx[lane] = x - previousX;
        block.dy[lane] = y - previousY;
        block.dz[lane] = z - previousZ;
        previousX = x;
        previousY = y;
        previousZ = z;
    }
    // Lanes past the last piece repeat the block's first piece; their sums
    // are never used.
    for (int32_t lane = count; lane < kLaneBlock; ++lane) {
        block.mx[lane] = block.mx[0];
        block.my[lane] = block.my[0];
        block.mz[lane] = block.mz[0];
        block.dx[lane] = block.dx[0];
        block.dy[lane] = block.dy[0];
        block.dz[lane] = block.dz[0];
    }
}

void MutualInductanceKernel::SetUpPass(PassSlot& slot, const WindingPlan& primary,
                                       const SegmentStore& store, const HelixPass& helix) {
    slot.helix = helix;
    slot.primary = SegmentArrays{
        store.mx.data(), store.my.data(), store.mz.data(),
        store.dx.data(), store.dy.data(), store.dz.data(),
    };
    slot.primaryCount = std::clamp(primary.segmentCount, 0, kSegmentStoreCapacity);
    slot.blocks = BlocksFor(angleCount_);
    const int64_t lanes = int64_t{slot.blocks} * kLaneBlock;
    if (lanes > slot.laneCapacity) {
        slot.inner = Allocate(lanes);
        slot.laneCapacity = lanes;
    }
}

void MutualInductanceKernel::StartPass(PassSlot& slot, const WindingPlan& primary,
                                       const SegmentStore& store, const HelixPass& helix) {
    SetUpPass(slot, primary, store, helix);
    slot.perChunk = BlocksPerChunk(slot.blocks, slot.primaryCount, pool_.Threads());
    slot.chunks = (slot.blocks + slot.perChunk - 1) / slot.perChunk;
    if (slot.chunks > slot.chunkCapacity) {
        slot.chunkDone = std::make_unique<DoneFlag[]>(static_cast<std::size_t>(slot.chunks));
        slot.chunkCapacity = slot.chunks;
    }
    for (int32_t c = 0; c < slot.chunks; ++c) {
        slot.chunkDone[static_cast<std::size_t>(c)].done.store(false, std::memory_order_relaxed);
    }
    slot.sum = 0.0;
    slot.summed = 0;
    if (slot.chunks > 0) {
        slot.job = pool_.Post(slot.chunks, slot.chunk);
    }
}

void MutualInductanceKernel::SumLaneBlocks(PassSlot& slot, int32_t blockBegin,
                                           int32_t blockEnd) const {
    LaneBlock block;
    for (int32_t b = blockBegin; b < blockEnd; ++b) {
        const int64_t laneBegin = int64_t{b} * kLaneBlock;
        PlaceBlock(slot.helix, laneBegin, block);
        const SegmentArrays lanes{block.mx, block.my, block.mz, block.dx, block.dy, block.dz};
        sumLanes_(slot.primary, slot.primaryCount, lanes, 0, kLaneBlock,
                  slot.inner.get() + laneBegin);
    }
}

// The pool hands chunks out from the last down; position chunks - 1 - c for
// chunk c makes them cover the secondary from its start, so that the pieces
// summed first are the first that the in-order total needs.
void MutualInductanceKernel::RunChunk(PassSlot& slot, int32_t c) const {
    const int32_t position = slot.chunks - 1 - c;
    SumLaneBlocks(slot, position * slot.perChunk,
                  std::min(position * slot.perChunk + slot.perChunk, slot.blocks));
    slot.chunkDone[static_cast<std::size_t>(position)].done.store(true, std::memory_order_release);
}

// The total in the secondary's order, as the scalar sum forms it.
void MutualInductanceKernel::AddDone(PassSlot& slot) {
    const double* const inner = slot.inner.get();
    while (slot.summed < slot.chunks &&
           slot.chunkDone[static_cast<std::size_t>(slot.summed)].done.load(
               std::memory_order_acquire)) {
        const int64_t laneBegin = int64_t{slot.summed} * slot.perChunk * kLaneBlock;
        const int64_t laneEnd =
            std::min<int64_t>(laneBegin + int64_t{slot.perChunk} * kLaneBlock, angleCount_);
        for (int64_t j = laneBegin; j < laneEnd; ++j) {
            slot.sum = slot.sum + inner[j];
        }
        ++slot.summed;
    }
}

double MutualInductanceKernel::FinishPass(PassSlot& slot) {
    // Between its own chunks the calling thread adds up the chunks done so
    // far; with none left to take, it waits for the pass's last ones.
    // The hook hears of the pass's share only when it has grown: the chunk
    // just run may belong to the next pass, and the pass's start (share 0)
    // is told by the sweep itself.
    // A thread that holds a chunk for far longer than a chunk takes is kept
    // off its processor by other work (see WorkerPool::GiveWay): the chunk
    // the in-order total waits for is watched, whether or not this thread
    // has other chunks to run meanwhile.
    int32_t told = 0;
    int32_t awaited = -1;              // the chunk the total waited for at the last look
    Clock::time_point awaitedSince{};  // since when
    for (int spin = 0;; ++spin) {
        AddDone(slot);
        if (slot.summed == slot.chunks) {
            break;
        }
        const bool ran = pool_.RunOne();
        if (ran) {
            spin = 0;
            if (progressHook_) {
                AddDone(slot);
                if (slot.summed > told) {
                    told = slot.summed;
                    progressHook_(static_cast<double>(slot.summed) / slot.chunks);
                }
            }
        }
        if (pool_.Watched() && (ran || spin % 64 == 0)) {
            const Clock::time_point now = Clock::now();
            if (slot.summed != awaited) {
                awaited = slot.summed;
                awaitedSince = now;
            } else if (now - awaitedSince > WorkerPool::kHeldUp) {
                pool_.GiveWay();
                awaitedSince = now;
            }
        }
        if (ran) {
            continue;
        }
        if (spin < 4096) {
            SpinPause();
        } else {
            std::this_thread::yield();
        }
    }
    // Every chunk is done; the slot is free again once the threads that ran
    // the last ones have left them.
    if (slot.chunks > 0) {
        while (!pool_.Finished(slot.job)) {
            SpinPause();
        }
    }
    lastSlot_ = &slot;
    return slot.sum / kSumPerMicrohenry;
}

double MutualInductanceKernel::Sum(const WindingPlan& primary, const SegmentStore& store,
                                   const WindingPlan& secondary, float heightCm, float turns,
                                   float positionCm) {
    PrepareAngles(secondary);
    PassSlot& slot = slots_[0];
    StartPass(slot, primary, store,
              HelixPass{secondary.startRadiusCm, heightCm, turns, positionCm});
    try {
        return FinishPass(slot);
    } catch (...) {
        pool_.Withdraw();  // the progress hook stopped the pass
        throw;
    }
}

void MutualInductanceKernel::SumPasses(int32_t passes, const std::function<PassToSum()>& nextPass,
                                       const std::function<void(double M)>& passDone) {
    // The passes under way, oldest first, each in its own slot.
    std::array<PassSlot*, 2> underWay{};
    int32_t running = 0;
    int32_t started = 0;
    std::optional<PassToSum> ahead;  // planned, not yet started
    const auto startPasses = [&] {
        while (started < passes && running < 2) {
            if (!ahead) {
                ahead = nextPass();
            }
            if (!AnglesFit(ahead->secondary)) {
                if (running > 0) {
                    return;  // the passes under way still read the present tables
                }
                PrepareAngles(ahead->secondary);
            }
            const int64_t lanes = int64_t{BlocksFor(angleCount_)} * kLaneBlock;
            if (running > 0 && lanes > kOverlapLanes) {
                return;
            }
            if (running > 0 && overlapRefused_) {
                return;
            }
            PassSlot& slot = running == 0 || underWay[0] != &slots_[0] ? slots_[0] : slots_[1];
            try {
                if (!slot.store) {
                    slot.store.reset(new SegmentStore);  // left unset: the chain fills what is read
                }
                BuildPrimaryChain(ahead->primary, *slot.store);
                StartPass(slot, ahead->primary, *slot.store,
                          HelixPass{ahead->secondary.startRadiusCm, ahead->heightCm, ahead->turns,
                                    ahead->positionCm});
            } catch (const std::bad_alloc&) {
                // A second pass under way needs buffers of its own; when the
                // memory is not there, the passes go one after the other, in
                // the first pass's buffers, as they did before.
                if (running == 0) throw;
                overlapRefused_ = true;
                return;
            }
            underWay[static_cast<std::size_t>(running++)] = &slot;
            ahead.reset();
            ++started;
        }
    };
    try {
        startPasses();
        while (running > 0) {
            const double M = FinishPass(*underWay[0]);
            underWay[0] = underWay[1];
            --running;
            startPasses();
            passDone(M);
        }
    } catch (...) {
        // The passes under way are given up: their chunks in other hands
        // still read the slots.
        pool_.Withdraw();
        throw;
    }
}

}  // namespace tavro::filament
