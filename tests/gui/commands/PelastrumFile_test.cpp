#include "gui/shellFixture.h"

#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "clockStatus.h"
#include "constants.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"
#include "support/tuningSupport.h"
#include "universeFile.h"

using testsupport::FirstDifference;

namespace
{
wxString ReadAll(const wxString& path)
{
    wxString text;
    wxFFile(path, "rb").ReadAll(&text, wxConvISO8859_1);
    return text;
}

void WriteAll(const wxString& path, const wxString& text)
{
    wxFFile(path, "wb").Write(text, wxConvISO8859_1);
}

const char kTwoBodies[] = "// header\n\nObject 0\nMass = 1.000000e+24 kg\nRadius = 1.000000e+06 m\n"
                          "X = 1.000000e+07 m\nY = 0.000000e+00 m\nVX = 0.000000e+00 m/s\n"
                          "VY = 1.000000e+03 m/s\nR = 1\nG = 2\nB = 3\n\n"
                          "Object 1\nMass = 2.000000e+24 kg\nRadius = 1.000000e+06 m\n"
                          "X = 0.000000e+00 m\nY = 0.000000e+00 m\nVX = 0.000000e+00 m/s\n"
                          "VY = 0.000000e+00 m/s\nR = 4\nG = 5\nB = 6\n\n";
} // namespace

/// Open and Save against files in a fresh temporary folder.
class FileCommandTest : public FileShellTest
{
protected:
    wxString Path(const wxString& name) const { return dir + "/" + name; }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }

    // Puts trails in the history, moves the origin and leaves the clock running.
    void RunAWhile()
    {
        Command(ID_CHANGE_ORIGIN);
        Command(ID_TIME_START);
        ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 2; }));
    }

    /// Runs Open or Save with path chosen in its file dialog (empty: the user
    /// cancels), checking the dialog; then expects the message box, if any.
    void Choose(int command, const wxString& path)
    {
        answer = path;
        wxTEST_DIALOG(Command(command), FileDialogFor(command, path));
    }
    void Choose(int command, const wxString& path, const ExpectMessage& message)
    {
        answer = path;
        wxTEST_DIALOG(Command(command), FileDialogFor(command, path), message);
    }

    static Drive<wxFileDialog> FileDialogFor(int command, const wxString& path)
    {
        const bool open = command == ID_OPEN;
        const wxString message = open                         ? "Open a pelastrum file"
                                 : command == ID_SAVE_SESSION ? "Save a pelastrum session"
                                                              : "Save a pelastrum file";
        return Drive<wxFileDialog>([open, path, message](wxFileDialog* dlg) {
            EXPECT_EQ(dlg->GetMessage(), message);
            EXPECT_EQ(dlg->GetWildcard(), "Pelastrum Files(*.plm)|*.plm|All files(*.*)|*.*");
            EXPECT_EQ(dlg->HasFlag(wxFD_OPEN), open);
            EXPECT_EQ(dlg->HasFlag(wxFD_SAVE), !open);
            EXPECT_EQ(dlg->HasFlag(wxFD_OVERWRITE_PROMPT), !open);
            return path.empty() ? wxID_CANCEL : wxID_OK;
        });
    }

    testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
};

TEST_F(FileCommandTest, CancelledOpenStillPausesAndClearsTheTrails)
{
    RunAWhile();
    const univers before = Universe();
    Choose(ID_OPEN, wxEmptyString);
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    EXPECT_FALSE(frame->GetTimer().IsRunning());
    EXPECT_EQ(View().GetHistory().GetCount(), 0u);
    EXPECT_EQ(View().GetSystemOrigin(), 0);
    EXPECT_EQ(FirstDifference(Universe(), before), "");
    EXPECT_EQ(Status(), "Welcome to Pelastrum!");
}

TEST_F(FileCommandTest, OpenReplacesTheUniverseAndStaysPaused)
{
    WriteAll(Path("two.plm"), kTwoBodies);
    RunAWhile();
    Choose(ID_OPEN, Path("two.plm"));
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    ASSERT_EQ(Universe().GetSystemNumber(), 2);
    EXPECT_EQ(Universe().GetAbsoluteTime(), 0.0f);
    EXPECT_EQ(Universe().GetSystem(1).GetMass(), 2e24f);
    EXPECT_EQ(Universe().GetSystem(0).GetBlue(), 3);
    EXPECT_EQ(View().GetHistory().GetCount(), 0u);
    EXPECT_EQ(View().GetSystemOrigin(), 0);
    EXPECT_EQ(Status(), Path("two.plm"));
}

