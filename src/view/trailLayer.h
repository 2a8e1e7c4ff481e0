#ifndef PELASTRUM_TRAILLAYER_H
#define PELASTRUM_TRAILLAYER_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "planeMapping.h"
#include "univArray.h"
#include "viewOrigin.h"

class PairWorker;

/// The trail dots of a history, kept from one frame to the next so that a
/// tick, which records the newest state and drops the oldest, draws only the
/// newest state's dots instead of every dot of every recorded state.
///
/// Each pixel holds the colour of the last dot drawn on it and the serial of
/// that dot's snapshot (univArray::GetSerial). A pixel whose snapshot has
/// left the history shows the background again: no dot of a later snapshot
/// covers it, or the later one would be the pixel's. So the pixels laid over
/// the background are those of drawing every dot in order
/// (PixelCanvas::DrawTrails). Everything is drawn anew when the area, the
/// zoom, the pan or the origin change, or when the history changed other than
/// by states added at its end and dropped at its start (Back, a cleared or
/// replaced history).
///
/// Owned by the view that paints with it; GUI thread only.
class TrailLayer
{
public:
    /// Brings the layer up to date with history's dots as m places them
    /// around origin (PlaneMapping::ForEachDot). worker (borrowed for the
    /// call, may be null) draws half of a full redraw on its second core.
    void Update(const PlaneMapping& m, const univArray& history, const ViewOrigin& origin,
                PairWorker* worker);

    /// Writes the colour of every pixel whose dot belongs to a state still in
    /// the history given to the last Update into rows of 24-bit pixels
    /// starting at pixels, rowStride bytes apart, in the byte order whose
    /// red, green and blue offsets are given; the rows must cover the area of
    /// the last Update. Other pixels are left as they are.
    void DrawOnto(unsigned char* pixels, int rowStride, int redOffset, int greenOffset,
                  int blueOffset) const;

    /// Whether the last Update drew every dot anew rather than only the new
    /// states' dots.
    bool RedrewAll() const { return redrewAll; }

private:
    // What decides where every dot lands; any change redraws everything.
    struct Placement
    {
        int w = 0, h = 0;  // px
        float zoom = 0.0f; // px/m
        double panX = 0.0; // m
        double panY = 0.0; // m
        ViewOrigin origin; // body or centre of mass
        bool operator==(const Placement& p) const;
    };

    // Position in history of the newest state drawn, when the states drawn
    // that are still in history are its first positions in order (the others
    // having been dropped from its start); else -1: redraw everything.
    long NewestDrawnAt(const univArray& history) const;
    // Draws every dot of history anew.
    void RedrawAll(const PlaneMapping& m, const univArray& history, const ViewOrigin& origin,
                   PairWorker* worker);

    Placement placement;
    // Per pixel, w x h: the serial of the last dot's snapshot in the high 40
    // bits and its colour (red, green, blue from bit 0 up) in the low 24; 0
    // where no dot was drawn. A later dot always has the larger value.
    std::vector<std::uint64_t> pixels;
    std::vector<std::uint64_t> helperPixels; // the second core's half of a full redraw
    std::vector<std::uint64_t> drawnSerials; // the serials of the states drawn, oldest first
    bool redrewAll = false;
};

#endif // PELASTRUM_TRAILLAYER_H
