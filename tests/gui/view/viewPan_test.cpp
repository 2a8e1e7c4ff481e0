// Looking around the plane: the wheel zooms about the pointer, the middle
// button (or Shift and the left) and the arrow keys pan, the commands that
// centre the view take the pan back, and a view centred on a body far from
// the world's zero stays on it at any zoom.

#include "gui/shellFixture.h"

#include <wx/uiaction.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "gui/framePaintSupport.h"
#include "planeMapping.h"

namespace
{
class ViewPanTest : public ShellTest
{
protected:
    /// Turns the wheel by notches, forward when positive, with the pointer
    /// at client pixel p, as the toolkit reports it (the simulator has no
    /// wheel).
    void TurnWheel(int notches, const wxPoint& p)
    {
        for (int k = 0; k < std::abs(notches); ++k)
        {
            wxMouseEvent event(wxEVT_MOUSEWHEEL);
            event.SetPosition(p);
            event.m_wheelRotation = notches > 0 ? 120 : -120;
            event.m_wheelDelta = 120;
            event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
            event.SetEventObject(&View());
            View().ProcessWindowEvent(event);
        }
    }

    /// Moves the real pointer to client pixel p of the view.
    void PointAt(wxUIActionSimulator& sim, const wxPoint& p)
    {
        sim.MouseMove(View().ClientToScreen(p));
        guitest::PumpFor(50);
    }
};

bool Near(const wxPoint& p, const wxPoint& q, int slack)
{
    return std::abs(p.x - q.x) <= slack && std::abs(p.y - q.y) <= slack;
}

// ---------------------------------------------------------------------------
// The wheel

TEST_F(ViewPanTest, WheelKeepsTheBodyUnderThePointerWhereItIs)
{
    wxUIActionSimulator sim;
    const wxPoint at = PixelOfBody(3);
    ASSERT_FALSE(Near(at, wxPoint(300, 225), 10)) << "a body away from the centre";
    PointAt(sim, at);
    const float opening = View().GetZoom();

    TurnWheel(3, at);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetZoom() == 8.0f * opening; }, 3000))
        << "zoom " << View().GetZoom();
    EXPECT_TRUE(Near(PixelOfBody(3), at, 1)) << PixelOfBody(3).x << ", " << PixelOfBody(3).y;
    EXPECT_TRUE(View().GetPan().IsPanned());
    EXPECT_FALSE(Near(PixelOfBody(0), wxPoint(300, 225), 10)) << "the origin moved off the centre";

    TurnWheel(-3, at);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetZoom() == opening; }, 3000));
    EXPECT_TRUE(Near(PixelOfBody(3), at, 1)) << PixelOfBody(3).x << ", " << PixelOfBody(3).y;
    EXPECT_TRUE(Near(PixelOfBody(0), wxPoint(300, 225), 1)) << "back where it began";
    sim.MouseMove(0, 0);
    guitest::PumpFor(50);
}

// + and - keep the centre's point: the pan, in metres, stays.
TEST_F(ViewPanTest, KeysZoomAboutTheCentre)
{
    View().PanBy(40, -30);
    const ViewPan before = View().GetPan();
    Command(ID_ZOOM);
    Command(ID_ZOOM);
    Command(ID_UNZOOM);
    EXPECT_EQ(View().GetPan().x, before.x);
    EXPECT_EQ(View().GetPan().y, before.y);
    EXPECT_EQ(View().GetZoom(), 4e-6f);
}

// ---------------------------------------------------------------------------
// Panning

// The middle button, and Shift with the left, dragged on empty space move
// everything drawn by the drag's pixels; nothing of the universe changes and
// no body is launched (a dialog would fail the test).
TEST_F(ViewPanTest, DraggingEmptySpacePansByTheDragsPixels)
{
    struct Case
    {
        const char* what;
        int button;
        bool shift;
    };
    for (const Case c : {Case{"middle button", wxMOUSE_BTN_MIDDLE, false},
                         Case{"Shift and the left button", wxMOUSE_BTN_LEFT, true}})
    {
        SCOPED_TRACE(c.what);
        Command(ID_RESET_VIEW);
        const univers before = Universe();
        const wxPoint body = PixelOfBody(2);
        wxUIActionSimulator sim;
        PointAt(sim, wxPoint(100, 100));
        if (c.shift)
            sim.KeyDown(WXK_SHIFT);
        sim.MouseDown(c.button);
        for (int k = 1; k <= 4; ++k)
            PointAt(sim, wxPoint(100 + 15 * k, 100 + 10 * k));
        ASSERT_TRUE(View().IsPanning());
        sim.MouseUp(c.button);
        if (c.shift)
            sim.KeyUp(WXK_SHIFT);
        guitest::PumpFor(50);
        EXPECT_FALSE(View().IsPanning());
        EXPECT_TRUE(Near(PixelOfBody(2), body + wxPoint(60, 40), 1))
            << PixelOfBody(2).x << ", " << PixelOfBody(2).y;
        EXPECT_TRUE(Near(PixelOfBody(0), wxPoint(360, 265), 1));
        EXPECT_EQ(testsupport::FirstDifference(Universe(), before), "");
        EXPECT_FALSE(frame->GetSession().GetUndoStack().CanUndo());
    }
}

