// View, Graphs: the window opens beside the main window, follows every
// recorded step and every change of the history, measures the drift of the
// status bar and the distance from the view's origin, and goes away cleanly;
// and its plots land where their values say.

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphPlot.h"
#include "graphsWindow.h"
#include "gui/framePaintSupport.h"
#include "gui/shellFixture.h"
#include "gui/widgetDriving.h"
#include "support/tuningSupport.h"

namespace
{
using painttest::At;
using painttest::Rgb;

class GraphsTest : public ShellTest
{
protected:
    /// Opens the Graphs window with View, Graphs and waits until it shows.
    graphsWindow* Open()
    {
        Command(ID_GRAPHS);
        graphsWindow* g = frame->GetGraphs();
        EXPECT_NE(g, nullptr);
        if (g)
            guitest::PumpUntil([&] { return g->IsShownOnScreen(); }, 2000);
        return g;
    }

    /// Runs the clock until ticks more snapshots are recorded, checking after
    /// each that the graphs hold one point per snapshot, then pauses it.
    void RunTicks(const graphsWindow& g, std::size_t ticks)
    {
        Command(ID_TIME_START);
        for (std::size_t k = 0; k < ticks; ++k)
        {
            const std::size_t before = View().GetHistory().GetCount();
            ASSERT_TRUE(
                guitest::PumpUntil([&] { return View().GetHistory().GetCount() > before; }));
            ExpectInStep(g);
        }
        Command(ID_TIME_STOP);
    }

    /// The graphs hold one point per snapshot of the view, at its time.
    void ExpectInStep(const graphsWindow& g)
    {
        const univArray& history = View().GetHistory();
        ASSERT_EQ(g.GetSeries().Count(), history.GetCount());
        for (std::size_t i = 0; i < history.GetCount(); ++i)
            ASSERT_EQ(g.GetSeries()[i].time, double(history[i].GetAbsoluteTime())) << i;
    }

    std::string DriftField() const { return frame->GetStatusBar()->GetStatusText(2).utf8_string(); }

    /// Chooses body in the window's chooser as a user's spin does.
    static void Choose(graphsWindow* g, int body)
    {
        wxSpinCtrl* spin = guitest::Find<wxSpinCtrl>(g).at(0);
        spin->SetValue(body);
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetEventObject(spin);
        event.SetPosition(body);
        spin->ProcessWindowEvent(event);
    }

    /// Distance of body from body origin in u, m.
    static double DistanceIn(const univers& u, int body, int origin)
    {
        const systeme a = u.GetSystem(body), o = u.GetSystem(origin);
        return std::hypot(double(a.GetX()) - double(o.GetX()), double(a.GetY()) - double(o.GetY()));
    }

    testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
};
} // namespace

// Ctrl+G, with the view focused as it is at start, opens one non-modal window
// titled "Graphs" to the right of the main window; asking again raises the
// same one.
TEST_F(GraphsTest, CtrlGOpensOneWindowBesideTheMainWindow)
{
    View().SetFocus();
    guitest::PumpFor(50);
    wxUIActionSimulator sim;
    sim.Char('g', wxMOD_CONTROL);
    ASSERT_TRUE(guitest::PumpUntil([&] { return frame->GetGraphs() != nullptr; }));
    graphsWindow* g = frame->GetGraphs();
    ASSERT_TRUE(guitest::PumpUntil([&] { return g->IsShownOnScreen(); }));
    EXPECT_EQ(g->GetTitle(), "Graphs");
    EXPECT_EQ(g->GetParent(), frame);
    EXPECT_GT(g->GetPosition().x, frame->GetPosition().x);
    EXPECT_TRUE(frame->IsEnabled()); // not modal: the main window still works
    EXPECT_EQ(g->GetBody(), 1);      // the first body other than the origin

    Command(ID_GRAPHS);
    EXPECT_EQ(frame->GetGraphs(), g);
    int named = 0;
    for (wxWindow* w : wxTopLevelWindows)
        named += w->GetLabel() == "Graphs" ? 1 : 0;
    EXPECT_EQ(named, 1);
}

