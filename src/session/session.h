#ifndef PELASTRUM_SESSION_H
#define PELASTRUM_SESSION_H

// The one owner of what the user works on: the stepping universe, its
// recorded history, the undo stack, the view's origin, the clock's state and
// the file. Every change goes through here and is announced once to the
// listeners (the plane view, the Graphs window, the status bar). No toolkit
// GUI header may be included here: the session is tested without a display.

#include <wx/string.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "history.h"
#include "savedSessionFile.h"
#include "simulation.h"
#include "stepThread.h"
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
        kFile = 1u << 13,      ///< the current file changed
        kZoom = 1u << 14,      ///< the view is asked to take zoom (a session file, Reset View)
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
/// clock's running state, the mass and radius last added and the current
/// file. Changes are made only through its operations; each publishes one
/// SessionChanged to every listener, in the order they subscribed. One
/// thread (the GUI's) calls it; with a StepThread the clock's steps run on
/// that thread, on a copy, and are collected here in the order they were
/// taken: every change first waits for the step in flight (Settle), so the
/// sequence of steps and changes is the one the user made.
class Session
{
public:
    /// Hears every change; called after the change is complete.
    using Listener = std::function<void(const SessionChanged&)>;

    /// A session on start (its time kept), Classic, the opening step,
    /// origin body 0, clock stopped; E0 from start's bodies.
    explicit Session(const univers& start = univers());

    // --- What is there (read only) ---
    const univers& GetUniverse() const { return simulation.GetUniverse(); }
    const Simulation& GetSimulation() const { return simulation; }
    const History& GetHistory() const { return history; }
    const UndoStack& GetUndoStack() const { return undo; }
    /// What the view is centred on.
    const ViewOrigin& GetOrigin() const { return origin; }
    /// E0 of the energy drift: the energy just after the last change, J,
    /// measured from the bodies, which the next step starts from exactly.
    const UniverseEnergy& GetBaseline() const { return baseline; }
    /// True while the clock runs.
    bool IsRunning() const { return running; }
    /// Simulated seconds per tick.
    float GetTimeStep() const { return simulation.GetTimeStep(); }
    /// The file last opened or saved; empty for none.
    const wxString& GetPath() const { return path; }
    /// Whether Add Object has added a body, and that body's mass (kg) and
    /// radius (m): a launch's dialog is filled in with them.
    bool HasAddedBefore() const { return addedBefore; }
    float GetLastAddMass() const { return lastAddMass; }
    float GetLastAddRadius() const { return lastAddRadius; }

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
    /// The body the user added with Add Object: its mass and radius fill in
    /// later launches.
    void RememberAdded(const systeme& body);

    /// One tick of the clock: the step, the merges (when merging is on and
    /// mergeAllowed), the origin following a merged body, and the new state
    /// recorded with its E0. A refused step pauses the clock and records
    /// nothing. Returns what the step did. With a StepThread the step only
    /// starts here (the report is empty) and is applied by CollectStep; a
    /// tick that comes while a step is in flight waits for it: it starts as
    /// soon as that one is collected (one tick at most waits; the clock
    /// slows, never skips or merges ticks).
    StepReport Tick(bool mergeAllowed = true);

    /// Hands the session a thread to take the clock's steps on (not owned;
    /// it must outlive the session's use of it); nullptr steps on the
    /// calling thread. Any step in flight is settled first.
    void SetStepThread(StepThread* thread);
    /// Applies the step in flight when it has finished, and starts the tick
    /// that waited for it: the host calls it when the StepThread says a step
    /// is ready. Nothing when none is ready.
    void CollectStep();
    /// Waits for the step in flight, if any, and applies it. Calls slowWait
    /// (when set) with true when that takes over 100 ms, and with false once
    /// it is over.
    void Settle();
    /// Told when Settle has to wait long (a busy cursor, say).
    void SetSlowWaitNotice(std::function<void(bool waiting)> notice)
    {
        slowWait = std::move(notice);
    }
    /// True while a step is in flight on the StepThread.
    bool IsStepping() const { return stepThread && stepThread->InFlight(); }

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

