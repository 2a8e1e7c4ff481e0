#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kernels.h"
#include "mathPath.h"
#include "pairPull.h"
#include "singleRounding.h"
#include "support/lcgCloud.h"
#include "support/modelSupport.h"
#include "support/stepSettings.h"

namespace
{
constexpr double kG = 6.67e-11; // m^3 kg^-1 s^-2, written out as in the reference step

std::uint64_t Bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// One body and the partners whose pulls on it a kernel works out in one call.
struct Row
{
    const char* name;
    float xi, yi;               // m
    double miG;                 // m^3 s^-2
    std::vector<float> x, y, m; // m, m, kg
};

// Empty when path's kernel gives PairPullOf's bits for every partner of row,
// else where the first one differs.
std::string FirstKernelDifference(MathPath path, const Row& row)
{
    const std::size_t n = row.x.size();
    // Copies just as long as the row, so that a sanitizer build sees a
    // kernel reading past the end; one past the end of the pulls is poisoned,
    // so that a kernel writing beyond count shows in any build.
    const std::vector<float> x = row.x, y = row.y, m = row.m;
    std::vector<double> px(n + 1, 12345.0), py(n + 1, 12345.0);
    KernelsOf(path).pulls(row.xi, row.yi, row.miG, x.data(), y.data(), m.data(), n, px.data(),
                          py.data());
    if (px[n] != 12345.0 || py[n] != 12345.0)
        return "wrote past the end";
    for (std::size_t k = 0; k < n; ++k)
    {
        const PairPull want = PairPullOf(row.xi, row.yi, row.miG, row.x[k], row.y[k], row.m[k]);
        if (Bits(px[k]) != Bits(want.x) || Bits(py[k]) != Bits(want.y))
            return "partner " + std::to_string(k);
    }
    return {};
}

// The row's partners, repeated until there are count of them.
Row Repeated(Row row, std::size_t count)
{
    const std::size_t n = row.x.size();
    for (std::size_t k = n; k < count; ++k)
    {
        row.x.push_back(row.x[k % n]);
        row.y.push_back(row.y[k % n]);
        row.m.push_back(row.m[k % n]);
    }
    return row;
}
class PairPullKernel : public testsupport::OnEveryMathPath
{
};
} // namespace

INSTANTIATE_EVERY_MATH_PATH(PairPullKernel);

