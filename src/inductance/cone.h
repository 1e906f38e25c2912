#pragma once
// Self-inductance of an inverted cone ("saucer") primary.

namespace tavro::inductance {

// Inductance in microhenries of an inverted cone, blended linearly by the rise
// angle theta = atan(H / (Rout - Rin)) of its surface: the flat spiral of the
// same diameters weighs 1 - theta / 1.5708, the solenoid of the mean diameter
// and height H weighs the rest. Lspiral and Lsolenoid are those two
// inductances, microhenries; the diameters and the outer turn height H are in
// inches. A flat cone gives the spiral's value; since 1.5708 is a little above
// a right angle, the solenoid's weight never quite reaches 1.
float ConeInductance(float innerDiameterInches, float outerDiameterInches, float heightInches,
                     float Lspiral, float Lsolenoid);

}  // namespace tavro::inductance
