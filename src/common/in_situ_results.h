#pragma once
// The resonator's capacitances in place: the topload and the secondary as
// they stand together above the ground, by the axisymmetric field model, and
// the secondary's resonance on their total.
//
// A capacitance here is twice the field's energy over the square of the top
// terminal's potential, 2 W / Vtop^2 = sum(q V) / Vtop^2 over every band of
// charge q at potential V: each charge counted by the share of the top
// potential it stands at. For the topload, all at Vtop, that is its charge
// over Vtop; for the winding, with its potential rising from 0 at the base,
// it is the lumped capacitance at the top terminal that stores the same
// energy, which is what sets the resonance with the winding's inductance.

#include <cstdint>

namespace tavro {

struct InSituCapacitance {
    double toploadPf = 0;           // the topload's share with the winding in place; 0 without one
    double secondaryPf = 0;         // the winding's share with the topload in place
    double secondaryAlonePf = 0;    // the winding's with no topload
    double totalPf = 0;             // toploadPf + secondaryPf
    double resonanceKilohertz = 0;  // 1 / (2 pi sqrt(Ls totalPf))
    // The convergence of the models: the finer model's panel count (the one
    // with the topload), the largest relative change of a capacitance at
    // the last doubling of the panels, and whether every model's change fell
    // below the tolerance before the panel limit.
    int32_t panels = 0;
    double change = 0;
    bool converged = false;
};

}  // namespace tavro
