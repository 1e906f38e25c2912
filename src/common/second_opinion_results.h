#pragma once
// The second opinion beside the report's classic figures: Lp, M and K by
// coaxial loops and by the exact helix, Rosa's round-wire correction of the
// solenoids, the secondary's self-capacitance by Knight's formula, and the
// unloaded resonant frequency with each capacitance. Asked for with
// --second-opinion; it never changes the report itself.

#include <cstdint>
#include <optional>
#include <vector>

namespace tavro {

// One row of the sweep with the loops' M and K beside the report's.
struct CouplingCheck {
    float positionInches;
    double M;       // microhenries, the report's segment sum
    double MLoops;  // microhenries, coaxial loops
    float K;        // the report's
    double KLoops;  // MLoops / sqrt(LpLoops Ls)
    // microhenries, Neumann's integral along both helices; empty past the
    // helix's work budget
    std::optional<double> MHelix{};
    std::optional<double> KHelix{};  // MHelix / sqrt(LpHelix Ls)
};

// The exact helix's figures of the primary (empty past its work budget).
struct HelixLp {
    double dc;       // microhenries, the wire carrying an even (DC) current
    double surface;  // microhenries, the current on the wire's surface (RF)
};

// One self-capacitance with the secondary's unloaded resonance on it.
struct CapacitanceCheck {
    double picofarads;
    double unloadedKilohertz;  // with the report's Ls
};

// Why the exact helix could not be worked out, where it could not: the
// quadrature cannot resolve a near point so close to the curve.
enum class HelixProblem : int8_t {
    kNone,
    kWireTooThin,       // the primary's own field: no Lp, no rows
    kWindingsTooClose,  // at the row rows[helixRows], and no later row
};

struct SecondOpinion {
    float Lp = 0;                     // microhenries, the report's classic formula
    double LpLoops = 0;               // microhenries, coaxial loops
    float Ls = 0;                     // microhenries, the report's (used for K and the resonance)
    std::vector<CouplingCheck> rows;  // in sweep order
    CapacitanceCheck medhurst{};      // the report's self-capacitance
    CapacitanceCheck knightAir{};     // Knight's, air core
    double formerPermittivity = 1;    // relative permittivity of a solid former
    CapacitanceCheck knightFormer{};  // Knight's, on that former (equal to air at 1)

    std::optional<HelixLp> LpHelix;
    std::optional<double> LpRosa;  // microhenries, a solenoid primary by Rosa's correction
    double LsRosa = 0;             // microhenries, the wound secondary by Rosa's correction
    int32_t helixRows = 0;         // rows with the helix's M, the first ones of the sweep
    double helixWork = 0;          // kernel evaluations the helix's figures took
    HelixProblem helixProblem = HelixProblem::kNone;
};

// How far the report's value lies from the second opinion, in per cent:
// (report / second - 1) x 100.
inline double DifferencePerCent(double report, double second) {
    return (report / second - 1.0) * 100.0;
}

}  // namespace tavro
