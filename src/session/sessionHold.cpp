#include "sessionHold.h"

#include <string>
#include <utility>

#include "session.h"

namespace
{
// The undo label of a hold on body index, untranslated.
std::string HoldLabel(SessionHold::Kind kind, int index)
{
    return (kind == SessionHold::Kind::Position ? "Move Object " : "Change Velocity of Object ") +
           std::to_string(index);
}
} // namespace

void SessionHold::Begin(int body, Kind how)
{
    End();
    session.clock.Settle();
    univers& u = session.simulation.GetUniverse();
    if (body < 0 || body >= u.GetSystemNumber())
        return;
    session.undo.End(u, session.origin.body); // the run so far is a change of its own
    const systeme b = u.GetSystem(body);
    index = body;
    kind = how;
    x = how == Kind::Position ? b.GetX() : b.GetVx();
    y = how == Kind::Position ? b.GetY() : b.GetVy();
    taken = b;
    before = u;
    originBefore = session.origin.body;
    pinned = false;
}

void SessionHold::Move(double toX, double toY)
{
    if (!IsHolding())
        return;
    x = toX;
    y = toY;
    // A step in flight would overwrite the move: it is pinned as the step
    // is applied (Session::Finish).
    if (session.clock.IsStepping())
        return;
    // E0 is measured once the body is let go (or after a step), not for
    // every move of the pointer: an O(N^2) sum on the window's thread.
    Pin();
    session.Announce(SessionChanged::kUniverse);
}

void SessionHold::Pin()
{
    univers& u = session.simulation.GetUniverse();
    if (index >= u.GetSystemNumber())
        return;
    // Held in place, the body is as it was taken but for its position;
    // held by its velocity, as it is now but for that.
    systeme b = kind == Kind::Position ? taken : u.GetSystem(index);
    if (kind == Kind::Position)
    {
        b.SetX(static_cast<float>(x));
        b.SetY(static_cast<float>(y));
    }
    else
    {
        b.SetVx(static_cast<float>(x));
        b.SetVy(static_cast<float>(y));
    }
    u.GetBodies()[static_cast<std::size_t>(index)] = b;
    session.simulation.Edited(); // the integrator starts afresh from the bodies
    pinned = true;
}

bool SessionHold::PinAfterStep(unsigned& what)
{
    if (!IsHolding())
        return false;
    Pin();
    session.baseline =
        session.simulation.MeasureEnergy(); // the tick's one measure, of the state recorded
    what |= SessionChanged::kBaseline;
    return true;
}

void SessionHold::End()
{
    if (!IsHolding())
        return;
    session.clock.Settle();
    const int body = index;
    const Kind how = kind;
    const bool wasPinned = pinned;
    univers was = std::move(before);
    index = -1;
    pinned = false;
    before = univers();
    const univers& u = session.simulation.GetUniverse();
    if (SameUniverse(was, u))
    {
        if (wasPinned)
            session
                .Edited(); // moved and brought back: E0 of the state the integrator restarted from
        session.ContinueRun();
        return;
    }
    // As after Properties: the trails restart from the body in its place.
    session.Edited();
    session.history.Clear();
    UndoEntry entry;
    entry.before = std::move(was);
    entry.originBefore = originBefore;
    entry.after = u;
    entry.originAfter = session.origin.body;
    entry.label = HoldLabel(how, body);
    session.undo.Push(std::move(entry));
    session.ContinueRun();
    session.Announce(SessionChanged::kUniverse | SessionChanged::kTrails |
                     SessionChanged::kBaseline | SessionChanged::kUndo);
}
