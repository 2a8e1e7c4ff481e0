// View, Predicted Paths in the window: drawn in each body's lighter colour
// along the course predicted for it, for the selection alone when there is
// one, predicted again when a dragged body moves, the origin, integrator or
// time step change or the clock goes on, and off
// again the frame is as before to the pixel. The switch, its key and its
// memory are in viewOverlays_test.cpp with the other overlays.

#include "gui/shellFixture.h"

#include <wx/uiaction.h>

#include <cmath>
#include <functional>
#include <memory>

#include "gui/framePaintSupport.h"
#include "planeMapping.h"
#include "predictedPaths.h"
#include "velocityArrows.h"

using painttest::At;
using painttest::Rgb;

namespace
{
class PathsTest : public PointerShellTest
{
protected:
    /// The frame as the view paints it now, without the read-out.
    wxImage Painted()
    {
        ViewSettings s = View().GetSettings();
        s.showInfo = false;
        return painttest::Render(&Universe(), View().GetHistory(), s);
    }

    /// Waits until the paths of the latest prediction are shown.
    void AwaitPaths()
    {
        ASSERT_TRUE(guitest::PumpUntil([&] { return View().PathsDone(); }, 10000));
        ASSERT_TRUE(View().GetSettings().predictedPaths);
    }

    /// The paths shown now.
    const PredictedPaths& Shown() { return *View().GetSettings().predictedPaths; }

    /// Where point p of a path (m from the origin) is drawn now, px.
    wxPoint PixelOf(const PreviewPath::Point& p)
    {
        const ViewSettings s = View().GetSettings();
        const PlaneMapping m(painttest::kW, painttest::kH, s.zoom, s.pan.x, s.pan.y);
        PlaneMapping::Origin o;
        double x = 0, y = 0;
        EXPECT_TRUE(m.OriginOf(Universe(), s.Origin(), o));
        m.PointPixel(o, p.x, p.y, x, y);
        return wxPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }

    /// Body i's place now relative to the origin, m.
    PreviewPath::Point Relative(int i)
    {
        ViewOrigin::State o;
        EXPECT_TRUE(Session().GetOrigin().Locate(Universe(), o));
        const systeme b = Universe().GetSystem(i);
        return {double(b.GetX()) - o.x, double(b.GetY()) - o.y};
    }
};

// Whether a pixel of colour c lies within 2 px of (x, y).
bool Near(const wxImage& img, int x, int y, const Rgb& c)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < img.GetWidth() && py < img.GetHeight() &&
                At(img, px, py) == c)
                return true;
        }
    return false;
}

// On the starting universe every satellite (not body 0, at the centre) has
// a path, heaviest first, one orbit long; each is drawn in its body's
// lighter colour along the predicted course, and that colour is nowhere
// else. Switched off, the frame is the one before to the pixel.
TEST_F(PathsTest, EachBodysCourseIsDrawnInItsLighterColour)
{
    const wxImage plain = Painted();
    Command(ID_PREDICTED_PATHS);
    AwaitPaths();
    const PredictedPaths& paths = Shown();
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0].body, 2) << "500 kg, before the lighter 250 kg ones";
    EXPECT_EQ(paths[1].body, 5);
    const wxImage img = Painted();
    for (const PredictedPath& p : paths)
    {
        SCOPED_TRACE(p.body);
        EXPECT_EQ(p.points.size(), static_cast<std::size_t>(PathPrediction::TicksFor(
                                       Universe(), p.body, Session().GetClock().GetTimeStep())) +
                                       1);
        unsigned char r = p.red, g = p.green, b = p.blue;
        PathPrediction::PathColour(r, g, b);
        const Rgb light{r, g, b};
        const Rgb body{p.red, p.green, p.blue};
        ASSERT_NE(light, body);
        // Along the course, away from the other paths' crossings, the dashes
        // come every few pixels: most points have the colour near them.
        int near = 0, points = 0;
        for (std::size_t k = 20; k < p.points.size(); k += 7)
        {
            const wxPoint at = PixelOf(p.points[k]);
            ++points;
            near += Near(img, at.x, at.y, light);
        }
        EXPECT_GT(near, points * 3 / 4) << near << " of " << points;
        // And the colour is drawn only along it.
        for (int y = 0; y < painttest::kH; ++y)
            for (int x = 0; x < painttest::kW; ++x)
            {
                if (At(img, x, y) != light)
                    continue;
                bool onCourse = false;
                for (std::size_t k = 0; k < p.points.size() && !onCourse; ++k)
                {
                    const wxPoint at = PixelOf(p.points[k]);
                    onCourse = std::abs(at.x - x) <= 2 && std::abs(at.y - y) <= 2;
                }
                ASSERT_TRUE(onCourse) << x << ", " << y;
            }
    }
    Command(ID_PREDICTED_PATHS);
    EXPECT_FALSE(View().GetSettings().predictedPaths);
    const wxImage off = Painted();
    int same = 0;
    for (int y = 0; y < painttest::kH; ++y)
        for (int x = 0; x < painttest::kW; ++x)
            same += At(off, x, y) == At(plain, x, y);
    EXPECT_EQ(same, painttest::kW * painttest::kH) << "off: the frame as before";
}

