#ifndef PELASTRUM_UNDOSTACK_H
#define PELASTRUM_UNDOSTACK_H

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "calendarDate.h"
#include "univers.h"

/// What a change did to the view besides its origin body (Open of a file
/// with a Session line: its zoom and its centre), given back by Undo and Redo.
struct UndoView
{
    float zoom = 0.0f;         ///< px/m
    bool centreOfMass = false; ///< centred on the centre of mass, not the origin body
};

/// The calendar a change gave the universe in place of another (Open of a
/// dated file, New): the epochs before and after, each empty for none.
struct UndoEpochs
{
    std::optional<units::Epoch> before, after;
};

/// One change of the universe, as it can be undone and redone: the whole
/// universe and the view's origin body before and after it.
struct UndoEntry
{
    std::string label;    ///< what the change was, untranslated: "Add Object", "Run", ...
    univers before;       ///< the universe just before the change
    univers after;        ///< the universe just after it
    int originBefore = 0; ///< the view's origin body index before
    int originAfter = 0;  ///< and after
    /// The view before and after, for a change that set one (Open of a
    /// session file); absent for the others, and in a kept session's
    /// history, whose file does not hold them.
    std::optional<UndoView> viewBefore, viewAfter;
    /// The epochs, for a change that changed it; absent for the others.
    std::optional<UndoEpochs> epochs;

    /// Memory the entry holds, bytes (its two universes and its label).
    std::size_t Bytes() const;
};

/// True when a and b hold the same bodies, bit for bit, with the same names,
/// and the same time.
bool SameUniverse(const univers& a, const univers& b);

/// The changes that can be undone, newest last, and those undone that can be
/// redone. At most kMaxEntries entries and kMaxBytes of them are kept; the
/// oldest go first. A change that may last (a run of the clock) is opened
/// with Begin and recorded by End. Owns its entries.
class UndoStack
{
public:
    static constexpr std::size_t kMaxEntries = 100; ///< entries kept at most
    static constexpr std::size_t kMaxBytes = 256u
                                             << 20; ///< bytes of entries kept at most (256 MiB)

    /// A stack that keeps at most entryLimit entries and byteLimit bytes.
    explicit UndoStack(std::size_t entryLimit = kMaxEntries, std::size_t byteLimit = kMaxBytes)
        : maxEntries(entryLimit), maxBytes(byteLimit)
    {
    }

    /// Records a change, unless its before and after are the same universe
    /// and origin; a recorded change empties the redo side. Returns whether
    /// it was recorded.
    bool Push(UndoEntry entry);

    /// Opens a lasting change labelled label from before and originBefore;
    /// a change already open is dropped.
    void Begin(const std::string& label, const univers& before, int originBefore);
    /// True while a change opened by Begin is not yet recorded.
    bool IsOpen() const { return open; }
    /// Records the open change with after and originAfter (as Push does) and
    /// closes it; nothing happens when none is open. Returns whether an entry
    /// was recorded.
    bool End(const univers& after, int originAfter);

    /// True when there is a change to undo or to redo.
    bool CanUndo() const { return !done.empty(); }
    bool CanRedo() const { return !undone.empty(); }
    /// The label of the change that Undo or Redo would take back or redo;
    /// empty when there is none.
    std::string UndoLabel() const { return done.empty() ? std::string() : done.back().label; }
    std::string RedoLabel() const { return undone.empty() ? std::string() : undone.back().label; }

    /// Moves the newest change to the redo side and returns it (restore its
    /// before); nullptr when there is none. The entry stays valid until the
    /// next call that changes the stack.
    const UndoEntry* Undo();
    /// Moves the newest undone change back and returns it (restore its
    /// after); nullptr when there is none. Valid as Undo's.
    const UndoEntry* Redo();

    /// Entries that can be undone, and that can be redone.
    std::size_t UndoCount() const { return done.size(); }
    std::size_t RedoCount() const { return undone.size(); }
    /// Bytes held by every entry on both sides.
    std::size_t Bytes() const { return bytes; }
    /// Forgets everything, open change included.
    void Clear();

    /// The changes that can be undone, oldest first.
    const std::deque<UndoEntry>& DoneEntries() const { return done; }
    /// The changes undone that can be redone, the most recently undone last.
    const std::deque<UndoEntry>& UndoneEntries() const { return undone; }
    /// The open change's label, before and originBefore (its after is not
    /// known yet); nullptr when none is open.
    const UndoEntry* OpenEntry() const { return open ? &pending : nullptr; }
    /// Takes done and undone (ordered as DoneEntries and UndoneEntries give
    /// them) in place of everything it holds, open change included, and
    /// drops the oldest done entries past its limits, then the undone ones
    /// farthest from being redone.
    void Replace(std::deque<UndoEntry> doneEntries, std::deque<UndoEntry> undoneEntries);

private:
    // Drops the oldest entries until both limits hold.
    void Trim();

    std::size_t maxEntries;       // entries kept at most
    std::size_t maxBytes;         // bytes of entries kept at most
    std::deque<UndoEntry> done;   // oldest first
    std::deque<UndoEntry> undone; // the most recently undone last
    std::size_t bytes = 0;        // of the entries of done and undone
    bool open = false;            // pending holds an open change
    UndoEntry pending;            // the open change's label and before
};

#endif // PELASTRUM_UNDOSTACK_H
