#pragma once
// What a primary of each shape is, in one place: its number and names, the
// dimensions it has (which decide the questions the dialogue asks, the
// dimensions its chain and loops take, where its tap lies and how the views
// name it), its formula Lp, the length its turns must fit along, and the
// second opinion's current-sheet Lp where it has one. Every module that
// treats the shapes differently reads this description; none tests the
// shape's number. docs/developing.md says how a shape is added.
//
// Every shape's winding is one chain from its inner, lower end: its radius
// grows evenly with the turns from the inner diameter to the outer, its
// height from 0 to its height. A shape without a band has its outer diameter
// equal to the inner; a flat one has height 0. The chain of straight pieces
// (filament::PlanPrimary), the coaxial loops (PrimaryLoops) and the tapped
// primary (TappedPrimary) are made from those three dimensions alone.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/coil_inputs.h"
#include "common/winding_fit.h"
#include "inductance/solenoid.h"

namespace tavro::inductance {

struct PrimaryShape {
    // Its number: the greeting's, the answers file's first line, the results'
    // and the JSON's `coil_type`.
    int32_t coilType;
    // Its name in the page's and the module's list of shapes; in lower case,
    // the greeting's words for it.
    std::string_view name;
    // The Python module's name of it; with its underscores as spaces, the
    // JSON view's `primary_shape`.
    std::string_view keyword;
    // The results' heading of its geometry, and the plot's name of it.
    std::string_view title;
    std::string_view plotName;

    // A band: the winding runs out from the inner diameter to an outer
    // diameter of its own, and the tap's place is told by the diameter there;
    // without one, the outer diameter is the inner, and the tap's place is
    // told by its height up the winding.
    bool band;
    // A height: the winding climbs (a solenoid's height, a cone's outer turn
    // height); a flat one lies at height 0.
    bool climbs;

    // Lp in microhenries by its formula (see PrimaryInductance).
    float (*formulaLp)(const CoilInputs& inputs, OutOfRangeArguments* outOfRange);
    // Its formula reads the wire's diameter: Lp is known, and checked, only
    // once the wire is given, and the formula needs a positive number of
    // turns; without, Lp is checked as soon as the turns are given.
    bool formulaReadsWire;
    // The length its turns, side by side, must fit in.
    WindingMisfit::Length fitsAlong;
    // When its formula is known to read off, the loops' tap leads the run's
    // answer and the tuning says why in this line; empty, the formula's tap leads.
    std::string_view loopsLeadNote;
    // The second opinion's current-sheet Lp with Rosa's corrections, in
    // microhenries, from the entered dimensions; nullptr where the shape is
    // not a single-layer solenoid of round wire.
    double (*currentSheetLp)(const CoilInputs& entered);
};

// Every shape, in the greeting's order.
std::span<const PrimaryShape> PrimaryShapes();

// The shape of a number, or nullptr when it names none.
const PrimaryShape* FindPrimaryShape(int32_t coilType);

// The shape of a number that names one (the dialogue lets no other through);
// std::logic_error for another.
const PrimaryShape& PrimaryShapeOf(int32_t coilType);

// Its name in the JSON view: the keyword with spaces ("flat spiral").
std::string JsonShapeName(const PrimaryShape& shape);

}  // namespace tavro::inductance
