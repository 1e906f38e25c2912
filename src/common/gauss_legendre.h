#pragma once
// Gauss-Legendre nodes and weights on [-1, 1]: n nodes integrate every
// polynomial of degree below 2n exactly. Each node is found by Newton's
// method on the Legendre polynomial P_n from Chebyshev's estimate
// cos(pi (i + 3/4) / (n + 1/2)), until a step falls under 1e-16; its weight
// is 2 / ((1 - x^2) P_n'(x)^2). The nodes come in falling order.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/units.h"

namespace tavro {

// Fills `nodes` and `weights`, both of the rule's size n.
inline void FillGaussLegendre(std::span<double> nodes, std::span<double> weights) {
    const size_t count = nodes.size();
    const double n = static_cast<double>(count);
    for (size_t i = 0; i < count; ++i) {
        double x = std::cos(kPi * (static_cast<double>(i) + 0.75) / (n + 0.5));
        double derivative = 0;
        for (int32_t step = 0; step < 100; ++step) {
            double p0 = 1.0;  // P_{j-1}
            double p1 = x;    // P_j
            for (size_t j = 1; j < count; ++j) {
                const double jd = static_cast<double>(j);
                const double p2 = ((2.0 * jd + 1.0) * x * p1 - jd * p0) / (jd + 1.0);
                p0 = p1;
                p1 = p2;
            }
            derivative = n * (x * p1 - p0) / (x * x - 1.0);
            const double dx = p1 / derivative;
            x -= dx;
            if (std::fabs(dx) < 1e-16) break;
        }
        nodes[i] = x;
        weights[i] = 2.0 / ((1.0 - x * x) * derivative * derivative);
    }
}

template <size_t N>
struct GaussLegendreRule {
    std::array<double, N> nodes{};
    std::array<double, N> weights{};
};

template <size_t N>
GaussLegendreRule<N> GaussLegendre() {
    GaussLegendreRule<N> rule;
    FillGaussLegendre(rule.nodes, rule.weights);
    return rule;
}

}  // namespace tavro