// One File, Open tells the session's listeners of each thing it changes
// once: the clock stopped (before the dialog asks), then the universe put in
// place; nothing more.
TEST_F(FileCommandTest, OpenAnnouncesEachOfItsChangesOnce)
{
    WriteAll(Path("two.plm"), kTwoBodies);
    RunAWhile();
    std::vector<unsigned> heard;
    const int key = Session().Subscribe([&](const SessionChanged& c) { heard.push_back(c.what); });
    Choose(ID_OPEN, Path("two.plm"));
    Session().Unsubscribe(key);
    const auto told = [&](unsigned flag) {
        return std::count_if(heard.begin(), heard.end(),
                             [flag](unsigned what) { return (what & flag) != 0; });
    };
    EXPECT_EQ(told(SessionChanged::kClock), 1) << "the clock is stopped once";
    EXPECT_EQ(told(SessionChanged::kUniverse), 1);
    EXPECT_EQ(heard.size(), 2u) << "the clock stopped, then the universe in place";
    ASSERT_FALSE(heard.empty());
    EXPECT_NE(heard.front() & SessionChanged::kClock, 0u) << "the clock stops before the dialog";
    ASSERT_EQ(Universe().GetSystemNumber(), 2);
}

TEST_F(FileCommandTest, OpenOfAnUnreadableFileKeepsEverythingAndSaysWhy)
{
    Command(ID_TIME_STEP);
    Command(ID_CHANGE_ORIGIN);
    const univers before = Universe();
    for (const wxString& bad : {Path("missing.plm"), dir})
    {
        Choose(ID_OPEN, bad,
               ExpectMessage("Cannot open the file " + bad + "\n", wxID_OK,
                             ExpectMessage::Match::Start, "Open"));
        EXPECT_EQ(FirstDifference(Universe(), before), "") << bad;
        EXPECT_EQ(View().GetHistory().GetCount(), 1u);
        EXPECT_EQ(View().GetSystemOrigin(), 1);
        EXPECT_EQ(Status(), "Welcome to Pelastrum!");
    }
}

// Files that hold no universe at all, or nothing that can be read, are
// refused like a missing one: the user's universe is never emptied by them.
TEST_F(FileCommandTest, OpenRefusesFilesThatHoldNoUniverse)
{
    std::string noise(2000, '\0');
    std::mt19937 rng(14);
    for (char& c : noise)
        c = static_cast<char>(rng() & 0xFFu);
    wxString allBad = kTwoBodies;
    allBad.Replace("Mass = 1.000000e+24 kg", "Mass = light kg");
    allBad.Replace("Mass = 2.000000e+24 kg", "Mass = heavy kg");
    const wxString notUniverse = "\nIt is not a Pelastrum universe file.";
    struct Case
    {
        const char* name;
        wxString text;
        wxString message; // after "Cannot open the file <path>" when it starts with a line end
    };
    const Case cases[] = {
        {"hello.txt", "hello world\n", notUniverse},
        {"noise.plm", wxString(noise.data(), wxConvISO8859_1, noise.size()), notUniverse},
        {"empty.plm", "", notUniverse},
        {"all-bad.plm", allBad,
         "None of the 2 object(s) in this file could be read; the universe is unchanged."},
        // A text that speaks of objects is no universe whose objects are damaged.
        {"README.md",
         "# Pelastrum\n\nObjects attract each other.\nEach Object has a mass, a radius and a "
         "colour.\n\n## Keys\n\nR runs, S steps; click an Object to centre it.\n",
         notUniverse},
    };

    Command(ID_TIME_STEP);
    Command(ID_CHANGE_ORIGIN);
    const univers before = Universe();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteAll(Path(c.name), c.text);
        const wxString whole = c.message.StartsWith("\n")
                                   ? "Cannot open the file " + Path(c.name) + c.message
                                   : c.message;
        Choose(ID_OPEN, Path(c.name),
               ExpectMessage(whole, wxID_OK, ExpectMessage::Match::Whole, "Open"));
        EXPECT_EQ(FirstDifference(Universe(), before), "");
        EXPECT_EQ(View().GetHistory().GetCount(), 1u);
        EXPECT_EQ(View().GetSystemOrigin(), 1);
        EXPECT_EQ(Status(), "Welcome to Pelastrum!");
    }
}

