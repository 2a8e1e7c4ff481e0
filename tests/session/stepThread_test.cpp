// The clock's steps on a thread of their own: the same bits and the same
// sequence of steps and changes as stepping on the session's thread, a tick
// that comes while a step is in flight waits for it, and Pause drops it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "session.h"
#include "startingUniverse.h"
#include "stepThread.h"
#include "support/modelSupport.h"
#include "universeFingerprint.h"

namespace
{
// Two bodies touching at the start, beside the starting universe, so that
// a tick with merging on merges them.
univers WithATouchingPair()
{
    univers u = testsupport::StartingUniverse();
    u.AddSystem(systeme(5e9f, 5e9f, 0, 0, 1e20f, 1e7f));
    u.AddSystem(systeme(5e9f + 1e6f, 5e9f, 0, 0, 1e20f, 1e7f));
    return u;
}

// What the session holds, in one number.
std::uint64_t Fingerprint(const Session& s)
{
    return UniverseFingerprint(s.GetUniverse());
}

// The commands a user might give, in one order, with ticks of the clock
// between them; tick() is how the clock's tick reaches the session, and
// beforeStop() comes before Undo and Pause, which drop a step in flight.
void Script(
    Session& s, const std::function<void()>& tick, const std::function<void()>& beforeStop = [] {})
{
    s.GetClock().Run();
    for (int k = 0; k < 5; ++k)
        tick();
    s.Apply(Change::AddBody(systeme(3e10f, 0, 0, 2e4f, 1e24f, 1e6f)));
    for (int k = 0; k < 3; ++k)
        tick();
    s.Apply(Change::Back(2));
    tick();
    beforeStop();
    s.Undo();
    s.GetClock().Run();
    s.Apply(Change::Integrator(IntegratorKind::Pefrl));
    for (int k = 0; k < 4; ++k)
        tick();
    s.GetClock().SetMerging(true);
    s.Apply(Change::Load(WithATouchingPair()));
    s.GetClock().Run();
    for (int k = 0; k < 3; ++k)
        tick();
    s.GetClock().SetTimeStep(600.0f);
    s.Apply(Change::Integrator(IntegratorKind::Ias15));
    for (int k = 0; k < 3; ++k)
        tick();
    beforeStop();
    s.GetClock().Pause();
}
} // namespace

TEST(StepThread, AScriptGivesTheSameUniverseOnTheThreadAsOnTheSessionsOwn)
{
    Session here(testsupport::StartingUniverse());
    std::uint64_t ticks = 0;
    Script(here, [&] {
        here.GetClock().Tick();
        ++ticks;
    });

    // The thread's steps are applied when the next command settles them, or
    // when the host collects them, as the window does on the thread's word.
    StepThread thread;
    Session there(testsupport::StartingUniverse());
    there.GetClock().SetStepThread(&thread);
    int collected = 0;
    Script(there, [&] {
        there.GetClock().Tick();
        while (!thread.Ready())
            std::this_thread::yield();
        there.GetClock().CollectStep();
        ++collected;
    });
    EXPECT_EQ(collected, static_cast<int>(ticks));
    EXPECT_EQ(Fingerprint(there), Fingerprint(here));
    EXPECT_EQ(there.GetHistory().GetCount(), here.GetHistory().GetCount());
    EXPECT_EQ(there.GetUndoStack().UndoLabel(), here.GetUndoStack().UndoLabel());
    EXPECT_EQ(there.GetSimulation().GetIntegrator().GetForceEvaluations(),
              here.GetSimulation().GetIntegrator().GetForceEvaluations());

    // A change given while a step is in flight waits for it: the step
    // comes first, as it would have on one thread. (Each tick here also
    // waits for the one before, as the clock does.)
    Session settling(testsupport::StartingUniverse());
    settling.GetClock().SetStepThread(&thread);
    Script(
        settling,
        [&] {
            settling.GetClock().Settle();
            settling.GetClock().Tick();
        },
        [&] { settling.GetClock().Settle(); });
    EXPECT_EQ(Fingerprint(settling), Fingerprint(here));
}

TEST(StepThread, ATickWhileAStepIsInFlightStartsWhenThatOneIsCollected)
{
    StepThread thread;
    Session s(testsupport::RandomCloud(300, 21));
    s.GetClock().SetStepThread(&thread);
    s.GetClock().Run();
    s.GetClock().Tick();
    ASSERT_TRUE(s.GetClock().IsStepping());
    const univers before = s.GetUniverse();
    s.GetClock().Tick(); // the clock's next tick, too early: it waits, nothing is skipped
    EXPECT_EQ(UniverseFingerprint(s.GetUniverse()), UniverseFingerprint(before))
        << "the session's own universe stays still while the copy steps";
    while (!thread.Ready())
        std::this_thread::yield();
    s.GetClock().CollectStep();
    EXPECT_EQ(s.GetHistory().GetCount(), 1u);
    EXPECT_TRUE(s.GetClock().IsStepping()) << "the waiting tick started at once";
    s.GetClock().Settle();
    EXPECT_FALSE(s.GetClock().IsStepping());
    EXPECT_EQ(s.GetHistory().GetCount(), 2u);

    Session one(testsupport::RandomCloud(300, 21));
    one.GetClock().Run();
    one.GetClock().Tick();
    one.GetClock().Tick();
    EXPECT_EQ(UniverseFingerprint(s.GetUniverse()), UniverseFingerprint(one.GetUniverse()));
}

TEST(StepThread, PauseDropsTheStepInFlight)
{
    StepThread thread;
    Session s(testsupport::RandomCloud(1500, 22));
    s.GetClock().SetStepThread(&thread);
    std::atomic<int> heard{0};
    s.Subscribe([&](const SessionChanged& c) {
        if (c.Has(SessionChanged::kStepped))
            ++heard;
    });
    s.GetClock().Run();
    s.GetClock().Tick();
    s.GetClock().Pause();
    EXPECT_FALSE(s.GetClock().IsStepping());
    EXPECT_FALSE(s.GetClock().IsRunning());
    EXPECT_EQ(s.GetUniverse().GetAbsoluteTime(), 0.0f);
    EXPECT_EQ(heard.load(), 0);
    // The dropped step never arrives, and the next one is taken afresh.
    s.GetClock().CollectStep();
    EXPECT_EQ(heard.load(), 0);
    s.GetClock().Run();
    s.GetClock().Tick();
    s.GetClock().Settle();
    EXPECT_EQ(heard.load(), 1);
    EXPECT_EQ(s.GetUniverse().GetAbsoluteTime(), s.GetClock().GetTimeStep());
}
