#include "gui/shellFixture.h"

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "clockStatus.h"
#include "commandLine.h"
#include "fileCommands.h"
#include "menuTable.h"
#include "rangeGuard.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"
#include "support/tuningSupport.h"

using testsupport::FirstDifference;

TEST_F(ShellTest, OpensOnTheStartingUniverseWithTheClockStopped)
{
    EXPECT_EQ(frame->GetTitle(), "Pelastrum");
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Welcome to Pelastrum!");
    EXPECT_EQ(ClockField(), "Paused · step 150 s · 1 px = 500 km");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), "");
    univers expected;
    AddStartingBodies(expected);
    EXPECT_EQ(FirstDifference(Universe(), expected), "");
    EXPECT_EQ(View().GetSystemOrigin(), 0);
    EXPECT_EQ(frame->GetClientSize(), wxSize(600, 450));
    EXPECT_EQ(View().GetSize(), wxSize(600, 450));
    EXPECT_EQ(frame->GetSession().GetClock().GetTimeStep(), 150.0f);
    EXPECT_EQ(frame->GetTimer().GetId(), ID_TIMER);
    EXPECT_EQ(View().GetId(), ID_VIEW2D);

    guitest::PumpFor(400); // well over two periods of the clock
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    EXPECT_FALSE(frame->GetTimer().IsRunning());
    EXPECT_EQ(Universe().GetAbsoluteTime(), 0.0f);
    EXPECT_EQ(View().GetHistory().GetCount(), 0u);
}

namespace
{
// The items of menu against their rows in the table, submenus included.
void ExpectMenuMatches(const wxMenu& menu, const std::vector<MenuItemSpec>& rows)
{
    const wxMenuItemList& items = menu.GetMenuItems();
    ASSERT_EQ(items.size(), rows.size());
    size_t k = 0;
    for (const wxMenuItem* item : items)
    {
        const MenuItemSpec& r = rows[k++];
        SCOPED_TRACE(r.label);
        if (r.id == wxID_SEPARATOR)
        {
            EXPECT_TRUE(item->IsSeparator());
            continue;
        }
        EXPECT_EQ(item->GetItemLabel().utf8_string(), r.label);
        EXPECT_EQ(item->GetHelp().utf8_string(), r.help);
        EXPECT_EQ(item->IsSubMenu(), r.filledLater || !r.submenu.empty());
        if (!r.submenu.empty())
        {
            ASSERT_TRUE(item->IsSubMenu());
            ExpectMenuMatches(*item->GetSubMenu(), r.submenu);
            continue;
        }
        EXPECT_EQ(item->GetId(), r.id);
        EXPECT_EQ(item->GetKind(), r.kind);
    }
}
} // namespace

// The menu bar is built from the menu table, item for item; the table's own
// contents are what the README and the rest of the tests describe.
TEST_F(ShellTest, MenusMatchTheCommandTable)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const std::vector<MenuSpec>& table = MenuTable();
    ASSERT_EQ(bar->GetMenuCount(), table.size());
    std::vector<std::string> titles;
    for (size_t m = 0; m < table.size(); ++m)
    {
        const MenuSpec& spec = table[m];
        titles.push_back(bar->GetMenuLabel(m).utf8_string());
        EXPECT_EQ(titles.back(), spec.title);
        SCOPED_TRACE(spec.title);
        ExpectMenuMatches(*bar->GetMenu(m), spec.items);
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"&File", "&Edit", "&Universe", "&Time", "&View", "&Help"}));
    EXPECT_EQ(ID_ADD_OBJECT, 5999);
    EXPECT_EQ(ID_VIEW2D, 6014);
    // The settings start as the program always started.
    EXPECT_TRUE(bar->IsChecked(ID_INTEGRATOR_CLASSIC));
    EXPECT_FALSE(bar->IsChecked(ID_MERGE_TOUCHING));
}

