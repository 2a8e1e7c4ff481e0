// The mouse on the main window's plane view: a click centres on a body, the
// pointer resting on one shows its read-out, the wheel zooms, and a body's
// context menu centres, removes or edits it; and View > Fit All.

#include "gui/shellFixture.h"
#include "gui/widgetDriving.h"

#include <wx/clrpicker.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "addObjectDialog.h"
#include "bodyReadout.h"
#include "constants.h"
#include "fitZoom.h"
#include "launchDrag.h"
#include "menuTable.h"
#include "objectPropertiesDialog.h"
#include "planeMapping.h"
#include "previewPath.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"
#include "support/tuningSupport.h"

using guitest::ButtonLabelled;
using guitest::Click;
using guitest::Find;
using testsupport::FirstDifference;

namespace
{
const char* const kBody1Readout = "Object 1\nMass = 2.500000e+02 kg\nRadius = 2.000000e+01 m\n"
                                  "Distance = 4.220000e+07 m\nSpeed = 3.100000e+03 m/s";

// The origin body is drawn on the centre pixel (300, 225) or, as the mapping
// truncates its own position and the centre's offset apart, one pixel up or
// left of it.
bool AtCentre(const wxPoint& p)
{
    return (p.x == 300 || p.x == 299) && (p.y == 225 || p.y == 224);
}

class ViewMouseTest : public ShellTest
{
protected:
    /// Where body i of the universe is drawn in the view now, client px.
    wxPoint PixelOfBody(int i)
    {
        const wxSize size = View().GetClientSize();
        const PlaneMapping m(size.GetWidth(), size.GetHeight(), View().GetZoom());
        PlaneMapping::Origin o;
        double x = 0, y = 0;
        EXPECT_TRUE(m.OriginOf(Universe(), View().GetSettings().Origin(), o));
        EXPECT_TRUE(m.PixelOf(o, Universe().GetSystem(i), x, y));
        return wxPoint(static_cast<int>(x), static_cast<int>(y));
    }

    /// A mouse event of this type at client pixel p, sent to the view as the
    /// toolkit would; leftDown: with the left button held.
    void Mouse(wxEventType type, const wxPoint& p, bool leftDown = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(p);
        event.m_leftDown = leftDown;
        event.SetEventObject(&View());
        View().ProcessWindowEvent(event);
    }

    void Wheel(int rotation, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL)
    {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetPosition(wxPoint(300, 225));
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = axis;
        event.SetEventObject(&View());
        View().ProcessWindowEvent(event);
    }

    /// Right-clicks client pixel p; when a context menu opens, records its
    /// labels and chooses the item labelled choice (none when empty).
    void RightClick(const wxPoint& p, const wxString& choice)
    {
        View().SetPopupRunner([this, choice](wxMenu& menu) {
            ++menusShown;
            menuLabels.clear();
            for (wxMenuItem* item : menu.GetMenuItems())
            {
                menuLabels.push_back(item->GetItemLabel().utf8_string());
                if (item->GetItemLabel() == choice)
                {
                    wxCommandEvent chosen(wxEVT_MENU, item->GetId());
                    chosen.SetEventObject(&menu);
                    View().ProcessWindowEvent(chosen);
                }
            }
        });
        Mouse(wxEVT_RIGHT_DOWN, p);
    }

    /// Gives the universe a few snapshots of trail.
    void MakeTrails()
    {
        Command(ID_TIME_STEP);
        Command(ID_TIME_STEP);
        ASSERT_EQ(View().GetHistory().GetCount(), 2u);
    }

    int menusShown = 0;
    std::vector<std::string> menuLabels;
};

// ---------------------------------------------------------------------------
// Click

TEST_F(ViewMouseTest, ClickOnASatelliteCentresTheViewOnIt)
{
    MakeTrails();
    const wxPoint at = PixelOfBody(3);
    ASSERT_NE(at, wxPoint(300, 225));
    wxUIActionSimulator sim;
    sim.MouseMove(View().ClientToScreen(at));
    guitest::PumpFor(50);
    sim.MouseClick();
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetSystemOrigin() == 3; }, 2000));
    EXPECT_TRUE(AtCentre(PixelOfBody(3))) << "drawn at the centre";
    EXPECT_EQ(View().GetHistory().GetCount(), 2u) << "trails kept, as Change Origin";
    EXPECT_EQ(View().GetZoom(), 2e-6f);

    // A click on empty space changes nothing.
    sim.MouseMove(View().ClientToScreen(wxPoint(20, 20)));
    guitest::PumpFor(50);
    sim.MouseClick();
    guitest::PumpFor(100);
    EXPECT_EQ(View().GetSystemOrigin(), 3);
    sim.MouseMove(0, 0); // off the window, for the tests that follow
    guitest::PumpFor(50);
}

