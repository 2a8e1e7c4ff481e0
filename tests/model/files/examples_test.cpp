// The example universes shipped in examples/: each loads whole and survives
// 1,000 steps of 150 s, and each is the physical set-up it claims to be.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "savedSessionLines.h"
#include "simulation.h"
#include "startingUniverse.h"
#include "support/fileSupport.h"
#include "support/modelSupport.h"
#include "univers.h"
#include "universeFile.h"

namespace fs = std::filesystem;

using testsupport::ReadBytes;

namespace
{
// m^3 kg^-1 s^-2, written out on purpose: the examples are checked against
// the physics they claim, independently of the model's own constant.
constexpr double kG = 6.67e-11;
constexpr float kStep = 150.0f; // s, the program's time step
constexpr int kSteps = 1000;
// The opening view: 600 x 450 px at 2e-6 px/m, centred on body 0.
constexpr double kViewHalfWidth = 300 / 2e-6;  // m
constexpr double kViewHalfHeight = 225 / 2e-6; // m

std::string PathOf(const char* file)
{
    return (fs::path(PELASTRUM_EXAMPLES_DIR) / file).string();
}

// Loads an example; the caller asserts on the result.
UniverseFileResult Load(const char* file, univers* u)
{
    return u->LoadUniverse(wxString::FromUTF8(PathOf(file).c_str()));
}

// Empty when every body's position and velocity is finite after the steps
// so far, else which body first went wrong.
std::string FirstNonFinite(const univers& u)
{
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        const systeme b = u.GetSystem(i);
        for (float v : {b.GetX(), b.GetY(), b.GetVx(), b.GetVy()})
            if (!std::isfinite(v))
                return "body " + std::to_string(i);
    }
    return {};
}

double Distance(const systeme& a, const systeme& b)
{
    return std::hypot(double(a.GetX()) - b.GetX(), double(a.GetY()) - b.GetY());
}

double Speed(const systeme& b)
{
    return std::hypot(double(b.GetVx()), double(b.GetVy()));
}

struct Totals
{
    double mass = 0, x = 0, y = 0, px = 0, py = 0; // kg, kg m (twice), kg m/s (twice)
};

Totals TotalsOf(const univers& u)
{
    Totals t;
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        const systeme b = u.GetSystem(i);
        const double m = b.GetMass();
        t.mass += m;
        t.x += m * b.GetX();
        t.y += m * b.GetY();
        t.px += m * b.GetVx();
        t.py += m * b.GetVy();
    }
    return t;
}

// How one example is checked: its set-up as loaded, after every step, and
// after the last. Any of the three may be null.
struct ExampleFile
{
    const char* file;
    int bodies;
    void (*atStart)(const univers& u);
    void (*afterStep)(int step, const univers& start, const univers& now);
    void (*atEnd)(const univers& start, const univers& end);
    int steps = kSteps; ///< Classic steps of 150 s it must survive
};

// --- inner-planets: Sun, Mercury, Venus, Earth, Moon, Mars ------------------
constexpr int kEarth = 3, kMoon = 4;