TEST_F(ShellTest, RunTicksPauseStopsAndRunTwiceKeepsRunning)
{
    Command(ID_TIME_START);
    EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 2; }));
    // Each tick is one step of 150 s and one snapshot.
    EXPECT_EQ(Universe().GetAbsoluteTime(), 150.0f * View().GetHistory().GetCount());

    Command(ID_TIME_START); // already running: nothing
    EXPECT_TRUE(frame->GetTimer().IsRunning());
    EXPECT_EQ(frame->GetTimer().GetInterval(), 150);
    const size_t before = View().GetHistory().GetCount();
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() > before; }));

    Command(ID_TIME_STOP);
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    EXPECT_FALSE(frame->GetTimer().IsRunning());
    const float stoppedAt = Universe().GetAbsoluteTime();
    guitest::PumpFor(400);
    EXPECT_EQ(Universe().GetAbsoluteTime(), stoppedAt);

    Command(ID_TIME_STOP); // pause while stopped: nothing changes
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    EXPECT_EQ(Universe().GetAbsoluteTime(), stoppedAt);
}

TEST_F(ShellTest, StepDoesOneTickAndPausesARunningClock)
{
    const testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
    univers expected;
    AddStartingBodies(expected);
    Command(ID_TIME_STEP);
    expected.UpdateTime(150.0f);
    EXPECT_EQ(FirstDifference(Universe(), expected), "");
    EXPECT_EQ(View().GetHistory().GetCount(), 1u);
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());

    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 2; }));
    const float t = Universe().GetAbsoluteTime();
    const size_t n = View().GetHistory().GetCount();
    Command(ID_TIME_STEP);
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    EXPECT_FALSE(frame->GetTimer().IsRunning());
    EXPECT_EQ(Universe().GetAbsoluteTime(), t + 150.0f);
    EXPECT_EQ(View().GetHistory().GetCount(), n + 1);
    guitest::PumpFor(testsupport::TunedClockPeriod::Scaled(350));
    EXPECT_EQ(Universe().GetAbsoluteTime(), t + 150.0f);
}

TEST_F(ShellTest, FasterAndLowerRoundTripAndStayFiniteAndNormal)
{
    for (int i = 0; i < 10; ++i)
        Command(ID_TIME_ACC);
    EXPECT_EQ(frame->GetSession().GetClock().GetTimeStep(), 150.0f * 1024);
    for (int i = 0; i < 10; ++i)
        Command(ID_TIME_DEC);
    EXPECT_EQ(frame->GetSession().GetClock().GetTimeStep(), 150.0f);

    for (int i = 0; i < 300; ++i)
        Command(ID_TIME_ACC);
    const float top = frame->GetSession().GetClock().GetTimeStep();
    EXPECT_TRUE(std::isfinite(top));
    EXPECT_GT(top, FLT_MAX / 2) << "doubling should go as far as it can";

    for (int i = 0; i < 600; ++i)
        Command(ID_TIME_DEC);
    const float bottom = frame->GetSession().GetClock().GetTimeStep();
    EXPECT_GE(bottom, FLT_MIN);
    EXPECT_LT(bottom, 2 * FLT_MIN) << "halving should go as far as it can";

    // The step's path is exact both ways, so it comes back to 150 s.
    int doublings = 0;
    while (frame->GetSession().GetClock().GetTimeStep() < 150.0f && doublings < 400)
    {
        Command(ID_TIME_ACC);
        ++doublings;
    }
    EXPECT_EQ(frame->GetSession().GetClock().GetTimeStep(), 150.0f);
}

TEST_F(ShellTest, ChangeOriginCyclesThroughTheBodies)
{
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i)
    {
        Command(ID_CHANGE_ORIGIN);
        seen.push_back(View().GetSystemOrigin());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));

    SetOriginBody(17); // past the last body
    Command(ID_CHANGE_ORIGIN);
    EXPECT_EQ(View().GetSystemOrigin(), 0);

    for (int keep : {1, 0})
    {
        univers fewer = Universe();
        while (fewer.GetSystemNumber() > keep)
            fewer.RemoveSystem(0);
        SetUniverse(fewer);
        SetOriginBody(3);
        Command(ID_CHANGE_ORIGIN);
        EXPECT_EQ(View().GetSystemOrigin(), 0) << keep << " bodies";
    }
}

