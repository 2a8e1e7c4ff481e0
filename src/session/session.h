#ifndef PELASTRUM_SESSION_H
#define PELASTRUM_SESSION_H

// The one owner of what the user works on: the stepping universe, its
// recorded history, the undo stack, the view's origin, the clock and the
// pointer's hold on a body. Every change goes through here and is announced once to the
// listeners (the plane view, the Graphs window, the status bar). No toolkit
// GUI header may be included here: the session is tested without a display.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendarDate.h"
#include "history.h"
#include "quantityUnits.h"
#include "savedSessionFile.h"
#include "sessionClock.h"
#include "sessionHold.h"
#include "simulation.h"
#include "undoStack.h"
#include "universeEnergy.h"
#include "viewOrigin.h"

/// A change of the universe that Session::Apply makes. Built only by the
/// named constructors, each of which says what the change is: there is no
/// Change by default.
struct Change
{
    /// What is changed, and how the view follows.
    enum class Kind
    {
        AddBody,       ///< body appended; the trails restart, the origin stays
        RemoveBodies,  ///< bodies removed; the trails restart on body 0
        SetBody,       ///< body put in place of body index; the trails restart
        Clear,         ///< every body removed, time 0; the trails restart on body 0
        Load,          ///< universe put in place of the whole; the trails restart on body 0,
                       ///< or, from a session file (restored), where its view was
        Back,          ///< steps recorded states back; the trails shorten with it
        ResetView,     ///< nothing changed but the view: the trails restart on body 0
        RestartTrails, ///< nothing changed but the view: the trails restart, the origin stays
        Integrator,    ///< the integrator switched to integrator; E0 restarts, no undo entry
    };
    Kind kind;    ///< what the change is, given by the named constructor
    systeme body; ///< AddBody, SetBody
    /// AddBody: the new body's name (empty: none); SetBody: the body's new
    /// name, absent to keep the one it has.
    std::optional<std::string> name;
    /// The undo label, when not the kind's own (Label).
    std::string label;
    int index = 0;            ///< SetBody: the body replaced
    std::vector<int> indices; ///< RemoveBodies: ascending indices of the bodies removed
    univers universe;         ///< Load
    /// Load of a session file: what its session lines restore besides the
    /// universe (the time step, integrator, origin and zoom, the exact state
    /// to continue from); empty for a plain file.
    std::optional<sessionfile::Restored> restored;
    /// Load: the zoom of the view before it, px/m; 0 when not known (the
    /// view's zoom is then not given back by Undo).
    float shownZoom = 0.0f;
    int steps = 1; ///< Back: recorded states to go back (at most to the oldest)
    IntegratorKind integrator = IntegratorKind::Classic; ///< Integrator

    static Change AddBody(const systeme& body, const std::string& name = std::string());
    /// Removes, in one pass over the table in increasing index, each body
    /// whose index (as the pass reaches it) is in indices.
    static Change RemoveBodies(std::vector<int> indices);
    static Change SetBody(int index, const systeme& body,
                          std::optional<std::string> name = std::nullopt);
    /// SetBody as the inspector edits one value of a body in place: its undo
    /// entry is "Edit Object N".
    static Change EditBody(int index, const systeme& body, const std::string& name);
    static Change Clear();
    static Change Load(const univers& universe);
    /// Load of a session file: loaded's universe, continued as restored says.
    static Change Load(const sessionfile::Loaded& loaded);
    /// The same, from a view shown at shownZoom (px/m): when the file sets
    /// the view, undoing the load gives back that zoom and the centre.
    static Change Load(const sessionfile::Loaded& loaded, float shownZoom);
    static Change Back(int steps);
    static Change ResetView();
    static Change RestartTrails();
    static Change Integrator(IntegratorKind kind);

    /// The undo label of the change, untranslated ("Add Object", ...); valid
    /// while the change is.
    const char* Label() const;

private:
    explicit Change(Kind what) : kind(what) {}
};