void InnerPlanetsAtStart(const univers& u)
{
    const systeme sun = u.GetSystem(0);
    // Everything starts on the x axis moving along y, the Sun at rest at the origin.
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        EXPECT_EQ(u.GetSystem(i).GetY(), 0.0f) << "body " << i;
        EXPECT_EQ(u.GetSystem(i).GetVx(), 0.0f) << "body " << i;
    }
    EXPECT_EQ(sun.GetX(), 0.0f);
    EXPECT_EQ(sun.GetVy(), 0.0f);
    // Planets in order of distance, Mercury first.
    EXPECT_LT(u.GetSystem(1).GetX(), u.GetSystem(2).GetX());
    EXPECT_LT(u.GetSystem(2).GetX(), u.GetSystem(kEarth).GetX());
    EXPECT_LT(u.GetSystem(kEarth).GetX(), u.GetSystem(5).GetX());

    // Real mean distances and speeds are within a few percent of the circular
    // speed about the Sun's mass: wrong units or a swapped value are far off.
    for (int i : {1, 2, kEarth, 5})
    {
        const systeme p = u.GetSystem(i);
        EXPECT_NEAR(p.GetVy() / std::sqrt(kG * sun.GetMass() / p.GetX()), 1.0, 0.03)
            << "planet " << i;
    }

    // The Moon is placed relative to the Earth: 384,400 km further out and
    // 1,022 m/s faster, close to circular about the Earth.
    const systeme earth = u.GetSystem(kEarth);
    const systeme moon = u.GetSystem(kMoon);
    EXPECT_NEAR(moon.GetX() - earth.GetX(), 3.844e8, 3.844e8 * 1e-4);
    const double relativeSpeed = double(moon.GetVy()) - earth.GetVy();
    EXPECT_NEAR(relativeSpeed, 1022.0, 1.0);
    EXPECT_NEAR(relativeSpeed / std::sqrt(kG * earth.GetMass() / 3.844e8), 1.0, 0.02);
}

void InnerPlanetsAtEnd(const univers& /*start*/, const univers& end)
{
    // A day and three quarters on, the Moon still circles the Earth.
    EXPECT_NEAR(Distance(end.GetSystem(kMoon), end.GetSystem(kEarth)) / 3.844e8, 1.0, 0.02);
}

// --- binary-star: two stars and a planet around the pair ------------------
struct Pair
{
    double separation; // m, between the stars
    double planet;     // m, from the planet to the stars' centre of mass
};

Pair PairOf(const univers& u)
{
    const systeme a = u.GetSystem(0), b = u.GetSystem(1), p = u.GetSystem(2);
    const double m = double(a.GetMass()) + b.GetMass();
    const double cx = (a.GetMass() * double(a.GetX()) + b.GetMass() * double(b.GetX())) / m;
    const double cy = (a.GetMass() * double(a.GetY()) + b.GetMass() * double(b.GetY())) / m;
    return {Distance(a, b), std::hypot(p.GetX() - cx, p.GetY() - cy)};
}

void BinaryStarAtStart(const univers& u)
{
    const systeme a = u.GetSystem(0), b = u.GetSystem(1);
    EXPECT_GT(a.GetMass(), 1e29f) << "stars, not planets";
    EXPECT_GT(b.GetMass(), 1e29f) << "stars, not planets";
    EXPECT_LT(u.GetSystem(2).GetMass(), 1e-4f * b.GetMass()) << "a planet, not a third star";

    // The whole system rests about the origin, to the file's seven digits.
    const Totals t = TotalsOf(u);
    EXPECT_LT(std::hypot(t.x, t.y) / t.mass, Distance(a, b) * 1e-6);
    EXPECT_LT(std::hypot(t.px, t.py), a.GetMass() * Speed(a) * 1e-5);

    const Pair pair = PairOf(u);
    EXPECT_GT(pair.planet, 3 * pair.separation) << "too close to the pair to stay";

    // Circular orbits: the stars' relative speed, and the planet's speed about
    // the pair's centre of mass, are the circular speeds for the stars' mass.
    const double stars = double(a.GetMass()) + b.GetMass();
    const double relative =
        std::hypot(double(a.GetVx()) - b.GetVx(), double(a.GetVy()) - b.GetVy());
    EXPECT_NEAR(relative / std::sqrt(kG * stars / pair.separation), 1.0, 1e-4);
    const systeme p = u.GetSystem(2);
    const double cvx = (a.GetMass() * double(a.GetVx()) + b.GetMass() * double(b.GetVx())) / stars;
    const double cvy = (a.GetMass() * double(a.GetVy()) + b.GetMass() * double(b.GetVy())) / stars;
    const double planetSpeed = std::hypot(p.GetVx() - cvx, p.GetVy() - cvy);
    EXPECT_NEAR(planetSpeed / std::sqrt(kG * stars / pair.planet), 1.0, 1e-4);
}

