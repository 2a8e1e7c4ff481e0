#include "Pelastrum.h"

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textentry.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "appIcon.h"
#include "bodyCommands.h"
#include "clockStatus.h"
#include "commandLine.h"
#include "editCommands.h"
#include "exitSignals.h"
#include "exportCommands.h"
#include "fileCommands.h"
#include "inspectorDock.h"
#include "keysAndMouse.h"
#include "menuTable.h"
#include "overlayCommands.h"
#include "startingUniverse.h"
#include "statusWidths.h"
#include "testTuning.h"
#include "timeCommands.h"
#include "unitsCommands.h"
#include "view2DWindow.h"
#include "viewCommands.h"

bool MyApp::OnInit()
{
    // Ended from outside (logout, kill, the terminal), the program ends as
    // Exit does; without the handlers it would still end, only less kindly.
    InstallExitSignals(*this);
    ShowMainWindow(startFile.empty() ? wxString() : StartFilePath(startFile), mathPath);
    return true;
}

MyFrame* ShowMainWindow(const wxString& startFile, MathPath path)
{
    MyFrame* frame = new MyFrame("Pelastrum", wxPoint(50, 50), wxSize(610, 460));
    frame->GetSession().GetClock().SetMathPath(path);
    frame->Show(true);
    // Before the first paint: the window comes up showing the file, or with
    // the Open message over the starting universe.
    if (!startFile.empty())
        frame->OpenUniverseFile(startFile);
    return frame;
}

// clang-format off
wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_MENU(wxID_EXIT, MyFrame::OnQuit)
    EVT_MENU(wxID_ABOUT, MyFrame::OnAbout)
    EVT_MENU(wxID_HELP, MyFrame::OnHelp)
    EVT_SIZE(MyFrame::OnSize)
    EVT_MAXIMIZE(MyFrame::OnMaximize)
    EVT_TIMER(ID_TIMER, MyFrame::OnTimer)
    EVT_CLOSE(MyFrame::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// A menu with items (a new menu, owned by whatever it is appended to).
wxMenu* MenuOf(const std::vector<MenuItemSpec>& items)
{
    wxMenu* menu = new wxMenu(0);
    for (const MenuItemSpec& it : items)
    {
        if (it.id == wxID_SEPARATOR)
            menu->AppendSeparator();
        else if (it.filledLater)
            menu->Append(it.id, wxGetTranslation(it.label), new wxMenu(0),
                         wxGetTranslation(it.help));
        else if (!it.submenu.empty())
            menu->AppendSubMenu(MenuOf(it.submenu), wxGetTranslation(it.label),
                                wxGetTranslation(it.help));
        else
            menu->Append(it.id, wxGetTranslation(it.label), wxGetTranslation(it.help), it.kind);
    }
    return menu;
}

univers StartingUniverse()
{
    univers u;
    u.SetAbsoluteTime(0.0f);
    AddStartingBodies(u);
    return u;
}

// Whether window (the focused one; may be null) takes the keys typed as
// text: a text field, a search box, a spin or combo box. The inspector's
// cell editor is the toolkit's own entry inside the table, which takes its
// keys before any accelerator is looked up.
bool TypesKeys(wxWindow* window)
{
    return dynamic_cast<wxTextEntry*>(window) != nullptr;
}

// Announcements after which the menus' state is pulled again: the items'
// accelerators act only while the items are enabled.
constexpr unsigned kMenuState = SessionChanged::kUndo | SessionChanged::kIntegrator |
                                SessionChanged::kMerging | SessionChanged::kClock;
} // namespace

