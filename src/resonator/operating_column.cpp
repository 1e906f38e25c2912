// One column of the operating table, which the table and the tuning share.
#include <cmath>

#include "common/precision.h"
#include "common/units.h"
#include "resonator/operating_table.h"
#include "resonator/proximity.h"

namespace tavro::resonator {
namespace {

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

float AngularFrequency(float Fres) { return Store32(double{Fres} * kRadPerSecondPerKhz); }

}  // namespace

float PrimaryCapacitance(float Lp, float Fres) {
    // Found in microfarads, shown in nanofarads.
    const float omega = AngularFrequency(Fres);  // rad/s
    const float microfarads = Store32((1.0 / (double{Lp} * kHenriesPerMicrohenry)) * (1.0 / omega) *
                                      (1.0 / omega) * kMicrofaradsPerFarad);
    return Store32(kNanofaradsPerMicrofarad * double{microfarads});
}

double ResonantInductance(double capacitanceNf, float Fres) {
    const double omega = AngularFrequency(Fres);  // rad/s
    const double farads = capacitanceNf / kNanofaradsPerMicrofarad / kMicrofaradsPerFarad;
    return 1.0 / (omega * omega * farads) / kHenriesPerMicrohenry;
}

OperatingColumn ComputeOperatingColumn(const OperatingInputs& in, double CtoroidPf) {
    const double Ls = in.Ls;
    const double Lp = in.Lp;
    const SecondaryCharacteristics& secondary = in.secondary;
    OperatingColumn column;
    column.Ctoroid = CtoroidPf;
    column.Ctot = Store32(double{secondary.selfCapacitancePf} + CtoroidPf);  // picofarads
    column.Fres = Store32(1.0 / (std::sqrt(Ls * column.Ctot * kHenryFaradPerMicroPico) * kTwoPi32) /
                          kHzPerKhz);
    column.Cpri = PrimaryCapacitance(in.Lp, column.Fres);
    // Ohms: sqrt of microhenries over microfarads.
    const float cpriMicrofarads = Store32(double{column.Cpri} / kNanofaradsPerMicrofarad);
    column.Zpri = Store32(std::sqrt(Lp / cpriMicrofarads));
    column.Zsec = Store32(std::sqrt(Ls / column.Ctot * kMicroPerPico));  // ohms

    const float pitch =
        Store32(double{in.secondaryHeightInches} / in.secondaryTurns);  // inches per turn
    const float hertz = Store32(double{column.Fres} * kHzPerKhz);
    column.Rac = AcResistance(secondary.dcResistanceOhms, hertz, secondary.gaugeDiameterInches,
                              in.secondaryHeightInches, in.secondaryDiameterInches,
                              in.secondaryWireDiameterInches, pitch);
    column.Qsec = Store32(double{column.Fres} * Ls * kTwoPiKiloMicro / column.Rac);
    // Free-space quarter wavelength at Fres, in feet.
    column.Lambda = Store32((kSpeedOfLight / (double{column.Fres} * kHzPerKhz)) * kInchesPerMetre /
                            kInchesPerFoot / kQuarter);
    return column;
}

}  // namespace tavro::resonator