// Press and release must be at most 4 px apart; what counts is the body under
// the press.
TEST_F(ViewMouseTest, OnlyAPressAndReleaseCloseTogetherIsAClick)
{
    const wxPoint body = PixelOfBody(2);
    struct Case
    {
        const char* what;
        wxPoint down, up;
        int origin;
    };
    const Case cases[] = {
        {"released where pressed", body, body, 2},
        {"released 4 px away", body, body + wxPoint(0, 4), 2},
        {"released (2, 3) px away", body, body + wxPoint(2, -3), 2},
        {"released (3, 3) px away: 4.2 px", body, body + wxPoint(3, 3), 0},
        {"released 5 px away", body, body + wxPoint(-5, 0), 0},
        {"dragged off the body", body, wxPoint(20, 20), 0},
        {"pressed beside it, released on it", wxPoint(20, 20), body, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetOriginBody(0);
        Mouse(wxEVT_LEFT_DOWN, c.down);
        Mouse(wxEVT_LEFT_UP, c.up);
        EXPECT_EQ(View().GetSystemOrigin(), c.origin);
    }
    // A release without a press in the view is no click.
    SetOriginBody(0);
    Mouse(wxEVT_LEFT_UP, body);
    EXPECT_EQ(View().GetSystemOrigin(), 0);
}

TEST_F(ViewMouseTest, ClickWhileRunningCentresAndTimeGoesOn)
{
    const testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 2; }));
    const wxPoint at = PixelOfBody(5);
    Mouse(wxEVT_LEFT_DOWN, at);
    Mouse(wxEVT_LEFT_UP, at);
    EXPECT_EQ(View().GetSystemOrigin(), 5);
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    const size_t n = View().GetHistory().GetCount();
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() > n; }));
    EXPECT_TRUE(AtCentre(PixelOfBody(5)));
}

// ---------------------------------------------------------------------------
// Hover

TEST_F(ViewMouseTest, RestingOnABodyShowsItsReadout)
{
    Mouse(wxEVT_MOTION, PixelOfBody(1));
    EXPECT_EQ(View().GetToolTipText().utf8_string(), kBody1Readout);

    // Relative to the origin body: seen from body 4, body 1 is twice as far
    // and twice as fast.
    SetOriginBody(4);
    Mouse(wxEVT_MOTION, PixelOfBody(1));
    EXPECT_EQ(View().GetToolTipText().utf8_string(),
              "Object 1\nMass = 2.500000e+02 kg\nRadius = 2.000000e+01 m\n"
              "Distance = 8.440000e+07 m\nSpeed = 6.200000e+03 m/s");

    Mouse(wxEVT_MOTION, wxPoint(20, 20));
    EXPECT_EQ(View().GetToolTip(), nullptr) << "no tip on empty space";
    Mouse(wxEVT_MOTION, PixelOfBody(2));
    ASSERT_NE(View().GetToolTip(), nullptr);
    Mouse(wxEVT_LEAVE_WINDOW, wxPoint(-1, -1));
    EXPECT_EQ(View().GetToolTip(), nullptr) << "no tip once the pointer has left";
}

TEST_F(ViewMouseTest, ThePointerMovedByTheSystemShowsTheReadout)
{
    wxUIActionSimulator sim;
    sim.MouseMove(View().ClientToScreen(PixelOfBody(1)));
    const bool shown = guitest::PumpUntil([&] { return View().GetToolTip() != nullptr; }, 2000);
    const std::string tip = View().GetToolTipText().utf8_string();
    sim.MouseMove(0, 0); // off the window, for the tests that follow
    guitest::PumpFor(50);
    ASSERT_TRUE(shown);
    EXPECT_EQ(tip, kBody1Readout);
}

// The read-out follows every tick while the pointer rests, and goes when the
// body is no longer under it.
TEST_F(ViewMouseTest, ReadoutFollowsTheTicksUntilTheBodyMovesAway)
{
    const wxPoint rest = PixelOfBody(1);
    Mouse(wxEVT_MOTION, rest);
    ASSERT_EQ(View().GetToolTipText().utf8_string(), kBody1Readout);
    Command(ID_TIME_STEP);
    ASSERT_EQ(View().BodyAt(rest), 1) << "still under the pointer after one step";
    const wxString stepped = BodyReadout(Universe(), 1, 0);
    EXPECT_NE(stepped.utf8_string(), kBody1Readout) << "the step changes the read-out";
    EXPECT_EQ(View().GetToolTipText(), stepped);

    // Zoomed in twice, the body leaves the resting pointer (and body 0,
    // 51 px in radius, does not reach it).
    Command(ID_ZOOM);
    Command(ID_ZOOM);
    ASSERT_EQ(View().BodyAt(rest), -1);
    EXPECT_EQ(View().GetToolTip(), nullptr);
}

// No tip is drawn over a modal dialog: one showing goes as the dialog opens,
// resting on a body meanwhile shows none, and the tip comes back after it.
TEST_F(ViewMouseTest, NoReadoutWhileAModalDialogIsOpen)
{
    const wxPoint rest = PixelOfBody(1);
    Mouse(wxEVT_MOTION, rest);
    ASSERT_NE(View().GetToolTip(), nullptr);
    bool tipDuring = true;
    bool tipAfterMotion = true;
    bool tipAfterStep = true;
    wxTEST_DIALOG(RightClick(rest, "Properties..."),
                  Drive<objectPropertiesDialog>([&](objectPropertiesDialog*) {
                      tipDuring = View().GetToolTip() != nullptr;
                      Mouse(wxEVT_MOTION, PixelOfBody(2));
                      tipAfterMotion = View().GetToolTip() != nullptr;
                      View().Repaint(); // as a tick repaints under the dialog
                      tipAfterStep = View().GetToolTip() != nullptr;
                      return wxID_CANCEL;
                  }));
    EXPECT_FALSE(tipDuring) << "the tip showing goes as the dialog opens";
    EXPECT_FALSE(tipAfterMotion) << "resting on a body under the dialog";
    EXPECT_FALSE(tipAfterStep) << "the view repainted under the dialog";
    ASSERT_EQ(menusShown, 1);
    Mouse(wxEVT_MOTION, PixelOfBody(2));
    EXPECT_NE(View().GetToolTip(), nullptr) << "tips come back after the dialog";

    // A message box is modal too.
    wxTEST_DIALOG(wxMessageBox("a message", "Test", wxOK, frame),
                  Drive<wxMessageDialog>([&](wxMessageDialog*) {
                      Mouse(wxEVT_MOTION, PixelOfBody(1));
                      tipDuring = View().GetToolTip() != nullptr;
                      return wxID_OK;
                  }));
    EXPECT_FALSE(tipDuring) << "under a message box";

    // Shown for real, without an answer in its place, the toolkit tells of it.
    Mouse(wxEVT_MOTION, PixelOfBody(2));
    ASSERT_NE(View().GetToolTip(), nullptr);
    wxDialog shown(frame, wxID_ANY, "Shown");
    shown.CallAfter([&] {
        tipDuring = View().GetToolTip() != nullptr;
        Mouse(wxEVT_MOTION, PixelOfBody(1));
        tipAfterMotion = View().GetToolTip() != nullptr;
        shown.EndModal(wxID_OK);
    });
    EXPECT_EQ(shown.ShowModal(), wxID_OK);
    EXPECT_FALSE(tipDuring) << "a dialog shown modally";
    EXPECT_FALSE(tipAfterMotion) << "resting on a body under it";
    EXPECT_NE(View().GetToolTip(), nullptr) << "back once it closed";
}

