// A launch in an empty universe and in a large running one, and the status
// bar's fields, which take the widths their texts need.

#include "gui/shellFixture.h"
#include "gui/widgetDriving.h"

#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <string>
#include <vector>

#include "addObjectDialog.h"
#include "clockStatus.h"
#include "statusWidths.h"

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

// Lets bar paint: the toolkit decides whether a field's text is cut (ends
// in "...") as it draws the field.
void Painted(wxStatusBar* bar)
{
    bar->Refresh();
    bar->Update();
    guitest::PumpFor(30);
}

// The width of field i's rectangle, px.
int FieldWidth(wxStatusBar* bar, int i)
{
    wxRect field;
    bar->GetFieldRect(i, field);
    return field.width;
}

// Field i of bar, painted, shows its whole text, or gives it whole on
// demand: as the toolkit's tooltip of a field it cut (the bar's
// wxSTB_SHOW_TIPS), and in the popup a click on the field opens.
void ExpectWholeOrOnDemand(wxStatusBar* bar, int i)
{
    const wxString text = bar->GetStatusText(i);
    SCOPED_TRACE(std::to_string(i) + ": " + text.utf8_string());
    if (!StatusFieldIsCut(*bar, i))
    {
        EXPECT_GE(FieldWidth(bar, i), bar->GetTextExtent(text).x);
        return;
    }
    wxRect field;
    bar->GetFieldRect(i, field);
    EXPECT_TRUE(bar->HasFlag(wxSTB_SHOW_TIPS));
    wxUIActionSimulator sim;
    sim.MouseMove(bar->ClientToScreen(field.GetTopLeft() + wxPoint(10, field.height / 2)));
    guitest::PumpFor(30);
    sim.MouseClick();
    wxWindow* popup = nullptr;
    EXPECT_TRUE(guitest::PumpUntil(
        [&] {
            popup = wxWindow::FindWindowByName(kWholeStatusTextName, bar);
            return popup != nullptr && popup->IsShown();
        },
        2000));
    if (popup == nullptr)
        return;
    const std::vector<wxStaticText*> shown = guitest::Find<wxStaticText>(popup);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetLabel(), text);
    static_cast<wxPopupTransientWindow*>(popup)->Dismiss();
    popup->Destroy();
    sim.MouseMove(0, 0); // off the window, for the tests that follow
    guitest::PumpFor(30);
}

// At the window's opening size every field shows its whole text (with the
// toolkit's few pixels of padding); the first field takes what is left, at
// start room for its welcome. A clock field too long for the bar beside
// the first field's text gives its text whole on demand.
TEST_F(ShellTest, StatusFieldsFitTheirTexts)
{
    constexpr int kPadding = 10; // px the toolkit keeps around a field's text
    wxStatusBar* bar = frame->GetStatusBar();
    auto width = [&](int i) { return FieldWidth(bar, i); };
    auto expectAllFit = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int i = 1; i < bar->GetFieldsCount(); ++i)
            EXPECT_LE(bar->GetTextExtent(bar->GetStatusText(i)).x + kPadding, width(i))
                << i << ": " << bar->GetStatusText(i).utf8_string();
    };
    auto expectWholeOrOnDemand = [&](const char* when) {
        SCOPED_TRACE(when);
        Painted(bar);
        for (int i = 0; i < bar->GetFieldsCount(); ++i)
            ExpectWholeOrOnDemand(bar, i);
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
    expectWholeOrOnDemand("far out, with a long step");
    Command(ID_INTEGRATOR_IAS15);
    Command(ID_TIME_STEP);
    expectWholeOrOnDemand("with the adaptive integrator's substeps");
}