TEST_F(ShellTest, NewWhileRunningEmptiesAndStops)
{
    const testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
    Command(ID_CHANGE_ORIGIN);
    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 1; }));
    Command(ID_NEW);
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    EXPECT_FALSE(frame->GetTimer().IsRunning());
    EXPECT_EQ(Universe().GetSystemNumber(), 0);
    EXPECT_EQ(Universe().GetAbsoluteTime(), 0.0f);
    EXPECT_EQ(View().GetSystemOrigin(), 0);
    EXPECT_EQ(View().GetHistory().GetCount(), 0u);

    // An empty universe still has a clock.
    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Universe().GetAbsoluteTime() > 0.0f; }));
}

TEST_F(ShellTest, ZoomAndOriginChangesKeepTheTrails)
{
    for (int i = 0; i < 3; ++i)
        Command(ID_TIME_STEP);
    const float zoom = View().GetZoom();
    Command(ID_ZOOM);
    EXPECT_EQ(View().GetZoom(), 2 * zoom);
    Command(ID_UNZOOM);
    Command(ID_UNZOOM);
    EXPECT_EQ(View().GetZoom(), zoom / 2);
    Command(ID_CHANGE_ORIGIN);
    EXPECT_EQ(View().GetHistory().GetCount(), 3u);
}

TEST_F(ShellTest, ViewFollowsTheWindowSizeButNotBelowItsStart)
{
    frame->SetClientSize(800, 600);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetSize() == wxSize(800, 600); }));
    frame->SetClientSize(300, 200);
    guitest::PumpFor(100);
    EXPECT_GE(frame->GetClientSize().x, 600);
    EXPECT_GE(frame->GetClientSize().y, 450);
    EXPECT_EQ(View().GetSize(), frame->GetClientSize());
}

TEST_F(ShellTest, AboutAndHelpShowTheirTexts)
{
    wxTEST_DIALOG(Command(wxID_ABOUT),
                  ExpectMessage("Welcome to Pelastrum\n\nThe pelastrum game\n\nWritten by QUERNAL "
                                "Tobin\nBuild on wxWidget 2.8.x"));
    wxTEST_DIALOG(
        Command(wxID_HELP),
        ExpectMessage("Welcome to Pelastrum help\n\nIn Pelastrum, you can test some aspect "
                      "of gravity law.\nBuild Objects with real position,radius, speed "
                      "and mass.\n\nPress key :\nR to run simulation.\nP to pause it.\n+ "
                      "to zoom\n- to unzoom\nCtrl-L to List Objects"));
}

// Keys as a person types them, with the view focused: the bare letters and
// + / - must reach the commands too, and each letter also with Shift held
// (the README writes them as capitals); "=" is "+" without Shift.
TEST_F(ShellTest, KeysDriveTheCommandsWithTheViewFocused)
{
    View().SetFocus();
    guitest::PumpFor(50);
    wxUIActionSimulator sim;
    for (const int letterMods : {wxMOD_NONE, wxMOD_SHIFT})
    {
        SCOPED_TRACE(letterMods == wxMOD_SHIFT ? "with Shift" : "without Shift");
        auto press = [&](int key, int mods) {
            sim.Char(key, mods);
            guitest::PumpFor(60);
        };
        auto letter = [&](int key) { press(key, letterMods); };

        const float time = Universe().GetAbsoluteTime();
        letter('s');
        EXPECT_EQ(Universe().GetAbsoluteTime(), time + 150.0f);
        letter('r');
        EXPECT_TRUE(frame->GetSession().GetClock().IsRunning());
        letter('p');
        EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());

        const float zoom = View().GetZoom();
        press('=', wxMOD_SHIFT); // "+"
        EXPECT_EQ(View().GetZoom(), 2 * zoom);
        press('=', wxMOD_NONE);
        EXPECT_EQ(View().GetZoom(), 4 * zoom);
        press('-', wxMOD_NONE);
        press('-', wxMOD_NONE);
        EXPECT_EQ(View().GetZoom(), zoom);
        const int origin = View().GetSystemOrigin();
        letter('c');
        EXPECT_EQ(View().GetSystemOrigin(), origin + 1);
        letter('l');
        EXPECT_EQ(frame->GetSession().GetClock().GetTimeStep(), 300.0f);
        letter('k');
        EXPECT_EQ(frame->GetSession().GetClock().GetTimeStep(), 150.0f);
    }
    sim.Char('n', wxMOD_CONTROL);
    guitest::PumpFor(60);
    EXPECT_EQ(Universe().GetSystemNumber(), 0);
}

