#include "common/gauss_legendre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace tavro {
namespace {

// n nodes integrate x^k over [-1, 1] exactly for every k below 2n: 2 / (k + 1)
// for even k, 0 for odd; with falling, symmetric nodes inside (-1, 1).
TEST(GaussLegendre, EachRuleIntegratesEveryPowerBelowTwiceItsSize) {
    for (size_t n = 1; n <= 16; ++n) {
        std::vector<double> x(n), w(n);
        FillGaussLegendre(x, w);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_LT(std::fabs(x[i]), 1.0) << n;
            if (i > 0) {
                EXPECT_LT(x[i], x[i - 1]) << n;
            }
            EXPECT_NEAR(x[i], -x[n - 1 - i], 1e-15) << n;
            EXPECT_GT(w[i], 0.0) << n;
        }
        for (int k = 0; k < static_cast<int>(2 * n); ++k) {
            double sum = 0;
            for (size_t i = 0; i < n; ++i) sum += w[i] * std::pow(x[i], k);
            const double exact = k % 2 == 0 ? 2.0 / (k + 1) : 0.0;
            EXPECT_NEAR(sum, exact, 4e-15) << n << " nodes, x^" << k;
        }
    }
}

// The closed form to a few units in the last place (the weight takes the
// derivative at the node before Newton's last step).
TEST(GaussLegendre, ThreeNodesAreTheClosedForm) {
    const GaussLegendreRule<3> rule = GaussLegendre<3>();
    const double node = std::sqrt(0.6);
    const double expectedNodes[] = {node, 0.0, -node};
    const double expectedWeights[] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(rule.nodes[i], expectedNodes[i], 2e-16);
        EXPECT_NEAR(rule.weights[i], expectedWeights[i], 5e-16);
    }
}

}  // namespace
}  // namespace tavro