// It is complete from the moment it opens, gains a point on every tick, and
// its drift is the status bar's, to the digits the status bar shows.
TEST_F(GraphsTest, FollowsTicksAndShowsTheStatusBarsDrift)
{
    for (int k = 0; k < 3; ++k)
        Command(ID_TIME_STEP);
    graphsWindow* g = Open();
    ASSERT_NE(g, nullptr);
    ExpectInStep(*g);
    EXPECT_EQ(g->GetSeries().Count(), 3u);

    RunTicks(*g, 5);
    const GraphSeries::Point& last = g->GetSeries()[g->GetSeries().Count() - 1];
    EXPECT_EQ(DriftField(), wxString::Format("Energy drift: %+.1e", last.drift).utf8_string());
    EXPECT_EQ(last.drift, EnergyDrift(frame->GetSession().GetBaseline(),
                                      Session().GetHistory().GetEnergies().back()));
    EXPECT_EQ(last.energy.total, Session().GetHistory().GetEnergies().back().total);
    EXPECT_EQ(last.distance, DistanceIn(Universe(), 1, 0));
}

// Back shortens the graphs with the trails; Undo, New and Open start them
// again; the step after Back measures against the new E0.
TEST_F(GraphsTest, FollowsBackUndoNewAndOpen)
{
    graphsWindow* g = Open();
    ASSERT_NE(g, nullptr);
    for (int k = 0; k < 6; ++k)
        Command(ID_TIME_STEP);
    ExpectInStep(*g);
    Command(ID_BACK);
    ExpectInStep(*g);
    EXPECT_EQ(g->GetSeries().Count(), 5u);
    Command(ID_TIME_STEP);
    ExpectInStep(*g);
    EXPECT_EQ(DriftField(),
              wxString::Format("Energy drift: %+.1e", g->GetSeries()[5].drift).utf8_string());
    Command(ID_UNDO);
    ExpectInStep(*g);
    EXPECT_EQ(g->GetSeries().Count(), 0u);
    Command(ID_TIME_STEP);
    Command(ID_NEW);
    ExpectInStep(*g);
    EXPECT_EQ(g->GetSeries().Count(), 0u);
    ASSERT_TRUE(frame->OpenUniverseFile(wxString(PELASTRUM_EXAMPLES_DIR) + "/inner-planets.plm"));
    Command(ID_TIME_STEP);
    ExpectInStep(*g);
    EXPECT_EQ(g->GetSeries().Count(), 1u);
    EXPECT_EQ(g->GetSeries()[0].bodies, 6);
}

// The chooser picks the body, counts the bodies there are and says what the
// distance is measured from; the view's origin changes it.
TEST_F(GraphsTest, ChooserPicksTheBodyAndTheOriginFollowsTheView)
{
    graphsWindow* g = Open();
    ASSERT_NE(g, nullptr);
    for (int k = 0; k < 4; ++k)
        Command(ID_TIME_STEP);
    wxSpinCtrl* spin = guitest::Find<wxSpinCtrl>(g).at(0);
    EXPECT_EQ(spin->GetMax(), Universe().GetSystemNumber() - 1);
    auto originText = [&] {
        for (wxStaticText* t : guitest::Find<wxStaticText>(g))
            if (t->GetLabel().StartsWith("from "))
                return t->GetLabel().utf8_string();
        return std::string("none");
    };
    EXPECT_EQ(originText(), "from Object 0");

    Choose(g, 3);
    EXPECT_EQ(g->GetBody(), 3);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(g->GetSeries()[i].distance, DistanceIn(View().GetHistory()[i], 3, 0)) << i;

    Command(ID_CHANGE_ORIGIN); // body 1
    EXPECT_EQ(originText(), "from Object 1");
    EXPECT_EQ(g->GetSeries()[2].distance, DistanceIn(View().GetHistory()[2], 3, 1));
    Command(ID_CENTRE_OF_MASS);
    EXPECT_EQ(originText(), "from the centre of mass");

    Choose(g, 99); // past the last body: the last
    EXPECT_EQ(g->GetBody(), Universe().GetSystemNumber() - 1);
    Command(ID_NEW);
    EXPECT_EQ(g->GetBody(), 0);
    EXPECT_FALSE(spin->IsEnabled());
}

