#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "integrator.h"
#include "newtonPull.h"
#include "startingUniverse.h"
#include "support/lcgCloud.h"
#include "support/modelSupport.h"
#include "support/stepSettings.h"
#include "univers.h"
#include "universeEnergy.h"
#include "universeFingerprint.h"

using testsupport::UniverseOf;

namespace
{
// Written out rather than taken from the model, as an independent check.
constexpr double kG = 6.67e-11;

// Every kind that steps a double-precision copy of the bodies.
constexpr IntegratorKind kDoublePrecision[] = {IntegratorKind::Leapfrog, IntegratorKind::Pefrl,
                                               IntegratorKind::Ias15};

double RelativeError(double value, double reference)
{
    return std::abs((value - reference) / reference);
}

// A two-body orbit of eccentricity e about their centre of mass, both bodies
// starting at apocentre: a light planet (1e22 kg) about a heavy one
// (6e24 kg), semi-major axis 1e7 m. Gives the period through period.
univers KeplerPair(double e, double* period)
{
    const double heavy = 6e24, light = 1e22, a = 1e7;
    const double mu = kG * (heavy + light);
    *period = 2.0 * M_PI * std::sqrt(a * a * a / mu);
    const double r = a * (1.0 + e);
    const double v = std::sqrt(mu * (1.0 - e) / r); // relative speed at apocentre
    const double share = light / (heavy + light);
    return UniverseOf(
        {systeme(static_cast<float>(-share * r), 0.0f, 0.0f, static_cast<float>(-share * v),
                 static_cast<float>(heavy), 6e6f),
         systeme(static_cast<float>((1.0 - share) * r), 0.0f, 0.0f,
                 static_cast<float>((1.0 - share) * v), static_cast<float>(light), 1e6f)});
}

// The semi-major axis (m) of body i's orbit about body 0, from its specific
// orbital energy.
double SemiMajorAxis(const univers& u, int i)
{
    const systeme c = u.GetSystem(0), b = u.GetSystem(i);
    const double dx = double(b.GetX()) - c.GetX(), dy = double(b.GetY()) - c.GetY();
    const double dvx = double(b.GetVx()) - c.GetVx(), dvy = double(b.GetVy()) - c.GetVy();
    const double mu = kG * (double(c.GetMass()) + b.GetMass());
    const double energy = 0.5 * (dvx * dvx + dvy * dvy) - mu / std::hypot(dx, dy);
    return -mu / (2.0 * energy);
}

univers StartingUniverse()
{
    univers u;
    AddStartingBodies(u);
    return u;
}
} // namespace

// --- the force ---------------------------------------------------------------

// One case of the pull's rules: bodies (double-precision positions, m, and
// masses, kg), and the acceleration expected on each, m/s^2.
struct PullCase
{
    const char* name;
    std::vector<double> x, y, m;
    std::vector<double> ax, ay;
};

TEST(NewtonPull, FollowsTheInverseSquareLawAndItsMends)
{
    const double gm = kG * 2e20; // m^3/s^2, the pull of a 2e20 kg body
    const std::vector<PullCase> cases = {
        {"a pair 1000 m apart pulls both ways",
         {0, 1000},
         {0, 0},
         {1e20, 2e20},
         {gm / 1e6, -kG * 1e20 / 1e6},
         {0, 0}},
        {"along a diagonal the pull splits by the direction cosines",
         {0, 300},
         {0, 400},
         {0, 2e20},
         {gm * 300 / 125e6, 0},
         {gm * 400 / 125e6, 0}},
        {"a massless body feels the field and pulls nothing",
         {0, 1000},
         {0, 0},
         {0, 2e20},
         {gm / 1e6, 0},
         {0, 0}},
        {"a pair in the same place adds nothing",
         {5, 5, 1005},
         {5, 5, 5},
         {2e20, 2e20, 0},
         {0, 0, -2 * gm / 1e6},
         {0, 0, 0}},
        {"a pair so close that the pull leaves the double range adds nothing",
         {0, 1e-110, 1000},
         {0, 0, 0},
         {2e20, 2e20, 0},
         {0, 0, -2 * gm / 1e6},
         {0, 0, 0}},
    };
    for (const PullCase& c : cases)
    {
        PhaseState s;
        s.x = c.x;
        s.y = c.y;
        s.m = c.m;
        NewtonAccelerations(s);
        for (std::size_t i = 0; i < c.ax.size(); ++i)
        {
            EXPECT_NEAR(s.ax[i], c.ax[i], std::abs(c.ax[i]) * 1e-12) << c.name << ", body " << i;
            EXPECT_NEAR(s.ay[i], c.ay[i], std::abs(c.ay[i]) * 1e-12) << c.name << ", body " << i;
        }
    }
}

