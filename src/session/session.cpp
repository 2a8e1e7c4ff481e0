#include "session.h"

#include <algorithm>
#include <utility>

namespace
{
// Body index of u becomes body; its name becomes name, when given. The
// time is kept.
void PutBody(univers& u, int index, const systeme& body, const std::optional<std::string>& name)
{
    systemeTab& bodies = u.GetBodies();
    const auto i = static_cast<std::size_t>(index);
    bodies[i] = body;
    if (name)
        bodies.SetName(i, *name);
}

// Whether a change of this kind is an entry of the undo stack of its own.
bool RecordsUndo(Change::Kind kind)
{
    return kind != Change::Kind::ResetView && kind != Change::Kind::RestartTrails &&
           kind != Change::Kind::Integrator;
}

constexpr unsigned kRestart = SessionChanged::kTrails | SessionChanged::kBaseline;
} // namespace

Session::Session(const univers& start)
{
    simulation.GetUniverse() = start;
    baseline = MeasureEnergy(start.GetBodies());
}

int Session::Subscribe(Listener listener)
{
    listeners.push_back({nextKey, std::move(listener)});
    return nextKey++;
}

void Session::Unsubscribe(int key)
{
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [key](const Subscriber& s) { return s.key == key; }),
                    listeners.end());
}

void Session::Announce(const SessionChanged& change)
{
    // A listener may subscribe or unsubscribe others (a window closing):
    // each key is looked up again before it is called.
    std::vector<int> keys;
    keys.reserve(listeners.size());
    for (const Subscriber& s : listeners)
        keys.push_back(s.key);
    for (int key : keys)
    {
        auto it = std::find_if(listeners.begin(), listeners.end(),
                               [key](const Subscriber& s) { return s.key == key; });
        if (it == listeners.end())
            continue;
        const Listener listener = it->listener; // it may be invalidated by the call
        listener(change);
    }
}

void Session::Announce(unsigned what, float zoom)
{
    SessionChanged change;
    change.what = what;
    if (change.Has(SessionChanged::kZoom))
        change.zoom = zoom;
    Announce(change);
}

void Session::Edited()
{
    simulation.Edited();
    baseline = simulation.MeasureEnergy(); // the bodies: the integrator starts afresh from them
}

void Session::Apply(const Change& change)
{
    hold.End(); // a held body is let go before anything else changes
    if (editDepth > 0 || !RecordsUndo(change.kind))
    {
        Make(change);
        return;
    }
    Edit(change.Label(), [&] {
        Make(change);
        return true;
    });
}

void Session::Make(const Change& change)
{
    clock.Settle();
    const bool centredOnMass = origin.centreOfMass;
    const unsigned what = MakeEdit(change);
    // A file that set the view: Undo gives back the one it replaced.
    if (editDepth > 0 && change.kind == Change::Kind::Load && change.shownZoom > 0.0f &&
        change.restored && change.restored->settings)
    {
        if (!pending.viewBefore) // the first load of the entry replaced the view shown
            pending.viewBefore = UndoView{change.shownZoom, centredOnMass};
        pending.viewAfter =
            UndoView{change.restored->settings->zoom, change.restored->settings->centreOfMass};
    }
    // The zoom a session file asks the view to take (kZoom).
    const float zoom = change.restored && change.restored->settings
                           ? change.restored->settings->zoom
                           : pending.zoom;
    // Inside an Edit the change is announced once, with the undo entry.
    if (editDepth > 0)
    {
        pending.what |= what;
        pending.zoom = zoom;
    }
    else
        Announce(what, zoom);
}

unsigned Session::MakeEdit(const Change& change)
{
    univers& u = simulation.GetUniverse();
    switch (change.kind)
    {
    case Change::Kind::AddBody:
        u.AddSystem(change.body);
        u.GetBodies().SetName(u.GetBodies().GetCount() - 1, change.name.value_or(""));
        break;
    case Change::Kind::RemoveBodies:
        // One pass in increasing index, as the Remove dialog's boxes are read.
        for (int i = 0; i < u.GetSystemNumber(); ++i)
            if (std::find(change.indices.begin(), change.indices.end(), i) != change.indices.end())
                u.RemoveSystem(i);
        break;
    case Change::Kind::SetBody:
        if (change.index < 0 || change.index >= u.GetSystemNumber())
            return 0; // gone meanwhile: nothing to replace
        PutBody(u, change.index, change.body, change.name);
        break;
    case Change::Kind::Clear:
        u.Clear();
        epoch.reset();
        break;
    case Change::Kind::Load:
        u = change.universe;
        epoch.reset(); // a session file's own is put back by Continue
        break;
    case Change::Kind::Back:
    {
        if (history.GetCount() < 2)
            return 0;
        for (int k = 0; k < change.steps && history.GetCount() >= 2; ++k)
            history.DropNewest();
        u = history.GetSnapshots()[history.GetCount() - 1];
        unsigned what =
            SessionChanged::kUniverse | SessionChanged::kHistory | SessionChanged::kBaseline;
        if (origin.body >= u.GetSystemNumber())
        {
            origin.body = 0;
            what |= SessionChanged::kOrigin;
        }
        // The trails stay, and so does the drift they were plotted with:
        // E0 is the one in force when this state was recorded.
        simulation.Edited();
        baseline = history.GetBaselines().back();
        return what;
    }
    case Change::Kind::ResetView:
        origin.body = 0;
        Edited();
        history.Clear();
        return kRestartOnBodyZero;
    case Change::Kind::RestartTrails:
        Edited();
        history.Clear();
        return kRestart;
    case Change::Kind::Integrator:
        simulation.SetIntegratorKind(change.integrator);
        Edited(); // the drift is measured from the switch on
        return SessionChanged::kIntegrator | SessionChanged::kBaseline;
    }
    Edited();
    history.Clear();
    const bool onBodyZero = change.kind == Change::Kind::RemoveBodies ||
                            change.kind == Change::Kind::Clear || change.kind == Change::Kind::Load;
    if (onBodyZero)
        origin.body = 0;
    unsigned what = SessionChanged::kUniverse | (onBodyZero ? kRestartOnBodyZero : kRestart);
    if (change.kind == Change::Kind::Load && change.restored)
        what |= Continue(*change.restored);
    return what;
}

