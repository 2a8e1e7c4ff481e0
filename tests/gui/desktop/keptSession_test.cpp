// Nothing lost on exit: Exit keeps the session in the state folder, the
// next run says so at start and File, Restore Last Session brings it back
// with its undo history; an unwritable folder never holds up the exit and
// is told at the next start; the autosave keeps a changing session.

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <string>

#include "gui/desktopSupport.h"
#include "lastSession.h"
#include "sessionKeeper.h"
#include "statusWidths.h"
#include "support/modelSupport.h"
#include "universeFingerprint.h"

using guitest::CloseWindow;
using guitest::ConfigHome;
using guitest::ScopedEnv;
using guitest::WaitForFileLists;

namespace
{
class KeptSessionTest : public testing::Test
{
protected:
    void TearDown() override { CloseWindow(frame); }

    // One run of the program, its state kept in stateFolder.
    void Start()
    {
        CloseWindow(frame);
        frame = ShowMainWindow(wxString());
        ASSERT_TRUE(WaitForFileLists(frame));
        frame->SetEndOfProgram([this] { ++ended; });
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
        frame->GetSession().GetClock().Settle();
    }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }
    bool RestoreEnabled()
    {
        frame->GetMenuBar()->UpdateMenus();
        return frame->GetMenuBar()->IsEnabled(ID_RESTORE_LAST_SESSION);
    }
    wxString Folder() const { return wxString::FromUTF8(state / "pelastrum"); }

    ConfigHome config;
    testsupport::TempFolder state;
    ScopedEnv stateEnv{"XDG_STATE_HOME", state.path.string()};
    MyFrame* frame = nullptr;
    int ended = 0;
};

TEST_F(KeptSessionTest, ExitKeepsTheSessionAndTheNextRunRestoresItWithItsUndo)
{
    Start();
    EXPECT_EQ(Status(), "Welcome to Pelastrum!");
    EXPECT_FALSE(RestoreEnabled());
    // Ending without a change keeps nothing.
    Command(wxID_EXIT);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(lastsession::IsKept(Folder()));

    Start();
    Command(ID_INTEGRATOR_PEFRL);
    Command(ID_ZOOM);
    frame->GetSession().Apply(Change::AddBody(systeme(2e11f, 0.0f, 0.0f, 2e4f, 1e25f, 7e6f)));
    Command(ID_TIME_STEP);
    Command(ID_TIME_STEP);
    const univers atExit = frame->GetSession().GetUniverse();
    const float zoomAtExit = frame->GetView()->GetZoom();
    Command(wxID_EXIT);
    EXPECT_EQ(ended, 2);
    ASSERT_TRUE(lastsession::IsKept(Folder()));
    const std::string keptBytes = testsupport::ReadBytes(state / "pelastrum/last-session.plm");

    Start();
    EXPECT_EQ(Status(), "Last session kept: Ctrl+Shift+R restores it");
    // Whole at the opening width, beside a whole clock field.
    wxStatusBar* bar = frame->GetStatusBar();
    ASSERT_EQ(frame->GetClientSize().x, 600);
    bar->Refresh();
    bar->Update();
    guitest::PumpFor(30);
    EXPECT_FALSE(StatusFieldIsCut(*bar, 0));
    EXPECT_FALSE(StatusFieldIsCut(*bar, 1)) << bar->GetStatusText(1).utf8_string();
    EXPECT_TRUE(RestoreEnabled());
    // The described start-up universe, until the user asks for the kept one.
    EXPECT_EQ(testsupport::FirstDifference(frame->GetSession().GetUniverse(),
                                           testsupport::StartingUniverse()),
              "");
    Command(ID_RESTORE_LAST_SESSION);
    EXPECT_EQ(testsupport::FirstDifference(frame->GetSession().GetUniverse(), atExit), "");
    EXPECT_EQ(frame->GetView()->GetZoom(), zoomAtExit);
    EXPECT_EQ(frame->GetSession().GetSimulation().GetIntegratorKind(), IntegratorKind::Pefrl);
    EXPECT_EQ(Status(), "Last session restored, with 3 change(s) to undo or redo");

    // Undo walks back through the changes made before the exit.
    for (const char* label : {"Step", "Step", "Add Object"})
    {
        EXPECT_EQ(frame->GetSession().GetUndoStack().UndoLabel(), label);
        Command(ID_UNDO);
    }
    EXPECT_FALSE(frame->GetSession().GetUndoStack().CanUndo());
    EXPECT_EQ(testsupport::FirstDifference(frame->GetSession().GetUniverse(),
                                           testsupport::StartingUniverse()),
              "");

    // Restored and undone, then ended: what is kept is this run's state.
    Command(wxID_EXIT);
    EXPECT_NE(testsupport::ReadBytes(state / "pelastrum/last-session.plm"), keptBytes);
}

