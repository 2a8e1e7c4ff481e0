#ifndef PELASTRUM_SAMEBITS_H
#define PELASTRUM_SAMEBITS_H

#include <cstdint>
#include <cstring>
#include <type_traits>

/// Whether a and b are the same number to the last bit: -0 and 0 differ, and
/// a NaN equals a NaN of the same bits. For float and double.
template <class Real> bool SameBits(Real a, Real b)
{
    static_assert(std::is_floating_point_v<Real>, "a float or a double");
    using Word =
        std::conditional_t<sizeof(Real) == sizeof(std::uint32_t), std::uint32_t, std::uint64_t>;
    static_assert(sizeof(Word) == sizeof(Real), "a 4- or 8-byte number");
    Word x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

#endif // PELASTRUM_SAMEBITS_H
