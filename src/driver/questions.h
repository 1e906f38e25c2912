#pragma once
// The dialogue's questions, written once: each answer's name, its label and
// unit, the shapes that ask it, its words at the console and its check, in
// the order the dialogue asks them; and the run settings it does not ask,
// whose built-in values are those of RunDefaults. The console dialogue, the
// web core's reading of a design and the page's form are all made from these
// tables.

#include <cstdint>

#include "common/coil_inputs.h"
#include "common/run_defaults.h"
#include "driver/answer_checks.h"
#include "inductance/primary_shape.h"
#include "report/record.h"

namespace tavro::driver {

// Which shapes ask a question, by the dimensions a shape has (see
// inductance::PrimaryShape): a new shape asks the questions of its
// dimensions with no change here.
using AskedOf = bool (*)(const inductance::PrimaryShape& shape);

namespace asked_of {

constexpr bool EveryShape(const inductance::PrimaryShape&) { return true; }
// The one diameter of a winding without a band, and its height.
constexpr bool WithoutBand(const inductance::PrimaryShape& shape) { return !shape.band; }
constexpr bool ClimbingWithoutBand(const inductance::PrimaryShape& shape) {
    return shape.climbs && !shape.band;
}
// The inner and outer diameters of a band, and the height of a band that climbs.
constexpr bool WithBand(const inductance::PrimaryShape& shape) { return shape.band; }
constexpr bool ClimbingWithBand(const inductance::PrimaryShape& shape) {
    return shape.climbs && shape.band;
}

}  // namespace asked_of

// The answers whose checks read one another. A check reads the answers of
// its own chain asked before it, and no answer of another chain: the
// primary's questions read the primary's dimensions, the secondary's the
// secondary's, the last elevation the first (and the elevation step). An
// answer that is refused or not yet given holds up the checks after it in
// its chain, never those of another.
enum class AnswerChain { kPrimary, kSecondary, kElevations };

// One question of the dialogue. An answer asked with different words for
// different shapes (a solenoid's diameter is a cone's inner diameter) has one
// question for each wording, under the same name.
struct AnswerQuestion {
    Question check;              // the check its answer gets
    const char* name;            // the answer's name: the page's field and the link's
    const char* label;           // the page's short label for it
    const char* unit;            // "inches" or "turns"
    AskedOf askedOf;             // whether a shape asks it
    float CoilInputs::*answer;   // where the answer goes
    report::RecordLayout words;  // the question as the console writes it
    AnswerChain chain;           // the answers its check reads
};

namespace question_words {

using report::Break;
using report::Item;
using report::Text;

inline constexpr Item kSolenoidDiameter[] = {Text(" Specify primary coil diameter in inches")};
inline constexpr Item kInnerDiameter[] = {Text(" Specify inner primary diameter in inches")};
inline constexpr Item kSolenoidHeight[] = {Text(" Specify primary coil height in inches")};
inline constexpr Item kOuterDiameter[] = {Text(" Specify outer primary diameter in inches")};
inline constexpr Item kPrimaryTurns[] = {Text(" Specify number of primary coil turns of wire")};
inline constexpr Item kOuterTurnHeight[] = {Text(" Specify outer turn height in inches")};
inline constexpr Item kPrimaryWire[] = {Text(" Specify primary coil wire diameter in inches")};
inline constexpr Item kSecondaryDiameter[] = {
    Text(" Specify diameter of solenoidal secondary coil"), Text(" in inches")};
inline constexpr Item kSecondaryHeight[] = {Text(" Specify secondary height in inches")};
inline constexpr Item kSecondaryTurns[] = {
    Text(" Specify number of turns of wire in secondary coil")};
inline constexpr Item kSecondaryWire[] = {Text(" Specify secondary coil wire diameter in inches")};
inline constexpr Item kFirstElevation[] = {
    Text(" Specify elevation in inches for first iteration "),  Break(),
    Text(" A negative value means the bottom wire of the"),     Break(),
    Text(" secondary is below the bottom wire of the primary"),
};
inline constexpr Item kLastElevation[] = {
    Text(" Specify elevation in inches for last iteration "),        Break(),
    Text(" A positive value means that the bottom wire of the"),     Break(),
    Text(" secondary is above the bottom wire of the primary coil"),
};

}  // namespace question_words

// Every question in the dialogue's order: the questions one shape asks, in
// this order, are its dialogue.
inline constexpr AnswerQuestion kQuestions[] = {
    {Question::kSolenoidDiameter, "primaryInnerDiameter", "Diameter to the wire's centre", "inches",
     asked_of::WithoutBand, &CoilInputs::primaryInnerDiameter, question_words::kSolenoidDiameter,
     AnswerChain::kPrimary},
    {Question::kSolenoidHeight, "primaryHeight", "Winding length", "inches",
     asked_of::ClimbingWithoutBand, &CoilInputs::primaryHeight, question_words::kSolenoidHeight,
     AnswerChain::kPrimary},
    {Question::kInnerDiameter, "primaryInnerDiameter", "Inner diameter to the wire's centre",
     "inches", asked_of::WithBand, &CoilInputs::primaryInnerDiameter,
     question_words::kInnerDiameter, AnswerChain::kPrimary},
    {Question::kOuterDiameter, "primaryOuterDiameter", "Outer diameter to the wire's centre",
     "inches", asked_of::WithBand, &CoilInputs::primaryOuterDiameter,
     question_words::kOuterDiameter, AnswerChain::kPrimary},
    {Question::kPrimaryTurns, "primaryTurns", "Turns", "turns", asked_of::EveryShape,
     &CoilInputs::primaryTurns, question_words::kPrimaryTurns, AnswerChain::kPrimary},
    {Question::kOuterTurnHeight, "primaryHeight", "Outer turn height", "inches",
     asked_of::ClimbingWithBand, &CoilInputs::primaryHeight, question_words::kOuterTurnHeight,
     AnswerChain::kPrimary},
    {Question::kPrimaryWire, "primaryWireDiameter", "Wire diameter", "inches", asked_of::EveryShape,
     &CoilInputs::primaryWireDiameter, question_words::kPrimaryWire, AnswerChain::kPrimary},
    {Question::kSecondaryDiameter, "secondaryDiameter", "Diameter to the wire's centre", "inches",
     asked_of::EveryShape, &CoilInputs::secondaryDiameter, question_words::kSecondaryDiameter,
     AnswerChain::kSecondary},
    {Question::kSecondaryHeight, "secondaryHeight", "Winding length", "inches",
     asked_of::EveryShape, &CoilInputs::secondaryHeight, question_words::kSecondaryHeight,
     AnswerChain::kSecondary},
    {Question::kSecondaryTurns, "secondaryTurns", "Turns", "turns", asked_of::EveryShape,
     &CoilInputs::secondaryTurns, question_words::kSecondaryTurns, AnswerChain::kSecondary},
    {Question::kSecondaryWire, "secondaryWireDiameter", "Wire diameter", "inches",
     asked_of::EveryShape, &CoilInputs::secondaryWireDiameter, question_words::kSecondaryWire,
     AnswerChain::kSecondary},
    {Question::kFirstElevation, "firstElevation", "First elevation", "inches", asked_of::EveryShape,
     &CoilInputs::firstElevation, question_words::kFirstElevation, AnswerChain::kElevations},
    {Question::kLastElevation, "lastElevation", "Last elevation", "inches", asked_of::EveryShape,
     &CoilInputs::lastElevation, question_words::kLastElevation, AnswerChain::kElevations},
};

// Whether the shape of the number `coilType` asks the question (no question
// for a number that names no shape).
inline bool Asks(const AnswerQuestion& question, int32_t coilType) {
    const inductance::PrimaryShape* shape = inductance::FindPrimaryShape(coilType);
    return shape != nullptr && question.askedOf(*shape);
}

// One of the run settings, in the defaults file's order. A setting is a real
// or a whole number: exactly one of `real` and `whole` is set.
struct Setting {
    const char* name;   // the page's field and the link's
    const char* label;  // the page's short label
    const char* unit;   // "" for a switch
    const char* hint;   // what it does, in the page's words
    float RunDefaults::*real;
    int32_t RunDefaults::*whole;
};

inline constexpr Setting kSettings[] = {
    {"elevationStep", "Elevation step", "inches",
     "Distance between successive elevations of the sweep", &RunDefaults::elevationStep, nullptr},
    {"maxTopCapacitance", "Largest top capacitance", "pF",
     "The largest of the eight added top-terminal capacitances of the operating table",
     &RunDefaults::maxTopCapacitance, nullptr},
    {"toroidTableSwitch", "Toroid table switch", "",
     "1: append the toroid capacitance table to the results file", nullptr,
     &RunDefaults::toroidTableSwitch},
    {"lambdaSwitch", "Lambda switch", "", "1: show the quarter-wavelength line and row", nullptr,
     &RunDefaults::lambdaSwitch},
};

}  // namespace tavro::driver
