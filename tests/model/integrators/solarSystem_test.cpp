// The Solar System example against the real sky: a year on, the planets'
// heliocentric longitudes against the ephemeris that the example was made
// from (shared data, solar-system-2026.md).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "integrator.h"
#include "univers.h"

namespace
{
// Heliocentric ecliptic longitude of body i, degrees in [0, 360): measured
// from the Sun (body 0), not from the barycentre.
double Longitude(const PhaseState& s, std::size_t i)
{
    const double degrees = std::atan2(s.y[i] - s.y[0], s.x[i] - s.x[0]) * 180.0 / M_PI;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// got - want in arcseconds, the shorter way round the circle.
double ArcsecondsOff(double got, double want)
{
    return std::remainder(got - want, 360.0) * 3600.0;
}
} // namespace

// 365 days with IAS15 (ticks of a day) and with PEFRL (steps of an hour).
// The example is a plane, without the Moon and without relativity, so the
// ephemeris is not met exactly: a year on, the Earth-Moon barycentre lies
// some 0.65 arcsec from it (0.3 of that from starting from floats, not from
// the 17-digit values) and Jupiter some 28 arcsec. The limits leave room
// for neither a wrong mass, a wrong time nor a swapped axis.
TEST(SolarSystem, AYearOnTheEarthAndJupiterAreWhereTheEphemerisPutsThem)
{
    univers start;
    const std::string file =
        (std::filesystem::path(PELASTRUM_EXAMPLES_DIR) / "solar-system-2026.plm").string();
    ASSERT_TRUE(start.LoadUniverse(file).ok);
    ASSERT_EQ(start.GetSystemNumber(), 9);
    struct Case
    {
        IntegratorKind kind;
        float step; // s
        int steps;
    };
    for (const Case c : {Case{IntegratorKind::Ias15, 86400.0f, 365},
                         Case{IntegratorKind::Pefrl, 3600.0f, 365 * 24}})
    {
        univers u = start;
        Integrator integrator(c.kind);
        for (int i = 0; i < c.steps; ++i)
            integrator.Step(u, c.step);
        ASSERT_EQ(u.GetAbsoluteTime(), 365.0f * 86400.0f);
        const PhaseState& s = integrator.GetState();
        const double earth = ArcsecondsOff(Longitude(s, 3), 99.946965);
        const double jupiter = ArcsecondsOff(Longitude(s, 5), 138.426571);
        std::printf("%s, 365 days: Earth-Moon barycentre %.2f arcsec, Jupiter %.2f arcsec "
                    "from the ephemeris\n",
                    IntegratorName(c.kind), earth, jupiter);
        EXPECT_LE(std::fabs(earth), 5.0) << IntegratorName(c.kind);
        EXPECT_LE(std::fabs(jupiter), 60.0) << IntegratorName(c.kind);
    }
}
