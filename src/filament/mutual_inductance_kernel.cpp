#include "filament/mutual_inductance_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <thread>

#include "filament/constants.h"
#include "filament/precision.h"

namespace tavro::filament {
namespace {

constexpr std::align_val_t kBufferAlignment{64};

int32_t ResolveThreads(int32_t threads) {
    if (threads >= 1) {
        return threads;
    }
    return std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
}

LaneSumFunction LaneSumFor(MutualInductanceKernel::Path path) {
#if defined(__x86_64__)
    if (path == MutualInductanceKernel::Path::kAvx2) {
        return &SumLanesAvx2;
    }
#endif
    (void)path;
    return &SumLanesPortable;
}

int32_t RoundUpToBlock(int32_t count) {
    return (count + kLaneBlock - 1) / kLaneBlock * kLaneBlock;
}

// Lane blocks per chunk: small enough that every thread gets a good number of
// chunks (so the last ones even out the finishing times), large enough that a
// chunk is a few hundred thousand pair terms and taking it costs nothing.
int32_t BlocksPerChunk(int32_t blocks, int32_t primaryCount, int32_t threads) {
    constexpr int64_t kTermsPerChunk = 262144;
    constexpr int32_t kChunksPerThread = 16;
    const int64_t termsPerBlock = int64_t{kLaneBlock} * std::max(primaryCount, 1);
    const auto byWork = static_cast<int32_t>(std::max<int64_t>(1, kTermsPerChunk / termsPerBlock));
    const int32_t byCount = std::max(1, blocks / (threads * kChunksPerThread));
    return std::min(byWork, byCount);
}

}  // namespace

MutualInductanceKernel::Path MutualInductanceKernel::FastestPath() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        return Path::kAvx2;
    }
#endif
    return Path::kPortable;
}

MutualInductanceKernel::MutualInductanceKernel(int32_t threads, Path path)
    : path_(path), sumLanes_(LaneSumFor(path)), pool_(ResolveThreads(threads)) {}

MutualInductanceKernel::~MutualInductanceKernel() = default;

void MutualInductanceKernel::AlignedDeleter::operator()(double* p) const {
    ::operator delete[](p, kBufferAlignment);
}

MutualInductanceKernel::Buffer MutualInductanceKernel::Allocate(int32_t count) {
    const auto n = static_cast<std::size_t>(std::max(count, 1));
    auto* p = static_cast<double*>(::operator new[](n * sizeof(double), kBufferAlignment));
    std::fill(p, p + n, 0.0);
    return Buffer(p);
}

void MutualInductanceKernel::SetProgressHook(std::function<void(double)> hook) {
    progressHook_ = std::move(hook);
}

std::span<const double> MutualInductanceKernel::InnerSums() const {
    return {inner_.get(), static_cast<std::size_t>(pieces_)};
}

void MutualInductanceKernel::PrepareAngles(const WindingPlan& secondary) {
    const int32_t count = std::max(secondary.segmentCount, 0);
    if (count == angleCount_ && secondary.degreesPerSegment == angleStep_) {
        return;
    }
    if (count > angleCapacity_) {
        angles_ = Allocate(count);
        cosines_ = Allocate(count);
        sines_ = Allocate(count);
        angleCapacity_ = count;
    }
    // The 32-bit running sum, exactly as the chain advances it.
    float angle = 0;  // degrees
    for (int32_t j = 0; j < count; ++j) {
        angle = Store32(double{angle} + secondary.degreesPerSegment);
        const double radians = double{angle} * kRadiansPerDegree;
        angles_[static_cast<std::size_t>(j)] = angle;
        cosines_[static_cast<std::size_t>(j)] = std::cos(radians);
        sines_[static_cast<std::size_t>(j)] = std::sin(radians);
    }
    angleCount_ = count;
    angleStep_ = secondary.degreesPerSegment;
}

void MutualInductanceKernel::ReserveLanes(int32_t count) {
    const int32_t lanes = RoundUpToBlock(count);
    if (lanes > laneCapacity_) {
        for (Buffer* buffer : {&mx_, &my_, &mz_, &dx_, &dy_, &dz_, &inner_}) {
            *buffer = Allocate(lanes);
        }
        laneCapacity_ = lanes;
    }
    pieces_ = count;
}