unsigned Session::Continue(const sessionfile::Restored& restored)
{
    unsigned what = 0;
    if (const std::optional<sessionfile::Settings>& s = restored.settings)
    {
        simulation.SetTimeStep(s->step);
        simulation.SetIntegratorKind(s->integrator);
        origin = ViewOrigin(s->originBody, s->centreOfMass);
        what = SessionChanged::kTimeStep | SessionChanged::kIntegrator | SessionChanged::kOrigin |
               SessionChanged::kZoom;
        epoch = s->epoch;
        if (s->units && *s->units != shownUnits)
        {
            shownUnits = *s->units;
            what |= SessionChanged::kUnits;
        }
    }
    // After Edited, which made the integrator start afresh from the bodies.
    sessionfile::Resume(simulation, restored);
    return what;
}

void Session::Finish(StepReport report, const UniverseEnergy* measured)
{
    SessionChanged change;
    change.step = std::move(report);
    if (change.step.refused)
    {
        // The universe is as it was before the step and nothing is recorded.
        clock.Stopped();
        undo.End(simulation.GetUniverse(), origin.body);
        Edited();
        change.what = SessionChanged::kRefused | SessionChanged::kClock | SessionChanged::kUndo |
                      SessionChanged::kBaseline;
        Announce(change);
        return;
    }
    change.what = SessionChanged::kUniverse | SessionChanged::kStepped;
    if (change.step.Merged())
    {
        // Old snapshots would be drawn around a renumbered origin.
        origin.body = change.step.merges.Follow(origin.body);
        Edited();
        history.Clear();
        change.what |= SessionChanged::kMerged | kRestartOnBodyZero;
    }
    // The energy of the state that is stepped (the double-precision one of
    // Leapfrog, PEFRL and IAS15), as E0 was measured; the step thread
    // measures it beside the step when nothing merged.
    const UniverseEnergy energy = hold.PinAfterStep(change.what) ? baseline
                                  : measured != nullptr && !change.step.Merged()
                                      ? *measured
                                      : simulation.MeasureEnergy();
    history.Record(simulation.GetUniverse(), energy, baseline);
    Announce(change);
}

void Session::RecordNow()
{
    clock.Settle();
    history.Record(simulation.GetUniverse(), simulation.MeasureEnergy(), baseline);
    Announce(SessionChanged::kStepped);
}

void Session::RecordNow(const univers& state)
{
    clock.Settle();
    history.Record(state, baseline, simulation.GetWorker(), simulation.GetMathPath());
    Announce(SessionChanged::kStepped);
}

void Session::SetOrigin(const ViewOrigin& newOrigin)
{
    clock.Settle();
    origin = newOrigin;
    Announce(SessionChanged::kOrigin);
}

sessionfile::Snapshot Session::Capture(float zoom) const
{
    sessionfile::Snapshot snapshot = sessionfile::Capture(simulation, zoom, origin);
    if (shownUnits != units::Style::Scientific)
        snapshot.settings.units = shownUnits;
    snapshot.settings.epoch = epoch;
    return snapshot;
}

void Session::SetUnits(units::Style style)
{
    if (style == shownUnits)
        return;
    shownUnits = style;
    Announce(SessionChanged::kUnits);
}

void Session::ResetViewSettings(float step, float zoom)
{
    clock.Settle();
    simulation.SetTimeStep(step);
    origin = ViewOrigin(0, false);
    Announce(SessionChanged::kTimeStep | SessionChanged::kOrigin | SessionChanged::kZoom, zoom);
}

void Session::ContinueRun()
{
    if (clock.IsRunning() && !undo.IsOpen())
        undo.Begin("Run", simulation.GetUniverse(), origin.body);
}