// ---------------------------------------------------------------------------
// Wheel

struct WheelCase
{
    const char* what;
    std::vector<int> rotations; // wheel events, in steps of 120 to a notch
    int notches;                // net doublings of the zoom
    const char* field;          // the clock field after them
};

const WheelCase kWheelCases[] = {
    {"one notch forward", {120}, 1, "Paused · step 150 s · 1 px = 250 km"},
    {"one notch back", {-120}, -1, "Paused · step 150 s · 1 px = 1 Mm"},
    {"two notches in one event", {240}, 2, "Paused · step 150 s · 1 px = 125 km"},
    {"two halves make a notch", {60, 60}, 1, "Paused · step 150 s · 1 px = 250 km"},
    {"half a notch is kept for later", {60}, 0, "Paused · step 150 s · 1 px = 500 km"},
    {"half forward, half back", {60, -60}, 0, "Paused · step 150 s · 1 px = 500 km"},
    {"a notch and a half back, then half back",
     {-180, -60},
     -2,
     "Paused · step 150 s · 1 px = 2 Mm"},
    {"forward then back", {120, -120}, 0, "Paused · step 150 s · 1 px = 500 km"},
};

class ViewWheelTest : public ViewMouseTest, public testing::WithParamInterface<WheelCase>
{
};

TEST_P(ViewWheelTest, ZoomsOneNotchPerStepLikeTheKeys)
{
    const WheelCase& c = GetParam();
    SCOPED_TRACE(c.what);
    for (int r : c.rotations)
        Wheel(r);
    EXPECT_EQ(View().GetZoom(), std::ldexp(2e-6f, c.notches));
    EXPECT_EQ(ClockField(), c.field);
}

INSTANTIATE_TEST_SUITE_P(Notches, ViewWheelTest, testing::ValuesIn(kWheelCases));

TEST_F(ViewMouseTest, WheelGoesAsFarAsTheKeys)
{
    for (int i = 0; i < 200; ++i)
    {
        Wheel(120);
        Command(ID_ZOOM);
    }
    const float keysAndWheel = View().GetZoom();
    float expected = 2e-6f;
    for (int i = 0; i < 400; ++i)
        expected = expected + expected;
    EXPECT_EQ(keysAndWheel, expected);
    Wheel(120, wxMOUSE_WHEEL_HORIZONTAL);
    Wheel(-120, wxMOUSE_WHEEL_HORIZONTAL);
    EXPECT_EQ(View().GetZoom(), expected) << "a sideways wheel does not zoom";
}

// ---------------------------------------------------------------------------
// Context menu

TEST_F(ViewMouseTest, RightClickOnEmptySpaceOpensNoMenu)
{
    RightClick(wxPoint(20, 20), "Remove");
    EXPECT_EQ(menusShown, 0);
    EXPECT_EQ(Universe().GetSystemNumber(), 6);
    EXPECT_EQ(View().GetMenuBody(), -1);
}

TEST_F(ViewMouseTest, MenuCentresTheViewOnTheBody)
{
    MakeTrails();
    RightClick(PixelOfBody(2), "Centre View Here");
    EXPECT_EQ(menusShown, 1);
    EXPECT_EQ(menuLabels,
              (std::vector<std::string>{"Centre View Here", "Remove", "Properties..."}));
    EXPECT_EQ(View().GetMenuBody(), 2);
    EXPECT_EQ(View().GetSystemOrigin(), 2);
    EXPECT_EQ(View().GetHistory().GetCount(), 2u);
}

// The toolkit's own popup menu, answered from the keyboard as a person
// would: its choice reaches the view. xdotool types Down and Return into
// whatever has the keyboard until the menu has done its work; it is stopped
// before the test ends.
TEST_F(ViewMouseTest, TheRealContextMenuDeliversItsChoice)
{
    const wxPoint at = PixelOfBody(2);
    wxUIActionSimulator sim;
    sim.MouseMove(View().ClientToScreen(at));
    guitest::PumpFor(50);
    const long typist = wxExecute("sh -c 'while :; do sleep 0.3; xdotool key Down Return; done'",
                                  wxEXEC_ASYNC | wxEXEC_NODISABLE | wxEXEC_MAKE_GROUP_LEADER);
    ASSERT_GT(typist, 0);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    const bool centred = guitest::PumpUntil([&] { return View().GetSystemOrigin() == 2; }, 5000);
    wxKill(typist, wxSIGKILL, nullptr, wxKILL_CHILDREN);
    sim.MouseMove(0, 0); // off the window, for the tests that follow
    guitest::PumpFor(100);
    EXPECT_TRUE(centred);
    EXPECT_EQ(View().GetMenuBody(), 2);
}

