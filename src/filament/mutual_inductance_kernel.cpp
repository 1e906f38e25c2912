#include "filament/mutual_inductance_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <thread>

#include "common/precision.h"
#include "filament/constants.h"
#include "filament/thread_count.h"

namespace tavro::filament {
namespace {

constexpr std::align_val_t kBufferAlignment{64};

// A vector loop only where the processor (or the WebAssembly build) has it.
MutualInductanceKernel::Path Available(MutualInductanceKernel::Path path) {
    return path == MutualInductanceKernel::FastestPath() ? path
                                                         : MutualInductanceKernel::Path::kPortable;
}

LaneSumFunction LaneSumFor(MutualInductanceKernel::Path path) {
#if defined(__x86_64__)
    if (path == MutualInductanceKernel::Path::kAvx2) {
        return &SumLanesAvx2;
    }
#endif
#if defined(__wasm_simd128__)
    if (path == MutualInductanceKernel::Path::kSimd128) {
        return &SumLanesSimd128;
    }
#endif
    (void)path;
    return &SumLanesPortable;
}

// Lane blocks for count pieces; lane numbers are 64-bit, so that a count near
// the 32-bit limit rounds up without overflow.
int32_t BlocksFor(int32_t count) {
    return static_cast<int32_t>((int64_t{count} + kLaneBlock - 1) / kLaneBlock);
}

// Lane blocks per chunk: small enough that every thread gets many chunks, so
// that the last ones even out the finishing times, and yet tens of thousands
// of pair terms each, so that taking one costs next to nothing.
int32_t BlocksPerChunk(int32_t blocks, int32_t primaryCount, int32_t threads) {
    constexpr int64_t kTermsPerChunk = 32768;
    constexpr int32_t kChunksPerThread = 32;
    const int64_t termsPerBlock = int64_t{kLaneBlock} * std::max(primaryCount, 1);
    const auto byWork = static_cast<int32_t>(std::max<int64_t>(1, kTermsPerChunk / termsPerBlock));
    const int32_t byCount = std::max(1, blocks / (threads * kChunksPerThread));
    return std::min(byWork, byCount);
}

}  // namespace

MutualInductanceKernel::Path MutualInductanceKernel::FastestPath() {
#if defined(__wasm_simd128__)
    return Path::kSimd128;
#endif
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        return Path::kAvx2;
    }
#endif
    return Path::kPortable;
}

MutualInductanceKernel::MutualInductanceKernel(int32_t threads, Path path,
                                               std::span<const int> processors)
    : path_(Available(path)),
      sumLanes_(LaneSumFor(path_)),
      pool_(std::clamp(threads, 1, kMaxThreads), processors) {}

MutualInductanceKernel::~MutualInductanceKernel() = default;

void MutualInductanceKernel::AlignedDeleter::operator()(double* p) const {
    ::operator delete[](p, kBufferAlignment);
}

MutualInductanceKernel::Buffer MutualInductanceKernel::Allocate(int64_t count) {
    const auto n = static_cast<std::size_t>(std::max<int64_t>(count, 1));
    auto* p = static_cast<double*>(::operator new[](n * sizeof(double), kBufferAlignment));
    std::fill(p, p + n, 0.0);
    return Buffer(p);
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
    return {inner_.get(), static_cast<std::size_t>(std::max(pieces_, 0))};
}

int32_t MutualInductanceKernel::LaneBlocks(int32_t pieces) {
    return BlocksFor(std::max(pieces, 0));
}

double MutualInductanceKernel::Microhenries(double sumCm) { return sumCm / kSumPerMicrohenry; }

void MutualInductanceKernel::SumBlocks(const WindingPlan& primary, const SegmentStore& store,
                                       const WindingPlan& secondary, float heightCm, float turns,
                                       float positionCm, int32_t blockBegin, int32_t blockEnd) {
    PrepareAngles(secondary);
    const int32_t blocks = BlocksFor(angleCount_);
    Reserve(angleCount_, 0);
    const int32_t primaryCount = std::clamp(primary.segmentCount, 0, kSegmentStoreCapacity);
    const HelixPass helix{secondary.startRadiusCm, heightCm, turns, positionCm};
    const SegmentArrays primaryArrays{
        store.mx.data(), store.my.data(), store.mz.data(),
        store.dx.data(), store.dy.data(), store.dz.data(),
    };
    LaneBlock block;
    for (int32_t b = std::max(blockBegin, 0); b < std::min(blockEnd, blocks); ++b) {
        const int64_t laneBegin = int64_t{b} * kLaneBlock;
        PlaceBlock(helix, laneBegin, block);
        const SegmentArrays lanes{block.mx, block.my, block.mz, block.dx, block.dy, block.dz};
        sumLanes_(primaryArrays, primaryCount, lanes, 0, kLaneBlock, inner_.get() + laneBegin);
    }
}