/// What one announcement says changed. Flags combine.
struct SessionChanged
{
    enum Flag : unsigned
    {
        kUniverse = 1u << 0,   ///< the bodies or the time changed
        kStepped = 1u << 1,    ///< a tick was taken and recorded
        kTrails = 1u << 2,     ///< the history was emptied: the trails restart
        kHistory = 1u << 3,    ///< the history lost states at its newest end (Back)
        kOrigin = 1u << 4,     ///< the view's origin changed
        kBaseline = 1u << 5,   ///< E0 of the drift was set anew
        kClock = 1u << 6,      ///< the clock started or stopped
        kTimeStep = 1u << 7,   ///< the time step changed
        kIntegrator = 1u << 8, ///< the integrator switched
        kMerging = 1u << 9,    ///< merging was switched on or off
        kUndo = 1u << 10,      ///< the undo stack changed
        kRefused = 1u << 11,   ///< a step was refused: it would have left the range of numbers
        kMerged = 1u << 12,    ///< bodies merged after a step (see step)
        kZoom = 1u << 14,      ///< the view is asked to take zoom (a session file, Reset View)
        kUnits = 1u << 15,     ///< the units numbers are shown in changed
    };
    unsigned what = 0; ///< the flags that hold
    float zoom = 0.0f; ///< with kZoom: the scale the view is asked to take, pixels per metre
    StepReport step;   ///< the tick's report, with kStepped or kRefused

    /// True when every flag of flags holds.
    bool Has(unsigned flags) const { return (what & flags) == flags; }
    /// True when any flag of flags holds.
    bool Any(unsigned flags) const { return (what & flags) != 0; }
    /// Whether the trails drawn so far are still valid.
    bool TrailsKept() const { return !Has(kTrails); }
};

/// Owns the Simulation, the History, the UndoStack, the view origin, the
/// clock (SessionClock) and the pointer's hold on a body (SessionHold). Changes are made only
/// through its operations and those of its parts; each publishes one SessionChanged to every
/// listener, in the order they subscribed. One thread (the GUI's) calls it; every change first
/// waits for the clock's step in flight, so the sequence of steps and changes is the one the user
/// made. Neither copied nor moved: its parts refer to it.
class Session
{
public:
    /// Hears every change; called after the change is complete.
    using Listener = std::function<void(const SessionChanged&)>;

    /// A session on start (its time kept), Classic, the opening step,
    /// origin body 0, clock stopped; E0 from start's bodies.
    explicit Session(const univers& start = univers());
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- What is there (read only) ---
    const univers& GetUniverse() const { return simulation.GetUniverse(); }
    const Simulation& GetSimulation() const { return simulation; }
    const History& GetHistory() const { return history; }
    const UndoStack& GetUndoStack() const { return undo; }
    /// What the view is centred on.
    const ViewOrigin& GetOrigin() const { return origin; }
    /// The units every number is shown in (View, Units; a session file's).
    units::Style GetUnits() const { return shownUnits; }
    /// The instant time 0 s stands for, when the universe has a calendar (a
    /// session file's epoch); emptied by New and by opening a file without one.
    const std::optional<units::Epoch>& GetEpoch() const { return epoch; }
    /// E0 of the energy drift: the energy just after the last change, J,
    /// measured from the bodies, which the next step starts from exactly.
    const UniverseEnergy& GetBaseline() const { return baseline; }
    /// The clock: running, ticks, the step thread, the time step (lent).
    SessionClock& GetClock() { return clock; }
    const SessionClock& GetClock() const { return clock; }
    /// The pointer's hold on a body (lent).
    SessionHold& GetHold() { return hold; }
    const SessionHold& GetHold() const { return hold; }

    // --- Listeners ---
    /// Adds a listener; returns its key for Unsubscribe.
    int Subscribe(Listener listener);
    /// Removes a listener; safe during an announcement.
    void Unsubscribe(int key);

    // --- Changes of the universe ---
    /// Makes change as one undo entry (none for an integrator switch, or
    /// when nothing changed), restarts the integrator's state and E0, and
    /// announces it. Inside Edit, the change belongs to the Edit's entry.
    void Apply(const Change& change);
    /// Runs ask, which may wait for the user (a dialog) while the clock
    /// ticks and may Apply changes; the changes and the ticks meanwhile make
    /// one undo entry labelled label when ask returns true, a "Run" entry
    /// when it returns false and ticks changed the universe. A run under way
    /// is closed first and, when the clock still runs afterwards, a new one
    /// opened.
    void Edit(const char* label, const std::function<bool()>& ask);

