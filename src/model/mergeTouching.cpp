#include "mergeTouching.h"

#include <sleef.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
// A body's reach along x: [low, high] contains every point it touches.
struct Span
{
    double low, high; // m
    std::size_t body;
};

// Whether bodies a and b touch: distance at most the sum of the radii.
bool Touch(const systeme& a, const systeme& b)
{
    const double dx = static_cast<double>(a.GetX()) - static_cast<double>(b.GetX());
    const double dy = static_cast<double>(a.GetY()) - static_cast<double>(b.GetY());
    const double reach = static_cast<double>(a.GetRadius()) + static_cast<double>(b.GetRadius());
    return reach >= 0.0 && dx * dx + dy * dy <= reach * reach;
}

// Every touching pair (i < j), sorted by i then j. Sort and sweep along x:
// only bodies whose spans overlap are compared.
std::vector<MergeReport::Pair> TouchingPairs(const systemeTab& bodies)
{
    std::vector<Span> spans;
    spans.reserve(bodies.GetCount());
    for (std::size_t i = 0; i < bodies.GetCount(); ++i)
    {
        const systeme& b = bodies[i];
        if (!std::isfinite(b.GetX()) || !std::isfinite(b.GetY()))
            continue;
        // A negative radius reaches nowhere, but a partner may still reach it.
        const double r = std::max(static_cast<double>(b.GetRadius()), 0.0);
        if (!std::isfinite(r))
            continue;
        spans.push_back({b.GetX() - r, b.GetX() + r, i});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.low != b.low ? a.low < b.low : a.body < b.body;
    });
    std::vector<MergeReport::Pair> pairs;
    for (std::size_t k = 0; k < spans.size(); ++k)
        for (std::size_t l = k + 1; l < spans.size() && spans[l].low <= spans[k].high; ++l)
        {
            const std::size_t a = std::min(spans[k].body, spans[l].body);
            const std::size_t b = std::max(spans[k].body, spans[l].body);
            if (Touch(bodies[a], bodies[b]))
                pairs.push_back({static_cast<int>(a), static_cast<int>(b)});
        }
    std::sort(pairs.begin(), pairs.end(),
              [](const MergeReport::Pair& a, const MergeReport::Pair& b) {
                  return a.kept != b.kept ? a.kept < b.kept : a.removed < b.removed;
              });
    return pairs;
}

// The body that a and b make together (a has the lower index).
systeme Merged(const systeme& a, const systeme& b)
{
    const double ma = a.GetMass();
    const double mb = b.GetMass();
    const double total = ma + mb;
    // Weights of a and b in the centre of mass and the momentum; plain means
    // when the masses cancel or are both 0.
    const double wa = total != 0.0 ? ma / total : 0.5;
    const double wb = total != 0.0 ? mb / total : 0.5;
    const auto mix = [&](float va, float vb) {
        return static_cast<float>(wa * static_cast<double>(va) + wb * static_cast<double>(vb));
    };
    const double ra = a.GetRadius();
    const double rb = b.GetRadius();
    // SLEEF's cube root gives the same bits on every processor.
    const auto radius = static_cast<float>(Sleef_cinz_cbrtd1_u10purec(ra * ra * ra + rb * rb * rb));
    systeme m(mix(a.GetX(), b.GetX()), mix(a.GetY(), b.GetY()), mix(a.GetVx(), b.GetVx()),
              mix(a.GetVy(), b.GetVy()), a.GetMass() + b.GetMass(), radius);
    const systeme& colour = mb > ma ? b : a;
    m.SetRGB(colour.GetRed(), colour.GetGreen(), colour.GetBlue());
    return m;
}
} // namespace

MergeReport MergeTouching(systemeTab& bodies)
{
    MergeReport report;
    const std::size_t count = bodies.GetCount();
    report.indexAfter.resize(count);
    // original[k]: the index before the call of the body now at k.
    std::vector<int> original(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        report.indexAfter[i] = static_cast<int>(i);
        original[i] = static_cast<int>(i);
    }
    for (;;)
    {
        const std::vector<MergeReport::Pair> pairs = TouchingPairs(bodies);
        if (pairs.empty())
            return report;
        std::vector<bool> merged(bodies.GetCount(), false);
        std::vector<bool> gone(bodies.GetCount(), false);
        std::vector<std::size_t> into(bodies.GetCount()); // for a gone body, the one it went into
        for (const MergeReport::Pair& p : pairs)
        {
            const auto a = static_cast<std::size_t>(p.kept);
            const auto b = static_cast<std::size_t>(p.removed);
            if (merged[a] || merged[b])
                continue;
            bodies[a] = Merged(bodies[a], bodies[b]);
            merged[a] = merged[b] = gone[b] = true;
            into[b] = a;
            report.merges.push_back({original[a], original[b]});
        }
        // Close the gaps; where[k] is the new index of the body at k, or of
        // the body it went into.
        std::vector<int> where(bodies.GetCount());
        systemeTab kept;
        std::vector<int> keptOriginal;
        for (std::size_t k = 0; k < bodies.GetCount(); ++k)
            if (!gone[k])
            {
                where[k] = static_cast<int>(keptOriginal.size());
                kept.Add(bodies[k]);
                keptOriginal.push_back(original[k]);
            }
        for (std::size_t k = 0; k < bodies.GetCount(); ++k)
            if (gone[k])
                where[k] = where[into[k]];
        for (int& index : report.indexAfter)
            index = where[static_cast<std::size_t>(index)];
        bodies = kept;
        original = keptOriginal;
    }
}
