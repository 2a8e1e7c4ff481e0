#ifndef PELASTRUM_UNIVERSEFINGERPRINT_H
#define PELASTRUM_UNIVERSEFINGERPRINT_H

#include <cstdint>

#include "univers.h"

/// A 64-bit FNV-1a hash of the exact bits of universe: for every body in
/// index order its x, y, vx, vy, old vx, old vy, mass and radius (each the
/// four bytes of the float's bit pattern, least significant first) and its
/// red, green and blue bytes, then the time's four bytes likewise. Universes
/// equal bit for bit (signed zeros and NaN payloads included) give equal
/// fingerprints on every machine; any other pair almost surely does not.
std::uint64_t UniverseFingerprint(const univers& universe);

#endif // PELASTRUM_UNIVERSEFINGERPRINT_H
