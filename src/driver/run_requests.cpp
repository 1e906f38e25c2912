#include "driver/run_requests.h"

namespace tavro::driver {

calculation::AdditionRequests AdditionRequestsOf(const CommandLine& line) {
    calculation::AdditionRequests requests;
    requests.targetK = line.targetK;
    requests.secondOpinion = line.secondOpinion;
    requests.formerPermittivity = line.formerPermittivity;
    if (line.toroid || line.topCapacitancePf || line.tankCapacitanceNf) {
        requests.tuning = calculation::TuningRequest{
            Topload{line.toroid, line.topCapacitancePf.value_or(0)}, line.tankCapacitanceNf};
    }
    if (line.inSitu) {
        InSituPlacement placement;
        placement.toroidHeightInches = line.toroidHeightInches.value_or(0.0f);
        placement.groundHeightInches = line.groundHeightInches.value_or(0.0f);
        placement.strikeRail = line.strikeRail;
        placement.quarterWave = line.quarterWave.value_or(false);
        calculation::InSituRequest inSitu;
        inSitu.toroid = line.toroid;
        inSitu.placement = placement;
        inSitu.tankNf = line.tankCapacitanceNf;
        requests.inSitu = inSitu;
    }
    return requests;
}

}  // namespace tavro::driver
