#pragma once
// Everything one run computes, as plain values: what the first pass of the
// sweep finds, one row per elevation, the operating table and, when it is
// switched on, the toroid table, with the messages raised on the way. The
// report's fixed-column text is written from these values, and so can any
// other view of the results.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/coil_inputs.h"
#include "common/secondary_characteristics.h"

namespace tavro {

// One elevation of the sweep.
struct CouplingRow {
    float positionInches;  // secondary's bottom wire above the primary's; negative below
    double M;              // microhenries
    float K;               // M / sqrt(Lp Ls)
};

// A message the calculation raised: the solenoid formula's correction
// polynomial met an argument outside the range it is fitted on (0..1). The
// report writes it as a console record, " Illegal value for x:" and x.
struct RunMessage {
    // The first-pass step that raised it; the report shows it just before
    // that step's line.
    enum class Source { kPrimaryInductance, kSecondaryInductance };
    Source source;
    float x;  // the argument (may be NaN)
};

// What the first pass works out once; it stays fixed for the rest of the run.
struct FirstPassResults {
    // The answers as the first pass reads them: the lengths the sweep converts
    // after one round trip through centimetres, everything else as entered.
    CoilInputs dimensions;
    float Lp = 0;                     // microhenries
    float Ls = 0;                     // microhenries
    float primaryWireLengthCm = 0;    // the primary polygon
    float secondaryWireLengthCm = 0;  // the ideal secondary helix
    float primaryWireFeet = 0;
    float secondaryWireFeet = 0;
    SecondaryCharacteristics secondary;  // figure of merit, gauge, DC resistance, self-capacitance
};

inline constexpr size_t kOperatingColumns = 8;

// The operating characteristics, one column per added top capacitance.
struct OperatingTable {
    using Row = std::array<float, kOperatingColumns>;
    std::array<double, kOperatingColumns> Ctoroid{};  // picofarads added at the top terminal
    Row Fres{};                                       // kilohertz
    Row Cpri{};                                       // nanofarads
    Row Zpri{};                                       // ohms
    Row Zsec{};                                       // ohms
    Row Qsec{};
    Row Rac{};                // ohms
    Row Lambda{};             // feet, the free-space quarter wavelength; always worked out
    bool showLambda = false;  // the report shows Lambda (lambdaSwitch 1)
};

// One column of the operating table: the resonance with one capacitance added
// at the top terminal. Every field but the added capacitance is a 32-bit real.
struct OperatingColumn {
    double Ctoroid = 0;  // picofarads added at the top terminal
    float Ctot = 0;      // picofarads: the self-capacitance plus Ctoroid
    float Fres = 0;      // kilohertz
    float Cpri = 0;      // nanofarads: the primary capacitance that tunes the whole primary
    float Zpri = 0;      // ohms
    float Zsec = 0;      // ohms
    float Qsec = 0;
    float Rac = 0;     // ohms
    float Lambda = 0;  // feet, the free-space quarter wavelength
};

// The reference table of toroid capacitances.
struct ToroidTable {
    static constexpr size_t kCircles = 12;  // torus circle diameters 1 to 12 in
    static constexpr size_t kRows = 49;     // outside diameters 4, 6, ..., 100 in
    struct Row {
        float outsideDiameterInches;
        std::array<double, kCircles> picofarads;
    };
    std::array<double, kCircles> circleDiametersInches{};
    std::array<Row, kRows> rows{};
};

struct RunResults {
    float elevationStep =
        0;               // inches, as used: negated when the first elevation lies above the last
    int32_t passes = 0;  // as planned; 0 or less means no pass at all
    std::optional<FirstPassResults> firstPass;  // empty when the sweep made no pass
    std::vector<CouplingRow> rows;              // one per pass, in sweep order; empty when not kept
    // The answers after the sweep: the converted lengths as the last pass left
    // them (each pass's round trip may move them by a last bit), as the
    // operating table reads them. Equal to the answers when there was no pass.
    CoilInputs dimensionsAfterSweep;
    OperatingTable operating;
    std::optional<ToroidTable> toroid;  // when the table switch is on
    std::vector<RunMessage> messages;   // in the order raised
};

}  // namespace tavro