TEST_F(ViewMouseTest, MenuRemovesTheBodyAsTheRemoveDialogDoes)
{
    MakeTrails();
    SetOriginBody(3);
    univers expected = Universe();
    expected.RemoveSystem(2);
    RightClick(PixelOfBody(2), "Remove");
    EXPECT_EQ(FirstDifference(Universe(), expected), "");
    EXPECT_EQ(View().GetSystemOrigin(), 0);
    EXPECT_EQ(View().GetHistory().GetCount(), 0u);

    // The last body, while the clock runs: the clock goes on.
    Command(ID_TIME_START);
    RightClick(PixelOfBody(4), "Remove");
    EXPECT_EQ(Universe().GetSystemNumber(), 4);
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 1; }));
}

// A body index the universe no longer has does nothing.
TEST_F(ViewMouseTest, BodyCommandsForAMissingBodyDoNothing)
{
    const univers before = Universe();
    for (int id : {view2DWindow::ID_PICK_CENTRE, view2DWindow::ID_PICK_REMOVE,
                   view2DWindow::ID_PICK_PROPERTIES})
    {
        for (int body : {-1, 6, 1000})
        {
            wxCommandEvent event(wxEVT_MENU, id);
            event.SetInt(body);
            frame->ProcessWindowEvent(event);
        }
    }
    EXPECT_EQ(FirstDifference(Universe(), before), "");
    EXPECT_EQ(View().GetSystemOrigin(), 0);
}

// ---------------------------------------------------------------------------
// Properties

std::vector<std::string> FieldValues(wxWindow* dlg)
{
    std::vector<std::string> out;
    for (wxTextCtrl* f : Find<wxTextCtrl>(dlg))
        out.push_back(f->GetValue().utf8_string());
    return out;
}

using guitest::Fill;

TEST_F(ViewMouseTest, PropertiesShowTheBodyAndPutTheEditedOneInItsPlace)
{
    MakeTrails();
    SetOriginBody(1);
    const univers before = Universe();
    const systeme old = before.GetSystem(2);
    wxTEST_DIALOG(RightClick(PixelOfBody(2), "Properties..."),
                  Drive<objectPropertiesDialog>([&](objectPropertiesDialog* dlg) {
                      EXPECT_EQ(dlg->GetTitle(), "Object Properties");
                      EXPECT_EQ(Find<wxStaticText>(dlg).at(0)->GetLabel(), "Object : 2");
                      EXPECT_EQ(FieldValues(dlg),
                                (std::vector<std::string>{
                                    wxString::Format("%e", double(old.GetMass())).utf8_string(),
                                    wxString::Format("%e", double(old.GetRadius())).utf8_string(),
                                    wxString::Format("%e", double(old.GetX())).utf8_string(),
                                    wxString::Format("%e", double(old.GetY())).utf8_string(),
                                    wxString::Format("%e", double(old.GetVx())).utf8_string(),
                                    wxString::Format("%e", double(old.GetVy())).utf8_string(), ""}))
                          << "the last field is the name: none";
                      const std::vector<wxColourPickerCtrl*> pickers =
                          Find<wxColourPickerCtrl>(dlg);
                      EXPECT_EQ(pickers.size(), 1u);
                      if (pickers.empty())
                          return wxID_CANCEL;
                      EXPECT_EQ(pickers[0]->GetColour(), wxColour(0, 255, 0));
                      const std::vector<wxButton*> buttons = Find<wxButton>(dlg);
                      EXPECT_EQ(buttons.back()->GetLabel(), "&OK");
                      EXPECT_EQ(dlg->GetDefaultItem(), buttons.back());

                      Fill(dlg, {"7.5e22", "1.7e6", "-3e7", "1e6", "12.5", "-1000", " Rock\n"});
                      pickers[0]->SetColour(wxColour(10, 20, 30));
                      Click(ButtonLabelled(dlg, "&OK"));
                      return wxID_CANCEL;
                  }));
    systeme edited(-3e7f, 1e6f, 12.5f, -1000.0f, 7.5e22f, 1.7e6f);
    edited.SetRGB(10, 20, 30);
    univers expected;
    for (int i = 0; i < before.GetSystemNumber(); ++i)
        expected.AddSystem(i == 2 ? edited : before.GetSystem(i));
    expected.SetAbsoluteTime(before.GetAbsoluteTime());
    EXPECT_EQ(FirstDifference(Universe(), expected), "");
    EXPECT_EQ(Universe().GetBodies().GetName(2), "Rock");
    EXPECT_EQ(Universe().GetAbsoluteTime(), 300.0f);
    EXPECT_EQ(View().GetSystemOrigin(), 1) << "origin kept";
    EXPECT_EQ(View().GetHistory().GetCount(), 0u) << "trails cleared, as after Add";
}

