/*
 * Drives the window's step, run, back, undo and redo commands and compares the universe before and
 * after, mostly by fingerprint. Two separate records are at work: Back walks along the snapshots
 * that also draw the trails and drops the ones it passes, while Undo and Redo walk a stack of
 * named changes and clear the trails. Both pause a running clock. The tests go from fixed
 * sequences with known counts to a random mix of changes that is undone and redone in full.
 */
#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "addObjectDialog.h"
#include "gui/shellFixture.h"
#include "gui/widgetDriving.h"
#include "support/modelSupport.h"
#include "support/tuningSupport.h"
#include "undoStack.h"
#include "universeFingerprint.h"

using guitest::ButtonLabelled;
using guitest::Click;
using guitest::Fill;

namespace
{
class TimeTravelTest : public FileShellTest
{
protected:
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Command(ID_TIME_STEP);
    }

    // Two equal fingerprints stand for the same state bit for bit, so a test can keep one number
    // per step instead of a copy of the universe.
    std::uint64_t Now() { return UniverseFingerprint(Universe()); }

    // The raw label, with its & mnemonic and the shortcut after the tab, so expected texts must
    // spell out both.
    std::string Label(int id) const
    {
        return frame->GetMenuBar()->FindItem(id)->GetItemLabel().utf8_string();
    }
    bool Enabled(int id) const { return frame->GetMenuBar()->IsEnabled(id); }

    /// Adds a body through the Add dialog, as a user would type it.
    void AddBody(const std::vector<wxString>& fields)
    {
        wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                          Fill(dlg, fields);
                          Click(ButtonLabelled(dlg, "Create &Object"));
                          return wxID_OK;
                      }));
    }

    /// A body's context-menu command, for body.
    void PickCommand(int id, int body)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        // The command comes from the view with the body's index in the event's int, so index is
        // all that names the body: it must be valid at the time of the call.
        event.SetEventObject(&View());
        event.SetInt(body);
        frame->ProcessWindowEvent(event);
    }

    /// Runs the clock for at least ticks ticks, then pauses it.
    void RunTicks(std::size_t ticks)
    {
        Command(ID_TIME_START);
        // Counted after the start, so snapshots already in the trails do not count towards ticks.
        const std::size_t before = View().GetHistory().GetCount();
        guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= before + ticks; });
        Command(ID_TIME_STOP);
    }

    testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
};
} // namespace

TEST_F(TimeTravelTest, BackThenStepForwardGivesTheSameBits)
{
    std::vector<std::uint64_t> after; // after[k]: the state after k + 1 steps
    for (int k = 0; k < 10; ++k)
    {
        Command(ID_TIME_STEP);
        after.push_back(Now());
    }
    Command(ID_BACK);
    Command(ID_BACK);
    Command(ID_BACK);
    // Ten steps end at after[9]; three back is the state after seven steps, after[6], which leaves
    // seven snapshots.
    EXPECT_EQ(Now(), after[6]);
    EXPECT_EQ(View().GetHistory().GetCount(), 7u) << "the trails lose what was gone back over";
    // The energy series is cut back together with the trails, one value for each snapshot left.
    EXPECT_EQ(Session().GetHistory().GetEnergies().size(), 7u);
    Steps(3);
    EXPECT_EQ(Now(), after[9]) << "3 back, 3 forward: bit for bit with Classic";

    // Back 100 with 10 snapshots goes to the oldest, the first recorded step;
    // from there, nothing is left to go back to.
    Command(ID_BACK_100);
    EXPECT_EQ(Now(), after[0]);
    // Kept before the next Back, to show below that a Back 100 cut short at the oldest snapshot is
    // not reported as having nowhere to go.
    const std::string status = frame->GetStatusBar()->GetStatusText(0).utf8_string();
    Command(ID_BACK);
    EXPECT_EQ(Now(), after[0]);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Nothing to go back to");
    EXPECT_NE(status, "Nothing to go back to");
}