class NewtonPullOnPath : public testsupport::OnEveryMathPath
{
};
INSTANTIATE_EVERY_MATH_PATH(NewtonPullOnPath);

TEST_P(NewtonPullOnPath, SameBitsAsThePlainRowsOnOneCoreOrTwo)
{
    // A cloud with test particles, a body doubled in the same place and one
    // so close to another that its pull leaves the double range: lanes that
    // skip a partner while their neighbours add it.
    const univers cloud = testsupport::LcgCloud(301, 5, 1e9f, 1e22f);
    PhaseState base;
    base.Load(cloud.GetBodies());
    base.x[7] = base.x[6];
    base.y[7] = base.y[6];
    base.x[9] = base.x[8] + 1e-110;
    base.y[9] = base.y[8];
    // Shared, with both halves ending in a part of a vector; and fewer rows
    // than lanes.
    for (const std::size_t n : {std::size_t(301), std::size_t(5)})
    {
        PhaseState reference = base;
        for (std::vector<double>* v : {&reference.x, &reference.y, &reference.m})
            v->resize(n);
        PhaseState plain = reference;
        NewtonAccelerations(plain, nullptr, MathPath::Purec);
        for (const testsupport::StepSetting& setting : testsupport::StepSettingsOn(GetParam()))
        {
            const testsupport::UsingStepSetting using_(setting);
            PhaseState s = reference;
            NewtonAccelerations(s, using_.Worker(), using_.Path());
            for (std::size_t i = 0; i < n; ++i)
            {
                ASSERT_EQ(testsupport::Bits(s.ax[i]), testsupport::Bits(plain.ax[i]))
                    << testsupport::NameOf(setting) << ", n " << n << ", row " << i;
                ASSERT_EQ(testsupport::Bits(s.ay[i]), testsupport::Bits(plain.ay[i]))
                    << testsupport::NameOf(setting) << ", n " << n << ", row " << i;
            }
        }
    }
}

// --- the energy ----------------------------------------------------------------

TEST(UniverseEnergy, KineticAndPotentialOfACircularOrbit)
{
    // A light body on a circular orbit of radius r about a heavy one at rest:
    // kinetic G M m / 2r, potential -G M m / r.
    // Values exact in single precision, as the bodies hold them.
    const double heavy = double(6e24f), r = 4.2e7;
    const float light = 1000;
    const float v = static_cast<float>(std::sqrt(kG * heavy / r));
    const univers u = UniverseOf(
        {systeme(0, 0, 0, 0, 6e24f, 1), systeme(static_cast<float>(r), 0, 0, v, light, 1)});
    const UniverseEnergy e = MeasureEnergy(u.GetBodies());
    const double gmm = kG * heavy * light;
    EXPECT_NEAR(e.kinetic, gmm / (2 * r), gmm / r * 1e-6);
    EXPECT_DOUBLE_EQ(e.potential, -gmm / r);
    EXPECT_DOUBLE_EQ(e.total, e.kinetic + e.potential);
    EXPECT_TRUE(e.massivePair);
}

TEST(UniverseEnergy, MasslessBodiesStayOutOfThePotential)
{
    // A massless body on top of a massive one would make 0/0.
    const univers u = UniverseOf({systeme(0, 0, 3, 4, 0, 1), systeme(0, 0, 0, 0, 5e20f, 1)});
    const UniverseEnergy e = MeasureEnergy(u.GetBodies());
    EXPECT_EQ(e.potential, 0.0);
    EXPECT_EQ(e.kinetic, 0.0);
    EXPECT_FALSE(e.massivePair);
}

