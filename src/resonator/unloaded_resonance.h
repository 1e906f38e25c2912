#pragma once
// The secondary's own resonant frequency with nothing at its top terminal:
// its inductance against its self-capacitance, f = 1 / (2 pi sqrt(L C)).

namespace tavro::resonator {

// Kilohertz for an inductance in microhenries and a capacitance in picofarads.
double UnloadedResonantFrequency(double inductanceMicrohenries, double capacitancePicofarads);

}  // namespace tavro::resonator
