#ifndef PELASTRUM_TESTS_LCGCLOUD_H
#define PELASTRUM_TESTS_LCGCLOUD_H

// Universes from a fixed linear congruential generator and plain float
// arithmetic: the same bodies from every compiler, standard library and
// machine (the standard distributions differ between libraries), so tests
// can commit numbers derived from them.

#include <cstdint>

#include "systeme.h"
#include "univers.h"

namespace testsupport
{
/// Knuth's 64-bit MMIX generator, seeded with seed.
class Lcg
{
public:
    explicit Lcg(std::uint64_t seed) : state(seed) {}

    /// The next number in [0, 1): a multiple of 2^-24, exact in a float.
    float Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(state >> 40) * 0x1p-24f;
    }

    /// The next number in [-1, 1), exactly.
    float NextSigned() { return 2.0f * Next() - 1.0f; }

private:
    std::uint64_t state;
};

/// n bodies over a square of half-width spread (m), with speeds up to
/// 3 km/s along each axis and masses from massUnit to 10 massUnit (kg),
/// except that every third body (indices 1, 4, 7, ...) is a test particle
/// of mass 0; radius 1 km, a colour from the index.
inline univers LcgCloud(int n, std::uint64_t seed, float spread, float massUnit)
{
    Lcg lcg(seed);
    univers u;
    for (int i = 0; i < n; ++i)
    {
        const float x = spread * lcg.NextSigned();
        const float y = spread * lcg.NextSigned();
        const float vx = 3000.0f * lcg.NextSigned();
        const float vy = 3000.0f * lcg.NextSigned();
        const float m = massUnit * (1.0f + 9.0f * lcg.Next());
        systeme b(x, y, vx, vy, i % 3 == 1 ? 0.0f : m, 1000.0f);
        b.SetRGB(static_cast<unsigned char>(i), static_cast<unsigned char>(3 * i),
                 static_cast<unsigned char>(7 * i));
        u.AddSystem(b);
    }
    return u;
}
} // namespace testsupport

#endif // PELASTRUM_TESTS_LCGCLOUD_H
