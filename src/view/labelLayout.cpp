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

    std::unordered_map<std::uint64_t, std::vector<std::size_t>> taken; // cell -> kept boxes
    std::vector<std::size_t> kept;
    for (const std::size_t i : order)
    {
        const LabelBox& box = boxes[i];
        if (box.width <= 0 || box.height <= 0)
        {
            kept.push_back(i);
            continue;
        }
        const std::int64_t c0 = CellOf(box.x), c1 = CellOf(std::int64_t{box.x} + box.width - 1);
        const std::int64_t r0 = CellOf(box.y), r1 = CellOf(std::int64_t{box.y} + box.height - 1);
        bool free = true;
        for (std::int64_t c = c0; c <= c1 && free; ++c)
            for (std::int64_t r = r0; r <= r1 && free; ++r)
            {
                const auto cell = taken.find(KeyOf(c, r));
                if (cell == taken.end())
                    continue;
                for (const std::size_t other : cell->second)
                    if (Overlap(box, boxes[other]))
                    {
                        free = false;
                        break;
                    }
            }
        if (!free)
            continue;
        kept.push_back(i);
        for (std::int64_t c = c0; c <= c1; ++c)
            for (std::int64_t r = r0; r <= r1; ++r)
                taken[KeyOf(c, r)].push_back(i);
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}
