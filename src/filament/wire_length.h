#pragma once
// The two wire lengths of the report.

namespace tavro::filament {

// Length of the ideal helix over the real number of turns, in cm:
// sqrt(c^2 + p^2) * turns with circumference c = 2 pi r and pitch
// p = height / turns, each stored as a 32-bit real. Zero turns give NaN
// (an infinite pitch times 0 turns).
float SecondaryWireLength(float radiusCm, float heightCm, float turns);

// (length / 2.54) / 12, in that order, as a 32-bit real.
float CentimetresToFeet(float lengthCm);

}  // namespace tavro::filament