// "Nothing to go back to" holds until the next step or run records one; a
// message that has taken its place meanwhile stays.
TEST_F(TimeTravelTest, NothingToGoBackToGoesWithTheNextStep)
{
    const auto status = [&] { return frame->GetStatusBar()->GetStatusText(0).utf8_string(); };
    Command(ID_BACK);
    ASSERT_EQ(status(), "Nothing to go back to");
    Command(ID_TIME_STEP);
    EXPECT_EQ(status(), "") << "after a step";

    // The single step left one snapshot, the state already shown, so Back has nowhere to go even
    // though a step was taken.
    Command(ID_BACK);
    ASSERT_EQ(status(), "Nothing to go back to");
    RunTicks(2);
    EXPECT_EQ(status(), "") << "after a run";

    // The run left several snapshots; Back 100 first goes to the oldest, so that the Back after it
    // finds nothing.
    Command(ID_BACK_100);
    Command(ID_BACK);
    ASSERT_EQ(status(), "Nothing to go back to");
    frame->ShowStatus("another message");
    Command(ID_TIME_STEP);
    EXPECT_EQ(status(), "another message");
}

TEST_F(TimeTravelTest, BackPausesTheClockAndRebuildsTheOtherIntegrators)
{
    Command(ID_INTEGRATOR_PEFRL);
    Command(ID_TIME_START);
    // Several snapshots are needed, or Back would have no earlier one to restore.
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 4; }));
    Command(ID_BACK);
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    const univers back = Universe();
    Command(ID_TIME_STEP);
    // One step from the restored bodies, taken afresh: close to where the
    // clock had been, not necessarily the same bits.
    const univers& next = View().GetHistory()[View().GetHistory().GetCount() - 1];
    ASSERT_EQ(next.GetSystemNumber(), back.GetSystemNumber());
    // Exact equality holds here: the times are small multiples of 150 s, which a float represents
    // without rounding.
    EXPECT_EQ(Universe().GetAbsoluteTime(), back.GetAbsoluteTime() + 150.0f);
}

TEST_F(TimeTravelTest, UndoAndRedoNameTheChangeAndAreOffWhenThereIsNone)
{
    EXPECT_FALSE(Enabled(ID_UNDO));
    EXPECT_FALSE(Enabled(ID_REDO));
    EXPECT_EQ(Label(ID_UNDO), "&Undo\tCtrl+Z");
    const std::uint64_t start = Now();
    Command(ID_UNDO); // nothing to undo: nothing happens
    EXPECT_EQ(Now(), start);

    AddBody({"1e20", "1e5", "5e7", "0", "0", "2000"});
    EXPECT_EQ(Label(ID_UNDO), "&Undo Add Object\tCtrl+Z");
    EXPECT_TRUE(Enabled(ID_UNDO));
    // Each Step command is an entry of its own, so with the Add before and the Remove after there
    // are four entries, and it takes the four undos below to reach the start.
    Steps(2);
    EXPECT_EQ(Label(ID_UNDO), "&Undo Step\tCtrl+Z");
    PickCommand(view2DWindow::ID_PICK_REMOVE, 2);
    EXPECT_EQ(Label(ID_UNDO), "&Undo Remove Object\tCtrl+Z");

    Command(ID_UNDO);
    EXPECT_EQ(Label(ID_REDO), "&Redo Remove Object\tCtrl+Y");
    EXPECT_EQ(Label(ID_UNDO), "&Undo Step\tCtrl+Z");
    Command(ID_UNDO);
    Command(ID_UNDO);
    Command(ID_UNDO);
    EXPECT_EQ(Now(), start);
    EXPECT_EQ(Label(ID_UNDO), "&Undo\tCtrl+Z");
    EXPECT_FALSE(Enabled(ID_UNDO));
    // Redo offers the change undone last, which is the oldest one.
    EXPECT_EQ(Label(ID_REDO), "&Redo Add Object\tCtrl+Y");

    // A new change empties the redo side.
    Command(ID_NEW);
    EXPECT_FALSE(Enabled(ID_REDO));
    EXPECT_EQ(Label(ID_UNDO), "&Undo New\tCtrl+Z");
}

