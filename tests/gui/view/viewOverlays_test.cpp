// View, Velocity Arrows, Grid, Scale Bar and Predicted Paths: off at start, switched by the
// menu and their keys, remembered for the next run; an arrow's head dragged
// sets the velocity it shows; the scale bar says what its pixels span; each
// layer changes only its own pixels.

#include "gui/shellFixture.h"

#include <wx/menu.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "configFile.h"
#include "gui/framePaintSupport.h"
#include "overlayCommands.h"
#include "planeMapping.h"
#include "scaleBar.h"
#include "support/modelSupport.h"
#include "velocityArrows.h"

using painttest::At;
using painttest::Rgb;

namespace
{
class OverlayTest : public PointerShellTest
{
protected:
    bool Ticked(int id) const { return frame->GetMenuBar()->IsChecked(id); }

    /// The frame as the view paints it now, without the read-out.
    wxImage Painted()
    {
        ViewSettings s = View().GetSettings();
        s.showInfo = false;
        return painttest::Render(&Universe(), View().GetHistory(), s);
    }

    /// Body i's velocity arrow as the view draws it now, px.
    PlaneMapping::Segment ArrowOf(int i)
    {
        const ViewSettings s = View().GetSettings();
        const PlaneMapping m(painttest::kW, painttest::kH, s.zoom, s.pan.x, s.pan.y);
        PlaneMapping::Origin o;
        ViewOrigin::State state;
        PlaneMapping::Segment seg;
        EXPECT_TRUE(s.Origin().Locate(Universe(), state));
        EXPECT_TRUE(m.OriginOf(Universe(), s.Origin(), o));
        EXPECT_TRUE(
            VelocityArrows::ArrowOf(m, o, state, Universe().GetSystem(i), s.arrowScale, seg));
        return seg;
    }
};

struct Overlay
{
    const char* what;
    int id;
    int key; // 0: none
    const char* configKey;
    bool ViewSettings::*shown;
};

const Overlay kOverlays[] = {
    {"Velocity Arrows", ID_VELOCITY_ARROWS, 'v', OverlayCommands::kVelocityArrowsKey,
     &ViewSettings::showVelocityArrows},
    {"Grid", ID_GRID, 'g', OverlayCommands::kGridKey, &ViewSettings::showGrid},
    {"Scale Bar", ID_SCALE_BAR, 0, OverlayCommands::kScaleBarKey, &ViewSettings::showScaleBar},
    {"Predicted Paths", ID_PREDICTED_PATHS, 't', OverlayCommands::kPredictedPathsKey,
     &ViewSettings::showPredictedPaths},
};

// Off at start; the key (or the menu) switches each, ticks its item and
// writes it down, and the next window starts with what this one left.
TEST_F(OverlayTest, SwitchedByMenuOrKeyAndRemembered)
{
    for (const Overlay& o : kOverlays)
    {
        SCOPED_TRACE(o.what);
        EXPECT_FALSE(View().GetSettings().*o.shown);
        EXPECT_FALSE(Ticked(o.id));
        if (o.key != 0)
        {
            View().SetFocus();
            sim.Char(o.key);
            ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetSettings().*o.shown; }, 2000));
        }
        else
        {
            Command(o.id);
        }
        EXPECT_TRUE(Ticked(o.id));
        EXPECT_EQ(configfile::ReadValue(configfile::DefaultPath(), o.configKey, ""), "1");
    }
    // A second window, as the next run: all of them on.
    MyFrame* next = new MyFrame("Pelastrum", wxPoint(60, 60), wxSize(610, 460));
    for (const Overlay& o : kOverlays)
    {
        EXPECT_TRUE(next->GetView()->GetSettings().*o.shown) << o.what;
        EXPECT_TRUE(next->GetMenuBar()->IsChecked(o.id)) << o.what;
    }
    next->Destroy();
    guitest::PumpFor(50);
    // Off again, by the menu this time.
    for (const Overlay& o : kOverlays)
    {
        Command(o.id);
        EXPECT_FALSE(View().GetSettings().*o.shown) << o.what;
        EXPECT_FALSE(Ticked(o.id)) << o.what;
        EXPECT_EQ(configfile::ReadValue(configfile::DefaultPath(), o.configKey, ""), "0");
    }
}