void BinaryStarAtEnd(const univers& start, const univers& end)
{
    // The pair keeps its distance, and the planet its distance from the
    // pair's centre of mass: all three orbits are circular. (The step of
    // 150 s widens the stars' orbit by under 1 % over these 1000 steps.)
    const Pair before = PairOf(start), after = PairOf(end);
    EXPECT_NEAR(after.separation / before.separation, 1.0, 0.015);
    EXPECT_NEAR(after.planet / before.planet, 1.0, 0.005);
}

// --- figure-eight: three equal masses on one closed curve ------------------
// The length unit of the orbit (m): the outer bodies start 1.00000 units,
// |(0.97000436, -0.24308753)|, from the centre.
double FigureEightUnit(const univers& u)
{
    return std::hypot(double(u.GetSystem(1).GetX()), double(u.GetSystem(1).GetY())) /
           std::hypot(0.97000436, -0.24308753);
}

// The period, 6.32591398 time units for G = m = 1, in steps of kStep.
int FigureEightPeriodSteps(const univers& u)
{
    const double unit = FigureEightUnit(u);
    const double period =
        6.32591398 * std::sqrt(unit * unit * unit / (kG * u.GetSystem(0).GetMass()));
    return static_cast<int>(std::lround(period / kStep));
}

void FigureEightAtStart(const univers& u)
{
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(u.GetSystem(i).GetMass(), u.GetSystem(0).GetMass()) << "equal masses";
    const Totals t = TotalsOf(u);
    EXPECT_LT(std::hypot(t.x, t.y) / t.mass, FigureEightUnit(u) * 1e-6);
    EXPECT_LT(std::hypot(t.px, t.py) / t.mass, Speed(u.GetSystem(0)) * 1e-6);
    // Enough steps per period to follow the orbit, and a whole period in the
    // 1000 steps that the trails keep.
    EXPECT_GT(FigureEightPeriodSteps(u), 300);
    EXPECT_LT(FigureEightPeriodSteps(u), kSteps);
}

void FigureEightAfterStep(int step, const univers& start, const univers& now)
{
    // The view is centred on body 0: the others stay inside the opening view.
    const systeme centre = now.GetSystem(0);
    for (int i = 1; i < 3; ++i)
    {
        const systeme b = now.GetSystem(i);
        ASSERT_LT(std::fabs(double(b.GetX()) - centre.GetX()), kViewHalfWidth) << "body " << i;
        ASSERT_LT(std::fabs(double(b.GetY()) - centre.GetY()), kViewHalfHeight) << "body " << i;
    }
    // After one period every body is back near its start. The first-order
    // step leaves each some 0.1 to 0.4 units off; a speed scale 5 % off
    // puts one at least 0.75 units away.
    if (step == FigureEightPeriodSteps(start))
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_LT(Distance(now.GetSystem(i), start.GetSystem(i)), 0.5 * FigureEightUnit(start))
                << "body " << i << " after one period";
    }
}

// --- ring-1000: a planet and 1000 massless particles -----------------------
void RingAtStart(const univers& u)
{
    const systeme planet = u.GetSystem(0);
    EXPECT_GT(planet.GetMass(), 0.0f);
    EXPECT_EQ(planet.GetX(), 0.0f);
    EXPECT_EQ(planet.GetY(), 0.0f);

    double smallest = std::numeric_limits<double>::infinity(), largest = 0;
    for (int i = 1; i < u.GetSystemNumber(); ++i)
    {
        const systeme p = u.GetSystem(i);
        EXPECT_EQ(p.GetMass(), 0.0f) << "particle " << i;
        const double x = p.GetX(), y = p.GetY(), vx = p.GetVx(), vy = p.GetVy();
        const double r = std::hypot(x, y);
        smallest = std::min(smallest, r);
        largest = std::max(largest, r);
        EXPECT_LT(r, kViewHalfHeight) << "particle " << i;
        // Circular: speed sqrt(GM/r), at right angles to the radius, anticlockwise.
        EXPECT_NEAR(Speed(p) / std::sqrt(kG * planet.GetMass() / r), 1.0, 1e-5) << "particle " << i;
        EXPECT_LT(std::fabs(x * vx + y * vy) / (r * Speed(p)), 1e-5) << "particle " << i;
        EXPECT_GT(x * vy - y * vx, 0.0) << "particle " << i;
    }
    EXPECT_GT(largest / smallest, 2.0) << "radii should vary across the ring";
    EXPECT_GT(smallest, 2.0 * planet.GetRadius()) << "particles clear of the planet";
}

