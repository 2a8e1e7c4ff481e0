// The session's undo side: an Edit's one entry for a dialog and the ticks
// under it, Undo and Redo, and the history put in place of the whole.

#include "session.h"

#include <utility>

void Session::Edit(const char* label, const std::function<bool()>& ask)
{
    hold.End();
    clock.Settle();
    const univers& u = simulation.GetUniverse();
    undo.End(u, origin.body); // the run so far is a change of its own
    UndoEntry entry;
    entry.before = u;
    entry.originBefore = origin.body;
    const std::optional<units::Epoch> epochBefore = epoch;
    ++editDepth;
    bool made = false;
    try
    {
        made = ask();
    }
    catch (...)
    {
        --editDepth;
        throw;
    }
    --editDepth;
    clock.Settle(); // the ticks meanwhile belong to the entry
    entry.after = u;
    entry.originAfter = origin.body;
    entry.label = made ? label : "Run";
    entry.viewBefore = pending.viewBefore;
    entry.viewAfter = pending.viewAfter;
    if (epoch != epochBefore)
        entry.epochs = UndoEpochs{epochBefore, epoch};
    // Without the change, only ticks count; an origin moved back to body 0
    // by a cancelled command is no change of the universe.
    if (made || !SameUniverse(entry.before, entry.after))
        undo.Push(std::move(entry));
    ContinueRun();
    const Pending announced = pending;
    pending = Pending();
    Announce(announced.what | SessionChanged::kUndo, announced.zoom);
}

void Session::Restore(const univers& universe, int originBody, const std::optional<UndoView>& view)
{
    simulation.GetUniverse() = universe;
    origin.body = originBody;
    if (view)
        origin.centreOfMass = view->centreOfMass;
    Edited();
    history.Clear();
    Announce(SessionChanged::kUniverse | kRestartOnBodyZero | SessionChanged::kUndo |
                 (view ? SessionChanged::kZoom : 0u),
             view ? view->zoom : 0.0f);
}

void Session::Undo()
{
    hold.End();
    clock.Pause(); // a run under way becomes the change to undo
    if (const UndoEntry* entry = undo.Undo())
    {
        if (entry->epochs)
            epoch = entry->epochs->before;
        Restore(entry->before, entry->originBefore, entry->viewBefore);
    }
}

void Session::Redo()
{
    hold.End();
    clock.Pause();
    if (const UndoEntry* entry = undo.Redo())
    {
        if (entry->epochs)
            epoch = entry->epochs->after;
        Restore(entry->after, entry->originAfter, entry->viewAfter);
    }
}

void Session::ReplaceUndo(UndoStack stack)
{
    clock.Settle();
    undo = std::move(stack);
    // The clock's run goes on as a change of its own from here.
    ContinueRun();
    Announce(SessionChanged::kUndo);
}
