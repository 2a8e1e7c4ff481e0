#include "mergeTouching.h"

#include <sleef.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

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

// Whether value rounds to a finite float: below halfway between the largest
// float and 2^128, from where it rounds to infinity.
bool FitsFloat(double value)
{
    return std::fabs(value) < 0x1.ffffffp127;
}

// The body that a and b make together (a has the lower index), in *m; false,
// with *m untouched, when its mass, radius, position or velocity would not be
// finite as a float (two bodies near the largest mass, say).
bool Merged(const systeme& a, const systeme& b, systeme* m)
{
    const double ma = a.GetMass();
    const double mb = b.GetMass();
    const double total = ma + mb;
    // Weights of a and b in the centre of mass and the momentum; plain means
    // when the masses cancel or are both 0.
    const double wa = total != 0.0 ? ma / total : 0.5;
    const double wb = total != 0.0 ? mb / total : 0.5;
    const auto mix = [&](float va, float vb) {
        return wa * static_cast<double>(va) + wb * static_cast<double>(vb);
    };
    const double ra = a.GetRadius();
    const double rb = b.GetRadius();
    // SLEEF's cube root gives the same bits on every processor.
    const double radius = Sleef_cinz_cbrtd1_u10purec(ra * ra * ra + rb * rb * rb);
    const double values[] = {mix(a.GetX(), b.GetX()), mix(a.GetY(), b.GetY()),
                             mix(a.GetVx(), b.GetVx()), mix(a.GetVy(), b.GetVy()), radius};
    // The mass is summed in single precision, as it always was.
    const float mass = a.GetMass() + b.GetMass();
    if (!std::isfinite(mass) || !std::all_of(std::begin(values), std::end(values), FitsFloat))
        return false;
    // Built apart: m may be a itself.
    systeme made(static_cast<float>(values[0]), static_cast<float>(values[1]),
                 static_cast<float>(values[2]), static_cast<float>(values[3]), mass,
                 static_cast<float>(radius));
    const systeme& colour = mb > ma ? b : a;
    made.SetRGB(colour.GetRed(), colour.GetGreen(), colour.GetBlue());
    *m = made;
    return true;
}

// The name of the body that a and b merge into: with the colour, the
// heavier body's, or the other's when the heavier has none.
std::string MergedName(const systemeTab& bodies, std::size_t a, std::size_t b)
{
    const bool bHeavier = bodies[b].GetMass() > bodies[a].GetMass();
    const std::string& heavier = bodies.GetName(bHeavier ? b : a);
    return heavier.empty() ? bodies.GetName(bHeavier ? a : b) : heavier;
}

// Whether the pair, by the indices before the call, is among refused.
bool IsRefused(const std::vector<MergeReport::Pair>& refused, int kept, int removed)
{
    return std::any_of(refused.begin(), refused.end(), [&](const MergeReport::Pair& p) {
        return p.kept == kept && p.removed == removed;
    });
}
// The touching pairs of bodies (TouchingPairs) less those refused before;
// original[k] is the index before the call of the body now at k.
std::vector<MergeReport::Pair> TouchingPairsToTry(const systemeTab& bodies,
                                                  const std::vector<MergeReport::Pair>& refused,
                                                  const std::vector<int>& original)
{
    std::vector<MergeReport::Pair> pairs = TouchingPairs(bodies);
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [&](const MergeReport::Pair& p) {
                                   return IsRefused(refused, original[p.kept], original[p.removed]);
                               }),
                pairs.end());
    return pairs;
}

