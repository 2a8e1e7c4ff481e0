#ifndef PELASTRUM_LAUNCHDRAG_H
#define PELASTRUM_LAUNCHDRAG_H

// Plain arithmetic on model values only, like planeMapping.h: no toolkit GUI
// header may be included here.

#include "planeMapping.h"
#include "systeme.h"
#include "viewOrigin.h"

/// The body Add Object added last, as later launches take it: its mass
/// fills in the launch's preview and, with its radius, the dialog that ends
/// a launch drag. Held by the plane view for the window's life.
struct LastAdded
{
    bool any = false;    ///< Add Object has added a body
    float mass = 0.0f;   ///< kg
    float radius = 0.0f; ///< m

    /// Remembers body as the one added last.
    void Remember(const systeme& body)
    {
        any = true;
        mass = body.GetMass();
        radius = body.GetRadius();
    }
};

/// Launching a body by dragging in the plane view: from the press pixel and
/// the arrow (press to pointer) to the new body's position and velocity, and
/// the arrow length that would put it on a circular orbit. Holds nothing.
///
/// The arrow's scale follows the zoom and the origin's mass: a circular orbit
/// kReferencePx pixels from the origin needs an arrow exactly kReferencePx
/// long, whatever the zoom; nearer the origin it needs a longer one, farther
/// a shorter one (kReferencePx^1.5 / sqrt(distance in px)).
class LaunchDrag
{
public:
    /// Distance from the origin, px, at which a circular orbit's arrow is
    /// as long as the distance itself.
    static constexpr double kReferencePx = 100.0;
    /// An origin without mass has no circular orbit: its arrow is then the
    /// way the body would cover in this many steps at its speed.
    static constexpr double kStepsPerArrow = 100.0;

    /// The new body, as the drag gives it.
    struct Launch
    {
        float x = 0.0f, y = 0.0f;   ///< position, m
        float vx = 0.0f, vy = 0.0f; ///< velocity, m/s (the origin's plus the arrow's)
        /// Arrow length, px, that gives a circular orbit around the origin
        /// from the press point; 0 when there is none (origin without mass,
        /// press on the origin, or too long to draw).
        double circlePx = 0.0;
    };

    /// Speed of a circular orbit of radius r (m) around mass (kg):
    /// sqrt(G mass / r), m/s, in double. 0 when mass or r is not positive
    /// and finite.
    static double CircularSpeed(double mass, double r);

    /// Speed that one pixel of arrow adds, m/s per px, at zoom (px/m) around
    /// an origin of this mass (kg): the circular speed kReferencePx px from
    /// the origin, divided by kReferencePx. Without mass, one pixel of arrow
    /// covered in kStepsPerArrow steps of dt s. 0 when neither is finite and
    /// positive (a zoom of 0 or infinity).
    static double SpeedPerPixel(float zoom, double mass, float dt);

    /// The launch from press pixel (pressX, pressY) with the arrow to the
    /// pointer (pointerX, pointerY), in an area mapped by m whose origin o
    /// stands where origin locates it (PlaneMapping::OriginOf), with time
    /// step dt s. y grows upward in the world and downward on the screen. An
    /// arrow of length 0 gives the origin's velocity. False, with out
    /// untouched, when the position or the velocity is not finite in single
    /// precision.
    static bool Compute(const PlaneMapping& m, const PlaneMapping::Origin& o,
                        const ViewOrigin::State& origin, float dt, int pressX, int pressY,
                        int pointerX, int pointerY, Launch& out);

    /// The value the Add Object dialog reads back from a field that shows v
    /// in its "%e" form (current numeric locale), in single precision.
    static float AsTyped(float v);

    /// The body that Create Object adds when the dialog is filled with the
    /// launch, mass (kg) and radius (m) and nothing is changed: each value as
    /// typed (AsTyped), black.
    static systeme BodyOf(const Launch& launch, float mass, float radius);
};

#endif // PELASTRUM_LAUNCHDRAG_H
