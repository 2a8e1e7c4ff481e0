#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/statusbr.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "addObjectDialog.h"
#include "gui/framePaintSupport.h"
#include "gui/shellFixture.h"
#include "integrator.h"
#include "quantityUnits.h"
#include "rangeGuard.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"
#include "support/tuningSupport.h"
#include "universeEnergy.h"
#include "universeFingerprint.h"

using testsupport::UniverseOf;

namespace
{
class IntegratorMenuTest : public ShellTest
{
protected:
    std::string Field(int n) const { return frame->GetStatusBar()->GetStatusText(n).utf8_string(); }

    /// Ticks stopped: Step n times.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Command(ID_TIME_STEP);
    }

    /// Turns Universe, Merge Bodies That Touch on or off, as its menu item does.
    void SetMerging(bool on)
    {
        wxCommandEvent event(wxEVT_MENU, ID_MERGE_TOUCHING);
        event.SetEventObject(frame);
        event.SetInt(on ? 1 : 0);
        frame->ProcessWindowEvent(event);
    }

    /// Two bodies 2 km apart, closing at 12 m/s, radii 150 m: the first step
    /// of 150 s leaves them about 200 m apart, touching.
    void SetCollisionCourse()
    {
        SetUniverse(UniverseOf({systeme(-1000, 0, 6, 0, 3e10f, 150),
                                systeme(5e9f, 0, 0, 0, 0, 1), // far away, massless
                                systeme(1000, 0, -6, 0, 1e10f, 150)}));
        SetOriginBody(2);
    }

    testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
};

univers StartingUniverse()
{
    univers u;
    AddStartingBodies(u);
    return u;
}
} // namespace

TEST_F(IntegratorMenuTest, StepsTakeTheChosenIntegratorFromTheSwitchOn)
{
    // Three Classic steps, then a switch: the next steps are those of a fresh
    // integrator of the new kind started from the bodies as they were.
    univers expected = StartingUniverse();
    for (int i = 0; i < 3; ++i)
        expected.UpdateTime(150.0f);
    Steps(3);
    ASSERT_EQ(UniverseFingerprint(Universe()), UniverseFingerprint(expected));
    for (const auto& [id, kind] : {std::pair{ID_INTEGRATOR_PEFRL, IntegratorKind::Pefrl},
                                   std::pair{ID_INTEGRATOR_IAS15, IntegratorKind::Ias15},
                                   std::pair{ID_INTEGRATOR_LEAPFROG, IntegratorKind::Leapfrog},
                                   std::pair{ID_INTEGRATOR_CLASSIC, IntegratorKind::Classic}})
    {
        Command(id);
        EXPECT_EQ(frame->GetSession().GetSimulation().GetIntegrator().GetKind(), kind);
        EXPECT_TRUE(frame->GetMenuBar()->IsChecked(id)) << IntegratorName(kind);
        Integrator fresh(kind);
        for (int i = 0; i < 4; ++i)
            fresh.Step(expected, 150.0f);
        Steps(4);
        EXPECT_EQ(UniverseFingerprint(Universe()), UniverseFingerprint(expected))
            << IntegratorName(kind);
    }
}

TEST_F(IntegratorMenuTest, ChoiceSurvivesNewAndSwitchingWhileRunningKeepsTicking)
{
    Command(ID_INTEGRATOR_LEAPFROG);
    Command(ID_NEW);
    EXPECT_EQ(frame->GetSession().GetSimulation().GetIntegrator().GetKind(),
              IntegratorKind::Leapfrog);
    SetUniverse(StartingUniverse());
    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 2; }));
    Command(ID_INTEGRATOR_PEFRL);
    const std::size_t before = View().GetHistory().GetCount();
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= before + 2; }));
    Command(ID_TIME_STOP);
    EXPECT_TRUE(IsFinite(Universe()));
    EXPECT_EQ(frame->GetSession().GetSimulation().GetIntegrator().GetKind(), IntegratorKind::Pefrl);
}

