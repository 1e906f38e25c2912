/*
 * Keeps the per-shape behaviour of the primary as data: a constant table whose entries hold flags,
 * texts and function pointers. Small adapters give formulas with different parameter lists one
 * signature, each picking the inputs its formula needs. A caller finds an entry by coil type and
 * calls through its pointers, so adding a shape means adding an adapter and an entry, with no
 * switch to extend.
 */
#include "inductance/primary_shape.h"

#include <stdexcept>
#include <string>

#include "common/precision.h"
#include "inductance/cone.h"
#include "inductance/rosa_correction.h"
#include "inductance/solenoid.h"
#include "inductance/spiral.h"

namespace tavro::inductance {
namespace {

// The solenoid's formula reads the working diameter and height, which the
// sweep converts in place; the others read the entered copies.
float SolenoidLp(const CoilInputs& inputs, OutOfRangeArguments* outOfRange) {
    return SolenoidInductance(inputs.primaryInnerDiameter, inputs.primaryHeight,
                              inputs.primaryTurns, outOfRange);
}

// The blend of the spiral's formula and of the solenoid's at the mean
// diameter (Din + Dout) / 2 and the outer turn height.
float ConeLp(const CoilInputs& inputs, OutOfRangeArguments* outOfRange) {
    const float Lspiral = SpiralInductance(inputs.enteredInnerDiameter, inputs.enteredOuterDiameter,
                                           inputs.primaryTurns, inputs.primaryWireDiameter);
    const float meanDiameter =
        Store32((double{inputs.enteredInnerDiameter} + inputs.enteredOuterDiameter) / 2.0);
    // The cone's solenoid part goes through the range-checked formula, so a cone can report
    // out-of-range arguments too.
    const float Lsolenoid =
        SolenoidInductance(meanDiameter, inputs.enteredHeight, inputs.primaryTurns, outOfRange);
    return ConeInductance(inputs.enteredInnerDiameter, inputs.enteredOuterDiameter,
                          inputs.enteredHeight, Lspiral, Lsolenoid);
}

// The second parameter is unused but must stay, since the function has to match the type of
// `formulaLp`.
float SpiralLp(const CoilInputs& inputs, OutOfRangeArguments*) {
    return SpiralInductance(inputs.enteredInnerDiameter, inputs.enteredOuterDiameter,
                            inputs.primaryTurns, inputs.primaryWireDiameter);
}

// Height, turns and wire diameter must be positive: Rosa's correction divides by the turns and
// takes the logarithm of twice the pitch over the wire diameter.
double SolenoidCurrentSheetLp(const CoilInputs& entered) {
    return RosaSolenoidInductance(entered.enteredInnerDiameter, entered.enteredHeight,
                                  entered.primaryTurns, entered.primaryWireDiameter);
}

// The order here is the order PrimaryShapes() hands out, while lookups compare `coilType`, so
// position and number need not agree. Initializers must follow the field order of PrimaryShape.
// `formulaReadsWire` has to match what the adapter passes on: SolenoidLp passes no wire diameter,
// the other two do.
constexpr PrimaryShape kShapes[] = {
    {
        .coilType = kFlatSpiral,
        .name = "Flat spiral (pancake)",
        .keyword = "flat_spiral",
        .title = " Flat Spiral Primary Coil Geometry",
        .plotName = "flat spiral primary",
        .band = true,
        .climbs = false,
        .formulaLp = SpiralLp,
        .formulaReadsWire = true,
        .fitsAlong = WindingMisfit::Length::kRadialBand,
        .loopsLeadNote = "",
        .currentSheetLp = nullptr,
    },
    {
        .coilType = kInvertedCone,
        .name = "Inverted cone (saucer)",
        .keyword = "inverted_cone",
        .title = " Inverted Cone Primary Coil Geometry",
        .plotName = "inverted cone primary",
        .band = true,
        .climbs = true,
        .formulaLp = ConeLp,
        .formulaReadsWire = true,
        .fitsAlong = WindingMisfit::Length::kSlant,
        .loopsLeadNote = " The loops' tap leads: the cone formula's Lp reads 12 to 18 % high.",
        .currentSheetLp = nullptr,
    },
    {
        .coilType = kSolenoid,
        .name = "Solenoid",
        .keyword = "solenoid",
        .title = " Solenoidal Primary Coil Geometry",
        .plotName = "solenoidal primary",
        .band = false,
        .climbs = true,
        .formulaLp = SolenoidLp,
        .formulaReadsWire = false,
        .fitsAlong = WindingMisfit::Length::kHeight,
        .loopsLeadNote = "",
        .currentSheetLp = SolenoidCurrentSheetLp,
    },
};

}  // namespace

std::span<const PrimaryShape> PrimaryShapes() { return kShapes; }

// The pointer leads into the static table, so it stays valid for the whole run and must not be
// freed.
const PrimaryShape* FindPrimaryShape(int32_t coilType) {
    for (const PrimaryShape& shape : kShapes) {
        if (shape.coilType == coilType) return &shape;
    }
    return nullptr;
}

const PrimaryShape& PrimaryShapeOf(int32_t coilType) {
    if (const PrimaryShape* shape = FindPrimaryShape(coilType)) return *shape;
    throw std::logic_error("no primary shape has the number " + std::to_string(coilType));
}

// Builds a new string, because `keyword` is a view of constant text that cannot be edited in
// place.
std::string JsonShapeName(const PrimaryShape& shape) {
    std::string name(shape.keyword);
    for (char& c : name) {
        if (c == '_') c = ' ';
    }
    return name;
}

}  // namespace tavro::inductance
