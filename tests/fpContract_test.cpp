#include <gtest/gtest.h>

// The gravity step's rounding is part of its results, so the build must not
// fuse a product and a sum into one rounding (-ffp-contract=off). These
// products-plus-sums give a different answer when fused; a compiler setting
// or an instruction set that contracts them fails here, not as drifting
// trajectories.

namespace
{
// volatile: the values must reach the arithmetic at run time, not be folded
// away by the compiler.
volatile double kOnePlusD = 1.0 + 0x1p-30;
volatile double kOneMinusD = 1.0 - 0x1p-30;
volatile float kOnePlusF = 1.0f + 0x1p-13f;
volatile float kOneMinusF = 1.0f - 0x1p-13f;
} // namespace

TEST(FloatingPoint, ProductsAndSumsAreRoundedApart)
{
    // (1 + e)(1 - e) = 1 - e^2 exactly; rounded on its own the product is 1,
    // so the sum is 0. Fused, the sum keeps -e^2.
    const double a = kOnePlusD, b = kOneMinusD;
    EXPECT_EQ(a * b - 1.0, 0.0);
    const float x = kOnePlusF, y = kOneMinusF;
    EXPECT_EQ(x * y - 1.0f, 0.0f);
    // The step's own shape: a sum of two products, each rounded.
    EXPECT_EQ(x * y + (-1.0f) * 1.0f, 0.0f);
}