void RingAtEnd(const univers& start, const univers& end)
{
    // Massless particles pull on nothing: the planet has not moved at all.
    EXPECT_EQ(end.GetSystem(0).GetX(), 0.0f);
    EXPECT_EQ(end.GetSystem(0).GetY(), 0.0f);
    // Each particle is still near its radius. The step of 150 s widens orbits
    // slowly, the inner ones most (some 14 % at 4e7 m); a speed off by a few
    // percent would move them much further.
    for (int i = 1; i < start.GetSystemNumber(); ++i)
    {
        const systeme a = start.GetSystem(i), b = end.GetSystem(i);
        const double ratio = std::hypot(double(b.GetX()), double(b.GetY())) /
                             std::hypot(double(a.GetX()), double(a.GetY()));
        EXPECT_GT(ratio, 0.98) << "particle " << i;
        EXPECT_LT(ratio, 1.2) << "particle " << i;
    }
}

// --- solar-system-2026: the Sun and the eight planets ----------------------
void SolarSystemAtStart(const univers& u)
{
    // The Sun first and heaviest, the planets in order of distance from it.
    const systeme sun = u.GetSystem(0);
    double previous = 0;
    for (int i = 1; i < u.GetSystemNumber(); ++i)
    {
        EXPECT_LT(u.GetSystem(i).GetMass(), 1e-3f * sun.GetMass()) << "body " << i;
        const double r = Distance(u.GetSystem(i), sun);
        EXPECT_GT(r, previous) << "body " << i;
        previous = r;
    }
    // Barycentric: the centre of mass at rest at the origin, to the floats'
    // rounding (the Sun's barycentric speed is some 12 m/s).
    const Totals t = TotalsOf(u);
    EXPECT_LT(std::hypot(t.x, t.y) / t.mass, 1e3);
    EXPECT_LT(std::hypot(t.px, t.py) / t.mass, 1e-5);
    // The file holds more digits than the writer's seven: the Earth-Moon
    // barycentre's values are the floats nearest to the 17-digit ones (the
    // seven-digit x, -2.652950e10 m, is 2380 m off, beyond half a float step).
    const systeme earth = u.GetSystem(3);
    EXPECT_EQ(earth.GetX(), static_cast<float>(-2.65295023799597054e+10));
    EXPECT_NE(earth.GetX(), static_cast<float>(-2.652950e+10));
    EXPECT_EQ(earth.GetVy(), static_cast<float>(-5.39084444633791918e+03));
}

// --- galaxy-10000: a heavy centre and a disc of 10,000 light bodies --------
constexpr int kGalaxyBodies = 10000;

