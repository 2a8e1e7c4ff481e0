#include "history.h"

#include <algorithm>

#include "testTuning.h"

std::size_t History::SnapshotBytes(const univers& universe)
{
    return universe.GetBodies().GetCount() * sizeof(systeme);
}

void History::SetByteBudget(std::size_t newBudget)
{
    byteBudget = newBudget;
}

std::size_t History::CapacityFor(const univers& universe) const
{
    const std::size_t each = SnapshotBytes(universe);
    if (each == 0)
        return pelastrum::HistoryCap();
    return std::clamp<std::size_t>(byteBudget / each, 1, pelastrum::HistoryCap());
}

void History::DropOldest()
{
    bytes -= SnapshotBytes(snapshots[0]);
    snapshots.RemoveAt(0);
    energies.pop_front();
    baselines.pop_front();
}

void History::MakeRoom(std::size_t newBytes)
{
    while (!snapshots.IsEmpty() &&
           (snapshots.GetCount() >= pelastrum::HistoryCap() || bytes + newBytes > byteBudget))
    {
        DropOldest();
    }
}

void History::Record(const univers& universe, const UniverseEnergy& baseline, PairWorker* worker,
                     MathPath path)
{
    Record(universe, MeasureEnergy(universe.GetBodies(), worker, path), baseline);
}

void History::Record(const univers& universe, const UniverseEnergy& energy,
                     const UniverseEnergy& baseline)
{
    const std::size_t newBytes = SnapshotBytes(universe);
    MakeRoom(newBytes);
    snapshots.Add(universe);
    bytes += newBytes;
    energies.push_back(energy);
    baselines.push_back(baseline);
}

void History::DropNewest()
{
    if (snapshots.IsEmpty())
        return;
    bytes -= SnapshotBytes(snapshots[snapshots.GetCount() - 1]);
    snapshots.RemoveAt(snapshots.GetCount() - 1);
    energies.pop_back();
    baselines.pop_back();
}

void History::Clear()
{
    snapshots.Clear();
    bytes = 0;
    energies.clear();
    baselines.clear();
}
