#pragma once
// Self-inductance of a flat spiral ("pancake") primary.

namespace tavro::inductance {

// Inductance in microhenries of a flat spiral of inner and outer turn
// diameters, turns and wire diameter, all in inches. Works on the mean radius
// r = (Din + Dout) / 4 and the radial width c = (Dout - Din) / 2:
// - narrow winding (0.2 r > c): the logarithmic narrow-coil formula,
//   0.07353479 r N^2 (log10(8 r / c) - 0.21710812);
// - wide winding: Wheeler's flat-spiral formula r^2 N^2 / (8 r + 11 c).
// From 4 turns on, Rosa's correction for round wire of finite diameter is
// taken off: 0.0319 N r (A + B), with the wire term A = 2.3 log10(1.7 d / p)
// at the pitch p = c / N and the turns term B = 0.336 (1 - 2.5/N + 3.8/N^2).
// A and B are worked out for every N, so equal diameters (c = 0), reversed
// diameters, zero turns or a non-positive wire diameter give an infinite or
// NaN result even below 4 turns.
float SpiralInductance(float innerDiameterInches, float outerDiameterInches, float turns,
                       float wireDiameterInches);

}  // namespace tavro::inductance
