// The inspector's table without a display: the rows of a universe, search,
// sorting, and a cell's edit as one undo entry of the session.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspectorTable.h"
#include "startingUniverse.h"

namespace
{
// The starting bodies, 1 and 4 named.
univers Named()
{
    univers u;
    AddStartingBodies(u);
    u.GetBodies().SetName(0, "Earth");
    u.GetBodies().SetName(1, "Alpha");
    u.GetBodies().SetName(4, "alphabet");
    return u;
}

std::vector<int> Order(const InspectorTable& t)
{
    std::vector<int> bodies;
    for (std::size_t r = 0; r < t.GetCount(); ++r)
        bodies.push_back(t.BodyAt(r));
    return bodies;
}
} // namespace

TEST(InspectorTable, RowsShowEveryValueFromTheViewsCentre)
{
    const univers u = Named();
    InspectorTable table;
    table.Rebuild(u, ViewOrigin(1));
    EXPECT_EQ(Order(table), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ViewOrigin::State centre;
    ASSERT_TRUE(ViewOrigin(1).Locate(u, centre));
    // Body 4 is opposite body 1: twice the distance and speed.
    const InspectorRow row = RowOf(u, 4, centre);
    const wxString texts[kInspectorColumns] = {"4",
                                               "alphabet",
                                               "#FF00FF",
                                               "2.500000e+02",
                                               "2.000000e+01",
                                               "-4.220000e+07",
                                               "0.000000e+00",
                                               "0.000000e+00",
                                               "-3.100000e+03",
                                               "8.440000e+07",
                                               "6.200000e+03"};
    for (int c = 0; c < kInspectorColumns; ++c)
        EXPECT_EQ(row.Text(static_cast<InspectorColumn>(c)), texts[c]) << c;
    EXPECT_EQ(table.BodyAt(6), -1);
    EXPECT_EQ(table.RowOfBody(6), -1);
}

TEST(InspectorTable, SortsByAnyColumnBothWays)
{
    univers u = Named();
    const struct
    {
        InspectorColumn column;
        bool ascending;
        std::vector<int> order;
    } cases[] = {
        {InspectorColumn::Number, false, {5, 4, 3, 2, 1, 0}},
        // Unnamed first (empty), then case-insensitive; ties by number.
        {InspectorColumn::Name, true, {2, 3, 5, 1, 4, 0}},
        {InspectorColumn::Mass, true, {1, 3, 4, 2, 5, 0}},
        {InspectorColumn::Mass, false, {0, 5, 2, 4, 3, 1}},
        {InspectorColumn::Radius, true, {5, 1, 2, 3, 4, 0}},
        {InspectorColumn::X, true, {4, 0, 2, 3, 5, 1}},
        {InspectorColumn::Vy, true, {5, 4, 0, 2, 3, 1}},
        // From body 0: the satellites at 4.22e7 m tie and go by number.
        {InspectorColumn::Distance, true, {0, 5, 1, 2, 3, 4}},
        {InspectorColumn::Speed, false, {5, 4, 3, 2, 1, 0}},
    };
    InspectorTable table;
    for (const auto& c : cases)
    {
        table.SetSort(c.column, c.ascending);
        table.Rebuild(u, ViewOrigin(0));
        EXPECT_EQ(Order(table), c.order) << InspectorHeader(c.column) << " " << c.ascending;
        for (std::size_t r = 0; r < c.order.size(); ++r)
            EXPECT_EQ(table.RowOfBody(c.order[r]), static_cast<int>(r));
    }
}

TEST(InspectorTable, SearchFindsANumberOrAPartOfAName)
{
    const univers u = Named();
    const struct
    {
        const char* text;
        std::vector<int> found;
    } cases[] = {
        {"", {0, 1, 2, 3, 4, 5}},
        {"  ", {0, 1, 2, 3, 4, 5}},
        {"3", {3}},
        {"ALPHA", {1, 4}},
        {" bet ", {4}},
        {"7", {}},
        {"Earth", {0}},
    };
    InspectorTable table;
    for (const auto& c : cases)
    {
        table.SetSearch(c.text);
        table.Rebuild(u, ViewOrigin(0));
        EXPECT_EQ(Order(table), c.found) << '"' << c.text << '"';
    }
    table.SetSearch("alpha");
    table.Rebuild(u, ViewOrigin(0));
    EXPECT_EQ(table.RowOfBody(0), -1);
    EXPECT_EQ(table.RowOfBody(4), 1);
}

// A cell's edit is one undo entry, "Edit Object N", that changes that value
// alone; Undo puts the body back.
TEST(InspectorTable, AnEditIsOneUndoEntryOfThatValue)
{
    Session session(Named());
    ASSERT_EQ(session.GetUniverse().GetSystem(2).GetOVx(), -3100.0f);
    const univers before = session.GetUniverse();
    const struct
    {
        InspectorColumn column;
        const char* text;
    } edits[] = {
        {InspectorColumn::Mass, "7.5e22"},  {InspectorColumn::Radius, "1e3"},
        {InspectorColumn::X, "-5"},         {InspectorColumn::Y, "6e7"},
        {InspectorColumn::Vx, "12.5"},      {InspectorColumn::Vy, "-1"},
        {InspectorColumn::Name, " Ceres "},
    };
    for (const auto& e : edits)
    {
        SCOPED_TRACE(InspectorHeader(e.column));
        const InspectorEdit edit = EditCell(session.GetUniverse(), 2, e.column, e.text);
        ASSERT_TRUE(edit.change.has_value()) << edit.refusal;
        session.Apply(*edit.change);
        EXPECT_EQ(session.GetUndoStack().UndoLabel(), "Edit Object 2");
        ViewOrigin::State centre;
        const InspectorRow row = RowOf(session.GetUniverse(), 2, centre);
        const wxString expected = e.column == InspectorColumn::Name
                                      ? wxString("Ceres")
                                      : wxString::Format("%e", std::stod(e.text));
        EXPECT_EQ(row.Text(e.column), expected);
    }
    const systeme b = session.GetUniverse().GetSystem(2);
    EXPECT_EQ(b.GetRed(), 0);
    EXPECT_EQ(b.GetGreen(), 255) << "the colour stays";
    EXPECT_EQ(b.GetOVx(), 12.5f) << "a velocity typed is also the old one, as Add gives";
    for (std::size_t k = 0; k < std::size(edits); ++k)
        session.Undo();
    EXPECT_EQ(session.GetUniverse().GetSystem(2).GetMass(), before.GetSystem(2).GetMass());
    EXPECT_EQ(session.GetUniverse().GetSystem(2).GetOVx(), -3100.0f);
    EXPECT_EQ(session.GetUniverse().GetBodies().GetName(2), "");
    EXPECT_FALSE(session.GetUndoStack().CanUndo());
}

// Refused as Add refuses, with the reason naming the value.
TEST(InspectorTable, RefusesWhatAddRefusesAndSaysWhy)
{
    const univers u = Named();
    const struct
    {
        int body;
        InspectorColumn column;
        const char* text;
        const char* reason;
    } cases[] = {
        {1, InspectorColumn::Mass, "heavy", "Mass (kg): \"heavy\" is not a number"},
        {1, InspectorColumn::Mass, "", "Mass (kg): \"\" is not a number"},
        {1, InspectorColumn::Vx, "12 kg",
         "vx (m/s): '12 kg' is a mass, not a speed (m/s, km/s, km/h, AU/d)"},
        {1, InspectorColumn::X, "3 parsecs",
         "x (m): '3 parsecs': 'parsecs' is not a unit; a length takes m, mm, cm, km, Mm, Gm, AU, "
         "au, ly, pc"},
        {1, InspectorColumn::Radius, "1e39",
         "Radius (m): 1e39 is not finite in single precision (at most 3.4e38)"},
        {1, InspectorColumn::X, "nan",
         "x (m): nan is not finite in single precision (at most 3.4e38)"},
        {1, InspectorColumn::Mass, "1e-50",
         "Mass (kg): 1e-50 is too small for single precision (at least 1.4e-45)"},
        {1, InspectorColumn::Distance, "5", "Distance (m) cannot be edited"},
        {6, InspectorColumn::Mass, "5", "Object 6 is no longer there"},
    };
    for (const auto& c : cases)
    {
        const InspectorEdit edit = EditCell(u, c.body, c.column, c.text);
        EXPECT_FALSE(edit.change.has_value()) << c.text;
        EXPECT_EQ(edit.refusal.utf8_string(), c.reason);
    }
    // Zero and negative masses are taken, as Add takes them, and so is a
    // tiny position, which only rounds.
    EXPECT_TRUE(EditCell(u, 1, InspectorColumn::Mass, "-5").change.has_value());
    EXPECT_TRUE(EditCell(u, 1, InspectorColumn::Mass, "0").change.has_value());
    EXPECT_TRUE(EditCell(u, 1, InspectorColumn::X, "1e-50").change.has_value());
}

// A cell takes a number with a unit of its column, as Add's fields do.
TEST(InspectorTable, CellsTakeUnits)
{
    const univers u = Named();
    const struct
    {
        InspectorColumn column;
        const char* text;
        float (systeme::*get)() const;
        float want;
    } cases[] = {
        {InspectorColumn::X, "1 AU", &systeme::GetX, 149597870700.0f},
        {InspectorColumn::Vy, "30 km/s", &systeme::GetVy, 30000.0f},
        {InspectorColumn::Mass, "5.97e24 kg", &systeme::GetMass, 5.97e24f},
        {InspectorColumn::Radius, "6371 km", &systeme::GetRadius, 6.371e6f},
    };
    for (const auto& c : cases)
    {
        const InspectorEdit edit = EditCell(u, 1, c.column, c.text);
        ASSERT_TRUE(edit.change.has_value()) << c.text << ": " << edit.refusal;
        EXPECT_EQ((edit.change->body.*c.get)(), c.want) << c.text;
    }
}

// The figures as the panel shows them: "unbound" where there is no ellipse.
TEST(InspectorTable, OrbitTextSaysUnboundWhereThereIsNoEllipse)
{
    univers u = Named();
    // Body 5 far faster than escape speed: 3970 m/s at 2e7 m needs 6320 to escape.
    systeme fast = u.GetSystem(5);
    fast.SetVy(-2e4f);
    u.GetBodies()[5] = fast;
    const wxString bound = OrbitFiguresText(u, 1);
    EXPECT_TRUE(bound.StartsWith("Orbit about Object 0 (Earth)\nSemi-major axis: ")) << bound;
    EXPECT_FALSE(bound.Contains("unbound")) << bound;
    const wxString loose = OrbitFiguresText(u, 5);
    EXPECT_TRUE(loose.Contains("Semi-major axis: unbound\n")) << loose;
    EXPECT_TRUE(loose.Contains("Period: unbound\n")) << loose;
    EXPECT_TRUE(loose.EndsWith("Apoapsis: unbound")) << loose;
    EXPECT_TRUE(loose.Contains("Periapsis: 2.0000e+07 m")) << loose;

    univers lone;
    lone.AddSystem(systeme());
    EXPECT_EQ(OrbitFiguresText(lone, 0), "No body pulls Object 0");
    EXPECT_EQ(OrbitFiguresText(lone, 1), "");
}