void GalaxyAtStart(const univers& u)
{
    const systeme centre = u.GetSystem(0);
    EXPECT_EQ(centre.GetX(), 0.0f);
    EXPECT_EQ(centre.GetY(), 0.0f);
    for (int i = 1; i < u.GetSystemNumber(); ++i)
    {
        const systeme p = u.GetSystem(i);
        // Light, but pulling: every pair of the step is at work.
        EXPECT_GT(p.GetMass(), 0.0f) << "body " << i;
        EXPECT_LT(p.GetMass(), 1e-9f * centre.GetMass()) << "body " << i;
        const double x = p.GetX(), y = p.GetY();
        const double r = std::hypot(x, y);
        EXPECT_GT(r, 20.0 * centre.GetRadius()) << "body " << i;
        EXPECT_NEAR(Speed(p) / std::sqrt(kG * centre.GetMass() / r), 1.0, 1e-5) << "body " << i;
        EXPECT_GT(x * p.GetVy() - y * p.GetVx(), 0.0) << "body " << i;
        if (::testing::Test::HasFailure())
            return; // one body's failures, not ten thousand
    }
}

const ExampleFile kExamples[] = {
    {"earth-satellites.plm", 6, nullptr, nullptr, nullptr},
    {"inner-planets.plm", 6, &InnerPlanetsAtStart, nullptr, &InnerPlanetsAtEnd},
    {"binary-star.plm", 3, &BinaryStarAtStart, nullptr, &BinaryStarAtEnd},
    {"figure-eight.plm", 3, &FigureEightAtStart, &FigureEightAfterStep, nullptr},
    {"ring-1000.plm", 1001, &RingAtStart, nullptr, &RingAtEnd},
    {"solar-system-2026.plm", 9, &SolarSystemAtStart, nullptr, nullptr},
    // Made for Leapfrog at its own step: see GalaxyHoldsTogetherUnderItsOpeningSettings.
    {"galaxy-10000.plm", kGalaxyBodies + 1, &GalaxyAtStart, nullptr, nullptr, 0},
};

// Names the file in test output instead of dumping the struct's bytes.
void PrintTo(const ExampleFile& e, std::ostream* os)
{
    *os << e.file;
}

class Example : public ::testing::TestWithParam<ExampleFile>
{
};

// Each file loads whole, is the set-up it claims to be, and survives 1,000
// steps of 150 s with every body finite.
TEST_P(Example, LoadsWholeAndHoldsTogetherOverAThousandSteps)
{
    const ExampleFile& e = GetParam();
    univers u;
    const UniverseFileResult r = Load(e.file, &u);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.droppedBlocks, 0);
    ASSERT_EQ(u.GetSystemNumber(), e.bodies);
    if (e.atStart)
        e.atStart(u);

    const univers start = u;
    for (int step = 1; step <= e.steps; ++step)
    {
        u.UpdateTime(kStep);
        const std::string bad = FirstNonFinite(u);
        ASSERT_EQ(bad, "") << "after step " << step;
        if (e.afterStep)
        {
            e.afterStep(step, start, u);
            ASSERT_FALSE(HasFailure()) << "after step " << step;
        }
    }
    if (e.atEnd)
        e.atEnd(start, u);
}

