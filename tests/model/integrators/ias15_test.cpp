// The adaptive 15th-order integrator: problems with known answers (the
// Pythagorean three-body problem, a Kepler orbit of eccentricity 0.99), ticks
// that land where they should whatever their length, and the report of an
// encounter closer than its smallest substep allows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "constants.h"
#include "integrator.h"
#include "support/modelSupport.h"
#include "univers.h"
#include "universeEnergy.h"
#include "universeFingerprint.h"

using testsupport::UniverseOf;

namespace
{
// m^3 kg^-1 s^-2, written out on purpose: the orbits below are checked
// against closed forms independently of the model's constant.
constexpr double kG = 6.67e-11;

// A relative position (m) and velocity (m/s) in the plane.
struct Relative
{
    long double x, y, vx, vy;
};

Relative RelativeOf(const PhaseState& s, std::size_t from, std::size_t to)
{
    return {static_cast<long double>(s.x[to]) - s.x[from],
            static_cast<long double>(s.y[to]) - s.y[from],
            static_cast<long double>(s.vx[to]) - s.vx[from],
            static_cast<long double>(s.vy[to]) - s.vy[from]};
}

// Where a two-body orbit with gravitational parameter mu (m^3/s^2) that
// starts at start is after t seconds, solved with Kepler's equation in long
// double: the reference the integrator is measured against. Elliptic orbits
// only; the semi-major axis (m) comes back through a.
Relative KeplerAfter(const Relative& start, long double mu, long double t, long double* a)
{
    const long double r = std::hypot(start.x, start.y);
    const long double v2 = start.vx * start.vx + start.vy * start.vy;
    const long double radial = start.x * start.vx + start.y * start.vy; // r . v
    *a = 1.0L / (2.0L / r - v2 / mu);
    const long double ex = ((v2 - mu / r) * start.x - radial * start.vx) / mu;
    const long double ey = ((v2 - mu / r) * start.y - radial * start.vy) / mu;
    const long double e = std::hypot(ex, ey);
    const long double turn = start.x * start.vy - start.y * start.vx > 0 ? 1.0L : -1.0L;
    const long double e0 = std::atan2(radial / std::sqrt(mu * *a), 1.0L - r / *a);
    const long double n = std::sqrt(mu / (*a * *a * *a));
    const long double twoPi = 2.0L * 3.14159265358979323846264338327950288L;
    const long double m = std::fmod(e0 - e * std::sin(e0) + n * t, twoPi);
    long double big = m + e; // eccentric anomaly, by Newton's method
    for (int i = 0; i < 100; ++i)
        big -= (big - e * std::sin(big) - m) / (1.0L - e * std::cos(big));
    const long double b = *a * std::sqrt(1.0L - e * e);
    const long double px = *a * (std::cos(big) - e), py = turn * b * std::sin(big);
    const long double pvx = -n * *a * *a * std::sin(big) / (*a * (1.0L - e * std::cos(big)));
    const long double pvy = turn * n * *a * b * std::cos(big) / (*a * (1.0L - e * std::cos(big)));
    const long double c = ex / e, s = ey / e; // towards the pericentre
    return {c * px - s * py, s * px + c * py, c * pvx - s * pvy, s * pvx + c * pvy};
}

// A light body (1/1000 of the heavy one's mass) on an orbit of eccentricity
// e and semi-major axis 1.5e11 m, starting at apocentre, the pair's centre of
// mass at rest at the origin. Its period (s) comes back through period.
univers KeplerPair(double e, double* period)
{
    const double heavy = 2e30, light = 2e27, a = 1.5e11; // kg, kg, m
    const double mu = kG * (heavy + light);
    *period = 2.0 * M_PI * std::sqrt(a * a * a / mu);
    const double r = a * (1.0 + e);
    const double v = std::sqrt(mu * (1.0 - e) / r); // relative speed at apocentre
    const double share = light / (heavy + light);
    return UniverseOf(
        {systeme(static_cast<float>(-share * r), 0.0f, 0.0f, static_cast<float>(-share * v),
                 static_cast<float>(heavy), 7e8f),
         systeme(static_cast<float>((1.0 - share) * r), 0.0f, 0.0f,
                 static_cast<float>((1.0 - share) * v), static_cast<float>(light), 7e7f)});
}

// The pair's state right after loading, in double precision.
PhaseState Loaded(const univers& u)
{
    PhaseState s;
    s.Load(u.GetBodies());
    return s;
}

double RelativeEnergyError(const PhaseState& start, const PhaseState& now)
{
    const double e0 = MeasureEnergy(start).total;
    return std::fabs((MeasureEnergy(now).total - e0) / e0);
}

// How far the light body of a Kepler pair is from where Kepler's equation
// puts it after t seconds, in semi-major axes.
double KeplerMiss(const PhaseState& start, const PhaseState& now, long double t)
{
    const long double mu = static_cast<long double>(kG) * (start.m[0] + start.m[1]);
    long double a = 0;
    const Relative want = KeplerAfter(RelativeOf(start, 0, 1), mu, t, &a);
    const Relative got = RelativeOf(now, 0, 1);
    return static_cast<double>(std::hypot(got.x - want.x, got.y - want.y) / a);
}
} // namespace

