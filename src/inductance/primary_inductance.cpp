/*
 * Picks the inductance formula by coil type and feeds it the matching dimensions. Solenoid and
 * flat spiral each take one formula; the inverted cone runs both and blends their results, so a
 * change to either formula also moves the cone.
 */
#include "inductance/primary_inductance.h"

#include "common/precision.h"
#include "inductance/cone.h"
#include "inductance/solenoid.h"
#include "inductance/spiral.h"

namespace tavro::inductance {

float PrimaryInductance(const CoilInputs& inputs, OutOfRangeArguments* outOfRange) {
    switch (inputs.coilType) {
        case kSolenoid:
            return SolenoidInductance(inputs.primaryInnerDiameter, inputs.primaryHeight,
                                      inputs.primaryTurns, outOfRange);
        case kInvertedCone: {
            const float Lspiral =
                SpiralInductance(inputs.enteredInnerDiameter, inputs.enteredOuterDiameter,
                                 inputs.primaryTurns, inputs.primaryWireDiameter);
            // The sum is taken in double and the mean held as a float before the solenoid formula
            // sees it: 10 and 20 inches give 15.
            const float meanDiameter =
                Store32((double{inputs.enteredInnerDiameter} + inputs.enteredOuterDiameter) / 2.0);
            // Of the cone's steps, only this one can report out-of-range arguments.
            const float Lsolenoid = SolenoidInductance(meanDiameter, inputs.enteredHeight,
                                                       inputs.primaryTurns, outOfRange);
            return ConeInductance(inputs.enteredInnerDiameter, inputs.enteredOuterDiameter,
                                  inputs.enteredHeight, Lspiral, Lsolenoid);
        }
        case kFlatSpiral:
            return SpiralInductance(inputs.enteredInnerDiameter, inputs.enteredOuterDiameter,
                                    inputs.primaryTurns, inputs.primaryWireDiameter);
        default:
            return 0;  // the dialogue lets no other shape through
    }
}

}  // namespace tavro::inductance