// Named bodies are named beside the chooser and in the distance plot's title.
TEST_F(GraphsTest, ChooserAndTitleNameNamedBodies)
{
    Session().Apply(Change::SetBody(0, Universe().GetSystem(0), "Earth"));
    Session().Apply(Change::SetBody(3, Universe().GetSystem(3), "Ceres"));
    graphsWindow* g = Open();
    ASSERT_NE(g, nullptr);
    Choose(g, 3);
    std::vector<std::string> labels;
    for (wxStaticText* t : guitest::Find<wxStaticText>(g))
        labels.push_back(t->GetLabel().utf8_string());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "(Ceres) from Object 0 (Earth)"),
              labels.end());
    EXPECT_TRUE(g->Plots().back().TitleText().StartsWith(
        "Distance of Object 3 (Ceres) from Object 0 (Earth)"))
        << g->Plots().back().TitleText().utf8_string();
    Choose(g, 2);
    labels.clear();
    for (wxStaticText* t : guitest::Find<wxStaticText>(g))
        labels.push_back(t->GetLabel().utf8_string());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "from Object 0 (Earth)"), labels.end());
}

// Closing the window (Ctrl+W) leaves the main window ticking and its Graphs
// command working: a new window comes up complete.
TEST_F(GraphsTest, ClosesCleanlyAndOpensAgainComplete)
{
    wxWeakRef<graphsWindow> g(Open());
    ASSERT_TRUE(g);
    Command(ID_TIME_START);
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() >= 2; }));
    g->Raise();
    g->SetFocus();
    guitest::PumpUntil([&] { return g->IsActive(); }, 1000);
    wxUIActionSimulator sim;
    sim.Char('w', wxMOD_CONTROL);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !g; }));
    EXPECT_EQ(frame->GetGraphs(), nullptr);

    const std::size_t before = View().GetHistory().GetCount();
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() > before + 1; }));
    Command(ID_TIME_STOP);
    graphsWindow* again = Open();
    ASSERT_NE(again, nullptr);
    ExpectInStep(*again);
    EXPECT_GE(again->GetSeries().Count(), before + 2);
}

// The plots' hint says to press R or S: in the Graphs window, with its
// object-number box focused, the clock's keys go to the main window and the
// box keeps its number.
TEST_F(GraphsTest, TheClocksKeysReachTheMainWindow)
{
    graphsWindow* g = Open();
    ASSERT_NE(g, nullptr);
    Choose(g, 2);
    wxSpinCtrl* spin = guitest::Find<wxSpinCtrl>(g).at(0);
    g->Raise();
    spin->SetFocus();
    guitest::PumpUntil([&] { return g->IsActive(); }, 1000);
    wxUIActionSimulator sim;
    sim.Char('s');
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().GetHistory().GetCount() == 1; }, 2000));
    sim.Char('r');
    ASSERT_TRUE(
        guitest::PumpUntil([&] { return frame->GetSession().GetClock().IsRunning(); }, 2000));
    sim.Char('p');
    ASSERT_TRUE(
        guitest::PumpUntil([&] { return !frame->GetSession().GetClock().IsRunning(); }, 2000));
    sim.Char('l');
    ASSERT_TRUE(guitest::PumpUntil(
        [&] { return frame->GetSession().GetClock().GetTimeStep() == 300.0f; }, 2000));
    EXPECT_EQ(spin->GetValue(), 2);
    EXPECT_EQ(spin->GetTextValue(), "2") << "nothing typed into the box";
    EXPECT_EQ(g->GetBody(), 2);
}

