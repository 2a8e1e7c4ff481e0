#include "rangeGuard.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "constants.h"

bool IsFinite(const univers& universe)
{
    if (!std::isfinite(universe.GetAbsoluteTime()))
        return false;
    const int count = universe.GetSystemNumber();
    for (int i = 0; i < count; ++i)
    {
        const systeme b = universe.GetSystem(i);
        if (!std::isfinite(b.GetX()) || !std::isfinite(b.GetY()) || !std::isfinite(b.GetVx()) ||
            !std::isfinite(b.GetVy()))
            return false;
    }
    return true;
}

bool RangeGuard::Step(univers& universe, float deltat)
{
    Integrator classic;
    return Step(universe, deltat, classic);
}

bool RangeGuard::Step(univers& universe, float deltat, Integrator& integrator)
{
    before = universe; // copy assignment keeps the storage of earlier steps
    integrator.Keep(integratorBefore);
    integrator.Step(universe, deltat);
    if (IsFinite(universe) || !IsFinite(before))
        return true;
    universe = before;
    integrator.TakeBack(integratorBefore); // its own state went on with the refused step
    return false;
}

bool LeavesRangeAtAnyStep(const univers& universe, IntegratorKind kind)
{
    if (!IsFinite(universe))
        return false;
    univers copy = universe;
    Integrator integrator(kind);
    integrator.Step(copy, std::numeric_limits<float>::denorm_min());
    return !IsFinite(copy);
}

std::string AnyStepLeavesRangeText()
{
    return "Objects are so far away or so fast that any time step, however small, carries them "
           "out of the range of numbers: a smaller step will not help. Remove those objects or "
           "open another universe.";
}

namespace
{
// A candidate of PairNoStepCanFollow: the pair's free-fall time, s.
struct Candidate
{
    double time;
    int first, second;
    double distance; // m
};

// How many of the closest candidates are stepped on their own, at most: a
// bound on the work of telling a refused step, where hardly ever more than
// one pair is this close.
constexpr std::size_t kPairsTried = 16;

std::string Named(const univers& universe, int index)
{
    const std::string& name = universe.GetBodies().GetName(static_cast<std::size_t>(index));
    return name.empty() ? std::to_string(index) : std::to_string(index) + " (" + name + ")";
}
} // namespace

std::optional<CrowdedPair> PairNoStepCanFollow(const univers& universe, IntegratorKind kind,
                                               float deltat)
{
    if (!IsFinite(universe))
        return std::nullopt;
    // A step held as a normal float is at least this long, s; the
    // subnormal ones below it keep ever fewer digits.
    const double shortest = static_cast<double>(std::numeric_limits<float>::min());
    const double G = pelastrum::kGravitationalConstant;
    std::vector<Candidate> crowded;
    const int count = universe.GetSystemNumber();
    for (int i = 0; i < count; ++i)
    {
        const systeme a = universe.GetSystem(i);
        for (int j = i + 1; j < count; ++j)
        {
            const systeme b = universe.GetSystem(j);
            const double mass = static_cast<double>(a.GetMass()) + static_cast<double>(b.GetMass());
            if (!(mass > 0.0) || !std::isfinite(mass))
                continue;
            const double dx = static_cast<double>(a.GetX()) - static_cast<double>(b.GetX());
            const double dy = static_cast<double>(a.GetY()) - static_cast<double>(b.GetY());
            const double r = std::hypot(dx, dy);
            // r^3 cannot underflow: two distinct floats lie at least 1.4e-45 m apart.
            const double time = std::sqrt(r * r * r / (G * mass));
            if (time < shortest)
                crowded.push_back({time, i, j, r});
        }
    }
    std::sort(crowded.begin(), crowded.end(), [](const Candidate& x, const Candidate& y) {
        return std::tie(x.time, x.first, x.second) < std::tie(y.time, y.first, y.second);
    });
    if (crowded.size() > kPairsTried)
        crowded.resize(kPairsTried);
    for (const Candidate& c : crowded)
    {
        const systeme a = universe.GetSystem(c.first);
        const systeme b = universe.GetSystem(c.second);
        univers pair;
        pair.AddSystem(a);
        pair.AddSystem(b);
        Integrator integrator(kind);
        integrator.Step(pair, deltat);
        if (IsFinite(pair))
            continue; // these two alone are stepped: not why the step was refused
        const double radii =
            static_cast<double>(a.GetRadius()) + static_cast<double>(b.GetRadius());
        return CrowdedPair{c.first, c.second, c.distance, c.distance <= radii};
    }
    return std::nullopt;
}

std::string CrowdedPairText(const univers& universe, const CrowdedPair& pair,
                            const std::string& distanceText)
{
    return "Objects " + Named(universe, pair.first) + " and " + Named(universe, pair.second) +
           " nearly share a place (" + distanceText +
           " apart): no time step, however small, can follow them.";
}
