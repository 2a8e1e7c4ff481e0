// A body held by the pointer: moved, or its velocity set, while the clock
// may run; let go, the whole hold is one undo entry and the trails restart.

#include <gtest/gtest.h>

#include <string>

#include "session.h"
#include "startingUniverse.h"
#include "stepThread.h"
#include "support/modelSupport.h"

using testsupport::FirstDifference;
using testsupport::UniverseOf;

namespace
{
using Hold = SessionHold::Kind;
} // namespace

TEST(SessionHold, AMovedBodyIsOneUndoEntryAndTheTrailsRestart)
{
    Session s(testsupport::StartingUniverse());
    s.GetClock().Tick();
    s.GetClock().Tick();
    const univers before = s.GetUniverse();
    const systeme taken = before.GetSystem(2);

    s.GetHold().Begin(2, Hold::Position);
    ASSERT_TRUE(s.GetHold().IsHolding());
    EXPECT_EQ(s.GetHold().HeldBody(), 2);
    s.GetHold().Move(1e7, 2e7);
    s.GetHold().Move(3e7, -1e7);
    systeme moved = taken;
    moved.SetX(3e7f);
    moved.SetY(-1e7f);
    univers expected;
    for (int i = 0; i < before.GetSystemNumber(); ++i)
        expected.AddSystem(i == 2 ? moved : before.GetSystem(i));
    expected.SetAbsoluteTime(before.GetAbsoluteTime());
    EXPECT_EQ(FirstDifference(s.GetUniverse(), expected), "") << "moved, its velocity kept";
    EXPECT_EQ(s.GetHistory().GetCount(), 2u) << "the trails stay while it is held";
    EXPECT_FALSE(s.GetUndoStack().CanUndo());

    s.GetHold().End();
    EXPECT_FALSE(s.GetHold().IsHolding());
    EXPECT_EQ(s.GetHold().HeldBody(), -1);
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Move Object 2");
    EXPECT_EQ(s.GetHistory().GetCount(), 0u) << "as after Properties";
    EXPECT_EQ(s.GetBaseline().total, MeasureEnergy(s.GetUniverse().GetBodies()).total);

    s.Undo();
    EXPECT_EQ(FirstDifference(s.GetUniverse(), before), "");
    EXPECT_FALSE(s.GetUndoStack().CanUndo()) << "one entry for the whole hold";
    s.Redo();
    EXPECT_EQ(FirstDifference(s.GetUniverse(), expected), "");
}

// While the clock runs, each step starts from the body where it is held and
// puts it back there with the velocity it was taken with; the other bodies
// go on. The ticks belong to the hold's entry, and the run goes on after it.
TEST(SessionHold, AHeldBodyIsPutBackAfterEachStep)
{
    Session s(testsupport::StartingUniverse());
    s.GetClock().Run();
    s.GetClock().Tick();
    const systeme taken = s.GetUniverse().GetSystem(1);
    s.GetHold().Begin(1, Hold::Position);
    s.GetHold().Move(6e7, 1e7);
    const systeme other = s.GetUniverse().GetSystem(3);
    for (int k = 0; k < 3; ++k)
        s.GetClock().Tick();
    const systeme held = s.GetUniverse().GetSystem(1);
    EXPECT_EQ(held.GetX(), 6e7f);
    EXPECT_EQ(held.GetY(), 1e7f);
    EXPECT_EQ(held.GetVx(), taken.GetVx());
    EXPECT_EQ(held.GetVy(), taken.GetVy());
    EXPECT_NE(s.GetUniverse().GetSystem(3).GetX(), other.GetX()) << "the others move on";
    EXPECT_EQ(s.GetHistory().GetCount(), 4u) << "the ticks are recorded meanwhile";

    s.GetHold().End();
    EXPECT_TRUE(s.GetClock().IsRunning());
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Move Object 1");
    EXPECT_TRUE(s.GetUndoStack().IsOpen()) << "a new run begins";
    s.Undo(); // pauses: the new run has no ticks yet, so the hold is undone
    EXPECT_FALSE(s.GetClock().IsRunning());
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Run") << "the run before the hold";
}