TEST_F(ViewMouseTest, PropertiesRefuseBadFieldsAndKeepTheDialogOpen)
{
    const univers before = Universe();
    for (const wxString& bad : {wxString(""), wxString("12xyz"), wxString("nan"), wxString("1e39")})
    {
        SCOPED_TRACE(bad.utf8_string());
        wxTEST_DIALOG(RightClick(PixelOfBody(1), "Properties..."),
                      Drive<objectPropertiesDialog>([&](objectPropertiesDialog* dlg) {
                          Find<wxTextCtrl>(dlg).at(4)->SetValue(bad);
                          Click(ButtonLabelled(dlg, "&OK"));
                          EXPECT_EQ(Find<wxTextCtrl>(dlg).at(4)->GetValue(), bad)
                              << "fields are kept";
                          EXPECT_FALSE(dlg->Applied());
                          return wxID_CANCEL;
                      }),
                      ExpectMessage("Bad parameters"));
        EXPECT_EQ(FirstDifference(Universe(), before), "");
    }

    // Corrected after the message, OK goes through.
    MakeTrails();
    const univers stepped = Universe();
    wxTEST_DIALOG(RightClick(PixelOfBody(1), "Properties..."),
                  Drive<objectPropertiesDialog>([&](objectPropertiesDialog* dlg) {
                      wxTextCtrl* x = Find<wxTextCtrl>(dlg).at(2);
                      x->SetValue("far");
                      Click(ButtonLabelled(dlg, "&OK"));
                      x->SetValue("5e7");
                      Click(ButtonLabelled(dlg, "&OK"));
                      EXPECT_TRUE(dlg->Applied());
                      return wxID_CANCEL;
                  }),
                  ExpectMessage("Bad parameters"));
    EXPECT_EQ(Universe().GetSystem(1).GetX(), 5e7f);
    EXPECT_EQ(Universe().GetSystemNumber(), 6);
    EXPECT_EQ(FirstDifference(Universe().GetSystem(0), stepped.GetSystem(0)), "");
    EXPECT_EQ(View().GetHistory().GetCount(), 0u);
}

TEST_F(ViewMouseTest, PropertiesCancelledChangeNothing)
{
    MakeTrails();
    const univers before = Universe();
    wxTEST_DIALOG(RightClick(PixelOfBody(3), "Properties..."),
                  Drive<objectPropertiesDialog>([&](objectPropertiesDialog* dlg) {
                      Fill(dlg, {"1", "1", "1", "1", "1", "1", "Named"});
                      Click(ButtonLabelled(dlg, "&Cancel"));
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(FirstDifference(Universe(), before), "");
    EXPECT_EQ(View().GetHistory().GetCount(), 2u);
}

// Opened while the clock runs, as Add: the clock keeps going under the
// dialog, and OK edits the body as it is then.
TEST_F(ViewMouseTest, PropertiesWhileRunningKeepTheClockGoing)
{
    const testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 1; }));
    const float openedAt = Universe().GetAbsoluteTime();
    wxTEST_DIALOG(RightClick(PixelOfBody(4), "Properties..."),
                  Drive<objectPropertiesDialog>([&](objectPropertiesDialog* dlg) {
                      EXPECT_TRUE(guitest::PumpUntil(
                          [&] { return Universe().GetAbsoluteTime() > openedAt; }));
                      Fill(dlg, {"1", "2", "3", "4", "5", "6", ""});
                      Click(ButtonLabelled(dlg, "&OK"));
                      return wxID_CANCEL;
                  }));
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    systeme typed(3, 4, 5, 6, 1, 2);
    typed.SetRGB(255, 0, 255);
    EXPECT_EQ(FirstDifference(Universe().GetSystem(4), typed), "");
}

// ---------------------------------------------------------------------------
// Fit All

TEST_F(ViewMouseTest, FitAllZoomsSoThatEveryBodyIsInView)
{
    // The satellites are 4.22e7 m out: 168 px at 4e-6 px/m fits the 225 px
    // above the centre.
    Command(ID_FIT_ALL);
    EXPECT_EQ(View().GetZoom(), 4e-6f);
    EXPECT_EQ(ClockField(), "Paused · step 150 s · 1 px = 250 km");
    for (int i = 0; i < 6; ++i)
    {
        const wxPoint p = PixelOfBody(i);
        EXPECT_TRUE(wxRect(0, 0, 600, 450).Contains(p)) << "body " << i;
    }

    // From any zoom, and about the current origin.
    for (int i = 0; i < 5; ++i)
        Command(ID_UNZOOM);
    Command(ID_CHANGE_ORIGIN);
    Command(ID_FIT_ALL);
    EXPECT_EQ(View().GetZoom(), 2e-6f);

    // The F key, with the view focused.
    Command(ID_ZOOM);
    SetOriginBody(0);
    View().SetFocus();
    guitest::PumpFor(50);
    wxUIActionSimulator sim;
    sim.Char('f');
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetZoom() == 4e-6f; }, 1000))
        << View().GetZoom();

    // Nothing to fit: no change.
    Command(ID_ZOOM);
    Command(ID_NEW);
    Command(ID_FIT_ALL);
    EXPECT_EQ(View().GetZoom(), 8e-6f);
    EXPECT_EQ(ClockField(), "Paused · step 150 s · 1 px = 125 km");
}

// ---------------------------------------------------------------------------
// Launching a body by dragging

class ViewLaunchTest : public ViewMouseTest
{
protected:
    /// The left button pressed at from, the pointer dragged in a few moves to
    /// to, as synthetic events; the button is still down.
    void PressAndDrag(const wxPoint& from, const wxPoint& to)
    {
        Mouse(wxEVT_LEFT_DOWN, from, true);
        for (int k = 1; k <= 4; ++k)
            Mouse(wxEVT_MOTION, from + (to - from) * k / 4, true);
    }