class UniverseEnergyOnPath : public testsupport::OnEveryMathPath
{
};
INSTANTIATE_EVERY_MATH_PATH(UniverseEnergyOnPath);

// Every third body of the cloud is massless, so rows of every length and
// remainder after the four running sums and the vector lanes meet massless
// partners in every one of them; a massless body also sits on a massive one.
// Against the plain pair sum in long double, and against the bits this order
// of sums gives on every machine, path and thread count.
TEST_P(UniverseEnergyOnPath, PotentialIsThePairSum)
{
    univers cloud = testsupport::LcgCloud(301, 11, 1e9f, 1e22f);
    const systeme first = cloud.GetSystem(0);
    cloud.AddSystem(systeme(first.GetX(), first.GetY(), 0, 0, 0, 1));
    const systemeTab& bodies = cloud.GetBodies();
    long double reference = 0.0L;
    for (int i = 0; i < cloud.GetSystemNumber(); ++i)
        for (int j = i + 1; j < cloud.GetSystemNumber(); ++j)
        {
            const systeme a = cloud.GetSystem(i), b = cloud.GetSystem(j);
            if (a.GetMass() == 0.0f || b.GetMass() == 0.0f)
                continue;
            const long double dx = static_cast<long double>(b.GetX()) - a.GetX();
            const long double dy = static_cast<long double>(b.GetY()) - a.GetY();
            reference -= static_cast<long double>(kG) * a.GetMass() * b.GetMass() /
                         std::sqrt(dx * dx + dy * dy);
        }
    for (const testsupport::StepSetting& setting : testsupport::StepSettingsOn(GetParam()))
    {
        const testsupport::UsingStepSetting using_(setting);
        const UniverseEnergy e = MeasureEnergy(bodies, using_.Worker(), using_.Path());
        EXPECT_NEAR(e.potential, static_cast<double>(reference), std::fabs(e.potential) * 1e-13)
            << testsupport::NameOf(setting);
        EXPECT_EQ(testsupport::Bits(e.potential), 0xC654AB76B1198F8Full)
            << testsupport::NameOf(setting) << ": " << std::hexfloat << e.potential;
    }
}

// The potential in the order of sums that MeasureEnergy promises, one pair
// at a time: row by row in index order, each row's shares m_j / r_ij of its
// later partners into four running sums by (j - i - 1) mod 4, added as
// (s0 + s1) + (s2 + s3); a massless body's share and row are exact zeros.
double PotentialInItsOrder(const PhaseState& s)
{
    double potential = 0.0;
    for (std::size_t i = 0; i < s.Count(); ++i)
    {
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        for (std::size_t j = i + 1; j < s.Count(); ++j)
        {
            const double dx = s.x[j] - s.x[i];
            const double dy = s.y[j] - s.y[i];
            sum[(j - i - 1) % 4] += s.m[j] == 0.0 ? 0.0 : s.m[j] / std::sqrt(dx * dx + dy * dy);
        }
        potential += s.m[i] == 0.0 ? 0.0 : -kG * s.m[i] * ((sum[0] + sum[1]) + (sum[2] + sum[3]));
    }
    return potential;
}

// One heavy body first, so that the last bit of its row, the longest, shows
// in the total; with every length of that row up to a few vectors of every
// width, a row of a shared measurement, and massless partners in every lane.
TEST_P(UniverseEnergyOnPath, PotentialKeepsItsOrderOfSums)
{
    std::vector<int> sizes;
    for (int n = 1; n <= 40; ++n)
        sizes.push_back(n);
    sizes.push_back(301); // shared with the second core
    for (const int n : sizes)
    {
        PhaseState s;
        s.Load(testsupport::LcgCloud(n, 13, 1e9f, 1e20f).GetBodies());
        s.m[0] = 1e30;
        const double want = PotentialInItsOrder(s);
        for (const testsupport::StepSetting& setting : testsupport::StepSettingsOn(GetParam()))
        {
            const testsupport::UsingStepSetting using_(setting);
            const UniverseEnergy e = MeasureEnergy(s, using_.Worker(), using_.Path());
            EXPECT_EQ(testsupport::Bits(e.potential), testsupport::Bits(want))
                << testsupport::NameOf(setting) << ", " << n << " bodies: " << std::hexfloat
                << e.potential << " for " << want;
        }
    }
}

