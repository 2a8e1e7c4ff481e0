/*
 * Keeps two deques of changes, done and undone, whose backs face the present: Undo and Redo move
 * one entry from back to back, and Push adds a new change and empties undone. Begin and End build
 * such a change in two steps through pending. The member bytes is the running sum of Bytes() over
 * both deques, and Trim holds it and the number of entries within their limits.
 */
#include "undoStack.h"

#include <utility>

#include "sameBits.h"

namespace
{
bool SameBody(const systeme& a, const systeme& b)
{
    return SameBits(a.GetX(), b.GetX()) && SameBits(a.GetY(), b.GetY()) &&
           SameBits(a.GetVx(), b.GetVx()) && SameBits(a.GetVy(), b.GetVy()) &&
           SameBits(a.GetOVx(), b.GetOVx()) && SameBits(a.GetOVy(), b.GetOVy()) &&
           SameBits(a.GetMass(), b.GetMass()) && SameBits(a.GetRadius(), b.GetRadius()) &&
           a.GetRed() == b.GetRed() && a.GetGreen() == b.GetGreen() && a.GetBlue() == b.GetBlue();
}

// An estimate that leaves out the bodies' names. It must give the same figure when an entry is
// added and when it is dropped, or the running sum would drift.
std::size_t UniverseBytes(const univers& u)
{
    return sizeof(univers) + static_cast<std::size_t>(u.GetSystemNumber()) * sizeof(systeme);
}
} // namespace

std::size_t UndoEntry::Bytes() const
{
    return UniverseBytes(before) + UniverseBytes(after) + label.size();
}

bool SameUniverse(const univers& a, const univers& b)
{
    // Equal counts are settled first, so that the loop can index both tables with one i.
    if (a.GetSystemNumber() != b.GetSystemNumber() ||
        !SameBits(a.GetAbsoluteTime(), b.GetAbsoluteTime()))
        return false;
    const systemeTab& x = a.GetBodies();
    const systemeTab& y = b.GetBodies();
    for (std::size_t i = 0; i < x.GetCount(); ++i)
        if (!SameBody(x[i], y[i]) || x.GetName(i) != y.GetName(i))
            return false;
    return true;
}

bool UndoStack::Push(UndoEntry entry)
{
    // A change that altered nothing returns before undone is touched, so it does not cost the user
    // the redo history.
    if (entry.originBefore == entry.originAfter && SameUniverse(entry.before, entry.after))
        return false;
    for (const UndoEntry& e : undone)
        bytes -= e.Bytes();
    undone.clear();
    // Counted before the move below, which may leave entry empty.
    bytes += entry.Bytes();
    done.push_back(std::move(entry));
    Trim();
    return true;
}

void UndoStack::Begin(const std::string& label, const univers& before, int originBefore)
{
    // A second Begin without an End replaces the change under way.
    pending.label = label;
    pending.before = before;
    pending.originBefore = originBefore;
    open = true;
}

bool UndoStack::End(const univers& after, int originAfter)
{
    if (!open)
        return false;
    open = false;
    UndoEntry entry;
    entry.label = std::move(pending.label);
    entry.before = std::move(pending.before);
    entry.after = after;
    entry.originBefore = pending.originBefore;
    entry.originAfter = originAfter;
    pending = UndoEntry();
    return Push(std::move(entry));
}

const UndoEntry* UndoStack::Undo()
{
    if (done.empty())
        return nullptr;
    // The sum of bytes stays as it is, since the entry only changes deque. The pointer returned is
    // good until that entry is moved again or dropped.
    undone.push_back(std::move(done.back()));
    done.pop_back();
    return &undone.back();
}

const UndoEntry* UndoStack::Redo()
{
    if (undone.empty())
        return nullptr;
    done.push_back(std::move(undone.back()));
    undone.pop_back();
    return &done.back();
}

void UndoStack::Clear()
{
    done.clear();
    undone.clear();
    bytes = 0;
    open = false;
    pending = UndoEntry();
}

void UndoStack::Replace(std::deque<UndoEntry> doneEntries, std::deque<UndoEntry> undoneEntries)
{
    // Also abandons a change begun but not ended, and sets bytes to 0 for the sums below.
    Clear();
    done = std::move(doneEntries);
    undone = std::move(undoneEntries);
    for (const UndoEntry& e : done)
        bytes += e.Bytes();
    for (const UndoEntry& e : undone)
        bytes += e.Bytes();
    Trim();
}

void UndoStack::Trim()
{
    const auto over = [this] {
        return done.size() + undone.size() > maxEntries || bytes > maxBytes;
    };
    // Oldest first. An entry that exceeds maxBytes by itself goes too. With maxEntries 3, 1 done
    // and 4 undone, the done one goes here and the loop below drops one more.
    while (!done.empty() && over())
    {
        bytes -= done.front().Bytes();
        done.pop_front();
    }
    // Only a history put in place whole (Replace) can hold more to redo than
    // the limits: the changes farthest ahead go, the next one to redo last.
    while (!undone.empty() && over())
    {
        bytes -= undone.front().Bytes();
        undone.pop_front();
    }
}
