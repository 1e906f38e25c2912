#pragma once
// The calculation as one call: from the answers as entered and the run
// settings to every result of the run, with no console or file. Rows are
// handed to an observer as each pass ends, so a report can be written while
// the sweep runs.

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <vector>

#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"

namespace tavro::driver {

// Told of the results as they are found, on the calling thread.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // The first pass's figures and the messages raised while finding them,
    // once its sum is done and before its row.
    virtual void FirstPass(const FirstPassResults& /*figures*/,
                           std::span<const RunMessage> /*messages*/) {}
    // Every pass's row, as the pass ends.
    virtual void Row(const CouplingRow& /*row*/) {}
};

struct CalculationOptions {
    int32_t threads = 1;  // for the double sum, the calling thread included; < 1: all cores
    std::ostream* progress = nullptr;  // the progress line of a long sweep; null: none
};

// The whole calculation: sweep with its first pass, operating table, and the
// toroid table when the settings switch it on. `inputs` is not changed.
RunResults Calculate(const CoilInputs& inputs, const RunDefaults& settings,
                     const CalculationOptions& options = {}, RunObserver* observer = nullptr);

// The first pass's one-time work from the answers as entered, exactly as the
// sweep's first pass does it: dimensions through centimetres and back, wire
// lengths, Lp by shape, Ls, figure of merit, DC resistance, self-capacitance.
// The solenoid formula's range messages are appended to `messages` when it is
// given.
FirstPassResults ComputeFirstPass(const CoilInputs& inputs,
                                  std::vector<RunMessage>* messages = nullptr);

// M and K at elevations of the caller's choosing, summed exactly as a pass of
// the sweep sums them (same chains, same order of terms, same roundings).
class CouplingProbe {
public:
    // `firstPass` supplies Lp and Ls for K; `threads` as for the sweep.
    CouplingProbe(const CoilInputs& inputs, const FirstPassResults& firstPass, int32_t threads = 1);
    ~CouplingProbe();
    CouplingProbe(const CouplingProbe&) = delete;
    CouplingProbe& operator=(const CouplingProbe&) = delete;

    // The row for the secondary at `positionInches`, with the coil dimensions
    // as pass `pass` (from 1) of the sweep converts them: at a row's own
    // position and pass number this gives that row bit for bit.
    CouplingRow At(float positionInches, int32_t pass = 1);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tavro::driver
