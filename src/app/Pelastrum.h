#ifndef PELASTRUM_PELASTRUM_H
#define PELASTRUM_PELASTRUM_H

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "constants.h"
#include "exampleFiles.h"
#include "gifRecorder.h"
#include "graphsWindow.h"
#include "integrator.h"
#include "rangeGuard.h"
#include "undoStack.h"
#include "univers.h"
#include "universeEnergy.h"
#include "view2DWindow.h"

/// Command identifiers of the main window: sixteen consecutive values from
/// wxID_HIGHEST (5999). Exit, Help and About use the stock identifiers.
enum
{
    ID_ADD_OBJECT = wxID_HIGHEST, // 5999
    ID_REMOVE_OBJECT,
    ID_LIST_OBJECTS,
    ID_NEW,
    ID_OPEN,
    ID_SAVE,
    ID_TIME_START,
    ID_TIME_STOP,
    ID_TIME_STEP,
    ID_TIME_ACC,
    ID_TIME_DEC,
    ID_ZOOM,
    ID_UNZOOM,
    ID_CHANGE_ORIGIN,
    ID_TIMER,
    ID_VIEW2D // 6014
};

/// Commands added after the sixteen above, from 6100 on; the plane view's own
/// commands (view2DWindow::Command) follow from 6101.
enum
{
    ID_FIT_ALL = 6100 ///< zoom so that every body is in view
};

/// Time, Integrator's choices and Universe, Merge Bodies That Touch.
enum
{
    ID_INTEGRATOR_CLASSIC = 6400, ///< the original step
    ID_INTEGRATOR_LEAPFROG,       ///< kick-drift-kick in double precision
    ID_INTEGRATOR_PEFRL,          ///< 4th-order symplectic in double precision
    ID_MERGE_TOUCHING             ///< check item: bodies that touch merge after each step
};

/// Time, Back and Back 100; Edit, Undo and Redo.
enum
{
    ID_BACK = 6500, ///< go back one recorded step
    ID_BACK_100,    ///< go back up to one hundred recorded steps
    ID_UNDO,        ///< undo the last change of the universe
    ID_REDO         ///< redo the last undone change
};

/// View, Graphs: the energy and distance graphs, from 6600 on.
enum
{
    ID_GRAPHS = 6600 ///< open the Graphs window, or raise it when open
};

/// Commands of the mouse and the centre of mass, from 6300 on; the view's
/// launch drag (view2DWindow::ID_DRAG_LAUNCH) is 6301.
enum
{
    ID_CENTRE_OF_MASS = 6300 ///< centre the view on the centre of mass
};

/// The File menu's ways to open a universe besides Open, from 6200 on: its
/// two submenus, and one identifier per example listed (at most 90). Recent
/// files use the toolkit's own wxID_FILE1 ... wxID_FILE9.
enum
{
    ID_OPEN_EXAMPLE = 6200,  ///< the Open Example submenu
    ID_OPEN_RECENT = 6201,   ///< the Open Recent submenu
    ID_EXAMPLE_FIRST = 6210, ///< the first example in Open Example
    ID_EXAMPLE_LAST = 6299   ///< the last identifier an example may have
};

/// File, Export Picture and Record Animation, from 6700 on.
enum
{
    ID_EXPORT_PICTURE = 6700,  ///< save the view as a PNG picture
    ID_RECORD_ANIMATION = 6701 ///< start, or stop and save, an animated GIF of the view
};

/// path with ".plm" appended unless the file's own name (not its folder)
/// already contains ".plm".
wxString WithPlmExtension(const wxString& path);

/// message, then on a line of its own the system's reason when there is one:
/// the text of a failed Open, Save or export.
wxString WithReason(const wxString& message, const wxString& reason);

class AfterFirstPaint;
class MyFrame;
class RecentFiles;

/// The application object: creates and shows the main window, and opens the
/// file named on the command line in it.
class MyApp : public wxApp
{
public:
    /// The file to open at start, as the command line gave it (bytes, in the
    /// file system's encoding); empty for none.
    void SetStartFile(const std::string& file) { startFile = file; }
    bool OnInit() override;

private:
    std::string startFile;
};

/// Creates the main window as the program starts it, shows it and, when
/// startFile is not empty, opens that file in it as File, Open would.
MyFrame* ShowMainWindow(const wxString& startFile);

/// The main window: menus, status bar, the universe, the plane view and the
/// clock that steps the universe while time runs.
class MyFrame : public wxFrame
{
public:
    /// Builds the whole working set: menus, status bar, the six starting
    /// bodies at time 0, the view (origin 0) and the stopped clock.
    MyFrame(const wxString& title, const wxPoint& pos, const wxSize& size,
            long style = wxDEFAULT_FRAME_STYLE);
    ~MyFrame() override;

