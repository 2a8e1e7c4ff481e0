#include "view2DWindow.h"

#include <wx/dcbuffer.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <cstdlib>

#include "bodyHitTest.h"
#include "bodyReadout.h"
#include "constants.h"
#include "fitZoom.h"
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
    EVT_MENU_RANGE(view2DWindow::ID_PICK_CENTRE, view2DWindow::ID_PICK_PROPERTIES,
                   view2DWindow::OnPickMenu)
    EVT_KEY_DOWN(view2DWindow::OnKeyDown)
    EVT_MOUSE_CAPTURE_LOST(view2DWindow::OnCaptureLost)
    EVT_TIMER(wxID_ANY, view2DWindow::OnPreviewTimer)
wxEND_EVENT_TABLE()
// clang-format on

view2DWindow::view2DWindow(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(600, 450), wxTAB_TRAVERSAL, "2DWindow"),
      owner(parent), timeStepOf([] { return pelastrum::kDefaultTimeStep; }), previewTimer(this)
{
    // settings starts with zoom 2e-6 px/m, vector zoom 0.05 px/(m/s), origin
    // 0 (not the centre of mass), trails and read-out on, vectors off, no
    // launch drag.
    SetAutoLayout(true);
    runPopup = [this](wxMenu& menu) { PopupMenu(&menu); };
}

view2DWindow::~view2DWindow()
{
    previewTimer.Stop();
    if (HasCapture())
        ReleaseMouse();
}

void view2DWindow::SetUnivers(univers* universe)
{
    m_univ = universe;
}

void view2DWindow::SetSystemOrigin(int csystemOrigin)
{
    settings.systemOrigin = csystemOrigin;
}

int view2DWindow::GetSystemOrigin() const
{
    return settings.systemOrigin;
}

void view2DWindow::SetCentreOfMass(bool on)
{
    settings.centreOfMass = on;
}

void view2DWindow::ZoomX2()
{
    settings.zoom = settings.zoom + settings.zoom;
}

void view2DWindow::UnZoomX2()
{
    settings.zoom = 0.5f * settings.zoom;
}

void view2DWindow::Record()
{
    if (!m_univ)
        return; // nothing bound yet: nothing to record
    if (univData.GetCount() >= pelastrum::kHistoryCap)
    {
        univData.RemoveAt(0);
        energies.pop_front();
    }
    univData.Add(*m_univ);
    energies.push_back(MeasureEnergy(m_univ->GetBodies()));
}

void view2DWindow::ClearCache()
{
    univData.Clear();
    energies.clear();
}

void view2DWindow::DropNewest()
{
    if (univData.IsEmpty())
        return;
    univData.RemoveAt(univData.GetCount() - 1);
    energies.pop_back();
}

void view2DWindow::OnResize()
{
    int w = 0, h = 0;
    owner->GetClientSize(&w, &h);
    SetSizeHints(w, h, w, h, -1, -1);
}

float view2DWindow::GetZoom() const
{
    return settings.zoom;
}

const ViewSettings& view2DWindow::GetSettings() const
{
    return settings;
}

const univArray& view2DWindow::GetHistory() const
{
    return univData;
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
    PaintFrame(dc, GetClientSize(), m_univ, univData, settings);
}

void view2DWindow::OnEraseBackground(wxEraseEvent& /*event*/)
{
    // Every paint covers the whole area; clearing first would only flicker.
}