// The window goes with the main window, whatever it is doing.
TEST(GraphsWindowLife, GoesWithTheMainWindow)
{
    const testsupport::TunedClockPeriod fastClock; // ten ticks for each of the program's
    MyFrame* frame = new MyFrame("Pelastrum", wxPoint(50, 50), wxSize(610, 460));
    frame->Show(true);
    guitest::PumpFor(50);
    wxCommandEvent open(wxEVT_MENU, ID_GRAPHS);
    frame->ProcessWindowEvent(open);
    wxWeakRef<graphsWindow> graphs(frame->GetGraphs());
    wxWeakRef<MyFrame> main(frame);
    ASSERT_TRUE(graphs);
    wxCommandEvent run(wxEVT_MENU, ID_TIME_START);
    frame->ProcessWindowEvent(run);
    guitest::PumpFor(testsupport::TunedClockPeriod::Scaled(400));
    frame->Destroy();
    ASSERT_TRUE(guitest::PumpUntil([&] { return !main && !graphs; }, 2000));
    // Nothing of the window may still be painted or ticked.
    guitest::PumpFor(testsupport::TunedClockPeriod::Scaled(200));
}

// The window paints its three plots from the points it holds: every curve's
// colour shows in its panel.
TEST_F(GraphsTest, PaintsACurveInEachPanel)
{
    graphsWindow* g = Open();
    ASSERT_NE(g, nullptr);
    for (int k = 0; k < 20; ++k)
        Command(ID_TIME_STEP);
    const wxSize size(640, 690);
    wxBitmap bmp(size, 24);
    {
        wxMemoryDC dc(bmp);
        g->PaintPlots(dc, size);
    }
    const wxImage img = bmp.ConvertToImage();
    const std::vector<GraphPlot> plots = g->Plots();
    ASSERT_EQ(plots.size(), 3u);
    for (std::size_t k = 0; k < plots.size(); ++k)
    {
        const wxRect plot = GraphPlot::PlotArea(wxRect(0, int(k) * 230, 640, 230));
        // Each panel's last curve, drawn on top of the others.
        const wxColour c = plots[k].Curves().back().colour;
        int hits = 0;
        for (int y = plot.y; y <= plot.GetBottom(); ++y)
            for (int x = plot.x; x <= plot.GetRight(); ++x)
                hits += At(img, x, y) == Rgb{c.Red(), c.Green(), c.Blue()} ? 1 : 0;
        EXPECT_GT(hits, plot.width / 2) << "panel " << k;
    }
}

// A curve of constant value runs along the row of that value from the first
// time to the last; a gap of NaN values stays empty, and a lone value between
// gaps shows as a dot.
TEST(GraphPlot, CurvesLandWhereTheirValuesAreAndGapsStayEmpty)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> times, low, high;
    for (int t = 0; t <= 100; ++t)
    {
        times.push_back(t);
        low.push_back(0.0);
        high.push_back(t > 30 && t < 70 && t != 50 ? nan : 10.0);
    }
    GraphPlot plot("Test", "m");
    plot.SetTimes(times);
    plot.AddCurve({"low", wxColour(200, 0, 0), low});
    plot.AddCurve({"high", wxColour(0, 0, 200), high});
    const wxRect area(0, 0, 400, 200);
    wxBitmap bmp(area.GetSize(), 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        plot.Paint(dc, area);
    }
    const wxImage img = bmp.ConvertToImage();
    const wxRect p = GraphPlot::PlotArea(area);
    // The axis runs 0 to 10 m with the curves at its ends, over 0 to 100 s.
    EXPECT_EQ(plot.ValueAxis().Low(), 0.0);
    EXPECT_EQ(plot.ValueAxis().High(), 10.0);
    const Rgb red{200, 0, 0}, blue{0, 0, 200};
    auto xAt = [&](double t) { return p.x + int(std::lround(t / 100.0 * p.width)); };
    for (double t : {2.0, 25.0, 50.0, 75.0, 98.0})
        EXPECT_EQ(At(img, xAt(t), p.GetBottom()), red) << t;
    for (double t : {2.0, 25.0, 75.0, 98.0})
        EXPECT_EQ(At(img, xAt(t), p.y), blue) << t;
    for (double t : {35.0, 45.0, 55.0, 65.0})
        EXPECT_NE(At(img, xAt(t), p.y), blue) << t;
    const Rgb dot = At(img, xAt(50.0), p.y);
    EXPECT_TRUE(dot.b > 150 && dot.r < 100 && dot.g < 100) << int(dot.r) << " " << int(dot.b);
    // Everything inside the area is painted: nothing of the black shows.
    int black = 0;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            black += At(img, x, y) == painttest::kBlack ? 1 : 0;
    EXPECT_EQ(black, 0);
}

