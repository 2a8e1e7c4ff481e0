// View, Inspector: the panel beside the view, its table of bodies, editing in
// place, the selected body's ring, sliders and orbit, and the window given
// back whole when it closes. View, Labels: names beside the bodies.

#include "gui/shellFixture.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/srchctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <string>

#include "gui/framePaintSupport.h"
#include "gui/widgetDriving.h"
#include "inspectorDock.h"
#include "inspectorPanel.h"

using painttest::Render;

namespace
{
// What the main window's client area shows, read back from the screen.
wxImage Shot(wxWindow* window)
{
    window->Refresh();
    window->Update();
    guitest::PumpFor(50);
    const wxSize size = window->GetClientSize();
    wxBitmap shot(size.x, size.y, 24);
    {
        wxClientDC client(window);
        wxMemoryDC mem(shot);
        mem.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    return shot.ConvertToImage();
}

bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}
} // namespace

class InspectorTest : public ShellTest
{
protected:
    InspectorDock& Dock() { return frame->GetInspector(); }
    InspectorPanel& Panel() { return *Dock().GetPanel(); }
    // Opens the inspector from the menu and lets the window take its size.
    void OpenInspector()
    {
        Command(ID_INSPECTOR);
        ASSERT_TRUE(Dock().IsOpen());
        guitest::PumpFor(100);
    }
};

TEST_F(InspectorTest, OpeningOnTheRingShowsEveryBodyAndClosingGivesTheWindowBack)
{
    ASSERT_FALSE(Dock().IsOpen()) << "closed at start";
    ASSERT_TRUE(frame->OpenUniverseFile(PELASTRUM_EXAMPLES_DIR "/ring-1000.plm"));
    guitest::PumpFor(100);
    const wxSize client = frame->GetClientSize();
    const wxSize viewSize = View().GetSize();
    const wxImage before = Shot(&View());

    OpenInspector();
    EXPECT_EQ(Panel().GetRows().GetCount(), 1001u);
    EXPECT_EQ(Panel().GetTableControl()->GetModel() != nullptr, true);
    EXPECT_EQ(View().GetSize(), viewSize) << "the window grows; the view keeps its size";
    EXPECT_EQ(frame->GetClientSize().x, client.x + Dock().GetWidth());
    EXPECT_EQ(configfile::ReadValue(configfile::DefaultPath(), "/Inspector/Open", ""), "1");

    Panel().SelectBody(500);
    EXPECT_EQ(View().GetSettings().selectedBody, 500);
    Command(ID_INSPECTOR);
    ASSERT_FALSE(Dock().IsOpen());
    ASSERT_TRUE(guitest::PumpUntil([&] { return frame->GetClientSize() == client; }));
    EXPECT_EQ(View().GetSize(), viewSize);
    EXPECT_EQ(View().GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(View().GetSettings().selectedBody, -1) << "no ring without the panel";
    EXPECT_TRUE(SameImage(Shot(&View()), before));
    EXPECT_EQ(configfile::ReadValue(configfile::DefaultPath(), "/Inspector/Open", ""), "0");
}

// A mass typed into its cell changes the body, as one undo entry; Ctrl+Z
// puts it back. A value Add refuses is refused with the reason shown.
TEST_F(InspectorTest, EditingAMassInItsCellIsUndoneByCtrlZ)
{
    OpenInspector();
    const univers before = Universe();
    wxDataViewModel* model = Panel().GetTableControl()->GetModel();
    const wxDataViewItem row2 = static_cast<wxDataViewVirtualListModel*>(model)->GetItem(2);
    model->ChangeValue(wxVariant("9.5e3"), row2, static_cast<unsigned>(InspectorColumn::Mass));
    guitest::PumpFor(50); // the edit is made after the control's call
    EXPECT_EQ(Universe().GetSystem(2).GetMass(), 9.5e3f);
    EXPECT_EQ(Universe().GetSystem(2).GetX(), before.GetSystem(2).GetX());
    EXPECT_EQ(Session().GetUndoStack().UndoLabel(), "Edit Object 2");
    EXPECT_EQ(Panel().GetRefusal(), "");

    model->ChangeValue(wxVariant("lots"), row2, static_cast<unsigned>(InspectorColumn::Mass));
    guitest::PumpFor(50);
    EXPECT_EQ(Panel().GetRefusal(), "Mass (kg): \"lots\" is not a number");
    EXPECT_EQ(Universe().GetSystem(2).GetMass(), 9.5e3f);

    View().SetFocus();
    guitest::PumpFor(50);
    wxUIActionSimulator sim;
    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(
        guitest::PumpUntil([&] { return Universe().GetSystem(2).GetMass() == 500.0f; }, 2000));
    EXPECT_FALSE(Session().GetUndoStack().CanUndo());
}

// The selected body is ringed; a click on a body selects its row, a double
// click on a row centres the view on it; the figures of its orbit show.
TEST_F(InspectorTest, SelectionFollowsTheViewAndTheTable)
{
    OpenInspector();
    wxCommandEvent click(wxEVT_MENU, view2DWindow::ID_PICK_CENTRE);
    click.SetInt(3);
    frame->ProcessWindowEvent(click);
    EXPECT_EQ(Panel().GetSelectedBody(), 3);
    EXPECT_EQ(View().GetSystemOrigin(), 3) << "the click still centres the view";
    EXPECT_EQ(View().GetSettings().selectedBody, 3);
    EXPECT_TRUE(Panel().GetOrbitText().StartsWith("Orbit about Object 0\nSemi-major axis: "))
        << Panel().GetOrbitText();

    auto* model = static_cast<wxDataViewVirtualListModel*>(Panel().GetTableControl()->GetModel());
    wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, Panel().GetTableControl(),
                              model->GetItem(5));
    Panel().GetTableControl()->ProcessWindowEvent(activated);
    EXPECT_EQ(View().GetSystemOrigin(), 5);

    // Searching hides the row; selecting the body brings it back.
    Panel().Search("4");
    EXPECT_EQ(Panel().GetRows().GetCount(), 1u);
    Panel().SelectBody(1);
    EXPECT_EQ(Panel().GetRows().GetCount(), 6u);
    EXPECT_EQ(Panel().GetSelectedBody(), 1);
}