MyFrame::MyFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(nullptr, wxID_ANY, title, pos, size, style),
      session(std::make_unique<Session>(StartingUniverse())), timer(this, ID_TIMER)
{
    BuildMenuBar();

    // Field 0 takes the messages of the commands, field 1 the clock's state,
    // field 2 is kept for the energy drift.
    // Each field is as wide as its text where the bar has room; a field cut
    // short shows its whole text as a tooltip and on a click.
    CreateStatusBar(3);
    KeepStatusTextsWhole(*GetStatusBar());
    SetStatusText(_("Welcome to Pelastrum!"), 0);

    // The view listens first: it has painted when the others hear of a change.
    // The inspector, when open, goes to its right.
    wxBoxSizer* sizerTop = new wxBoxSizer(wxHORIZONTAL);
    view2D = new view2DWindow(this, ID_VIEW2D, *session);
    session->Subscribe([this](const SessionChanged& c) { OnSessionChanged(c); });

    // The view's initial 600 x 450 is the sizer's minimum: the frame opens
    // fitted to it and cannot be made smaller.
    sizerTop->Add(view2D, 0, wxEXPAND, 0);
    SetSizer(sizerTop);
    sizerTop->SetSizeHints(this);
    sizerTop->Fit(this);
    SetAutoLayout(true);
    Layout();

    runFileDialog = [](wxFileDialog& dialog) {
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    };

    // The clock's steps run on a thread of their own, so that the window
    // answers while a step works, and share their rows (and the painter its
    // trails) with a second core; PELASTRUM_THREADS=1 keeps all on this one.
    if (!OneThreadFromEnvironment())
    {
        worker = std::make_unique<PairWorker>();
        session->GetClock().SetWorker(worker.get());
        view2D->SetPairWorker(worker.get());
        stepThread = std::make_unique<StepThread>(
            [this] { CallAfter([this] { session->GetClock().CollectStep(); }); });
        session->GetClock().SetStepThread(stepThread.get());
        session->GetClock().SetSlowWaitNotice([](bool waiting) {
            if (waiting)
                wxBeginBusyCursor();
            else
                wxEndBusyCursor();
        });
    }

    SetIcons(AppIcons());
    const CommandContext context{*this, *session, *view2D};
    fileCommands = std::make_unique<FileCommands>(context);
    bodyCommands = std::make_unique<BodyCommands>(context);
    timeCommands = std::make_unique<TimeCommands>(context);
    editCommands = std::make_unique<EditCommands>(context);
    viewCommands = std::make_unique<ViewCommands>(context);
    exportCommands = std::make_unique<ExportCommands>(context, kMaxAnimationFrames);
    overlayCommands = std::make_unique<OverlayCommands>(context);
    unitsCommands = std::make_unique<UnitsCommands>(context);
    BindKeysAndMouse(*this);
    inspectorDock = std::make_unique<InspectorDock>(context);

    ShowClockState();
    DoMenuUpdates();
}

MyFrame::~MyFrame()
{
    timer.Stop();
    // No step may finish into a session that is going: the one in flight is
    // dropped, not waited for and announced to windows on their way out.
    if (stepThread)
        stepThread->Abandon();
    session->GetClock().SetStepThread(nullptr);
    stepThread.reset();
    // The children listen to the session: they go before it does.
    DestroyChildren();
}

void MyFrame::BuildMenuBar()
{
    wxMenuBar* menuBar = new wxMenuBar;
    for (const MenuSpec& m : MenuTable())
        menuBar->Append(MenuOf(m.items), wxGetTranslation(m.title));
    SetMenuBar(menuBar);
    InstallBareKeyAccelerators();
}

