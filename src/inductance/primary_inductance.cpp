/*
 * Looks up the coil type in the shape table and calls that entry's Lp formula through its function
 * pointer.
 */
#include "inductance/primary_inductance.h"

#include "inductance/primary_shape.h"

namespace tavro::inductance {

float PrimaryInductance(const CoilInputs& inputs, OutOfRangeArguments* outOfRange) {
    const PrimaryShape* shape = FindPrimaryShape(inputs.coilType);
    return shape != nullptr ? shape->formulaLp(inputs, outOfRange) : 0.0f;
}

}  // namespace tavro::inductance