    /// The universe the window shows and steps; owned by the frame.
    univers* GetUnivers() const { return m_universe.get(); }
    /// The plane view (a child window, destroyed with the frame).
    view2DWindow* GetView() const { return view2D; }
    /// True while the clock's timer runs continuously.
    bool IsRunning() const { return m_running; }
    /// The clock's timer; owned by the frame.
    const wxTimer& GetTimer() const { return *m_timer; }
    /// Simulated seconds per tick.
    float GetTimeStep() const { return deltat; }
    /// How each tick steps the universe (Time, Integrator).
    const Integrator& GetIntegrator() const { return integrator; }
    /// True while bodies that touch merge after each step.
    bool IsMerging() const { return mergeTouching; }
    /// The changes of the universe that Edit, Undo and Redo walk through.
    const UndoStack& GetUndoStack() const { return undo; }
    /// E0 of the energy drift: the energy just after the last change, J.
    const UniverseEnergy& GetEnergyBaseline() const { return energyBaseline; }
    /// The Graphs window while it is open, else null (a child window).
    graphsWindow* GetGraphs() const { return graphs.get(); }

    /// Opens path as File, Open does with the file chosen in its dialog: the
    /// clock pauses; the universe is replaced, the status bar shows the path
    /// and the file goes to the top of the recent files, or a message says
    /// why the file cannot be opened and everything else stays. True when the
    /// universe was replaced.
    bool OpenUniverseFile(const wxString& path);
    /// The Open Recent list (loaded soon after the window first paints).
    RecentFiles& GetRecentFiles() { return *recentFiles; }
    /// The examples listed in Open Example, in menu order (listed soon after
    /// the window first paints).
    const std::vector<ExampleFile>& GetExamples() const { return examples; }

    /// Shows a file dialog modally; gives the chosen full path, or an empty
    /// string when the user cancelled.
    using FileDialogRunner = std::function<wxString(wxFileDialog& dialog)>;
    /// Replaces how Open and Save run their file dialog (tests answer for the
    /// user here: the native dialog's path cannot be set without showing it).
    void SetFileDialogRunner(FileDialogRunner runner) { runFileDialog = std::move(runner); }