TEST_F(KeptSessionTest, AnUnwritableFolderEndsAtOnceAndTheNextRunSaysWhy)
{
    // A file where the folder would be made: refused even to root.
    testsupport::WriteBytes(state / "pelastrum", "not a folder");
    Start();
    Command(ID_TIME_STEP);
    Command(wxID_EXIT);
    EXPECT_EQ(ended, 1);

    Start();
    EXPECT_TRUE(Status().StartsWith("The last session could not be kept in " + Folder() + ": "))
        << Status();
    EXPECT_FALSE(RestoreEnabled());
    // Said once.
    Start();
    EXPECT_EQ(Status(), "Welcome to Pelastrum!");
}

TEST_F(KeptSessionTest, TheAutosaveKeepsAChangingSessionWithoutAnExit)
{
    Start();
    SessionKeeper& keeper = frame->GetSessionKeeper();
    keeper.Start(30); // the five minutes, shortened
    guitest::PumpFor(100);
    EXPECT_FALSE(lastsession::IsKept(Folder())) << "nothing changed, nothing kept";
    Command(ID_TIME_STEP);
    EXPECT_TRUE(guitest::PumpUntil([&] { return lastsession::IsKept(Folder()); }, 2000));
    EXPECT_TRUE(keeper.HasKept());
}

// Two programs at once: the one started second keeps in a folder of its own,
// so neither replaces the other's session, and a later run restores the one
// kept last. Instance folders do not pile up.
TEST_F(KeptSessionTest, TwoProgramsKeepOneSessionEach)
{
    const wxString configPath = wxString::FromUTF8(state / "config");
    Session first(testsupport::StartingUniverse()), second(testsupport::StartingUniverse());
    univers firstKept, secondKept;
    {
        SessionKeeper a(
            first, [] { return 2e-6f; }, Folder(), configPath);
        SessionKeeper b(
            second, [] { return 2e-6f; }, Folder(), configPath);
        EXPECT_EQ(a.GetKeepFolder(), Folder());
        EXPECT_NE(b.GetKeepFolder(), Folder());
        first.Apply(Change::AddBody(systeme(1e9f, 0.0f, 0.0f, 10.0f, 1e20f, 1e5f)));
        second.Apply(Change::AddBody(systeme(-2e9f, 0.0f, 0.0f, -10.0f, 3e20f, 2e5f)));
        ASSERT_TRUE(a.KeepIfChanged());
        ASSERT_TRUE(b.KeepIfChanged());
        firstKept = first.GetUniverse();
        secondKept = second.GetUniverse();
        EXPECT_TRUE(lastsession::IsKept(Folder()));
        EXPECT_TRUE(lastsession::IsKept(b.GetKeepFolder()));
    }
    // Both ended; the next run owns the folder and offers the newest.
    Session next;
    {
        SessionKeeper c(
            next, [] { return 2e-6f; }, Folder(), configPath);
        EXPECT_EQ(c.GetKeepFolder(), Folder());
        EXPECT_TRUE(c.HasKept());
        ASSERT_TRUE(c.Restore().ok);
        EXPECT_EQ(testsupport::FirstDifference(next.GetUniverse(), secondKept), "");
        // The first program's session is still there, whole.
        Session check;
        ASSERT_TRUE(lastsession::Restore(check, Folder()).ok);
        EXPECT_EQ(testsupport::FirstDifference(check.GetUniverse(), firstKept), "");
    }
    // Sessions of programs that ran beside another: the newest few stay.
    for (unsigned long pid = 1; pid <= SessionKeeper::kKeptInstances + 3; ++pid)
    {
        const lastsession::Kept kept =
            lastsession::Keep(first, 2e-6f, lastsession::InstanceFolder(Folder(), pid));
        ASSERT_TRUE(kept.ok) << kept.error;
    }
    Session pruned;
    SessionKeeper d(
        pruned, [] { return 2e-6f; }, Folder(), configPath);
    std::size_t instances = 0;
    for (unsigned long pid = 1; pid <= SessionKeeper::kKeptInstances + 3; ++pid)
        instances += lastsession::IsKept(lastsession::InstanceFolder(Folder(), pid)) ? 1 : 0;
    EXPECT_EQ(instances, SessionKeeper::kKeptInstances);
    EXPECT_TRUE(lastsession::IsKept(lastsession::InstanceFolder(Folder(), 7)))
        << "the newest stays";
}

TEST_F(KeptSessionTest, RestoreWithNothingKeptSaysSoAndChangesNothing)
{
    Start();
    const univers before = frame->GetSession().GetUniverse();
    wxTEST_DIALOG(Command(ID_RESTORE_LAST_SESSION),
                  ExpectMessage("No session is kept yet: one is kept when the program "
                                "ends.",
                                wxID_OK));
    EXPECT_EQ(testsupport::FirstDifference(frame->GetSession().GetUniverse(), before), "");
}
} // namespace
