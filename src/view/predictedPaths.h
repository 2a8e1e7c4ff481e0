#ifndef PELASTRUM_PREDICTEDPATHS_H
#define PELASTRUM_PREDICTEDPATHS_H

// Plain arithmetic on model values only, like previewPath.h: no toolkit GUI
// header may be included here.

#include <functional>
#include <vector>

#include "previewPath.h"
#include "univers.h"
#include "viewOrigin.h"

/// The course one body of the universe will take over the coming ticks, as
/// View, Predicted Paths draws it. A plain value.
struct PredictedPath
{
    int body = -1; ///< the body's index in the universe predicted from
    /// The body's colour, 0 to 255 a channel (drawn lighter: PathColour).
    unsigned char red = 0, green = 0, blue = 0;
    /// Where the body is relative to the origin of each predicted state, m:
    /// the start, then one point per tick.
    std::vector<PreviewPath::Point> points;
};

/// The predicted paths of one prediction, heaviest body first.
using PredictedPaths = std::vector<PredictedPath>;

/// Works out predicted paths: one private copy of the universe, stepped one
/// tick at a time as the clock would, serves every path. Holds nothing.
class PathPrediction
{
public:
    /// Advances a universe by one tick of dt s (PreviewPath::Stepper); called
    /// with the prediction's own copy only.
    using Stepper = PreviewPath::Stepper;
    /// Asked before each tick; true ends the prediction with no paths.
    using Cancelled = std::function<bool()>;

    /// Most bodies a prediction draws a path for.
    static constexpr int kMaxPaths = 50;
    /// Ticks predicted for a body that is not bound to the body pulling it
    /// hardest (or that has none).
    static constexpr int kUnboundTicks = 1000;
    /// Most ticks predicted for any body.
    static constexpr int kMaxTicks = 20000;

    /// The bodies of u to predict, heaviest first (the lower index first
    /// among equals): selected alone when it is a body of u other than the
    /// one at the view's centre; with none selected (-1), every body but the
    /// one at the centre (origin's body, or body 0 for a centre of mass that
    /// falls back on it), at most kMaxPaths. Empty when there is nothing to
    /// predict (a selection at the centre, no bodies).
    static std::vector<int> Chosen(const univers& u, const ViewOrigin& origin, int selected);

    /// Ticks of dt s that body of u is predicted over: one orbit about the
    /// body that pulls it hardest when it is bound (OrbitOf), rounded up,
    /// else kUnboundTicks; clamped to 1 to kMaxTicks.
    static int TicksFor(const univers& u, int body, float dt);

    /// The paths of bodies (indices of u) seen from origin: u stepped by step
    /// with dt s (an empty step stands for univers::UpdateTime) for the
    /// longest of their TicksFor, each path keeping the points of its own.
    /// A path ends early where a step leaves a body or the origin not
    /// finite. In the order of bodies; indices outside u are left out. Empty
    /// when cancelled says so before a tick.
    static PredictedPaths Compute(univers u, const ViewOrigin& origin,
                                  const std::vector<int>& bodies, Stepper step, float dt,
                                  const Cancelled& cancelled = {});

    /// The colour a path of a body of colour (r, g, b) is drawn in: halfway
    /// to white, lighter than the body's trail.
    static void PathColour(unsigned char& r, unsigned char& g, unsigned char& b);
};

#endif // PELASTRUM_PREDICTEDPATHS_H