    void Escape()
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(&View());
        View().ProcessWindowEvent(key);
    }

    /// The launch the view should make from press to pointer now.
    LaunchDrag::Launch Expected(const wxPoint& press, const wxPoint& pointer)
    {
        const PlaneMapping m(600, 450, View().GetZoom());
        const ViewOrigin origin = View().GetSettings().Origin();
        PlaneMapping::Origin o;
        ViewOrigin::State s;
        LaunchDrag::Launch l;
        EXPECT_TRUE(origin.Locate(Universe(), s) && m.OriginOf(Universe(), origin, o));
        EXPECT_TRUE(LaunchDrag::Compute(m, o, s, frame->GetSession().GetClock().GetTimeStep(),
                                        press.x, press.y, pointer.x, pointer.y, l));
        return l;
    }
};

// The start-up view, 1 px = 500 km: pressed 100 px right of the centre, an
// upward drag of 100 px is a circular orbit around the planet. Driven with
// the system's own pointer.
TEST_F(ViewLaunchTest, UpwardDragFromTheRightOpensAddFilledForACircularOrbit)
{
    ASSERT_EQ(View().GetClientSize(), wxSize(600, 450));
    // Trails of the start-up universe as it is, unstepped: the planet stays
    // at rest.
    Session().RecordNow();
    Session().RecordNow();
    const wxPoint press(400, 225);
    wxUIActionSimulator sim;
    sim.MouseMove(View().ClientToScreen(press));
    guitest::PumpFor(50);
    sim.MouseDown();
    guitest::PumpFor(30);
    for (int k = 1; k <= 10; ++k)
    {
        sim.MouseMove(View().ClientToScreen(press - wxPoint(0, 10 * k)));
        guitest::PumpFor(15);
    }
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().IsDragging(); }, 2000));
    // While dragging: the arrow, the circle 100 px long, and a path that
    // grows from the press point.
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetSettings().launch.path.size() > 10; }));
    const LaunchSketch& sketch = View().GetSettings().launch;
    EXPECT_EQ(wxPoint(sketch.pressX, sketch.pressY), press);
    EXPECT_EQ(wxPoint(sketch.pointerX, sketch.pointerY), press - wxPoint(0, 100));
    EXPECT_NEAR(sketch.circlePx, 100.0, 1e-6);
    EXPECT_NEAR(sketch.path[0].x * View().GetZoom(), 100.0, 1e-3);

    std::vector<std::string> shown;
    auto release = [&] {
        sim.MouseUp();
        guitest::PumpUntil([&] { return !shown.empty(); }, 3000);
    };
    wxTEST_DIALOG(release(), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                      EXPECT_EQ(dlg->GetTitle(), "Add Object Dialog");
                      shown = FieldValues(dlg);
                      Fill(dlg, {"100", "20", shown.at(2), shown.at(3), shown.at(4), shown.at(5)});
                      Click(ButtonLabelled(dlg, "Create &Object"));
                      return wxID_CANCEL;
                  }));
    sim.MouseMove(0, 0); // off the window, for the tests that follow
    guitest::PumpFor(50);
    EXPECT_FALSE(View().IsDragging());
    ASSERT_EQ(shown.size(), 6u);
    const double scale = 1.0 / static_cast<double>(View().GetZoom()); // m per px
    const double circular =
        std::sqrt(pelastrum::kGravitationalConstant * 5.98e24 / (100.0 * scale));
    EXPECT_EQ(shown[0], "") << "mass: empty the first time";
    EXPECT_EQ(shown[1], "") << "radius: empty the first time";
    EXPECT_EQ(shown[2], wxString::Format("%e", double(float(100.0 * scale))).utf8_string());
    EXPECT_EQ(shown[3], "0.000000e+00");
    EXPECT_EQ(shown[4], "0.000000e+00");
    EXPECT_NEAR(std::stod(shown[5]), circular, 1e-3 * circular) << shown[5];

    // Create Object added it as Add does, and the trails start afresh.
    ASSERT_EQ(Universe().GetSystemNumber(), 7);
    const systeme added(float(std::stod(shown[2])), 0.0f, 0.0f, float(std::stod(shown[5])), 100.0f,
                        20.0f);
    EXPECT_EQ(FirstDifference(Universe().GetSystem(6), added), "");
    EXPECT_EQ(View().GetHistory().GetCount(), 0u);
    EXPECT_EQ(View().GetSystemOrigin(), 0);

    // The next launch shows the mass and radius last used; Cancel adds
    // nothing and keeps the trails.
    MakeTrails();
    const univers before = Universe();
    const wxPoint from(150, 300), to(190, 300);
    auto launch = [&] {
        PressAndDrag(from, to);
        Mouse(wxEVT_LEFT_UP, to);
    };
    wxTEST_DIALOG(launch(), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                      const std::vector<std::string> again = FieldValues(dlg);
                      EXPECT_EQ(again.at(0), "1.000000e+02");
                      EXPECT_EQ(again.at(1), "2.000000e+01");
                      Click(ButtonLabelled(dlg, "&Cancel"));
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(FirstDifference(Universe(), before), "");
    EXPECT_EQ(View().GetHistory().GetCount(), 2u);
}