// With a body selected in the inspector only its path is drawn; with the
// selection at the centre, none.
TEST_F(PathsTest, TheSelectionAloneHasAPath)
{
    Command(ID_PREDICTED_PATHS);
    View().SetSelectedBody(3);
    AwaitPaths();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].body, 3);
    View().SetSelectedBody(0);
    EXPECT_TRUE(View().PathsDone());
    EXPECT_FALSE(View().GetSettings().predictedPaths) << "body 0 is at the centre";
    View().SetSelectedBody(-1);
    AwaitPaths();
    EXPECT_EQ(Shown().size(), 5u);
}

// A body pressed on and dragged with the real pointer is predicted from
// where it is held while the button is still down: its path starts under
// the pointer. Moved again before the last prediction is picked up, only the
// latest is shown.
TEST_F(PathsTest, ADraggedBodysPathFollowsThePointer)
{
    Command(ID_PREDICTED_PATHS);
    AwaitPaths();
    const std::uint64_t first = View().PathsTicket();
    const wxPoint from = PixelOfBody(2), to(430, 140);
    sim.MouseMove(View().ClientToScreen(from));
    guitest::PumpFor(50);
    sim.MouseDown();
    guitest::PumpFor(30);
    for (int k = 1; k <= 5; ++k)
    {
        sim.MouseMove(View().ClientToScreen(from + (to - from) * k / 5));
        guitest::PumpFor(5);
    }
    ASSERT_TRUE(View().IsMovingBody());
    AwaitPaths();
    EXPECT_GT(View().PathsTicket(), first);
    const PredictedPath& held = Shown()[0];
    ASSERT_EQ(held.body, 2);
    EXPECT_EQ(PixelOf(held.points.front()), to);
    EXPECT_NEAR(held.points.front().x, Relative(2).x, 1.0);
    sim.MouseUp();
    guitest::PumpFor(50);
    EXPECT_FALSE(View().IsMovingBody());
    AwaitPaths();
    EXPECT_EQ(PixelOf(Shown()[0].points.front()), to) << "let go there";
}

