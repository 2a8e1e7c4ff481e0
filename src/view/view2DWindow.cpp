#include "view2DWindow.h"

#include <wx/dcbuffer.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <cstdlib>

#include "bodyHitTest.h"
#include "bodyReadout.h"
#include "constants.h"
#include "fitZoom.h"
#include "modalDialogs.h"
#include "planeMapping.h"

// clang-format off
wxBEGIN_EVENT_TABLE(view2DWindow, wxWindow)
    EVT_SIZE(view2DWindow::OnSize)
    EVT_PAINT(view2DWindow::OnPaint)
    EVT_ERASE_BACKGROUND(view2DWindow::OnEraseBackground)
    EVT_LEFT_DOWN(view2DWindow::OnLeftDown)
    EVT_LEFT_UP(view2DWindow::OnLeftUp)
    EVT_MOTION(view2DWindow::OnMotion)
    EVT_LEAVE_WINDOW(view2DWindow::OnLeave)
    EVT_MOUSEWHEEL(view2DWindow::OnWheel)
    EVT_RIGHT_DOWN(view2DWindow::OnRightDown)
    EVT_MIDDLE_DOWN(view2DWindow::OnMiddleDown)
    EVT_MIDDLE_UP(view2DWindow::OnMiddleUp)
    EVT_MENU_RANGE(view2DWindow::ID_PICK_CENTRE, view2DWindow::ID_PICK_PROPERTIES,
                   view2DWindow::OnPickMenu)
    EVT_KEY_DOWN(view2DWindow::OnKeyDown)
    EVT_MOUSE_CAPTURE_LOST(view2DWindow::OnCaptureLost)
    EVT_TIMER(wxID_ANY, view2DWindow::OnPreviewTimer)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// What the view draws changes with these.
constexpr unsigned kRepaintOn = SessionChanged::kUniverse | SessionChanged::kStepped |
                                SessionChanged::kTrails | SessionChanged::kHistory |
                                SessionChanged::kOrigin | SessionChanged::kZoom |
                                SessionChanged::kUnits;
// The merge rings' timer; the preview's has its own identifier.
constexpr int kRingTimerId = 7099;
// The predicted paths' timer.
constexpr int kPathTimerId = 7039;
} // namespace

PreviewPath::Stepper view2DWindow::StepperOf(IntegratorKind kind)
{
    return
        [integrator = Integrator(kind)](univers& u, float dt) mutable { integrator.Step(u, dt); };
}

view2DWindow::view2DWindow(wxWindow* parent, wxWindowID id, Session& shown)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(600, 450), wxTAB_TRAVERSAL, "2DWindow"),
      owner(parent), session(shown), previewTimer(this), ringTimer(this, kRingTimerId),
      pathTimer(this, kPathTimerId)
{
    // settings starts with zoom 2e-6 px/m, vector zoom 0.05 px/(m/s), trails
    // and read-out on, vectors off, no launch drag.
    SetAutoLayout(true);
    // A tip showing goes as a modal dialog opens; back as the last closes.
    dialogsKey = modaldialogs::Subscribe([this] { RefreshHover(); });
    runPopup = [this](wxMenu& menu) { PopupMenu(&menu); };
    sessionKey = session.Subscribe([this](const SessionChanged& c) { OnSessionChanged(c); });
    // Before the event table's timer entry, which is the preview's.
    Bind(wxEVT_TIMER, &view2DWindow::OnRingTimer, this, kRingTimerId);
    Bind(wxEVT_TIMER, &view2DWindow::OnPathTimer, this, kPathTimerId);
}

view2DWindow::~view2DWindow()
{
    session.Unsubscribe(sessionKey);
    previewTimer.Stop();
    ringTimer.Stop();
    pathTimer.Stop();
    if (HasCapture())
        ReleaseMouse();
    modaldialogs::Unsubscribe(dialogsKey);
}

