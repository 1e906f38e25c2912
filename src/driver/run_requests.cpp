/*
 * Turns the parsed command line into the additions a run makes to its report. Tuning, the
 * resonator in place and the firing are each built only when an option calls for them, so a group
 * left empty means it was not asked for. One set of leads serves both the tuning and the in-place
 * request. Values pass through unchecked, with a default put in where a group needs a number that
 * was not given.
 */
#include "driver/run_requests.h"

namespace tavro::driver {

calculation::AdditionRequests AdditionRequestsOf(const CommandLine& line) {
    calculation::AdditionRequests requests;
    requests.targetK = line.targetK;
    requests.secondOpinion = line.secondOpinion;
    requests.formerPermittivity = line.formerPermittivity;
    std::optional<Leads> leads;
    // The length decides: a lead diameter given without a length makes no leads.
    if (line.leadLengthInches) leads = Leads{*line.leadLengthInches, line.leadDiameterInches};
    // Any one of the three starts the tuning. A tank capacitor alone gives a topload with no
    // toroid and 0 pF.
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
        placement.fieldElevationInches = line.fieldElevationInches;
        placement.formerWall = line.formerWall;
        // An explicit field elevation wins: the primary is placed by the run only when none was
        // given.
        if (line.primaryInField && !line.fieldElevationInches) {
            placement.primary = PrimaryPlacement::kByTheRun;
        }
        placement.ceilingHeightInches = line.ceilingHeightInches;
        placement.wallRadiusInches = line.wallRadiusInches;
        calculation::InSituRequest inSitu;
        inSitu.toroid = line.toroid;
        inSitu.placement = placement;
        inSitu.tankNf = line.tankCapacitanceNf;
        inSitu.leads = leads;
        inSitu.streamerLengthInches = line.streamerLengthInches;
        inSitu.measuredFresKilohertz = line.measuredFresKilohertz;
        requests.inSitu = inSitu;
    }
    // The fire elevation, the quench rule and the drive mode only refine a firing; given alone
    // they start none. The firing plot's name alone does, with the default gap resistance.
    const bool fires = line.gapOhms || line.tankKilovolts || line.drive ||
                       line.measuredModesKilohertz || line.plotFiringFile;
    if (fires) {
        calculation::FiringRequest firing;
        firing.gapOhms = line.gapOhms.value_or(calculation::kDefaultGapOhms);
        firing.tankKilovolts = line.tankKilovolts;
        firing.fireElevationInches = line.fireElevationInches;
        firing.quench = line.quench.value_or(QuenchRule::kFirstNotch);
        if (line.drive) {
            firing.drive = calculation::DriveRequest{line.drive->first, line.drive->second,
                                                     line.driveMode.value_or(DriveMode::kLower)};
        }
        if (line.measuredModesKilohertz) {
            firing.measuredLowerKilohertz = line.measuredModesKilohertz->first;
            firing.measuredUpperKilohertz = line.measuredModesKilohertz->second;
        }
        requests.firing = firing;
    }
    return requests;
}

}  // namespace tavro::driver