TEST_F(FileCommandTest, OpenTellsHowManyBlocksWereLeftOut)
{
    wxString text = kTwoBodies;
    text.Replace("Mass = 2.000000e+24 kg", "Mass = heavy kg");
    WriteAll(Path("one-bad.plm"), text);
    Choose(ID_OPEN, Path("one-bad.plm"),
           ExpectMessage("1 object(s) in this file could not be read and were left out.", wxID_OK,
                         ExpectMessage::Match::Whole, "Open"));
    EXPECT_EQ(Universe().GetSystemNumber(), 1);
    EXPECT_EQ(Status(), Path("one-bad.plm"));
}

TEST_F(FileCommandTest, SaveAddsTheExtensionAndResumesARunningClock)
{
    RunAWhile();
    Choose(ID_SAVE, Path("orbit"));
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    EXPECT_TRUE(frame->GetTimer().IsRunning());
    EXPECT_EQ(Status(), Path("orbit.plm"));
    EXPECT_TRUE(ReadAll(Path("orbit.plm")).StartsWith("// Pelastrum save file\n"));
    EXPECT_GT(View().GetHistory().GetCount(), 0u) << "saving leaves the trails";

    Choose(ID_SAVE, wxEmptyString);
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());

    Command(ID_TIME_STOP);
    Choose(ID_SAVE, Path("paused.plm"));
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    EXPECT_TRUE(wxFileExists(Path("paused.plm")));
}

TEST_F(FileCommandTest, SaveAsksBeforeReplacingTheFileItNamedItself)
{
    WriteAll(Path("orbit.plm"), "keep me");
    Choose(ID_SAVE, Path("orbit"),
           ExpectMessage(Path("orbit.plm") + " already exists.\nDo you want to replace it?",
                         wxID_NO, ExpectMessage::Match::Whole, "Save"));
    EXPECT_EQ(ReadAll(Path("orbit.plm")), "keep me");
    EXPECT_EQ(Status(), "Welcome to Pelastrum!");

    Choose(ID_SAVE, Path("orbit"),
           ExpectMessage(Path("orbit.plm") + " already exists.\nDo you want to replace it?",
                         wxID_YES));
    EXPECT_TRUE(ReadAll(Path("orbit.plm")).StartsWith("// Pelastrum save file\n"));
    EXPECT_EQ(Status(), Path("orbit.plm"));
}

TEST_F(FileCommandTest, FailedSaveSaysWhyAndKeepsTheStatus)
{
    // A folder that is a regular file stops even root.
    WriteAll(Path("plain"), "x");
    const wxString target = Path("plain") + "/orbit.plm";
    Choose(ID_SAVE, target,
           ExpectMessage("Cannot save the universe to " + target + "\n", wxID_OK,
                         ExpectMessage::Match::Start, "Save"));
    EXPECT_EQ(Status(), "Welcome to Pelastrum!");
    EXPECT_EQ(ReadAll(Path("plain")), "x");
}

// A file whose header counts more objects than it holds (cut short) opens
// with what it holds and says so.
TEST_F(FileCommandTest, OpenSaysWhenTheFileHoldsFewerObjectsThanItsHeaderSays)
{
    univers two;
    two.AddSystem(systeme(1e7f, 0, 0, 1000, 1e24f, 1e6f));
    two.AddSystem(systeme(-1e7f, 0, 0, -1000, 1e24f, 1e6f));
    wxString text = wxString::FromUTF8(universefile::Format(two.GetBodies()));
    ASSERT_EQ(text.Replace("There are 2 Objects", "There are 3 Objects"), 1u);
    WriteAll(Path("cut.plm"), text);
    Choose(ID_OPEN, Path("cut.plm"),
           ExpectMessage("The file says 3 objects; 2 were read", wxID_OK,
                         ExpectMessage::Match::Whole, "Open"));
    EXPECT_EQ(Universe().GetSystemNumber(), 2);
}

