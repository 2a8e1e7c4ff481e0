#include "universeFingerprint.h"

#include <cstring>

namespace
{
// FNV-1a, 64 bits.
constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void HashByte(std::uint64_t& hash, unsigned char b)
{
    hash = (hash ^ b) * kFnvPrime;
}

// The float's bit pattern, least significant byte first whatever the
// machine's byte order.
void HashFloat(std::uint64_t& hash, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8)
        HashByte(hash, static_cast<unsigned char>(bits >> shift));
}
} // namespace

std::uint64_t UniverseFingerprint(const univers& universe)
{
    std::uint64_t hash = kFnvOffsetBasis;
    for (int i = 0; i < universe.GetSystemNumber(); ++i)
    {
        const systeme b = universe.GetSystem(i);
        for (float v : {b.GetX(), b.GetY(), b.GetVx(), b.GetVy(), b.GetOVx(), b.GetOVy(),
                        b.GetMass(), b.GetRadius()})
            HashFloat(hash, v);
        HashByte(hash, b.GetRed());
        HashByte(hash, b.GetGreen());
        HashByte(hash, b.GetBlue());
    }
    HashFloat(hash, universe.GetAbsoluteTime());
    return hash;
}
