#include "driver/answer_checks.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "calculation/calculation.h"
#include "common/grouped_digits.h"
#include "common/precision.h"
#include "common/units.h"
#include "filament/elevation_sweep.h"
#include "filament/mutual_inductance_kernel.h"
#include "filament/winding_plan.h"
#include "inductance/primary_inductance.h"
#include "inductance/primary_shape.h"
#include "inductance/solenoid.h"
#include "inductance/spiral.h"

namespace tavro::driver {
namespace {

using Refusal = std::optional<std::string>;

constexpr double kLargestCount = 2147483647.0;

constexpr char kTooLarge[] = " That value is too large to compute with: enter a smaller value.";
constexpr char kZeroDiameter[] =
    " A diameter of 0 leaves the winding no circumference: enter a diameter other than 0.";
constexpr char kTooFine[] =
    " This diameter is too small to cut the winding into straight pieces: enter a larger"
    " diameter.";
constexpr char kSolenoidHeightUndefined[] =
    " With this height the solenoid's inductance is 0, negative or undefined: enter a positive"
    " height.";
constexpr char kOuterNotLarger[] =
    " The outer diameter must be larger than the inner diameter: enter a larger outer diameter.";
constexpr char kWindingUndefined[] =
    " With these diameters the winding's inductance is not positive: enter a larger outer"
    " diameter.";
constexpr char kConeSpiralTurns[] =
    " A cone or spiral primary needs a positive number of turns: enter a number above 0.";
constexpr char kZeroPrimaryTurns[] = " The primary needs turns: enter a number other than 0.";
constexpr char kTooManyPrimaryTurns[] =
    " The primary is cut into at most 8,190 pieces: enter fewer than 8,191 turns.";
// 50 pieces a turn, trunc(50 x turns) of them: one piece from 0.02 turns to
// below 0.04. Both bounds as 32-bit reals: 0.02 reads as 0.0199999996 (no
// piece at all), 0.04 as 0.0399999991 (still one piece); the next real,
// 0.040000003, is the first that gives two.
constexpr char kSinglePiece[] =
    " These turns make the primary a single piece, which cannot be modelled: enter fewer than"
    " 0.02 or at least 0.040000003 turns.";
constexpr char kPrimaryUndefined[] =
    " With these turns the primary inductance is 0 or undefined: enter another number of turns.";
constexpr char kWireGivesNoInductance[] =
    " With this wire the primary inductance is 0, negative or undefined: enter a thinner wire.";
constexpr char kConeHeightUndefined[] =
    " With this outer turn height the cone has no defined inductance: enter a height other"
    " than 0 (negative only with a negative mean diameter).";
constexpr char kWireNotPositive[] =
    " The wire diameter must be above 0: enter a positive diameter.";
constexpr char kSecondaryDiameterNotPositive[] =
    " The secondary diameter must be above 0: enter a positive diameter.";
constexpr char kSecondaryHeightNotPositive[] =
    " The secondary height must be above 0: enter a positive height.";
constexpr char kZeroSecondaryTurns[] = " The secondary needs turns: enter a number other than 0.";
constexpr char kTooManySecondaryPieces[] =
    " The secondary would have more than 2,147,483,647 pieces: enter fewer turns.";
constexpr char kSecondaryUndefined[] =
    " With this answer the secondary's results are 0 or undefined: enter another value.";
constexpr char kTooManyElevations[] =
    " With this step that is more elevations than can be counted: enter a last elevation"
    " nearer the first.";

float ToCm(float inches) { return InchesToCentimetres(inches); }
bool Usable(float x) { return std::isfinite(x) && x != 0.0f; }
// An inductance K can divide by: the secondary's is always positive once its
// diameter and height are, so Lp must be positive too.
bool Positive(float x) { return std::isfinite(x) && x > 0.0f; }

// The sweep's first pass on the answers so far. Before the primary's shape
// questions are done the entered copies are not yet taken; the answers stand
// in for them.
FirstPassResults FirstPass(const CoilInputs& in) {
    CoilInputs trial = in;
    trial.enteredInnerDiameter = in.primaryInnerDiameter;
    trial.enteredOuterDiameter = in.primaryOuterDiameter;
    trial.enteredHeight = in.primaryHeight;
    return calculation::ComputeFirstPass(trial);
}

// The first pass with `turns` secondary turns, for the questions asked before
// the secondary's turns are known.
FirstPassResults FirstPassWithSecondaryTurns(const CoilInputs& in, float turns) {
    CoilInputs trial = in;
    trial.secondaryTurns = turns;
    return FirstPass(trial);
}

Refusal CheckPrimaryTurns(const CoilInputs& in) {
    const bool readsWire = inductance::PrimaryShapeOf(in.coilType).formulaReadsWire;
    if (readsWire && !(in.primaryTurns > 0)) return kConeSpiralTurns;
    if (in.primaryTurns == 0) return kZeroPrimaryTurns;
    const filament::WindingPlan plan =
        filament::PlanPrimary(ToCm(in.primaryInnerDiameter), ToCm(in.primaryOuterDiameter),
                              ToCm(in.primaryHeight), in.primaryTurns);
    if (plan.segmentsPerTurn == 0) return kTooManyPrimaryTurns;
    if (plan.segmentCount == 1) return kSinglePiece;
    const FirstPassResults first = FirstPass(in);
    // The primary wire length is the polygon's: it must stay finite.
    if (!std::isfinite(first.primaryWireLengthCm)) return kTooLarge;
    if (!readsWire && !Positive(first.Lp)) return kPrimaryUndefined;
    return std::nullopt;
}

Refusal CheckSecondaryTurns(const CoilInputs& in) {
    if (in.secondaryTurns == 0) return kZeroSecondaryTurns;
    // The first pass plans the secondary from the answers in centimetres.
    const filament::WindingPlan plan =
        filament::PlanSecondary(ToCm(in.secondaryDiameter), in.secondaryTurns);
    if (!(std::fabs(double{in.secondaryTurns} * plan.segmentsPerTurn) < kLargestCount)) {
        return kTooManySecondaryPieces;
    }
    const FirstPassResults first = FirstPass(in);
    if (!Positive(first.Ls)) return kSecondaryUndefined;
    if (!Usable(first.secondaryWireFeet)) return kSecondaryUndefined;
    return std::nullopt;
}

Refusal CheckSecondaryWire(const CoilInputs& in) {
    if (!Usable(FirstPass(in).secondary.dcResistanceOhms)) return kSecondaryUndefined;
    return std::nullopt;
}

// The memory of this computer, bytes; 0 when the system does not say.
int64_t PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? int64_t{pages} * pageSize : 0;
}

std::string Gigabytes(int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

// Rows kept for the views grow with the number of elevations: a range whose
// rows need more memory than the computer has is refused with the figures,
// before the sweep, rather than failing when the views are made.
Refusal CheckLastElevation(const CoilInputs& in, float elevationStep, const KeptRows& kept) {
    const filament::ElevationPlan plan =
        filament::PlanElevations(in.firstElevation, in.lastElevation, elevationStep);
    if (!plan.countable) return kTooManyElevations;
    return KeptRowsMemoryRefusal(plan.passes, kept, PhysicalMemoryBytes());
}

// The double sum holds a few numbers for every secondary piece: a secondary
// that needs more memory than the computer has is refused with the figures,
// rather than failing once the results file is open.
Refusal CheckSecondaryMemory(const CoilInputs& in) {
    const filament::WindingPlan plan =
        filament::PlanSecondary(ToCm(in.secondaryDiameter), in.secondaryTurns);
    const int64_t needed = filament::MutualInductanceKernel::SecondaryBytes(plan.segmentCount);
    const int64_t available = PhysicalMemoryBytes();
    if (available == 0 || needed <= available) return std::nullopt;
    return " The secondary's " + GroupedDigits(plan.segmentCount) + " pieces would need " +
           Gigabytes(needed) + " of memory, more than this computer's " + Gigabytes(available) +
           ": enter fewer turns.";
}

}  // namespace

std::optional<std::string> KeptRowsMemoryRefusal(int32_t passes, const KeptRows& kept,
                                                 int64_t memoryBytes) {
    if (passes <= 0 || kept.BytesPerRow() == 0) return std::nullopt;
    const int64_t needed = int64_t{passes} * kept.BytesPerRow();
    if (memoryBytes == 0 || needed <= memoryBytes) return std::nullopt;
    return " The " + GroupedDigits(passes) + " elevations would need " + Gigabytes(needed) +
           " of memory for the views asked for, more than this computer's " +
           Gigabytes(memoryBytes) + ": enter a last elevation nearer the first.";
}

Refusal CheckAnswer(Question question, const CoilInputs& in, float elevationStep,
                    const KeptRows& kept) {
    switch (question) {
        case Question::kSolenoidDiameter:
            if (!std::isfinite(ToCm(in.primaryInnerDiameter))) return kTooLarge;
            if (in.primaryInnerDiameter == 0) return kZeroDiameter;
            if (!filament::PrimaryChordCanGrow(ToCm(in.primaryInnerDiameter))) return kTooFine;
            return std::nullopt;
        case Question::kSolenoidHeight: {
            if (!std::isfinite(ToCm(in.primaryHeight))) return kTooLarge;
            // One turn shows the sign of the inductance. The primary's turns
            // are not known yet, so its chain cannot be planned.
            CoilInputs oneTurn = in;
            oneTurn.primaryTurns = 1.0f;
            if (!Positive(
                    inductance::PrimaryInductance(calculation::FirstPassDimensions(oneTurn)))) {
                return kSolenoidHeightUndefined;
            }
            return std::nullopt;
        }
        case Question::kInnerDiameter:
            if (!std::isfinite(ToCm(in.primaryInnerDiameter))) return kTooLarge;
            return std::nullopt;
        case Question::kOuterDiameter:
            if (!std::isfinite(ToCm(in.primaryOuterDiameter))) return kTooLarge;
            if (in.primaryOuterDiameter == 0) return kZeroDiameter;
            if (!filament::PrimaryChordCanGrow(ToCm(in.primaryOuterDiameter))) return kTooFine;
            if (!(Store32(double{in.primaryOuterDiameter} / 2.0 -
                          double{in.primaryInnerDiameter} / 2.0) > 0)) {
                return kOuterNotLarger;
            }
            // Below 4 turns the spiral formula is its base inductance alone,
            // which grows as the square of the turns: one turn shows its sign.
            if (!Positive(inductance::SpiralInductance(in.primaryInnerDiameter,
                                                       in.primaryOuterDiameter, 1.0f, 1.0f))) {
                return kWindingUndefined;
            }
            return std::nullopt;
        case Question::kPrimaryTurns:
            return CheckPrimaryTurns(in);
        case Question::kOuterTurnHeight: {
            if (!std::isfinite(ToCm(in.primaryHeight))) return kTooLarge;
            const float meanDiameter =
                Store32((double{in.primaryInnerDiameter} + double{in.primaryOuterDiameter}) / 2.0);
            if (!std::isfinite(inductance::SolenoidInductance(meanDiameter, in.primaryHeight,
                                                              in.primaryTurns))) {
                return kConeHeightUndefined;
            }
            return std::nullopt;
        }
        case Question::kPrimaryWire:
            if (!inductance::PrimaryShapeOf(in.coilType).formulaReadsWire) return std::nullopt;
            if (!(in.primaryWireDiameter > 0)) return kWireNotPositive;
            if (!Positive(FirstPass(in).Lp)) return kWireGivesNoInductance;
            return std::nullopt;
        case Question::kSecondaryDiameter: {
            if (!std::isfinite(ToCm(in.secondaryDiameter))) return kTooLarge;
            if (!(in.secondaryDiameter > 0)) return kSecondaryDiameterNotPositive;
            if (filament::PlanSecondary(ToCm(in.secondaryDiameter), 1.0f).segmentsPerTurn == 0) {
                return kSecondaryUndefined;
            }
            return std::nullopt;
        }
        case Question::kSecondaryHeight: {
            if (!std::isfinite(ToCm(in.secondaryHeight))) return kTooLarge;
            if (!(in.secondaryHeight > 0)) return kSecondaryHeightNotPositive;
            const FirstPassResults first = FirstPassWithSecondaryTurns(in, 1.0f);
            if (!Positive(first.Ls) || !Positive(first.secondary.selfCapacitancePf)) {
                return kSecondaryUndefined;
            }
            return std::nullopt;
        }
        case Question::kSecondaryTurns:
            if (const Refusal refusal = CheckSecondaryTurns(in)) return refusal;
            return CheckSecondaryMemory(in);
        case Question::kSecondaryWire:
            return CheckSecondaryWire(in);
        case Question::kFirstElevation:
            if (!std::isfinite(ToCm(in.firstElevation))) return kTooLarge;
            return std::nullopt;
        case Question::kLastElevation:
            if (!std::isfinite(ToCm(in.lastElevation))) return kTooLarge;
            return CheckLastElevation(in, elevationStep, kept);
    }
    return std::nullopt;
}

}  // namespace tavro::driver
