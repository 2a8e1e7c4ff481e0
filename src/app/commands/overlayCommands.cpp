#include "overlayCommands.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/window.h>

#include "commandIds.h"
#include "configFile.h"
#include "gravityArrows.h"
#include "view2DWindow.h"

const char* const OverlayCommands::kVelocityArrowsKey = "/View/velocityArrows";
const char* const OverlayCommands::kGridKey = "/View/grid";
const char* const OverlayCommands::kScaleBarKey = "/View/scaleBar";
const char* const OverlayCommands::kGravityArrowsKey = "/View/gravityArrows";
const char* const OverlayCommands::kMeasuringTapeKey = "/View/measuringTape";
const char* const OverlayCommands::kPredictedPathsKey = "/View/predictedPaths";

namespace
{
const char* KeyOf(int id)
{
    switch (id)
    {
    case ID_VELOCITY_ARROWS:
        return OverlayCommands::kVelocityArrowsKey;
    case ID_GRID:
        return OverlayCommands::kGridKey;
    case ID_GRAVITY_ARROWS:
        return OverlayCommands::kGravityArrowsKey;
    case ID_MEASURING_TAPE:
        return OverlayCommands::kMeasuringTapeKey;
    case ID_PREDICTED_PATHS:
        return OverlayCommands::kPredictedPathsKey;
    default:
        return OverlayCommands::kScaleBarKey;
    }
}
} // namespace

OverlayCommands::OverlayCommands(const CommandContext& context) : ctx(context)
{
    for (const int id : {int{ID_VELOCITY_ARROWS}, int{ID_GRID}, int{ID_SCALE_BAR},
                         int{ID_GRAVITY_ARROWS}, int{ID_MEASURING_TAPE}, int{ID_PREDICTED_PATHS}})
    {
        ctx.host.Window().Bind(wxEVT_MENU, &OverlayCommands::OnSwitch, this, id);
        // What an earlier run left on.
        if (configfile::ReadValue(configfile::DefaultPath(), KeyOf(id), "0") == "1")
            Show(id, true);
    }
}

bool OverlayCommands::Shown(int id) const
{
    const ViewSettings s = ctx.view.GetSettings();
    switch (id)
    {
    case ID_VELOCITY_ARROWS:
        return s.showVelocityArrows;
    case ID_GRID:
        return s.showGrid;
    case ID_GRAVITY_ARROWS:
        return s.showGravityArrows;
    case ID_MEASURING_TAPE:
        return s.tape.shown;
    case ID_PREDICTED_PATHS:
        return s.showPredictedPaths;
    default:
        return s.showScaleBar;
    }
}

void OverlayCommands::Show(int id, bool on)
{
    switch (id)
    {
    case ID_VELOCITY_ARROWS:
        ctx.view.ShowVelocityArrows(on);
        break;
    case ID_GRID:
        ctx.view.ShowGrid(on);
        break;
    case ID_GRAVITY_ARROWS:
        ctx.view.ShowGravityArrows(on);
        break;
    case ID_MEASURING_TAPE:
        ctx.view.ShowMeasuringTape(on);
        break;
    case ID_PREDICTED_PATHS:
        ctx.view.ShowPredictedPaths(on);
        break;
    default:
        ctx.view.ShowScaleBar(on);
        break;
    }
    ctx.host.MenuItem(id)->Check(on);
}

void OverlayCommands::OnSwitch(wxCommandEvent& event)
{
    // The key comes through the frame's accelerators, which do not tick the
    // item: what is shown decides.
    const int id = event.GetId();
    const bool on = !Shown(id);
    Show(id, on);
    configfile::WriteValue(configfile::DefaultPath(), KeyOf(id), on ? "1" : "0");
    // The pulls are worked out for every paint: a universe too large gets
    // none, and is told why.
    if (id == ID_GRAVITY_ARROWS && on &&
        ctx.session.GetUniverse().GetSystemNumber() > GravityArrows::kMaxBodies)
        ctx.host.ShowStatus(wxString::Format(_("Gravity arrows are drawn for up to %d bodies"),
                                             GravityArrows::kMaxBodies));
}