// A slider's drag is one edit: the mass times the factor of its position,
// a decade at either end.
TEST_F(InspectorTest, ASlidersDragIsOneUndoEntry)
{
    OpenInspector();
    Panel().SelectBody(2);
    wxSlider* mass = Panel().GetMassSlider();
    ASSERT_TRUE(mass->IsEnabled());
    for (const int pos : {150, 180, InspectorPanel::kSliderSteps})
    {
        mass->SetValue(pos);
        wxScrollEvent drag(wxEVT_SCROLL_THUMBTRACK, mass->GetId(), pos);
        drag.SetEventObject(mass);
        mass->ProcessWindowEvent(drag);
    }
    EXPECT_EQ(Universe().GetSystem(2).GetMass(), 500.0f) << "nothing changes while dragging";
    wxScrollEvent done(wxEVT_SCROLL_CHANGED, mass->GetId(), InspectorPanel::kSliderSteps);
    done.SetEventObject(mass);
    mass->ProcessWindowEvent(done);
    EXPECT_EQ(Universe().GetSystem(2).GetMass(), 5000.0f);
    EXPECT_EQ(Session().GetUndoStack().UndoLabel(), "Edit Object 2");
    EXPECT_EQ(mass->GetValue(), InspectorPanel::kSliderSteps / 2) << "the next drag starts afresh";
    Command(ID_UNDO);
    EXPECT_EQ(Universe().GetSystem(2).GetMass(), 500.0f);
    EXPECT_FALSE(Session().GetUndoStack().CanUndo());
}

// The panel is remembered: a window opened after it was left open opens
// with it.
TEST_F(InspectorTest, IsRememberedForTheNextStart)
{
    OpenInspector();
    MyFrame* second = new MyFrame("Pelastrum", wxPoint(50, 50), wxSize(610, 460));
    EXPECT_TRUE(second->GetInspector().IsOpen());
    second->Destroy();
    guitest::PumpFor(50);
}

// View, Labels (N): each named body's name beside it; without names, or
// off, the frame is as it was.
TEST_F(InspectorTest, LabelsDrawTheNamesBesideTheBodies)
{
    univers u = Universe();
    ViewSettings s = painttest::NoInfo();
    const wxImage plain = Render(&u, univArray(), s);
    s.showLabels = true;
    EXPECT_TRUE(SameImage(Render(&u, univArray(), s), plain)) << "no names, no labels";
    u.GetBodies().SetName(1, "Alpha");
    const wxImage named = Render(&u, univArray(), s);
    EXPECT_FALSE(SameImage(named, plain));
    // The ink is just right of and above body 1 (at 384, 225 px).
    int ink = 0;
    for (int y = 200; y < 225; ++y)
        for (int x = 386; x < 440; ++x)
            ink += painttest::At(named, x, y) != painttest::At(plain, x, y) ? 1 : 0;
    EXPECT_GT(ink, 20);

    EXPECT_FALSE(View().IsShowingLabels());
    View().SetFocus();
    guitest::PumpFor(50);
    wxUIActionSimulator sim;
    sim.Char('n');
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().IsShowingLabels(); }, 2000));
    Command(ID_LABELS);
    EXPECT_FALSE(View().IsShowingLabels());
}

// A click on a column's header sorts by that column; a second click turns
// the order round.
TEST_F(InspectorTest, AClickOnAHeaderSortsByItsColumn)
{
    OpenInspector();
    wxDataViewCtrl* table = Panel().GetTableControl();
    // The Mass column's header: after the number, name and colour columns.
    int x = 0;
    for (unsigned c = 0; c < static_cast<unsigned>(InspectorColumn::Mass); ++c)
        x += table->GetColumn(c)->GetWidth();
    wxUIActionSimulator sim;
    for (const bool ascending : {true, false})
    {
        sim.MouseMove(table->ClientToScreen(wxPoint(x + 30, 12)));
        guitest::PumpFor(50);
        sim.MouseClick();
        ASSERT_TRUE(guitest::PumpUntil(
            [&] {
                return Panel().GetRows().GetSortColumn() == InspectorColumn::Mass &&
                       Panel().GetRows().IsAscending() == ascending;
            },
            2000));
        guitest::PumpFor(300); // not a double click
    }
    EXPECT_EQ(Panel().GetRows().BodyAt(0), 0) << "the heaviest first";
    EXPECT_TRUE(table->GetColumn(3)->GetTitle().StartsWith("Mass (kg) "));
    sim.MouseMove(0, 0);
    guitest::PumpFor(50);
}

