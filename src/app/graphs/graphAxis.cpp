#include "graphAxis.h"

#include "quantityUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
// The target number of intervals between ticks of a linear axis.
constexpr double kIntervals = 5.0;
// More decades than this on a log axis get a tick every few decades.
constexpr int kMaxLogTicks = 8;

// The step of 1, 2 or 5 times a power of ten nearest to rough.
double NiceStep(double rough)
{
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double f = rough / power;
    const double nice = f < 1.5 ? 1.0 : f < 3.0 ? 2.0 : f < 7.0 ? 5.0 : 10.0;
    return nice * power;
}
} // namespace

wxString GraphAxis::PowerOfTen(int exponent)
{
    return units::PowerOfTen(exponent);
}

namespace
{
} // namespace

GraphAxis GraphAxis::Linear(double low, double high, bool scaled, bool tight)
{
    GraphAxis a;
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(high - low))
        low = 0.0, high = 1.0;
    if (low > high)
        std::swap(low, high);
    if (!(high - low > 1e-12 * std::max(std::fabs(low), std::fabs(high))))
    {
        // One value (or values that differ only in their last digits): a
        // band of 10% of it around it, or -1 to 1 around 0.
        const double half = low == 0.0 ? 1.0 : 0.05 * std::fabs(low);
        low -= half;
        high += half;
    }
    // Ticks at whole multiples k of the step; a quotient a rounding away
    // from a whole number counts as that number.
    const double step = NiceStep((high - low) / kIntervals);
    constexpr double kSlack = 1e-9;
    const double first = tight ? std::ceil(low / step - kSlack) : std::floor(low / step + kSlack);
    const double last = tight ? std::floor(high / step + kSlack) : std::ceil(high / step - kSlack);
    for (double k = first; k <= last && a.ticks.size() < 100; k += 1.0)
    {
        const double v = k * step;
        a.ticks.push_back(std::fabs(v) < 1e-9 * step ? 0.0 : v); // no "-0"
    }
    if (a.ticks.empty() || !std::isfinite(a.ticks.front()) || !std::isfinite(a.ticks.back()))
        // a range at the ends of the doubles, where steps fail
        return Linear(0.0, 1.0, scaled, tight);
    // A loose axis ends on its ticks, to the last bit.
    a.lo = tight ? low : a.ticks.front();
    a.hi = tight ? high : a.ticks.back();
    const double biggest = std::max(std::fabs(a.lo), std::fabs(a.hi));
    const int e = biggest > 0.0 ? static_cast<int>(std::floor(std::log10(biggest))) : 0;
    a.exponent = scaled && (e >= 4 || e <= -3) ? e : 0;
    const double scaledStep = step / std::pow(10.0, a.exponent);
    a.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(scaledStep) + 1e-9)));
    return a;
}

GraphAxis GraphAxis::Log(double low, double high)
{
    GraphAxis a;
    a.log = true;
    if (!(low > 0.0) || !(high > 0.0) || !std::isfinite(low) || !std::isfinite(high))
        low = 1.0, high = 10.0;
    if (low > high)
        std::swap(low, high);
    int first = static_cast<int>(std::floor(std::log10(low)));
    int last = static_cast<int>(std::ceil(std::log10(high)));
    if (last == first)
        ++last;
    const int every = (last - first + kMaxLogTicks - 1) / kMaxLogTicks;
    first -= ((first % every) + every) % every; // ticks on multiples of every
    last += (every - ((last % every) + every) % every) % every;
    a.lo = std::pow(10.0, first);
    a.hi = std::pow(10.0, last);
    for (int d = first; d <= last; d += every)
        a.ticks.push_back(std::pow(10.0, d));
    return a;
}

int GraphAxis::LogScaleSign(const std::vector<double>& values)
{
    double least = HUGE_VAL, most = 0.0;
    int sign = 0;
    for (double v : values)
    {
        if (!std::isfinite(v))
            continue;
        if (v == 0.0)
            return 0;
        const int s = v > 0.0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return 0;
        sign = s;
        least = std::min(least, std::fabs(v));
        most = std::max(most, std::fabs(v));
    }
    return sign != 0 && most >= 100.0 * least ? sign : 0;
}

GraphUnit GraphAxis::TimeUnit(double spanSeconds)
{
    const double span = std::fabs(spanSeconds);
    if (span >= 2.0 * units::kJulianYear)
        return {"yr", units::kJulianYear};
    if (span >= 2.0 * units::kDay)
        return {"d", units::kDay};
    return {"s", 1.0};
}

double GraphAxis::Fraction(double v) const
{
    if (!log)
        return (v - lo) / (hi - lo);
    if (!(v > 0.0))
        return std::nan("");
    return (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
}

wxString GraphAxis::Label(double v) const
{
    if (log)
    {
        return PowerOfTen(static_cast<int>(std::lround(std::log10(v))));
    }
    return wxString::FromCDouble(v / std::pow(10.0, exponent), decimals);
}
