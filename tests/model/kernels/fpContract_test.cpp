#include <gtest/gtest.h>

#include "pairPull.h"
#include "singleRounding.h"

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

namespace
{
// Two force sums carried side by side through three pulls, as the step
// carries them: GCC 12 at -O3 pairs such chains into one vector and, written
// with static_cast<float>, folds the roundings between the additions away.
__attribute__((noinline)) ForceSum AddThreePulls(ForceSum f, const double* px, const double* py)
{
    for (int t = 0; t < 3; ++t)
        f = {ToSingle(double(f.x) + px[t]), ToSingle(double(f.y) + py[t])};
    return f;
}

volatile double kFaintPull = 4e-8; // N: under half a float ulp of 1
} // namespace

TEST(FloatingPoint, EverySumIsRoundedToSingleOnItsOwn)
{
    // Rounded after every addition, 1 + 4e-8 is 1 each time; kept in double
    // across the three, the sum reaches 1 + 1.2e-7, which rounds up.
    const double pulls[3] = {kFaintPull, kFaintPull, kFaintPull};
    const ForceSum got = AddThreePulls({1.0f, 1.0f}, pulls, pulls);
    EXPECT_EQ(got.x, 1.0f);
    EXPECT_EQ(got.y, 1.0f);
    // The pair of sums the kernels carry rounds the same way.
    ForceSum viaPair{1.0f, 1.0f};
    for (double p : pulls)
        viaPair = AddPull(viaPair, p, p);
    EXPECT_EQ(viaPair.x, 1.0f);
    EXPECT_EQ(viaPair.y, 1.0f);
}
