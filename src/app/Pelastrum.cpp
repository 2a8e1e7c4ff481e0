#include "Pelastrum.h"

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "afterFirstPaint.h"
#include "clockStatus.h"
#include "commandLine.h"
#include "menuTable.h"
#include "mergeTouching.h"
#include "recentFiles.h"
#include "startingUniverse.h"

bool MyApp::OnInit()
{
    ShowMainWindow(startFile.empty() ? wxString() : StartFilePath(startFile));
    return true;
}

MyFrame* ShowMainWindow(const wxString& startFile)
{
    MyFrame* frame = new MyFrame("Pelastrum", wxPoint(50, 50), wxSize(610, 460));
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
    EVT_MENU(ID_LIST_OBJECTS, MyFrame::OnList)
    EVT_MENU(ID_ADD_OBJECT, MyFrame::OnAddObject)
    EVT_MENU(ID_REMOVE_OBJECT, MyFrame::OnRemoveObject)
    EVT_MENU(ID_TIME_START, MyFrame::OnTimeStart)
    EVT_MENU(ID_TIME_STOP, MyFrame::OnTimeStop)
    EVT_MENU(ID_TIME_STEP, MyFrame::OnTimeStep)
    EVT_MENU(ID_TIME_ACC, MyFrame::OnTimeAcc)
    EVT_MENU(ID_TIME_DEC, MyFrame::OnTimeDec)
    EVT_MENU(ID_ZOOM, MyFrame::OnZoom)
    EVT_MENU(ID_UNZOOM, MyFrame::OnUnZoom)
    EVT_MENU(ID_CHANGE_ORIGIN, MyFrame::OnChangeOrigin)
    EVT_MENU(ID_FIT_ALL, MyFrame::OnFitAll)
    EVT_MENU_RANGE(ID_INTEGRATOR_CLASSIC, ID_INTEGRATOR_PEFRL, MyFrame::OnIntegrator)
    EVT_MENU(ID_MERGE_TOUCHING, MyFrame::OnMergeTouching)
    EVT_MENU(ID_BACK, MyFrame::OnBack)
    EVT_MENU(ID_BACK_100, MyFrame::OnBack)
    EVT_MENU(ID_UNDO, MyFrame::OnUndo)
    EVT_MENU(ID_REDO, MyFrame::OnRedo)
    EVT_MENU(ID_CENTRE_OF_MASS, MyFrame::OnCentreOfMass)
    EVT_MENU(ID_GRAPHS, MyFrame::OnGraphs)
    EVT_MENU(view2DWindow::ID_DRAG_LAUNCH, MyFrame::OnDragLaunch)
    EVT_MENU(view2DWindow::ID_WHEEL_ZOOM, MyFrame::OnZoom)
    EVT_MENU(view2DWindow::ID_WHEEL_UNZOOM, MyFrame::OnUnZoom)
    EVT_MENU(view2DWindow::ID_PICK_CENTRE, MyFrame::OnPickCentre)
    EVT_MENU(view2DWindow::ID_PICK_REMOVE, MyFrame::OnPickRemove)
    EVT_MENU(view2DWindow::ID_PICK_PROPERTIES, MyFrame::OnPickProperties)
    EVT_MENU(ID_NEW, MyFrame::OnNew)
    EVT_MENU(ID_OPEN, MyFrame::OnOpen)
    EVT_MENU(ID_SAVE, MyFrame::OnSave)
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

// Steps a launch preview's private universe as the clock steps the real one:
// each copy of the function has an integrator of kind of its own.
PreviewPath::Stepper StepperOf(IntegratorKind kind)
{
    return
        [integrator = Integrator(kind)](univers& u, float dt) mutable { integrator.Step(u, dt); };
}
} // namespace