TEST_F(TimeTravelTest, UndoWhileRunningPausesAndUndoesTheRun)
{
    Steps(1);
    const std::uint64_t beforeRun = Now();
    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 4; }));
    // The entry is already there while the clock still runs, and it covers the whole run: one Undo
    // takes back all its ticks but not the step before it.
    EXPECT_EQ(Label(ID_UNDO), "&Undo Run\tCtrl+Z");
    Command(ID_UNDO);
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    EXPECT_EQ(Now(), beforeRun);
    EXPECT_EQ(Label(ID_REDO), "&Redo Run\tCtrl+Y");
    EXPECT_EQ(View().GetHistory().GetCount(), 0u) << "undo clears the trails";
}

TEST_F(TimeTravelTest, KeepsTheNewestHundredChanges)
{
    Steps(120);
    EXPECT_EQ(frame->GetSession().GetUndoStack().UndoCount(), 100u);
    for (int i = 0; i < 100; ++i)
        Command(ID_UNDO);
    EXPECT_FALSE(Enabled(ID_UNDO));
    // 120 steps less the 100 undone leave 20 steps of 150 s, so 3000 s.
    EXPECT_EQ(Universe().GetAbsoluteTime(), 20 * 150.0f)
        << "the first 20 steps can no longer be undone";
}

// Random sequences of changes: undoing them all gives back the start, and
// redoing them all the end, bit for bit.
TEST_F(TimeTravelTest, UndoingEverythingGivesTheStartAndRedoingItTheEnd)
{
    // PELASTRUM_UNDO_SEED replays a failed sequence.
    const char* replay = std::getenv("PELASTRUM_UNDO_SEED");
    const unsigned seed = replay != nullptr
                              ? static_cast<unsigned>(std::strtoul(replay, nullptr, 10))
                              : std::random_device{}();
    // Any failure below prints the seed, without which a random sequence could not be repeated.
    SCOPED_TRACE("replay with PELASTRUM_UNDO_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    // Gives 0 to n - 1, so n must be at least 1. The standard leaves the distribution's algorithm
    // open, so a seed gives the same sequence only with the same standard library.
    const auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    answer = wxString(PELASTRUM_EXAMPLES_DIR) + "/binary-star.plm";

    // Under 30 actions, of at most three entries each: the whole sequence
    // fits in the stack's hundred entries.
    {
        const univers start = Universe();
        const int startOrigin = View().GetSystemOrigin();
        // From 5 to 28 actions; at three entries each that is at most 84, so no entry is pushed
        // out and the start stays within reach.
        const int actions = 5 + roll(24);
        for (int a = 0; a < actions; ++a)
        {
            switch (roll(7))
            {
            case 0:
                AddBody({wxString::Format("%d", 1 + roll(1000)) + "e20", "1e5",
                         wxString::Format("%de6", roll(100) - 50), "0", "0",
                         wxString::Format("%d", roll(4000))});
                break;
            case 1:
                // New may have emptied the universe, and roll(0) would have no valid range.
                if (Universe().GetSystemNumber() > 0)
                    PickCommand(view2DWindow::ID_PICK_REMOVE, roll(Universe().GetSystemNumber()));
                break;
            case 2:
                Steps(1 + roll(3));
                break;
            case 3:
                RunTicks(1 + static_cast<std::size_t>(roll(3)));
                break;
            case 4:
                Command(roll(2) == 0 ? ID_BACK : ID_BACK_100);
                break;
            case 5:
                Command(ID_NEW);
                break;
            default:
                wxTEST_DIALOG(Command(ID_OPEN),
                              Drive<wxFileDialog>([](wxFileDialog*) { return wxID_OK; }));
                break;
            }
        }
        const univers end = Universe();
        const int endOrigin = View().GetSystemOrigin();
        // Goes by the menu item, since the number of entries depends on the actions rolled.
        while (Enabled(ID_UNDO))
            Command(ID_UNDO);
        EXPECT_EQ(testsupport::FirstDifference(Universe(), start), "");
        // The origin is view state that the comparison of universes does not cover; Open, for one,
        // changes it, so undo has to bring it back too.
        EXPECT_EQ(View().GetSystemOrigin(), startOrigin);
        while (Enabled(ID_REDO))
            Command(ID_REDO);
        EXPECT_EQ(testsupport::FirstDifference(Universe(), end), "");
        EXPECT_EQ(View().GetSystemOrigin(), endOrigin);
    }
}
