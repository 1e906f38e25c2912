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
// worked out once and reused by every pass. A sweep's passes follow each
// other without a break: the next pass's chunks are handed out while the
// last ones of the pass before are still running, and each pass's total is
// formed on the calling thread in the secondary's order, as for one pass.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "filament/lane_path.h"
#include "filament/pair_sum_lanes.h"
#include "filament/segment_store.h"
#include "filament/winding_plan.h"
#include "filament/worker_pool.h"

namespace tavro::filament {

// What one pass of a sweep sums: the primary chain of `primary` and the
// secondary helix of `secondary`, heightCm high with `turns` turns, standing
// at positionCm.
struct PassToSum {
    WindingPlan primary;
    WindingPlan secondary;
    float heightCm;
    float turns;
    float positionCm;
};

class MutualInductanceKernel {
public:
    // threads counts the calling thread (1, or below: no worker thread; held
    // to kMaxThreads). Asked for a vector loop this processor does not run,
    // the kernel takes the portable loop. With processors given, each thread
    // is kept on one of them (see WorkerPool).
    explicit MutualInductanceKernel(int32_t threads, LanePath path = FastestLanePath(),
                                    std::span<const int> processors = {});
    ~MutualInductanceKernel();
    MutualInductanceKernel(const MutualInductanceKernel&) = delete;
    MutualInductanceKernel& operator=(const MutualInductanceKernel&) = delete;

    // M in microhenries for the primary chain in the store and the secondary
    // helix standing at positionCm, exactly as SumMutualInductanceLiteral.
    double Sum(const WindingPlan& primary, const SegmentStore& store, const WindingPlan& secondary,
               float heightCm, float turns, float positionCm);

    // M in microhenries for each of `passes` passes, as Sum gives it for the
    // pass with its primary chain built: nextPass() gives the passes in
    // order, ahead of their sums, and passDone(M) takes each pass's M in
    // order, both on the calling thread. If either throws, or the progress
    // hook does, no further chunk is begun, and the exception leaves once
    // the chunks begun on other threads are done.
    void SumPasses(int32_t passes, const std::function<PassToSum()>& nextPass,
                   const std::function<void(double M)>& passDone);

    // The last pass's sum over the primary for each secondary piece, in cm,
    // in the secondary's order.
    std::span<const double> InnerSums() const;

    // For a caller that shares a pass's pieces out to kernels of its own
    // (the web page's workers): the sums over the primary of the pieces of
    // lane blocks [blockBegin, blockEnd) of the pass Sum would sum, left in
    // InnerSums() at their places, on the calling thread alone. Each piece's
    // sum depends on that piece alone, so adding all of them in the
    // secondary's order, whichever kernel summed them, and taking
    // Microhenries of the total gives Sum's M bit for bit.
    void SumBlocks(const WindingPlan& primary, const SegmentStore& store,
                   const WindingPlan& secondary, float heightCm, float turns, float positionCm,
                   int32_t blockBegin, int32_t blockEnd);
    // The lane blocks of a secondary of this many pieces.
    static int32_t LaneBlocks(int32_t pieces);
    // M in uH of a pass whose pieces' sums add up to sumCm.
    static double Microhenries(double sumCm);

    // The memory a sum over a secondary of this many pieces holds, bytes: its
    // running angles with their cosines and sines, and one sum per piece. A
    // sweep whose passes overlap holds a second sum per piece besides, which
    // it does only up to 2^20 pieces (8 MiB).
    static int64_t SecondaryBytes(int32_t pieces);

    int32_t Threads() const { return pool_.Threads(); }
    LanePath ActivePath() const { return path_; }

    // Called on the calling thread between the chunks it works on, with the
    // fraction of the oldest unfinished pass's chunks done so far. It may
    // throw to stop the sum (Sum or SumPasses) between two chunks.
    void SetProgressHook(std::function<void(double passFraction)> hook);

private:
    struct AlignedDeleter {
        void operator()(double* p) const;
    };
    using Buffer = std::unique_ptr<double[], AlignedDeleter>;
    static Buffer Allocate(int64_t count);