TEST(SessionHold, AVelocityHoldSetsTheVelocityAndLetsTheBodyMove)
{
    Session s(testsupport::StartingUniverse());
    const systeme taken = s.GetUniverse().GetSystem(3);
    s.GetHold().Begin(3, Hold::Velocity);
    s.GetHold().Move(100.0, -200.0);
    systeme b = s.GetUniverse().GetSystem(3);
    EXPECT_EQ(b.GetX(), taken.GetX());
    EXPECT_EQ(b.GetVx(), 100.0f);
    EXPECT_EQ(b.GetVy(), -200.0f);
    s.GetClock().Tick();
    b = s.GetUniverse().GetSystem(3);
    EXPECT_NE(b.GetX(), taken.GetX()) << "it moves";
    EXPECT_EQ(b.GetVx(), 100.0f) << "at the velocity held";
    EXPECT_EQ(b.GetVy(), -200.0f);
    s.GetHold().End();
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Change Velocity of Object 3");
}

TEST(SessionHold, HoldsThatChangeNothingOrFindNoBodyMakeNoEntry)
{
    Session s(testsupport::StartingUniverse());
    s.GetHold().Begin(2, Hold::Position);
    s.GetHold().End();
    EXPECT_FALSE(s.GetUndoStack().CanUndo());
    for (int missing : {-1, 6, 1000})
    {
        s.GetHold().Begin(missing, Hold::Position);
        EXPECT_FALSE(s.GetHold().IsHolding()) << missing;
        s.GetHold().Move(1.0, 2.0);
        s.GetHold().End();
    }
    EXPECT_EQ(FirstDifference(s.GetUniverse(), testsupport::StartingUniverse()), "");
    EXPECT_FALSE(s.GetUndoStack().CanUndo());
}

// Any other change, or an undo, lets go first: the hold is its own entry.
TEST(SessionHold, AnotherChangeLetsGoFirst)
{
    Session s(testsupport::StartingUniverse());
    s.GetHold().Begin(4, Hold::Position);
    s.GetHold().Move(5e7, 5e7);
    s.Apply(Change::AddBody(systeme(1e8f, 0, 0, 0, 1e20f, 1e5f)));
    EXPECT_FALSE(s.GetHold().IsHolding());
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Add Object");
    s.Undo();
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Move Object 4");

    s.GetHold().Begin(1, Hold::Position);
    s.GetHold().Move(5e7, 5e7);
    s.Undo(); // lets go, which makes the entry, then undoes it
    EXPECT_FALSE(s.GetHold().IsHolding());
    EXPECT_EQ(s.GetUniverse().GetSystem(1).GetX(),
              testsupport::StartingUniverse().GetSystem(1).GetX());
    EXPECT_EQ(s.GetUndoStack().RedoLabel(), "Move Object 1");
}

// A body in hand keeps its index: touching bodies do not merge meanwhile.
TEST(SessionHold, NothingMergesWhileABodyIsHeld)
{
    const univers touching =
        UniverseOf({systeme(-100, 0, 0, 0, 3e10f, 150), systeme(100, 0, 0, 0, 1e10f, 150),
                    systeme(5e9f, 0, 0, 0, 0, 1)});
    Session s(touching);
    s.GetClock().SetMerging(true);
    s.GetHold().Begin(2, Hold::Position);
    EXPECT_FALSE(s.GetClock().Tick().Merged());
    EXPECT_EQ(s.GetUniverse().GetSystemNumber(), 3);
    s.GetHold().End();
    EXPECT_TRUE(s.GetClock().Tick().Merged());
}

// With the step on its own thread, a move made while a step is in flight is
// put in place as that step is applied.
TEST(SessionHold, AMoveDuringAStepInFlightIsAppliedWithIt)
{
    StepThread thread;
    Session s(testsupport::StartingUniverse());
    s.GetClock().SetStepThread(&thread);
    s.GetClock().Run();
    s.GetHold().Begin(5, Hold::Position);
    s.GetClock().Tick();
    ASSERT_TRUE(s.GetClock().IsStepping());
    s.GetHold().Move(-4e7, 3e7);
    s.GetClock().Settle();
    EXPECT_EQ(s.GetUniverse().GetSystem(5).GetX(), -4e7f);
    EXPECT_EQ(s.GetUniverse().GetSystem(5).GetY(), 3e7f);
    EXPECT_EQ(s.GetHistory().GetCount(), 1u);
    s.GetClock().Pause();
    s.GetHold().End();
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Move Object 5");
    s.GetClock().SetStepThread(nullptr);
}
