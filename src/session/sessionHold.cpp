// A body held by the pointer: dragged to a new place, or its velocity arrow
// dragged, while the clock may run.

#include <string>
#include <utility>

#include "session.h"

namespace
{
// The undo label of a hold on body index, untranslated.
std::string HoldLabel(Session::HoldKind kind, int index)
{
    return (kind == Session::HoldKind::Position ? "Move Object " : "Change Velocity of Object ") +
           std::to_string(index);
}
} // namespace

void Session::BeginHold(int index, HoldKind kind)
{
    EndHold();
    Settle();
    univers& u = simulation.GetUniverse();
    if (index < 0 || index >= u.GetSystemNumber())
        return;
    undo.End(u, origin.body); // the run so far is a change of its own
    const systeme b = u.GetSystem(index);
    hold.index = index;
    hold.kind = kind;
    hold.x = kind == HoldKind::Position ? b.GetX() : b.GetVx();
    hold.y = kind == HoldKind::Position ? b.GetY() : b.GetVy();
    hold.taken = b;
    hold.before = u;
    hold.originBefore = origin.body;
}

void Session::MoveHold(double x, double y)
{
    if (!IsHolding())
        return;
    hold.x = x;
    hold.y = y;
    // A step in flight would overwrite the move: it is pinned as the step
    // is applied (Finish).
    if (IsStepping())
        return;
    // E0 is measured once the body is let go (or after a step), not for
    // every move of the pointer: an O(N^2) sum on the window's thread.
    PinHeld();
    Announce(SessionChanged::kUniverse);
}

void Session::PinHeld()
{
    univers& u = simulation.GetUniverse();
    if (hold.index >= u.GetSystemNumber())
        return;
    // Held in place, the body is as it was taken but for its position;
    // held by its velocity, as it is now but for that.
    systeme b = hold.kind == HoldKind::Position ? hold.taken : u.GetSystem(hold.index);
    if (hold.kind == HoldKind::Position)
    {
        b.SetX(static_cast<float>(hold.x));
        b.SetY(static_cast<float>(hold.y));
    }
    else
    {
        b.SetVx(static_cast<float>(hold.x));
        b.SetVy(static_cast<float>(hold.y));
    }
    u.GetBodies()[static_cast<std::size_t>(hold.index)] = b;
    simulation.Edited(); // the integrator starts afresh from the bodies
    hold.pinned = true;
}

bool Session::PinHeldAfterStep(unsigned& what)
{
    if (!IsHolding())
        return false;
    PinHeld();
    baseline = simulation.MeasureEnergy(); // the tick's one measure, of the state recorded
    what |= SessionChanged::kBaseline;
    return true;
}

void Session::EndHold()
{
    if (!IsHolding())
        return;
    Settle();
    Held held = std::move(hold);
    hold = Held();
    const univers& u = simulation.GetUniverse();
    if (SameUniverse(held.before, u))
    {
        if (held.pinned)
            Edited(); // moved and brought back: E0 of the state the integrator restarted from
        if (running)
            undo.Begin("Run", u, origin.body);
        return;
    }
    // As after Properties: the trails restart from the body in its place.
    Edited();
    history.Clear();
    UndoEntry entry;
    entry.before = std::move(held.before);
    entry.originBefore = held.originBefore;
    entry.after = u;
    entry.originAfter = origin.body;
    entry.label = HoldLabel(held.kind, held.index);
    undo.Push(std::move(entry));
    if (running)
        undo.Begin("Run", u, origin.body);
    Announce(SessionChanged::kUniverse | SessionChanged::kTrails | SessionChanged::kBaseline |
             SessionChanged::kUndo);
}
