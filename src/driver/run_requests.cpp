#include "driver/run_requests.h"

namespace tavro::driver {

calculation::AdditionRequests AdditionRequestsOf(const CommandLine& line) {
    calculation::AdditionRequests requests;
    requests.targetK = line.targetK;
    requests.secondOpinion = line.secondOpinion;
    requests.formerPermittivity = line.formerPermittivity;
    std::optional<Leads> leads;
    if (line.leadLengthInches) leads = Leads{*line.leadLengthInches, line.leadDiameterInches};
    if (line.toroid || line.topCapacitancePf || line.tankCapacitanceNf) {
        requests.tuning = calculation::TuningRequest{
            Topload{line.toroid, line.topCapacitancePf.value_or(0)}, line.tankCapacitanceNf, leads};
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
        inSitu.leads = leads;
        requests.inSitu = inSitu;
    }
    return requests;
}

}  // namespace tavro::driver
