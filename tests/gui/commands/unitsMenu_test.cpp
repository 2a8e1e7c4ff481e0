// View, Units: Scientific at start; a choice changes every text the window
// shows at once, is remembered for the next run, and a file that names its
// units (the Solar System example) opens in them, with its date.

#include "gui/shellFixture.h"

#include <wx/menu.h>

#include <algorithm>
#include <string>

#include "bodyReadout.h"
#include "commandIds.h"
#include "gui/framePaintSupport.h"
#include "inspectorDock.h"
#include "inspectorPanel.h"
#include "unitsCommands.h"

namespace
{
bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

class UnitsMenuTest : public ShellTest
{
protected:
    bool Ticked(int id) const { return frame->GetMenuBar()->IsChecked(id); }
    /// The read-out's time line as the view draws it now.
    std::string TimeLine()
    {
        const ViewSettings s = View().GetSettings();
        return TimeReadout(static_cast<double>(Universe().GetAbsoluteTime()), s.units, s.epoch)
            .utf8_string();
    }
};

TEST_F(UnitsMenuTest, ChosenFromTheMenuShownEverywhereAndRemembered)
{
    EXPECT_TRUE(Ticked(ID_UNITS_SCIENTIFIC));
    EXPECT_EQ(Session().GetUnits(), units::Style::Scientific);
    EXPECT_EQ(TimeLine(), "Time : 0.000000e+00 s");
    const wxImage scientific =
        painttest::Render(&Universe(), View().GetHistory(), View().GetSettings());

    Command(ID_UNITS_ASTRONOMICAL);
    EXPECT_TRUE(Ticked(ID_UNITS_ASTRONOMICAL));
    EXPECT_EQ(Session().GetUnits(), units::Style::Astronomical);
    EXPECT_EQ(TimeLine(), "Time : 0 d");
    EXPECT_NE(ClockField().find("step 2.5 min"), std::string::npos) << ClockField();
    EXPECT_NE(ClockField().find("1 px = 500 km"), std::string::npos) << ClockField();
    EXPECT_EQ(configfile::ReadValue(configfile::DefaultPath(), UnitsCommands::kUnitsKey, ""),
              "astronomical");
    // Only the read-out's pixels change.
    const wxImage astronomical =
        painttest::Render(&Universe(), View().GetHistory(), View().GetSettings());
    ViewSettings quiet = View().GetSettings();
    quiet.showInfo = false;
    const wxImage withoutReadout = painttest::Render(&Universe(), View().GetHistory(), quiet);
    quiet.units = units::Style::Scientific;
    EXPECT_TRUE(
        SamePixels(withoutReadout, painttest::Render(&Universe(), View().GetHistory(), quiet)));
    EXPECT_FALSE(SamePixels(scientific, astronomical));

    // The next run starts in them.
    MyFrame* next = new MyFrame("Pelastrum", wxPoint(60, 60), wxSize(610, 460));
    EXPECT_EQ(next->GetSession().GetUnits(), units::Style::Astronomical);
    EXPECT_TRUE(next->GetMenuBar()->IsChecked(ID_UNITS_ASTRONOMICAL));
    next->Destroy();
    guitest::PumpFor(50);

    Command(ID_UNITS_EVERYDAY);
    EXPECT_TRUE(Ticked(ID_UNITS_EVERYDAY));
    EXPECT_NE(ClockField().find("1 px = 500 km"), std::string::npos) << ClockField();
    Command(ID_UNITS_SCIENTIFIC);
    EXPECT_EQ(TimeLine(), "Time : 0.000000e+00 s");
    EXPECT_EQ(configfile::ReadValue(configfile::DefaultPath(), UnitsCommands::kUnitsKey, ""),
              "scientific");
}

// The Solar System example opens in Astronomical units with its date, in the
// read-out and the inspector; New takes the calendar away, not the units.
TEST_F(UnitsMenuTest, TheSolarSystemOpensInItsUnitsWithItsDate)
{
    Command(ID_INSPECTOR);
    ASSERT_TRUE(frame->OpenUniverseFile(PELASTRUM_EXAMPLES_DIR "/solar-system-2026.plm"));
    EXPECT_EQ(Session().GetUnits(), units::Style::Astronomical);
    EXPECT_TRUE(Ticked(ID_UNITS_ASTRONOMICAL));
    EXPECT_EQ(TimeLine(), "Time : 2025 Dec 31 23:58 UTC");
    InspectorPanel* panel = frame->GetInspector().GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetDateText().utf8_string(), "2025 Dec 31 23:58 UTC  (t = 0 d)");
    // A day on, the read-out and the panel follow.
    Session().GetClock().SetTimeStep(86400.0f);
    Command(ID_TIME_STEP);
    EXPECT_EQ(TimeLine(), "Time : 2026 Jan 1 23:58 UTC");
    EXPECT_EQ(panel->GetDateText().utf8_string(), "2026 Jan 1 23:58 UTC  (t = 24 h)");

    Command(ID_NEW);
    EXPECT_EQ(TimeLine(), "Time : 0 d");
    EXPECT_EQ(panel->GetDateText(), "");
    EXPECT_EQ(Session().GetUnits(), units::Style::Astronomical);
    // The user's own choice was not changed by the file.
    EXPECT_EQ(configfile::ReadValue(configfile::DefaultPath(), UnitsCommands::kUnitsKey, ""), "");
}
} // namespace
