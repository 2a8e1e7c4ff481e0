// The osculating orbit of a body about the body that pulls it most: its
// figures against the closed forms of the two-body problem.

#include <gtest/gtest.h>

#include <cmath>

#include "constants.h"
#include "orbitFigures.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kMu = 3.986004418e14; // m^3/s^2, the Earth's

// A body on the orbit of semi-major axis a (m) and eccentricity e about kMu,
// at true anomaly nu (rad), the orbit's periapsis at angle w (rad).
struct State
{
    double rx, ry, vx, vy;
};
State OnEllipse(double a, double e, double nu, double w)
{
    const double p = a * (1.0 - e * e); // semi-latus rectum, m
    const double r = p / (1.0 + e * std::cos(nu));
    const double vr = std::sqrt(kMu / p) * e * std::sin(nu);
    const double vt = std::sqrt(kMu / p) * (1.0 + e * std::cos(nu));
    const double c = std::cos(nu + w), s = std::sin(nu + w);
    return {r * c, r * s, vr * c - vt * s, vr * s + vt * c};
}

void ExpectNear(double got, double want, const char* what)
{
    EXPECT_NEAR(got, want, 1e-9 * std::fabs(want)) << what;
}
} // namespace

TEST(OrbitFigures, BoundOrbitsMatchTheClosedForms)
{
    const struct
    {
        const char* what;
        double a, e, nu, w;
    } cases[] = {
        {"circular", 7.0e6, 0.0, 0.0, 0.0},
        {"circular, elsewhere on it", 4.2e7, 0.0, 2.5, 1.0},
        {"e = 0.5 at periapsis", 1.0e7, 0.5, 0.0, 0.0},
        {"e = 0.5 past periapsis, turned", 1.0e7, 0.5, 2.0, -0.7},
        {"e = 0.5 at apoapsis", 1.0e7, 0.5, kPi, 0.3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const State s = OnEllipse(c.a, c.e, c.nu, c.w);
        const std::optional<OrbitFigures> f = OsculatingOrbit(kMu, s.rx, s.ry, s.vx, s.vy);
        ASSERT_TRUE(f.has_value());
        EXPECT_TRUE(f->bound);
        ExpectNear(f->semiMajorAxis, c.a, "semi-major axis");
        EXPECT_NEAR(f->eccentricity, c.e, 1e-9);
        ExpectNear(f->period, 2.0 * kPi * std::sqrt(c.a * c.a * c.a / kMu), "period");
        ExpectNear(f->periapsis, c.a * (1.0 - c.e), "periapsis");
        ExpectNear(f->apoapsis, c.a * (1.0 + c.e), "apoapsis");
        ExpectNear(f->energy, -kMu / (2.0 * c.a), "energy");
    }
}

// Where the energy is not negative there is no ellipse: no semi-major axis,
// period or apoapsis, but an eccentricity and a closest approach.
TEST(OrbitFigures, UnboundOrbitsHaveOnlyEccentricityAndPeriapsis)
{
    // Hyperbolic: at periapsis q with 1.2 times the escape speed,
    // e = q v^2 / mu - 1.
    const double q = 5.0e6;
    const double v = 1.2 * std::sqrt(2.0 * kMu / q);
    std::optional<OrbitFigures> f = OsculatingOrbit(kMu, 0.0, -q, v, 0.0);
    ASSERT_TRUE(f.has_value());
    EXPECT_FALSE(f->bound);
    EXPECT_GT(f->energy, 0.0);
    EXPECT_NEAR(f->eccentricity, q * v * v / kMu - 1.0, 1e-9);
    ExpectNear(f->periapsis, q, "periapsis");
    EXPECT_EQ(f->semiMajorAxis, 0.0);
    EXPECT_EQ(f->period, 0.0);
    EXPECT_EQ(f->apoapsis, 0.0);

    // Parabolic, exactly: energy 0 counts as unbound.
    f = OsculatingOrbit(2.0, 1.0, 0.0, 0.0, 2.0);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->energy, 0.0);
    EXPECT_FALSE(f->bound);
    EXPECT_NEAR(f->eccentricity, 1.0, 1e-15);

    // No centre, or a body at the centre: no orbit.
    EXPECT_FALSE(OsculatingOrbit(0.0, 1.0, 0.0, 0.0, 1.0).has_value());
    EXPECT_FALSE(OsculatingOrbit(kMu, 0.0, 0.0, 0.0, 1.0).has_value());
    EXPECT_FALSE(OsculatingOrbit(kMu, NAN, 0.0, 0.0, 1.0).has_value());
}

// The attractor is the body that pulls hardest, not the nearest nor the
// heaviest: the Moon is pulled more by the Sun than by the Earth.
TEST(OrbitFigures, TheAttractorIsTheBodyThatPullsHardest)
{
    systemeTab t;
    t.Add(systeme(0, 0, 0, 0, 2e30f, 7e8f));                // 0 Sun
    t.Add(systeme(1.5e11f, 0, 0, 3e4f, 6e24f, 6.4e6f));     // 1 Earth
    t.Add(systeme(1.5e11f + 3.84e8f, 0, 0, 0, 7.3e22f, 1)); // 2 Moon
    t.Add(systeme(1.5e11f + 4.2e7f, 0, 0, 0, 500, 1));      // 3 satellite
    t.Add(systeme(1.5e11f + 1e7f, 0, 0, 0, 0, 1));          // 4 massless, beside the satellite
    const int expected[] = {1, 0, 0, 1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(DominantAttractor(t, i), expected[i]) << "body " << i;
    EXPECT_EQ(DominantAttractor(t, 5), -1);
    EXPECT_EQ(DominantAttractor(t, -1), -1);

    systemeTab alone;
    alone.Add(systeme(0, 0, 0, 0, 1e20f, 1));
    alone.Add(systeme(0, 0, 0, 0, 0, 1)); // massless, and in the same place
    EXPECT_EQ(DominantAttractor(alone, 0), -1);
    EXPECT_EQ(DominantAttractor(alone, 1), -1) << "a partner at distance 0 pulls nothing";
    EXPECT_FALSE(OrbitOf(alone, 1).has_value());
}

// A starting satellite about the planet: a = mu / (2 mu / r - v^2) with the
// pair's total mass (vis-viva), from the bodies' single-precision values.
TEST(OrbitFigures, OfABodyTakesItsAttractorAndThePairsMass)
{
    const univers u = testsupport::StartingUniverse();
    const std::optional<OrbitFigures> f = OrbitOf(u.GetBodies(), 1);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->attractor, 0);
    const double mu = pelastrum::kGravitationalConstant * (5.98e24 + 250.0);
    const double r = 4.22e7, v = 3100.0;
    EXPECT_NEAR(f->semiMajorAxis, mu / (2.0 * mu / r - v * v), 1e-6 * r);
    // It starts at periapsis: moving at right angles, faster than circular.
    EXPECT_NEAR(f->periapsis, r, 1e-6 * r);
    EXPECT_NEAR(f->eccentricity, r * v * v / mu - 1.0, 1e-6);
}