    /// Records state (by default the universe as it is now, with the energy
    /// of the state that is stepped, as a tick does after its step) with the
    /// current E0, and announces it as a step: for a history set up by hand
    /// (pictures, benchmarks, tests). A state given is measured from its bodies.
    void RecordNow();
    void RecordNow(const univers& state);

    /// Puts back the state before the newest undo entry (a run under way is
    /// ended first and becomes that entry); nothing when there is none.
    void Undo();
    /// Puts back the state after the newest undone entry.
    void Redo();
    /// Takes stack as the undo history (a kept session's, restored), in
    /// place of the whole of it, a run under way included; announced.
    void ReplaceUndo(UndoStack stack);

    // --- The view and the settings of the simulation ---
    /// Centres the view on origin (trails kept).
    void SetOrigin(const ViewOrigin& newOrigin);
    /// What Save Session writes for the session as it is now, seen at zoom
    /// (px/m): the simulation's state, the origin, the epoch and the units
    /// (named only when not Scientific, so older files keep their bytes).
    sessionfile::Snapshot Capture(float zoom) const;
    /// Shows every number in style from now on; announced when it changes.
    /// Not a change of the universe: no undo entry.
    void SetUnits(units::Style style);
    /// Sets the bytes the history's states may take (History::SetByteBudget):
    /// the trails of a large universe are then shorter.
    void SetHistoryBudget(std::size_t bytes) { history.SetByteBudget(bytes); }
    /// View, Reset View: the view centred on body 0, the time step set to
    /// step (s) and the view asked to take zoom (px/m), the trails kept; one
    /// announcement. Not a change of the universe: no undo entry.
    void ResetViewSettings(float step, float zoom);

private:
    friend class SessionClock;
    friend class SessionHold;

    // What a change that restarts the trails on body 0 announces besides
    // itself: the trails, E0 and the origin.
    static constexpr unsigned kRestartOnBodyZero =
        SessionChanged::kTrails | SessionChanged::kBaseline | SessionChanged::kOrigin;

    // Makes change without undo, and announces it.
    void Make(const Change& change);
    // Makes the bodies-changing kinds; returns the flags to announce.
    unsigned MakeEdit(const Change& change);
    // A session file's settings and exact state, after its universe was put
    // in place; returns the flags to announce.
    unsigned Continue(const sessionfile::Restored& restored);
    // The bodies changed other than by a step: the integrator starts afresh
    // and E0 is measured again.
    void Edited();
    // The universe, origin and view (when the entry has one) of an undo
    // entry replace the current ones; announced.
    void Restore(const univers& universe, int originBody, const std::optional<UndoView>& view);
    void Announce(const SessionChanged& change);
    // what, with zoom (px/m) the view is asked to take when it has kZoom.
    void Announce(unsigned what, float zoom = 0.0f);

    // The step's aftermath: merges followed, the state recorded with its
    // energy (measured, when given, else measured here), announced.
    void Finish(StepReport report, const UniverseEnergy* measured = nullptr);
    // While the clock runs, the ticks from here on are one "Run" undo
    // entry: opened after every change that closed the one before.
    void ContinueRun();

    Simulation simulation;
    SessionClock clock{*this};
    SessionHold hold{*this};
    History history;
    UndoStack undo;
    ViewOrigin origin;
    units::Style shownUnits = units::Style::Scientific;
    std::optional<units::Epoch> epoch;
    UniverseEnergy baseline; // J, just after the last change: the drift's E0
    int editDepth = 0;       // Edits under way; their changes belong to the outermost
    // What the changes of the Edit under way changed, announced with its
    // undo entry: the flags, and the zoom asked for with kZoom (px/m).
    struct Pending
    {
        unsigned what = 0;
        float zoom = 0.0f;
        // The view a Load of a session file replaced, and the one it set.
        std::optional<UndoView> viewBefore, viewAfter;
    };
    Pending pending;

    struct Subscriber
    {
        int key;
        Listener listener;
    };
    std::vector<Subscriber> listeners;
    int nextKey = 1;
};

#endif // PELASTRUM_SESSION_H
