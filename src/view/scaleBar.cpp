#include "scaleBar.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

namespace
{
// A round value in a unit: mantissa 1, 2 or 5 times 10^exponent units.
struct Round
{
    double value = 0.0; // in the unit
    int exponent = 0;
};

// The largest 1, 2 or 5 x 10^k not above limit (positive and finite).
Round LargestRoundUpTo(double limit)
{
    int k = static_cast<int>(std::floor(std::log10(limit)));
    double decade = std::pow(10.0, k);
    // log10 may land a hair off at an exact power of ten.
    if (decade > limit)
        decade = std::pow(10.0, --k);
    else if (decade * 10.0 <= limit)
        decade = std::pow(10.0, ++k);
    Round r;
    r.exponent = k;
    for (const double mantissa : {5.0, 2.0, 1.0})
    {
        if (mantissa * decade <= limit)
        {
            r.value = mantissa * decade;
            break;
        }
    }
    return r;
}

// value in its unit as the label shows it: no trailing zeros, no exponent
// for the lengths a screen shows.
std::string Label(const Round& r, const char* unit)
{
    char text[64];
    const int decimals = r.exponent < 0 ? -r.exponent : 0;
    std::snprintf(text, sizeof text, "%.*f %s", decimals, r.value, unit);
    return text;
}
} // namespace

bool ScaleBar::Choose(float zoom, ScaleBar& out, units::Style style)
{
    const double z = zoom;
    if (!(z > 0.0) || !std::isfinite(z))
        return false;
    const double most = kMaxPx / z; // m the bar may span
    if (!std::isfinite(most) || most < 1e-3 || most >= 1e4 * kAu)
        return false;
    // The largest unit of the style's that the bar spans a tenth of (a
    // light-year, a whole one); metres below a kilometre.
    const struct
    {
        double metres;
        double from;
        const char* name;
    } scientific[] = {{kAu, 0.1 * kAu, "AU"}, {1e6, 1e6, "Mm"}, {1e3, 1e3, "km"}, {1.0, 0.0, "m"}},
      astronomical[] = {{units::kLightYear, units::kLightYear, "ly"},
                        {kAu, 0.1 * kAu, "AU"},
                        {1e3, 1e3, "km"},
                        {1.0, 0.0, "m"}},
      everyday[] = {{1e9, 1e9, "Gm"}, {1e6, 1e6, "Mm"}, {1e3, 1e3, "km"}, {1.0, 0.0, "m"}};
    const auto* ladder = style == units::Style::Astronomical ? astronomical
                         : style == units::Style::EverydaySi ? everyday
                                                             : scientific;
    std::size_t at = 0;
    while (most < ladder[at].from)
        ++at;
    const double unit = ladder[at].metres;
    const char* name = ladder[at].name;
    const Round r = LargestRoundUpTo(most / unit);
    ScaleBar bar;
    bar.metres = r.value * unit;
    bar.px = bar.metres * z;
    bar.label = Label(r, name);
    out = bar;
    return true;
}