TEST_F(IntegratorMenuTest, EnergyDriftFieldFollowsStepsAndRestartsAfterAnEdit)
{
    EXPECT_EQ(Field(2), "") << "nothing has been stepped yet";
    Steps(20);
    const std::string classic = Field(2);
    EXPECT_EQ(classic.rfind("Energy drift: +", 0), 0u) << classic << ": Classic gains energy";

    // An edit (here Add, cancelled or not, which clears the trails) restarts
    // the drift from the energy as it then is.
    wxTEST_DIALOG(Command(ID_ADD_OBJECT),
                  Drive<addObjectDialog>([](addObjectDialog*) { return wxID_CANCEL; }));
    EXPECT_EQ(Field(2), "");
    Command(ID_INTEGRATOR_PEFRL);
    Steps(20);
    const std::string pefrl = Field(2);
    ASSERT_EQ(pefrl.rfind("Energy drift: ", 0), 0u) << pefrl;
    EXPECT_LT(std::abs(std::stod(pefrl.substr(14))), 1e-5) << pefrl;
    // The drift of the double-precision state that PEFRL steps (-1.7e-09
    // here), not of the bodies rounded to single precision (+3.2e-08).
    const double stepped =
        EnergyDrift(frame->GetSession().GetBaseline(),
                    MeasureEnergy(frame->GetSession().GetSimulation().GetIntegrator().GetState()));
    EXPECT_EQ(pefrl, wxString::Format("Energy drift: %+.1e", stepped).utf8_string());
    EXPECT_NE(pefrl, wxString::Format("Energy drift: %+.1e",
                                      EnergyDrift(frame->GetSession().GetBaseline(),
                                                  MeasureEnergy(Universe().GetBodies())))
                         .utf8_string());

    // No pair of bodies with mass: nothing to show.
    SetUniverse(UniverseOf({systeme(0, 0, 1, 0, 0, 1), systeme(10, 0, 0, 0, 5, 1)}));
    Steps(1);
    EXPECT_EQ(Field(2), "");
}

TEST_F(IntegratorMenuTest, TouchingBodiesMergeOnlyWhenAskedAndTheOriginFollows)
{
    SetCollisionCourse();
    Steps(1);
    EXPECT_EQ(Universe().GetSystemNumber(), 3) << "merging is off at start";

    SetCollisionCourse();
    SetMerging(true);
    EXPECT_TRUE(frame->GetSession().GetSimulation().IsMerging());
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_MERGE_TOUCHING));
    Steps(1);
    ASSERT_EQ(Universe().GetSystemNumber(), 2);
    EXPECT_EQ(Field(0), "Objects 0 and 2 merged into Object 0, now 4.000000e+10 kg");
    // Its place is marked by a ring in the merged body's colour, which grows
    // and goes after MergeRings::kFrames frames.
    const ViewSettings s = View().GetSettings();
    ASSERT_EQ(s.mergeRings.size(), 1u);
    {
        const wxImage frameNow = painttest::Render(&Universe(), View().GetHistory(), s);
        const MergeRing& ring = s.mergeRings[0];
        const double r = MergeRings::RadiusPx(ring, s.zoom);
        unsigned char rgb[3];
        MergeRings::ColourAt(ring, rgb);
        const wxPoint centre = PixelOfBody(0);
        int inked = 0;
        for (int k = 0; k < 16; ++k)
        {
            const double a = k * 3.14159265358979 / 8.0;
            const painttest::Rgb c =
                painttest::At(frameNow, centre.x + static_cast<int>(std::lround(r * std::cos(a))),
                              centre.y + static_cast<int>(std::lround(r * std::sin(a))));
            inked += std::abs(c.r - rgb[0]) + std::abs(c.g - rgb[1]) + std::abs(c.b - rgb[2]) < 60
                         ? 1
                         : 0;
        }
        EXPECT_GE(inked, 12) << "the ring's colour around the merged body";
    }
    EXPECT_TRUE(guitest::PumpUntil([&] { return View().GetSettings().mergeRings.empty(); },
                                   MergeRings::kFrames * MergeRings::kFrameMs + 2000));
    EXPECT_EQ(View().GetSystemOrigin(), 0) << "the origin went into body 0";
    EXPECT_EQ(Universe().GetSystem(0).GetMass(), 4e10f);
    // The trails were cleared at the merge; this step's snapshot follows it.
    EXPECT_EQ(View().GetHistory().GetCount(), 1u);
    EXPECT_EQ(View().GetHistory()[0].GetSystemNumber(), 2);

    SetMerging(false);
    EXPECT_FALSE(frame->GetSession().GetSimulation().IsMerging());
}

