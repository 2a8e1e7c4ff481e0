/*
 * Checks the two-sided record of changes: Push adds to the undo side, Undo moves the latest entry
 * over to the redo side and Redo moves it back. Each entry holds the universe and the origin
 * before and after a change, and the caller puts the returned half in place itself. Changes that
 * last are opened with Begin and recorded by End. Limits on count and bytes hold for both sides
 * together.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "support/modelSupport.h"
#include "undoStack.h"

using testsupport::UniverseOf;

namespace
{
// A universe told apart from others by its one body's x, m.
univers At(float x)
{
    return UniverseOf({systeme(x, 0, 0, 0, 1, 1)});
}

// The origins default to the same value, so unless a test gives them, only the two universes
// decide whether the entry counts as a change.
UndoEntry Change(const std::string& label, float from, float to, int originFrom = 0,
                 int originTo = 0)
{
    UndoEntry e;
    e.label = label;
    e.before = At(from);
    e.after = At(to);
    e.originBefore = originFrom;
    e.originAfter = originTo;
    return e;
}
} // namespace

TEST(UndoStack, UndoAndRedoWalkTheChangesInOrder)
{
    UndoStack stack;
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_EQ(stack.Undo(), nullptr) << "an empty stack undoes nothing";
    EXPECT_EQ(stack.Redo(), nullptr);
    ASSERT_TRUE(stack.Push(Change("Add Object", 1, 2)));
    ASSERT_TRUE(stack.Push(Change("Step", 2, 3, 0, 1)));
    EXPECT_EQ(stack.UndoLabel(), "Step");

    // The entry stays readable through the pointer after Undo has moved it to the redo side;
    // undoing uses its before half, redoing its after half.
    const UndoEntry* step = stack.Undo();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(SameUniverse(step->before, At(2)));
    EXPECT_EQ(step->originBefore, 0);
    EXPECT_EQ(stack.UndoLabel(), "Add Object");
    EXPECT_EQ(stack.RedoLabel(), "Step");

    const UndoEntry* redone = stack.Redo();
    ASSERT_NE(redone, nullptr);
    EXPECT_TRUE(SameUniverse(redone->after, At(3)));
    EXPECT_EQ(redone->originAfter, 1);
    EXPECT_FALSE(stack.CanRedo());

    // A new change after an undo empties the redo side.
    stack.Undo();
    ASSERT_TRUE(stack.Push(Change("Remove Object", 2, 5)));
    EXPECT_FALSE(stack.CanRedo());
    // "Step" was undone and then dropped by the new push, which leaves "Add Object" and "Remove
    // Object".
    EXPECT_EQ(stack.UndoCount(), 2u);
}

TEST(UndoStack, AChangeThatChangesNothingIsNotKept)
{
    UndoStack stack;
    EXPECT_FALSE(stack.Push(Change("Step", 4, 4)));
    EXPECT_TRUE(stack.Push(Change("Run", 4, 4, 0, 1))) << "the origin moved";
    // Bits count: -0 is not 0.
    EXPECT_TRUE(stack.Push(Change("Step", 0.0f, -0.0f)));
    // The body is the same on both sides here and only the universe's clock differs, so the
    // comparison has to include the time.
    univers later = At(4);
    later.SetAbsoluteTime(150.0f);
    UndoEntry timed = Change("Step", 4, 4);
    timed.after = later;
    EXPECT_TRUE(stack.Push(timed)) << "only the time moved";
    EXPECT_EQ(stack.UndoCount(), 3u);
}

TEST(UndoStack, ALastingChangeIsRecordedWhenItEnds)
{
    UndoStack stack;
    // End without Begin is harmless and reports that nothing was recorded.
    EXPECT_FALSE(stack.End(At(1), 0)) << "nothing open";
    stack.Begin("Run", At(1), 2);
    EXPECT_TRUE(stack.IsOpen());
    EXPECT_FALSE(stack.CanUndo()) << "not recorded until it ends";
    EXPECT_TRUE(stack.End(At(7), 2));
    EXPECT_FALSE(stack.IsOpen());
    EXPECT_EQ(stack.UndoLabel(), "Run");
    stack.Begin("Run", At(7), 2);
    // End applies the same rule as Push: equal universes and an equal origin leave no entry, so
    // the count below stays at 1.
    EXPECT_FALSE(stack.End(At(7), 2)) << "a run that moved nothing";
    EXPECT_EQ(stack.UndoCount(), 1u);
}

TEST(UndoStack, OldestChangesGoFirstPastEitherLimit)
{
    UndoStack byCount;
    for (int i = 0; i < 130; ++i)
        byCount.Push(Change("Step " + std::to_string(i), float(i), float(i + 1)));
    EXPECT_EQ(byCount.UndoCount(), UndoStack::kMaxEntries);
    EXPECT_EQ(UndoStack::kMaxBytes, 256u * 1024 * 1024);
    const UndoEntry* oldest = nullptr;
    // Undo walks from the newest entry back, so the last pointer that is not null is the oldest
    // entry. It is read after the final Undo, which moves nothing. Of 130 pushes, "Step 0" to
    // "Step 29" are gone, which puts the limit at 100.
    while (const UndoEntry* e = byCount.Undo())
        oldest = e;
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest->label, "Step 30");

    // The same rule by bytes, with a limit that holds three of these entries.
    const std::size_t entry = Change("Step", 0, 1).Bytes();
    // Three and a half entries: the fourth push goes over the limit, and the spare half keeps the
    // result from hanging on an exact fit.
    UndoStack byBytes(UndoStack::kMaxEntries, 3 * entry + entry / 2);
    for (int i = 0; i < 5; ++i)
        byBytes.Push(Change("Step", float(i), float(i + 1)));
    EXPECT_EQ(byBytes.UndoCount(), 3u);
    EXPECT_LE(byBytes.Bytes(), 3 * entry + entry / 2);
}

// A history put in place whole (a kept session's) is held to the same
// limits on both sides: past them the oldest changes go, then the ones to
// redo that lie farthest ahead; the next one to redo stays.
TEST(UndoStack, AReplacedHistoryIsTrimmedOnTheRedoSideToo)
{
    std::deque<UndoEntry> done, undone;
    for (int i = 0; i < 5; ++i)
        done.push_back(Change("Done " + std::to_string(i), float(i), float(i + 1)));
    for (int i = 300; i > 5; --i) // the back is the next to redo
        undone.push_back(Change("Undone " + std::to_string(i), float(i), float(i + 1)));
    UndoStack byCount;
    // There are 5 entries done and 295 undone. All 5 done ones go first, then 195 from the front
    // of the undone side, leaving "Undone 105" down to "Undone 6".
    byCount.Replace(done, undone);
    EXPECT_EQ(byCount.UndoCount(), 0u);
    EXPECT_EQ(byCount.RedoCount(), UndoStack::kMaxEntries);
    ASSERT_FALSE(byCount.UndoneEntries().empty());
    EXPECT_EQ(byCount.UndoneEntries().back().label, "Undone 6") << "the next redo stays";

    const std::size_t entry = Change("Step", 0, 1).Bytes();
    UndoStack byBytes(UndoStack::kMaxEntries, 3 * entry + entry / 2);
    byBytes.Replace({}, undone);
    EXPECT_EQ(byBytes.RedoCount(), 3u);
    EXPECT_LE(byBytes.Bytes(), 3 * entry + entry / 2);
}

TEST(UndoStack, AnEntryOfAThousandBodiesCostsTwoCopiesOfThem)
{
    univers thousand;
    for (int i = 0; i < 1000; ++i)
        thousand.AddSystem(systeme(float(i), 0, 0, 0, 1, 1));
    UndoEntry e;
    e.label = "Run";
    e.before = thousand;
    e.after = thousand;
    // The lower bound shows that both copies are counted. The upper one leaves 1 KiB for the label
    // and all else, so spare storage on the scale of the bodies would fail it.
    EXPECT_GE(e.Bytes(), 2 * 1000 * sizeof(systeme));
    EXPECT_LT(e.Bytes(), 2 * 1000 * sizeof(systeme) + 1024);
}