// File, Save Session through the menu, then Open of the file it wrote: the
// time, step, zoom, origin and integrator come back, and the next step is
// the one the saved run would have taken. Reset View in between puts the
// view back to the opening zoom and step on body 0, trails kept.
TEST_F(FileCommandTest, SaveSessionThenOpenRestoresTheRun)
{
    Command(ID_INTEGRATOR_PEFRL);
    Command(ID_TIME_ACC);
    Command(ID_TIME_ACC);
    for (int i = 0; i < 3; ++i)
        Command(ID_UNZOOM);
    Command(ID_CENTRE_OF_MASS);
    for (int i = 0; i < 5; ++i)
        Command(ID_TIME_STEP);
    const float zoom = View().GetZoom();
    const univers saved = Universe();
    Simulation ahead = Session().GetSimulation(); // the step the saved run takes next
    ahead.Step();

    Choose(ID_SAVE_SESSION, Path("run"));
    EXPECT_EQ(Status(), Path("run.plm"));
    EXPECT_TRUE(ReadAll(Path("run.plm"))
                    .Contains("\n// Session: time = 3000 s, step = 600 s, zoom = 2.5e-07 px/m, "
                              "origin = centre of mass, integrator = pefrl\n"));

    const std::size_t trails = View().GetHistory().GetCount();
    Command(ID_RESET_VIEW);
    EXPECT_EQ(View().GetZoom(), pelastrum::kOpeningZoom);
    EXPECT_EQ(frame->GetSession().GetClock().GetTimeStep(), pelastrum::kDefaultTimeStep);
    EXPECT_EQ(View().GetSystemOrigin(), 0);
    EXPECT_FALSE(View().IsCentreOfMass());
    EXPECT_EQ(View().GetHistory().GetCount(), trails) << "Reset View keeps the trails";
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1),
              ClockStatusText(false, pelastrum::kDefaultTimeStep, pelastrum::kOpeningZoom, 0));

    Command(ID_INTEGRATOR_CLASSIC);
    Command(ID_NEW);
    Choose(ID_OPEN, Path("run.plm"));
    EXPECT_EQ(FirstDifference(Universe(), saved), "");
    EXPECT_EQ(Universe().GetAbsoluteTime(), 3000.0f);
    EXPECT_EQ(frame->GetSession().GetClock().GetTimeStep(), 600.0f);
    EXPECT_EQ(View().GetZoom(), zoom);
    EXPECT_TRUE(View().IsCentreOfMass());
    EXPECT_EQ(frame->GetSession().GetSimulation().GetIntegrator().GetKind(), IntegratorKind::Pefrl);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), ClockStatusText(false, 600.0f, zoom, 0));
    EXPECT_EQ(Status(), Path("run.plm"));

    Command(ID_TIME_STEP);
    EXPECT_EQ(FirstDifference(Universe(), ahead.GetUniverse()), "");

    // Undo takes the Open back, as for any file.
    Command(ID_UNDO);
    Command(ID_UNDO);
    EXPECT_EQ(Universe().GetSystemNumber(), 0) << "back to New's empty universe";
}

// Save writes the described bytes for unnamed bodies and a Name line for a
// named one; Open and Save Session bring the names back.
TEST_F(FileCommandTest, NamesSurviveSaveAndOpen)
{
    Choose(ID_SAVE, Path("plain.plm"));
    EXPECT_EQ(ReadAll(Path("plain.plm")),
              wxString::From8BitData(universefile::Format(Universe().GetBodies()).c_str()));
    EXPECT_FALSE(ReadAll(Path("plain.plm")).Contains("// Name:"));

    Session().Apply(Change::SetBody(0, Universe().GetSystem(0), "Earth"));
    Session().Apply(Change::SetBody(4, Universe().GetSystem(4), "Sat\xC3\xA9llite"));
    const univers named = Universe();
    for (const int command : {int{ID_SAVE}, int{ID_SAVE_SESSION}})
    {
        SCOPED_TRACE(command);
        const wxString file = Path(wxString::Format("named%d.plm", command));
        Choose(command, file);
        Command(ID_NEW);
        EXPECT_FALSE(Universe().GetBodies().HasNames());
        Choose(ID_OPEN, file);
        EXPECT_EQ(FirstDifference(Universe(), named), "");
        EXPECT_EQ(Universe().GetBodies().GetName(0), "Earth");
        EXPECT_EQ(Universe().GetBodies().GetName(4), "Sat\xC3\xA9llite");
        EXPECT_EQ(Universe().GetBodies().GetName(1), "");
    }
}