// Masses 3, 4 and 5 at rest at the corners of a 3-4-5 right triangle, G = 1
// (Burrau's problem, integrated by Szebehely and Peters 1967): after a long
// dance the lightest body leaves and the other two stay as a binary. Units:
// 2^80 kg (1.21e24), so that the three masses are exact floats, 1e8 m, and
// the time unit sqrt(L^3 / G M), some 1.11e5 s. The problem is chaotic: the
// masses rounded to floats from 3e24, 4e24 and 5e24 kg (a few parts in 1e8)
// end it differently, with the lightest body still close at t = 70.
TEST(Ias15Accuracy, PythagoreanThreeBodyProblemEndsWithTheLightestBodyEscaping)
{
    const double mass = std::ldexp(1.0, 80), length = 1e8;
    const auto unit = static_cast<float>(std::sqrt(length * length * length / (kG * mass)));
    const auto masses = [&](double m) { return static_cast<float>(m * mass); };
    univers u = UniverseOf({systeme(1e8f, 3e8f, 0, 0, masses(3), 1e6f),
                            systeme(-2e8f, -1e8f, 0, 0, masses(4), 1e6f),
                            systeme(1e8f, -1e8f, 0, 0, masses(5), 1e6f)});
    const PhaseState start = Loaded(u);
    Integrator ias15(IntegratorKind::Ias15);
    for (int tick = 0; tick < 70; ++tick)
        ias15.Step(u, unit);
    const PhaseState& s = ias15.GetState();

    double total = 0, cx = 0, cy = 0, cvx = 0, cvy = 0; // kg, then m and m/s
    for (std::size_t i = 0; i < 3; ++i)
    {
        total += s.m[i];
        cx += s.m[i] * s.x[i];
        cy += s.m[i] * s.y[i];
        cvx += s.m[i] * s.vx[i];
        cvy += s.m[i] * s.vy[i];
    }
    const double dx = s.x[0] - cx / total, dy = s.y[0] - cy / total;
    const double dvx = s.vx[0] - cvx / total, dvy = s.vy[0] - cvy / total;
    const double distance = std::hypot(dx, dy) / length;
    const Relative pair = RelativeOf(s, 1, 2);
    const double pairEnergy =
        static_cast<double>(0.5L * (pair.vx * pair.vx + pair.vy * pair.vy) -
                            kG * (s.m[1] + s.m[2]) / std::hypot(pair.x, pair.y));
    const double energyError = RelativeEnergyError(start, s);
    std::printf("Pythagorean problem at t = 70: mass 3 at %.2f units from the centre of mass, "
                "relative energy error %.2e, %llu force evaluations\n",
                distance, energyError,
                static_cast<unsigned long long>(ias15.GetForceEvaluations()));

    EXPECT_GT(distance, 20.0);
    EXPECT_GT(dx * dvx + dy * dvy, 0.0) << "moving away";
    EXPECT_LT(pairEnergy, 0.0) << "masses 4 and 5 bound";
    EXPECT_LE(energyError, 1e-8);
    EXPECT_FALSE(ias15.AccuracyLost());
}

