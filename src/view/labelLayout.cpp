#include "labelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace
{
bool Overlap(const LabelBox& a, const LabelBox& b)
{
    // In 64 bits: a box far off the area may sit near the int limits.
    const auto right = [](const LabelBox& r) { return std::int64_t{r.x} + r.width; };
    const auto bottom = [](const LabelBox& r) { return std::int64_t{r.y} + r.height; };
    return a.x < right(b) && b.x < right(a) && a.y < bottom(b) && b.y < bottom(a);
}

// The cell of coordinate v (px), rounding down for negative ones too.
std::int64_t CellOf(std::int64_t v)
{
    return v >= 0 ? v / kLabelCellPx : -((-v + kLabelCellPx - 1) / kLabelCellPx);
}

// One key per cell (column, row), both within 32 bits for any int box.
std::uint64_t KeyOf(std::int64_t column, std::int64_t row)
{
    return (static_cast<std::uint64_t>(column) << 32) ^
           (static_cast<std::uint64_t>(row) & 0xFFFFFFFFu);
}

// The kept boxes, found by the cells they cover.
class TakenGrid
{
public:
    explicit TakenGrid(const std::vector<LabelBox>& all) : boxes(all) {}

    // Whether box overlaps none of the boxes taken.
    bool IsFree(const LabelBox& box) const
    {
        const Cells c = CellsOf(box);
        for (std::int64_t col = c.col0; col <= c.col1; ++col)
            for (std::int64_t row = c.row0; row <= c.row1; ++row)
                if (OverlapsIn(KeyOf(col, row), box))
                    return false;
        return true;
    }

    // Takes boxes[i] into every cell it covers.
    void Take(std::size_t i)
    {
        const Cells c = CellsOf(boxes[i]);
        for (std::int64_t col = c.col0; col <= c.col1; ++col)
            for (std::int64_t row = c.row0; row <= c.row1; ++row)
                taken[KeyOf(col, row)].push_back(i);
    }

private:
    struct Cells
    {
        std::int64_t col0, col1, row0, row1; // inclusive
    };
    static Cells CellsOf(const LabelBox& b)
    {
        return {CellOf(b.x), CellOf(std::int64_t{b.x} + b.width - 1), CellOf(b.y),
                CellOf(std::int64_t{b.y} + b.height - 1)};
    }
    bool OverlapsIn(std::uint64_t key, const LabelBox& box) const
    {
        const auto cell = taken.find(key);
        if (cell == taken.end())
            return false;
        return std::any_of(cell->second.begin(), cell->second.end(),
                           [&](std::size_t other) { return Overlap(box, boxes[other]); });
    }

    const std::vector<LabelBox>& boxes;                                // borrowed
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> taken; // cell -> kept boxes
};

// The order of the contest: heavier first, a NaN mass last, then lower index.
float Weight(const LabelBox& b)
{
    return std::isnan(b.mass) ? -std::numeric_limits<float>::infinity() : b.mass;
}
} // namespace

std::vector<std::size_t> KeptLabels(const std::vector<LabelBox>& boxes)
{
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const float wa = Weight(boxes[a]), wb = Weight(boxes[b]);
        if (wa != wb)
            return wa > wb;
        return boxes[a].body != boxes[b].body ? boxes[a].body < boxes[b].body : a < b;
    });

    TakenGrid grid(boxes);
    std::vector<std::size_t> kept;
    for (const std::size_t i : order)
    {
        const LabelBox& box = boxes[i];
        if (box.width <= 0 || box.height <= 0)
            kept.push_back(i); // covers nothing, takes no room
        else if (grid.IsFree(box))
        {
            kept.push_back(i);
            grid.Take(i);
        }
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}
