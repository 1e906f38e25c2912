#pragma once
// The JSON's `firing` member (docs/results.schema.json): the circuit, the
// rows, the complete transfers, the bang and the burst with their waveforms,
// and the measured modes.

#include "common/firing_results.h"
#include "report/json_value.h"

namespace tavro::report {

Json FiringJson(const FiringResults& firing);

}  // namespace tavro::report