// The panel's left edge is a sash: dragging it left widens the panel and
// narrows the view, the window keeping its size.
TEST_F(InspectorTest, DraggingThePanelsEdgeSharesTheWidth)
{
    OpenInspector();
    const wxSize client = frame->GetClientSize();
    const int width = Dock().GetWidth();
    ASSERT_EQ(View().GetSize().x, client.x - width);
    // The sash is the strip between the view and the panel.
    const wxPoint sash = frame->ClientToScreen(wxPoint(client.x - width + 3, client.y / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(sash);
    guitest::PumpFor(50);
    sim.MouseDown();
    guitest::PumpFor(50);
    sim.MouseMove(sash - wxPoint(80, 0));
    guitest::PumpFor(50);
    sim.MouseUp();
    ASSERT_TRUE(guitest::PumpUntil([&] { return Dock().GetWidth() == width + 80; }, 2000))
        << Dock().GetWidth();
    EXPECT_EQ(frame->GetClientSize(), client);
    ASSERT_TRUE(
        guitest::PumpUntil([&] { return View().GetSize().x == client.x - width - 80; }, 2000));
    sim.MouseMove(0, 0);
    guitest::PumpFor(50);

    // Neither side goes below its least width.
    Dock().SetWidth(10);
    EXPECT_EQ(Dock().GetWidth(), InspectorDock::kMinWidth);
    Dock().SetWidth(100000);
    EXPECT_EQ(Dock().GetWidth(), client.x - InspectorDock::kMinWidth);
}

// The view's bare keys (R runs, S steps, N shows the labels...) are the
// frame's, yet a key typed into a text field is text: "Saturn" typed into
// the search box stays "Saturn", and neither the clock nor the labels move.
// Cell editors of the table keep their keys alike. With the view focused the
// keys act again.
TEST_F(InspectorTest, KeysTypedIntoTheSearchBoxAndACellAreTextNotCommands)
{
    OpenInspector();
    const auto boxes = guitest::Find<wxSearchCtrl>(&Panel());
    ASSERT_EQ(boxes.size(), 1u);
    wxSearchCtrl* box = boxes[0];
    const double time = Universe().GetAbsoluteTime();
    const std::size_t recorded = Session().GetHistory().GetEnergies().size();

    box->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return box->HasFocus(); }, 2000));
    wxUIActionSimulator sim;
    sim.Text("Saturn");
    ASSERT_TRUE(guitest::PumpUntil([&] { return box->GetValue() == "Saturn"; }, 2000))
        << box->GetValue().utf8_string();
    guitest::PumpFor(100);
    Session().GetClock().Settle();
    EXPECT_FALSE(Session().GetClock().IsRunning());
    EXPECT_EQ(Universe().GetAbsoluteTime(), time) << "no step";
    EXPECT_EQ(Session().GetHistory().GetEnergies().size(), recorded);
    EXPECT_FALSE(View().IsShowingLabels());
    EXPECT_EQ(Panel().GetRows().GetSearch(), "Saturn");

    // A name typed into its cell: the editor takes the letters (the
    // toolkit's own entry, which has them before the frame's table).
    Panel().Search(wxString());
    box->ChangeValue(wxString());
    wxDataViewCtrl* table = Panel().GetTableControl();
    auto* model = static_cast<wxDataViewVirtualListModel*>(table->GetModel());
    table->SetFocus();
    table->EditItem(model->GetItem(1),
                    table->GetColumn(static_cast<unsigned>(InspectorColumn::Name)));
    guitest::PumpFor(200);
    sim.Text("Saturn");
    guitest::PumpFor(100);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(
        guitest::PumpUntil([&] { return Universe().GetBodies().GetName(1) == "Saturn"; }, 2000))
        << Universe().GetBodies().GetName(1);
    Session().GetClock().Settle();
    EXPECT_FALSE(Session().GetClock().IsRunning());
    EXPECT_EQ(Universe().GetAbsoluteTime(), time) << "no step";
    EXPECT_FALSE(View().IsShowingLabels());

    View().SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return View().HasFocus(); }, 2000));
    sim.Char('s');
    ASSERT_TRUE(guitest::PumpUntil(
        [&] {
            Session().GetClock().Settle();
            return Universe().GetAbsoluteTime() != time;
        },
        2000))
        << "S steps with the view focused";
    sim.Char('n');
    EXPECT_TRUE(guitest::PumpUntil([&] { return View().IsShowingLabels(); }, 2000));
}
