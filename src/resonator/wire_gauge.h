#pragma once
// The wire gauge model: a geometric series, not a table. Each gauge number is
// 1.123 times thinner than the one before (American wire gauge steps), with
// the resistance per length growing by 1 / 0.793 per gauge.

#include <cstdint>

namespace tavro::resonator {

constexpr int32_t kThickestGauge = 1;
constexpr int32_t kThinnestGauge = 40;

// Diameter in inches of gauge n: 0.325 / 1.123^n (gauge 10 about a tenth of an
// inch, gauge 40 about three thousandths).
float GaugeDiameter(int32_t gauge);

// Ohms per 1000 ft of gauge n: 1000 x 0.0001 / 0.793^n (gauge 10 about 1.02).
float GaugeOhmsPer1000Ft(int32_t gauge);

// The gauge 1..40 whose diameter lies nearest a wire diameter in inches. Of
// two equally near gauges the lower number (the thicker wire) wins; a wire
// thicker than gauge 1 gives 1, one thinner than gauge 40 gives 40.
int32_t NearestGauge(float wireDiameterInches);

}  // namespace tavro::resonator