// The clock field follows every command that changes whether time runs, the
// step or the scale.
TEST_F(ShellTest, ClockFieldSaysWhatTheClockIsDoing)
{
    struct Row
    {
        int command;
        const char* field;
    };
    const Row rows[] = {
        {ID_TIME_START, "Running · step 150 s · 1 px = 500 km"},
        {ID_TIME_ACC, "Running · step 300 s · 1 px = 500 km"},
        {ID_TIME_ACC, "Running · step 10 min · 1 px = 500 km"},
        {ID_TIME_ACC, "Running · step 20 min · 1 px = 500 km"},
        {ID_TIME_STOP, "Paused · step 20 min · 1 px = 500 km"},
        {ID_TIME_DEC, "Paused · step 10 min · 1 px = 500 km"},
        {ID_TIME_DEC, "Paused · step 300 s · 1 px = 500 km"},
        {ID_TIME_DEC, "Paused · step 150 s · 1 px = 500 km"},
        {ID_TIME_DEC, "Paused · step 75 s · 1 px = 500 km"},
        {ID_TIME_DEC, "Paused · step 37.5 s · 1 px = 500 km"},
        {ID_ZOOM, "Paused · step 37.5 s · 1 px = 250 km"},
        {ID_ZOOM, "Paused · step 37.5 s · 1 px = 125 km"},
        {ID_UNZOOM, "Paused · step 37.5 s · 1 px = 250 km"},
        {ID_UNZOOM, "Paused · step 37.5 s · 1 px = 500 km"},
        {ID_UNZOOM, "Paused · step 37.5 s · 1 px = 1 Mm"},
        {ID_UNZOOM, "Paused · step 37.5 s · 1 px = 2 Mm"},
        {ID_TIME_STEP, "Paused · step 37.5 s · 1 px = 2 Mm"},
        {ID_TIME_START, "Running · step 37.5 s · 1 px = 2 Mm"},
        {ID_TIME_STEP, "Paused · step 37.5 s · 1 px = 2 Mm"},
    };
    for (const Row& r : rows)
    {
        Command(r.command);
        EXPECT_EQ(ClockField(), r.field) << "after command " << r.command;
    }
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Welcome to Pelastrum!");
}

TEST(ClockStatus, StepAndScaleInTheLargestUnitThatReadsWell)
{
    struct Step
    {
        double seconds;
        const char* text;
    };
    const Step steps[] = {
        {150, "150 s"},         {599, "599 s"},   {600, "10 min"},      {38400, "10.7 h"},
        {153600, "42.7 h"},     {864000, "10 d"}, {315576000, "10 yr"}, {1.994e38, "6.32e+30 yr"},
        {1.2e-30, "1.2e-30 s"},
    };
    for (const Step& s : steps)
        EXPECT_EQ(FormatTimeStep(s.seconds), s.text) << s.seconds;
    struct Length
    {
        double metres;
        const char* text;
    };
    const Length lengths[] = {
        {0.25, "0.25 m"},      {999, "999 m"},           {1000, "1 km"},   {5e5, "500 km"},
        {2.5e9, "2.5e+03 Mm"}, {1.495978707e11, "1 AU"}, {3e13, "201 AU"},
    };
    for (const Length& l : lengths)
        EXPECT_EQ(FormatLength(l.metres), l.text) << l.metres;
}