// The pairs of alsoMerge (indices before the call) that are still two
// bodies and not refused, added to pairs by the bodies' indices now (from
// report's indexAfter), which stay sorted by lower, then higher index.
void AddNamedPairs(const std::vector<MergeReport::Pair>& alsoMerge, const MergeReport& report,
                   const std::vector<MergeReport::Pair>& refused, const std::vector<int>& original,
                   std::vector<MergeReport::Pair>& pairs)
{
    const auto count = static_cast<int>(report.indexAfter.size());
    bool added = false;
    for (const MergeReport::Pair& named : alsoMerge)
    {
        if (named.kept < 0 || named.kept >= count || named.removed < 0 || named.removed >= count)
            continue;
        const int a = report.Follow(named.kept);
        const int b = report.Follow(named.removed);
        const MergeReport::Pair now{std::min(a, b), std::max(a, b)};
        if (a == b || IsRefused(refused, original[static_cast<std::size_t>(now.kept)],
                                original[static_cast<std::size_t>(now.removed)]))
            continue;
        const bool listed =
            std::any_of(pairs.begin(), pairs.end(), [&](const MergeReport::Pair& p) {
                return p.kept == now.kept && p.removed == now.removed;
            });
        if (!listed)
        {
            pairs.push_back(now);
            added = true;
        }
    }
    if (added)
        std::sort(pairs.begin(), pairs.end(),
                  [](const MergeReport::Pair& a, const MergeReport::Pair& b) {
                      return a.kept != b.kept ? a.kept < b.kept : a.removed < b.removed;
                  });
}

// The refused pairs, by the indices before the call, into report->refused by
// the numbers the bodies have after it; a body that merged since its pair was
// refused is named by the body it went into.
void NameRefusedAfter(const std::vector<MergeReport::Pair>& refused, MergeReport* report)
{
    for (const MergeReport::Pair& p : refused)
    {
        const int first = report->Follow(p.kept);
        const int second = report->Follow(p.removed);
        if (first != second && !IsRefused(report->refused, first, second))
            report->refused.push_back({std::min(first, second), std::max(first, second)});
    }
}
} // namespace

MergeReport MergeTouching(systemeTab& bodies, const std::vector<MergeReport::Pair>& alsoMerge)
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
    // Pairs refused, by the indices before the call: never tried again.
    std::vector<MergeReport::Pair> refused;
    for (;;)
    {
        std::vector<MergeReport::Pair> pairs = TouchingPairsToTry(bodies, refused, original);
        AddNamedPairs(alsoMerge, report, refused, original, pairs);
        if (pairs.empty())
            break;
        std::vector<bool> merged(bodies.GetCount(), false);
        std::vector<bool> gone(bodies.GetCount(), false);
        std::vector<std::size_t> into(bodies.GetCount()); // for a gone body, the one it went into
        for (const MergeReport::Pair& p : pairs)
        {
            const auto a = static_cast<std::size_t>(p.kept);
            const auto b = static_cast<std::size_t>(p.removed);
            if (merged[a] || merged[b])
                continue;
            const std::string name = MergedName(bodies, a, b);
            if (!Merged(bodies[a], bodies[b], &bodies[a]))
            {
                refused.push_back({original[a], original[b]});
                continue;
            }
            bodies.SetName(a, name);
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
                kept.SetName(keptOriginal.size(), bodies.GetName(k));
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
    NameRefusedAfter(refused, &report);
    return report;
}

std::string RefusedMergeText(const MergeReport::Pair& pair)
{
    return "Objects " + std::to_string(pair.kept) + " and " + std::to_string(pair.removed) +
           " are too heavy or too large to merge";
}

std::vector<std::string> RefusedMergeNotices::Tell(const MergeReport& report)
{
    // What was told stands for the bodies as they were before the call.
    for (MergeReport::Pair& p : told)
    {
        const int first = report.Follow(p.kept);
        const int second = report.Follow(p.removed);
        p = {std::min(first, second), std::max(first, second)};
    }
    std::vector<std::string> texts;
    for (const MergeReport::Pair& p : report.refused)
    {
        if (IsRefused(told, p.kept, p.removed))
            continue;
        told.push_back(p);
        texts.push_back(RefusedMergeText(p));
    }
    return texts;
}