// Each arrow key shows a tenth of the view more of what lies that way.
TEST_F(ViewPanTest, ArrowKeysPanATenthOfTheView)
{
    struct Case
    {
        int key;
        wxPoint origin; // where body 0 is drawn afterwards
    };
    for (const Case c : {Case{WXK_LEFT, {360, 225}}, Case{WXK_RIGHT, {240, 225}},
                         Case{WXK_UP, {300, 270}}, Case{WXK_DOWN, {300, 180}}})
    {
        SCOPED_TRACE(c.key);
        Command(ID_RESET_VIEW);
        View().SetFocus();
        wxUIActionSimulator sim;
        sim.Char(c.key);
        ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetPan().IsPanned(); }, 2000));
        EXPECT_TRUE(Near(PixelOfBody(0), c.origin, 1))
            << PixelOfBody(0).x << ", " << PixelOfBody(0).y;
    }
}

// C, M, F, a click on a body, Centre View Here and Reset View centre the
// view on its origin again.
TEST_F(ViewPanTest, CentringCommandsTakeThePanBack)
{
    const struct
    {
        const char* what;
        int id;
        int body; // the event's GetInt, for the view's own commands
    } cases[] = {
        {"Change Origin", ID_CHANGE_ORIGIN, -1},
        {"Centre of Mass", ID_CENTRE_OF_MASS, -1},
        {"Fit All", ID_FIT_ALL, -1},
        {"Reset View", ID_RESET_VIEW, -1},
        {"a click or Centre View Here on the origin body", view2DWindow::ID_PICK_CENTRE, 0},
        {"a click or Centre View Here on another", view2DWindow::ID_PICK_CENTRE, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetOriginBody(0);
        View().PanBy(-25, 70);
        ASSERT_TRUE(View().GetPan().IsPanned());
        wxCommandEvent event(wxEVT_MENU, c.id);
        event.SetInt(c.body);
        frame->ProcessWindowEvent(event);
        EXPECT_FALSE(View().GetPan().IsPanned());
    }
    // The real click on a body, as a user makes it.
    View().PanBy(-25, 70);
    wxUIActionSimulator sim;
    PointAt(sim, PixelOfBody(5));
    sim.MouseClick();
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetSystemOrigin() == 5; }, 2000));
    EXPECT_FALSE(View().GetPan().IsPanned());
    EXPECT_EQ(PixelOfBody(5), wxPoint(300, 225));
    sim.MouseMove(0, 0);
    guitest::PumpFor(50);
}

// ---------------------------------------------------------------------------
// Far from the world's zero

// Centred on a body 1.5e11 m (or 1e12 m) out, the body stays on the centre
// pixel through every zoom step, and its neighbour keeps its distance.
TEST_F(ViewPanTest, AFarOriginStaysOnTheCentrePixelAtDeepZoom)
{
    for (const float far : {1.5e11f, 1e12f, -1e12f})
    {
        SCOPED_TRACE(far);
        const systeme planet(far, far, 0, 0, 6e24f, 6.4e6f);
        // 2^17 m to the right: exact beside far in single precision.
        const systeme moon(far + 131072.0f, far, 0, 0, 7e22f, 1.7e6f);
        SetUniverse(testsupport::UniverseOf({planet, moon}));
        Command(ID_RESET_VIEW);
        for (int step = 0; step <= 16; ++step)
        {
            SCOPED_TRACE("zoom step " + std::to_string(step));
            EXPECT_EQ(PixelOfBody(0), wxPoint(300, 225));
            const double gap = static_cast<double>(moon.GetX()) - planet.GetX();
            const int expected = 300 + static_cast<int>(static_cast<float>(gap) * View().GetZoom());
            if (expected < 600)
            {
                EXPECT_EQ(PixelOfBody(1), wxPoint(expected, 225));
            }
            Command(ID_ZOOM);
        }
        // What is painted: the planet's fill at the centre pixel.
        const wxImage img =
            painttest::Render(&Universe(), View().GetHistory(), View().GetSettings());
        EXPECT_EQ(painttest::At(img, 300, 225),
                  (painttest::Rgb{planet.GetRed(), planet.GetGreen(), planet.GetBlue()}));
    }
}
} // namespace