void MutualInductanceKernel::PrepareAngles(const WindingPlan& secondary) {
    const int32_t count = std::max(secondary.segmentCount, 0);
    if (count == angleCount_ && secondary.degreesPerSegment == angleStep_) {
        return;
    }
    if (count > angleCapacity_) {
        angles_ = std::make_unique<float[]>(static_cast<std::size_t>(count));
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
    pool_.Run((count + kAnglesPerChunk - 1) / kAnglesPerChunk, chunk, {}, {});
    angleCount_ = count;
    angleStep_ = secondary.degreesPerSegment;
}

void MutualInductanceKernel::Reserve(int32_t pieces, int32_t chunks) {
    const int64_t lanes = int64_t{BlocksFor(pieces)} * kLaneBlock;
    if (lanes > laneCapacity_) {
        inner_ = Allocate(lanes);
        laneCapacity_ = lanes;
    }
    if (chunks > chunkCapacity_) {
        chunkDone_ = std::make_unique<std::atomic<uint32_t>[]>(static_cast<std::size_t>(chunks));
        chunkCapacity_ = chunks;
        passNumber_ = 0;  // the new flags all read 0
    }
    pieces_ = pieces;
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
        static_cast<int32_t>(std::clamp<int64_t>(pieces_ - laneBegin, 0, kLaneBlock));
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

double MutualInductanceKernel::Sum(const WindingPlan& primary, const SegmentStore& store,
                                   const WindingPlan& secondary, float heightCm, float turns,
                                   float positionCm) {
    PrepareAngles(secondary);
    const int32_t pieces = angleCount_;
    const int32_t blocks = BlocksFor(pieces);
    const int32_t primaryCount = std::clamp(primary.segmentCount, 0, kSegmentStoreCapacity);
    const int32_t perChunk = BlocksPerChunk(blocks, primaryCount, pool_.Threads());
    const int32_t chunks = (blocks + perChunk - 1) / perChunk;
    Reserve(pieces, chunks);
    if (++passNumber_ == 0) {
        // After 2^32 passes the numbers come round again: clear the flags.
        for (int32_t c = 0; c < chunkCapacity_; ++c) {
            chunkDone_[static_cast<std::size_t>(c)].store(0, std::memory_order_relaxed);
        }
        passNumber_ = 1;
    }
    const uint32_t pass = passNumber_;

    const HelixPass helix{secondary.startRadiusCm, heightCm, turns, positionCm};
    const SegmentArrays primaryArrays{
        store.mx.data(), store.my.data(), store.mz.data(),
        store.dx.data(), store.dy.data(), store.dz.data(),
    };
    double* const inner = inner_.get();

    // The pool hands chunks out from the last down; position chunks - 1 - c
    // for chunk c makes them cover the secondary from its start, so that the
    // pieces summed first are the first that the in-order total needs.
    const std::function<void(int32_t)> chunk = [&](int32_t c) {
        const int32_t position = chunks - 1 - c;
        const int32_t blockEnd = std::min(position * perChunk + perChunk, blocks);
        LaneBlock block;
        for (int32_t b = position * perChunk; b < blockEnd; ++b) {
            const int64_t laneBegin = int64_t{b} * kLaneBlock;
            PlaceBlock(helix, laneBegin, block);
            const SegmentArrays lanes{block.mx, block.my, block.mz, block.dx, block.dy, block.dz};
            sumLanes_(primaryArrays, primaryCount, lanes, 0, kLaneBlock, inner + laneBegin);
        }
        chunkDone_[static_cast<std::size_t>(position)].store(pass, std::memory_order_release);
    };

    // The total in the secondary's order, as the scalar sum forms it, added
    // up on the calling thread: between its own chunks as far as the chunks
    // are done, and at the end, waiting for each, for the rest.
    double sum = 0.0;    // cm
    int32_t summed = 0;  // chunks added to the sum
    const auto addChunk = [&] {
        const int64_t laneBegin = int64_t{summed} * perChunk * kLaneBlock;
        const int64_t laneEnd =
            std::min<int64_t>(laneBegin + int64_t{perChunk} * kLaneBlock, pieces);
        for (int64_t j = laneBegin; j < laneEnd; ++j) {
            sum = sum + inner[j];
        }
        ++summed;
    };
    const auto isDone = [&](int32_t position) {
        return chunkDone_[static_cast<std::size_t>(position)].load(std::memory_order_acquire) ==
               pass;
    };
    const std::function<void(int32_t)> afterOwnChunk = [&](int32_t c) {
        while (summed < chunks && isDone(summed)) {
            addChunk();
        }
        if (progressHook_) {
            progressHook_(static_cast<double>(chunks - c) / chunks);
        }
    };
    const std::function<void()> addRest = [&] {
        while (summed < chunks) {
            for (int spin = 0; !isDone(summed); ++spin) {
                if (spin < 4096) {
                    SpinPause();
                } else {
                    std::this_thread::yield();
                }
            }
            addChunk();
        }
    };
    pool_.Run(chunks, chunk, afterOwnChunk, addRest);
    return sum / kSumPerMicrohenry;
}

}  // namespace tavro::filament
