#ifndef PELASTRUM_UNIVARRAY_H
#define PELASTRUM_UNIVARRAY_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "univers.h"

/// Owning, ordered sequence of universe snapshots (the view's trace history),
/// oldest first. Every element is a deep copy of the universe handed to Add.
///
/// Stored as a ring of heap snapshots: removing from the front only moves the
/// ring's start, and an Add that finds a slot left over by an earlier removal
/// copies into it, reusing its body storage. A history that runs at its cap
/// (drop the oldest, append the newest) therefore costs one copy of the
/// bodies per step and no allocation once warm.
///
/// Each snapshot carries a serial number, given as it is added: serials
/// increase from the oldest snapshot to the newest and are never given twice
/// in a process, so a painter that kept what it drew from some snapshots can
/// tell which of them are still here (GetSerial).
class univArray
{
public:
    univArray() = default;
    univArray(const univArray&) = delete;
    univArray& operator=(const univArray&) = delete;
    univArray(univArray&&) noexcept = default;
    univArray& operator=(univArray&&) noexcept = default;

    /// Appends nInsert deep copies of item at the end.
    void Add(const univers& item, std::size_t nInsert = 1);
    /// Removes the nRemove snapshots from uiIndex on (fewer if the sequence
    /// ends first); later ones move down. An index at or beyond the count does
    /// nothing. The storage of removed snapshots is kept for later Adds.
    void RemoveAt(std::size_t uiIndex, std::size_t nRemove = 1);
    /// Removes every snapshot and frees all storage.
    void Clear();

    /// Number of snapshots held.
    std::size_t GetCount() const { return count; }
    /// True when no snapshot is held.
    bool IsEmpty() const { return count == 0; }
    /// The snapshot at position index (0 is the oldest); index must be below
    /// GetCount(). The reference stays valid until the next Add, RemoveAt or Clear.
    const univers& operator[](std::size_t index) const { return *slots[Slot(index)].state; }
    /// The serial number of the snapshot at position index (below
    /// GetCount()): above 0, above every serial of an earlier position, and
    /// unique in the process.
    std::uint64_t GetSerial(std::size_t index) const { return slots[Slot(index)].serial; }

private:
    std::size_t Slot(std::size_t index) const
    {
        const std::size_t s = head + index;
        return s < slots.size() ? s : s - slots.size();
    }

    struct Entry
    {
        std::unique_ptr<univers> state; // never null
        std::uint64_t serial = 0;       // given by Add
    };
    // Ring storage: the live snapshots are slots[head], slots[head + 1], ...
    // (wrapping), count of them; the other slots are spare copies kept only so
    // their storage can be reused.
    std::vector<Entry> slots;
    std::size_t head = 0;
    std::size_t count = 0;
};

#endif // PELASTRUM_UNIVARRAY_H