// The merge message names both bodies, the body they made and its mass in
// full, in the chosen units, and how many other pairs merged in the step.
TEST(ClockStatus, MergeTextNamesBothBodiesAndTheNewMass)
{
    univers after;
    after.AddSystem(systeme(0, 0, 0, 0, 5.98025e24f, 6.4e6f));
    after.AddSystem(systeme(1e8f, 0, 0, 0, 7.0e22f, 1.7e6f));
    after.GetBodies().SetName(0, "Earth");
    MergeReport one;
    one.merges = {{0, 6}};
    one.indexAfter = {0, 1, 1, 1, 1, 1, 0};
    MergeReport three = one;
    three.merges = {{1, 2}, {1, 3}, {0, 6}};
    const struct
    {
        const MergeReport* report;
        units::Style style;
        const char* text;
    } cases[] = {
        {&one, units::Style::Scientific,
         "Objects 0 and 6 merged into Object 0 (Earth), now 5.980250e+24 kg"},
        {&one, units::Style::Astronomical,
         "Objects 0 and 6 merged into Object 0 (Earth), now 1.001 M\xE2\x8A\x95"},
        {&three, units::Style::Scientific,
         "Objects 0 and 6 merged into Object 0 (Earth), now 5.980250e+24 kg (and 2 more merges)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MergeText(after, *c.report, c.style).utf8_string(), c.text);
    EXPECT_EQ(MergeText(after, MergeReport(), units::Style::Scientific), "");
}

// A step that would send the universe out of the range of numbers is undone
// and the clock paused, with the reason: from Step, and from a running clock.
TEST_F(ShellTest, AStepOutOfRangeIsUndoneAndPausesTheClock)
{
    const testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
    auto message = [](float step) {
        return ExpectMessage(
            wxString::Format("The time step of %e s is too large: objects would leave the range "
                             "of numbers.\nTime is paused; press K (Lower) to make the step "
                             "smaller.",
                             static_cast<double>(step)),
            wxID_OK, ExpectMessage::Match::Whole, "Time");
    };

    // The start-up universe at the largest step Faster reaches.
    Command(ID_TIME_STEP);
    for (int i = 0; i < 120; ++i)
        Command(ID_TIME_ACC);
    const univers before = Universe();
    wxTEST_DIALOG(Command(ID_TIME_STEP), message(frame->GetSession().GetClock().GetTimeStep()));
    EXPECT_EQ(FirstDifference(Universe(), before), "");
    EXPECT_EQ(View().GetHistory().GetCount(), 1u) << "the refused step is not recorded";
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    EXPECT_EQ(ClockField().rfind("Paused", 0), 0u) << ClockField();

    // A body near the top of the range at the opening step, clock running.
    for (int i = 0; i < 120; ++i)
        Command(ID_TIME_DEC);
    ASSERT_EQ(frame->GetSession().GetClock().GetTimeStep(), 150.0f);
    univers edge;
    edge.AddSystem(systeme(0, 0, 0, 0, 1, 1));
    edge.AddSystem(systeme(3e38f, 0, 1e34f, 0, 1, 1)); // leaves the range in its 27th step
    SetUniverse(edge);
    wxTEST_DIALOG(
        {
            Command(ID_TIME_START);
            ASSERT_TRUE(guitest::PumpUntil(
                [&] { return !frame->GetSession().GetClock().IsRunning(); }, 10000));
        },
        message(150.0f));
    EXPECT_FALSE(frame->GetTimer().IsRunning());
    EXPECT_TRUE(IsFinite(Universe()));
    EXPECT_EQ(Universe().GetAbsoluteTime(), 26 * 150.0f);
    EXPECT_EQ(View().GetHistory().GetCount(), 26u) << "put in place as Open does: 26 steps since";
    guitest::PumpFor(testsupport::TunedClockPeriod::Scaled(350));
    EXPECT_EQ(Universe().GetAbsoluteTime(), 26 * 150.0f) << "the clock stays paused";
}

TEST(SaveName, PlmIsAddedUnlessTheFileNameHasIt)
{
    struct Case
    {
        const char* chosen;
        const char* saved;
    };
    const Case cases[] = {
        {"/tmp/orbit", "/tmp/orbit.plm"},
        {"/tmp/orbit.plm", "/tmp/orbit.plm"},
        {"/tmp/orbit.PLM", "/tmp/orbit.PLM.plm"},
        {"/tmp/runs.plm/orbit", "/tmp/runs.plm/orbit.plm"},
        {"/tmp/my.plm.old", "/tmp/my.plm.old"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithPlmExtension(c.chosen), c.saved) << c.chosen;
}

// A thousand bodies must not stall the clock: every tick steps all pairs,
// records a snapshot and repaints a full frame.
TEST_F(ShellTest, ClockKeepsTickingWithAThousandBodies)
{
    const testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
    SetUniverse(testsupport::RandomCloud(1000, 11, 2e8f));
    Command(ID_TIME_START);
    guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 10; }, 3000);
    Command(ID_TIME_STOP);
    EXPECT_GE(View().GetHistory().GetCount(), 10u);
    for (int i = 0; i < Universe().GetSystemNumber(); ++i)
    {
        const systeme b = Universe().GetSystem(i);
        ASSERT_TRUE(std::isfinite(b.GetX()) && std::isfinite(b.GetY()) &&
                    std::isfinite(b.GetVx()) && std::isfinite(b.GetVy()))
            << "body " << i;
    }
}

// Bodies so far out and so fast that no step can stay in range: the message
// says so rather than advising a smaller step.
TEST_F(ShellTest, AUniverseThatLeavesTheRangeAtAnyStepIsToldSo)
{
    univers edge;
    edge.AddSystem(systeme(3.4e38f, 0, 3.4e38f, 0, 1, 1));
    edge.AddSystem(systeme(0, 0, 0, 0, 1, 1));
    SetUniverse(edge);
    wxTEST_DIALOG(Command(ID_TIME_STEP),
                  ExpectMessage(wxString::FromUTF8(AnyStepLeavesRangeText()), wxID_OK,
                                ExpectMessage::Match::Whole, "Time"));
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    EXPECT_EQ(Universe().GetAbsoluteTime(), 0.0f);
}

// The drift field says what is true when bodies share a place (an infinite
// potential): no drift, not "-nan".
TEST(ClockStatus, DriftOfBodiesInOnePlaceIsNoneNotNaN)
{
    univers apart, together;
    for (int i = 0; i < 5; ++i)
    {
        apart.AddSystem(systeme(1e7f * float(i), 0, 0, 0, 1e24f, 1));
        together.AddSystem(systeme(0, 0, 0, 0, 1e24f, 1));
    }
    const UniverseEnergy e0 = MeasureEnergy(apart.GetBodies());
    const UniverseEnergy now = MeasureEnergy(together.GetBodies());
    ASSERT_TRUE(std::isfinite(e0.total));
    ASSERT_FALSE(std::isfinite(now.total)) << "bodies in one place: an infinite potential";
    EXPECT_EQ(EnergyDriftText(e0, now), "No drift: bodies share a place");
    UniverseEnergy finite = e0;
    finite.total = e0.total + std::fabs(e0.total) * 1e-6;
    EXPECT_EQ(EnergyDriftText(e0, finite), "Energy drift: +1.0e-06");
}

// A universe too large for the history's budget keeps shorter trails, and the
// status bar says how many steps they keep: once, and again when it changes.
TEST_F(ShellTest, TrailsShorterThanUsualAreToldInTheStatusBar)
{
    const univers cloud = testsupport::RandomCloud(100, 12, 2e8f);
    SetUniverse(cloud);
    Session().SetHistoryBudget(5 * History::SnapshotBytes(cloud));
    Command(ID_TIME_STEP);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0),
              "Trails keep the last 5 steps: the history may take 17.6 KiB");
    for (int i = 0; i < 8; ++i)
        Command(ID_TIME_STEP);
    EXPECT_EQ(View().GetHistory().GetCount(), 5u);

    frame->SetStatusText("", 0);
    Command(ID_TIME_STEP); // told already: not again
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "");

    // A budget that holds every step: nothing is said.
    Session().SetHistoryBudget(pelastrum::kHistoryByteBudget);
    Command(ID_TIME_STEP);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "");
}

