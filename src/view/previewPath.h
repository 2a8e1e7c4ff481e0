#ifndef PELASTRUM_PREVIEWPATH_H
#define PELASTRUM_PREVIEWPATH_H

// Plain arithmetic on model values only, like planeMapping.h: no toolkit GUI
// header may be included here.

#include <functional>
#include <vector>

#include "systeme.h"
#include "univers.h"
#include "viewOrigin.h"

/// The course of a body about to be added: a private copy of the universe
/// with the body appended, stepped one step at a time, and after each step
/// the body's position relative to the origin of that state, as the view
/// would draw it then (ViewOrigin: a body, or the centre of mass, which then
/// includes the new body). Owns its copy; used by one thread at a time.
class PreviewPath
{
public:
    /// Advances a universe by one step of dt seconds, as the clock does
    /// (univers::UpdateTime unless the program steps otherwise). Called on
    /// whatever thread the path is worked out on, with the path's own copy
    /// only: it must not touch anything shared.
    using Stepper = std::function<void(univers&, float)>;

    /// Most steps a preview takes.
    static constexpr int kMaxSteps = 2000;
    /// Most bodies of the universe a preview steps besides the new one
    /// (Heaviest), so that its first points come at once in a large
    /// universe while the clock runs.
    static constexpr int kMaxBodies = 64;

    /// A position relative to the origin, m.
    struct Point
    {
        double x = 0.0, y = 0.0;
    };

    /// The course of body appended to universe (taken as it is: a copy),
    /// seen from origin, stepped by step with dt s. An empty step stands for
    /// univers::UpdateTime.
    PreviewPath(univers universe, const systeme& body, const ViewOrigin& origin, Stepper step,
                float dt);

    /// Where the body is now relative to the origin. False, p untouched, when
    /// the state has no origin or a position is not finite.
    bool Here(Point& p) const;
    /// Takes one step, then Here. False once a step has left a body or the
    /// origin not finite: the course ends there.
    bool Step(Point& p);

    /// universe as a preview steps it: whole with at most most bodies, else
    /// its most heaviest bodies (the lower index first among equals) with
    /// the origin's body always among them (body 0 for a centre of mass,
    /// which falls back on it), in their order; origin's body index is
    /// renumbered to match. The time is kept.
    static univers Heaviest(const univers& universe, ViewOrigin& origin, int most = kMaxBodies);

    /// The start and up to steps positions after it (steps clamped to 1 to
    /// kMaxSteps), ending early where Step does.
    static std::vector<Point> Compute(const univers& universe, const systeme& body,
                                      const ViewOrigin& origin, const Stepper& step, float dt,
                                      int steps);

private:
    univers u;       // the private copy, stepped in place
    int index;       // the new body's index in u
    ViewOrigin from; // origin as the view has it
    Stepper stepper; // never empty
    float deltat;    // s
};

#endif // PELASTRUM_PREVIEWPATH_H