void view2DWindow::OnSessionChanged(const SessionChanged& change)
{
    // A session file's zoom, or Reset View's.
    if (change.Has(SessionChanged::kZoom))
        settings.zoom = change.zoom;
    // A new origin is looked at from its centre (one a merge renumbered is
    // the same origin).
    if (change.Has(SessionChanged::kOrigin) && !change.Has(SessionChanged::kStepped))
        settings.pan = ViewPan();
    if (change.Any(SessionChanged::kStepped | SessionChanged::kOrigin | SessionChanged::kZoom))
        FollowHeld();
    // The pulls of the new state, once, for every paint of it.
    if (settings.showGravityArrows && change.Has(SessionChanged::kUniverse))
        WorkOutPulls();
    // A merge marks its place; a new universe leaves no place to mark.
    if (change.Has(SessionChanged::kMerged))
    {
        mergeRings.Add(session.GetUniverse(), change.step.merges, session.GetOrigin());
        if (!ringTimer.IsRunning())
            ringTimer.Start(MergeRings::kFrameMs, wxTIMER_CONTINUOUS);
    }
    else if (change.Has(SessionChanged::kTrails))
    {
        mergeRings.Clear();
        ringTimer.Stop();
    }
    // The tape's stuck ends follow their bodies; one shown over no bodies is
    // placed once there is an origin.
    if (settings.tape.shown && !settings.tape.placed)
        settings.tape.Place(Mapping(), session.GetUniverse(), session.GetOrigin());
    if (change.Has(SessionChanged::kMerged))
        settings.tape.Renumber(change.step.merges);
    if (change.Any(SessionChanged::kUniverse | SessionChanged::kStepped | SessionChanged::kOrigin |
                   SessionChanged::kMerged))
        settings.tape.Follow(session.GetUniverse(), session.GetOrigin());
    FollowPaths(change);
    if (change.Any(kRepaintOn))
        Repaint();
}

void view2DWindow::OnRingTimer(wxTimerEvent& /*event*/)
{
    if (!mergeRings.Advance())
        ringTimer.Stop();
    Refresh(false);
}

void view2DWindow::Repaint()
{
    // Bodies, zoom or origin may have moved under a resting pointer.
    RefreshHover();
    Refresh(true);
    Update();
}

void view2DWindow::OnResize()
{
    int w = 0, h = 0;
    owner->GetClientSize(&w, &h);
    w = std::max(1, w - panelWidth);
    SetSizeHints(w, h, w, h, -1, -1);
}

void view2DWindow::SetPanelWidth(int px)
{
    panelWidth = std::max(0, px);
    OnResize();
}

void view2DWindow::SetSelectedBody(int body)
{
    if (settings.selectedBody == body)
        return;
    settings.selectedBody = body;
    if (settings.showPredictedPaths)
        PredictPaths();
    Refresh(false);
}

void view2DWindow::SetShowLabels(bool show)
{
    settings.showLabels = show;
    Refresh(false);
}

float view2DWindow::GetZoom() const
{
    return settings.zoom;
}

ViewSettings view2DWindow::GetSettings() const
{
    ViewSettings s = settings;
    s.systemOrigin = session.GetOrigin().body;
    s.centreOfMass = session.GetOrigin().centreOfMass;
    s.units = session.GetUnits();
    s.draggedArrow = gesture == Gesture::SetVelocity ? movedBody : -1;
    s.mergeRings = mergeRings.Rings();
    s.epoch = session.GetEpoch();
    if (s.showVelocityArrows)
        s.arrowScale = ArrowScale();
    return s;
}

void view2DWindow::OnSize(wxSizeEvent& /*event*/)
{
    OnResize();
}

void view2DWindow::OnPaint(wxPaintEvent& /*event*/)
{
    wxBufferedPaintDC dc(this, wxBUFFER_CLIENT_AREA);
    // The buffer may be larger than the window (it can be shared and kept
    // from a time the window was larger): draw for what the user sees.
    PaintFrame(dc, GetClientSize(), &session.GetUniverse(), GetHistory(), GetSettings(), worker,
               &trails);
}

void view2DWindow::OnEraseBackground(wxEraseEvent& /*event*/)
{
    // Every paint covers the whole area; clearing first would only flicker.
}

int view2DWindow::BodyAt(const wxPoint& p) const
{
    const wxSize size = GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return -1;
    return BodyHitTest::BodyAt(Mapping(), session.GetUniverse(), session.GetOrigin(), p.x, p.y);
}

bool view2DWindow::FitAll()
{
    // The fit is about the origin: the view is centred on it again.
    settings.pan = ViewPan();
    const wxSize size = GetClientSize();
    return FitZoom::Find(session.GetUniverse(), session.GetOrigin(), size.GetWidth(),
                         size.GetHeight(), settings.zoom);
}

