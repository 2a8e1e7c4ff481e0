// View, Labels: names that would overlap are thinned, the heavier body's
// kept (ties: the lower index).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <random>
#include <vector>

#include "labelLayout.h"

namespace
{
// The mass decides which of two overlapping names stays; the body index only breaks ties, so it
// need not match the box's position in the list.
LabelBox Box(int x, int y, int width, int height, float mass, std::size_t body)
{
    LabelBox b;
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    b.mass = mass;
    b.body = body;
    return b;
}

// The kept positions are in ascending order, not by mass: three boxes that only share edges give
// 0, 1, 2 although box 1 is the heaviest.
struct Case
{
    const char* name;
    std::vector<LabelBox> boxes;
    std::vector<std::size_t> kept; // positions in boxes
};
} // namespace

TEST(LabelLayout, OverlappingNamesGoToTheHeavierBody)
{
    // In the dropped-name row the boxes span 0 to 50, 40 to 90 and 80 to 130. The middle one loses
    // to the first, so the last, which met only the middle one, stays. In the int range row x +
    // width still fits an int (2147483601 + 40), but the distance between the outer boxes does
    // not.
    const Case cases[] = {
        {"two bodies a pixel apart: the heavier's, whichever comes first",
         {Box(100, 50, 40, 14, 1e20f, 0), Box(101, 50, 40, 14, 3e24f, 1)},
         {1}},
        {"equal masses: the lower index",
         {Box(101, 50, 40, 14, 5e22f, 7), Box(100, 51, 40, 14, 5e22f, 3)},
         {1}},
        {"far apart: both",
         {Box(100, 50, 40, 14, 1e20f, 0), Box(400, 300, 40, 14, 3e24f, 1)},
         {0, 1}},
        {"sharing an edge only: both",
         {Box(100, 50, 40, 14, 1e20f, 0), Box(140, 50, 40, 14, 3e24f, 1),
          Box(100, 64, 40, 14, 2, 2)},
         {0, 1, 2}},
        {"a name dropped takes no room: the heaviest and the lightest stay",
         {Box(0, 0, 50, 14, 3.0f, 0), Box(40, 0, 50, 14, 2.0f, 1), Box(80, 0, 50, 14, 1.0f, 2)},
         {0, 2}},
        {"across cells and below zero",
         {Box(-10, -5, 30, 14, 1.0f, 0), Box(5, 3, 30, 14, 2.0f, 1)},
         {1}},
        {"a long name reaches a short one many cells on",
         {Box(0, 0, 300, 14, 9.0f, 0), Box(250, 10, 20, 14, 1.0f, 1), Box(320, 0, 20, 14, 1.0f, 2)},
         {0, 2}},
        {"at the ends of the int range",
         {Box(2147483600, -2147483600, 40, 14, 1.0f, 0),
          Box(2147483601, -2147483600, 40, 14, 2.0f, 1),
          Box(-2147483600, 2147483600, 40, 14, 1.0f, 2)},
         {1, 2}},
        {"a box without area overlaps nothing",
         {Box(100, 50, 0, 14, 1.0f, 0), Box(90, 50, 40, 14, 2.0f, 1)},
         {0, 1}},
        {"none", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeptLabels(c.boxes), c.kept);
    }
}

// Many names in a crowded area: the grid keeps exactly the names the plain
// pairwise contest keeps, and no two of them overlap.
TEST(LabelLayout, ManyNamesKeepWhatThePairwiseContestKeeps)
{
    std::mt19937 rng(6);
    std::uniform_int_distribution<int> x(-100, 900), y(-50, 700), w(10, 160), h(8, 20);
    // With 3000 boxes on 40 masses, the tie rule decides many of the contests.
    std::uniform_int_distribution<int> mass(1, 40); // few masses: many ties
    std::vector<LabelBox> boxes;
    // The body index equals the position, so the lower position wins a tie.
    for (std::size_t i = 0; i < 3000; ++i)
        boxes.push_back(Box(x(rng), y(rng), w(rng), h(rng), static_cast<float>(mass(rng)), i));

    // Strict comparisons let boxes share an edge. A box of zero width inside another would count
    // as overlapping here, unlike in the table above; the sizes drawn start at 10 by 8, so none
    // occurs.
    const auto overlap = [](const LabelBox& a, const LabelBox& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so equal masses stay in index order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a].mass > boxes[b].mass; });
    std::vector<std::size_t> expected;
    // Each name is tested only against those already kept, so a dropped one blocks nothing.
    for (const std::size_t i : order)
        if (std::none_of(expected.begin(), expected.end(),
                         [&](std::size_t k) { return overlap(boxes[i], boxes[k]); }))
            expected.push_back(i);
    // Collected heaviest first, while KeptLabels answers in ascending position.
    std::sort(expected.begin(), expected.end());

    const std::vector<std::size_t> kept = KeptLabels(boxes);
    EXPECT_EQ(kept, expected);
    // Guards against a trivial match, with nearly everything dropped or nothing thinned.
    EXPECT_GT(kept.size(), 20u);
    EXPECT_LT(kept.size(), boxes.size() / 2) << "crowded enough to thin";
}