MyFrame::MyFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(nullptr, wxID_ANY, title, pos, size, style)
{
    BuildMenuBar();

    // Field 0 takes the messages of the commands, field 1 the clock's state,
    // field 2 is kept for the energy drift.
    CreateStatusBar(3);
    const int widths[] = {-1, 240, 150};
    SetStatusWidths(3, widths);
    SetStatusText(_("Welcome to Pelastrum!"), 0);

    m_universe = std::make_unique<univers>();
    m_universe->SetAbsoluteTime(0.0f);
    AddStartingBodies(*m_universe);
    energyBaseline = MeasureEnergy(m_universe->GetBodies());

    sizerTop = new wxBoxSizer(wxVERTICAL);
    view2D = new view2DWindow(this, ID_VIEW2D);
    view2D->SetUnivers(m_universe.get());
    view2D->SetSystemOrigin(0);
    // A launch preview steps as the clock does, with the clock's step.
    view2D->SetStepper(StepperOf(integrator.GetKind()));
    view2D->SetTimeStepSource([this] { return deltat; });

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

    m_timer = std::make_unique<wxTimer>(this, ID_TIMER);
    m_running = false;
    ShowClockState();
    UpdateEditMenu();

    SetUpDesktop();
    SetUpExport();
}

MyFrame::~MyFrame()
{
    m_timer->Stop();
    // The view points at our universe: let it go before the universe does.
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
void MyFrame::InstallBareKeyAccelerators()
{
    std::vector<wxAcceleratorEntry> entries;
    wxMenuBar* bar = GetMenuBar();
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
    {
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
        {
            std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
            if (!accel || accel->GetFlags() != wxACCEL_NORMAL)
                continue;
            const int id = item->GetId();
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
}

void MyFrame::RepaintView()
{
    // Bodies, zoom or origin may have moved under a resting pointer.
    view2D->RefreshHover();
    view2D->Refresh(true);
    view2D->Update();
    FollowGraphs();
}

void MyFrame::FollowGraphs()
{
    if (graphs)
        graphs->Follow();
}

void MyFrame::OnGraphs(wxCommandEvent& /*event*/)
{
    if (!graphs)
        graphs =
            new graphsWindow(this, {view2D, m_universe.get(), [this] { return energyBaseline; }});
    graphs->Show();
    graphs->Raise();
}

void MyFrame::ShowClockState()
{
    SetStatusText(ClockStatusText(m_running, deltat, view2D->GetZoom()), 1);
}

void MyFrame::StartClock()
{
    m_timer->Start(static_cast<int>(m_interval), wxTIMER_CONTINUOUS);
    m_running = true;
    ShowClockState();
    // The ticks from here to the next stop are one change.
    if (!undo.IsOpen())
        undo.Begin("Run", *m_universe, view2D->GetSystemOrigin());
    UpdateEditMenu();
}

void MyFrame::StopClock()
{
    m_timer->Stop();
    m_running = false;
    ShowClockState();
    undo.End(*m_universe, view2D->GetSystemOrigin());
    UpdateEditMenu();
}

void MyFrame::Edit(const char* label, const std::function<bool()>& change)
{
    undo.End(*m_universe, view2D->GetSystemOrigin()); // the run so far is a change of its own
    UndoEntry entry;
    entry.before = *m_universe;
    entry.originBefore = view2D->GetSystemOrigin();
    const bool made = change();
    entry.after = *m_universe;
    entry.originAfter = view2D->GetSystemOrigin();
    entry.label = made ? label : "Run";
    // Without the change, only ticks count; an origin moved back to body 0
    // by a cancelled command is no change of the universe.
    if (made || !SameUniverse(entry.before, entry.after))
        undo.Push(std::move(entry));
    if (m_running)
        undo.Begin("Run", *m_universe, view2D->GetSystemOrigin());
    UpdateEditMenu();
}

void MyFrame::UpdateEditMenu()
{
    // While the clock runs, Undo first pauses, ending the run, then undoes it.
    const bool canUndo = undo.CanUndo() || undo.IsOpen();
    const wxString undoing = undo.IsOpen() ? wxString("Run") : wxString(undo.UndoLabel());
    ShowEditItem(ID_UNDO,
                 canUndo ? wxString::Format(_("&Undo %s\tCtrl+Z"), wxGetTranslation(undoing))
                         : wxString(_("&Undo\tCtrl+Z")),
                 canUndo);
    ShowEditItem(ID_REDO,
                 undo.CanRedo() ? wxString::Format(_("&Redo %s\tCtrl+Y"),
                                                   wxGetTranslation(wxString(undo.RedoLabel())))
                                : wxString(_("&Redo\tCtrl+Y")),
                 undo.CanRedo());
}

// Relabelling a menu item costs the toolkit a rebuild of its accelerators:
// only what changed is set.
void MyFrame::ShowEditItem(int id, const wxString& label, bool enabled)
{
    wxMenuItem* item = GetMenuBar()->FindItem(id);
    if (item->GetItemLabel() != label)
        item->SetItemLabel(label);
    if (item->IsEnabled() != enabled)
        item->Enable(enabled);
}

void MyFrame::Restore(const univers& universe, int origin)
{
    *m_universe = universe;
    view2D->SetSystemOrigin(origin);
    ClearTrails();
    UpdateEditMenu();
}

void MyFrame::OnUndo(wxCommandEvent& /*event*/)
{
    StopClock(); // a run under way becomes the change to undo
    if (const UndoEntry* entry = undo.Undo())
        Restore(entry->before, entry->originBefore);
    UpdateEditMenu();
}

void MyFrame::OnRedo(wxCommandEvent& /*event*/)
{
    StopClock();
    if (const UndoEntry* entry = undo.Redo())
        Restore(entry->after, entry->originAfter);
    UpdateEditMenu();
}

// The universe becomes the snapshot before the newest, which is dropped: the
// recorded state one step earlier, trails and all.
void MyFrame::OnBack(wxCommandEvent& event)
{
    StopClock();
    if (view2D->GetHistory().GetCount() < 2)
    {
        SetStatusText(_("Nothing to go back to"), 0);
        return;
    }
    const int times = event.GetId() == ID_BACK_100 ? 100 : 1;
    Edit("Back", [&] {
        for (int k = 0; k < times && view2D->GetHistory().GetCount() >= 2; ++k)
            view2D->DropNewest();
        const univArray& history = view2D->GetHistory();
        *m_universe = history[history.GetCount() - 1];
        if (view2D->GetSystemOrigin() >= m_universe->GetSystemNumber())
            view2D->SetSystemOrigin(0);
        UniverseEdited(); // the trails stay
        RepaintView();
        return true;
    });
}

void MyFrame::ClearTrails()
{
    UniverseEdited();
    view2D->ClearCache();
    RepaintView();
}

void MyFrame::UniverseEdited()
{
    integrator.Invalidate();
    energyBaseline = MeasureEnergy(m_universe->GetBodies());
    SetStatusText(wxString(), 2); // until the next step measures a drift
    FollowGraphs();               // the drift is measured from the new E0
}

void MyFrame::MergeTouchingBodies()
{
    if (!mergeTouching || bodyNamingWindows > 0 || view2D->IsShowingMenu())
        return;
    const MergeReport report = MergeTouching(m_universe->GetBodies());
    if (report.merges.empty())
        return;
    view2D->SetSystemOrigin(report.Follow(view2D->GetSystemOrigin()));
    const MergeReport::Pair last = report.merges.back();
    SetStatusText(wxString::Format(_("Objects %d and %d merged"), last.kept, last.removed), 0);
    // Old snapshots would be drawn around a renumbered origin. The tick
    // records and repaints next, so the trails are emptied without a paint.
    UniverseEdited();
    view2D->ClearCache();
}

void MyFrame::ResetView()
{
    view2D->SetSystemOrigin(0);
    ClearTrails();
}

void MyFrame::Tick()
{
    if (!rangeGuard.Step(*m_universe, deltat, integrator))
    {
        // The universe is as it was before the step and nothing is recorded.
        StopClock();
        UniverseEdited();
        wxMessageBox(wxString::Format(_("The time step of %e s is too large: objects would leave "
                                        "the range of numbers.\nTime is paused; press K (Lower) "
                                        "to make the step smaller."),
                                      static_cast<double>(deltat)),
                     "Time", wxOK | wxICON_WARNING, this);
        return;
    }
    MergeTouchingBodies();
    view2D->Record();
    SetStatusText(EnergyDriftText(energyBaseline, view2D->GetEnergies().back()), 2);
    RepaintView();
    AddAnimationFrame();
}

// An animation being recorded is saved with the frames it has before the
// program ends.
void MyFrame::OnQuit(wxCommandEvent& /*event*/)
{
    if (animation)
        FinishAnimation();
    std::exit(0);
}

void MyFrame::OnClose(wxCloseEvent& /*event*/)
{
    if (animation)
        FinishAnimation();
    std::exit(0);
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
    RepaintView();
}

void MyFrame::OnTimer(wxTimerEvent& /*event*/)
{
    Tick();
}

void MyFrame::OnTimeStart(wxCommandEvent& /*event*/)
{
    if (m_running)
        return; // keep the running timer's phase
    StartClock();
}

void MyFrame::OnTimeStop(wxCommandEvent& /*event*/)
{
    StopClock();
}

void MyFrame::OnTimeStep(wxCommandEvent& /*event*/)
{
    StopClock();
    Edit("Step", [this] {
        Tick();
        return true;
    });
}

// The step stays finite and positive: a doubling that would overflow and a
// halving that would leave the normal range are refused, so that any number
// of Faster followed by as many Lower gives the step back exactly.
void MyFrame::OnTimeAcc(wxCommandEvent& /*event*/)
{
    const float doubled = deltat + deltat;
    if (std::isfinite(doubled))
        deltat = doubled;
    ShowClockState();
}

void MyFrame::OnTimeDec(wxCommandEvent& /*event*/)
{
    const float halved = 0.5f * deltat;
    if (std::fabs(halved) >= FLT_MIN)
        deltat = halved;
    ShowClockState();
}

void MyFrame::OnZoom(wxCommandEvent& /*event*/)
{
    view2D->ZoomX2();
    ShowClockState();
    RepaintView();
}

void MyFrame::OnUnZoom(wxCommandEvent& /*event*/)
{
    view2D->UnZoomX2();
    ShowClockState();
    RepaintView();
}

void MyFrame::OnChangeOrigin(wxCommandEvent& /*event*/)
{
    const int origin = view2D->GetSystemOrigin();
    const int count = m_universe->GetSystemNumber();
    // From the centre of mass, back to the first body.
    const bool fromCentreOfMass = view2D->IsCentreOfMass();
    view2D->SetCentreOfMass(false);
    view2D->SetSystemOrigin(!fromCentreOfMass && origin < count - 1 ? origin + 1 : 0);
    RepaintView();
}

void MyFrame::OnCentreOfMass(wxCommandEvent& /*event*/)
{
    view2D->SetCentreOfMass(true); // as Change Origin: the trails stay
    RepaintView();
}

void MyFrame::OnFitAll(wxCommandEvent& /*event*/)
{
    view2D->FitAll();
    ShowClockState();
    RepaintView();
}

void MyFrame::OnIntegrator(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_INTEGRATOR_LEAPFROG:
        integrator.SetKind(IntegratorKind::Leapfrog);
        break;
    case ID_INTEGRATOR_PEFRL:
        integrator.SetKind(IntegratorKind::Pefrl);
        break;
    default:
        integrator.SetKind(IntegratorKind::Classic);
        break;
    }
    GetMenuBar()->Check(event.GetId(), true);
    view2D->SetStepper(StepperOf(integrator.GetKind()));
    UniverseEdited(); // the drift is measured from the switch on
}

void MyFrame::OnMergeTouching(wxCommandEvent& event)
{
    mergeTouching = event.IsChecked();
    GetMenuBar()->Check(ID_MERGE_TOUCHING, mergeTouching);
}

void MyFrame::OnPickCentre(wxCommandEvent& event)
{
    const int body = event.GetInt();
    if (body < 0 || body >= m_universe->GetSystemNumber())
        return;
    view2D->SetCentreOfMass(false);
    view2D->SetSystemOrigin(body); // as Change Origin: the trails stay
    RepaintView();
}

void MyFrame::OnPickRemove(wxCommandEvent& event)
{
    const int body = event.GetInt();
    if (body < 0 || body >= m_universe->GetSystemNumber())
        return;
    Edit("Remove Object", [&] {
        m_universe->RemoveSystem(body);
        ResetView(); // as Remove Object(s)
        return true;
    });
}

void MyFrame::OnNew(wxCommandEvent& /*event*/)
{
    StopClock();
    Edit("New", [this] {
        m_universe->Clear();
        ResetView();
        return true;
    });
}
