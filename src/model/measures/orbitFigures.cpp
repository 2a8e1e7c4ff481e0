#include "orbitFigures.h"

#include <cmath>
#include <cstddef>

#include "constants.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
} // namespace

std::optional<OrbitFigures> OsculatingOrbit(double mu, double rx, double ry, double vx, double vy)
{
    const double r = std::hypot(rx, ry);
    if (!(mu > 0.0) || !(r > 0.0) || !std::isfinite(mu) || !std::isfinite(r) ||
        !std::isfinite(vx) || !std::isfinite(vy))
        return std::nullopt;
    const double v2 = vx * vx + vy * vy;
    const double rv = rx * vx + ry * vy;
    const double h = rx * vy - ry * vx; // m^2/s, the specific angular momentum
    // The eccentricity vector, pointing at periapsis.
    const double k = v2 - mu / r;
    const double ex = (k * rx - rv * vx) / mu;
    const double ey = (k * ry - rv * vy) / mu;

    OrbitFigures f;
    f.energy = 0.5 * v2 - mu / r;
    f.eccentricity = std::hypot(ex, ey);
    f.periapsis = h * h / (mu * (1.0 + f.eccentricity));
    f.bound = f.energy < 0.0;
    if (f.bound)
    {
        f.semiMajorAxis = -mu / (2.0 * f.energy);
        f.period = 2.0 * kPi * std::sqrt(f.semiMajorAxis * f.semiMajorAxis * f.semiMajorAxis / mu);
        f.apoapsis = f.semiMajorAxis * (1.0 + f.eccentricity);
    }
    return f;
}

int DominantAttractor(const systemeTab& bodies, int index)
{
    const auto count = static_cast<int>(bodies.GetCount());
    if (index < 0 || index >= count)
        return -1;
    const systeme& b = bodies[static_cast<std::size_t>(index)];
    int best = -1;
    double strongest = 0.0; // m / d^2, kg/m^2: G is the same for every partner
    for (int j = 0; j < count; ++j)
    {
        const systeme& other = bodies[static_cast<std::size_t>(j)];
        if (j == index || !(other.GetMass() > 0.0f))
            continue;
        const double dx = static_cast<double>(other.GetX()) - static_cast<double>(b.GetX());
        const double dy = static_cast<double>(other.GetY()) - static_cast<double>(b.GetY());
        const double d2 = dx * dx + dy * dy;
        if (!(d2 > 0.0) || !std::isfinite(d2))
            continue;
        const double pull = static_cast<double>(other.GetMass()) / d2;
        if (pull > strongest)
        {
            strongest = pull;
            best = j;
        }
    }
    return best;
}

std::optional<OrbitFigures> OrbitOf(const systemeTab& bodies, int index)
{
    const int j = DominantAttractor(bodies, index);
    if (j < 0)
        return std::nullopt;
    const systeme& b = bodies[static_cast<std::size_t>(index)];
    const systeme& a = bodies[static_cast<std::size_t>(j)];
    const auto wide = [](float v) { return static_cast<double>(v); };
    // A body of negative mass would make mu smaller; the pair's total is used
    // as it is, and a total that is not positive has no orbit.
    const double mu = pelastrum::kGravitationalConstant * (wide(a.GetMass()) + wide(b.GetMass()));
    std::optional<OrbitFigures> f =
        OsculatingOrbit(mu, wide(b.GetX()) - wide(a.GetX()), wide(b.GetY()) - wide(a.GetY()),
                        wide(b.GetVx()) - wide(a.GetVx()), wide(b.GetVy()) - wide(a.GetVy()));
    if (f)
        f->attractor = j;
    return f;
}
