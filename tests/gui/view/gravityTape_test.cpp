// View, Gravity Arrows and Measuring Tape: off at start, switched by the
// menu and their keys and remembered; the arrows drawn in their colour along
// the pull; the tape's line, its handles dragged with the real mouse (no
// launch, no pan, no undo entry), an end let go on a body following it; the
// inspector's pull of the selected body.

#include "gui/shellFixture.h"

#include <wx/menu.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "configFile.h"
#include "gravityArrows.h"
#include "gravityPull.h"
#include "gui/framePaintSupport.h"
#include "inspectorDock.h"
#include "inspectorPanel.h"
#include "measuringTape.h"
#include "overlayCommands.h"
#include "planeMapping.h"
#include "quantityUnits.h"
#include "support/modelSupport.h"

using painttest::At;
using painttest::Rgb;

namespace
{
constexpr Rgb kGravity{230, 90, 0};
constexpr Rgb kTape{150, 0, 150};

class GravityTapeTest : public PointerShellTest
{
protected:
    bool Ticked(int id) const { return frame->GetMenuBar()->IsChecked(id); }

    void PointAt(const wxPoint& p)
    {
        sim.MouseMove(View().ClientToScreen(p));
        guitest::PumpFor(40);
    }

    // Presses button at from, drags to to in five moves and lets go; what
    // check says while the button is down is passed back.
    void Drag(const wxPoint& from, const wxPoint& to, int button,
              const std::function<void()>& check)
    {
        PointAt(from);
        sim.MouseDown(button);
        guitest::PumpFor(30);
        for (int k = 1; k <= 5; ++k)
            PointAt(from + (to - from) * k / 5);
        check();
        sim.MouseUp(button);
        guitest::PumpFor(50);
    }