void view2DWindow::RefreshHover()
{
    // No tip over the arrow of a drag, nor over a modal dialog.
    const int body = pointerIn && !dragging && !modaldialogs::AnyOpen() ? BodyAt(pointer) : -1;
    if (body < 0)
    {
        if (GetToolTip())
            UnsetToolTip();
        return;
    }
    // Setting the same text again would make a shown tip flicker.
    const wxString text =
        BodyReadout(session.GetUniverse(), body, session.GetOrigin(), session.GetUnits());
    if (!GetToolTip() || GetToolTipText() != text)
        SetToolTip(text);
}

void view2DWindow::SetPopupRunner(PopupRunner runner)
{
    runPopup = std::move(runner);
}

void view2DWindow::SendToOwner(int id, int body)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetInt(body);
    command.SetEventObject(this);
    owner->ProcessWindowEvent(command);
}

namespace
{
// Whether the pointer at p has left the click distance from a press at q.
bool BeyondClick(const wxPoint& p, const wxPoint& q)
{
    const wxPoint d = p - q;
    const int slop = view2DWindow::kClickSlop;
    return std::abs(d.x) > slop || std::abs(d.y) > slop || d.x * d.x + d.y * d.y > slop * slop;
}
} // namespace

void view2DWindow::OnLeftDown(wxMouseEvent& event)
{
    if (dragging)
        CancelDrag(); // a press that the last release never ended
    pressAt = event.GetPosition();
    pressed = true;
    // A press on a body and a drag move it; on empty space, a launch, or
    // with Shift a pan.
    armed = ArmedBy(pressAt, event.ShiftDown());
    launchArmed = armed == Gesture::None && BodyAt(pressAt) < 0;
    event.Skip(); // the toolkit still gives the view the focus
}

void view2DWindow::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (!pressed)
        return; // pressed elsewhere
    pressed = false;
    if (gesture != Gesture::None)
    {
        if (gesture == Gesture::Tape)
            pointer = event.GetPosition(); // the end is let go where the button is
        EndGesture();
        return;
    }
    if (armed == Gesture::Tape)
    {
        armed = Gesture::None;
        return; // a click on a handle: not on the body under it
    }
    armed = Gesture::None;
    if (dragging)
    {
        pointer = event.GetPosition();
        LaunchDrag::Launch launch;
        const bool launched = LaunchTo(pointer, launch);
        EndDrag();
        if (launched)
        {
            lastLaunch = launch;
            LaunchEvent released(launch);
            released.SetEventObject(this);
            owner->ProcessWindowEvent(released);
        }
        return;
    }
    if (BeyondClick(event.GetPosition(), pressAt))
        return; // a drag from a body, not a click
    const int body = BodyAt(pressAt);
    if (body >= 0)
        SendToOwner(ID_PICK_CENTRE, body);
}

void view2DWindow::OnMotion(wxMouseEvent& event)
{
    pointer = event.GetPosition();
    pointerIn = true;
    const bool held = event.LeftIsDown() || event.MiddleIsDown();
    if (pressed && launchArmed && !dragging && event.LeftIsDown() && BeyondClick(pointer, pressAt))
        BeginDrag();
    else if (dragging)
        UpdateDrag();
    else if (gesture == Gesture::None && armed != Gesture::None && held &&
             BeyondClick(pointer, pressAt))
        BeginGesture();
    else if (gesture != Gesture::None)
        UpdateGesture(pointer);
    RefreshHover();
    event.Skip();
}

void view2DWindow::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    // Another window took the mouse (a dialog, the system): the drag is
    // over without a launch; a moved body stays where it was let go.
    CancelDrag();
    pressed = false;
    EndGesture();
}

bool view2DWindow::LaunchTo(const wxPoint& p, LaunchDrag::Launch& launch) const
{
    const wxSize size = GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return false;
    const PlaneMapping m = Mapping();
    const univers& u = session.GetUniverse();
    const ViewOrigin& origin = session.GetOrigin();
    PlaneMapping::Origin o;
    // An empty universe has no origin body: a launch there is relative to
    // the plane's zero, at rest and without mass.
    ViewOrigin::State state;
    const bool located = u.GetSystemNumber() == 0
                             ? m.OriginAt(0.0, 0.0, o)
                             : origin.Locate(u, state) && m.OriginOf(u, origin, o);
    if (!located)
        return false;
    return LaunchDrag::Compute(m, o, state, session.GetClock().GetTimeStep(), pressAt.x, pressAt.y,
                               p.x, p.y, launch);
}

