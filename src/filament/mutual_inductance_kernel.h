#pragma once
// The double sum of Neumann's formula as the sweep runs it: the same terms,
// in the same order and with the same roundings as the scalar sum (each
// secondary piece's sum over the primary formed in primary index order, the
// total formed in secondary order), so M comes out bit for bit the same, but
// with the secondary pieces side by side in vector lanes and the pieces of
// one pass shared out over a pool of threads.
//
// One kernel serves a whole sweep: its threads and buffers are set up once.
// The running angles of the secondary and their cosines and sines depend
// only on the angle step and the count, not on the elevation, so they are
// worked out once and reused by every pass.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "filament/pair_sum_lanes.h"
#include "filament/segment_store.h"
#include "filament/winding_plan.h"
#include "filament/worker_pool.h"

namespace tavro::filament {

class MutualInductanceKernel {
public:
    enum class Path { kPortable, kAvx2 };
    // AVX2 when this processor has it, else the portable loop.
    static Path FastestPath();

    // threads counts the calling thread (1: no worker thread); below 1 means
    // one per hardware thread.
    explicit MutualInductanceKernel(int32_t threads, Path path = FastestPath());
    ~MutualInductanceKernel();
    MutualInductanceKernel(const MutualInductanceKernel&) = delete;
    MutualInductanceKernel& operator=(const MutualInductanceKernel&) = delete;

    // M in microhenries for the primary chain in the store and the secondary
    // helix standing at positionCm, exactly as SumMutualInductanceLiteral.
    double Sum(const WindingPlan& primary, const SegmentStore& store,
               const WindingPlan& secondary, float heightCm, float turns, float positionCm);

    // The last Sum's sum over the primary for each secondary piece, in cm, in
    // the secondary's order.
    std::span<const double> InnerSums() const;

    int32_t Threads() const { return pool_.Threads(); }
    Path ActivePath() const { return path_; }

    // Called on the calling thread between the chunks it works on, with the
    // fraction of the current pass's chunks taken so far.
    void SetProgressHook(std::function<void(double passFraction)> hook);

private:
    struct AlignedDeleter {
        void operator()(double* p) const;
    };
    using Buffer = std::unique_ptr<double[], AlignedDeleter>;
    static Buffer Allocate(int32_t count);

    // What places the secondary helix in one pass.
    struct HelixPass {
        double radiusCm;
        double heightCm;
        double turns;
        double positionCm;
    };

    void PrepareAngles(const WindingPlan& secondary);
    void ReserveLanes(int32_t count);
    // Writes the pieces of lanes [laneBegin, laneEnd): the pieces of the
    // helix up to its count, copies of its last piece after that.
    void PlacePieces(const HelixPass& helix, int32_t laneBegin, int32_t laneEnd);

    Path path_;
    LaneSumFunction sumLanes_;
    WorkerPool pool_;
    std::function<void(double)> progressHook_;

    // The secondary's running angles (degrees, widened from the 32-bit sum)
    // and their cosines and sines, for points 1..count.
    int32_t angleCount_ = -1;
    float angleStep_ = 0;  // degrees
    int32_t angleCapacity_ = 0;
    Buffer angles_, cosines_, sines_;

    // One pass's secondary pieces, padded to whole lane blocks, and the sums.
    int32_t laneCapacity_ = 0;
    int32_t pieces_ = 0;
    Buffer mx_, my_, mz_, dx_, dy_, dz_, inner_;
};

}  // namespace tavro::filament
