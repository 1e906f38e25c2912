#pragma once

namespace tavro::resonator {

// sqrt(Ls / Lp), both in microhenries: the voltage step-up that energy
// transfer between the resonant circuits could give at best. Lp = 0 gives an
// infinite figure (0 / 0 a NaN).
float FigureOfMerit(float Ls, float Lp);

}  // namespace tavro::resonator
