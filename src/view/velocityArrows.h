#ifndef PELASTRUM_VELOCITYARROWS_H
#define PELASTRUM_VELOCITYARROWS_H

// Plain arithmetic on model values only, like planeMapping.h: no toolkit GUI
// header may be included here.

#include "planeMapping.h"
#include "univers.h"
#include "viewOrigin.h"

/// View, Velocity Arrows: each body's velocity relative to the view's origin
/// drawn as an arrow from its centre pixel, at the launch drag's scale (an
/// arrow of a circular orbit's speed kReferencePx from the origin is
/// kReferencePx long; LaunchDrag), so that an arrow means what a launch
/// arrow of the same length would. Its head can be dragged to set the
/// velocity. Holds nothing.
class VelocityArrows
{
public:
    /// A press within this many pixels of an arrow's tip takes its head.
    static constexpr double kHeadReach = 6.0;

    /// Pixels of arrow per m/s at zoom (px/m) around an origin of this mass
    /// (kg), with time step dt (s): 1 / LaunchDrag::SpeedPerPixel. 0 when
    /// there is none.
    static double PixelsPerSpeed(float zoom, double originMass, float dt);

    /// The arrow of body b around origin o, which stands where state says
    /// (its velocity subtracted), at scale px per m/s: from b's centre pixel
    /// to its tip, unrounded, px. False when not finite.
    static bool ArrowOf(const PlaneMapping& m, const PlaneMapping::Origin& o,
                        const ViewOrigin::State& state, const systeme& b, double scale,
                        PlaneMapping::Segment& s);

    /// The body of u whose arrow's tip is within kHeadReach of pixel (px,
    /// py), the last drawn first (as its arrow is on top); -1 for none.
    static int HeadAt(const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                      double scale, int px, int py);

    /// The velocity, m/s, whose arrow from body index's centre pixel ends at
    /// pixel (px, py). False when there is none (no such body or origin, a
    /// scale of 0).
    static bool VelocityTo(const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                           double scale, int index, int px, int py, double& vx, double& vy);
};

#endif // PELASTRUM_VELOCITYARROWS_H
