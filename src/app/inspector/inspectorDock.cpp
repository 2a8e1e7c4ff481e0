#include "inspectorDock.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include <algorithm>

#include "commandIds.h"
#include "configFile.h"
#include "inspectorPanel.h"
#include "view2DWindow.h"

namespace
{
// The configuration file's record of an open inspector: "1" when open.
const char* const kOpenKey = "/Inspector/Open";
// The sash between the view and the panel, px.
constexpr int kSashWidth = 6;
} // namespace

InspectorDock::InspectorDock(const CommandContext& context) : ctx(context)
{
    wxWindow& frame = ctx.host.Window();
    frame.Bind(wxEVT_MENU, &InspectorDock::OnInspector, this, ID_INSPECTOR);
    frame.Bind(wxEVT_MENU, &InspectorDock::OnLabels, this, ID_LABELS);
    frame.Bind(wxEVT_MENU, &InspectorDock::OnPickCentre, this, view2DWindow::ID_PICK_CENTRE);
    frame.Bind(wxEVT_UPDATE_UI, &InspectorDock::OnUpdateUI, this, ID_INSPECTOR);
    frame.Bind(wxEVT_UPDATE_UI, &InspectorDock::OnUpdateUI, this, ID_LABELS);
    if (configfile::ReadValue(configfile::DefaultPath(), kOpenKey, wxString()) == "1")
        Open(false);
}

void InspectorDock::Open(bool remember)
{
    if (panel != nullptr)
        return;
    wxWindow& frame = ctx.host.Window();
    const wxSize client = frame.GetClientSize();
    minBefore = frame.GetMinSize();
    sash = new wxWindow(&frame, wxID_ANY, wxDefaultPosition, wxSize(kSashWidth, client.y));
    sash->SetCursor(wxCursor(wxCURSOR_SIZEWE));
    sash->Bind(wxEVT_LEFT_DOWN, &InspectorDock::OnSashDown, this);
    sash->Bind(wxEVT_MOTION, &InspectorDock::OnSashMotion, this);
    sash->Bind(wxEVT_LEFT_UP, &InspectorDock::OnSashUp, this);
    sash->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragFrom = -1; });
    panel = new InspectorPanel(&frame, ctx.session, ctx.view);
    frame.GetSizer()->Add(sash, 0, wxEXPAND);
    frame.GetSizer()->Add(panel, 0, wxEXPAND);
    if (minBefore.x > 0)
        frame.SetMinSize(wxSize(minBefore.x + width, minBefore.y));
    // The window grows by the panel: the view keeps its size.
    frame.SetClientSize(client.x + width, client.y);
    Relayout();
    if (remember)
        configfile::WriteValue(configfile::DefaultPath(), kOpenKey, "1");
}

void InspectorDock::Close(bool remember)
{
    if (panel == nullptr)
        return;
    wxWindow& frame = ctx.host.Window();
    const wxSize client = frame.GetClientSize();
    panel->StopListening();
    frame.GetSizer()->Detach(panel);
    frame.GetSizer()->Detach(sash);
    panel->Destroy();
    sash->Destroy();
    panel = nullptr;
    sash = nullptr;
    ctx.view.SetSelectedBody(-1);
    ctx.view.SetPanelWidth(0);
    frame.SetMinSize(minBefore);
    frame.SetClientSize(std::max(1, client.x - width), client.y);
    ctx.view.OnResize();
    frame.Layout();
    ctx.view.Repaint();
    if (remember)
        configfile::WriteValue(configfile::DefaultPath(), kOpenKey, "0");
}

void InspectorDock::SetWidth(int px)
{
    const int room = ctx.host.Window().GetClientSize().x - kMinWidth;
    width = std::max(kMinWidth, std::min(px, std::max(kMinWidth, room)));
    if (panel != nullptr)
        Relayout();
}

void InspectorDock::Relayout()
{
    ctx.view.SetPanelWidth(width);
    sash->SetMinSize(wxSize(kSashWidth, -1));
    panel->SetMinSize(wxSize(width - kSashWidth, -1));
    ctx.host.Window().Layout();
    ctx.view.Repaint();
}

void InspectorDock::OnInspector(wxCommandEvent& /*event*/)
{
    if (panel != nullptr)
        Close();
    else
        Open();
}

void InspectorDock::OnLabels(wxCommandEvent& /*event*/)
{
    ctx.view.SetShowLabels(!ctx.view.IsShowingLabels());
}

void InspectorDock::OnPickCentre(wxCommandEvent& event)
{
    // A click on a body selects its row; the view centres on it as ever.
    if (panel != nullptr)
        panel->SelectBody(event.GetInt());
    event.Skip();
}

void InspectorDock::OnUpdateUI(wxUpdateUIEvent& event)
{
    event.Check(event.GetId() == ID_INSPECTOR ? IsOpen() : ctx.view.IsShowingLabels());
}

void InspectorDock::OnSashDown(wxMouseEvent& event)
{
    dragFrom = sash->ClientToScreen(event.GetPosition()).x;
    widthFrom = width;
    sash->CaptureMouse();
}

void InspectorDock::OnSashMotion(wxMouseEvent& event)
{
    if (dragFrom < 0 || !event.Dragging())
        return;
    SetWidth(widthFrom + dragFrom - sash->ClientToScreen(event.GetPosition()).x);
}

void InspectorDock::OnSashUp(wxMouseEvent& /*event*/)
{
    if (dragFrom < 0)
        return;
    dragFrom = -1;
    if (sash->HasCapture())
        sash->ReleaseMouse();
}