    // The tape's ends as the view draws them now, client px.
    PlaneMapping::Segment TapePixels()
    {
        const ViewSettings s = View().GetSettings();
        const wxSize size = View().GetClientSize();
        const PlaneMapping m(size.GetWidth(), size.GetHeight(), s.zoom, s.pan.x, s.pan.y);
        PlaneMapping::Segment seg;
        EXPECT_TRUE(s.tape.PixelsOf(m, Universe(), s.Origin(), seg));
        return seg;
    }
};

struct Switch
{
    const char* what;
    int id;
    int key;
    const char* configKey;
    std::function<bool(const ViewSettings&)> shown;
};

const Switch kSwitches[] = {
    {"Gravity Arrows", ID_GRAVITY_ARROWS, 'a', OverlayCommands::kGravityArrowsKey,
     [](const ViewSettings& s) { return s.showGravityArrows; }},
    {"Measuring Tape", ID_MEASURING_TAPE, 'd', OverlayCommands::kMeasuringTapeKey,
     [](const ViewSettings& s) { return s.tape.shown; }},
};

// Off at start; the key switches each on, ticks its item and writes it
// down; the next window starts with what this one left; the menu switches
// them off again.
TEST_F(GravityTapeTest, SwitchedByMenuOrKeyAndRemembered)
{
    for (const Switch& s : kSwitches)
    {
        SCOPED_TRACE(s.what);
        EXPECT_FALSE(s.shown(View().GetSettings()));
        EXPECT_FALSE(Ticked(s.id));
        View().SetFocus();
        sim.Char(s.key);
        ASSERT_TRUE(guitest::PumpUntil([&] { return s.shown(View().GetSettings()); }, 2000));
        EXPECT_TRUE(Ticked(s.id));
        EXPECT_EQ(configfile::ReadValue(configfile::DefaultPath(), s.configKey, ""), "1");
    }
    MyFrame* next = new MyFrame("Pelastrum", wxPoint(60, 60), wxSize(610, 460));
    for (const Switch& s : kSwitches)
    {
        EXPECT_TRUE(s.shown(next->GetView()->GetSettings())) << s.what;
        EXPECT_TRUE(next->GetMenuBar()->IsChecked(s.id)) << s.what;
    }
    next->Destroy();
    guitest::PumpFor(50);
    for (const Switch& s : kSwitches)
    {
        Command(s.id);
        EXPECT_FALSE(s.shown(View().GetSettings())) << s.what;
        EXPECT_FALSE(Ticked(s.id)) << s.what;
        EXPECT_EQ(configfile::ReadValue(configfile::DefaultPath(), s.configKey, ""), "0");
    }
}

// Two bodies of equal mass 300 px apart: each arrow is drawn in its colour
// from the body's centre toward the other, a quarter of the smaller side
// long, and nothing else of the frame changes.
TEST(GravityArrowsPaint, EachArrowRunsFromItsBodyAlongThePull)
{
    const univers u =
        testsupport::UniverseOf({painttest::Body(0, 0, 1e6f, painttest::kBlack),
                                 painttest::Body(1.5e8f, 0, 1e6f, painttest::kBlack)});
    ViewSettings s = painttest::NoInfo();
    s.pan.x = 0.75e8; // m: the bodies at 150 and 450 px
    const wxImage plain = painttest::Render(&u, univArray(), s);
    s.showGravityArrows = true;
    const wxImage img = painttest::Render(&u, univArray(), s);
    const int longest = painttest::kH / 4; // 112 px
    const struct
    {
        int x0, dir;
    } arrows[] = {{150, 1}, {450, -1}};
    for (const auto& a : arrows)
    {
        SCOPED_TRACE(a.x0);
        for (int k = 4; k < 100; ++k)
            ASSERT_EQ(At(img, a.x0 + a.dir * k, 225), kGravity) << k;
        EXPECT_NE(At(img, a.x0 + a.dir * (longest + 2), 225), kGravity) << "no further";
        EXPECT_NE(At(img, a.x0, 225 - 10), kGravity) << "not across";
    }
    // The heads reach 4 px either side of the line.
    for (int y = 0; y < painttest::kH; ++y)
    {
        for (int x = 0; x < painttest::kW; ++x)
        {
            if (At(img, x, y) != At(plain, x, y))
            {
                ASSERT_TRUE(std::abs(y - 225) <= 5 && x >= 150 && x <= 450) << x << ", " << y;
            }
        }
    }
}

// The tape's line joins its handles in its colour, with the distance
// written above its middle; nothing else of the frame changes.
TEST(MeasuringTapePaint, TheLineJoinsTheHandlesWithTheDistanceBeside)
{
    const univers u = testsupport::UniverseOf({painttest::Body(0, 0, 1e6f, painttest::kBlack)});
    ViewSettings s = painttest::NoInfo();
    const wxImage plain = painttest::Render(&u, univArray(), s);
    const PlaneMapping m(painttest::kW, painttest::kH, s.zoom);
    s.tape.Place(m, u, s.Origin());
    ASSERT_TRUE(s.tape.MoveTo(1, m, u, s.Origin(), 450, 125));
    s.tape.shown = true;
    const wxImage img = painttest::Render(&u, univArray(), s);
    // From (150, 225) to (450, 125): a third of a pixel up a pixel across.
    for (int x = 160; x <= 440; x += 7)
    {
        const int y = static_cast<int>(std::lround(225 - (x - 150) / 3.0));
        const bool on =
            At(img, x, y) == kTape || At(img, x, y - 1) == kTape || At(img, x, y + 1) == kTape;
        EXPECT_TRUE(on) << x << ", " << y;
    }
    for (int d = -3; d <= 3; ++d)
    {
        EXPECT_EQ(At(img, 150 + d, 225 + d), kTape) << "handle 0";
        EXPECT_EQ(At(img, 450 - d, 125 + d), kTape) << "handle 1";
    }
    int text = 0, elsewhere = 0;
    for (int y = 0; y < painttest::kH; ++y)
        for (int x = 0; x < painttest::kW; ++x)
        {
            if (At(img, x, y) == At(plain, x, y))
                continue;
            const bool nearLine = std::abs(y - (225 - (x - 150) / 3.0)) < 5 && x >= 146 && x <= 454;
            const bool label = x > 300 && x < 420 && y > 130 && y < 175;
            text += label && !nearLine;
            elsewhere += !label && !nearLine;
        }
    EXPECT_GT(text, 20) << "the distance's ink above the middle";
    EXPECT_EQ(elsewhere, 0);
}

// A handle dragged with the real mouse moves its end and neither launches
// nor pans; let go on a body it sticks, and steps carry it with the body.
// The middle button on a handle pans nothing, and off the handles it pans
// as before.
TEST_F(GravityTapeTest, DraggingAHandleMovesItsEndAndStickingFollowsTheBody)
{
    Command(ID_MEASURING_TAPE);
    const univers before = Universe();
    const PlaneMapping::Segment placed = TapePixels();
    const wxPoint end0(static_cast<int>(placed.x0), static_cast<int>(placed.y0));
    const wxPoint end1(static_cast<int>(placed.x1), static_cast<int>(placed.y1));
    ASSERT_LT(View().BodyAt(end0), 0) << "a handle on empty space";
    const wxPoint body = PixelOfBody(2);
    ASSERT_GT(std::hypot(body.x - end0.x, body.y - end0.y), 20.0);

    // Onto empty space first: the end goes there, free.
    const wxPoint empty = end0 + wxPoint(-40, 60);
    ASSERT_LT(View().BodyAt(empty), 0);
    Drag(end0, empty, wxMOUSE_BTN_LEFT, [&] {
        EXPECT_TRUE(View().IsDraggingTape());
        EXPECT_FALSE(View().IsDragging()) << "no launch";
        EXPECT_FALSE(View().IsPanning());
    });
    EXPECT_FALSE(View().IsDraggingTape());
    PlaneMapping::Segment now = TapePixels();
    EXPECT_NEAR(now.x0, empty.x, 1.0);
    EXPECT_NEAR(now.y0, empty.y, 1.0);
    EXPECT_EQ(View().GetTape().ends[0].body, -1);

    // Then onto body 2: it sticks.
    Drag(empty, body, wxMOUSE_BTN_LEFT, [] {});
    EXPECT_EQ(View().GetTape().ends[0].body, 2);
    EXPECT_FALSE(View().GetPan().IsPanned());
    EXPECT_EQ(testsupport::FirstDifference(Universe(), before), "");
    EXPECT_FALSE(frame->GetSession().GetUndoStack().CanUndo()) << "no undo entry";

    // Steps move the body: the end is on it, the distance is the bodies'.
    for (int k = 0; k < 40; ++k)
        Command(ID_TIME_STEP);
    const wxPoint moved = PixelOfBody(2);
    ASSERT_GT(std::hypot(moved.x - body.x, moved.y - body.y), 3.0) << "the body moved";
    now = TapePixels();
    EXPECT_EQ(now.x0, moved.x);
    EXPECT_EQ(now.y0, moved.y);
    const ViewSettings s = View().GetSettings();
    const MeasuringTape& tape = View().GetTape();
    EXPECT_EQ(
        tape.LengthText(Universe(), s.Origin(), s.units),
        units::Format(tape.Length(Universe(), s.Origin()), units::Dimension::Length, s.units));

    // The middle button on the other handle: no pan, nothing moves.
    Drag(end1, end1 + wxPoint(50, 50), wxMOUSE_BTN_MIDDLE,
         [&] { EXPECT_FALSE(View().IsPanning()); });
    EXPECT_FALSE(View().GetPan().IsPanned());
    EXPECT_NEAR(TapePixels().x1, end1.x, 1.0);
    // Elsewhere the middle button pans as ever.
    Drag(wxPoint(100, 100), wxPoint(150, 140), wxMOUSE_BTN_MIDDLE,
         [&] { EXPECT_TRUE(View().IsPanning()); });
    EXPECT_TRUE(View().GetPan().IsPanned());
}

// Above the arrows' body limit the status bar says why none are drawn, and
// the frame is drawn as without them.
// The pulls are worked out once for each state, not for each paint: the
// view's follow every step and edit, and are those of the universe shown.
TEST_F(GravityTapeTest, ThePullsShownAreThoseOfTheStateShown)
{
    EXPECT_FALSE(View().GetSettings().gravityPulls) << "none while the arrows are off";
    Command(ID_GRAVITY_ARROWS);
    const auto same = [&] {
        const auto shown = View().GetSettings().gravityPulls;
        const std::vector<GravityPull> now = GravityArrows::PullsOf(Universe());
        if (!shown || shown->size() != now.size())
            return false;
        for (std::size_t i = 0; i < now.size(); ++i)
            if ((*shown)[i].fx != now[i].fx || (*shown)[i].fy != now[i].fy)
                return false;
        return true;
    };
    EXPECT_TRUE(same());
    const auto before = View().GetSettings().gravityPulls;
    Command(ID_TIME_STEP);
    EXPECT_NE(View().GetSettings().gravityPulls, before) << "worked out anew for the step";
    EXPECT_TRUE(same());
    Session().Apply(Change::AddBody(systeme(3e7f, 1e7f, 0, 0, 1e23f, 1e5f)));
    EXPECT_TRUE(same());
    const auto kept = View().GetSettings().gravityPulls;
    View().Refresh();
    View().Update();
    EXPECT_EQ(View().GetSettings().gravityPulls, kept) << "a paint works nothing out";
    Command(ID_GRAVITY_ARROWS);
    EXPECT_FALSE(View().GetSettings().gravityPulls);
}

TEST_F(GravityTapeTest, ALargeUniverseIsToldItsArrowsAreNotDrawn)
{
    ASSERT_TRUE(frame->OpenUniverseFile(PELASTRUM_EXAMPLES_DIR "/galaxy-10000.plm"));
    guitest::PumpFor(50);
    ASSERT_GT(Universe().GetSystemNumber(), GravityArrows::kMaxBodies);
    ViewSettings s = View().GetSettings();
    s.showInfo = false;
    const wxImage plain = painttest::Render(&Universe(), univArray(), s);
    Command(ID_GRAVITY_ARROWS);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0),
              "Gravity arrows are drawn for up to 4000 bodies");
    s = View().GetSettings();
    s.showInfo = false;
    ASSERT_TRUE(s.showGravityArrows);
    EXPECT_EQ(painttest::DifferingPixels(painttest::Render(&Universe(), univArray(), s), plain), 0);
}