INSTANTIATE_TEST_SUITE_P(Files, Example, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<ExampleFile>& example) {
                             std::string name = example.param.file;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A new example must come with its row above, so that it is loaded and stepped.
TEST(Examples, FolderHoldsTheListedFilesOnly)
{
    std::set<std::string> listed, found;
    for (const ExampleFile& e : kExamples)
        listed.insert(e.file);
    for (const fs::directory_entry& entry : fs::directory_iterator(PELASTRUM_EXAMPLES_DIR))
        found.insert(entry.path().filename().string());
    EXPECT_EQ(found, listed);
}

// The galaxy opens with Leapfrog at 76,800 s a step, its disc filling the
// view: a few of those steps keep every body finite and on its circle, and
// the disc turns (the innermost bodies by some 50 degrees in five steps).
TEST(Examples, GalaxyHoldsTogetherUnderItsOpeningSettings)
{
    const std::string text = ReadBytes(PathOf("galaxy-10000.plm"));
    const std::size_t at = text.find("// Session:");
    ASSERT_NE(at, std::string::npos);
    std::string why;
    const std::optional<sessionfile::Settings> opening =
        sessionfile::ParseSettings(text.substr(at, text.find('\n', at) - at), &why);
    ASSERT_TRUE(opening) << why;
    EXPECT_EQ(opening->integrator, IntegratorKind::Leapfrog);

    univers u;
    ASSERT_TRUE(Load("galaxy-10000.plm", &u).ok);
    // The whole disc within the view's height at the opening zoom.
    double outermost = 0;
    for (int i = 1; i < u.GetSystemNumber(); ++i)
        outermost = std::max(outermost, Distance(u.GetSystem(i), u.GetSystem(0)));
    EXPECT_LT(outermost * opening->zoom, 225.0);
    EXPECT_GT(outermost * opening->zoom, 100.0);

    Simulation simulation;
    simulation.GetUniverse() = u;
    simulation.Edited();
    simulation.SetIntegratorKind(opening->integrator);
    simulation.SetTimeStep(opening->step);
    for (int step = 0; step < 5; ++step)
        ASSERT_FALSE(simulation.Step().refused);
    const univers& now = simulation.GetUniverse();
    ASSERT_EQ(FirstNonFinite(now), "");
    const double firstAngle = std::atan2(double(u.GetSystem(1).GetY()), u.GetSystem(1).GetX());
    const double firstNow = std::atan2(double(now.GetSystem(1).GetY()), now.GetSystem(1).GetX());
    EXPECT_GT(std::remainder(firstNow - firstAngle, 2 * M_PI), 0.5);
    for (int i = 1; i < now.GetSystemNumber(); ++i)
    {
        const double ratio =
            Distance(now.GetSystem(i), now.GetSystem(0)) / Distance(u.GetSystem(i), u.GetSystem(0));
        ASSERT_NEAR(ratio, 1.0, 0.02) << "body " << i;
    }
}

TEST(Examples, EarthSatellitesIsTheStartingUniverse)
{
    univers start;
    AddStartingBodies(start);
    // The program starts with them unnamed; the example names them.
    const char* const names[] = {"Earth",       "Satellite 1", "Satellite 2",
                                 "Satellite 3", "Satellite 4", "Satellite 5"};
    ASSERT_EQ(start.GetSystemNumber(), 6);
    systemeTab table;
    for (int i = 0; i < start.GetSystemNumber(); ++i)
    {
        table.Add(start.GetSystem(i));
        table.SetName(static_cast<std::size_t>(i), names[i]);
    }
    // The save file of the starting bodies, opening as the program starts:
    // the default Session line after the count line.
    std::string expected = universefile::Format(table);
    const std::string countLine = "in this Universe\n";
    expected.insert(expected.find(countLine) + countLine.size(),
                    sessionfile::FormatSettings(sessionfile::Settings()) + "\n");
    EXPECT_EQ(ReadBytes(PathOf("earth-satellites.plm")), expected);

    // Every starting value has at most seven significant digits, so the file
    // gives back the very same floats.
    univers loaded;
    ASSERT_TRUE(Load("earth-satellites.plm", &loaded).ok);
    EXPECT_EQ(testsupport::FirstDifference(loaded, start), "");
}

TEST(Examples, NameTheirBodies)
{
    const struct
    {
        const char* file;
        std::vector<std::string> names; // of the first bodies
    } cases[] = {
        {"inner-planets.plm", {"Sun", "Mercury", "Venus", "Earth", "Moon", "Mars"}},
        {"binary-star.plm", {"Star A", "Star B", "Planet"}},
        {"ring-1000.plm", {"Planet", ""}},
        {"solar-system-2026.plm",
         {"Sun", "Mercury", "Venus", "Earth-Moon", "Mars", "Jupiter", "Saturn", "Uranus",
          "Neptune"}},
    };
    for (const auto& c : cases)
    {
        univers u;
        ASSERT_TRUE(Load(c.file, &u).ok) << c.file;
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(u.GetBodies().GetName(i), c.names[i]) << c.file << " body " << i;
    }
}
} // namespace
