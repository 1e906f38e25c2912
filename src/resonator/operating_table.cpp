#include "resonator/operating_table.h"

#include <cmath>
#include <cstddef>

#include "common/precision.h"
#include "common/units.h"
#include "resonator/proximity.h"

namespace tavro::resonator {
namespace {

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

std::array<double, kOperatingColumns> FillCtoroid(float maxTopCapacitance) {
    std::array<double, kOperatingColumns> ctoroid{};
    for (int32_t i = 2; i <= 8; ++i) {
        ctoroid[static_cast<size_t>(i - 1)] = (double(i - 1) * maxTopCapacitance) / 7.0;
    }
    return ctoroid;
}

}  // namespace tavro::resonator