// A drag cancelled with Escape from the keyboard, as a person would.
TEST_F(ViewLaunchTest, EscapeCancelsARealDrag)
{
    const wxPoint press(150, 100);
    wxUIActionSimulator sim;
    sim.MouseMove(View().ClientToScreen(press));
    guitest::PumpFor(50);
    sim.MouseDown();
    guitest::PumpFor(30);
    sim.MouseMove(View().ClientToScreen(press + wxPoint(60, 30)));
    const bool dragging = guitest::PumpUntil([&] { return View().IsDragging(); }, 2000);
    sim.Char(WXK_ESCAPE);
    const bool cancelled = guitest::PumpUntil([&] { return !View().IsDragging(); }, 2000);
    sim.MouseUp(); // no dialog may open: the hook fails the test on one
    guitest::PumpFor(100);
    sim.MouseMove(0, 0);
    guitest::PumpFor(50);
    EXPECT_TRUE(dragging);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(View().GetSettings().launch.active) << "nothing of the drag is drawn";
    EXPECT_EQ(Universe().GetSystemNumber(), 6);
}

// Drags that launch nothing: no dialog opens (the test hook fails the test
// on one) and the universe and view stay as they were. (A drag pressed on a
// body moves it: bodyDrag_test.cpp.)
TEST_F(ViewLaunchTest, DragsThatLaunchNothing)
{
    MakeTrails();
    const univers before = Universe();
    const wxPoint space(150, 300);
    struct Case
    {
        const char* what;
        wxPoint from, to;
        bool escape;
    };
    const Case cases[] = {
        {"moved no farther than a click", space, space + wxPoint(2, -3), false},
        {"cancelled with Escape", space, space + wxPoint(0, -80), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PressAndDrag(c.from, c.to);
        if (c.escape)
        {
            EXPECT_TRUE(View().IsDragging());
            Escape();
        }
        EXPECT_FALSE(View().IsDragging());
        EXPECT_FALSE(View().GetSettings().launch.active);
        Mouse(wxEVT_LEFT_UP, c.to);
        EXPECT_EQ(FirstDifference(Universe(), before), "");
        EXPECT_EQ(View().GetSystemOrigin(), 0);
        EXPECT_EQ(View().GetHistory().GetCount(), 2u);
    }
}

// A right-click while dragging opens no menu and the drag goes on; a drag
// that comes back to its start gives the origin body's own velocity.
TEST_F(ViewLaunchTest, RightClickIsIgnoredAndAZeroLengthDragGivesTheOriginsVelocity)
{
    SetOriginBody(1); // at (4.22e7, 0) m, moving at (0, 3100) m/s
    const wxPoint from(500, 100);
    PressAndDrag(from, from + wxPoint(-60, 40));
    RightClick(PixelOfBody(3), "Remove");
    EXPECT_EQ(menusShown, 0);
    EXPECT_TRUE(View().IsDragging());
    Mouse(wxEVT_MOTION, from, true);
    std::vector<std::string> shown;
    wxTEST_DIALOG(Mouse(wxEVT_LEFT_UP, from), Drive<addObjectDialog>([&](addObjectDialog* dlg) {
                      shown = FieldValues(dlg);
                      return wxID_CANCEL;
                  }));
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[4], "0.000000e+00");
    EXPECT_EQ(shown[5], "3.100000e+03");
    EXPECT_EQ(Universe().GetSystemNumber(), 6);
}

// The path drawn while dragging is the course of the new body, as the dialog
// will create it, in a stepped copy of the universe: with the frame's time
// step, the mass last used, around the origin in use, and with the stepping
// function the frame gives the view.
TEST_F(ViewLaunchTest, PreviewIsTheCourseOfASteppedCopy)
{
    Command(ID_TIME_ACC);                                            // 300 s a step
    View().GetLastAdded().Remember(systeme(0, 0, 0, 0, 7.5e22f, 0)); // as Add Object would
    struct Case
    {
        const char* what;
        bool centreOfMass;
        int integrator; // the Time, Integrator item chosen
    };
    const Case cases[] = {
        {"around body 0", false, ID_INTEGRATOR_CLASSIC},
        {"around the centre of mass", true, ID_INTEGRATOR_CLASSIC},
        {"with another integrator", false, ID_INTEGRATOR_PEFRL},
    };
    const wxPoint from(420, 260), to(380, 150);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Session().SetOrigin(ViewOrigin(0, c.centreOfMass));
        Command(c.integrator);
        PressAndDrag(from, to);
        ASSERT_TRUE(guitest::PumpUntil([&] { return View().PreviewDone(); }, 20000));
        guitest::PumpFor(2 * view2DWindow::kPreviewPollMs + 20); // picked up by the view
        const LaunchDrag::Launch l = Expected(from, to);
        Integrator integrator(frame->GetSession().GetSimulation().GetIntegrator().GetKind());
        const PreviewPath::Stepper step = [&integrator](univers& u, float dt) {
            integrator.Step(u, dt);
        };
        const std::vector<PreviewPath::Point> expected = PreviewPath::Compute(
            Universe(), LaunchDrag::BodyOf(l, 7.5e22f, 0.0f), View().GetSettings().Origin(), step,
            300.0f, PreviewPath::kMaxSteps);
        const std::vector<PreviewPath::Point>& path = View().GetSettings().launch.path;
        ASSERT_EQ(path.size(), expected.size());
        for (std::size_t k = 0; k < path.size(); ++k)
        {
            ASSERT_EQ(path[k].x, expected[k].x) << k;
            ASSERT_EQ(path[k].y, expected[k].y) << k;
        }
        View().CancelDrag();
        Mouse(wxEVT_LEFT_UP, to);
    }
}

// ---------------------------------------------------------------------------
// The centre of mass as origin