int view2DWindow::BodyAt(const wxPoint& p) const
{
    const wxSize size = GetClientSize();
    if (!m_univ || size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return -1;
    const PlaneMapping m(size.GetWidth(), size.GetHeight(), settings.zoom);
    return BodyHitTest::BodyAt(m, *m_univ, settings.Origin(), p.x, p.y);
}

bool view2DWindow::FitAll()
{
    const wxSize size = GetClientSize();
    return m_univ && FitZoom::Find(*m_univ, settings.Origin(), size.GetWidth(), size.GetHeight(),
                                   settings.zoom);
}

void view2DWindow::RefreshHover()
{
    // No tip over the arrow of a drag.
    const int body = pointerIn && !dragging ? BodyAt(pointer) : -1;
    if (body < 0)
    {
        if (GetToolTip())
            UnsetToolTip();
        return;
    }
    // Setting the same text again would make a shown tip flicker.
    const wxString text = BodyReadout(*m_univ, body, settings.Origin());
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
    // Only a press on empty space starts a launch: a press on a body and a
    // drag do nothing.
    launchArmed = m_univ != nullptr && BodyAt(pressAt) < 0;
    event.Skip(); // the toolkit still gives the view the focus
}

void view2DWindow::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (!pressed)
        return; // pressed elsewhere
    pressed = false;
    if (dragging)
    {
        pointer = event.GetPosition();
        LaunchDrag::Launch launch;
        const bool launched = LaunchTo(pointer, launch);
        EndDrag();
        if (launched)
        {
            lastLaunch = launch;
            SendToOwner(ID_DRAG_LAUNCH, -1);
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
    if (pressed && launchArmed && !dragging && event.LeftIsDown() && BeyondClick(pointer, pressAt))
        BeginDrag();
    else if (dragging)
        UpdateDrag();
    RefreshHover();
    event.Skip();
}

void view2DWindow::OnKeyDown(wxKeyEvent& event)
{
    if (dragging && event.GetKeyCode() == WXK_ESCAPE)
    {
        CancelDrag();
        return;
    }
    event.Skip();
}

void view2DWindow::OnCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    // Another window took the mouse (a dialog, the system): the drag is
    // over without a launch.
    CancelDrag();
}

bool view2DWindow::LaunchTo(const wxPoint& p, LaunchDrag::Launch& launch) const
{
    const wxSize size = GetClientSize();
    if (!m_univ || size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return false;
    const PlaneMapping m(size.GetWidth(), size.GetHeight(), settings.zoom);
    const ViewOrigin origin = settings.Origin();
    PlaneMapping::Origin o;
    ViewOrigin::State state;
    if (!origin.Locate(*m_univ, state) || !m.OriginOf(*m_univ, origin, o))
        return false;
    return LaunchDrag::Compute(m, o, state, timeStepOf(), pressAt.x, pressAt.y, p.x, p.y, launch);
}

view2DWindow::PreviewKey view2DWindow::KeyNow() const
{
    PreviewKey key;
    key.time = m_univ ? m_univ->GetAbsoluteTime() : 0.0f;
    key.count = m_univ ? m_univ->GetSystemNumber() : 0;
    key.origin = settings.Origin();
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
        // The body exactly as Create Object will add it from the dialog.
        preview.Start(*m_univ, LaunchDrag::BodyOf(launch, launchMass, 0.0f), settings.Origin(),
                      stepper, timeStepOf(), kPreviewSteps);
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

void view2DWindow::SetStepper(PreviewPath::Stepper step)
{
    stepper = std::move(step);
}

void view2DWindow::SetTimeStepSource(std::function<float()> source)
{
    timeStepOf = std::move(source);
}

void view2DWindow::OnLeave(wxMouseEvent& event)
{
    pointerIn = false;
    RefreshHover();
    event.Skip();
}

void view2DWindow::OnWheel(wxMouseEvent& event)
{
    const int delta = event.GetWheelDelta();
    if (delta <= 0 || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
    {
        event.Skip();
        return;
    }
    // Fine-grained wheels send fractions of a notch: they add up.
    wheelRotation += event.GetWheelRotation();
    while (wheelRotation >= delta)
    {
        wheelRotation -= delta;
        SendToOwner(ID_WHEEL_ZOOM, -1);
    }
    while (wheelRotation <= -delta)
    {
        wheelRotation += delta;
        SendToOwner(ID_WHEEL_UNZOOM, -1);
    }
}

void view2DWindow::OnRightDown(wxMouseEvent& event)
{
    if (dragging)
        return; // the drag goes on; no menu
    const int body = BodyAt(event.GetPosition());
    if (body < 0)
    {
        event.Skip();
        return;
    }
    menuBody = body;
    wxMenu menu;
    menu.Append(ID_PICK_CENTRE, _("Centre View Here"));
    menu.Append(ID_PICK_REMOVE, _("Remove"));
    menu.Append(ID_PICK_PROPERTIES, _("Properties..."));
    showingMenu = true; // ticks go on while it is open
    runPopup(menu);
    showingMenu = false;
}

void view2DWindow::OnPickMenu(wxCommandEvent& event)
{
    SendToOwner(event.GetId(), menuBody);
}