    // --- A body held by the pointer ---
    /// What a hold keeps of its body after each step: its position and the
    /// velocity it had when taken (Position), or a velocity (Velocity).
    enum class HoldKind
    {
        Position,
        Velocity
    };
    /// Takes body index in hand: until EndHold its position (or velocity)
    /// is the one MoveHold last gave, put back after each step, and bodies
    /// do not merge. Everything meanwhile, ticks included, makes one undo
    /// entry. A hold under way is ended first; nothing for a missing body.
    void BeginHold(int index, HoldKind kind);
    /// Moves the held body to (x, y): its position, m, for a Position hold,
    /// its velocity, m/s, for a Velocity hold; the velocity of a Position
    /// hold stays the one it had when taken. Applied at once, or, while a
    /// step is in flight, as that step is applied. Nothing without a hold.
    void MoveHold(double x, double y);
    /// Lets go: when the universe changed meanwhile, one undo entry "Move
    /// Object N" (or "Change Velocity of Object N") and the trails restart,
    /// as after Properties. Nothing without a hold.
    void EndHold();
    /// Whether a body is held; which one (-1 for none).
    bool IsHolding() const { return hold.index >= 0; }
    int HeldBody() const { return hold.index; }

    // --- The clock and the settings of the simulation ---
    /// Starts the clock; the ticks until Pause make one "Run" undo entry.
    void Run();
    /// Stops the clock.
    void Pause();
    /// Sets the simulated seconds per tick.
    void SetTimeStep(float seconds);
    /// Switches merging of bodies that touch.
    void SetMerging(bool on);
    /// Centres the view on origin (trails kept).
    void SetOrigin(const ViewOrigin& newOrigin);
    /// Sets the current file.
    void SetPath(const wxString& file);
    /// Lends the steps and the energy's sums worker's second core (not
    /// owned; it must outlive the session's use of it); null, as at start,
    /// keeps them on one core. The bits are the same either way.
    void SetWorker(PairWorker* worker);
    /// The instruction set of the steps and sums (Simulation::SetMathPath).
    void SetMathPath(MathPath path);
    /// Sets the bytes the history's states may take (History::SetByteBudget):
    /// the trails of a large universe are then shorter.
    void SetHistoryBudget(std::size_t bytes) { history.SetByteBudget(bytes); }
    /// View, Reset View: the view centred on body 0, the time step set to
    /// step (s) and the view asked to take zoom (px/m), the trails kept; one
    /// announcement. Not a change of the universe: no undo entry.
    void ResetViewSettings(float step, float zoom);

private:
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
    // The universe and origin of an undo entry replace the current ones.
    void Restore(const univers& universe, int originBody);
    void Announce(const SessionChanged& change);
    void Announce(unsigned what);

    // The step's aftermath: merges followed, the state recorded with its
    // energy (measured, when given, else measured here), announced.
    void Finish(StepReport report, const UniverseEnergy* measured = nullptr);
    // Starts the clock's step on the StepThread.
    void StartStep(bool mergeAllowed);
    // Puts the held body's held values in place (after a step or a move);
    // the integrator starts afresh. E0 is left to the caller.
    void PinHeld();
    // After a step: pins the held body, if any, adding to what what that
    // announces; true when it did (E0 is then the energy measured).
    bool PinHeldAfterStep(unsigned& what);

    Simulation simulation;
    StepThread* stepThread = nullptr;   // not owned; null: steps here
    bool tickWaiting = false;           // a tick came while a step was in flight
    bool waitingMergeAllowed = true;    // that tick's mergeAllowed
    std::function<void(bool)> slowWait; // Settle's long-wait notice
    History history;
    UndoStack undo;
    ViewOrigin origin;
    UniverseEnergy baseline; // J, just after the last change: the drift's E0
    bool running = false;
    float viewZoom = 0.0f;      // px/m: the zoom the view was last asked to take (kZoom)
    int editDepth = 0;          // Edits under way; their changes belong to the outermost
    unsigned pendingWhat = 0;   // what the changes of the Edit under way changed, to announce
    bool addedBefore = false;   // Add Object has added a body
    float lastAddMass = 0.0f;   // kg
    float lastAddRadius = 0.0f; // m
    wxString path;

    struct Held
    {
        int index = -1; // -1: nothing held
        HoldKind kind = HoldKind::Position;
        double x = 0.0, y = 0.0; // m, or m/s for a Velocity hold
        systeme taken;           // the body as it was taken
        univers before;          // the universe when taken: its undo entry's before
        int originBefore = 0;
        bool pinned = false; // put in place at least once: the integrator restarted
    };
    Held hold;

    struct Subscriber
    {
        int key;
        Listener listener;
    };
    std::vector<Subscriber> listeners;
    int nextKey = 1;
};

#endif // PELASTRUM_SESSION_H
