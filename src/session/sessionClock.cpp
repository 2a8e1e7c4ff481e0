#include "sessionClock.h"

#include <chrono>
#include <optional>
#include <utility>

#include "session.h"

SessionClock::IndexHold::IndexHold(SessionClock& held) : clock(&held)
{
    clock->Settle();
    ++clock->indexHolds;
}

SessionClock::IndexHold::~IndexHold()
{
    if (clock != nullptr)
        --clock->indexHolds;
}

SessionClock::IndexHold SessionClock::KeepIndices()
{
    return IndexHold(*this);
}

bool SessionClock::MergesAllowed() const
{
    // A held body keeps its index too.
    return indexHolds == 0 && !session.GetHold().IsHolding();
}

StepReport SessionClock::Tick()
{
    const bool mergeAllowed = MergesAllowed();
    if (stepThread == nullptr)
    {
        const StepReport report = session.simulation.Step(mergeAllowed);
        session.Finish(report);
        return report;
    }
    if (stepThread->InFlight())
    {
        // The clock waits for the step in flight: this tick starts once it
        // is collected.
        tickWaiting = true;
        waitingMergeAllowed = mergeAllowed;
        return StepReport();
    }
    StartStep(mergeAllowed);
    return StepReport();
}

void SessionClock::StartStep(bool mergeAllowed)
{
    stepThread->Start(session.simulation, mergeAllowed);
}

void SessionClock::SetStepThread(StepThread* thread)
{
    Settle();
    stepThread = thread;
}

void SessionClock::CollectStep()
{
    if (stepThread == nullptr)
        return;
    std::optional<StepThread::Finished> done = stepThread->Collect();
    if (!done)
        return; // collected already by Settle, or abandoned
    session.simulation = std::move(done->simulation);
    session.Finish(done->report, &done->energy);
    // While this frame is painted, the next step runs.
    if (tickWaiting && running)
        StartStep(waitingMergeAllowed);
    tickWaiting = false;
}

void SessionClock::Settle()
{
    if (!IsStepping())
        return;
    std::optional<StepThread::Finished> done = stepThread->Collect(std::chrono::milliseconds(100));
    if (!done)
    {
        if (slowWait)
            slowWait(true);
        done = stepThread->Wait();
        if (slowWait)
            slowWait(false);
    }
    // A tick that waited is dropped: a change waits for one step at most.
    tickWaiting = false;
    session.simulation = std::move(done->simulation);
    session.Finish(done->report, &done->energy);
}

void SessionClock::Run()
{
    if (running)
        return; // keep the running clock's phase
    Settle();
    running = true;
    // The ticks from here to the next stop are one change.
    session.ContinueRun();
    session.Announce(SessionChanged::kClock | SessionChanged::kUndo);
}

void SessionClock::Pause()
{
    if (stepThread != nullptr)
        stepThread->Abandon();
    tickWaiting = false;
    running = false;
    session.undo.End(session.simulation.GetUniverse(), session.origin.body);
    session.Announce(SessionChanged::kClock | SessionChanged::kUndo);
}

float SessionClock::GetTimeStep() const
{
    return session.simulation.GetTimeStep();
}

void SessionClock::SetTimeStep(float seconds)
{
    Settle();
    session.simulation.SetTimeStep(seconds);
    session.Announce(SessionChanged::kTimeStep);
}

void SessionClock::SetMerging(bool on)
{
    Settle();
    session.simulation.SetMerging(on);
    session.Announce(SessionChanged::kMerging);
}

void SessionClock::SetWorker(PairWorker* worker)
{
    Settle();
    session.simulation.SetWorker(worker);
}

void SessionClock::SetMathPath(MathPath chosen)
{
    Settle();
    session.simulation.SetMathPath(chosen);
}