TEST_F(IntegratorMenuTest, NoMergeWhileTheAddDialogIsOpen)
{
    // Touching and at rest: they stay touching for as long as the test runs.
    SetUniverse(UniverseOf({systeme(-100, 0, 0, 0, 3e10f, 150), systeme(100, 0, 0, 0, 1e10f, 150),
                            systeme(5e9f, 0, 0, 0, 0, 1)}));
    SetMerging(true);
    Command(ID_TIME_START);
    int countWhileOpen = -1;
    std::size_t ticksWhileOpen = 0;
    wxTEST_DIALOG(Command(ID_ADD_OBJECT), Drive<addObjectDialog>([&](addObjectDialog*) {
                      // The clock runs on under Add: let it tick with the
                      // dialog open, bodies touching and named by index.
                      const std::size_t before = View().GetHistory().GetCount();
                      guitest::PumpUntil(
                          [&] { return View().GetHistory().GetCount() >= before + 3; });
                      ticksWhileOpen = View().GetHistory().GetCount() - before;
                      countWhileOpen = Universe().GetSystemNumber();
                      return wxID_CANCEL;
                  }));
    EXPECT_GE(ticksWhileOpen, 3u);
    EXPECT_EQ(countWhileOpen, 3);
    EXPECT_TRUE(guitest::PumpUntil([&] { return Universe().GetSystemNumber() == 2; }))
        << "merges resume once the dialog is closed";
    Command(ID_TIME_STOP);
}

// Adaptive: the clock field counts the last tick's substeps, and a close
// encounter that needs less than the smallest substep is said once.
TEST_F(IntegratorMenuTest, AdaptiveShowsItsSubstepsAndSaysWhenAccuracyIsLost)
{
    Command(ID_INTEGRATOR_IAS15);
    Steps(1);
    EXPECT_NE(Field(1).find("substep"), std::string::npos) << Field(1);
    Command(ID_INTEGRATOR_PEFRL);
    EXPECT_EQ(Field(1).find("substep"), std::string::npos) << Field(1);

    // Two heavy bodies about to pass 1 m apart at 1 km/s: no substep of
    // 1e-9 of the tick follows the pass.
    Command(ID_INTEGRATOR_IAS15);
    SetUniverse(
        UniverseOf({systeme(-75000, 1, 1000, 0, 1e24f, 1), systeme(75000, 0, -1000, 0, 1e24f, 1)}));
    Steps(2);
    EXPECT_EQ(Field(0).rfind("Close encounter: accuracy lost at t = ", 0), 0u) << Field(0);
}

// Earth and Moon 1e-30 m apart, stepped with Leapfrog: the refused step
// names them and advises merging them rather than a smaller step; with
// Universe, Merge Bodies That Touch on, they merge and the step is taken.
TEST_F(IntegratorMenuTest, BodiesThatNearlyShareAPlaceAreNamedAndCanMerge)
{
    univers u = UniverseOf(
        {systeme(0, 0, 0, 0, 5.98e24f, 6.4e6f), systeme(1e-30f, 0, 0, 0, 7.35e22f, 1.7e6f)});
    u.GetBodies().SetName(0, "Earth");
    u.GetBodies().SetName(1, "Moon");
    SetUniverse(u);
    Command(ID_INTEGRATOR_LEAPFROG);
    // The distance in the window's units, as every length it shows.
    const wxString distance =
        units::Format(static_cast<double>(1e-30f), units::Dimension::Length, Session().GetUnits());
    wxTEST_DIALOG(Command(ID_TIME_STEP),
                  ExpectMessage("Objects 0 (Earth) and 1 (Moon) nearly share a place (" + distance +
                                    " apart): no time step, however small, can follow them.\n"
                                    "Time is paused; turn on Universe, Merge Bodies That Touch "
                                    "to merge them, or move one of them.",
                                wxID_OK, ExpectMessage::Match::Whole, "Time"));
    EXPECT_EQ(Universe().GetAbsoluteTime(), 0.0f);
    EXPECT_EQ(Universe().GetSystemNumber(), 2);

    SetMerging(true);
    {
        PelastrumTestHook noMessage(__FILE__, __LINE__); // fails on any, rather than blocking
        Command(ID_TIME_STEP);
    }
    ASSERT_EQ(Universe().GetSystemNumber(), 1);
    EXPECT_EQ(Universe().GetBodies().GetName(0), "Earth");
    EXPECT_EQ(Universe().GetAbsoluteTime(), 150.0f);
    EXPECT_TRUE(IsFinite(Universe()));
}
