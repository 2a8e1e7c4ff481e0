#ifndef PELASTRUM_DOTROWS_H
#define PELASTRUM_DOTROWS_H

// The shape of a trail dot, shared by every writer of trail pixels. Plain
// arithmetic: no toolkit header.

#include <algorithm>
#include <cstddef>

#include "planeMapping.h"
#include "univArray.h"

namespace dotrows
{
/// Below this many dots in all, handing half of them to a second thread
/// costs more than it saves.
constexpr std::size_t kDotsWorthSharing = 20000;

/// Calls put(x0, y, count) for each row of the trail dot whose 5 x 5 box
/// starts at (x, y), px, clipped to the w x h area: the pattern's rows cover
/// columns 1-3, 0-4, 0-4, 0-4 and 1-3 of the box (a box without its corners,
/// as the toolkit's DrawEllipse(x, y, 4, 4) fills it).
template <class Put> void ForEachDotRow(int x, int y, int w, int h, Put&& put)
{
    constexpr int kDot = PlaneMapping::kDotSize;
    if (x >= 0 && y >= 0 && x <= w - kDot && y <= h - kDot)
    {
        // Wholly inside, the common case: fixed lengths the writer can use.
        put(x + 1, y, 3);
        put(x, y + 1, 5);
        put(x, y + 2, 5);
        put(x, y + 3, 5);
        put(x + 1, y + 4, 3);
        return;
    }
    static constexpr int first[kDot] = {1, 0, 0, 0, 1};
    static constexpr int last[kDot] = {3, 4, 4, 4, 3};
    for (int r = 0; r < kDot; ++r)
    {
        const int yy = y + r;
        if (yy < 0 || yy >= h)
            continue;
        const int x0 = std::max(x + first[r], 0);
        const int x1 = std::min(x + last[r], w - 1);
        if (x0 <= x1)
            put(x0, yy, x1 - x0 + 1);
    }
}

/// Snapshots [0, result) of history hold about half of its dots, [result,
/// count) the rest (a body a dot); total receives the number of dots.
inline std::size_t HalfOfDots(const univArray& history, std::size_t& total)
{
    total = 0;
    for (std::size_t s = 0; s < history.GetCount(); ++s)
        total += static_cast<std::size_t>(std::max(history[s].GetSystemNumber(), 0));
    std::size_t dots = 0, s = 0;
    while (s < history.GetCount() && dots < total / 2)
        dots += static_cast<std::size_t>(std::max(history[s++].GetSystemNumber(), 0));
    return s;
}
} // namespace dotrows

#endif // PELASTRUM_DOTROWS_H
