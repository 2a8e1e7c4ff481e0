#ifndef PELASTRUM_OVERLAYPAINTER_H
#define PELASTRUM_OVERLAYPAINTER_H

// The plane view's optional layers, each off at start: the grid under the
// trails and bodies, the velocity and gravity arrows over the bodies, the
// measuring tape, the scale bar in the bottom-left corner. Called by PaintFrame; GUI thread only.

#include "framePainter.h"
#include "planeMapping.h"

class wxDC;

/// The grid's faint lines, ScaleBar::Choose's length apart through the
/// view's origin, written straight into 24-bit native rows (the scratch
/// bitmap PaintFrame draws its pixel layers into) of m's area.
void DrawGridPixels(unsigned char* rows, int stride, const PlaneMapping& m, units::Style style);

/// The same lines through dc, for when the bitmap's pixels cannot be reached.
void DrawGridLines(wxDC& dc, const PlaneMapping& m, units::Style style);

/// Each body's velocity relative to the origin as an arrow with a head, at
/// settings.arrowScale px per m/s (VelocityArrows).
void DrawVelocityArrows(wxDC& dc, const PlaneMapping& m, const univers& u,
                        const ViewSettings& settings);

/// Each body's total gravitational pull as an arrow with a head, on the log
/// scale of GravityArrows; nothing for a universe above its body limit.
void DrawGravityArrows(wxDC& dc, const PlaneMapping& m, const univers& u,
                       const ViewSettings& settings);

/// The measuring tape of settings: its line, a square handle at each end
/// and the distance between them beside the line's middle, in
/// settings.units.
void DrawMeasuringTape(wxDC& dc, const PlaneMapping& m, const univers& u,
                       const ViewSettings& settings);

/// The scale bar and its label in the bottom-left corner (ScaleBar), in
/// style's units; the grid takes the same style, so its lines are the bar's
/// length apart.
void DrawScaleBar(wxDC& dc, const PlaneMapping& m, units::Style style);

#endif // PELASTRUM_OVERLAYPAINTER_H
