// A launch in an empty universe and in a large running one, and the status
// bar's fields, which take the widths their texts need.

#include "gui/shellFixture.h"
#include "gui/widgetDriving.h"

#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "addObjectDialog.h"

namespace
{
class LaunchEdgeTest : public ShellTest
{
protected:
    /// A mouse event of this type at client pixel p with the left button
    /// held, sent to the view as the toolkit would.
    void Mouse(wxEventType type, const wxPoint& p)
    {
        wxMouseEvent event(type);
        event.SetPosition(p);
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(&View());
        View().ProcessWindowEvent(event);
    }

    void PressAndDrag(const wxPoint& from, const wxPoint& to)
    {
        Mouse(wxEVT_LEFT_DOWN, from);
        for (int k = 1; k <= 4; ++k)
            Mouse(wxEVT_MOTION, from + (to - from) * k / 4);
    }
};

// After New there is no origin body: a launch is placed relative to the
// plane's zero, at rest, and the Add dialog opens with it.
TEST_F(LaunchEdgeTest, ALaunchInAnEmptyUniverseIsRelativeToThePlanesZero)
{
    Command(ID_NEW);
    ASSERT_EQ(Universe().GetSystemNumber(), 0);
    const wxPoint from(400, 175), to(400, 75); // 100 px right, 50 px up; arrow 100 px up
    PressAndDrag(from, to);
    ASSERT_TRUE(View().IsDragging());
    std::vector<std::string> shown;
    wxTEST_DIALOG(Mouse(wxEVT_LEFT_UP, to), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                      for (wxTextCtrl* f : guitest::Find<wxTextCtrl>(dlg))
                          shown.push_back(f->GetValue().utf8_string());
                      return wxID_CANCEL;
                  }));
    ASSERT_EQ(shown.size(), 6u);
    const double perPx = 1.0 / static_cast<double>(View().GetZoom()); // m per px
    EXPECT_EQ(shown[2], wxString::Format("%e", double(float(100.0 * perPx))).utf8_string());
    EXPECT_EQ(shown[3], wxString::Format("%e", double(float(50.0 * perPx))).utf8_string());
    EXPECT_EQ(shown[4], "0.000000e+00");
    // Without a mass at the centre, an arrow is the way covered in 100 steps.
    const double speed = 100.0 * perPx / (100.0 * frame->GetSession().GetClock().GetTimeStep());
    EXPECT_NEAR(std::stod(shown[5]), speed, 1e-6 * speed);
}

// With a thousand bodies running, the preview starts over at each tick and
// shows its first points soon after the pointer stops (it steps the
// heaviest bodies only).
TEST_F(LaunchEdgeTest, ThePreviewShowsAtAThousandBodiesWhileTheClockRuns)
{
    ASSERT_TRUE(frame->OpenUniverseFile(PELASTRUM_EXAMPLES_DIR "/ring-1000.plm"));
    ASSERT_GE(Universe().GetSystemNumber(), 1000);
    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 2; }, 5000));
    PressAndDrag(wxPoint(520, 60), wxPoint(500, 120));
    ASSERT_TRUE(View().IsDragging());
    EXPECT_TRUE(
        guitest::PumpUntil([&] { return View().GetSettings().launch.path.size() >= 2; }, 2000))
        << "no preview while running";
    const std::size_t ticks = View().GetHistory().GetCount();
    EXPECT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() > ticks; }, 5000))
        << "the clock goes on";
    View().CancelDrag();
    Command(ID_TIME_STOP);
}

// At the window's opening size every field shows its whole text (with the
// toolkit's few pixels of padding), whatever the clock field and the drift
// say; the first field takes what is left, at start room for its welcome.
TEST_F(ShellTest, StatusFieldsFitTheirTexts)
{
    constexpr int kPadding = 10; // px the toolkit keeps around a field's text
    wxStatusBar* bar = frame->GetStatusBar();
    auto width = [&](int i) {
        wxRect field;
        bar->GetFieldRect(i, field);
        return field.width;
    };
    auto expectAllFit = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int i = 1; i < bar->GetFieldsCount(); ++i)
            EXPECT_LE(bar->GetTextExtent(bar->GetStatusText(i)).x + kPadding, width(i))
                << i << ": " << bar->GetStatusText(i).utf8_string();
    };
    expectAllFit("at start");
    EXPECT_GE(width(0), bar->GetTextExtent(bar->GetStatusText(0)).x + kPadding)
        << bar->GetStatusText(0).utf8_string();
    Command(ID_TIME_STEP);
    ASSERT_FALSE(bar->GetStatusText(2).empty());
    expectAllFit("with the drift");
    for (int k = 0; k < 30; ++k)
        Command(ID_UNZOOM);
    for (int k = 0; k < 12; ++k)
        Command(ID_TIME_ACC);
    expectAllFit("far out, with a long step");
    Command(ID_INTEGRATOR_IAS15);
    Command(ID_TIME_STEP);
    expectAllFit("with the adaptive integrator's substeps");
}
} // namespace