// The vector kernels take every mend lane by lane exactly as the scalar pull:
// coincident partners and pulls beyond the float range (-0.0 twice), the
// clamped quotient of (nearly) equal x, NaN angles, signed zeros of dx, and
// counts that leave every possible tail of every vector width.
TEST_P(PairPullKernel, GivesTheScalarBitsInEveryCorner)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double earthG = 5.98e24 * kG;
    const Row rows[] = {
        {"around the body",
         1e7f,
         -3e6f,
         earthG,
         {2e7f, -4e7f, 1e7f, 1e7f, 0.5f, -8e6f, 3e9f, 1.00001e7f},
         {-3e6f, 5e6f, 2e7f, -9e7f, -3e6f, -3.0000001e6f, 1e9f, -2.9e6f},
         {1e22f, 7.3e22f, 1e20f, 6e24f, 1.0f, 2e30f, 1e24f, 5e10f}},
        {"coincident and nearly so",
         1e7f,
         2e7f,
         earthG,
         {1e7f, 1e7f, 1.0000001e7f, 1e7f, 1e7f},
         {2e7f, 2.0000002e7f, 2e7f, 2e7f, 2e7f},
         {1e24f, 1e24f, 1e24f, -1e24f, 1e-30f}},
        {"equal x: the quotient past 1",
         5e6f,
         0.0f,
         earthG,
         {5e6f, 5e6f, 5e6f, 5e6f, 5e6f, 5e6f, 5e6f, 5e6f},
         {1e7f, 1.0000001e7f, 1.0000002e7f, 3e6f, -3.0000002e6f, 4.22e7f, -123456.7f, 98765432.0f},
         {1e24f, 1e24f, 1e24f, 1e24f, 1e24f, 1e24f, 1e24f, 1e24f}},
        {"signed zeros and tiny separations",
         0.0f,
         -0.0f,
         kG,
         {-0.0f, 0.0f, 1e-30f, -1e-30f, 1e-20f, 0.0f, 3e-39f},
         {1.0f, -1.0f, 0.0f, 0.0f, 1e-20f, 1e-23f, -3e-39f},
         {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
        {"pulls beyond the float range",
         0.0f,
         0.0f,
         2e30 * kG,
         {1.0f, 1e-10f, 1e10f, 1e19f, -3e5f},
         {0.0f, 1e-10f, 1e10f, 0.0f, 4e5f},
         {3e38f, 2e30f, 3e38f, 3e38f, 1e38f}},
        {"faint pulls",
         0.0f,
         0.0f,
         kG,
         {-7.74e16f, 3e17f, 2e18f, -1e19f},
         {-2.451e17f, 1e17f, -2e18f, 3e19f},
         {1.0f, 1.0f, 0.1f, 1.0f}},
        {"not finite",
         1e7f,
         1e7f,
         earthG,
         {nan, 1e7f, inf, -inf, 1e7f, 2e7f, 3e7f, inf},
         {1e7f, nan, 1e7f, 0.0f, inf, 1e7f, -1e7f, inf},
         {1e24f, 1e24f, 1e24f, 1e24f, 1e24f, nan, inf, 1e24f}},
        {"body not finite", nan, 1e7f, earthG, {1e7f, 2e7f}, {0.0f, 3e7f}, {1e24f, 1e24f}},
        {"body without a finite pull factor",
         0.0f,
         0.0f,
         double(inf),
         {1e7f, 2e7f, -1e7f},
         {0.0f, 3e7f, 1.0f},
         {1e24f, 0.0f, 1.0f}},
    };
    for (const Row& row : rows)
    {
        // Every count from none to a few full vectors plus every tail.
        for (std::size_t count = 0; count <= 3 * row.x.size() + 5; ++count)
        {
            Row r = Repeated(row, count);
            r.x.resize(count);
            r.y.resize(count);
            r.m.resize(count);
            EXPECT_EQ(FirstKernelDifference(GetParam(), r), "")
                << row.name << ", " << count << " partners";
        }
    }
}

// Many partners at every scale of distance and mass, far beyond what the
// table above lists.
TEST_P(PairPullKernel, GivesTheScalarBitsOverAWideCloud)
{
    testsupport::Lcg lcg(2024);
    for (int body = 0; body < 20; ++body)
    {
        Row row{"cloud", 0, 0, 0, {}, {}, {}};
        const float scale = std::ldexp(1.0f, -60 + 6 * body); // m, 2^-60 ... 2^54
        row.xi = scale * lcg.NextSigned();
        row.yi = scale * lcg.NextSigned();
        row.miG = double(std::ldexp(1.0f, 4 * body)) * kG;
        for (int k = 0; k < 5003; ++k)
        {
            // Mostly near the body's own scale, some far off it, some on its x.
            const float partnerScale = std::ldexp(scale, int(lcg.Next() * 40.0f) - 20);
            row.x.push_back(k % 17 == 0 ? row.xi : partnerScale * lcg.NextSigned());
            row.y.push_back(partnerScale * lcg.NextSigned());
            row.m.push_back(std::ldexp(1.0f + lcg.Next(), int(lcg.Next() * 120.0f) - 20));
        }
        EXPECT_EQ(FirstKernelDifference(GetParam(), row), "") << "scale " << scale;
    }
}

// The sums in order, as the step adds them: each pull widened sum plus pull
// in double, rounded back to float.
ForceSum AddInOrder(ForceSum f, const std::vector<double>& x, const std::vector<double>& y,
                    std::size_t count)
{
    for (std::size_t t = 0; t < count; ++t)
    {
        f.x = ToSingle(double(f.x) + x[t]);
        f.y = ToSingle(double(f.y) + y[t]);
    }
    return f;
}

// Each path's sum kernel adds its pulls in order, alone and with another
// body's pulls beside, over counts that end in every part of a chunk; with
// stopAtMinusZero it stops right after the first partner that leaves a sum
// at -0 (here the first one, whose faint pull underflows in x).
TEST_P(PairPullKernel, SumKernelAddsThePullsInOrder)
{
    testsupport::Lcg lcg(77);
    Row row{"cloud", 3e6f, -1e6f, 6e24 * kG, {}, {}, {}};
    std::vector<double> otherX, otherY;
    for (int k = 0; k < 300; ++k)
    {
        row.x.push_back(2e7f * lcg.NextSigned());
        row.y.push_back(2e7f * lcg.NextSigned());
        row.m.push_back(1e22f * (1.0f + lcg.Next()));
    }
    // Up to far more pulls beside than the kernel's own.
    for (int k = 0; k < 1000; ++k)
    {
        otherX.push_back(1e10 * double(lcg.NextSigned()));
        otherY.push_back(1e10 * double(lcg.NextSigned()));
    }
    std::vector<double> pullX(row.x.size()), pullY(row.x.size());
    KernelsOf(MathPath::Purec)
        .pulls(row.xi, row.yi, row.miG, row.x.data(), row.y.data(), row.m.data(), row.x.size(),
               pullX.data(), pullY.data());
    const PullsSumKernel kernel = KernelsOf(GetParam()).sums;
    const ForceSum start{1.5e3f, -2.5e3f};
    for (std::size_t count : {0, 1, 3, 7, 31, 32, 33, 64, 95, 129, 300})
    {
        const ForceSum want = AddInOrder(start, pullX, pullY, count);
        for (std::size_t others : {std::size_t(0), count / 2, 3 * count + 100})
        {
            OtherPulls other{otherX.data(), otherY.data(), others, {-7.0f, 9.0f}};
            const ForceSum wantOther = AddInOrder(other.sum, otherX, otherY, other.count);
            const PullsAdded got = kernel(row.xi, row.yi, row.miG, row.x.data(), row.y.data(),
                                          row.m.data(), count, start, true, &other);
            EXPECT_EQ(got.count, count) << count << " partners, " << others << " beside";
            EXPECT_EQ(testsupport::Bits(got.sum.x), testsupport::Bits(want.x))
                << count << " partners, " << others;
            EXPECT_EQ(testsupport::Bits(got.sum.y), testsupport::Bits(want.y))
                << count << " partners, " << others;
            EXPECT_EQ(testsupport::Bits(other.sum.x), testsupport::Bits(wantOther.x))
                << count << " partners, " << others;
            EXPECT_EQ(testsupport::Bits(other.sum.y), testsupport::Bits(wantOther.y))
                << count << " partners, " << others;
        }
    }

    const std::vector<float> faintX = {-7.74e16f, 3e17f, 2e18f, -1e19f};
    const std::vector<float> faintY = {-2.451e17f, 1e17f, -2e18f, 3e19f};
    const std::vector<float> faintM = {1.0f, 1.0f, 0.1f, 1.0f};
    for (bool stop : {true, false})
    {
        const PullsAdded got = kernel(0.0f, 0.0f, kG, faintX.data(), faintY.data(), faintM.data(),
                                      faintX.size(), ForceSum{0.0f, 0.0f}, stop, nullptr);
        EXPECT_EQ(got.count, stop ? 1U : faintX.size()) << "stopping: " << stop;
        if (stop)
        {
            EXPECT_EQ(testsupport::Bits(got.sum.x), testsupport::Bits(-0.0f));
        }
    }
}

// What the pull means: toward the partner, along the line between the two,
// of size G m_i m_j / r^2 (the pull factor carries m_i G).
TEST(PairPull, PointsTowardThePartner)
{
    struct Case
    {
        const char* name;
        float xj, yj;        // m, body at the origin
        double wantX, wantY; // unit direction
    };
    const Case cases[] = {
        {"right", 2e7f, 0.0f, 1.0, 0.0},
        {"left", -2e7f, 0.0f, -1.0, 0.0},
        {"above", 0.0f, 2e7f, 0.0, 1.0},
        {"below", 0.0f, -2e7f, 0.0, -1.0},
        {"upper left", -1.2e7f, 1.6e7f, -0.6, 0.8},
        {"lower right", 1.2e7f, -1.6e7f, 0.6, -0.8},
    };
    const double miG = 5.98e24 * kG;
    const double size = miG * 7.3e22 / (2e7 * 2e7); // N
    for (const Case& c : cases)
    {
        const PairPull p = PairPullOf(0.0f, 0.0f, miG, c.xj, c.yj, 7.3e22f);
        EXPECT_NEAR(std::hypot(p.x, p.y), size, 1e-6 * size) << c.name;
        // r2 is rounded to float, so the angle is off by up to
        // sqrt(2 * 2^-24) ~ 3.5e-4 rad even on an axis.
        EXPECT_NEAR(p.x / size, c.wantX, 1e-3) << c.name;
        EXPECT_NEAR(p.y / size, c.wantY, 1e-3) << c.name;
    }
}

TEST(PairPull, PairsWithoutAFinitePullAddNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float xj, yj, mj;
        double miG;
    };
    const Case cases[] = {
        {"same place", 0.0f, 0.0f, 1e24f, 1e24 * kG},
        {"beyond the float range", 1.0f, 0.0f, 3e38f, 2e30 * kG},
        {"infinite partner mass", 1e7f, 0.0f, inf, 1e24 * kG},
        {"massless partner in the same place", 0.0f, 0.0f, 0.0f, kG},
    };
    for (const Case& c : cases)
    {
        const PairPull p = PairPullOf(0.0f, 0.0f, c.miG, c.xj, c.yj, c.mj);
        EXPECT_EQ(Bits(p.x), Bits(-0.0)) << c.name;
        EXPECT_EQ(Bits(p.y), Bits(-0.0)) << c.name;
    }
}