// The title names the scale and the unit as the axis shows them.
TEST(GraphPlot, TitleNamesTheScaleAndTheUnit)
{
    GraphPlot energy("Energy", "J");
    energy.SetTimes({0.0, 150.0});
    energy.AddCurve({"total", *wxBLACK, {-5.1e33, -2.2e33}});
    EXPECT_EQ(energy.TitleText().utf8_string(), "Energy (\u00D710\u00B3\u00B3 J)");

    GraphPlot drift("Drift", "", true);
    drift.SetTimes({0.0, 150.0, 300.0});
    drift.AddCurve({"drift", *wxBLACK, {1e-8, 1e-6, 1e-4}});
    EXPECT_EQ(drift.TitleText().utf8_string(), "Drift, log scale");
    int sign = 0;
    EXPECT_TRUE(drift.ValueAxis(&sign).IsLog());
    EXPECT_EQ(sign, 1);
    drift.AddCurve({"other", *wxBLACK, {-1e-8, 0.0, 1e-4}});
    EXPECT_EQ(drift.TitleText().utf8_string(), "Drift (\u00D710\u207B\u2074)"); // linear again
}

// Bodies in one place have an infinite potential: the energy panel leaves a
// gap for it and for the total rather than drawing them at some value, and
// the axis stays on the finite kinetic energy.
TEST_F(GraphsTest, AnInfinitePotentialIsAGapNotAValue)
{
    univers together;
    for (int i = 0; i < 5; ++i)
        together.AddSystem(systeme(1e7f, 2e7f, 0, 0, 1e24f, 1e6f));
    SetUniverse(together);
    graphsWindow* g = Open();
    ASSERT_NE(g, nullptr);
    Command(ID_TIME_STEP);
    Command(ID_TIME_STEP);
    ASSERT_FALSE(std::isfinite(Session().GetHistory().GetEnergies().back().potential));

    const std::vector<GraphPlot> plots = g->Plots();
    ASSERT_EQ(plots.size(), 3u);
    const GraphPlot& energy = plots[0];
    const wxSize size(640, 690);
    wxBitmap bmp(size, 24);
    {
        wxMemoryDC dc(bmp);
        g->PaintPlots(dc, size);
    }
    const wxImage img = bmp.ConvertToImage();
    const wxRect area = GraphPlot::PlotArea(wxRect(0, 0, 640, 230));
    EXPECT_TRUE(std::isfinite(energy.ValueAxis().Low()) &&
                std::isfinite(energy.ValueAxis().High()));
    for (const GraphPlot::Curve& curve : energy.Curves())
    {
        if (curve.name == "kinetic")
            continue;
        for (double y : curve.y)
            EXPECT_TRUE(std::isnan(y)) << curve.name.utf8_string() << " " << y;
        int hits = 0;
        const Rgb colour{curve.colour.Red(), curve.colour.Green(), curve.colour.Blue()};
        const wxRect legend(area.GetRight() - 150, area.y, 151, 70); // its sample of each colour
        for (int y = area.y; y <= area.GetBottom(); ++y)
            for (int x = area.x; x <= area.GetRight(); ++x)
                hits += At(img, x, y) == colour && !legend.Contains(x, y) ? 1 : 0;
        EXPECT_EQ(hits, 0) << curve.name.utf8_string() << " is drawn";
    }
    EXPECT_EQ(DriftField(), "No drift: bodies share a place");
}
