#ifndef PELASTRUM_PELASTRUM_H
#define PELASTRUM_PELASTRUM_H

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clockStatus.h"
#include "commandContext.h"
#include "commandIds.h"
#include "exampleFiles.h"
#include "pairWorker.h"
#include "session.h"

class BodyCommands;
class EditCommands;
class ExportCommands;
class FileCommands;
class OverlayCommands;
class UnitsCommands;
class InspectorDock;
class MyFrame;
class RecentFiles;
class SessionKeeper;
class TimeCommands;
class ViewCommands;
class graphsWindow;
class view2DWindow;

/// The application object: creates and shows the main window, and opens the
/// file named on the command line in it.
class MyApp : public wxApp
{
public:
    /// The file to open at start, as the command line gave it (bytes, in the
    /// file system's encoding); empty for none.
    void SetStartFile(const std::string& file) { startFile = file; }
    /// The instruction set the steps take, chosen once as the program starts.
    void SetMathPath(MathPath path) { mathPath = path; }
    bool OnInit() override;

private:
    std::string startFile;
    MathPath mathPath = BestMathPath();
};

/// Creates the main window as the program starts it, with its steps on path,
/// shows it and, when startFile is not empty, opens that file in it as File,
/// Open would.
MyFrame* ShowMainWindow(const wxString& startFile, MathPath path = BestMathPath());

/// The main window: menus, status bar, the plane view and the clock's timer
/// over the Session, which owns everything the user works on. The commands
/// live in groups (src/app/commands) that ask the session, and ask of the
/// window only what CommandHost offers; the view, the Graphs window and the
/// status bar listen to the session.
class MyFrame : public wxFrame, public CommandHost
{
public:
    /// Builds the whole working set: menus, status bar, the session with the
    /// six starting bodies at time 0, the view (origin 0) and the stopped clock.
    MyFrame(const wxString& title, const wxPoint& pos, const wxSize& size,
            long style = wxDEFAULT_FRAME_STYLE);
    ~MyFrame() override;

    /// The session the window shows, and everything the user works on in it:
    /// the universe, the clock, the undo stack (owned by the frame).
    Session& GetSession() const { return *session; }
    /// The plane view (a child window, destroyed with the frame).
    view2DWindow* GetView() const { return view2D; }
    const wxTimer& GetTimer() const { return timer; } ///< the clock's timer; owned by the frame
    /// The Graphs window while it is open, else null (a child window).
    graphsWindow* GetGraphs() const;
    /// View, Inspector: the panel beside the view, opened and closed.
    InspectorDock& GetInspector() const { return *inspectorDock; }

    /// Opens path as File, Open does with the file chosen in its dialog: the
    /// clock pauses; the universe is replaced, the status bar shows the path
    /// and the file goes to the top of the recent files, or a message says
    /// why the file cannot be opened and everything else stays. True when the
    /// universe was replaced.
    bool OpenUniverseFile(const wxString& path);
    /// The Open Recent list (loaded soon after the window first paints).
    RecentFiles& GetRecentFiles();
    /// What keeps the session when the program ends and every five minutes.
    SessionKeeper& GetSessionKeeper();
    /// The examples listed in Open Example, in menu order (listed soon after
    /// the window first paints).
    const std::vector<ExampleFile>& GetExamples() const;

    /// Shows a file dialog modally; gives the chosen full path, or an empty
    /// string when the user cancelled.
    using FileDialogRunner = std::function<wxString(wxFileDialog& dialog)>;
    /// Replaces how Open and Save run their file dialog (tests answer for the
    /// user here: the native dialog's path cannot be set without showing it).
    void SetFileDialogRunner(FileDialogRunner runner) { runFileDialog = std::move(runner); }

    /// Frames after which Record Animation stops and saves by itself.
    static constexpr int kMaxAnimationFrames = 2000;
    /// True while Record Animation records.
    bool IsRecordingAnimation() const;
    /// Replaces kMaxAnimationFrames, also for a recording under way (tests
    /// stop after a few frames).
    void SetAnimationFrameLimit(int frames);

    /// What ends the process once Exit has saved what it must: std::exit(0)
    /// unless replaced (tests keep their process).
    void SetEndOfProgram(std::function<void()> end) { endOfProgram = std::move(end); }

    /// Shows text in status bar field number; every field takes the width
    /// its text needs as far as the bar has room (FitStatusFields).
    void SetStatusText(const wxString& text, int number = 0) override;

    /// What the groups of commands ask of the window (see CommandHost).
    wxWindow& Window() override { return *this; }
    wxMenuItem* MenuItem(int id) override;
    void ShowStatus(const wxString& text) override { SetStatusText(text, 0); }
    wxString StatusMessage() override { return GetStatusBar()->GetStatusText(0); }
    void ShowClockState() override;
    /// Runs dialog through the file dialog runner.
    wxString RunFileDialog(wxFileDialog& dialog) override { return runFileDialog(dialog); }

private:
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMaximize(wxMaximizeEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void Resize();
    void BuildMenuBar();
    void InstallBareKeyAccelerators();
    // A bare key of the frame's table: its menu command, unless the focused
    // window types it.
    void OnBareKey(wxCommandEvent& event);
    // The status bar and the clock's timer follow the session.
    void OnSessionChanged(const SessionChanged& change);
    // Ends the program as Exit does: an animation being recorded is saved.
    void Quit();
    // Says in field 0 how many steps the trails keep, when the history's
    // budget holds fewer than the usual number for this universe.
    void ShowTrailLimit();

    std::unique_ptr<PairWorker> worker;     // the second core for steps and paint; null on one
    std::unique_ptr<Session> session;       // outlives the children, which listen to it
    std::unique_ptr<StepThread> stepThread; // the clock's steps; null when they run here
    ClockPace pace;                         // how much of real time the clock keeps up with
    wxTimer timer;                          // ticks while the session runs
    view2DWindow* view2D = nullptr;         // child window
    RefusedMergeNotices refusedMerges;      // pairs too heavy or large to merge, told once each
    std::size_t trailSteps = pelastrum::kHistoryCap; // the history's capacity last told
    FileDialogRunner runFileDialog;     // Open and Save ask for their file through this
    std::function<void()> endOfProgram; // replaces std::exit(0) at the end of Quit when set
    std::unique_ptr<FileCommands> fileCommands;
    std::unique_ptr<BodyCommands> bodyCommands;
    std::unique_ptr<TimeCommands> timeCommands;
    std::unique_ptr<EditCommands> editCommands;
    std::unique_ptr<ViewCommands> viewCommands;
    std::unique_ptr<ExportCommands> exportCommands;
    std::unique_ptr<OverlayCommands> overlayCommands;
    std::unique_ptr<UnitsCommands> unitsCommands;
    std::unique_ptr<InspectorDock> inspectorDock;
    std::vector<int> bareKeyCommands; // menu command of bare key ID_BARE_KEY_FIRST + i

    wxDECLARE_EVENT_TABLE();
};

#endif // PELASTRUM_PELASTRUM_H
