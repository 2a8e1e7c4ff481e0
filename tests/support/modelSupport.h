#ifndef PELASTRUM_TESTS_MODELSUPPORT_H
#define PELASTRUM_TESTS_MODELSUPPORT_H

// Helpers shared by the model tests and the benchmarks.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "startingUniverse.h"
#include "systeme.h"
#include "univers.h"

namespace testsupport
{
inline std::uint32_t Bits(float v)
{
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

inline std::uint64_t Bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

/// Empty string when a and b agree bit for bit in every field (NaN payloads
/// and signed zeros included), else the name of the first field that differs.
inline std::string FirstDifference(const systeme& a, const systeme& b)
{
    struct Field
    {
        const char* name;
        float (systeme::*get)() const;
    };
    static const Field fields[] = {
        {"x", &systeme::GetX},       {"y", &systeme::GetY},           {"vx", &systeme::GetVx},
        {"vy", &systeme::GetVy},     {"ovx", &systeme::GetOVx},       {"ovy", &systeme::GetOVy},
        {"mass", &systeme::GetMass}, {"radius", &systeme::GetRadius},
    };
    for (const Field& f : fields)
        if (Bits((a.*f.get)()) != Bits((b.*f.get)()))
            return f.name;
    if (a.GetRed() != b.GetRed() || a.GetGreen() != b.GetGreen() || a.GetBlue() != b.GetBlue())
        return "colour";
    return {};
}

/// Empty string when both universes hold bit-identical bodies and time.
inline std::string FirstDifference(const univers& a, const univers& b)
{
    if (a.GetSystemNumber() != b.GetSystemNumber())
        return "count";
    if (Bits(a.GetAbsoluteTime()) != Bits(b.GetAbsoluteTime()))
        return "time";
    for (int i = 0; i < a.GetSystemNumber(); ++i)
    {
        std::string d = FirstDifference(a.GetSystem(i), b.GetSystem(i));
        if (!d.empty())
            return "body " + std::to_string(i) + " " + d;
    }
    return {};
}

/// A universe of bodies, in order, at time (s).
/// The universe the program opens on, at time 0 s.
inline univers StartingUniverse()
{
    univers u;
    AddStartingBodies(u);
    return u;
}

inline univers UniverseOf(const std::vector<systeme>& bodies, float time = 0.0f)
{
    univers u;
    for (const systeme& b : bodies)
        u.AddSystem(b);
    u.SetAbsoluteTime(time);
    return u;
}

/// The same for a braced list of bodies.
inline univers UniverseOf(std::initializer_list<systeme> bodies, float time = 0.0f)
{
    return UniverseOf(std::vector<systeme>(bodies), time);
}

/// Relative tolerance of a value that went through the save file: %e keeps 7
/// significant digits (at most half a unit of the 7th, 5e-7 of the value), and
/// reading back to a float adds at most 6e-8 more.
inline constexpr double kSevenDigits = 5.7e-7;

/// True when b is a within what a trip through the save file allows: same
/// sign (zeros aside), and within kSevenDigits of a, or both tiny.
inline bool SameToSevenDigits(float a, float b)
{
    const double da = a;
    const double db = b;
    if (std::signbit(a) != std::signbit(b) && (a != 0.0f || b != 0.0f))
        return false;
    return std::fabs(da - db) <= kSevenDigits * std::fabs(da) +
                                     static_cast<double>(std::numeric_limits<float>::denorm_min());
}

/// A copy of u's bodies, in order, with their names.
inline systemeTab Bodies(const univers& u)
{
    return u.GetBodies();
}

/// n bodies scattered over a square of half-width spread (m), with masses
/// from 1e20 to 1e24 kg and speeds up to 3 km/s; reproducible for a seed.
inline univers RandomCloud(int n, unsigned seed, float spread = 1e8f)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-spread, spread);
    std::uniform_real_distribution<float> speed(-3000.0f, 3000.0f);
    std::uniform_real_distribution<float> logMass(20.0f, 24.0f);
    univers u;
    for (int i = 0; i < n; ++i)
    {
        const float x = pos(rng), y = pos(rng), vx = speed(rng), vy = speed(rng);
        const float m = std::pow(10.0f, logMass(rng));
        systeme b(x, y, vx, vy, m, 1000.0f);
        b.SetRGB(static_cast<unsigned char>(i), 0, 0);
        u.AddSystem(b);
    }
    return u;
}
} // namespace testsupport

#endif // PELASTRUM_TESTS_MODELSUPPORT_H
