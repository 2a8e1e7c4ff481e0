#include "view2DWindow.h"

#include <wx/dcbuffer.h>

#include "constants.h"

wxBEGIN_EVENT_TABLE(view2DWindow, wxWindow)
    EVT_SIZE(view2DWindow::OnSize)
    EVT_PAINT(view2DWindow::OnPaint)
    EVT_ERASE_BACKGROUND(view2DWindow::OnEraseBackground)
wxEND_EVENT_TABLE()

view2DWindow::view2DWindow(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(600, 450), wxTAB_TRAVERSAL, "2DWindow"),
      owner(parent)
{
    // settings starts with zoom 2e-6 px/m, vector zoom 0.05 px/(m/s), origin
    // 0, trails and read-out on, vectors off.
    SetAutoLayout(true);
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
        univData.RemoveAt(0);
    univData.Add(*m_univ);
}

void view2DWindow::ClearCache()
{
    univData.Clear();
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