// A velocity arrow's head dragged: the path is predicted again from the
// velocity it sets, while the button is held.
TEST_F(PathsTest, ADraggedVelocityArrowMovesThePath)
{
    Command(ID_VELOCITY_ARROWS);
    Command(ID_PREDICTED_PATHS);
    View().SetSelectedBody(3);
    AwaitPaths();
    const std::uint64_t first = View().PathsTicket();
    const PreviewPath::Point endBefore = Shown()[0].points.back();
    const ViewSettings s = View().GetSettings();
    const PlaneMapping m(painttest::kW, painttest::kH, s.zoom, s.pan.x, s.pan.y);
    PlaneMapping::Origin o;
    ViewOrigin::State state;
    PlaneMapping::Segment arrow;
    ASSERT_TRUE(m.OriginOf(Universe(), s.Origin(), o));
    ASSERT_TRUE(s.Origin().Locate(Universe(), state));
    ASSERT_TRUE(VelocityArrows::ArrowOf(m, o, state, Universe().GetSystem(3), s.arrowScale, arrow));
    const wxPoint head(static_cast<int>(std::lround(arrow.x1)),
                       static_cast<int>(std::lround(arrow.y1)));
    const wxPoint to = head + wxPoint(30, 20);
    sim.MouseMove(View().ClientToScreen(head));
    guitest::PumpFor(50);
    sim.MouseDown();
    for (int k = 1; k <= 5; ++k)
    {
        sim.MouseMove(View().ClientToScreen(head + (to - head) * k / 5));
        guitest::PumpFor(20);
    }
    ASSERT_TRUE(View().IsSettingVelocity());
    AwaitPaths();
    EXPECT_GT(View().PathsTicket(), first);
    ASSERT_EQ(Shown()[0].body, 3);
    const PreviewPath::Point endAfter = Shown()[0].points.back();
    EXPECT_GT(std::hypot(endAfter.x - endBefore.x, endAfter.y - endBefore.y), 1e6)
        << "the course from the new velocity is another";
    sim.MouseUp();
    guitest::PumpFor(50);
}

// A new origin, integrator or time step each predict again, from the
// universe as it is, relative to the origin as it is.
TEST_F(PathsTest, ANewOriginIntegratorOrTimeStepPredictsAgain)
{
    Command(ID_PREDICTED_PATHS);
    View().SetSelectedBody(1);
    AwaitPaths();
    const struct
    {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"origin", [&] { SetOriginBody(5); }},
        {"integrator", [&] { Command(ID_INTEGRATOR_LEAPFROG); }},
        {"time step", [&] { Command(ID_TIME_ACC); }},
        {"an edit",
         [&] {
             systeme b = Universe().GetSystem(1);
             b.SetX(b.GetX() * 0.75f);
             Session().Apply(Change::SetBody(1, b));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = View().PathsTicket();
        c.change();
        AwaitPaths();
        EXPECT_GT(View().PathsTicket(), before);
        const PredictedPath& p = Shown()[0];
        EXPECT_EQ(p.body, 1);
        EXPECT_NEAR(p.points.front().x, Relative(1).x, 1.0);
        EXPECT_NEAR(p.points.front().y, Relative(1).y, 1.0);
        EXPECT_EQ(p.points.size(), static_cast<std::size_t>(PathPrediction::TicksFor(
                                       Universe(), 1, Session().GetClock().GetTimeStep())) +
                                       1);
    }
}

// A tick moves the bodies along the paths shown: the first point drawn is
// the one of the tick the clock is at, where the body now is; after
// kPathFarTicks ticks the paths are predicted afresh from there.
TEST_F(PathsTest, TicksWalkAlongThePathUntilItIsPredictedAgain)
{
    Command(ID_PREDICTED_PATHS);
    AwaitPaths();
    const std::uint64_t first = View().PathsTicket();
    for (int k = 1; k <= 3; ++k)
        Command(ID_TIME_STEP);
    guitest::PumpFor(20);
    EXPECT_EQ(View().PathsTicket(), first);
    EXPECT_EQ(View().GetSettings().predictedSkip, 3);
    const PredictedPath& p = Shown()[0];
    const double speed = 3100.0 * Session().GetClock().GetTimeStep(); // m a tick
    EXPECT_NEAR(p.points[3].x, Relative(p.body).x, 0.01 * speed);
    EXPECT_NEAR(p.points[3].y, Relative(p.body).y, 0.01 * speed);

    for (int k = 3; k < view2DWindow::kPathFarTicks; ++k)
        Command(ID_TIME_STEP);
    AwaitPaths();
    EXPECT_GT(View().PathsTicket(), first);
    EXPECT_EQ(View().GetSettings().predictedSkip, 0);
    EXPECT_NEAR(Shown()[0].points.front().x, Relative(Shown()[0].body).x, 1.0);
}
} // namespace
