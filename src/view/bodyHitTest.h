#ifndef PELASTRUM_BODYHITTEST_H
#define PELASTRUM_BODYHITTEST_H

// Plain arithmetic on model values only, like planeMapping.h: no toolkit GUI
// header may be included here.

#include "planeMapping.h"
#include "univers.h"

/// Which body a pointer is on, judged on the bodies exactly as the plane view
/// draws them (PlaneMapping::DiscOf around the origin body). Holds nothing.
class BodyHitTest
{
public:
    /// A pointer within this many pixels of a drawn centre is on the body
    /// even when its drawn radius is smaller, so that small bodies stay easy
    /// to reach.
    static constexpr double kMinReach = 4.0; // px

    /// Index of the body of u under the pointer pixel (px, py) of the area
    /// mapped by m around origin, or -1 when there is none: "on a body" is
    /// within max(drawn radius, kMinReach) px of its drawn centre, and among
    /// several the one drawn last (highest index) wins. A pointer outside
    /// the area, an origin that u does not have, and bodies whose
    /// pixel is not finite find nothing; all arithmetic is in double, so no
    /// coordinate is ever converted to int.
    static int BodyAt(const PlaneMapping& m, const univers& u, const ViewOrigin& origin, int px,
                      int py);
};

#endif // PELASTRUM_BODYHITTEST_H
