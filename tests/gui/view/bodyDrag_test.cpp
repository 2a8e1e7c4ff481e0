// Taking a body in hand: pressed on and dragged, it follows the pointer,
// also while the clock runs; let go, the move is one undo entry.

#include "gui/shellFixture.h"

#include <wx/uiaction.h>

#include <cstdlib>

#include "planeMapping.h"
#include "support/modelSupport.h"

using testsupport::FirstDifference;

namespace
{
class BodyDragTest : public PointerShellTest
{
protected:
    /// Presses the real left button at client pixel from and moves, in a few
    /// steps, to to, leaving the button down.
    void PressAndMove(const wxPoint& from, const wxPoint& to)
    {
        sim.MouseMove(View().ClientToScreen(from));
        guitest::PumpFor(50);
        sim.MouseDown();
        guitest::PumpFor(30);
        for (int k = 1; k <= 5; ++k)
        {
            sim.MouseMove(View().ClientToScreen(from + (to - from) * k / 5));
            guitest::PumpFor(30);
        }
    }

    void Release()
    {
        sim.MouseUp();
        guitest::PumpFor(50);
    }
};

TEST_F(BodyDragTest, ADraggedBodyGoesUnderThePointerAndCtrlZPutsItBack)
{
    Command(ID_TIME_STEP);
    const univers before = Universe();
    const systeme taken = before.GetSystem(2);
    const wxPoint target(450, 120);
    PressAndMove(PixelOfBody(2), target);
    EXPECT_TRUE(View().IsMovingBody());
    EXPECT_EQ(PixelOfBody(2), target) << "it follows the pointer";
    Release();
    EXPECT_FALSE(View().IsMovingBody());
    EXPECT_EQ(PixelOfBody(2), target);
    EXPECT_EQ(Universe().GetSystem(2).GetVx(), taken.GetVx()) << "its velocity kept";
    EXPECT_EQ(Universe().GetSystem(2).GetVy(), taken.GetVy());
    EXPECT_EQ(frame->GetSession().GetUndoStack().UndoLabel(), "Move Object 2");
    EXPECT_EQ(View().GetHistory().GetCount(), 0u) << "the trails restart, as after Properties";
    EXPECT_EQ(View().GetSystemOrigin(), 0) << "a drag is no click";

    View().SetFocus();
    guitest::PumpFor(50);
    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(guitest::PumpUntil(
        [&] { return frame->GetSession().GetUndoStack().RedoLabel() == "Move Object 2"; }, 2000));
    EXPECT_EQ(FirstDifference(Universe(), before), "");
}

// While the clock runs the body stays at the pointer, step after step, with
// the velocity it was taken with; the others move on, and so does the clock.
TEST_F(BodyDragTest, HeldWhileTheClockRunsItStaysAtThePointer)
{
    Command(ID_TIME_START);
    const wxPoint target(120, 380);
    PressAndMove(PixelOfBody(4), target);
    ASSERT_TRUE(View().IsMovingBody());
    frame->GetSession().GetClock().Settle();
    const systeme taken = Universe().GetSystem(4);
    const systeme other = Universe().GetSystem(3);
    const std::size_t n = View().GetHistory().GetCount();
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= n + 3; }, 5000));
    frame->GetSession().GetClock().Settle();
    EXPECT_EQ(PixelOfBody(4), target);
    EXPECT_EQ(Universe().GetSystem(4).GetVx(), taken.GetVx());
    EXPECT_EQ(Universe().GetSystem(4).GetVy(), taken.GetVy());
    EXPECT_NE(Universe().GetSystem(3).GetX(), other.GetX());
    Release();
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    EXPECT_EQ(frame->GetSession().GetUndoStack().UndoLabel(), "Move Object 4");
    Command(ID_TIME_STOP);
}

// The origin body dragged goes under the pointer while the rest of the view
// stays where it was: the view is panned to keep it.
TEST_F(BodyDragTest, TheOriginBodyMovesAndTheViewStays)
{
    const wxPoint moon = PixelOfBody(3);
    const wxPoint target(200, 330);
    PressAndMove(PixelOfBody(0), target);
    Release();
    EXPECT_EQ(PixelOfBody(0), target);
    const wxPoint now = PixelOfBody(3);
    EXPECT_LE(std::abs(now.x - moon.x), 1);
    EXPECT_LE(std::abs(now.y - moon.y), 1);
    EXPECT_TRUE(View().GetPan().IsPanned());
    EXPECT_EQ(frame->GetSession().GetUndoStack().UndoLabel(), "Move Object 0");
}
} // namespace
