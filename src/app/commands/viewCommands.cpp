#include "viewCommands.h"

#include <wx/window.h>

#include "commandIds.h"
#include "constants.h"
#include "view2DWindow.h"

ViewCommands::ViewCommands(const CommandContext& context) : ctx(context)
{
    wxWindow& frame = ctx.host.Window();
    frame.Bind(wxEVT_MENU, &ViewCommands::OnZoom, this, ID_ZOOM);
    frame.Bind(wxEVT_MENU, &ViewCommands::OnUnZoom, this, ID_UNZOOM);
    frame.Bind(wxEVT_MENU, &ViewCommands::OnWheelZoom, this, view2DWindow::ID_WHEEL_ZOOM);
    frame.Bind(wxEVT_MENU, &ViewCommands::OnWheelZoom, this, view2DWindow::ID_WHEEL_UNZOOM);
    frame.Bind(wxEVT_MENU, &ViewCommands::OnChangeOrigin, this, ID_CHANGE_ORIGIN);
    frame.Bind(wxEVT_MENU, &ViewCommands::OnCentreOfMass, this, ID_CENTRE_OF_MASS);
    frame.Bind(wxEVT_MENU, &ViewCommands::OnFitAll, this, ID_FIT_ALL);
    frame.Bind(wxEVT_MENU, &ViewCommands::OnResetView, this, ID_RESET_VIEW);
    frame.Bind(wxEVT_MENU, &ViewCommands::OnGraphs, this, ID_GRAPHS);
}

void ViewCommands::Rescaled()
{
    ctx.host.ShowClockState();
    ctx.view.Repaint();
}

void ViewCommands::OnZoom(wxCommandEvent& /*event*/)
{
    ctx.view.ZoomX2();
    Rescaled();
}

void ViewCommands::OnUnZoom(wxCommandEvent& /*event*/)
{
    ctx.view.UnZoomX2();
    Rescaled();
}

void ViewCommands::OnWheelZoom(wxCommandEvent& event)
{
    // The wheel zooms about the pointer; + and - about the centre.
    ctx.view.ZoomAbout(ctx.view.GetWheelPoint(), event.GetId() == view2DWindow::ID_WHEEL_ZOOM);
    Rescaled();
}

void ViewCommands::OnFitAll(wxCommandEvent& /*event*/)
{
    ctx.view.FitAll();
    Rescaled();
}

void ViewCommands::OnResetView(wxCommandEvent& /*event*/)
{
    // The view takes the zoom from the announcement, the status bar the step.
    ctx.session.ResetViewSettings(pelastrum::kDefaultTimeStep, pelastrum::kOpeningZoom);
}

void ViewCommands::OnChangeOrigin(wxCommandEvent& /*event*/)
{
    const ViewOrigin& origin = ctx.session.GetOrigin();
    const int count = ctx.session.GetUniverse().GetSystemNumber();
    // From the centre of mass, back to the first body; the trails stay.
    const bool next = !origin.centreOfMass && origin.body < count - 1;
    ctx.session.SetOrigin(ViewOrigin(next ? origin.body + 1 : 0, false));
}

void ViewCommands::OnCentreOfMass(wxCommandEvent& /*event*/)
{
    // As Change Origin: the trails stay; the body index is kept for later.
    ctx.session.SetOrigin(ViewOrigin(ctx.session.GetOrigin().body, true));
}

void ViewCommands::OnGraphs(wxCommandEvent& /*event*/)
{
    if (!graphs)
        graphs = new graphsWindow(&ctx.host.Window(), ctx.session);
    graphs->Show();
    graphs->Raise();
}
