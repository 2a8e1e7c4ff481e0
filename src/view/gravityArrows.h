#ifndef PELASTRUM_GRAVITYARROWS_H
#define PELASTRUM_GRAVITYARROWS_H

// Plain arithmetic on model values only, like planeMapping.h: no toolkit GUI
// header may be included here.

#include <vector>

#include "gravityPull.h"
#include "planeMapping.h"
#include "univers.h"
#include "viewOrigin.h"

/// View, Gravity Arrows: each body's total gravitational pull (GravityPull)
/// as an arrow from its centre pixel along the force, its length on a log
/// scale: the largest force of the universe is a quarter of the area's
/// smaller side, and a force ten times smaller is 1 / kDecades of that
/// shorter, so that forces many decades apart can be told apart. Holds
/// nothing.
class GravityArrows
{
public:
    /// Bodies up to which the arrows are worked out; a larger universe gets
    /// none (the pulls are O(N^2) a frame).
    static constexpr int kMaxBodies = 4000;
    /// The share of the longest arrow a force ten times smaller loses: a
    /// force kDecades tens below the largest has no arrow.
    static constexpr double kDecades = 6.0;

    /// One body's arrow: from its centre pixel to the tip, unrounded, px.
    struct Arrow
    {
        int body = -1;
        PlaneMapping::Segment s;
    };

    /// The longest arrow in m's area: a quarter of its smaller side, px.
    static double LongestPx(const PlaneMapping& m);

    /// Length, px, of the arrow of force (N) when the largest force is
    /// largest (N) and its arrow longest px: longest * (1 + log10(force /
    /// largest) / kDecades), and 0 at or below largest / 10^kDecades, for a
    /// force of 0 and for values that are not finite.
    static double LengthOf(double force, double largest, double longest);

    /// The pulls the arrows show, one per body of u (GravityPull::OnEach);
    /// empty when u has more than kMaxBodies bodies. They depend on the
    /// bodies alone: the view works them out once for each state.
    static std::vector<GravityPull> PullsOf(const univers& u);

    /// The arrows of u's bodies around origin, in body order, into out
    /// (cleared first), from pulls (PullsOf(u)); bodies without a force
    /// (massless, or pulled evenly all round) and arrows under a pixel are
    /// left out. False, with out empty, when pulls is not one per body of u
    /// or u has no such origin.
    static bool ArrowsOf(const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                         const std::vector<GravityPull>& pulls, std::vector<Arrow>& out);
};

#endif // PELASTRUM_GRAVITYARROWS_H
