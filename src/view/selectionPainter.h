#ifndef PELASTRUM_SELECTIONPAINTER_H
#define PELASTRUM_SELECTIONPAINTER_H

// What the plane view draws over the bodies for the inspector and View,
// Labels: a ring around the body selected in the inspector and the names
// of named bodies beside them, and the rings that mark where bodies merged.
// All are off at start; the frame is then drawn exactly as without them.

#include <vector>

#include "mergeRings.h"
#include "planeMapping.h"
#include "univers.h"
#include "viewOrigin.h"

class wxDC;

/// Gap between a body's outline and the selection ring, px.
inline constexpr int kSelectionRingGap = 4;

/// A ring kSelectionRingGap px outside body's disc (2 px wide, dark red),
/// when body is in u and its disc touches the area; nothing otherwise.
void DrawSelectionRing(wxDC& dc, const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                       int body);

/// Each ring of rings (MergeRings) around its merge's place, placed from
/// the origin of u as the trails are, 2 px wide in its fading colour.
void DrawMergeRings(wxDC& dc, const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                    const std::vector<MergeRing>& rings);

/// Each named body's name, in black, just right of and above its disc, for
/// the bodies whose disc touches the area; of names that would overlap, only
/// the heavier body's (KeptLabels).
void DrawNameLabels(wxDC& dc, const PlaneMapping& m, const univers& u, const ViewOrigin& origin);

#endif // PELASTRUM_SELECTIONPAINTER_H
