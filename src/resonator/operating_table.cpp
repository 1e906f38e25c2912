#include "resonator/operating_table.h"

#include <cmath>
#include <cstddef>

#include "common/precision.h"
#include "common/units.h"
#include "resonator/proximity.h"

namespace tavro::resonator {
namespace {

using report::Break;
using report::Field;
using report::Text;

constexpr size_t kColumns = kOperatingColumns;
using Row = OperatingTable::Row;

constexpr float kHenryFaradPerMicroPico = 1e-18f;  // microhenries x picofarads -> H x F
constexpr float kHzPerKhz = 1000.0f;
constexpr float kRadPerSecondPerKhz = 6283.185f;  // 2 pi x 1000
constexpr float kHenriesPerMicrohenry = 1e-6f;
constexpr float kMicrofaradsPerFarad = 1e6f;
constexpr float kNanofaradsPerMicrofarad = 1000.0f;
constexpr float kMicroPerPico = 1e6f;             // sqrt(uH / pF) -> ohms
constexpr float kTwoPiKiloMicro = 0.0062831854f;  // 2 pi x 1000 x 1e-6: omega L from kHz and uH
constexpr float kSpeedOfLight = 3e8f;             // metres per second
constexpr float kInchesPerMetre = 39.36f;
constexpr float kQuarter = 4.0f;

constexpr report::Item kHeader[] = {
    Break(),
    Break(),
    Text(" Operating Characteristics"),
    Break(),
    Text(" Ctoroid is the added capacitance of the top terminal."),
    Break(),
    Text(" Fres is the resonant operating frequency in kilohertz."),
    Break(),
    Text(" Cpri is the required primary capacitance in nanofarads."),
    Break(),
    Text(" Zpri is the primary surge impedance in ohms."),
    Break(),
    Text(" Zsec is the secondary surge impedance in ohms."),
    Break(),
    Text(" Qsec is the secondary coil quality factor Q."),
    Break(),
    Text(" Rac is the secondary coil RF resistance in ohms."),
};

constexpr report::Item kLambdaExplanation[] = {
    Text(" Lambda is the secondary wire 1/4 wavelength"),
    Text(" in feet"),
};

// Every row: a label and eight fields. The first value of every row but Zsec
// ends in the same column; Zsec's label is one longer and its first field as
// wide as the others, so its values stand one column further right.
// clang-format off
constexpr report::Item kCtoroidRow[] = {
    Break(),      Text(" Ctoroid(pF)"), Field(6, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),  Field(8, 1),          Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr report::Item kFresRow[] = {
    Text(" Fres(kHz)"), Field(8, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),        Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr report::Item kCpriRow[] = {
    Text(" Cpri (nF)"), Field(8, 2), Field(8, 2), Field(8, 2), Field(8, 2),
    Field(8, 2),        Field(8, 2), Field(8, 2), Field(8, 2),
};
constexpr report::Item kZpriRow[] = {
    Text(" Zpri(ohms)"), Field(7, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),         Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr report::Item kZsecRow[] = {
    Text(" Zsec(ohms)"), Field(8, 0), Field(8, 0), Field(8, 0), Field(8, 0),
    Field(8, 0),         Field(8, 0), Field(8, 0), Field(8, 0),
};
constexpr report::Item kQsecRow[] = {
    Text(" Qsec     "), Field(8, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),        Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr report::Item kRacRow[] = {
    Text(" Rac (ohms)"), Field(7, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),         Field(8, 1), Field(8, 1), Field(8, 1),
};
constexpr report::Item kLambdaRow[] = {
    Text(" Lambda    "), Field(7, 1), Field(8, 1), Field(8, 1), Field(8, 1),
    Field(8, 1),         Field(8, 1), Field(8, 1), Field(8, 1),
};
// clang-format on

void WriteRow(report::Outputs& out, report::RecordLayout layout,
              const std::array<report::Value, kColumns>& values) {
    report::WriteBoth(out, layout, values);
}

void WriteRow(report::Outputs& out, report::RecordLayout layout, const Row& row) {
    std::array<report::Value, kColumns> values{};
    for (size_t i = 0; i < kColumns; ++i) values[i] = report::V32(row[i]);
    WriteRow(out, layout, values);
}

}  // namespace

OperatingTable ComputeOperatingTable(const OperatingInputs& in) {
    const double Ls = in.Ls;
    const double Lp = in.Lp;
    const SecondaryCharacteristics& secondary = in.secondary;
    OperatingTable table;
    table.showLambda = in.lambdaSwitch == 1;
    table.Ctoroid = in.Ctoroid;

    Row Ctot{};  // picofarads: self-capacitance plus the added capacitance
    for (size_t i = 0; i < kColumns; ++i) {
        Ctot[i] = Store32(double{secondary.selfCapacitancePf} + in.Ctoroid[i]);
    }

    Row& Fres = table.Fres;  // kilohertz
    for (size_t i = 0; i < kColumns; ++i) {
        Fres[i] =
            Store32(1.0 / (std::sqrt(Ls * Ctot[i] * kHenryFaradPerMicroPico) * kTwoPi) / kHzPerKhz);
    }

    // The primary capacitance that resonates with Lp at each Fres: found in
    // microfarads, shown in nanofarads.
    for (size_t i = 0; i < kColumns; ++i) {
        const float omega = Store32(double{Fres[i]} * kRadPerSecondPerKhz);  // rad/s
        const float microfarads = Store32((1.0 / (Lp * kHenriesPerMicrohenry)) * (1.0 / omega) *
                                          (1.0 / omega) * kMicrofaradsPerFarad);
        table.Cpri[i] = Store32(kNanofaradsPerMicrofarad * double{microfarads});
    }

    // Ohms: sqrt of microhenries over microfarads.
    for (size_t i = 0; i < kColumns; ++i) {
        const float cpriMicrofarads = Store32(double{table.Cpri[i]} / kNanofaradsPerMicrofarad);
        table.Zpri[i] = Store32(std::sqrt(Lp / cpriMicrofarads));
    }

    for (size_t i = 0; i < kColumns; ++i) {  // ohms
        table.Zsec[i] = Store32(std::sqrt(Ls / Ctot[i] * kMicroPerPico));
    }

    const float pitch =
        Store32(double{in.secondaryHeightInches} / in.secondaryTurns);  // inches per turn
    for (size_t i = 0; i < kColumns; ++i) {
        const float hertz = Store32(double{Fres[i]} * kHzPerKhz);
        table.Rac[i] =
            AcResistance(secondary.dcResistanceOhms, hertz, secondary.gaugeDiameterInches,
                         in.secondaryHeightInches, in.secondaryDiameterInches,
                         in.secondaryWireDiameterInches, pitch);
        table.Qsec[i] = Store32(double{Fres[i]} * Ls * kTwoPiKiloMicro / table.Rac[i]);
    }

    // Free-space quarter wavelength at Fres, in feet.
    for (size_t i = 0; i < kColumns; ++i) {
        table.Lambda[i] = Store32((kSpeedOfLight / (double{Fres[i]} * kHzPerKhz)) *
                                  kInchesPerMetre / kInchesPerFoot / kQuarter);
    }
    return table;
}

void WriteOperatingTable(report::Outputs& out, const OperatingTable& table) {
    report::WriteBoth(out, kHeader);
    if (table.showLambda) report::WriteBoth(out, kLambdaExplanation);
    std::array<report::Value, kColumns> added{};
    for (size_t i = 0; i < kColumns; ++i) added[i] = report::V64(table.Ctoroid[i]);
    WriteRow(out, kCtoroidRow, added);
    WriteRow(out, kFresRow, table.Fres);
    WriteRow(out, kCpriRow, table.Cpri);
    WriteRow(out, kZpriRow, table.Zpri);
    WriteRow(out, kZsecRow, table.Zsec);
    WriteRow(out, kQsecRow, table.Qsec);
    WriteRow(out, kRacRow, table.Rac);
    if (table.showLambda) WriteRow(out, kLambdaRow, table.Lambda);
}

}  // namespace tavro::resonator