// A session line that cannot be read is ignored and the status bar names it.
TEST_F(FileCommandTest, OpenSaysWhichSessionLineItIgnored)
{
    Choose(ID_SAVE_SESSION, Path("run.plm"));
    wxString text = ReadAll(Path("run.plm"));
    ASSERT_EQ(text.Replace("step = 150 s", "step = soon"), 1u);
    WriteAll(Path("run.plm"), text);
    Choose(ID_OPEN, Path("run.plm"));
    EXPECT_EQ(Status(), "Line 4 ignored: the step is not a positive number of seconds");
    EXPECT_EQ(Universe().GetSystemNumber(), 6);
}

// The status bar's message tells of the universe shown: New forgets the
// file's name, and so do undoing and redoing an Open (an example's too).
TEST_F(FileCommandTest, TheStatusForgetsAFileNoLongerShown)
{
    WriteAll(Path("two.plm"), kTwoBodies);
    Choose(ID_OPEN, Path("two.plm"));
    ASSERT_EQ(Status(), Path("two.plm"));
    Command(ID_NEW);
    EXPECT_EQ(Universe().GetSystemNumber(), 0);
    EXPECT_EQ(Status().utf8_string(), "") << "after New";

    ASSERT_TRUE(guitest::PumpUntil([&] { return !frame->GetExamples().empty(); }, 5000));
    Command(ID_EXAMPLE_FIRST);
    const wxString example = frame->GetExamples().front().path;
    ASSERT_EQ(Status(), example);
    Command(ID_UNDO);
    EXPECT_EQ(Universe().GetSystemNumber(), 0) << "back to New's empty universe";
    EXPECT_EQ(Status().utf8_string(), "") << "after undoing Open Example";
    Choose(ID_OPEN, Path("two.plm"));
    Command(ID_UNDO);
    Command(ID_REDO);
    EXPECT_EQ(Universe().GetSystemNumber(), 2);
    EXPECT_EQ(Status().utf8_string(), "") << "a redo says nothing stale";

    // With nothing to redo the status stays, and the clock still pauses.
    frame->ShowStatus("kept");
    Command(ID_TIME_START);
    Command(ID_REDO);
    EXPECT_FALSE(Session().GetClock().IsRunning());
    EXPECT_EQ(Status().utf8_string(), "kept");
}

// An example sets its own zoom and centre; undoing the Open gives back the
// view it replaced, redoing it the example's again.
TEST_F(FileCommandTest, UndoingOpenExampleGivesBackTheView)
{
    Command(ID_ZOOM);
    Command(ID_ZOOM);
    SetOriginBody(2);
    const float zoom = View().GetZoom();
    ASSERT_TRUE(guitest::PumpUntil([&] { return !frame->GetExamples().empty(); }, 5000));
    const std::vector<ExampleFile>& examples = frame->GetExamples();
    const auto binary = std::find_if(examples.begin(), examples.end(), [](const ExampleFile& e) {
        return e.path.EndsWith("binary-star.plm");
    });
    ASSERT_NE(binary, examples.end());
    Command(ID_EXAMPLE_FIRST + static_cast<int>(binary - examples.begin()));
    const float exampleZoom = View().GetZoom();
    ASSERT_NE(exampleZoom, zoom);
    ASSERT_TRUE(View().IsCentreOfMass());

    Command(ID_UNDO);
    EXPECT_EQ(View().GetZoom(), zoom);
    EXPECT_EQ(View().GetSystemOrigin(), 2);
    EXPECT_FALSE(View().IsCentreOfMass());
    EXPECT_EQ(ClockField(), ClockStatusText(false, Session().GetClock().GetTimeStep(), zoom, 0,
                                            Session().GetUnits())
                                .utf8_string())
        << "the status bar's scale follows";
    Command(ID_REDO);
    EXPECT_EQ(View().GetZoom(), exampleZoom);
    EXPECT_TRUE(View().IsCentreOfMass());
}
