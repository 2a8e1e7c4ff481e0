#ifndef PELASTRUM_UNIVERS_H
#define PELASTRUM_UNIVERS_H

#include <cstddef>
#include <vector>

#include <wx/string.h>

#include "systeme.h"

/// What a load or save did.
struct UniverseFileResult
{
    /// Why a load was refused although the file itself could be read.
    enum class Refusal
    {
        None,            ///< not refused (it may still have failed: see error)
        NotAUniverse,    ///< no block starts and the first line is not the save file's
        NothingReadable, ///< blocks start, but every one of them was dropped
    };

    bool ok = false;        ///< true when the file was read / written completely
    int bodies = 0;         ///< bodies read (load) or written (save)
    int droppedBlocks = 0;  ///< blocks left out on reading: a value did not convert or was not
                            ///< finite as a float, or the file ended inside the block
    wxString error;         ///< the reason, one sentence, when ok is false
    Refusal refusal = Refusal::None; ///< set when a readable file was refused
};

/// Owning, ordered table of bodies. Elements are stored by value in one
/// contiguous block, so copying a table is a single allocation.
class systemeTab
{
public:
    /// Appends n copies of item at the end.
    void Add(const systeme& item, std::size_t n = 1) { items.insert(items.end(), n, item); }
    /// Inserts n copies of item before position index; an index past the end does nothing.
    void Insert(const systeme& item, std::size_t index, std::size_t n = 1);
    /// Removes the n elements that start at index (fewer if the table ends first);
    /// an index at or beyond the count does nothing.
    void RemoveAt(std::size_t index, std::size_t n = 1);
    /// Removes every element.
    void Clear() { items.clear(); }
    /// Same as Clear.
    void Empty() { items.clear(); }
    /// Number of elements.
    std::size_t GetCount() const { return items.size(); }
    /// The stored element itself; index must be below GetCount().
    systeme& operator[](std::size_t index) { return items[index]; }
    const systeme& operator[](std::size_t index) const { return items[index]; }

private:
    std::vector<systeme> items;
};

/// The simulated universe: bodies in index order, the simulated time and the
/// force accumulator of the gravity step. Copies are deep and independent.
class univers
{
public:
    /// No bodies, time 0 s, force accumulator 0 N.
    univers() = default;

    /// Number of bodies.
    int GetSystemNumber() const { return static_cast<int>(mysys.GetCount()); }
    /// Appends a copy of csystem; its index is the previous count.
    void AddSystem(systeme csystem) { mysys.Add(csystem); }
    /// Copy of the body at index csysnumber. Callers pass 0 to count - 1; any
    /// other index yields a default body rather than reading outside the table.
    systeme GetSystem(int csysnumber) const
    {
        // Inline: painting reads every body of every snapshot through here.
        if (csysnumber < 0 || csysnumber >= GetSystemNumber())
            return systeme();
        return mysys[static_cast<std::size_t>(csysnumber)];
    }
    /// Removes the body at csysnumber and renumbers the later ones;
    /// an index outside 0 to count - 1 changes nothing.
    void RemoveSystem(int csysnumber);
    /// Removes every body and sets the time to 0 s; the force accumulator is kept.
    void Clear();

    /// Simulated time, s.
    void SetAbsoluteTime(float secondfromstart) { absolutetime = secondfromstart; }
    float GetAbsoluteTime() const { return absolutetime; }

    /// Advances every body by deltat seconds under mutual gravitation:
    /// bodies in index order, each in place, then the time by deltat.
    void UpdateTime(float deltat);

    /// Writes every body to the save file filename (numbers under the current
    /// numeric locale) through a temporary file beside it, which replaces
    /// filename only once it has been written whole and flushed; on failure
    /// the earlier file stays as it was. The universe is not changed.
    UniverseFileResult SaveUniverse(wxString filename) const;
    /// Reads the save file filename whole. When it was read, its bodies replace
    /// this universe's and the time becomes 0 s; when it could not be opened or
    /// read, the universe is left exactly as it was.
    UniverseFileResult LoadUniverse(wxString filename);

private:
    // The save-file reader's separator helpers. Their one implementation is in
    // universefile, where the reader calls it; these forward to it.

    /// True when the current numeric locale reads '.' as the decimal separator.
    static bool CheckPointAsNumericSeparator();
    /// Every ',' in *str becomes '.'; str is borrowed, not kept.
    static void ChangeCommaToPoint(wxString* str);
    /// Every '.' in *str becomes ','; str is borrowed, not kept.
    static void ChangePointToComma(wxString* str);

    /// Sums into fx, fy (N) the pull of every other body on body i.
    /// deltat (s) plays no part; it is kept for the signature's sake.
    void AddGravityForce(float deltat, unsigned int i);

    systemeTab mysys;
    float absolutetime = 0.0f; // s
    float fx = 0.0f;           // N, force on the body being stepped
    float fy = 0.0f;           // N
};

#endif // PELASTRUM_UNIVERS_H
