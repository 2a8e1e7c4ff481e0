#ifndef PELASTRUM_LAUNCHSKETCH_H
#define PELASTRUM_LAUNCHSKETCH_H

// Plain values only: no toolkit GUI header may be included here.

#include <vector>

#include "previewPath.h"

/// What the plane view draws of a launch drag under way: the arrow from the
/// press point to the pointer, the circle whose radius is the arrow length of
/// a circular orbit, and the preview path of the new body.
struct LaunchSketch
{
    /// A drag is under way: draw the rest.
    bool active = false;
    /// Where the drag began and where the pointer is, client px.
    int pressX = 0, pressY = 0, pointerX = 0, pointerY = 0;
    /// Radius of the circular-orbit circle around the press point, px; 0 for none.
    double circlePx = 0.0;
    /// The new body's course so far relative to the origin, m, the start
    /// first (PreviewPath); drawn around the origin of the universe drawn.
    std::vector<PreviewPath::Point> path;
};

#endif // PELASTRUM_LAUNCHSKETCH_H
