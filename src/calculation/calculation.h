#pragma once
// The calculation as one call: from the answers as entered and the run
// settings to every result of the run, with no console, file or command
// line. Rows are handed to an observer as each pass ends, so a report can be
// written while the sweep runs.

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "common/run_results.h"
#include "common/target_search.h"
#include "filament/elevation_sweep.h"
#include "filament/thread_count.h"
#include "resonator/operating_table.h"

namespace tavro::calculation {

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
    filament::ThreadSetting threads;             // for the double sum; count 0: the default
    std::ostream* progress = nullptr;            // the progress line of a long sweep; null: none
    filament::SweepObserver sweepObserver = {};  // told of the sweep's progress; may be empty
    // Whether the results hold every row; without, the rows go to the
    // observer alone, and memory does not grow with the number of passes.
    bool keepRows = true;
    std::ostream* warnings = nullptr;  // the note before a very long sweep; null: none
    filament::PassSum passSum = {};    // the passes' sums from outside the sweep; may be empty
};

// The whole calculation: sweep with its first pass, operating table, and the
// toroid table when the settings switch it on. `inputs` is not changed.
RunResults Calculate(const CoilInputs& inputs, const RunDefaults& settings,
                     const CalculationOptions& options = {}, RunObserver* observer = nullptr);

// The first pass's one-time work from the answers as entered, exactly as the
// sweep's first pass does it: dimensions through centimetres and back, wire
// lengths from the pass's geometry, Lp by shape, Ls, figure of merit, DC
// resistance, self-capacitance. The solenoid formula's range messages are
// appended to `messages` when it is given.
FirstPassResults ComputeFirstPass(const CoilInputs& inputs, const filament::PassGeometry& geometry,
                                  std::vector<RunMessage>* messages = nullptr);
// The same with the first pass's geometry planned from the answers.
FirstPassResults ComputeFirstPass(const CoilInputs& inputs,
                                  std::vector<RunMessage>* messages = nullptr);

// The answers as the first pass reads them: the lengths the sweep converts
// after one round trip through centimetres, everything else as entered.
CoilInputs FirstPassDimensions(const CoilInputs& inputs);

// The operating table's inputs from a run: its first pass's figures (zero
// without a pass) and its secondary as the sweep left it. No added
// capacitance, lambdaSwitch 0.
resonator::OperatingInputs OperatingInputsOf(const RunResults& results);

// Every crossing of `targetK` between neighbouring rows of a finished run,
// each found by new passes of the same exact sum on `threads`.
TargetSearch SearchTarget(float targetK, const RunResults& results,
                          const filament::ThreadSetting& threads);

}  // namespace tavro::calculation
