#ifndef PELASTRUM_SESSIONCLOCK_H
#define PELASTRUM_SESSIONCLOCK_H

// The Session's clock: whether it runs, its ticks and the step thread they
// run on, and what a tick may do. A part the Session owns and lends
// (Session::GetClock); what it changes is announced by the Session, once.

#include <functional>

#include "mathPath.h"
#include "simulation.h"
#include "stepThread.h"

class PairWorker;
class Session;

/// The clock of one Session, owned by it. One thread (the GUI's) calls it;
/// with a StepThread a tick's step runs on that thread, on a copy, and is
/// collected in the order the steps were taken: every change the Session
/// makes first waits for the step in flight, so the sequence of steps and
/// changes is the one the user made.
class SessionClock
{
public:
    /// While it lives, bodies keep their indices: the step in flight, which
    /// may merge and renumber, was applied as it was made, and no tick
    /// merges until it goes (a menu or dialog that names bodies by index).
    class IndexHold
    {
    public:
        IndexHold(IndexHold&& other) noexcept : clock(other.clock) { other.clock = nullptr; }
        IndexHold(const IndexHold&) = delete;
        IndexHold& operator=(const IndexHold&) = delete;
        IndexHold& operator=(IndexHold&&) = delete;
        ~IndexHold();

    private:
        friend class SessionClock;
        explicit IndexHold(SessionClock& held);
        SessionClock* clock; // borrowed; null once moved from
    };

    /// True while the clock runs.
    bool IsRunning() const { return running; }
    /// Starts the clock; the ticks until Pause make one "Run" undo entry.
    void Run();
    /// Stops the clock at once: a step in flight is dropped, and the
    /// universe is the one the last collected step left.
    void Pause();

    /// One tick: the step, the merges (when merging is on and MergesAllowed),
    /// the origin following a merged body, and the new state recorded with
    /// its E0. A refused step pauses the clock and records nothing. Returns
    /// what the step did. With a StepThread the step only starts here (the
    /// report is empty) and is applied by CollectStep; a tick that comes
    /// while a step is in flight waits for it: it starts as soon as that one
    /// is collected (one tick at most waits; the clock slows, never skips or
    /// merges ticks).
    StepReport Tick();
    /// Whether a tick may merge bodies now: no IndexHold lives and no body
    /// is held by the pointer.
    bool MergesAllowed() const;
    /// Bodies keep their indices until the hold returned goes.
    IndexHold KeepIndices();

    /// Simulated seconds per tick.
    float GetTimeStep() const;
    /// Sets the simulated seconds per tick.
    void SetTimeStep(float seconds);
    /// Switches merging of bodies that touch.
    void SetMerging(bool on);
    /// Lends the steps and the energy's sums worker's second core (not
    /// owned; it must outlive the session's use of it); null, as at start,
    /// keeps them on one core. The bits are the same either way.
    void SetWorker(PairWorker* worker);
    /// The instruction set of the steps and sums (Simulation::SetMathPath).
    void SetMathPath(MathPath path);

    /// Hands the clock a thread to take its steps on (not owned; it must
    /// outlive the session's use of it); nullptr steps on the calling
    /// thread. Any step in flight is applied first.
    void SetStepThread(StepThread* thread);
    /// Applies the step in flight when it has finished, and starts the tick
    /// that waited for it: the host calls it when the StepThread says a step
    /// is ready. Nothing when none is ready.
    void CollectStep();
    /// Waits for the step in flight, if any, and applies it: what every
    /// change of the Session and its parts does first. Outside the session
    /// nothing needs it: what names bodies by index takes KeepIndices.
    void Settle();
    /// True while a step is in flight on the StepThread.
    bool IsStepping() const { return stepThread != nullptr && stepThread->InFlight(); }
    /// Told with true when a change has to wait over 100 ms for the step in
    /// flight (a busy cursor, say), with false once it is over.
    void SetSlowWaitNotice(std::function<void(bool waiting)> notice)
    {
        slowWait = std::move(notice);
    }

private:
    friend class Session;
    friend class SessionHold;

    explicit SessionClock(Session& owner) : session(owner) {}

    void StartStep(bool mergeAllowed);
    // A refused step stopped the clock.
    void Stopped() { running = false; }

    Session& session;
    StepThread* stepThread = nullptr;   // not owned; null: steps here
    bool tickWaiting = false;           // a tick came while a step was in flight
    bool waitingMergeAllowed = true;    // that tick's MergesAllowed
    std::function<void(bool)> slowWait; // Settle's long-wait notice
    bool running = false;
    int indexHolds = 0; // IndexHolds alive
};

#endif // PELASTRUM_SESSIONCLOCK_H