TEST(ClockStatus, TrailLimitNamesTheStepsAndTheBudget)
{
    EXPECT_EQ(TrailLimitText(212, std::size_t{1} << 30),
              "Trails keep the last 212 steps: the history may take 1 GiB");
    EXPECT_EQ(TrailLimitText(1, std::size_t{3} << 29),
              "Trails keep the last 1 step: the history may take 1.5 GiB");
    EXPECT_EQ(TrailLimitText(5, 256u << 20),
              "Trails keep the last 5 steps: the history may take 256 MiB");
}

TEST(ClockPace, StepsPerPeriodOverTheLastPeriods)
{
    struct Case
    {
        const char* name;
        int periods;    // periods of the timer
        int stepsEvery; // a step in every stepsEvery-th period (0: none)
        int percent;    // as told after them
    };
    const Case cases[] = {
        {"too few periods to tell", ClockPace::kLeast, 0, 100},
        {"a step each period", 40, 1, 100},
        {"every other period", 40, 2, 52},               // 10 of the 19 periods over
        {"every third, over a full window", 100, 3, 31}, // 6 of the 19 periods over
        {"none at all", 10, 0, 0},
    };
    for (const Case& c : cases)
    {
        ClockPace pace;
        for (int p = 0; p < c.periods; ++p)
        {
            pace.Ticked();
            if (c.stepsEvery > 0 && p % c.stepsEvery == 0)
                pace.Stepped();
        }
        EXPECT_EQ(pace.Percent(), c.percent) << c.name;
        EXPECT_EQ(pace.Behind(), c.percent < ClockPace::kBehindBelow) << c.name;
    }
    // Two steps in one period (a late step and the one that waited for it)
    // make up for a period without: the pace never reads above 100.
    ClockPace late;
    for (int p = 0; p < 30; ++p)
    {
        late.Ticked();
        for (int k = 0; k < (p % 2 == 0 ? 2 : 0); ++k)
            late.Stepped();
    }
    EXPECT_EQ(late.Percent(), 100);
    late.Reset();
    EXPECT_EQ(late.Percent(), 100);
    EXPECT_EQ(ClockPaceText(63), "Running at 63 % of real time");
}