// wxGTK hands a key without modifiers to the focused child (the view) and
// never to the menu, so "R", "+", "C"... would do nothing while the view has
// the focus. A frame accelerator table catches them first. Keys with Ctrl
// keep working through the menu itself.
//
// The table catches them before any child as well, text fields included:
// its entries therefore carry ids of their own (ID_BARE_KEY_FIRST on), and
// OnBareKey gives a key back to a child that types it (unhandled, the key
// goes on to the focused window as if there were no table).
void MyFrame::InstallBareKeyAccelerators()
{
    std::vector<wxAcceleratorEntry> entries;
    bareKeyCommands.clear();
    wxMenuBar* bar = GetMenuBar();
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
    {
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
        {
            std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
            if (!accel || accel->GetFlags() != wxACCEL_NORMAL)
                continue;
            const int id = ID_BARE_KEY_FIRST + static_cast<int>(bareKeyCommands.size());
            wxCHECK2_MSG(id <= ID_BARE_KEY_LAST, break, "more bare keys than ids for them");
            bareKeyCommands.push_back(item->GetId());
            const int key = accel->GetKeyCode();
            entries.emplace_back(wxACCEL_NORMAL, key, id);
            // A letter also answers with Shift held (the README writes keys
            // as capitals); "+" also to its own key without Shift, "=".
            if (key >= 'A' && key <= 'Z')
                entries.emplace_back(wxACCEL_SHIFT, key, id);
            if (key == '+')
            {
                entries.emplace_back(wxACCEL_SHIFT, '=', id);
                entries.emplace_back(wxACCEL_NORMAL, '=', id);
                entries.emplace_back(wxACCEL_NORMAL, WXK_NUMPAD_ADD, id);
            }
            else if (key == '-')
            {
                entries.emplace_back(wxACCEL_NORMAL, WXK_NUMPAD_SUBTRACT, id);
            }
        }
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    Bind(wxEVT_MENU, &MyFrame::OnBareKey, this, ID_BARE_KEY_FIRST, ID_BARE_KEY_LAST);
}

void MyFrame::OnBareKey(wxCommandEvent& event)
{
    const auto index = static_cast<std::size_t>(event.GetId() - ID_BARE_KEY_FIRST);
    if (index >= bareKeyCommands.size())
        return;
    const int command = bareKeyCommands[index];
    // Function keys type nothing: F1 answers wherever the focus is.
    std::unique_ptr<wxAcceleratorEntry> accel(GetMenuBar()->FindItem(command)->GetAccel());
    const bool functionKey =
        accel && accel->GetKeyCode() >= WXK_F1 && accel->GetKeyCode() <= WXK_F24;
    if (!functionKey && TypesKeys(wxWindow::FindFocus()))
    {
        event.Skip(); // the text field's key
        return;
    }
    // As the table sent it before it had ids of its own: the menu's command.
    wxCommandEvent menuEvent(wxEVT_MENU, command);
    menuEvent.SetEventObject(this);
    ProcessWindowEvent(menuEvent);
}

void MyFrame::OnSessionChanged(const SessionChanged& change)
{
    if (change.Has(SessionChanged::kStepped))
        pace.Stepped();
    if (change.Has(SessionChanged::kClock))
    {
        pace.Reset();
        if (!session->GetClock().IsRunning())
            timer.Stop();
        else if (!timer.IsRunning())
            timer.Start(pelastrum::ClockPeriodMs(), wxTIMER_CONTINUOUS);
    }
    const bool adaptive = session->GetSimulation().GetIntegratorKind() == IntegratorKind::Ias15;
    if (change.Any(SessionChanged::kClock | SessionChanged::kTimeStep |
                   SessionChanged::kIntegrator | SessionChanged::kZoom | SessionChanged::kUnits) ||
        (adaptive && change.Has(SessionChanged::kStepped)))
        ShowClockState();
    if (change.step.accuracyLost)
    {
        const units::Style style = session->GetUnits();
        SetStatusText(
            style == units::Style::Scientific
                ? wxString::Format(_("Close encounter: accuracy lost at t = %g s"),
                                   change.step.accuracyLostAt)
                : _("Close encounter: accuracy lost at t = ") +
                      units::Format(change.step.accuracyLostAt, units::Dimension::Time, style),
            0);
    }
    if (change.Has(SessionChanged::kUniverse) && !change.Has(SessionChanged::kStepped))
        refusedMerges.Clear(); // an edit: a pair may be told again
    for (const std::string& text : refusedMerges.Tell(change.step.merges))
        SetStatusText(wxString::FromUTF8(text), 0);
    if (change.Has(SessionChanged::kMerged))
    {
        SetStatusText(MergeText(session->GetUniverse(), change.step.merges, session->GetUnits()),
                      0);
    }
    if (change.Has(SessionChanged::kStepped))
    {
        SetStatusText(
            EnergyDriftText(session->GetBaseline(), session->GetHistory().GetEnergies().back()), 2);
        ShowTrailLimit();
    }
    else if (change.Has(SessionChanged::kBaseline))
        SetStatusText(wxString(), 2); // until the next step measures a drift
    if (change.Any(kMenuState))
        DoMenuUpdates();
}

void MyFrame::ShowTrailLimit()
{
    // Told when a universe first outgrows the history's budget, and again
    // whenever the number of steps it keeps changes.
    const History& history = session->GetHistory();
    const std::size_t steps = history.CapacityFor(session->GetUniverse());
    if (steps != trailSteps && steps < pelastrum::HistoryCap())
        SetStatusText(TrailLimitText(steps, history.GetByteBudget()), 0);
    trailSteps = steps;
}

void MyFrame::ShowClockState()
{
    // The adaptive integrator's substeps of the last tick, once it has ticked.
    const Integrator& integrator = session->GetSimulation().GetIntegrator();
    const std::uint64_t substeps =
        integrator.GetKind() == IntegratorKind::Ias15 ? integrator.GetSubstepsLastStep() : 0;
    const bool behind = session->GetClock().IsRunning() && pace.Behind();
    SetStatusText(behind ? ClockPaceText(pace.Percent())
                         : ClockStatusText(session->GetClock().IsRunning(),
                                           session->GetClock().GetTimeStep(), view2D->GetZoom(),
                                           substeps, session->GetUnits()),
                  1);
}

void MyFrame::SetStatusText(const wxString& text, int number)
{
    wxFrame::SetStatusText(text, number);
    // Every field's width follows the texts, the first's too: a message
    // longer than the room left to it takes room from the others.
    if (GetStatusBar())
        FitStatusFields(*GetStatusBar());
}

wxMenuItem* MyFrame::MenuItem(int id)
{
    return GetMenuBar()->FindItem(id);
}

graphsWindow* MyFrame::GetGraphs() const
{
    return viewCommands->GetGraphs();
}

bool MyFrame::OpenUniverseFile(const wxString& path)
{
    return fileCommands->OpenUniverseFile(path);
}

RecentFiles& MyFrame::GetRecentFiles()
{
    return fileCommands->GetRecentFiles();
}

SessionKeeper& MyFrame::GetSessionKeeper()
{
    return fileCommands->GetSessionKeeper();
}

const std::vector<ExampleFile>& MyFrame::GetExamples() const
{
    return fileCommands->GetExamples();
}

bool MyFrame::IsRecordingAnimation() const
{
    return exportCommands->IsRecording();
}

void MyFrame::SetAnimationFrameLimit(int frames)
{
    exportCommands->SetFrameLimit(frames);
}

void MyFrame::OnTimer(wxTimerEvent& /*event*/)
{
    pace.Ticked();
    timeCommands->Tick();
    ShowClockState(); // the pace may have changed
}

// An animation being recorded is saved with the frames it has before the
// program ends.
void MyFrame::Quit()
{
    if (exportCommands->IsRecording())
        exportCommands->FinishAnimation();
    // The session as the last collected step left it; a failure is told at
    // the next start, and the program still ends at once.
    fileCommands->KeepLastSession();
    if (endOfProgram)
        endOfProgram();
    else if (session->GetClock().IsStepping())
    {
        // Exit does not wait for the step in flight, which may take long:
        // nothing of it is kept, and ending the process without running the
        // destructors keeps them from pulling things away under it.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    else
        std::exit(0);
}

void MyFrame::OnQuit(wxCommandEvent& /*event*/)
{
    Quit();
}

void MyFrame::OnClose(wxCloseEvent& /*event*/)
{
    Quit();
}

void MyFrame::OnAbout(wxCommandEvent& /*event*/)
{
    wxMessageBox(_("Welcome to Pelastrum\n\nThe pelastrum game\n\nWritten by QUERNAL Tobin\n"
                   "Build on wxWidget 2.8.x"),
                 "About", wxOK | wxICON_INFORMATION, this);
}

void MyFrame::OnHelp(wxCommandEvent& /*event*/)
{
    wxMessageBox(_("Welcome to Pelastrum help\n\nIn Pelastrum, you can test some aspect of "
                   "gravity law.\nBuild Objects with real position,radius, speed and mass.\n\n"
                   "Press key :\nR to run simulation.\nP to pause it.\n+ to zoom\n- to unzoom\n"
                   "Ctrl-L to List Objects"),
                 "Help", wxOK, this);
}

void MyFrame::OnSize(wxSizeEvent& /*event*/)
{
    Resize();
}

void MyFrame::OnMaximize(wxMaximizeEvent& /*event*/)
{
    Resize();
}

void MyFrame::Resize()
{
    if (view2D == nullptr) // a size event during construction
        return;
    view2D->OnResize();
    Layout();
    view2D->Repaint();
}