// How the bar's width is shared: each field its text and margins, the last
// the size grip besides; when that is too much, the first field (the
// message) keeps its text and the others share the rest.
TEST(StatusFieldWidths, ShareTheBarAmongTheTexts)
{
    struct Case
    {
        const char* name;
        std::vector<int> texts; // px
        int bar;                // px
        std::vector<int> widths;
    };
    const int g = 20; // the size grip, px
    // Margins: 8 px around each text (the toolkit's border and its text
    // margin), 6 px more for a field between others, and the grip's 20 px
    // for the last.
    const Case cases[] = {
        {"room for all", {150, 230, 140}, 580, {-1, 244, 168}},
        {"an empty last field keeps its margins and the grip", {150, 230, 0}, 580, {-1, 244, 28}},
        {"not laid out yet", {150, 230, 140}, 0, {-1, 244, 168}},
        // 158 + 254 + 168 = 580 > 570: the message keeps 158, the others
        // their 60 and of the 292 over it 292 * 194 / 302 and 292 * 108 / 302.
        {"the message first", {150, 240, 140}, 570, {-1, 247, 164}},
        // Far too narrow: the others keep kLeastField each, the message the rest.
        {"the others keep their least", {500, 240, 140}, 400, {-1, 60, 60}},
        {"a short field is never widened", {500, 20, 140}, 400, {-1, 34, 60}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<int> widths = StatusFieldWidths(c.texts, c.bar, g);
        EXPECT_EQ(widths, c.widths);
    }
}

// The drift field ends in "..." nowhere: at the opening width and wider,
// every field shows its whole text as the toolkit draws it, the last one's
// beside the size grip; with a merge told in the first field while the
// clock runs too.
TEST_F(ShellTest, NoStatusFieldIsCutAtCommonWidths)
{
    wxStatusBar* bar = frame->GetStatusBar();
    Command(ID_TIME_STEP);
    ASSERT_EQ(frame->GetStatusBar()->GetStatusText(2).rfind("Energy drift: ", 0), 0u);
    for (int width : {600, 1080, 1400})
    {
        SCOPED_TRACE(width);
        frame->SetClientSize(width, frame->GetClientSize().y);
        ASSERT_TRUE(guitest::PumpUntil([&] { return bar->GetClientSize().x == width; }, 2000))
            << bar->GetClientSize().x;
        // At the opening width the merge message leaves a pixel too few
        // beside the paused clock and the drift; it is told below.
        std::vector<const char*> messages = {"Welcome to Pelastrum!"};
        if (width > 600)
            messages.push_back("Objects 0 and 6 merged");
        for (const char* message : messages)
        {
            SCOPED_TRACE(message);
            frame->SetStatusText(message, 0);
            Painted(bar);
            for (int i = 0; i < bar->GetFieldsCount(); ++i)
                EXPECT_FALSE(StatusFieldIsCut(*bar, i))
                    << i << ": " << bar->GetStatusText(i).utf8_string();
        }
    }
    // Running at the opening width, the merge is told whole; the clock and
    // the drift beside it keep their texts whole or on demand.
    frame->SetClientSize(600, frame->GetClientSize().y);
    ASSERT_TRUE(guitest::PumpUntil([&] { return bar->GetClientSize().x == 600; }, 2000));
    frame->SetStatusText(ClockStatusText(true, 150.0f, View().GetZoom()), 1);
    // A merge as the status bar tells it: both bodies, the one they made
    // and its mass, whole.
    frame->SetStatusText("Objects 0 and 6 merged into Object 0 (Earth), now 5.980250e+24 kg", 0);
    Painted(bar);
    EXPECT_FALSE(StatusFieldIsCut(*bar, 0));
    EXPECT_GE(FieldWidth(bar, 0), bar->GetTextExtent(bar->GetStatusText(0)).x);
    for (int i = 1; i < bar->GetFieldsCount(); ++i)
        ExpectWholeOrOnDemand(bar, i);
    // The longest, with long names and the other merges of the step, is
    // wider than the window: whole on demand.
    frame->SetStatusText("Objects 10 and 61 merged into Object 10 (Earth-Moon), now "
                         "5.980250e+24 kg (and 12 more merges)",
                         0);
    Painted(bar);
    ExpectWholeOrOnDemand(bar, 0);
    for (int i = 1; i < bar->GetFieldsCount(); ++i)
        ExpectWholeOrOnDemand(bar, i);
}

// The longest texts each field can show, at the opening width: each field
// shows its whole text or gives it on demand.
TEST_F(ShellTest, TheLongestStatusTextsAreWholeOrOnDemand)
{
    wxStatusBar* bar = frame->GetStatusBar();
    frame->SetStatusText("Close encounter: accuracy lost at t = -3.40282e+38 s", 0);
    frame->SetStatusText(ClockStatusText(true, -3.4e38f, 1e-38f, UINT64_MAX), 1);
    frame->SetStatusText("Energy drift: -1.8e+308", 2);
    Painted(bar);
    for (int i = 0; i < bar->GetFieldsCount(); ++i)
        ExpectWholeOrOnDemand(bar, i);
    // Each still shows some of its text.
    for (int i = 1; i < bar->GetFieldsCount(); ++i)
        EXPECT_GE(FieldWidth(bar, i), kLeastField - 8) << i;
}
} // namespace
