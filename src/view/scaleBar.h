#ifndef PELASTRUM_SCALEBAR_H
#define PELASTRUM_SCALEBAR_H

// Plain arithmetic on model values only, like planeMapping.h: no toolkit GUI
// header may be included here.

#include <string>

#include "quantityUnits.h"

/// View, Scale Bar and View, Grid: a bar of a round length (1, 2 or 5 times a
/// power of ten of metres, kilometres, megametres or astronomical units; under
/// Astronomical units m, km, AU or light-years, under Everyday SI m, km, Mm
/// or Gm),
/// the longest such that fits in kMaxPx at the zoom, with its label; the
/// grid's lines lie that far apart.
struct ScaleBar
{
    /// The bar is at most this long, px (and so longer than 40 % of it).
    static constexpr double kMaxPx = 120.0;
    /// One astronomical unit, m (IAU 2012).
    static constexpr double kAu = units::kAstronomicalUnit;

    double metres = 0.0; ///< the bar's length, m
    double px = 0.0;     ///< the bar's length on screen, px (unrounded)
    std::string label;   ///< "500 km", "2 Mm", "0.5 AU", ...

    /// The bar at zoom px/m, labelled in style's units. False when the zoom
    /// is not finite and positive, or kMaxPx would span less than a
    /// millimetre or 10,000 AU or more.
    static bool Choose(float zoom, ScaleBar& out, units::Style style = units::Style::Scientific);
};

#endif // PELASTRUM_SCALEBAR_H
