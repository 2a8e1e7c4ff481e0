#ifndef PELASTRUM_FRAMEPAINTER_H
#define PELASTRUM_FRAMEPAINTER_H

#include <wx/gdicmn.h>

#include <memory>
#include <optional>
#include <vector>

#include "calendarDate.h"
#include "constants.h"
#include "gravityPull.h"
#include "launchSketch.h"
#include "measuringTape.h"
#include "mergeRings.h"
#include "predictedPaths.h"
#include "quantityUnits.h"
#include "univArray.h"
#include "univers.h"
#include "viewOrigin.h"
#include "viewPan.h"

class wxDC;

class PairWorker;
class TrailLayer;

/// What a frame of the plane view is drawn with, besides the universe and its
/// history.
struct ViewSettings
{
    /// Scale of positions and radii, pixels per metre (2e-6: one pixel is 500 km).
    float zoom = pelastrum::kOpeningZoom;
    /// Scale of velocity vectors, pixels per (m/s) (0.05: one pixel is 20 m/s).
    float vectorzoom = 0.05f;
    /// Index of the body drawn at the centre. Any value is accepted; a
    /// universe or snapshot that has no body with this index draws nothing.
    int systemOrigin = 0;
    /// Centre on the centre of mass of the bodies with mass instead of body
    /// systemOrigin (body 0 in a state without mass); off at start.
    bool centreOfMass = false;
    /// The point drawn at the centre, m from the origin: none at start.
    ViewPan pan;
    /// Draw the trails: one dot per snapshot and body.
    bool showTrace = true;
    /// Draw each body's velocity as a line from its centre.
    bool showVectors = false;
    /// Draw each body's velocity relative to the origin as an arrow (View,
    /// Velocity Arrows); off at start.
    bool showVelocityArrows = false;
    /// Length of those arrows, px per m/s (VelocityArrows::PixelsPerSpeed);
    /// set by the view from the origin and the time step.
    double arrowScale = 0.0;
    /// Draw the faint grid under the trails and bodies (View, Grid); off at start.
    bool showGrid = false;
    /// Draw the scale bar in the bottom-left corner (View, Scale Bar); off at start.
    bool showScaleBar = false;
    /// Draw the read-out of the origin index and the simulated time.
    bool showInfo = true;
    /// The body whose velocity arrow is being dragged, its speed written
    /// beside the arrow's head (in units); -1 for none, as at start.
    int draggedArrow = -1;
    /// Where bodies merged lately, each drawn as a fading ring (MergeRings);
    /// none at start.
    std::vector<MergeRing> mergeRings;
    /// The units the read-out's numbers are shown in (Session::GetUnits).
    units::Style units = units::Style::Scientific;
    /// The instant time 0 s stands for, when the universe has a calendar.
    std::optional<units::Epoch> epoch;
    /// A launch drag to draw over the bodies; inactive at start.
    LaunchSketch launch;
    /// The body the inspector has selected, ringed (selectionPainter.h); -1,
    /// as at start and whenever the inspector is closed, for none.
    int selectedBody = -1;
    /// View, Labels: each named body's name beside it; off at start.
    bool showLabels = false;
    /// View, Gravity Arrows: each body's total pull as an arrow on a log
    /// scale (GravityArrows); off at start.
    bool showGravityArrows = false;
    /// The pulls the gravity arrows show, one per body of the universe drawn
    /// (GravityArrows::PullsOf), worked out by the view once for each state
    /// while the arrows are shown; null, or of another count, and the
    /// painter works them out itself.
    std::shared_ptr<const std::vector<GravityPull>> gravityPulls;
    /// View, Measuring Tape: its ends and whether it is drawn (tape.shown,
    /// off at start).
    MeasuringTape tape;
    /// View, Predicted Paths: the course of each body of predictedPaths as
    /// a dashed line, lighter than its trail; off at start.
    bool showPredictedPaths = false;
    /// The paths to draw (shared, never changed once made; null for none),
    /// m from the origin, drawn around the origin of the universe drawn.
    std::shared_ptr<const PredictedPaths> predictedPaths;
    /// Ticks taken since the paths' start: their points before that are
    /// behind the bodies and not drawn.
    int predictedSkip = 0;

    /// What the frame is centred on.
    ViewOrigin Origin() const { return ViewOrigin(systemOrigin, centreOfMass); }
};

/// Paints one whole frame onto dc: white background, the trails of every
/// snapshot in history (each around its own origin: body, or centre of
/// mass), the bodies of universe, the optional velocity vectors and arrows,
/// the gravity arrows, the selection ring and the names, the predicted
/// paths, a launch drag under way, the measuring tape, the scale bar and the
/// read-out, in that order.
///
/// size is the area to fill, in pixels, from the top-left corner; pass the
/// window's client size (a buffered paint context may be larger than the
/// window). universe may be null: it then counts as empty, at time 0 s.
/// Nothing passed in is owned or kept (the painter keeps only a scratch bitmap
/// of the last size and the disc shapes it has made, for reuse); the device
/// origin of dc is left at (0, 0). worker, when given and free, draws half of
/// a long history's trail dots on its second core: the same pixels. trails,
/// when given (borrowed for the call; the view keeps one from frame to
/// frame), holds the dots drawn for earlier frames, so that only the states
/// recorded since are drawn: the same pixels again. GUI thread only.
void PaintFrame(wxDC& dc, const wxSize& size, const univers* universe, const univArray& history,
                const ViewSettings& settings, PairWorker* worker = nullptr,
                TrailLayer* trails = nullptr);

#endif // PELASTRUM_FRAMEPAINTER_H
