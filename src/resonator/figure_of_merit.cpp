/*
 * Divides and takes the root in double, then stores the result once.
 */
#include "resonator/figure_of_merit.h"

#include <cmath>

#include "common/precision.h"

namespace tavro::resonator {

float FigureOfMerit(float Ls, float Lp) { return Store32(std::sqrt(double{Ls} / Lp)); }

}  // namespace tavro::resonator