TEST(UniverseEnergy, SameBitsOnOneCoreOrTwo)
{
    const univers cloud = testsupport::LcgCloud(301, 7, 1e9f, 1e22f);
    const UniverseEnergy alone = MeasureEnergy(cloud.GetBodies());
    const UniverseEnergy shared = MeasureEnergy(cloud.GetBodies(), &testsupport::TestWorker());
    EXPECT_EQ(alone.potential, shared.potential);
    EXPECT_EQ(alone.total, shared.total);
    EXPECT_NE(alone.potential, 0.0);
}

// --- stepping ------------------------------------------------------------------

TEST(Integrator, ClassicIsTheUniversesOwnStep)
{
    univers viaIntegrator = StartingUniverse(), own = StartingUniverse();
    Integrator classic;
    for (int i = 0; i < 50; ++i)
    {
        classic.Step(viaIntegrator, 150.0f);
        own.UpdateTime(150.0f);
    }
    EXPECT_EQ(UniverseFingerprint(viaIntegrator), UniverseFingerprint(own));
}

TEST(Integrator, BodiesHoldTheDoubleStateRoundedAndTimeAdvancesAsClassic)
{
    for (const IntegratorKind kind : kDoublePrecision)
    {
        univers u = StartingUniverse();
        Integrator integrator(kind);
        float time = 0.0f;
        for (int i = 0; i < 10; ++i)
        {
            integrator.Step(u, 150.0f);
            time += 150.0f;
        }
        const PhaseState& s = integrator.GetState();
        ASSERT_EQ(s.Count(), 6u);
        EXPECT_TRUE(s.Matches(u.GetBodies())) << IntegratorName(kind);
        EXPECT_EQ(u.GetAbsoluteTime(), time);
        // The old velocity is the one before the last step.
        const systeme b = u.GetSystem(1);
        EXPECT_NE(b.GetOVx(), b.GetVx()) << IntegratorName(kind);
    }
}

TEST(Integrator, SameBitsOnEveryThreadCountAndAlongsideAnotherSteppingThread)
{
    // 301 bodies: the rows are shared with the second core; a second thread
    // stepping its own copy at the same time finds the helper taken and must
    // still give the same bits.
    const univers cloud = testsupport::LcgCloud(301, 11, 1e9f, 1e22f);
    for (const IntegratorKind kind : {IntegratorKind::Classic, IntegratorKind::Leapfrog,
                                      IntegratorKind::Pefrl, IntegratorKind::Ias15})
    {
        const auto run = [&](univers u, PairWorker* worker) {
            Integrator integrator(kind);
            integrator.SetWorker(worker);
            for (int i = 0; i < 20; ++i)
                integrator.Step(u, 500.0f);
            return UniverseFingerprint(u);
        };
        PairWorker* const worker = &testsupport::TestWorker();
        const std::uint64_t alone = run(cloud, nullptr);
        EXPECT_EQ(run(cloud, worker), alone) << IntegratorName(kind) << ", shared";
        std::uint64_t other = 0;
        std::thread rival([&] { other = run(cloud, worker); });
        const std::uint64_t mine = run(cloud, worker);
        rival.join();
        EXPECT_EQ(mine, alone) << IntegratorName(kind) << ", two stepping threads";
        EXPECT_EQ(other, alone) << IntegratorName(kind) << ", two stepping threads";
    }
}