// The window answers while a heavy step runs: a command that needs no still
// universe (zoom) is handled at once, the step still in flight; a step longer
// than the clock's period makes the clock say how far behind real time it is.
TEST_F(ShellTest, TheWindowAnswersWhileAStepRunsAndTheClockSaysItIsBehind)
{
    if (OneThreadFromEnvironment())
        GTEST_SKIP() << "PELASTRUM_THREADS=1: the steps run on the GUI thread";
    const testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
    SetUniverse(testsupport::RandomCloud(7000, 31, 2e9f));
    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return Session().GetClock().IsStepping(); }));
    const float zoom = View().GetZoom();
    wxCommandEvent zoomIn(wxEVT_MENU, ID_ZOOM); // as the key sends it, without settling
    frame->ProcessWindowEvent(zoomIn);
    EXPECT_EQ(View().GetZoom(), 2.0f * zoom);
    EXPECT_TRUE(Session().GetClock().IsStepping()) << "the zoom waited for the step";

    EXPECT_TRUE(
        guitest::PumpUntil([&] { return ClockField().rfind("Running at ", 0) == 0; }, 20000))
        << ClockField();
    Command(ID_TIME_STOP);
    EXPECT_FALSE(Session().GetClock().IsStepping()) << "Pause drops the step in flight";
    EXPECT_EQ(ClockField().rfind("Paused", 0), 0u) << ClockField();
}

// A dialog or menu that names bodies by index first applies the step in
// flight, which may merge and renumber them; later steps hold merges back.
TEST_F(ShellTest, NamingBodiesAppliesTheStepInFlightFirst)
{
    if (OneThreadFromEnvironment())
        GTEST_SKIP() << "PELASTRUM_THREADS=1: no step is ever in flight";
    univers touching = testsupport::StartingUniverse();
    touching.AddSystem(systeme(5e9f, 5e9f, 0, 0, 1e20f, 1e7f));
    touching.AddSystem(systeme(5e9f + 1e6f, 5e9f, 0, 0, 1e20f, 1e7f));
    SetUniverse(touching);
    Session().GetClock().SetMerging(true);
    Session().GetClock().Tick(); // the clock's tick: the step starts
    ASSERT_TRUE(Session().GetClock().IsStepping());
    {
        const SessionClock::IndexHold naming = Session().GetClock().KeepIndices();
        EXPECT_FALSE(Session().GetClock().IsStepping());
        EXPECT_EQ(Universe().GetSystemNumber(), touching.GetSystemNumber() - 1)
            << "the pair merged before any index was shown";
        EXPECT_FALSE(Session().GetClock().MergesAllowed());
    }
    EXPECT_TRUE(Session().GetClock().MergesAllowed()) << "merges again once the names are gone";
}
