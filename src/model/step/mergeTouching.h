#ifndef PELASTRUM_MERGETOUCHING_H
#define PELASTRUM_MERGETOUCHING_H

#include <string>
#include <vector>

#include "systemeTab.h"

/// What MergeTouching did. Indices are those the bodies had before the call.
struct MergeReport
{
    /// One merge: body removed went into body kept (kept < removed).
    struct Pair
    {
        int kept;
        int removed;
    };
    std::vector<Pair> merges; ///< in the order they were made
    /// Pairs that touch but stay apart because the merged body would not be
    /// finite as a float (its mass, radius, position or velocity past the
    /// largest float), by the indices the bodies have after the call, lower
    /// first; each pair once.
    std::vector<Pair> refused;
    /// indexAfter[i]: where body i (or the body it went into) is after the
    /// call; the same as i when nothing merged.
    std::vector<int> indexAfter;

    /// Where index went; an index outside the table before the call is kept.
    int Follow(int index) const
    {
        return index >= 0 && index < static_cast<int>(indexAfter.size())
                   ? indexAfter[static_cast<std::size_t>(index)]
                   : index;
    }
};

/// Merges every two bodies whose distance is at most the sum of their radii
/// into the one with the lower index, until no two bodies touch. The merged
/// body has the summed mass, the pair's centre of mass and momentum
/// (velocity = total momentum / total mass, worked out in double precision;
/// plain means when the total mass is 0), the radius of the summed volumes
/// r = (r1^3 + r2^3)^(1/3), and the colour of the heavier body (the one with
/// the lower index when the masses are equal) and, likewise, its name (the
/// other body's when that one has none); its old velocity is its velocity. Merges go in rounds:
/// each round takes the touching pairs in order of their lower, then their higher index, and merges
/// every pair neither of whose bodies has already merged in that round. A body whose position is
/// not finite touches nothing. A pair whose merged body would not be finite
/// as a float is not merged, goes into the report's refused pairs and is not
/// tried again in the call. bodies is borrowed for the call.
///
/// alsoMerge names pairs (by the indices before the call) merged as if they
/// touched, whatever their distance: a close encounter that the adaptive
/// integrator could not follow. Each is taken in the first round in which
/// neither of its bodies has merged yet, by the numbers its bodies have then,
/// and by the same rules (the merged body, the refusal) as a touching pair.
MergeReport MergeTouching(systemeTab& bodies, const std::vector<MergeReport::Pair>& alsoMerge = {});

/// What to tell the user of a refused pair (MergeReport::refused):
/// "Objects 3 and 7 are too heavy or too large to merge".
std::string RefusedMergeText(const MergeReport::Pair& pair);

/// The refused pairs told so far, so that each is told once although every
/// call of MergeTouching refuses it again. Feed it every report, in order;
/// Clear it whenever the universe changes in any other way (bodies added,
/// removed, replaced), since the numbers then name other bodies.
class RefusedMergeNotices
{
public:
    /// The texts (RefusedMergeText) of report's refused pairs not told
    /// before, in the report's order; they count as told from now on.
    std::vector<std::string> Tell(const MergeReport& report);
    /// Forgets every pair told.
    void Clear() { told.clear(); }

private:
    std::vector<MergeReport::Pair> told; // by the numbers after the last report
};

#endif // PELASTRUM_MERGETOUCHING_H