void MutualInductanceKernel::PlacePieces(const HelixPass& helix, int32_t laneBegin,
                                         int32_t laneEnd) {
    // Point k of the helix (point 0 is the start on the +x axis), in the same
    // arithmetic as the chain's own steps, so that the pieces are the same.
    const auto point = [&](int32_t k, double& x, double& y, double& z) {
        if (k == 0) {
            x = helix.radiusCm;
            y = 0.0;
            z = helix.positionCm;
            return;
        }
        const auto a = static_cast<std::size_t>(k - 1);
        x = cosines_[a] * helix.radiusCm;
        y = sines_[a] * helix.radiusCm;
        z = ((angles_[a] / double{kDegreesPerTurn}) * helix.heightCm) / helix.turns +
            helix.positionCm;
    };
    const int32_t end = std::min(laneEnd, pieces_);
    if (laneBegin < end) {
        double previousX = 0.0;
        double previousY = 0.0;
        double previousZ = 0.0;
        point(laneBegin, previousX, previousY, previousZ);
        for (int32_t j = laneBegin; j < end; ++j) {
            double x = 0.0;
            double y = 0.0;
            double z = 0.0;
            point(j + 1, x, y, z);
            const auto k = static_cast<std::size_t>(j);
            mx_[k] = (previousX + x) * 0.5;
            my_[k] = (previousY + y) * 0.5;
            mz_[k] = (previousZ + z) * 0.5;
            dx_[k] = x - previousX;
            dy_[k] = y - previousY;
            dz_[k] = z - previousZ;
            previousX = x;
            previousY = y;
            previousZ = z;
        }
    }
    // Padding lanes after the last piece hold a copy of it; their sums are
    // never used.
    for (int32_t j = std::max(laneBegin, pieces_); j < laneEnd; ++j) {
        const auto k = static_cast<std::size_t>(j);
        const std::size_t last = pieces_ > 0 ? static_cast<std::size_t>(pieces_ - 1) : k;
        for (Buffer* buffer : {&mx_, &my_, &mz_, &dx_, &dy_, &dz_}) {
            (*buffer)[k] = (*buffer)[last];
        }
    }
}

double MutualInductanceKernel::Sum(const WindingPlan& primary, const SegmentStore& store,
                                   const WindingPlan& secondary, float heightCm, float turns,
                                   float positionCm) {
    PrepareAngles(secondary);
    ReserveLanes(angleCount_);
    const HelixPass helix{secondary.startRadiusCm, heightCm, turns, positionCm};

    const PrimaryArrays primaryArrays{
        store.mx.data(), store.my.data(), store.mz.data(),
        store.dx.data(), store.dy.data(), store.dz.data(),
        std::clamp(primary.segmentCount, 0, kSegmentStoreCapacity),
    };
    const SecondaryLanes lanes{mx_.get(), my_.get(), mz_.get(), dx_.get(), dy_.get(), dz_.get()};
    double* inner = inner_.get();

    const int32_t blocks = RoundUpToBlock(pieces_) / kLaneBlock;
    const int32_t perChunk = BlocksPerChunk(blocks, primaryArrays.count, pool_.Threads());
    const int32_t chunks = (blocks + perChunk - 1) / perChunk;
    const LaneSumFunction sumLanes = sumLanes_;
    const std::function<void(int32_t)> chunk = [&](int32_t c) {
        // Each chunk places its own secondary pieces, then sums them.
        const int32_t laneBegin = c * perChunk * kLaneBlock;
        const int32_t laneEnd = std::min(c * perChunk + perChunk, blocks) * kLaneBlock;
        PlacePieces(helix, laneBegin, laneEnd);
        sumLanes(primaryArrays, lanes, laneBegin, laneEnd, inner);
    };
    std::function<void(int32_t)> afterOwnChunk;
    if (progressHook_) {
        // Chunks go out from the last down, so chunk c leaves chunks - c taken.
        afterOwnChunk = [&](int32_t c) {
            progressHook_(static_cast<double>(chunks - c) / chunks);
        };
    }
    pool_.Run(chunks, chunk, afterOwnChunk);

    // The total in the secondary's order, as the scalar sum forms it.
    double sum = 0.0;  // cm
    for (int32_t j = 0; j < pieces_; ++j) {
        sum = sum + inner[j];
    }
    return sum / kSumPerMicrohenry;
}

}  // namespace tavro::filament
