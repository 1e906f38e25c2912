/*
 * Blends a spiral's and a solenoid's inductance by the cone's rise angle.
 */
#include "inductance/cone.h"

#include <cmath>

#include "common/precision.h"

namespace tavro::inductance {
namespace {

constexpr float kRightAngle = 1.5708f;  // radians, as the program holds it (not pi/2)

}  // namespace

float ConeInductance(float innerDiameterInches, float outerDiameterInches, float heightInches,
                     float Lspiral, float Lsolenoid) {
    const float innerRadius = Store32(double{innerDiameterInches} / 2.0);
    const double outerRadius = double{outerDiameterInches} / 2.0;
    // Equal diameters with a positive height divide to infinity; atan makes that pi/2, leaving the
    // spiral about 2e-6.
    const double rise = std::atan(double{heightInches} / (outerRadius - innerRadius));  // radians
    const double flatness = 1.0 - rise / kRightAngle;
    // Height 10 over a radial width of 10 gives 0.7854, so both weights are about 0.5.
    const float spiralWeight = Store32(flatness);
    const float solenoidWeight = Store32(1.0 - flatness);
    return Store32(double{Lspiral} * spiralWeight + double{Lsolenoid} * solenoidWeight);
}

}  // namespace tavro::inductance
