#ifndef PELASTRUM_TESTS_MODELSUPPORT_H
#define PELASTRUM_TESTS_MODELSUPPORT_H

// Helpers shared by the model tests and the benchmarks.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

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
        {"x", &systeme::GetX},       {"y", &systeme::GetY},
        {"vx", &systeme::GetVx},     {"vy", &systeme::GetVy},
        {"ovx", &systeme::GetOVx},   {"ovy", &systeme::GetOVy},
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

/// A copy of u's bodies, in order.
inline systemeTab Bodies(const univers& u)
{
    systemeTab t;
    for (int i = 0; i < u.GetSystemNumber(); ++i)
        t.Add(u.GetSystem(i));
    return t;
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
