#ifndef PELASTRUM_IAS15TABLES_H
#define PELASTRUM_IAS15TABLES_H

// The fixed numbers of the adaptive integrator (ias15.cpp), worked out at
// compile time where they can be so that every machine has the same bits,
// and its settings from the papers: the Gauss-Radau
// spacings, the change from Newton's form of the acceleration's polynomial
// to powers of h, binomial coefficients, and a seventh root. Rein and
// Spiegel (2015, MNRAS 446, 1424).

#include <array>
#include <cmath>

#include "constants.h"

namespace ias15tables
{
/// The polynomial's order in h: b0 ... b6, seven spacings after h_0.
constexpr int kOrder = 7;

// The Gauss-Radau spacings on [0, 1] with h_0 = 0: the roots of
// P_7(x) + P_8(x) other than x = -1, mapped by h = (x + 1) / 2 (worked out
// for this file to 30 digits in 40-digit arithmetic).
constexpr double kH[kOrder + 1] = {0.0,
                                   0.0562625605369221464656521910318,
                                   0.180240691736892364987579942809,
                                   0.352624717113169637373907770171,
                                   0.547153626330555383001448557652,
                                   0.734210177215410531523210608307,
                                   0.885320946839095768090359762932,
                                   0.977520613561287501891174500429};

using Table = std::array<std::array<double, kOrder + 1>, kOrder + 1>;

// kC[n][k]: the coefficient of h^k in h (h - h1) ... (h - h_{n-1}), so that
// b_{k-1} = sum over n >= k of kC[n][k] g_n (R&S write these products out).
// Built by multiplying in one factor at a time.
constexpr Table NewtonToPower()
{
    Table c{};
    c[1][1] = 1.0;
    for (int n = 1; n < kOrder; ++n)
        for (int k = 1; k <= n + 1; ++k)
            c[n + 1][k] = c[n][k - 1] - kH[n] * c[n][k];
    return c;
}
constexpr Table kC = NewtonToPower(); ///< Newton's form to powers of h

// kBinomial[n][m] = n choose m, for re-expanding the last polynomial about
// the end of its substep.
constexpr Table Binomials()
{
    Table c{};
    for (int n = 0; n <= kOrder; ++n)
    {
        c[n][0] = 1.0;
        for (int m = 1; m <= n; ++m)
            c[n][m] = c[n - 1][m - 1] + (m <= n - 1 ? c[n - 1][m] : 0.0);
    }
    return c;
}
constexpr Table kBinomial = Binomials(); ///< n choose m

// x^(1/7) by Newton's method on y^7 = x, at compile time so that every
// machine has the same bits (a run-time pow may differ in the last one).
constexpr double SeventhRoot(double x)
{
    double y = 1.0;
    for (int i = 0; i < 400; ++i)
    {
        const double y6 = y * y * y * y * y * y;
        y = (6.0 * y + x / y6) / 7.0;
    }
    return y;
}
// A converged pass changes b6 by no more than this fraction of the largest
// acceleration (R&S's convergence test), the round-off of double precision.
constexpr double kConverged = 1e-16;
// A cap on the predictor-corrector passes of one try: a try whose passes have
// not settled by then is judged by the step-size criterion as it is.
constexpr int kMaxPasses = 12;
// R&S's safety factor: a try whose next step would be shorter than
// this fraction of it is taken again with that shorter step, and a step
// grows by at most its inverse.
constexpr double kSafety = 0.25;

// The next step is sqrt(7) epsilon^(1/7) times the timescale tau (Pham, Rein
// and Spiegel 2024).
inline double StepFactor()
{
    static const double factor = std::sqrt(7.0) * SeventhRoot(pelastrum::kIas15Precision);
    return factor;
}

// sum += term with the rounding error carried in carry (Kahan's compensated
// summation, as R&S use it), so that steps of very different size add up
// without losing the small ones.
inline void AddCompensated(double& sum, double& carry, double term)
{
    const double y = term - carry;
    const double t = sum + y;
    carry = (t - sum) - y;
    sum = t;
}
} // namespace ias15tables

#endif // PELASTRUM_IAS15TABLES_H
