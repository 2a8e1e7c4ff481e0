// Names of bodies: kept beside the bodies, following them through removal,
// merges, copies, undo and the save file, which holds a "// Name:" line only
// for a body that has a name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mergeTouching.h"
#include "savedSessionFile.h"
#include "session.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"
#include "universeFile.h"

namespace
{
// n bodies far apart, named as names gives (an empty name: none).
systemeTab Named(const std::vector<std::string>& names)
{
    systemeTab t;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        t.Add(systeme(1e9f * static_cast<float>(i), 0, 0, 0, 1e20f, 1e5f));
        t.SetName(i, names[i]);
    }
    return t;
}

std::vector<std::string> NamesOf(const systemeTab& t)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < t.GetCount(); ++i)
        names.push_back(t.GetName(i));
    return names;
}
} // namespace

TEST(BodyNames, FollowTheirBodiesThroughInsertRemoveAndClear)
{
    systemeTab t = Named({"Sun", "", "Earth"});
    EXPECT_TRUE(t.HasNames());
    t.Insert(systeme(), 1);
    EXPECT_EQ(NamesOf(t), (std::vector<std::string>{"Sun", "", "", "Earth"}));
    t.RemoveAt(0);
    EXPECT_EQ(NamesOf(t), (std::vector<std::string>{"", "", "Earth"}));
    t.Add(systeme(), 2);
    EXPECT_EQ(t.GetName(4), "");
    // The last name gone, the table has none at all.
    t.RemoveAt(2);
    EXPECT_FALSE(t.HasNames());
    t.SetName(0, "Moon");
    t.Clear();
    EXPECT_FALSE(t.HasNames());
    EXPECT_EQ(t.GetName(0), "");
    // Outside the table nothing is named.
    t.SetName(3, "Nobody");
    EXPECT_FALSE(t.HasNames());
}

TEST(BodyNames, CopiesAreIndependent)
{
    const systemeTab original = Named({"Sun", "Earth"});
    systemeTab copy = original;
    copy.SetName(1, "Terra");
    copy.RemoveAt(0);
    EXPECT_EQ(NamesOf(original), (std::vector<std::string>{"Sun", "Earth"}));
    EXPECT_EQ(NamesOf(copy), (std::vector<std::string>{"Terra"}));
    systemeTab again = original;
    again.SetName(0, "");
    EXPECT_EQ(original.GetName(0), "Sun");
}