TEST_F(ViewMouseTest, CentreOfMassIsAnOriginThatTheBodyCommandsLeave)
{
    // View, after Change Origin.
    const auto viewMenu =
        std::find_if(MenuTable().begin(), MenuTable().end(),
                     [](const MenuSpec& m) { return std::string(m.title) == "&View"; });
    ASSERT_NE(viewMenu, MenuTable().end());
    const std::vector<MenuItemSpec>& view = viewMenu->items;
    const auto change = std::find_if(
        view.begin(), view.end(), [](const MenuItemSpec& i) { return i.id == ID_CHANGE_ORIGIN; });
    ASSERT_NE(change + 1, view.end());
    EXPECT_EQ((change + 1)->id, ID_CENTRE_OF_MASS);
    EXPECT_STREQ((change + 1)->label, "Centre of &Mass\tM");
    EXPECT_STREQ((change + 1)->help, "Centre the view on the centre of mass");

    // Stars of 3e24 and 1e24 kg, 4e7 m apart, and a test particle above
    // their centre of mass, (1e7, 0) m.
    Command(ID_NEW);
    SetUniverse(testsupport::UniverseOf({systeme(0, 0, 0, 50, 3e24f, 1e6f),
                                         systeme(4e7f, 0, 0, 250, 1e24f, 1e6f),
                                         systeme(1e7f, 3e7f, 30, 140, 0, 10)}));
    Session().RecordNow(); // trails, without moving the bodies
    Session().RecordNow();

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool centreOfMass;
        int origin;
    };
    wxUIActionSimulator sim;
    auto key = [&](int modifiers) {
        View().SetFocus();
        guitest::PumpFor(30);
        sim.Char('m', modifiers);
        guitest::PumpUntil([&] { return View().IsCentreOfMass(); }, 1000);
    };
    const Step steps[] = {
        {"M", [&] { key(wxMOD_NONE); }, true, 0},
        {"Change Origin: back to body 0", [&] { Command(ID_CHANGE_ORIGIN); }, false, 0},
        {"Change Origin again: body 1", [&] { Command(ID_CHANGE_ORIGIN); }, false, 1},
        {"Shift+M", [&] { key(wxMOD_SHIFT); }, true, 1},
        {"Change Origin from body 1's centre of mass: body 0", [&] { Command(ID_CHANGE_ORIGIN); },
         false, 0},
        {"the menu command", [&] { Command(ID_CENTRE_OF_MASS); }, true, 0},
        {"a click on body 1",
         [&] {
             Mouse(wxEVT_LEFT_DOWN, PixelOfBody(1));
             Mouse(wxEVT_LEFT_UP, PixelOfBody(1));
         },
         false, 1},
        {"the menu command again", [&] { Command(ID_CENTRE_OF_MASS); }, true, 1},
        {"Centre View Here on body 2", [&] { RightClick(PixelOfBody(2), "Centre View Here"); },
         false, 2},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(View().IsCentreOfMass(), step.centreOfMass);
        EXPECT_EQ(View().GetSystemOrigin(), step.origin);
        EXPECT_EQ(View().GetHistory().GetCount(), 2u) << "trails kept";
        if (step.centreOfMass)
        {
            // Body 0 is drawn 20 px left of the centre, the particle's
            // read-out is relative to the centre of mass.
            EXPECT_EQ(PixelOfBody(0), wxPoint(280, 225));
            Mouse(wxEVT_MOTION, PixelOfBody(2));
            EXPECT_EQ(View().GetToolTipText().utf8_string(),
                      "Object 2\nMass = 0.000000e+00 kg\nRadius = 1.000000e+01 m\n"
                      "Distance = 3.000000e+07 m\nSpeed = 5.000000e+01 m/s");
        }
    }

    // Fit All works about the centre of mass.
    Command(ID_CENTRE_OF_MASS);
    Command(ID_UNZOOM);
    float expected = 0;
    ASSERT_TRUE(FitZoom::Find(Universe(), ViewOrigin(0, true), 600, 450, expected));
    Command(ID_FIT_ALL);
    EXPECT_EQ(View().GetZoom(), expected);
}
} // namespace

// A named body's menu and tip say its name; its Properties show it, and a
// name changed alone is a change of its own, undone by Undo.
TEST_F(ViewMouseTest, ANamedBodyIsNamedInItsMenuTipAndProperties)
{
    ::Session& session = Session();
    session.Apply(Change::SetBody(2, Universe().GetSystem(2), "Hermes"));
    RightClick(PixelOfBody(2), "Centre View Here");
    EXPECT_EQ(menuLabels, (std::vector<std::string>{"Object 2 (Hermes)", "", "Centre View Here",
                                                    "Remove", "Properties..."}));
    EXPECT_EQ(View().GetSystemOrigin(), 2);
    EXPECT_TRUE(BodyReadout(Universe(), 2, 0).StartsWith("Object 2 (Hermes)\n"));

    const univers before = Universe();
    wxTEST_DIALOG(RightClick(PixelOfBody(2), "Properties..."),
                  Drive<objectPropertiesDialog>([&](objectPropertiesDialog* dlg) {
                      EXPECT_EQ(FieldValues(dlg).back(), "Hermes");
                      Find<wxTextCtrl>(dlg).back()->SetValue("Iris");
                      Click(ButtonLabelled(dlg, "&OK"));
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(FirstDifference(Universe(), before), "");
    EXPECT_EQ(Universe().GetBodies().GetName(2), "Iris");
    EXPECT_EQ(session.GetUndoStack().UndoLabel(), "Object Properties");
    Command(ID_UNDO);
    EXPECT_EQ(Universe().GetBodies().GetName(2), "Hermes");
}
