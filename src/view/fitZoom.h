#ifndef PELASTRUM_FITZOOM_H
#define PELASTRUM_FITZOOM_H

// Plain arithmetic on model values only, like planeMapping.h: no toolkit GUI
// header may be included here.

#include "constants.h"
#include "univers.h"
#include "viewOrigin.h"

/// The zoom at which a whole universe is in view, chosen among the zooms the
/// zoom keys reach from the opening zoom. Holds nothing.
class FitZoom
{
public:
    /// The opening zoom of the plane view, px/m; every candidate is this
    /// doubled (zoom + zoom) or halved (0.5f * zoom) k times in float, as the
    /// zoom keys do, kept while finite and normal so that the keys can walk
    /// back from it exactly.
    static constexpr float kOpeningZoom = pelastrum::kOpeningZoom;

    /// The largest candidate zoom at which the centre pixel of every body of
    /// u with a finite position lies inside a width x height area (0 to
    /// width - 1, 0 to height - 1) mapped around origin (a body or the
    /// centre of mass), as the plane view maps it. False, with zoom
    /// untouched, when u has no such origin or it cannot be mapped, when
    /// every body with a finite position sits exactly on the origin (any zoom
    /// would do), or when no candidate fits.
    static bool Find(const univers& u, const ViewOrigin& origin, int width, int height,
                     float& zoom);
};

#endif // PELASTRUM_FITZOOM_H