// The integrator's hardest everyday case: a pericentre passage 199 times
// closer than the apocentre. Ticks of an eighth of the period.
TEST(Ias15Accuracy, KeplerOrbitOfEccentricity099KeepsEnergyAndPhaseForAHundredOrbits)
{
    double period = 0;
    univers u = KeplerPair(0.99, &period);
    const PhaseState start = Loaded(u);
    const auto tick = static_cast<float>(period / 8.0);
    Integrator ias15(IntegratorKind::Ias15);
    for (int i = 0; i < 800; ++i)
        ias15.Step(u, tick);
    const double energyError = RelativeEnergyError(start, ias15.GetState());
    const double miss = KeplerMiss(start, ias15.GetState(), 800.0L * tick);
    const double perOrbit = static_cast<double>(ias15.GetForceEvaluations()) / 100.0;
    std::printf("Kepler e = 0.99, 100 orbits: relative energy error %.2e, position off by %.2e "
                "semi-major axes, %.0f force evaluations per orbit\n",
                energyError, miss, perOrbit);
    EXPECT_LE(energyError, 1e-11);
    EXPECT_LE(miss, 1e-6);
    EXPECT_FALSE(ias15.AccuracyLost());
}

// Each tick ends exactly deltat later, however it falls against the
// substeps the orbit needs: tick lengths from a thousandth of the period,
// shorter than any substep, to several periods, each over the same three
// orbits, all land where Kepler's equation says, equally well.
TEST(Ias15Accuracy, TicksLandOnTheirEndAndTheirLengthDoesNotChangeTheAccuracy)
{
    double period = 0;
    const univers pair = KeplerPair(0.9, &period);
    const PhaseState start = Loaded(pair);
    struct Case
    {
        double perPeriod; // ticks per period; may be fractional
        int ticks;
    };
    for (const Case c : {Case{1000.0, 3000}, Case{8.0, 24}, Case{2.7, 8}, Case{1.0 / 3.0, 1}})
    {
        univers u = pair;
        const auto tick = static_cast<float>(period / c.perPeriod);
        Integrator ias15(IntegratorKind::Ias15);
        long double t = 0; // s, the ticks' exact sum
        for (int i = 0; i < c.ticks; ++i)
        {
            ias15.Step(u, tick);
            t += tick;
        }
        const double miss = KeplerMiss(start, ias15.GetState(), t);
        EXPECT_LE(miss, 1e-10) << c.perPeriod << " ticks per period";
        EXPECT_LE(RelativeEnergyError(start, ias15.GetState()), 1e-13)
            << c.perPeriod << " ticks per period";
    }
}

// Negative ticks step back: 2.8 orbits out and as many back end where the
// run began.
TEST(Ias15Accuracy, NegativeTicksRetraceThePath)
{
    double period = 0;
    univers u = KeplerPair(0.9, &period);
    const PhaseState start = Loaded(u);
    const auto tick = static_cast<float>(period / 5.0);
    Integrator ias15(IntegratorKind::Ias15);
    for (int i = 0; i < 14; ++i)
        ias15.Step(u, tick);
    ASSERT_GT(KeplerMiss(start, ias15.GetState(), 0.0L), 0.1) << "away from the start first";
    for (int i = 0; i < 14; ++i)
        ias15.Step(u, -tick);
    EXPECT_LE(KeplerMiss(start, ias15.GetState(), 0.0L), 1e-9);
}

// Two equal bodies falling together from 1e7 m apart, with a sideways speed
// that sets how close they pass (about 10 m, or 100 km). The close pass needs
// substeps below a billionth of the 1000 s tick: the integrator goes on at
// that minimum and reports it, once, at the moment of the pass (some 3040 s
// in); the wide one needs nothing of the kind.
TEST(Ias15, ReportsAnEncounterCloserThanItsSmallestSubstepAllows)
{
    struct Case
    {
        const char* name;
        double closest; // m, the pericentre distance aimed at
        bool lost;
    };
    for (const Case c : {Case{"10 m pass", 10.0, true}, Case{"100 km pass", 1e5, false}})
    {
        const double mu = kG * 2e24, r0 = 1e7;
        const auto sideways = static_cast<float>(std::sqrt(2.0 * mu * c.closest) / r0 / 2.0);
        univers u = UniverseOf(
            {systeme(0, 0, 0, -sideways, 1e24f, 1), systeme(1e7f, 0, 0, sideways, 1e24f, 1)});
        Integrator ias15(IntegratorKind::Ias15);
        int hits = 0;
        for (int tick = 0; tick < 6; ++tick)
        {
            ias15.Step(u, 1000.0f);
            if (!ias15.MinimumSubstepHit())
                continue;
            ++hits;
            EXPECT_EQ(u.GetAbsoluteTime(), 4000.0f) << c.name << ": the tick of the pass";
            EXPECT_EQ(ias15.EncounterFirst(), 0) << c.name << ": the pair that passed";
            EXPECT_EQ(ias15.EncounterSecond(), 1) << c.name;
        }
        EXPECT_EQ(hits, c.lost ? 1 : 0) << c.name;
        EXPECT_EQ(ias15.AccuracyLost(), c.lost) << c.name;
        if (c.lost)
        {
            EXPECT_GT(ias15.AccuracyLostAt(), 3000.0) << c.name;
            EXPECT_LT(ias15.AccuracyLostAt(), 3100.0) << c.name;
            ias15.ForgetAccuracyLoss();
            EXPECT_FALSE(ias15.AccuracyLost());
        }
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(std::isfinite(u.GetSystem(i).GetX())) << c.name;
    }
}

