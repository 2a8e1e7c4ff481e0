#ifndef PELASTRUM_HISTORY_H
#define PELASTRUM_HISTORY_H

#include <cstddef>
#include <deque>

#include "constants.h"
#include "univArray.h"
#include "univers.h"
#include "universeEnergy.h"

/// The recorded states of a universe, oldest first, that the trails are
/// drawn from and the Graphs window plots: a deep copy of each state, its
/// energy measured once as it was recorded, and the drift's E0 in force at
/// that moment. At most kHistoryCap are kept, and no more than the byte
/// budget holds (the newest state is always kept); the oldest go first. Owns
/// its snapshots.
class History
{
public:
    /// Bytes one snapshot of universe counts against the budget: its bodies.
    static std::size_t SnapshotBytes(const univers& universe);

    /// Sets the bytes the snapshots may take together (at least one state is
    /// kept whatever its size); the next Record drops the oldest states that
    /// no longer fit.
    void SetByteBudget(std::size_t bytes);
    /// The budget, bytes (kHistoryByteBudget unless set).
    std::size_t GetByteBudget() const { return byteBudget; }
    /// The number of states of universe's size the history keeps: kHistoryCap
    /// unless the budget holds fewer, and at least 1.
    std::size_t CapacityFor(const univers& universe) const;

    /// Appends a copy of universe, its energy (J, as the caller measured it:
    /// Simulation::MeasureEnergy for the state that is stepped) and baseline
    /// (the E0 then, J); first drops the oldest states that the cap or the
    /// budget no longer leaves room for.
    void Record(const univers& universe, const UniverseEnergy& energy,
                const UniverseEnergy& baseline);
    /// The same with the energy of universe's bodies (MeasureEnergy; worker,
    /// borrowed, may be null, lends its pair sum a second core).
    void Record(const univers& universe, const UniverseEnergy& baseline,
                PairWorker* worker = nullptr, MathPath path = BestMathPath());
    /// Removes the newest state; nothing when there is none.
    void DropNewest();
    /// Removes every state.
    void Clear();

    /// Number of states held.
    std::size_t GetCount() const { return snapshots.GetCount(); }
    /// The states, oldest first.
    const univArray& GetSnapshots() const { return snapshots; }
    /// Element i is the energy of GetSnapshots()[i], J.
    const std::deque<UniverseEnergy>& GetEnergies() const { return energies; }
    /// Element i is the E0 in force when GetSnapshots()[i] was recorded, J.
    const std::deque<UniverseEnergy>& GetBaselines() const { return baselines; }

private:
    /// Drops the oldest states until, with room for one of newBytes more,
    /// the cap and the budget hold (or none is left).
    void MakeRoom(std::size_t newBytes);
    /// Removes the oldest state; there must be one.
    void DropOldest();

    univArray snapshots;
    std::size_t bytes = 0;                                  // SnapshotBytes summed over snapshots
    std::size_t byteBudget = pelastrum::kHistoryByteBudget; // bytes
    std::deque<UniverseEnergy> energies;                    // beside snapshots
    std::deque<UniverseEnergy> baselines;                   // beside snapshots
};

#endif // PELASTRUM_HISTORY_H
