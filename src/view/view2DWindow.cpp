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
wxEND_EVENT_TABLE()
// clang-format on

view2DWindow::view2DWindow(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(600, 450), wxTAB_TRAVERSAL, "2DWindow"),
      owner(parent)
{
    // settings starts with zoom 2e-6 px/m, vector zoom 0.05 px/(m/s), origin
    // 0, trails and read-out on, vectors off.
    SetAutoLayout(true);
    runPopup = [this](wxMenu& menu) { PopupMenu(&menu); };
}

view2DWindow::~view2DWindow() = default;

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
    return BodyHitTest::BodyAt(m, *m_univ, settings.systemOrigin, p.x, p.y);
}

bool view2DWindow::FitAll()
{
    const wxSize size = GetClientSize();
    return m_univ && FitZoom::Find(*m_univ, settings.systemOrigin, size.GetWidth(),
                                   size.GetHeight(), settings.zoom);
}

void view2DWindow::RefreshHover()
{
    const int body = pointerIn ? BodyAt(pointer) : -1;
    if (body < 0)
    {
        if (GetToolTip())
            UnsetToolTip();
        return;
    }
    // Setting the same text again would make a shown tip flicker.
    const wxString text = BodyReadout(*m_univ, body, settings.systemOrigin);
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

void view2DWindow::OnLeftDown(wxMouseEvent& event)
{
    pressAt = event.GetPosition();
    pressed = true;
    event.Skip(); // the toolkit still gives the view the focus
}

void view2DWindow::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (!pressed)
        return; // pressed elsewhere
    pressed = false;
    const wxPoint d = event.GetPosition() - pressAt;
    if (std::abs(d.x) > kClickSlop || std::abs(d.y) > kClickSlop ||
        d.x * d.x + d.y * d.y > kClickSlop * kClickSlop)
        return; // a drag, not a click
    const int body = BodyAt(pressAt);
    if (body >= 0)
        SendToOwner(ID_PICK_CENTRE, body);
}

void view2DWindow::OnMotion(wxMouseEvent& event)
{
    pointer = event.GetPosition();
    pointerIn = true;
    RefreshHover();
    event.Skip();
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
