// The kernels with plain C arithmetic, one lane: the path that runs anywhere.
// Built with the default flags; the lane type and the instantiation only.

#include <sleef.h>

#include "laneKernels.h"

namespace
{
// With one lane no vector is ever partial: what remains is at least 1, which is already kWidth, so
// the forms taking a count can ignore it.
struct PurecLanes
{
    // PotentialRowOver then keeps its four running sums in 4 / 1 = 4 separate values, one partner
    // each per round.
    static constexpr std::size_t kWidth = 1;
    using Real = double;
    using Single = float;
    using Mask = bool;

    PELASTRUM_LANE Real Load(const double* p) { return *p; }
    PELASTRUM_LANE Real LoadFirst(const double* p, std::size_t /*n, always 1*/) { return *p; }
    PELASTRUM_LANE Single LoadSingles(const float* p) { return *p; }
    PELASTRUM_LANE Single LoadSinglesFirst(const float* p, std::size_t /*n*/) { return *p; }
    PELASTRUM_LANE void Store(double* p, Real v) { *p = v; }
    PELASTRUM_LANE void StoreFirst(double* p, Real v, std::size_t /*n*/) { *p = v; }
    PELASTRUM_LANE Real Splat(double d) { return d; }
    PELASTRUM_LANE Single SplatSingle(float f) { return f; }

    PELASTRUM_LANE Real Add(Real a, Real b) { return a + b; }
    PELASTRUM_LANE Real Sub(Real a, Real b) { return a - b; }
    PELASTRUM_LANE Real Mul(Real a, Real b) { return a * b; }
    PELASTRUM_LANE Real Div(Real a, Real b) { return a / b; }
    PELASTRUM_LANE Real Sqrt(Real a) { return __builtin_sqrt(a); }
    PELASTRUM_LANE Single AddSingles(Single a, Single b) { return a + b; }
    PELASTRUM_LANE Single SubSingles(Single a, Single b) { return a - b; }
    PELASTRUM_LANE Single MulSingles(Single a, Single b) { return a * b; }
    PELASTRUM_LANE Real Widen(Single a) { return static_cast<double>(a); }
    PELASTRUM_LANE Single Narrow(Real a) { return ToSingle(a); }
    // Not 0.0 - a, which gives +0 for a = +0 where the flipped sign gives -0.
    PELASTRUM_LANE Real Negate(Real a) { return -a; }
    PELASTRUM_LANE Real Abs(Real a) { return __builtin_fabs(a); }

    PELASTRUM_LANE Mask Less(Real a, Real b) { return a < b; }
    PELASTRUM_LANE Mask Greater(Real a, Real b) { return a > b; }
    PELASTRUM_LANE Mask NotEqual(Real a, Real b) { return a != b; }
    // Only a NaN differs from itself. A build allowed to assume there are no NaNs could fold this
    // to true, and Angles would then keep a NaN angle.
    PELASTRUM_LANE Mask Ordered(Real a) { return a == a; }
    PELASTRUM_LANE Mask Both(Mask a, Mask b) { return a && b; }
    PELASTRUM_LANE Mask FirstLanes(std::size_t n) { return n > 0; }
    PELASTRUM_LANE Real Select(Mask m, Real yes, Real no) { return m ? yes : no; }
    // A choice, not a product with 0 or 1: a massless partner at distance 0 has the share 0 / 0 =
    // NaN, which times 0 would still be NaN.
    PELASTRUM_LANE Real Keep(Mask m, Real a) { return m ? a : 0.0; }
    // Where m is false a comes back untouched; adding 0.0 instead would turn a sum of -0.0 into
    // +0.0.
    PELASTRUM_LANE Real AddWhere(Mask m, Real a, Real b) { return m ? a + b : a; }

    PELASTRUM_LANE Real Asin(Real a) { return Sleef_cinz_asind1_u10purec(a); }
    PELASTRUM_LANE void SinCos(Real a, Real& sine, Real& cosine)
    {
        const Sleef_double_2 sc = Sleef_cinz_sincosd1_u10purec(a);
        sine = sc.x;
        cosine = sc.y;
    }
};
} // namespace

const PathKernels& KernelsPurec()
{
    // Worked out at compile time, so the table is ready even during static initialisation, and the
    // reference returned stays valid for the whole run.
    static constexpr PathKernels kKernels = KernelsOver<PurecLanes>();
    return kKernels;
}
