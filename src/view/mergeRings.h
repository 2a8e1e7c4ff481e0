#ifndef PELASTRUM_MERGERINGS_H
#define PELASTRUM_MERGERINGS_H

// Collisions the user can see: each merge of bodies marks its place with a
// ring in the merged body's colour that grows and fades over a few frames,
// drawn over the bodies. Plain arithmetic on model values: no toolkit GUI
// header may be included here.

#include <vector>

#include "mergeTouching.h"
#include "univers.h"
#include "viewOrigin.h"

/// One merge's ring: where it happened, relative to the view's origin at
/// that moment (as a trail's dot is), and how far it has grown.
struct MergeRing
{
    double dx = 0.0, dy = 0.0;                  ///< the merged body's place from the origin, m
    double radius = 0.0;                        ///< the merged body's radius, m
    unsigned char red = 0, green = 0, blue = 0; ///< the merged body's colour
    int frame = 0; ///< 0 when it appears, up to MergeRings::kFrames - 1
};

/// The rings being shown; a plain value the view owns.
class MergeRings
{
public:
    /// Frames a ring is shown for.
    static constexpr int kFrames = 12;
    /// Time between two frames, ms (a ring lasts about half a second).
    static constexpr int kFrameMs = 40;
    /// Pixels a ring grows by each frame, beyond the merged body's disc.
    static constexpr int kGrowthPx = 3;

    /// A ring for each merge of report, at the body it made in after (the
    /// universe just after the merges), seen from origin.
    void Add(const univers& after, const MergeReport& report, const ViewOrigin& origin);
    /// One frame on: rings grow, and those past their last frame go. True
    /// while any ring is left.
    bool Advance();
    /// No rings (a new universe: the places no longer mean anything).
    void Clear() { rings.clear(); }
    const std::vector<MergeRing>& Rings() const { return rings; }

    /// The ring's radius on screen at zoom (px/m): just outside the merged
    /// body's disc (at least 3 px, as bodies are drawn), growing each frame.
    static double RadiusPx(const MergeRing& ring, float zoom);
    /// The ring's colour at its frame, as {red, green, blue}: the body's
    /// colour, blended toward white as it fades.
    static void ColourAt(const MergeRing& ring, unsigned char rgb[3]);

private:
    std::vector<MergeRing> rings;
};

#endif // PELASTRUM_MERGERINGS_H