view2DWindow::PreviewKey view2DWindow::KeyNow() const
{
    PreviewKey key;
    key.time = session.GetUniverse().GetAbsoluteTime();
    key.count = session.GetUniverse().GetSystemNumber();
    key.origin = session.GetOrigin();
    key.zoom = settings.zoom;
    return key;
}

void view2DWindow::BeginDrag()
{
    dragging = true;
    if (!HasCapture())
        CaptureMouse();
    previewTimer.Start(kPreviewPollMs, wxTIMER_CONTINUOUS);
    UpdateDrag();
}

void view2DWindow::UpdateDrag()
{
    LaunchSketch& sketch = settings.launch;
    sketch.active = true;
    sketch.pressX = pressAt.x;
    sketch.pressY = pressAt.y;
    sketch.pointerX = pointer.x;
    sketch.pointerY = pointer.y;
    sketch.path.clear();
    sketch.circlePx = 0.0;
    previewKey = KeyNow();
    LaunchDrag::Launch launch;
    if (LaunchTo(pointer, launch))
    {
        sketch.circlePx = launch.circlePx;
        // The body exactly as Create Object will add it from the dialog,
        // among the heaviest bodies of a large universe.
        ViewOrigin from = session.GetOrigin();
        const univers stepped = PreviewPath::Heaviest(session.GetUniverse(), from);
        preview.Start(stepped, LaunchDrag::BodyOf(launch, lastAdded.mass, 0.0f), from,
                      StepperOf(session.GetSimulation().GetIntegratorKind()),
                      session.GetClock().GetTimeStep(), kPreviewSteps);
    }
    else
    {
        preview.Stop();
    }
    Refresh();
}

void view2DWindow::EndDrag()
{
    dragging = false;
    launchArmed = false;
    previewTimer.Stop();
    preview.Stop();
    settings.launch = LaunchSketch();
    if (HasCapture())
        ReleaseMouse();
    Refresh();
}

void view2DWindow::CancelDrag()
{
    if (!dragging)
        return;
    pressed = false;
    EndDrag();
}

void view2DWindow::OnPreviewTimer(wxTimerEvent& /*event*/)
{
    if (!dragging)
        return;
    // The clock ticked, a body came or went, the origin or the zoom changed:
    // the course starts again from the universe as it is now.
    if (!(KeyNow() == previewKey))
    {
        UpdateDrag();
        return;
    }
    if (preview.Count() != settings.launch.path.size())
    {
        preview.Points(settings.launch.path);
        Refresh();
    }
}

void view2DWindow::OnLeave(wxMouseEvent& event)
{
    pointerIn = false;
    RefreshHover();
    event.Skip();
}

void view2DWindow::OnRightDown(wxMouseEvent& event)
{
    if (dragging)
        return; // the drag goes on; no menu
    // The menu names a body by index: bodies keep their indices from before
    // the body is found until the menu closes (ticks go on, without merges).
    const SessionClock::IndexHold keep = session.GetClock().KeepIndices();
    const int body = BodyAt(event.GetPosition());
    if (body < 0)
    {
        event.Skip();
        return;
    }
    menuBody = body;
    wxMenu menu;
    // A named body's menu says whose it is; an unnamed body's has no title.
    if (!session.GetUniverse().GetBodies().GetName(static_cast<std::size_t>(body)).empty())
    {
        menu.Append(wxID_ANY, BodyTitle(session.GetUniverse(), body))->Enable(false);
        menu.AppendSeparator();
    }
    menu.Append(ID_PICK_CENTRE, _("Centre View Here"));
    menu.Append(ID_PICK_REMOVE, _("Remove"));
    menu.Append(ID_PICK_PROPERTIES, _("Properties..."));
    runPopup(menu);
}

void view2DWindow::OnPickMenu(wxCommandEvent& event)
{
    SendToOwner(event.GetId(), menuBody);
}