// The head of body 3's arrow, dragged with the real mouse, gives the body
// the velocity whose arrow ends where the pointer was let go; one undo
// entry takes it back.
TEST_F(OverlayTest, DraggingAnArrowsHeadSetsTheVelocityItShows)
{
    Command(ID_VELOCITY_ARROWS);
    const univers before = Universe();
    const PlaneMapping::Segment arrow = ArrowOf(3);
    ASSERT_GT(std::hypot(arrow.x1 - arrow.x0, arrow.y1 - arrow.y0), 20.0) << "a head to take";
    const wxPoint head(static_cast<int>(std::lround(arrow.x1)),
                       static_cast<int>(std::lround(arrow.y1)));
    const wxPoint target = head + wxPoint(-40, 25);
    sim.MouseMove(View().ClientToScreen(head));
    guitest::PumpFor(50);
    sim.MouseDown();
    for (int k = 1; k <= 5; ++k)
    {
        sim.MouseMove(View().ClientToScreen(head + (target - head) * k / 5));
        guitest::PumpFor(30);
    }
    EXPECT_TRUE(View().IsSettingVelocity());
    {
        // While it is dragged the arrow says the speed it sets, in the
        // chosen units, in its colour just past its head.
        const ViewSettings dragging = View().GetSettings();
        EXPECT_EQ(dragging.draggedArrow, 3);
        ViewSettings quiet = dragging;
        quiet.draggedArrow = -1;
        const wxImage with = painttest::Render(&Universe(), View().GetHistory(), dragging);
        const wxImage without = painttest::Render(&Universe(), View().GetHistory(), quiet);
        const PlaneMapping::Segment held = ArrowOf(3);
        int differ = 0, outside = 0;
        for (int y = 0; y < with.GetHeight(); ++y)
            for (int x = 0; x < with.GetWidth(); ++x)
                if (At(with, x, y) != At(without, x, y))
                {
                    ++differ;
                    const bool near =
                        x >= held.x1 + 4 && x <= held.x1 + 200 && y >= held.y1 - 40 && y <= held.y1;
                    outside += near ? 0 : 1;
                }
        EXPECT_GT(differ, 20) << "the speed's text";
        EXPECT_EQ(outside, 0) << "nothing but the text beside the head";
    }
    sim.MouseUp();
    guitest::PumpFor(50);
    EXPECT_FALSE(View().IsSettingVelocity());
    EXPECT_EQ(View().GetSettings().draggedArrow, -1);

    const PlaneMapping::Segment now = ArrowOf(3);
    EXPECT_NEAR(now.x1, target.x, 0.01);
    EXPECT_NEAR(now.y1, target.y, 0.01);
    EXPECT_EQ(Universe().GetSystem(3).GetX(), before.GetSystem(3).GetX()) << "it stays put";
    EXPECT_EQ(frame->GetSession().GetUndoStack().UndoLabel(), "Change Velocity of Object 3");
    Command(ID_UNDO);
    EXPECT_EQ(testsupport::FirstDifference(Universe(), before), "");
}

// At three zooms the bar's black line spans the length its label names.
TEST_F(OverlayTest, TheScaleBarsLabelMatchesItsPixels)
{
    Command(ID_SCALE_BAR);
    for (const int zoomCommand : {0, int{ID_ZOOM}, int{ID_UNZOOM}})
    {
        if (zoomCommand != 0)
        {
            Command(zoomCommand);
            Command(zoomCommand);
        }
        ScaleBar bar;
        ASSERT_TRUE(ScaleBar::Choose(View().GetZoom(), bar));
        SCOPED_TRACE(bar.label);
        // The label's number and unit, read back as a reader would.
        const std::size_t space = bar.label.find(' ');
        const double number = std::stod(bar.label.substr(0, space));
        const std::string unit = bar.label.substr(space + 1);
        const double metres = number * (unit == "AU"   ? ScaleBar::kAu
                                        : unit == "Mm" ? 1e6
                                        : unit == "km" ? 1e3
                                                       : 1.0);
        const wxImage img = Painted();
        const int row = painttest::kH - 16;
        int right = 12;
        while (right + 1 < painttest::kW && painttest::IsDark(At(img, right + 1, row)))
            ++right;
        EXPECT_TRUE(painttest::IsDark(At(img, 12, row)));
        EXPECT_NEAR(right - 12, metres * View().GetZoom(), 1.0);
    }
}

// Each layer changes only pixels of its own: the grid only pixels on its
// lines that nothing covers, the bar only its corner; switched off, the
// frame is as before to the pixel.
TEST_F(OverlayTest, EachLayerChangesOnlyItsOwnPixels)
{
    Command(ID_TIME_STEP);
    Command(ID_TIME_STEP);
    const wxImage plain = Painted();
    const Rgb grid{226, 226, 234};

    Command(ID_GRID);
    wxImage img = Painted();
    int lines = 0;
    for (int y = 0; y < painttest::kH; ++y)
        for (int x = 0; x < painttest::kW; ++x)
        {
            if (At(img, x, y) == At(plain, x, y))
                continue;
            ++lines;
            ASSERT_EQ(At(img, x, y), grid) << x << ", " << y;
            ASSERT_EQ(At(plain, x, y), painttest::kWhite) << "under something drawn";
        }
    EXPECT_GT(lines, painttest::kW) << "at least a line across";
    Command(ID_GRID);

    Command(ID_SCALE_BAR);
    img = Painted();
    for (int y = 0; y < painttest::kH; ++y)
        for (int x = 0; x < painttest::kW; ++x)
        {
            if (At(img, x, y) != At(plain, x, y))
            {
                ASSERT_TRUE(x < 12 + ScaleBar::kMaxPx + 2 && y > painttest::kH - 50)
                    << x << ", " << y;
            }
        }
    Command(ID_SCALE_BAR);

    img = Painted();
    int same = 0;
    for (int y = 0; y < painttest::kH; ++y)
        for (int x = 0; x < painttest::kW; ++x)
            same += At(img, x, y) == At(plain, x, y);
    EXPECT_EQ(same, painttest::kW * painttest::kH) << "all off: the frame as before";
}
} // namespace
