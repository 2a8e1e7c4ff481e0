#include "exampleUniverses.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "constants.h"
#include "startingUniverse.h"

namespace examples
{
namespace
{
// The gravitational constant the model steps with, m^3 kg^-1 s^-2: circular
// speeds below use the same value, so the orbits are circular in the program.
constexpr double G = pelastrum::kGravitationalConstant;

struct Colour
{
    unsigned char r, g, b;
};

// Positions and speeds are worked out in double and narrowed once here.
void Add(univers& u, double x, double y, double vx, double vy, double mass, double radius, Colour c,
         const char* name = "")
{
    systeme body(static_cast<float>(x), static_cast<float>(y), static_cast<float>(vx),
                 static_cast<float>(vy), static_cast<float>(mass), static_cast<float>(radius));
    body.SetRGB(c.r, c.g, c.b);
    u.AddSystem(body);
    u.GetBodies().SetName(u.GetBodies().GetCount() - 1, name);
}

// Speed of a light body on a circular orbit of radius r (m) around a mass m (kg), m/s.
double CircularSpeed(double m, double r)
{
    return std::sqrt(G * m / r);
}
} // namespace

univers EarthSatellites()
{
    // The program starts with these bodies unnamed; the example names them.
    univers u;
    AddStartingBodies(u);
    const char* const names[] = {"Earth",       "Satellite 1", "Satellite 2",
                                 "Satellite 3", "Satellite 4", "Satellite 5"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        u.GetBodies().SetName(i, names[i]);
    return u;
}

univers InnerPlanets()
{
    // Mass (kg), mean radius (m), mean distance from the Sun (m) and mean
    // orbital speed (m/s) of each planet; every body starts on the x axis
    // with its speed along y, so the orbits run anticlockwise.
    struct Planet
    {
        double mass, radius, distance, speed;
        Colour colour;
        const char* name;
    };
    const Planet mercury = {3.301e23, 2.4397e6, 5.791e10, 47360.0, {140, 140, 140}, "Mercury"};
    const Planet venus = {4.867e24, 6.0518e6, 1.0821e11, 35020.0, {220, 170, 80}, "Venus"};
    const Planet earth = {5.972e24, 6.371e6, 1.496e11, 29780.0, {0, 90, 255}, "Earth"};
    const Planet mars = {6.417e23, 3.3895e6, 2.2794e11, 24070.0, {210, 70, 30}, "Mars"};
    // The Moon: its distance from the Earth and its speed about it.
    const double moonMass = 7.342e22, moonRadius = 1.7374e6; // kg, m
    const double moonDistance = 3.844e8, moonSpeed = 1022.0; // m, m/s

    univers u;
    Add(u, 0.0, 0.0, 0.0, 0.0, 1.989e30, 6.957e8, {255, 200, 0}, "Sun");
    for (const Planet& p : {mercury, venus, earth})
        Add(u, p.distance, 0.0, 0.0, p.speed, p.mass, p.radius, p.colour, p.name);
    Add(u, earth.distance + moonDistance, 0.0, 0.0, earth.speed + moonSpeed, moonMass, moonRadius,
        {110, 110, 110}, "Moon");
    Add(u, mars.distance, 0.0, 0.0, mars.speed, mars.mass, mars.radius, mars.colour, mars.name);
    return u;
}

univers BinaryStar()
{
    // Two red dwarfs 6e9 m apart on circular orbits about their common
    // centre of mass (an orbit takes about 2.5e5 s), and an Earth-like
    // planet four times as far out, circling the pair.
    const double massA = 1.2e30, massB = 0.8e30; // kg
    const double separation = 6.0e9;             // m
    const double total = massA + massB;
    const double relativeSpeed = CircularSpeed(total, separation);
    const double planetDistance = 4.0 * separation;

    const double planetMass = 6.0e24;                                // kg
    const double planetSpeed = CircularSpeed(total, planetDistance); // m/s
    // The planet's own share moves the centre of mass off the origin; shift
    // the stars against it so that the whole system rests about the origin.
    const double all = total + planetMass;
    const double dx = -planetMass * planetDistance / all;
    const double dvy = -planetMass * planetSpeed / all;

    univers u;
    Add(u, dx - separation * massB / total, 0.0, 0.0, dvy - relativeSpeed * massB / total, massA,
        4.2e8, {255, 140, 0}, "Star A");
    Add(u, dx + separation * massA / total, 0.0, 0.0, dvy + relativeSpeed * massA / total, massB,
        3.0e8, {230, 40, 30}, "Star B");
    Add(u, dx + planetDistance, 0.0, 0.0, dvy + planetSpeed, planetMass, 6.4e6, {0, 150, 255},
        "Planet");
    return u;
}

univers FigureEight()
{
    // The three-body figure-eight in units where G = 1, each mass is 1 and
    // the period is 6.32591398: positions and velocities of the body that
    // starts at the crossing point (the other two start at +p and -p, each
    // with minus half its velocity).
    const double px = 0.97000436, py = -0.24308753;
    const double vx = -0.93240737, vy = -0.86473146;

    // Scaled for the opening view (600 x 450 px at 2e-6 px/m, centred on
    // body 0): the other two bodies stay within some 2.2 length units of
    // body 0, 290 px, and one period (about 1.1e5 s) takes some 720 steps of
    // 150 s, so the trails of the last 1000 steps show the whole pattern.
    const double length = 6.5e7;                      // m
    const double mass = 1.4e25;                       // kg
    const double speed = CircularSpeed(mass, length); // m/s per velocity unit
    const double radius = 3.0e6;                      // m, 12 px across at the opening zoom

    univers u;
    Add(u, 0.0, 0.0, vx * speed, vy * speed, mass, radius, {40, 80, 220});
    Add(u, px * length, py * length, -0.5 * vx * speed, -0.5 * vy * speed, mass, radius,
        {220, 40, 40});
    Add(u, -px * length, -py * length, -0.5 * vx * speed, -0.5 * vy * speed, mass, radius,
        {40, 160, 40});
    return u;
}

univers Ring1000()
{
    // An Earth-like planet at the origin and 1000 test particles (mass 0:
    // they feel the planet but pull on nothing), on circular anticlockwise
    // orbits from 4e7 m to 1.1e8 m, the whole ring inside the opening view
    // of 600 x 450 px at 2e-6 px/m. The step of 150 s makes orbits widen
    // slowly, the faster the closer in: from 4e7 m out (an orbit of some 530
    // steps) a particle's orbit widens by less than a fifth in 1000 steps.
    // Successive particles are a golden angle apart, so every radius band is
    // spread around the planet; their colour runs from orange (inside) to
    // violet (outside).
    const double planetMass = 5.98e24; // kg
    const int count = 1000;
    const double inner = 4.0e7, outer = 1.1e8;    // m
    const double goldenAngle = 2.399963229728653; // rad, pi (3 - sqrt 5)

    univers u;
    Add(u, 0.0, 0.0, 0.0, 0.0, planetMass, 6.378e6, {0, 0, 255}, "Planet");
    for (int k = 0; k < count; ++k)
    {
        const double t = static_cast<double>(k) / (count - 1);
        const double r = inner + t * (outer - inner);
        const double angle = goldenAngle * k;
        const double c = std::cos(angle), s = std::sin(angle);
        const double v = CircularSpeed(planetMass, r);
        const Colour colour = {static_cast<unsigned char>(255 - 135 * t),
                               static_cast<unsigned char>(120 * (1 - t)),
                               static_cast<unsigned char>(255 * t)};
        Add(u, r * c, r * s, -v * s, v * c, 0.0, 1000.0, colour);
    }
    return u;
}

univers Galaxy10000()
{
    // A Sun-like centre and a disc of 10,000 light bodies (1e20 kg each, so
    // that every one pulls on every other, if faintly: the step's whole
    // O(N^2) pair sum is at work) on circular anticlockwise orbits from
    // 3e10 m to 1.5e11 m, spread evenly over the disc's area (the radius of
    // the k-th grows as the square root of k) and a golden angle apart.
    // Their combined 1e24 kg is a two-millionth of the centre's, too little
    // to change the circular speed. At the opening view of 11 unzooms the
    // disc fills the view's height; at its step of 76,800 s (nine times
    // faster) the innermost orbit takes 37 steps and the outermost 413, so
    // the disc shears visibly within seconds. The colour runs from a
    // blue-white inside to a dusky red outside.
    const double centreMass = 2.0e30; // kg
    const double bodyMass = 1.0e20;   // kg
    const int count = 10000;
    const double inner = 3.0e10, outer = 1.5e11;  // m
    const double goldenAngle = 2.399963229728653; // rad, pi (3 - sqrt 5)

    univers u;
    Add(u, 0.0, 0.0, 0.0, 0.0, centreMass, 7.0e8, {255, 240, 160});
    for (int k = 0; k < count; ++k)
    {
        const double t = static_cast<double>(k) / (count - 1);
        const double r = std::sqrt(inner * inner + t * (outer * outer - inner * inner));
        const double angle = goldenAngle * k;
        const double c = std::cos(angle), s = std::sin(angle);
        const double v = CircularSpeed(centreMass, r);
        const Colour colour = {static_cast<unsigned char>(170 + 85 * t),
                               static_cast<unsigned char>(200 - 140 * t),
                               static_cast<unsigned char>(255 - 200 * t)};
        Add(u, r * c, r * s, -v * s, v * c, bodyMass, 1.0e6, colour);
    }
    return u;
}

sessionfile::Settings Opening(int unzooms, int faster, IntegratorKind kind, bool centreOfMass)
{
    sessionfile::Settings s;
    for (int i = 0; i < unzooms; ++i)
        s.zoom = 0.5f * s.zoom;
    for (int i = 0; i < faster; ++i)
        s.step = s.step + s.step;
    s.integrator = kind;
    s.centreOfMass = centreOfMass;
    return s;
}

sessionfile::Settings Astronomical(sessionfile::Settings s)
{
    s.units = units::Style::Astronomical;
    return s;
}

sessionfile::Settings Dated(sessionfile::Settings s, const char* epoch)
{
    s.epoch = units::ParseEpoch(epoch);
    return s;
}

std::string WithSessionLine(const std::string& text, const sessionfile::Settings& session)
{
    std::size_t at = 0;
    for (int line = 0; line < 3 && at != std::string::npos; ++line)
        at = text.find('\n', at == 0 && line == 0 ? 0 : at + 1);
    if (at == std::string::npos)
        return text;
    return text.substr(0, at + 1) + sessionfile::FormatSettings(session) + "\n" +
           text.substr(at + 1);
}

// Each example's opening view and step follow the README's tips: the zoom at
// which its bodies fill the view, a step at which it moves visibly, and PEFRL
// where the Classic step would tear it apart at that step.
const std::vector<Example>& All()
{
    static const std::vector<Example> all = {
        {"earth-satellites.plm", "the universe the program opens with", &EarthSatellites, nullptr,
         Opening(0, 0, IntegratorKind::Classic)},
        {"inner-planets.plm", "the Sun, Mercury, Venus, the Earth with the Moon, and Mars",
         &InnerPlanets, nullptr, Astronomical(Opening(11, 6, IntegratorKind::Pefrl))},
        {"binary-star.plm", "two stars in a mutual orbit and a planet around the pair", &BinaryStar,
         nullptr, Opening(8, 0, IntegratorKind::Pefrl, true)},
        {"figure-eight.plm", "three equal masses chasing one another along a figure eight",
         &FigureEight, nullptr, Opening(0, 2, IntegratorKind::Pefrl, true)},
        {"ring-1000.plm", "a planet and 1000 massless particles on circular orbits", &Ring1000,
         nullptr, Opening(0, 0, IntegratorKind::Classic)},
        {"solar-system-2026.plm", "the Sun and the planets on 1 January 2026, in one plane",
         &SolarSystem2026, &SolarSystem2026Text,
         Dated(Astronomical(Opening(11, 10, IntegratorKind::Pefrl)), kSolarSystemEpoch)},
        {"galaxy-10000.plm", "a heavy centre and a disc of 10,000 light bodies", &Galaxy10000,
         nullptr, Opening(11, 9, IntegratorKind::Leapfrog)},
    };
    return all;
}
} // namespace examples
