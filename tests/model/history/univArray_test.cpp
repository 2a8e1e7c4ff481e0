#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>

#include "univArray.h"

// The history's storage: a ring of snapshots, checked against a plain deque
// over many adds, removals anywhere and clears. Each snapshot keeps the
// serial it was given, and every serial given is above all earlier ones.
TEST(ViewHistoryArray, BehavesLikeAnOrderedSequence)
{
    std::mt19937 rng(11);
    univArray array;
    std::deque<float> model; // each snapshot's time identifies it
    std::deque<std::uint64_t> serials;
    std::uint64_t lastGiven = 0;
    float next = 1.0f;
    std::size_t longest = 0;
    for (int step = 0; step < 4000; ++step)
    {
        // Mostly growth, so that the ring runs long and wraps round its
        // storage; removals at the front (the history's cap) and anywhere.
        const int op = std::uniform_int_distribution<int>(0, 999)(rng);
        if (op < 600)
        {
            const std::size_t n = op < 550 ? 1 : 3;
            univers u;
            u.AddSystem(systeme(next, 0, 0, 0, 1, 1));
            u.SetAbsoluteTime(next);
            array.Add(u, n);
            model.insert(model.end(), n, next);
            next += 1.0f;
            for (std::size_t k = array.GetCount() - n; k < array.GetCount(); ++k)
            {
                ASSERT_GT(array.GetSerial(k), lastGiven) << "step " << step;
                lastGiven = array.GetSerial(k);
                serials.push_back(lastGiven);
            }
        }
        else if (op < 850)
        {
            array.RemoveAt(0);
            if (!model.empty())
            {
                model.pop_front();
                serials.pop_front();
            }
        }
        else if (op < 998)
        {
            const std::size_t index =
                std::uniform_int_distribution<std::size_t>(0, model.size() + 1)(rng);
            const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 2)(rng);
            array.RemoveAt(index, n);
            if (index < model.size())
            {
                const auto first = static_cast<std::ptrdiff_t>(index);
                const auto last = static_cast<std::ptrdiff_t>(std::min(model.size(), index + n));
                model.erase(model.begin() + first, model.begin() + last);
                serials.erase(serials.begin() + first, serials.begin() + last);
            }
        }
        else
        {
            array.Clear();
            model.clear();
            serials.clear();
        }
        longest = std::max(longest, model.size());
        ASSERT_EQ(array.GetCount(), model.size()) << "step " << step;
        ASSERT_EQ(array.IsEmpty(), model.empty());
        for (std::size_t k = 0; k < model.size(); ++k)
        {
            ASSERT_EQ(array[k].GetAbsoluteTime(), model[k]) << "step " << step << " at " << k;
            ASSERT_EQ(array[k].GetSystem(0).GetX(), model[k]);
            ASSERT_EQ(array.GetSerial(k), serials[k]) << "step " << step << " at " << k;
        }
    }
    EXPECT_GT(longest, 100u);
}