// The inspector shows the selected body's pull and acceleration in the
// chosen units, and follows View, Units.
TEST_F(GravityTapeTest, TheInspectorShowsTheSelectedBodysPull)
{
    Command(ID_INSPECTOR);
    ASSERT_TRUE(frame->GetInspector().IsOpen());
    guitest::PumpFor(100);
    InspectorPanel& panel = *frame->GetInspector().GetPanel();
    EXPECT_EQ(panel.GetPullText(), "");
    panel.SelectBody(2);
    const GravityPull p = GravityPull::On(Universe(), 2);
    ASSERT_GT(p.Force(), 0.0);
    for (const int units : {int{ID_UNITS_SCIENTIFIC}, int{ID_UNITS_EVERYDAY}})
    {
        Command(units);
        const units::Style style = frame->GetSession().GetUnits();
        const wxString text = panel.GetPullText();
        EXPECT_TRUE(text.Contains(units::Format(p.Force(), units::Dimension::Force, style, "%.4e")))
            << text;
        EXPECT_TRUE(text.Contains(
            units::Format(p.Acceleration(), units::Dimension::Acceleration, style, "%.4e")))
            << text;
    }
    EXPECT_TRUE(panel.GetPullText().Contains(" N")) << panel.GetPullText();
}
} // namespace