TEST(BodyNames, AreCleanedAsKept)
{
    const struct
    {
        const char* given;
        std::string kept;
    } cases[] = {
        {"  Earth  ", "Earth"},
        {"Line\nbreak\ttab\r", "Line break tab"},
        {"   ", ""},
        {"Éarth ☉", "Éarth ☉"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanBodyName(c.given), c.kept) << c.given;
    // Cut at the limit without splitting a two-byte character.
    std::string longName(kMaxBodyNameBytes - 1, 'a');
    longName += "é";
    EXPECT_EQ(CleanBodyName(longName), std::string(kMaxBodyNameBytes - 1, 'a'));
}

// A name that is not well-formed UTF-8 (a file written in Latin-1, a byte
// gone wrong) keeps its valid parts: each ill-formed sequence becomes one
// U+FFFD per maximal part, as Unicode recommends, and the name shows rather
// than reading as empty text.
TEST(BodyNames, IllFormedUtf8KeepsItsValidParts)
{
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    const struct
    {
        const char* name;
        std::string given;
        std::string kept;
    } cases[] = {
        {"Latin-1", "Caf\xE9 Luna", "Caf" + r + " Luna"},
        {"a stray continuation byte", "\x80Moon", r + "Moon"},
        {"cut short at the end", "Ea\xC3", "Ea" + r},
        {"cut short inside", "Ea\xC3rth", "Ea" + r + "rth"},
        {"a three-byte character cut short", "\xE2\x98X", r + "X"},
        {"an overlong two-byte form", "\xC0\xAF", r + r},
        {"an overlong three-byte form", "\xE0\x80\xAF", r + r + r},
        {"a surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"bytes that begin nothing", "\xFF \xFE", r + " " + r},
        {"well-formed, four bytes", "Luna \xF0\x9F\x8C\x99", "Luna \xF0\x9F\x8C\x99"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CleanBodyName(c.given), c.kept);
    }

    // As read from a file's Name line, and as the window shows it.
    std::string text = universefile::Format(Named({"Cafe Luna"}));
    const std::size_t at = text.find("// Name: Cafe Luna\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 18, "// Name: Caf\xE9 Luna");
    const universefile::Parsed parsed = universefile::Parse(text);
    ASSERT_EQ(parsed.bodies.GetCount(), 1u);
    EXPECT_EQ(parsed.bodies.GetName(0), "Caf" + r + " Luna");
    EXPECT_EQ(wxString::FromUTF8(parsed.bodies.GetName(0)), wxString::FromUTF8("Caf\uFFFD Luna"));
}

TEST(BodyNames, SavedOnlyForNamedBodiesAfterTheirLines)
{
    systemeTab t = Named({"", "Earth"});
    const std::string plain = universefile::Format(Named({"", ""}));
    const std::string named = universefile::Format(t);
    // The named file is the plain one with one whole line added.
    const std::string block1 = "B = 0\n";
    const std::size_t at = plain.rfind(block1) + block1.size();
    EXPECT_EQ(named, plain.substr(0, at) + "// Name: Earth\n" + plain.substr(at));

    const universefile::Parsed back = universefile::Parse(named);
    ASSERT_EQ(back.bodies.GetCount(), 2u);
    EXPECT_EQ(NamesOf(back.bodies), NamesOf(t));
    EXPECT_TRUE(back.session.Warnings().empty());
    // A plain file with names is no session file: nothing for a session to
    // restore was taken from it.
    EXPECT_FALSE(back.session.GetSettings());
    EXPECT_EQ(back.session.SettingsLine(), 0u);
    for (std::size_t i = 0; i < back.bodies.GetCount(); ++i)
    {
        EXPECT_FALSE(back.session.Exact(i)) << "body " << i;
        EXPECT_FALSE(back.session.Ias15(i)) << "body " << i;
    }
}

TEST(BodyNames, ComeAfterTheSessionLinesAndLeaveThemExact)
{
    Simulation sim;
    sim.GetUniverse() = testsupport::StartingUniverse();
    sim.GetUniverse().GetBodies().SetName(0, "Earth");
    sim.GetUniverse().GetBodies().SetName(5, "Moon");
    sim.SetIntegratorKind(IntegratorKind::Ias15);
    ASSERT_FALSE(sim.Step().refused);
    const std::string text = sessionfile::Format(sim.GetUniverse().GetBodies(),
                                                 sessionfile::Capture(sim, 2e-6f, ViewOrigin()));
    // After body 0's IAS15 line, before the empty line.
    const std::size_t ias = text.find("// IAS15:");
    const std::size_t name = text.find("// Name: Earth\n");
    ASSERT_NE(ias, std::string::npos);
    ASSERT_NE(name, std::string::npos);
    EXPECT_LT(ias, name);
    EXPECT_EQ(text.substr(text.find('\n', ias) + 1, 16), "// Name: Earth\n\n");

    universefile::Parsed parsed = universefile::Parse(text);
    const sessionfile::Restored restored = sessionfile::Resolve(parsed.session, parsed.bodies);
    EXPECT_EQ(restored.exactBodies, 6u);
    EXPECT_TRUE(restored.ias15.has_value());
    EXPECT_TRUE(restored.warnings.empty());
    EXPECT_EQ(NamesOf(parsed.bodies), (std::vector<std::string>{"Earth", "", "", "", "", "Moon"}));
}

TEST(BodyNames, StrayNameLinesAreIgnored)
{
    const std::string plain = universefile::Format(Named({"", ""}));
    const std::string block1 = "B = 0\n\n";
    const std::size_t first = plain.find(block1) + block1.size();
    // After the empty line that ends a block: warned. After a block that
    // was dropped: quiet (the drop is told).
    std::string text = plain.substr(0, first) + "// Name: Lost\n" + plain.substr(first);
    universefile::Parsed parsed = universefile::Parse(text);
    EXPECT_FALSE(parsed.bodies.HasNames());
    ASSERT_EQ(parsed.session.Warnings().size(), 1u);
    EXPECT_EQ(parsed.session.Warnings()[0].line, 16u);

    std::string broken = plain;
    broken.replace(broken.find("Mass = "), 7, "Mass = x");
    const std::size_t end0 = broken.find("B = 0\n") + 6;
    broken.insert(end0, "// Name: Dropped\n");
    parsed = universefile::Parse(broken);
    EXPECT_EQ(parsed.bodies.GetCount(), 1u);
    EXPECT_FALSE(parsed.bodies.HasNames());
    EXPECT_TRUE(parsed.session.Warnings().empty());
}

TEST(BodyNames, AMergedBodyTakesTheNameWithTheColour)
{
    const struct
    {
        const char* what;
        float mass0, mass1;
        const char *name0, *name1;
        std::string kept;
    } cases[] = {
        {"heavier lower, both named", 2e20f, 1e20f, "Earth", "Rock", "Earth"},
        {"heavier higher, both named", 1e20f, 2e20f, "Rock", "Earth", "Earth"},
        {"heavier unnamed", 1e20f, 2e20f, "Rock", "", "Rock"},
        {"lower unnamed, heavier", 2e20f, 1e20f, "", "Moon", "Moon"},
        {"equal masses: the lower's", 1e20f, 1e20f, "A", "B", "A"},
        {"neither named", 1e20f, 2e20f, "", "", ""},
    };
    for (const auto& c : cases)
    {
        systemeTab t;
        t.Add(systeme(0, 0, 0, 0, 5e20f, 1e3f)); // far away: stays
        t.Add(systeme(1e9f, 0, 0, 0, c.mass0, 1e6f));
        t.Add(systeme(1e9f + 1e6f, 0, 0, 0, c.mass1, 1e6f));
        t.Add(systeme(-1e9f, 0, 0, 0, 1e20f, 1e3f));
        t.SetName(1, c.name0);
        t.SetName(2, c.name1);
        t.SetName(3, "Last");
        const MergeReport report = MergeTouching(t);
        ASSERT_EQ(report.merges.size(), 1u) << c.what;
        ASSERT_EQ(t.GetCount(), 3u);
        EXPECT_EQ(NamesOf(t), (std::vector<std::string>{"", c.kept, "Last"})) << c.what;
    }
}

TEST(BodyNames, FollowSessionChangesAndUndo)
{
    univers start = testsupport::StartingUniverse();
    start.GetBodies().SetName(1, "One");
    start.GetBodies().SetName(2, "Two");
    Session s(start);

    // Properties without a name keeps it; the inspector's edit renames.
    s.Apply(Change::SetBody(1, s.GetUniverse().GetSystem(1)));
    EXPECT_EQ(s.GetUniverse().GetBodies().GetName(1), "One");
    EXPECT_FALSE(s.GetUndoStack().CanUndo()) << "nothing changed, no entry";
    s.Apply(Change::EditBody(2, s.GetUniverse().GetSystem(2), "Deux"));
    EXPECT_EQ(s.GetUndoStack().UndoLabel(), "Edit Object 2");
    EXPECT_EQ(s.GetUniverse().GetBodies().GetName(2), "Deux");

    s.Apply(Change::RemoveBodies({1}));
    EXPECT_EQ(s.GetUniverse().GetBodies().GetName(1), "Deux");
    s.Apply(Change::AddBody(systeme(), "Added"));
    EXPECT_EQ(s.GetUniverse().GetBodies().GetName(5), "Added");

    s.Undo();
    s.Undo();
    EXPECT_EQ(s.GetUniverse().GetBodies().GetName(1), "One");
    s.Undo();
    EXPECT_EQ(s.GetUniverse().GetBodies().GetName(2), "Two");
    s.Redo();
    EXPECT_EQ(s.GetUniverse().GetBodies().GetName(2), "Deux");
}