TEST(Integrator, AnEditRestartsFromTheBodies)
{
    for (const IntegratorKind kind : kDoublePrecision)
    {
        // After an edit the next step is the step of a fresh integrator from
        // the edited bodies, whether the edit was announced or not.
        univers u = StartingUniverse();
        Integrator integrator(kind);
        for (int i = 0; i < 5; ++i)
            integrator.Step(u, 150.0f);
        systeme moved = u.GetSystem(2);
        moved.SetX(moved.GetX() + 1e6f);
        u.GetBodies()[2] = moved;
        univers fresh = u;
        Integrator freshIntegrator(kind);
        integrator.Step(u, 150.0f);
        freshIntegrator.Step(fresh, 150.0f);
        EXPECT_EQ(UniverseFingerprint(u), UniverseFingerprint(fresh))
            << IntegratorName(kind) << ", unannounced edit";

        // An edit that leaves the bodies as they were (their rounded values)
        // still drops the extra precision once announced.
        Integrator continuing(kind), announced(kind);
        univers a = StartingUniverse(), b = StartingUniverse();
        for (int i = 0; i < 5; ++i)
        {
            continuing.Step(a, 150.0f);
            announced.Step(b, 150.0f);
        }
        announced.Invalidate();
        univers c = b;
        Integrator restarted(kind);
        announced.Step(b, 150.0f);
        restarted.Step(c, 150.0f);
        EXPECT_EQ(UniverseFingerprint(b), UniverseFingerprint(c)) << IntegratorName(kind);
    }
}

TEST(Integrator, ZeroOneAndTwoBodiesAndALoneTestParticle)
{
    const std::vector<univers> cases = {
        univers(),
        UniverseOf({systeme(1, 2, 3, 4, 5e20f, 1)}),
        UniverseOf({systeme(1, 2, 3, 4, 0, 1)}),
        UniverseOf({systeme(0, 0, 0, 0, 5e20f, 1), systeme(1e7f, 0, 0, 100, 5e20f, 1)}),
    };
    for (const IntegratorKind kind : kDoublePrecision)
        for (univers u : cases)
        {
            const univers start = u;
            Integrator integrator(kind);
            for (int i = 0; i < 100; ++i)
                integrator.Step(u, 10.0f);
            ASSERT_EQ(u.GetSystemNumber(), start.GetSystemNumber());
            EXPECT_EQ(u.GetAbsoluteTime(), 1000.0f);
            for (int i = 0; i < u.GetSystemNumber(); ++i)
            {
                EXPECT_TRUE(std::isfinite(u.GetSystem(i).GetX())) << IntegratorName(kind);
                if (u.GetSystemNumber() == 1)
                {
                    // Alone, a body moves in a straight line.
                    EXPECT_FLOAT_EQ(u.GetSystem(0).GetX(), 1.0f + 3000.0f);
                    EXPECT_FLOAT_EQ(u.GetSystem(0).GetY(), 2.0f + 4000.0f);
                }
            }
        }
}

// --- what the integrators are for ------------------------------------------

TEST(IntegratorAccuracy, KeplerOrbitOfEccentricityOneHalfKeepsItsEnergy)
{
    double period = 0;
    const univers start = KeplerPair(0.5, &period);
    const auto dt = static_cast<float>(period / 1000.0);
    const double e0 = MeasureEnergy(start.GetBodies()).total;
    struct Limit
    {
        IntegratorKind kind;
        double atEnd; // relative, from the single-precision bodies
    };
    for (const Limit limit :
         {Limit{IntegratorKind::Leapfrog, 1e-4}, Limit{IntegratorKind::Pefrl, 1e-6},
          Limit{IntegratorKind::Classic, std::numeric_limits<double>::infinity()}})
    {
        univers u = start;
        Integrator integrator(limit.kind);
        double worstDouble = 0.0; // over the whole run, in the double state
        for (int step = 0; step < 100 * 1000; ++step)
        {
            integrator.Step(u, dt);
            if (limit.kind == IntegratorKind::Pefrl)
                worstDouble = std::max(
                    worstDouble, RelativeError(MeasureEnergy(integrator.GetState()).total, e0));
        }
        const double atEnd = RelativeError(MeasureEnergy(u.GetBodies()).total, e0);
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.3g", atEnd);
        ::testing::Test::RecordProperty(std::string(IntegratorName(limit.kind)) + "_energy_error",
                                        figure);
        EXPECT_LE(atEnd, limit.atEnd) << IntegratorName(limit.kind);
        if (limit.kind == IntegratorKind::Pefrl)
        {
            EXPECT_LE(worstDouble, 1e-8);
        }
    }
}