    /// Frames after which Record Animation stops and saves by itself.
    static constexpr int kMaxAnimationFrames = 2000;
    /// True while Record Animation records.
    bool IsRecordingAnimation() const { return animation != nullptr; }
    /// Replaces kMaxAnimationFrames, also for a recording under way (tests
    /// stop after a few frames).
    void SetAnimationFrameLimit(int frames) { animationFrameLimit = frames; }

private:
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnList(wxCommandEvent& event);
    void OnTimeStart(wxCommandEvent& event);
    void OnTimeStop(wxCommandEvent& event);
    void OnTimeStep(wxCommandEvent& event);
    void OnTimeAcc(wxCommandEvent& event);
    void OnTimeDec(wxCommandEvent& event);
    void OnAddObject(wxCommandEvent& event);
    void OnRemoveObject(wxCommandEvent& event);
    void OnZoom(wxCommandEvent& event);
    void OnUnZoom(wxCommandEvent& event);
    void OnChangeOrigin(wxCommandEvent& event);
    void OnFitAll(wxCommandEvent& event);
    void OnIntegrator(wxCommandEvent& event);
    void OnBack(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnMergeTouching(wxCommandEvent& event);
    void OnCentreOfMass(wxCommandEvent& event);
    /// Opens the Graphs window beside this one, or raises it when open.
    void OnGraphs(wxCommandEvent& event);
    /// Brings an open Graphs window in step with the history and the drift's E0.
    void FollowGraphs();
    // A launch drag was released: the Add Object dialog, filled in with the
    // launch (view2DWindow::GetLaunch) and the mass and radius last added.
    void OnDragLaunch(wxCommandEvent& event);
    // Runs an Add Object dialog, filled in with prefill when given; remembers
    // the mass and radius of a body it adds. True when it added one.
    bool RunAddDialog(const systeme* prefill);
    // The view's commands about one body, its index in GetInt(); an index
    // outside the table does nothing.
    void OnPickCentre(wxCommandEvent& event);
    void OnPickRemove(wxCommandEvent& event);
    void OnPickProperties(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnOpenExample(wxCommandEvent& event);
    void OnOpenRecent(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    // File, Export Picture and Record Animation (PelastrumExport.cpp).
    void OnExportPicture(wxCommandEvent& event);
    void OnRecordAnimation(wxCommandEvent& event);
    /// Binds the two commands above.
    void SetUpExport();
    /// Runs a save dialog; gives the chosen path as named(chosen) makes it
    /// (an extension appended when missing), after asking, under caption,
    /// before replacing a file that only that made name hits. Empty when the
    /// user cancelled or declined.
    wxString ChooseSavePath(wxFileDialog& dialog,
                            const std::function<wxString(const wxString&)>& named,
                            const wxString& caption);
    /// The view's frame as it paints it, at size (px).
    wxImage PaintedView(const wxSize& size) const;
    /// Adds the view's frame to the animation being recorded (after each
    /// recorded step); stops at the frame limit, or on a write error, which
    /// is then reported once the tick is over.
    void AddAnimationFrame();
    /// Ends the recording: saves it (or, without frames, says nothing was
    /// saved) and gives the item its Record label back. False when saving
    /// failed, reported in a message box.
    bool FinishAnimation();
    /// Labels File, Record Animation for starting or for stopping.
    void ShowRecordingItem();
    /// Opens the first of files dropped on the window.
    void OpenDroppedFiles(const wxArrayString& files);
    /// Sets up what the File menu lists, the window's icon and the drop
    /// target; the lists are read after the first paint.
    void SetUpDesktop();
    /// Fills Open Example and Open Recent.
    void ListFileSubmenus();
    void OnSize(wxSizeEvent& event);
    void OnMaximize(wxMaximizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void Resize();

    void BuildMenuBar();
    void InstallBareKeyAccelerators();
    /// Starts the clock's timer with its one period and shows the clock's state.
    void StartClock();
    /// Stops the clock's timer and shows the clock's state.
    void StopClock();
    /// Empties the trace history and repaints; the origin stays. Every change
    /// of the universe ends here, so it also calls UniverseEdited.
    void ClearTrails();
    /// The bodies changed other than by a step: the integrator starts afresh
    /// from them, and the energy drift from their energy.
    void UniverseEdited();
    /// Merges the bodies that touch, unless a window that names bodies by
    /// their index is open; says so and empties the trails when any merged
    /// (the tick repaints).
    void MergeTouchingBodies();
    /// Runs change, which may change the universe or the origin and says
    /// whether it made the change it stands for, as one entry of the undo
    /// stack labelled label (untranslated). A run under way is closed first
    /// and, when the clock still runs afterwards, a new one opened. Ticks
    /// that came while change ran (a dialog open under a running clock)
    /// belong to the entry; without the change itself they make a "Run".
    void Edit(const char* label, const std::function<bool()>& change);
    /// Shows what Undo and Redo would do in their labels, and enables them.
    void UpdateEditMenu();
    /// Gives menu item id label and enables it or not, where that changes it.
    void ShowEditItem(int id, const wxString& label, bool enabled);
    /// Puts universe and origin in place of the current ones, as an edit
    /// (Undo and Redo).
    void Restore(const univers& universe, int origin);
    /// Empties the trace history, centres on body 0 and repaints; a view on
    /// the centre of mass stays on it.
    void ResetView();
    void Tick();
    /// Refreshes the view's hover read-out and repaints the view at once.
    void RepaintView();
    void ShowClockState();
    /// A scope during which a dialog asks the user something: the clock is
    /// paused, and runs again afterwards if it was running.
    class PausedClock
    {
    public:
        explicit PausedClock(MyFrame* frame) : owner(frame), wasRunning(frame->m_running)
        {
            owner->StopClock();
        }
        ~PausedClock()
        {
            if (wasRunning)
                owner->StartClock();
        }
        PausedClock(const PausedClock&) = delete;
        PausedClock& operator=(const PausedClock&) = delete;

    private:
        MyFrame* owner;
        bool wasRunning;
    };

    /// A scope during which a dialog or menu that names bodies by index is open.
    class NamingBodies
    {
    public:
        explicit NamingBodies(MyFrame* frame) : owner(frame) { ++owner->bodyNamingWindows; }
        ~NamingBodies() { --owner->bodyNamingWindows; }
        NamingBodies(const NamingBodies&) = delete;
        NamingBodies& operator=(const NamingBodies&) = delete;

    private:
        MyFrame* owner;
    };

    std::unique_ptr<univers> m_universe;
    RangeGuard rangeGuard;         // refuses a step that leaves the range of numbers
    Integrator integrator;         // steps the universe on each tick; Classic at start
    bool mergeTouching = false;    // Universe, Merge Bodies That Touch
    int bodyNamingWindows = 0;     // open dialogs and menus that name bodies by index
    UniverseEnergy energyBaseline; // J, just after the last edit: the drift's E0
    UndoStack undo;                // the changes of the universe, for Undo and Redo
    std::unique_ptr<wxTimer> m_timer;
    wxBoxSizer* sizerTop = nullptr; // owned by the frame through SetSizer
    view2DWindow* view2D = nullptr; // child window
    bool m_running = false;
    long m_interval = pelastrum::kClockPeriodMs; // ms between ticks
    float deltat = pelastrum::kDefaultTimeStep;  // simulated s per tick
    FileDialogRunner runFileDialog;              // Open and Save ask for their file through this
    bool addedBefore = false;                    // an Add Object dialog has added a body
    float lastAddMass = 0.0f;                    // kg, of the last body added by Add Object
    float lastAddRadius = 0.0f;                  // m, of the last body added by Add Object
    std::unique_ptr<RecentFiles> recentFiles;    // Open Recent and its configuration file
    std::vector<ExampleFile> examples;           // Open Example's entries, in order
    std::unique_ptr<AfterFirstPaint> listLater;  // fills Open Example and Open Recent
    wxWeakRef<graphsWindow> graphs;              // the Graphs window while open; a child

    // Record Animation.
    std::unique_ptr<GifRecorder> animation;        // being recorded; null when none
    wxString animationPath;                        // where the animation goes when finished
    int animationFrameLimit = kMaxAnimationFrames; // a recording stops at this many frames

    wxDECLARE_EVENT_TABLE();
};

#endif // PELASTRUM_PELASTRUM_H