// Two 1e24 kg bodies 1 km apart circle each other every 0.017 s: a tick of
// 150 s would take some 375,000 substeps, none below the minimum. The tick
// stops at kIas15MaximumSubsteps, takes the rest in one substep, ends on time
// and says that accuracy was lost, from where the cap took over; the same
// bits every time. A tick of 1 s stays under the cap and loses nothing.
TEST(Ias15, ATickStopsAtTheSubstepCapAndSaysAccuracyWasLost)
{
    const double mu = kG * 2e24, r = 1e3; // m^3/s^2, m
    const auto v = static_cast<float>(std::sqrt(mu / r) / 2.0);
    const univers tight =
        UniverseOf({systeme(0, 0, 0, -v, 1e24f, 1), systeme(1e3f, 0, 0, v, 1e24f, 1)});
    struct Case
    {
        float tick; // s
        bool capped;
    };
    for (const Case c : {Case{150.0f, true}, Case{1.0f, false}})
    {
        univers u = tight, again = tight;
        Integrator ias15(IntegratorKind::Ias15), twin(IntegratorKind::Ias15);
        ias15.Step(u, c.tick);
        twin.Step(again, c.tick);
        EXPECT_EQ(ias15.SubstepCapHit(), c.capped) << c.tick;
        EXPECT_EQ(ias15.AccuracyLost(), c.capped) << c.tick;
        EXPECT_FALSE(ias15.MinimumSubstepHit()) << c.tick;
        EXPECT_EQ(u.GetAbsoluteTime(), c.tick);
        EXPECT_EQ(UniverseFingerprint(u), UniverseFingerprint(again)) << c.tick;
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(std::isfinite(u.GetSystem(i).GetX()) &&
                        std::isfinite(u.GetSystem(i).GetVx()));
        if (c.capped)
        {
            EXPECT_EQ(ias15.GetSubstepsLastStep(), pelastrum::kIas15MaximumSubsteps);
            EXPECT_GT(ias15.AccuracyLostAt(), 0.0);
            EXPECT_LT(ias15.AccuracyLostAt(), 150.0);
        }
        else
            EXPECT_GT(ias15.GetSubstepsLastStep(), 1000u) << "many substeps, under the cap";
    }
}

// Every kind counts the force evaluations it makes; IAS15 needs at least
// one at the start of each substep and seven per predictor-corrector pass.
TEST(Integrator, CountsForceEvaluationsAndSubsteps)
{
    struct Case
    {
        IntegratorKind kind;
        std::uint64_t afterTenSteps;
    };
    for (const Case c : {Case{IntegratorKind::Classic, 10}, Case{IntegratorKind::Leapfrog, 11},
                         Case{IntegratorKind::Pefrl, 40}})
    {
        double period = 0;
        univers u = KeplerPair(0.5, &period);
        Integrator integrator(c.kind);
        for (int i = 0; i < 10; ++i)
            integrator.Step(u, 3600.0f);
        EXPECT_EQ(integrator.GetForceEvaluations(), c.afterTenSteps) << IntegratorName(c.kind);
        EXPECT_EQ(integrator.GetSubstepsLastStep(), 1u) << IntegratorName(c.kind);
    }
    double period = 0;
    univers u = KeplerPair(0.5, &period);
    Integrator ias15(IntegratorKind::Ias15);
    std::uint64_t substeps = 0;
    for (int i = 0; i < 10; ++i)
    {
        ias15.Step(u, static_cast<float>(period / 2.0));
        substeps += ias15.GetSubstepsLastStep();
        EXPECT_GT(ias15.GetSubstepsLastStep(), 1u) << "half an orbit takes several substeps";
    }
    EXPECT_GE(ias15.GetForceEvaluations(), 8 * substeps);
}