    // What places the secondary helix in one pass.
    struct HelixPass {
        double radiusCm;
        double heightCm;
        double turns;
        double positionCm;
    };

    // The pieces of one lane block, on the stack of the thread that sums it.
    struct LaneBlock {
        alignas(64) double mx[kLaneBlock];
        alignas(64) double my[kLaneBlock];
        alignas(64) double mz[kLaneBlock];
        alignas(64) double dx[kLaneBlock];
        alignas(64) double dy[kLaneBlock];
        alignas(64) double dz[kLaneBlock];
    };

    struct alignas(64) DoneFlag {
        std::atomic<bool> done{false};
    };

    // One pass under way: what it sums, how it is cut into chunks, and its
    // total as far as it is formed.
    struct PassSlot {
        HelixPass helix;
        SegmentArrays primary;
        int32_t primaryCount = 0;
        int32_t blocks = 0;
        int32_t perChunk = 1;
        int32_t chunks = 0;
        // The primary chain, for the passes of SumPasses.
        std::unique_ptr<SegmentStore> store;
        // The pass's sums over the primary, one per secondary piece, padded to
        // whole lane blocks.
        int64_t laneCapacity = 0;
        Buffer inner;
        // Per chunk, whether it is done; each flag on a cache line of its
        // own, since neighbouring chunks finish on different threads.
        int32_t chunkCapacity = 0;
        std::unique_ptr<DoneFlag[]> chunkDone;
        std::function<void(int32_t)> chunk;  // the pool job's chunk
        WorkerPool::Job job = 0;
        // The total as far as it is formed, written by the calling thread
        // alone: kept off the cache lines the workers read for every chunk.
        alignas(64) double sum = 0.0;  // cm
        int32_t summed = 0;            // chunks added to the sum
    };

    // Whether the angle tables are those of `secondary`.
    bool AnglesFit(const WindingPlan& secondary) const;
    void PrepareAngles(const WindingPlan& secondary);
    // Points the slot at the pass and gives it room for the pass's sums; the
    // angle tables must be the secondary's.
    void SetUpPass(PassSlot& slot, const WindingPlan& primary, const SegmentStore& store,
                   const HelixPass& helix);
    // SetUpPass, then cuts the pass into chunks and hands them to the pool.
    void StartPass(PassSlot& slot, const WindingPlan& primary, const SegmentStore& store,
                   const HelixPass& helix);
    // Sums the pass's done chunks in order, as far as they go.
    void AddDone(PassSlot& slot);
    // Works on chunks (of this pass or the next) until the pass is done, and
    // returns its M in uH.
    double FinishPass(PassSlot& slot);
    void RunChunk(PassSlot& slot, int32_t c) const;
    // The sums over the primary of the pieces of lane blocks
    // [blockBegin, blockEnd), into the slot's sums at their places.
    void SumLaneBlocks(PassSlot& slot, int32_t blockBegin, int32_t blockEnd) const;
    // The pieces of lanes laneBegin .. laneBegin + kLaneBlock - 1: the pieces
    // of the helix up to its count, copies of its last piece after that.
    void PlaceBlock(const HelixPass& helix, int64_t laneBegin, LaneBlock& block) const;

    LanePath path_;
    LaneSumFunction sumLanes_;
    WorkerPool pool_;
    std::function<void(double)> progressHook_;

    // For points 1..count of the secondary: the running angle (the 32-bit
    // running sum, degrees), the angle as a fraction of a turn (angle / 360),
    // and its cosine and sine.
    int32_t angleCount_ = -1;
    float angleStep_ = 0;  // degrees
    int32_t angleCapacity_ = 0;
    std::unique_ptr<float[]> angles_;
    Buffer turnFractions_, cosines_, sines_;

    // The passes under way take turns in these; lastSlot_ is the slot of the
    // pass finished last.
    std::array<PassSlot, 2> slots_;
    // Set once memory has refused a second pass's buffers: passes then run
    // one after the other.
    bool overlapRefused_ = false;
    const PassSlot* lastSlot_ = nullptr;
};

}  // namespace tavro::filament
