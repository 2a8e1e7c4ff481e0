#ifndef PELASTRUM_MEASURINGTAPE_H
#define PELASTRUM_MEASURINGTAPE_H

// Plain arithmetic on model values only, like planeMapping.h: no toolkit GUI
// header may be included here (wxString is wxBase).

#include <wx/string.h>

#include "mergeTouching.h"
#include "planeMapping.h"
#include "quantityUnits.h"
#include "univers.h"
#include "viewOrigin.h"

/// View, Measuring Tape: a line between two ends in the plane view, each
/// with a handle that can be dragged. An end let go on a body sticks to it
/// and follows it as it moves; any other end stays where it was put relative
/// to the view's origin (as the pan does). A tool of the view: the universe
/// is never changed by it. A plain value.
class MeasuringTape
{
public:
    /// A press within this many pixels of an end takes its handle.
    static constexpr double kHandleReach = 6.0;

    /// One end of the tape.
    struct End
    {
        int body = -1; ///< the body it sticks to; -1 for none
        double x = 0.0,
               y = 0.0; ///< where it is, m from the origin (for a stuck end, as last followed)
    };

    /// Whether the tape is drawn and its handles taken (off at start).
    bool shown = false;
    /// Whether the ends were ever placed; the first Show places them.
    bool placed = false;
    /// The two ends, 0 and 1.
    End ends[2];

    /// Where end k is now, m from origin's point in u: a stuck end's body's
    /// place, else its own. False when the origin cannot be found.
    bool Where(const univers& u, const ViewOrigin& origin, int k, double& x, double& y) const;

    /// The ends' pixels in m's area around origin: (x0, y0) end 0, (x1, y1)
    /// end 1, unrounded, px. False when there is no origin.
    bool PixelsOf(const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                  PlaneMapping::Segment& s) const;

    /// The distance between the two ends, m; 0 when there is no origin.
    double Length(const univers& u, const ViewOrigin& origin) const;

    /// The distance as shown beside the line, in style's units (Length).
    wxString LengthText(const univers& u, const ViewOrigin& origin, units::Style style) const;

    /// The end whose handle is within kHandleReach of pixel (px, py), end 1
    /// first (it is drawn on top); -1 for none or when the tape is hidden.
    int HandleAt(const PlaneMapping& m, const univers& u, const ViewOrigin& origin, int px,
                 int py) const;

    /// Puts end k, free, on the world point under pixel (px, py). False,
    /// the end kept, when there is none.
    bool MoveTo(int k, const PlaneMapping& m, const univers& u, const ViewOrigin& origin, int px,
                int py);

    /// Lets end k go on pixel (px, py): stuck to the body there
    /// (BodyHitTest), else free on that point (MoveTo).
    void Drop(int k, const PlaneMapping& m, const univers& u, const ViewOrigin& origin, int px,
              int py);

    /// Places both ends, free, a quarter of m's width in from each side on
    /// the middle row.
    void Place(const PlaneMapping& m, const univers& u, const ViewOrigin& origin);

    /// Moves each stuck end to the number its body has after the merges of
    /// report; an end on a body that merged goes with the body it went into.
    void Renumber(const MergeReport& report);

    /// Keeps each stuck end's place up to date from u; an end whose body is
    /// gone stays free where its body was last seen.
    void Follow(const univers& u, const ViewOrigin& origin);
};

#endif // PELASTRUM_MEASURINGTAPE_H