TEST(IntegratorAccuracy, StartingSatellitesKeepTheirOrbitsForTwentyThousandSteps)
{
    const univers start = StartingUniverse();
    for (const IntegratorKind kind : kDoublePrecision)
    {
        univers u = start;
        Integrator integrator(kind);
        for (int step = 0; step < 20000; ++step)
            integrator.Step(u, 150.0f);
        for (int i = 1; i <= 4; ++i)
            EXPECT_NEAR(SemiMajorAxis(u, i) / SemiMajorAxis(start, i), 1.0, 1e-3)
                << IntegratorName(kind) << ", body " << i;
    }
}

TEST(IntegratorAccuracy, FigureEightClosesAfterTenPeriods)
{
    univers u;
    const std::string file =
        (std::filesystem::path(PELASTRUM_EXAMPLES_DIR) / "figure-eight.plm").string();
    ASSERT_TRUE(u.LoadUniverse(file).ok);
    const univers start = u;
    // The period is 6.32591398 for G = m = 1 and the outer bodies at
    // |(0.97000436, -0.24308753)| = 1 length unit from the centre.
    const systeme outer = start.GetSystem(1);
    const double unit = std::hypot(double(outer.GetX()), double(outer.GetY())) /
                        std::hypot(0.97000436, -0.24308753);
    const double period =
        6.32591398 * std::sqrt(unit * unit * unit / (kG * start.GetSystem(0).GetMass()));
    const float dt = 150.0f;
    const auto steps = static_cast<int>(std::lround(10.0 * period / dt));

    Integrator pefrl(IntegratorKind::Pefrl);
    double left = 0, right = 0, closest = std::numeric_limits<double>::infinity();
    for (int step = 1; step <= steps + 1; ++step)
    {
        pefrl.Step(u, dt);
        for (int i = 0; i < 3; ++i)
        {
            left = std::min(left, double(u.GetSystem(i).GetX()));
            right = std::max(right, double(u.GetSystem(i).GetX()));
        }
        if (step < steps - 1)
            continue;
        double farthest = 0; // the body farthest from where it started, m
        for (int i = 0; i < 3; ++i)
            farthest = std::max(
                farthest, std::hypot(double(u.GetSystem(i).GetX()) - start.GetSystem(i).GetX(),
                                     double(u.GetSystem(i).GetY()) - start.GetSystem(i).GetY()));
        closest = std::min(closest, farthest);
    }
    EXPECT_LE(closest, 5e-3 * (right - left)) << "width " << right - left << " m";
}

TEST(IntegratorAccuracy, LeapfrogRetracesItsStepsBackwards)
{
    const univers start = StartingUniverse();
    univers u = start;
    Integrator leapfrog(IntegratorKind::Leapfrog);
    for (int step = 0; step < 2000; ++step)
        leapfrog.Step(u, 150.0f);
    for (int step = 0; step < 2000; ++step)
        leapfrog.Step(u, -150.0f);
    const PhaseState& back = leapfrog.GetState();
    ASSERT_EQ(back.Count(), 6u);
    for (std::size_t i = 0; i < back.Count(); ++i)
    {
        const systeme b = start.GetSystem(static_cast<int>(i));
        const double scale = std::hypot(double(b.GetX()), double(b.GetY())) + 1e7; // m
        EXPECT_LE(std::abs(back.x[i] - b.GetX()) / scale, 1e-9) << "body " << i;
        EXPECT_LE(std::abs(back.y[i] - b.GetY()) / scale, 1e-9) << "body " << i;
        const double speed = std::hypot(double(b.GetVx()), double(b.GetVy())) + 1.0; // m/s
        EXPECT_LE(std::abs(back.vx[i] - b.GetVx()) / speed, 1e-9) << "body " << i;
        EXPECT_LE(std::abs(back.vy[i] - b.GetVy()) / speed, 1e-9) << "body " << i;
    }
    EXPECT_EQ(u.GetAbsoluteTime(), 0.0f);
}
