// The session kept at exit and every few minutes: the undo history's file,
// bit for bit and bounded, refused whole when damaged; the pair kept in the
// state folder and restored, continuing the run to the last bit, with Undo
// walking back through the changes made before.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include <wx/filefn.h>

#include "lastSession.h"
#include "savedSessionFile.h"
#include "session.h"
#include "support/fileSupport.h"
#include "support/modelSupport.h"
#include "undoFile.h"
#include "universeFingerprint.h"

namespace
{
univers UniverseWith(float time, int bodies, float seed)
{
    univers u;
    u.SetAbsoluteTime(time);
    for (int i = 0; i < bodies; ++i)
    {
        // The old velocity differs from the velocity: it must come back too.
        systeme b(seed * static_cast<float>(i + 1), -seed, 3.0f, -4.0f, 1e20f + seed, 7e5f);
        b.SetVx(5.5f + seed);
        b.SetVy(-0.25f);
        b.SetRGB(static_cast<unsigned char>(i), 200, static_cast<unsigned char>(255 - i));
        u.AddSystem(b);
    }
    // A name, which must come back with its body.
    if (bodies > 1)
        u.GetBodies().SetName(1, "Earth");
    return u;
}

UndoEntry EntryOf(const std::string& label, float seed, int bodies, int originAfter = 0)
{
    UndoEntry e;
    e.label = label;
    e.before = UniverseWith(seed, bodies, seed);
    e.after = UniverseWith(seed + 1.0f, bodies + 1, seed + 0.5f);
    e.originAfter = originAfter;
    return e;
}

bool SameEntry(const UndoEntry& a, const UndoEntry& b)
{
    return a.label == b.label && a.originBefore == b.originBefore &&
           a.originAfter == b.originAfter && SameUniverse(a.before, b.before) &&
           SameUniverse(a.after, b.after);
}

// Three entries to undo (the newest with origin 2), two to redo.
UndoStack SampleStack()
{
    UndoStack stack;
    stack.Push(EntryOf("Add Object", 1.0f, 2));
    stack.Push(EntryOf("Run", 2.0f, 3, 2));
    stack.Push(EntryOf("Remove Object(s)", 3.0f, 4));
    stack.Push(EntryOf("Properties", 4.0f, 5));
    stack.Push(EntryOf("Clear", 5.0f, 1));
    stack.Undo();
    stack.Undo();
    return stack;
}

void ExpectSameStack(const UndoStack& expected, const UndoStack& actual)
{
    ASSERT_EQ(expected.UndoCount(), actual.UndoCount());
    ASSERT_EQ(expected.RedoCount(), actual.RedoCount());
    for (std::size_t i = 0; i < expected.UndoCount(); ++i)
        EXPECT_TRUE(SameEntry(expected.DoneEntries()[i], actual.DoneEntries()[i])) << i;
    for (std::size_t i = 0; i < expected.RedoCount(); ++i)
        EXPECT_TRUE(SameEntry(expected.UndoneEntries()[i], actual.UndoneEntries()[i])) << i;
}

TEST(UndoFile, EveryEntryComesBackBitForBitOnBothSides)
{
    const UndoStack stack = SampleStack();
    const undofile::Written written = undofile::Format(stack, nullptr);
    EXPECT_EQ(written.kept, 5u);
    EXPECT_EQ(written.left, 0u);
    UndoStack read;
    wxString error;
    ASSERT_TRUE(undofile::Parse(written.bytes, &read, &error)) << error;
    ExpectSameStack(stack, read);
    EXPECT_EQ(read.UndoLabel(), "Remove Object(s)");
    EXPECT_EQ(read.RedoLabel(), "Properties");
}

TEST(UndoFile, AnOpenChangeBecomesTheNewestEntryToUndo)
{
    const UndoStack stack = SampleStack();
    const UndoEntry run = EntryOf("Run", 9.0f, 2);
    UndoStack read;
    wxString error;
    ASSERT_TRUE(undofile::Parse(undofile::Format(stack, &run).bytes, &read, &error)) << error;
    ASSERT_EQ(read.UndoCount(), 4u);
    EXPECT_TRUE(SameEntry(read.DoneEntries().back(), run));

    // A run that changed nothing is no entry, as the stack would have it.
    UndoEntry still = run;
    still.after = still.before;
    EXPECT_EQ(undofile::Format(stack, &still).kept, 5u);
}

TEST(UndoFile, PastTheLimitTheRedoSideThenTheOldestEntriesAreLeftOut)
{
    const UndoStack stack = SampleStack();
    const std::string whole = undofile::Format(stack, nullptr).bytes;
    // Each entry of SampleStack holds at least three bodies' worth of bytes.
    struct Case
    {
        std::size_t limit;
        std::size_t done, undone;
    };
    const std::size_t full = whole.size();
    UndoStack newestOnly;
    newestOnly.Push(stack.DoneEntries().back());
    const std::size_t newest = undofile::Format(newestOnly, nullptr).bytes.size();
    const Case cases[] = {
        {full, 3, 2},       {full - 1, 3, 1}, // the redo entry farthest away goes first
        {full - 200, 3, 0}, {newest, 1, 0},   // then the oldest entries to undo
        {40, 0, 0},
    };
    for (const Case& c : cases)
    {
        const undofile::Written w = undofile::Format(stack, nullptr, c.limit);
        EXPECT_LE(w.bytes.size(), c.limit) << c.limit;
        UndoStack read;
        wxString error;
        ASSERT_TRUE(undofile::Parse(w.bytes, &read, &error)) << error;
        EXPECT_EQ(read.UndoCount(), c.done) << c.limit;
        EXPECT_EQ(read.RedoCount(), c.undone) << c.limit;
        EXPECT_EQ(w.kept + w.left, 5u);
        // What is kept is the newest: the entry Undo would take back first.
        if (c.done > 0)
        {
            EXPECT_TRUE(SameEntry(read.DoneEntries().back(), stack.DoneEntries().back()));
        }
        if (c.undone > 0)
        {
            EXPECT_TRUE(SameEntry(read.UndoneEntries().back(), stack.UndoneEntries().back()));
        }
    }
}

TEST(UndoFile, ADamagedFileIsRefusedWholeAndLeavesTheStackAsItWas)
{
    const std::string good = undofile::Format(SampleStack(), nullptr).bytes;
    const std::size_t counts = std::strlen("PELASTRUM UNDO 1\n");
    const std::size_t firstEntry = counts + 8;
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = good;
        for (int k = 0; k < 4; ++k)
            bytes[at + static_cast<std::size_t>(k)] = static_cast<char>(value >> (8 * k));
        return bytes;
    };
    const std::size_t labelBytes = std::strlen("Add Object");
    const std::size_t originBefore = firstEntry + 4 + labelBytes;
    const std::size_t time = originBefore + 8;
    const std::size_t bodyCount = time + 4;
    std::uint32_t nan = 0;
    const float quietNan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&nan, &quietNan, sizeof nan);
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"another file", "Object 0\n" + good},
        {"empty", ""},
        {"cut in the counts", good.substr(0, counts + 3)},
        {"cut in the last body", good.substr(0, good.size() - 1)},
        {"bytes past the end", good + "x"},
        {"more entries than it holds", patched(counts, 1000)},
        {"a label past its limit", patched(firstEntry, 100000)},
        {"an origin past the bodies", patched(originBefore, 2)},
        {"a negative origin", patched(originBefore, 0xFFFFFFFFu)},
        {"a time that is not a number", patched(time, nan)},
        {"a count of a billion bodies", patched(bodyCount, 1000000000u)},
        {"names for more bodies than it holds", patched(bodyCount + 4 + 2 * 35, 3)},
    };
    for (const auto& c : cases)
    {
        UndoStack stack;
        stack.Push(EntryOf("Mine", 1.0f, 1));
        wxString error;
        EXPECT_FALSE(undofile::Parse(c.bytes, &stack, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        ASSERT_EQ(stack.UndoCount(), 1u) << c.what;
        EXPECT_EQ(stack.UndoLabel(), "Mine") << c.what;
    }
}

// A session of the starting bodies with two edits and a run of the clock.
void Work(Session& session, int ticks)
{
    session.Apply(Change::AddBody(systeme(1e11f, 2e11f, 1e3f, -2e3f, 5e24f, 6e6f)));
    session.Apply(Change::SetBody(1, systeme(1.5e11f, 0.0f, 0.0f, 2.9e4f, 6e24f, 6.4e6f)));
    session.GetClock().Run();
    for (int i = 0; i < ticks; ++i)
        session.GetClock().Tick();
}

TEST(LastSession, KeptAtARunningClockRestoresTheRunAndUndoWalksBackThroughIt)
{
    const testsupport::TempFolder state;
    const wxString folder = wxString::FromUTF8(state / "pelastrum");
    Session before(testsupport::StartingUniverse());
    before.Apply(Change::Integrator(IntegratorKind::Leapfrog));
    before.GetClock().SetTimeStep(600.0f);
    Work(before, 30);
    // Kept with the run still open, as Exit keeps it.
    const lastsession::Kept kept = lastsession::Keep(before, 3e-7f, folder);
    ASSERT_TRUE(kept.ok) << kept.error;
    ASSERT_TRUE(kept.undoKept) << kept.error;
    EXPECT_TRUE(lastsession::IsKept(folder));

    Session after(testsupport::StartingUniverse());
    const lastsession::Restored restored = lastsession::Restore(after, folder);
    ASSERT_TRUE(restored.ok) << restored.error;
    EXPECT_TRUE(restored.undoError.empty()) << restored.undoError;
    EXPECT_EQ(restored.undoEntries, 3u);
    EXPECT_TRUE(SameUniverse(before.GetUniverse(), after.GetUniverse()));
    EXPECT_EQ(after.GetSimulation().GetIntegratorKind(), IntegratorKind::Leapfrog);
    EXPECT_EQ(after.GetClock().GetTimeStep(), 600.0f);

    // The run continues to the last bit: both step from the same state.
    before.GetClock().Pause();
    after.GetClock().Run();
    before.GetClock().Run();
    for (int i = 0; i < 20; ++i)
    {
        before.GetClock().Tick();
        after.GetClock().Tick();
    }
    EXPECT_EQ(UniverseFingerprint(before.GetUniverse()), UniverseFingerprint(after.GetUniverse()));

    // Undo: this run, the run before exit, the Properties, the Add.
    after.GetClock().Pause();
    const char* labels[] = {"Run", "Run", "Object Properties", "Add Object"};
    for (const char* label : labels)
    {
        EXPECT_EQ(after.GetUndoStack().UndoLabel(), label);
        after.Undo();
    }
    EXPECT_FALSE(after.GetUndoStack().CanUndo());
    EXPECT_TRUE(SameUniverse(after.GetUniverse(), testsupport::StartingUniverse()));
}

TEST(LastSession, AnUnwritableFolderFailsWithAReasonAndKeepsNothing)
{
    const testsupport::TempFolder state;
    // A file where the folder should be: refused even to root.
    std::ofstream(state / "blocked") << "x";
    const wxString folder = wxString::FromUTF8(state / "blocked") + "/pelastrum";
    Session session(testsupport::StartingUniverse());
    Work(session, 2);
    const lastsession::Kept kept = lastsession::Keep(session, 1e-6f, folder);
    EXPECT_FALSE(kept.ok);
    EXPECT_FALSE(kept.error.empty());
    EXPECT_FALSE(lastsession::IsKept(folder));

    Session other(testsupport::StartingUniverse());
    const lastsession::Restored restored = lastsession::Restore(other, folder);
    EXPECT_FALSE(restored.ok);
    EXPECT_FALSE(restored.error.empty());
    EXPECT_TRUE(SameUniverse(other.GetUniverse(), testsupport::StartingUniverse()));
}

// An undo history that cannot be written (here a folder stands in its way,
// as a full disk would refuse it) is a failure told with its reason, and the
// pair kept before stays whole: the universe is not replaced without it.
TEST(LastSession, AnUndoHistoryThatCannotBeWrittenKeepsTheEarlierPair)
{
    const testsupport::TempFolder state;
    const wxString folder = wxString::FromUTF8(state / "pelastrum");
    Session first(testsupport::StartingUniverse());
    Work(first, 3);
    ASSERT_TRUE(lastsession::Keep(first, 1e-6f, folder).ok);
    const std::string universeBefore =
        testsupport::ReadBytes(std::string(lastsession::SessionPath(folder).fn_str()));
    const std::string undoBefore =
        testsupport::ReadBytes(std::string(lastsession::UndoPath(folder).fn_str()));

    // The history's temporary file goes beside its target: a target that is
    // a folder refuses the write itself, even to root.
    const std::string undoPath(lastsession::UndoPath(folder).fn_str());
    ASSERT_EQ(std::rename(undoPath.c_str(), (undoPath + ".moved").c_str()), 0);
    ASSERT_TRUE(wxMkdir(lastsession::UndoPath(folder)));
    Session second(testsupport::StartingUniverse());
    Work(second, 5);
    const lastsession::Kept kept = lastsession::Keep(second, 1e-6f, folder);
    EXPECT_FALSE(kept.ok) << "a session kept without its history is not kept";
    EXPECT_FALSE(kept.undoKept);
    EXPECT_TRUE(kept.error.Contains("undo history")) << kept.error;
    EXPECT_EQ(testsupport::ReadBytes(std::string(lastsession::SessionPath(folder).fn_str())),
              universeBefore)
        << "the universe kept before is still there";
    ASSERT_TRUE(wxRmdir(lastsession::UndoPath(folder)));
    ASSERT_EQ(std::rename((undoPath + ".moved").c_str(), undoPath.c_str()), 0);
    EXPECT_EQ(testsupport::ReadBytes(undoPath), undoBefore);

    // Restored, the earlier pair comes back whole, with its changes.
    Session restoredInto(testsupport::StartingUniverse());
    const lastsession::Restored restored = lastsession::Restore(restoredInto, folder);
    ASSERT_TRUE(restored.ok) << restored.error;
    EXPECT_TRUE(restored.undoError.empty()) << restored.undoError;
    EXPECT_TRUE(SameUniverse(restoredInto.GetUniverse(), first.GetUniverse()));
    EXPECT_GT(restored.undoEntries, 0u);
}

// A kept session damaged on disk comes back as far as it can be read, and
// says first what was lost: objects left out, a file cut short; its undo
// history, which would step back from a universe that never was, stays out.
TEST(LastSession, ADamagedKeptSessionSaysWhatWasLeftOut)
{
    struct Case
    {
        const char* what;
        std::function<std::string(const std::string&)> damage;
        const char* said; // in the damage sentence
    };
    const Case cases[] = {
        {"one value not a number",
         [](const std::string& bytes) {
             std::string out = bytes;
             const std::size_t at = out.find("\nX = ", out.find("Object 2"));
             out.replace(at, 6, "\nX = nan");
             return out;
         },
         "left out"},
        {"cut short",
         [](const std::string& bytes) { return bytes.substr(0, bytes.find("Object 3")); }, "says"},
    };
    for (const Case& c : cases)
    {
        const testsupport::TempFolder state;
        const wxString folder = wxString::FromUTF8(state / "pelastrum");
        Session kept(testsupport::StartingUniverse());
        Work(kept, 3);
        ASSERT_TRUE(lastsession::Keep(kept, 1e-6f, folder).ok) << c.what;
        const std::string path(lastsession::SessionPath(folder).fn_str());
        const std::string damaged = c.damage(testsupport::ReadBytes(path));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;

        Session restoredInto(testsupport::StartingUniverse());
        const lastsession::Restored restored = lastsession::Restore(restoredInto, folder);
        ASSERT_TRUE(restored.ok) << c.what << ": " << restored.error;
        EXPECT_TRUE(restored.damage.Contains(c.said)) << c.what << ": " << restored.damage;
        EXPECT_LT(restoredInto.GetUniverse().GetSystemNumber(),
                  kept.GetUniverse().GetSystemNumber())
            << c.what;
        EXPECT_EQ(restored.undoEntries, 0u) << c.what;
        EXPECT_TRUE(restored.undoError.Contains("did not come back whole"))
            << c.what << ": " << restored.undoError;
    }
}

// Something in the undo history's place that is not a file (a pipe, a
// device) is refused with a reason, never taken for a session kept without
// changes.
TEST(LastSession, AnUndoHistoryThatIsNotAFileIsRefusedWithAReason)
{
    const testsupport::TempFolder state;
    const wxString folder = wxString::FromUTF8(state / "pelastrum");
    Session kept(testsupport::StartingUniverse());
    Work(kept, 3);
    ASSERT_TRUE(lastsession::Keep(kept, 1e-6f, folder).ok);
    const std::string undoPath(lastsession::UndoPath(folder).fn_str());
    ASSERT_EQ(std::remove(undoPath.c_str()), 0);
    ASSERT_EQ(::mkfifo(undoPath.c_str(), 0600), 0);
    Session restoredInto(testsupport::StartingUniverse());
    const lastsession::Restored restored = lastsession::Restore(restoredInto, folder);
    ASSERT_TRUE(restored.ok) << restored.error;
    EXPECT_EQ(restored.undoEntries, 0u);
    EXPECT_FALSE(restored.undoError.empty()) << "a pipe is not an empty history";
}

TEST(LastSession, AnUndoHistoryOfAnotherUniverseIsLeftOut)
{
    const testsupport::TempFolder state;
    const wxString folder = wxString::FromUTF8(state / "pelastrum");
    Session first(testsupport::StartingUniverse());
    Work(first, 3);
    ASSERT_TRUE(lastsession::Keep(first, 1e-6f, folder).ok);
    // As if a crash came between the universe's write and the history's.
    Session second(testsupport::StartingUniverse());
    second.Apply(Change::RemoveBodies({0}));
    const sessionfile::Snapshot snapshot =
        sessionfile::Capture(second.GetSimulation(), 1e-6f, second.GetOrigin());
    ASSERT_TRUE(sessionfile::SaveFile(second.GetUniverse().GetBodies(), snapshot,
                                      lastsession::SessionPath(folder))
                    .ok);

    Session restoredInto(testsupport::StartingUniverse());
    const lastsession::Restored restored = lastsession::Restore(restoredInto, folder);
    ASSERT_TRUE(restored.ok);
    EXPECT_FALSE(restored.undoError.empty());
    EXPECT_TRUE(SameUniverse(restoredInto.GetUniverse(), second.GetUniverse()));
    // Only the restore itself can be undone.
    restoredInto.Undo();
    EXPECT_FALSE(restoredInto.GetUndoStack().CanUndo());
    EXPECT_TRUE(SameUniverse(restoredInto.GetUniverse(), testsupport::StartingUniverse()));
}

TEST(LastSession, TheFolderFollowsXdgStateHome)
{
    const char* saved = getenv("XDG_STATE_HOME");
    const std::string before = saved != nullptr ? saved : "";
    setenv("XDG_STATE_HOME", "/somewhere/state", 1);
    EXPECT_EQ(lastsession::DefaultFolder(), "/somewhere/state/pelastrum");
    setenv("XDG_STATE_HOME", "relative/state", 1); // not absolute: the default
    EXPECT_TRUE(lastsession::DefaultFolder().EndsWith("/.local/state/pelastrum"));
    EXPECT_TRUE(wxIsAbsolutePath(lastsession::DefaultFolder()));
    if (saved != nullptr)
        setenv("XDG_STATE_HOME", before.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}
} // namespace
