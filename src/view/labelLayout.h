#ifndef PELASTRUM_LABELLAYOUT_H
#define PELASTRUM_LABELLAYOUT_H

// View, Labels when zoomed out: names that would be drawn over each other
// are thinned, the heavier body's name kept. No toolkit header: the boxes
// are measured by the painter.

#include <cstddef>
#include <vector>

/// One name as the view would draw it: its box in client pixels and the
/// body it names.
struct LabelBox
{
    int x = 0, y = 0;          ///< top-left corner, px
    int width = 0, height = 0; ///< px; a box without area overlaps nothing
    float mass = 0.0f;         ///< the body's, kg: the heavier body's name wins
    std::size_t body = 0;      ///< the body's index: of equal masses the lower wins
};

/// Side of the square cells, px, through which KeptLabels finds the boxes
/// kept near a box: about a short name's width.
inline constexpr int kLabelCellPx = 64;

/// Of boxes, those to draw so that no two overlap (boxes that only touch
/// along an edge do not): taken heaviest first (ties: lower body index),
/// each kept unless it overlaps one kept before it. Returns their positions
/// in boxes, ascending. O(N log N) for N boxes: the kept boxes near a box
/// are found through a grid of kLabelCellPx cells, and kept boxes cannot
/// crowd a cell since they do not overlap.
std::vector<std::size_t> KeptLabels(const std::vector<LabelBox>& boxes);

#endif // PELASTRUM_LABELLAYOUT_H
