/*
 * Checks that bodies survive the trip to the save-file text and back, first on strings in memory,
 * then under both decimal separators, then on real files in a temporary folder. The helpers give
 * the same body in two forms, as file text and as an object, so a test can damage the text with
 * one edit and state which bodies must remain. Expected bodies are compared bit for bit; since the
 * text holds seven significant digits, tests that start from random bodies compare with the parsed
 * text rather than with the originals. The file tests go through the load and save calls of the
 * universe or through SaveFile, and also look at modes, links, leftover files and log messages.
 * Locale, umask, current folder and log target belong to the whole process, so a test that changes
 * one puts it back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <wx/file.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "support/fileSupport.h"
#include "support/localeSupport.h"
#include "support/modelSupport.h"
#include "univers.h"
#include "universeFile.h"

using testsupport::FirstDifference;
namespace fs = std::filesystem;

using testsupport::Bodies;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace
{
// A body as a file describes it; the doubles are narrowed as the reader does.
systeme Body(double x, double y, double vx, double vy, double mass, double radius, int r = 0,
             int g = 0, int b = 0)
{
    // The casts round each double to the nearest float, so an expected value such as 5.98e24 can
    // be compared bit for bit with the float read from text.
    systeme s(static_cast<float>(x), static_cast<float>(y), static_cast<float>(vx),
              static_cast<float>(vy), static_cast<float>(mass), static_cast<float>(radius));
    s.SetRGB(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
             static_cast<unsigned char>(b));
    return s;
}

systemeTab Table(const std::vector<systeme>& bodies)
{
    systemeTab t;
    for (const systeme& b : bodies)
        t.Add(b);
    return t;
}

// Empty when got holds exactly expected, bit for bit; else what differs.
std::string TableDifference(const systemeTab& got, const systemeTab& expected)
{
    // The counts are settled first because the loop indexes both tables by the expected count; a
    // shorter table would otherwise be read past its end.
    if (got.GetCount() != expected.GetCount())
        return "count " + std::to_string(got.GetCount()) + " instead of " +
               std::to_string(expected.GetCount());
    for (std::size_t i = 0; i < expected.GetCount(); ++i)
    {
        const std::string d = FirstDifference(got[i], expected[i]);
        if (!d.empty())
            return "body " + std::to_string(i) + " " + d;
    }
    return {};
}

// Takes the expected bodies as a list, so that a test can write them in braces at the call; an
// empty list expects an empty table.
std::string TableDifference(const systemeTab& got, const std::vector<systeme>& expected)
{
    return TableDifference(got, Table(expected));
}

// Replaces the first match only and returns the changed copy. Text without a match comes back
// unchanged but records a test failure, so a case whose edit no longer fits Block cannot pass by
// testing the undamaged text. The first match matters where a pattern could occur twice: "X = 3"
// finds the X line of a block because its VX line holds 5.
std::string Edit(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << "test text lacks \"" << from << "\"";
    else
        text.replace(at, from.size(), to);
    return text;
}

// Three comment lines and an empty one. The third line contains the word Object, which elsewhere
// begins a block, so reading this header also tests that comment lines begin none.
const std::string kHeader0 = "// Pelastrum save file\n"
                             "// Saved under Macintosh operating system\n"
                             "// There are 0 Objects in this Universe\n\n";
// Built from kHeader0, which has to stay above it: globals in one source file are initialised in
// the order they are defined.
const std::string kHeader1 = Edit(kHeader0, "are 0", "are 1");

// The earth-like body of the file format's own example, and its block.
const systeme kEarth = Body(0, 0, 0, 0, 5.98e24, 6378000, 0, 0, 255);
// A block is the Object line, nine value lines in this fixed order, and an empty line. The numbers
// have one digit before the separator and six after it, so seven significant digits.
const std::string kEarthBlock = "Object 0\n"
                                "Mass = 5.980000e+24 kg\n"
                                "Radius = 6.378000e+06 m\n"
                                "X = 0.000000e+00 m\n"
                                "Y = 0.000000e+00 m\n"
                                "VX = 0.000000e+00 m/s\n"
                                "VY = 0.000000e+00 m/s\n"
                                "R = 0\n"
                                "G = 0\n"
                                "B = 255\n\n";

// A well-formed block told apart by its mass (kg); the rest is radius 2 m,
// position (3, 4) m, velocity (5, 6) m/s, colour (7, 8, 9).
std::string Block(int mass, int number = 0)
{
    // The values are written shorter than the writer does, "2 m" instead of "2.000000e+00 m", so
    // the reader is also tested on numbers in another form. The number after Object may repeat, as
    // it does not decide where a body lands in the table.
    return "Object " + std::to_string(number) + "\nMass = " + std::to_string(mass) +
           " kg\nRadius = 2 m\nX = 3 m\nY = 4 m\nVX = 5 m/s\nVY = 6 m/s\nR = 7\nG = 8\nB = 9\n\n";
}

// The body that Block(mass) must load as. The constants here and in Block belong together:
// changing one side alone makes the reader tests fail. The mass is a double so that it can also be
// 0 for the case that reads ".0".
systeme BlockBody(double mass)
{
    return Body(3, 4, 5, 6, mass, 2, 7, 8, 9);
}

// Swaps each '\n' for the given line end, which may be longer than one character, so the text can
// grow.
std::string WithLineEnds(const std::string& text, const std::string& end)
{
    std::string out;
    for (char c : text)
        if (c == '\n')
            out += end;
        else
            out += c;
    return out;
}

// Counts the messages that reach the toolkit's log while it lives.
class LogCounter : public wxLog
{
public:
    // SetActiveTarget returns the target that was active before, and the destructor puts that one
    // back. Counters that overlap must therefore end in the reverse order of their creation, which
    // block scope gives; otherwise the log would keep pointing at a counter that no longer exists.
    LogCounter() : previous(wxLog::SetActiveTarget(this)) {}
    ~LogCounter() override { wxLog::SetActiveTarget(previous); }
    int count = 0;

protected:
    // Counts a message of whatever level and passes nothing on, so messages provoked by a test do
    // not appear in its output.
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }

private:
    wxLog* previous;
};
} // namespace

// ---------------------------------------------------------------- writing

TEST(UniverseFileWrite, WritesTheExactBytes)
{
    EXPECT_EQ(universefile::Format(systemeTab()), kHeader0)
        << "an empty universe is the header alone";

    // Signs, small exponents, the seventh digit and colours on a second body.
    const systeme moon = Body(-3100, 1.5e-3, 1.6675013, -0.0, 7.35e22, 1.738e6, 255, 128, 1);
    // 1.6675013 has eight digits and prints as 1.667501, so the last one is lost. The minus of
    // -0.0 survives the cast to float and the printing. The expected header differs from kHeader1
    // only in its count.
    EXPECT_EQ(universefile::Format(Table({kEarth, moon})), Edit(kHeader1, "are 1", "are 2") +
                                                               kEarthBlock +
                                                               "Object 1\n"
                                                               "Mass = 7.350000e+22 kg\n"
                                                               "Radius = 1.738000e+06 m\n"
                                                               "X = -3.100000e+03 m\n"
                                                               "Y = 1.500000e-03 m\n"
                                                               "VX = 1.667501e+00 m/s\n"
                                                               "VY = -0.000000e+00 m/s\n"
                                                               "R = 255\n"
                                                               "G = 128\n"
                                                               "B = 1\n\n");
}

// Write hands its text to the callback piece by piece, and the callback answers whether to go on.
// With refuse = 4 the three header pieces are accepted and the fourth, the first Object line, is
// refused: Write must return false and offered must stay at 4.
TEST(UniverseFileWrite, StopsAtTheFirstRefusedPiece)
{
    const systemeTab two = Table({kEarth, kEarth});
    const int pieces = 3 + 3 * 2; // header lines, then Object / numbers / colours per body
    for (int refuse = 1; refuse <= pieces; ++refuse)
    {
        int offered = 0;
        const bool ok =
            universefile::Write(two, [&](const std::string&) { return ++offered != refuse; });
        EXPECT_FALSE(ok) << "piece " << refuse;
        EXPECT_EQ(offered, refuse) << "nothing may be offered after a refused piece";
    }
    int offered = 0;
    // Here the callback accepts everything. The loop above would also pass if Write offered more
    // than nine pieces; the count after this call rules that out.
    EXPECT_TRUE(universefile::Write(two, [&](const std::string&) { return ++offered > 0; }));
    EXPECT_EQ(offered, pieces);
}

TEST(UniverseFileWrite, RoundTripKeepsSevenSignificantDigits)
{
    univers u = testsupport::RandomCloud(25, 7);
    u.UpdateTime(600); // old velocities now differ from the velocities
    const systemeTab saved = Bodies(u);
    const std::string text = universefile::Format(saved);
    const universefile::Parsed back = universefile::Parse(text);
    // The loop below indexes both tables by the saved count, so a mismatch has to end the test
    // here.
    ASSERT_EQ(back.bodies.GetCount(), saved.GetCount());
    EXPECT_EQ(back.droppedBlocks, 0);
    for (std::size_t i = 0; i < saved.GetCount(); ++i)
    {
        const systeme& a = saved[i];
        const systeme& b = back.bodies[i];
        const float pairs[][2] = {{a.GetX(), b.GetX()},       {a.GetY(), b.GetY()},
                                  {a.GetVx(), b.GetVx()},     {a.GetVy(), b.GetVy()},
                                  {a.GetMass(), b.GetMass()}, {a.GetRadius(), b.GetRadius()}};
        // Rounding to seven digits moves a value by at most 5e-7 of itself, and rounding the text
        // to a float adds about 6e-8, which stays under 6e-7. For 1.6675013 read back as 1.667501
        // the change is about 3e-7 and the allowance about 1e-6. The comparison includes equality
        // because for a zero both sides are 0.
        for (const auto& p : pairs)
            EXPECT_LE(std::fabs(p[0] - p[1]), 6e-7f * std::fabs(p[0])) << "body " << i;
        // Both values come from the body that was read: its old velocity has to equal its
        // velocity, while the old velocity it had before saving is gone.
        EXPECT_EQ(b.GetOVx(), b.GetVx()) << "old velocities are not stored";
        EXPECT_EQ(b.GetOVy(), b.GetVy());
        EXPECT_EQ(b.GetRed(), a.GetRed());
    }
    // Seven digits read back print as the same seven digits.
    EXPECT_EQ(universefile::Format(back.bodies), text);

    const universefile::Parsed one =
        universefile::Parse(universefile::Format(Table({Body(0, 0, 1.6675013, 0, 1, 1)})));
    ASSERT_EQ(one.bodies.GetCount(), 1u);
    // Compares the bit patterns, so the result must be the very float nearest to 1.667501. A
    // tolerance would also accept the original 1.6675013, which is only a few floats away.
    EXPECT_EQ(testsupport::Bits(one.bodies[0].GetVx()), testsupport::Bits(1.667501f));
}

// ---------------------------------------------------------------- reading

TEST(UniverseFileRead, Cases)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<systeme> bodies;
        // Counts blocks that were begun and given up, which can be fewer than the bodies lost. In
        // "short by two", seven value lines and the empty line make eight, so the ninth line taken
        // is the next block's Object line. That block then has no start left and is skipped
        // uncounted: two bodies are missing, but the count is 1.
        int dropped;
    };
    const std::string earth = kHeader1 + kEarthBlock;
    const std::string longLine(200000, '=');
    // Some results worked out: 300 is 256 + 44, so the colour becomes 44. In "Mass=1.0 kg" the
    // character after = is passed over whatever it is, which here swallows the 1 and leaves ".0".
    // With two spaces before kg, one stays behind the 1, and the number no longer converts as a
    // whole. The text with a NUL is built with an explicit length of 6, since a plain literal
    // would end at the NUL and leave the case without it.
    const Case cases[] = {
        {"empty input", "", {}, 0},
        {"header alone: its Object line is a comment", kHeader0, {}, 0},
        {"header line 3 does not start a block", earth, {kEarth}, 0},
        {"comma separators", Edit(Edit(earth, "5.98", "5,98"), "6.378", "6,378"), {kEarth}, 0},
        {"CR LF line ends", WithLineEnds(earth, "\r\n"), {kEarth}, 0},
        {"CR line ends", WithLineEnds(earth, "\r"), {kEarth}, 0},
        {"last line without a line end", Edit(earth, "B = 255\n\n", "B = 255"), {kEarth}, 0},
        {"blocks numbered 5 and 9 load as 0 and 1",
         Block(1, 5) + Block(2, 9),
         {BlockBody(1), BlockBody(2)},
         0},
        {"colour keeps its low 8 bits",
         Edit(Block(1), "R = 7", "R = 300"),
         {Body(3, 4, 5, 6, 1, 2, 44, 8, 9)},
         0},
        {"spaces after = are skipped",
         Edit(Block(1), "Mass = 1", "Mass =    1"),
         {BlockBody(1)},
         0},
        {"Mass=1.0 kg reads .0", Edit(Block(1), "Mass = 1 kg", "Mass=1.0 kg"), {BlockBody(0)}, 0},
        {"no unit: the number runs to the line's end",
         Edit(Block(1), "X = 3 m", "X = 3"),
         {BlockBody(1)},
         0},
        {"largest float",
         Edit(Block(1), "X = 3 m", "X = 3.4028235e38 m"),
         {Body(FLT_MAX, 4, 5, 6, 1, 2, 7, 8, 9)},
         0},
        {"a value line of any length",
         Edit(Block(1), "Mass = ", "Mass = " + std::string(100000, ' ')),
         {BlockBody(1)},
         0},
        {"lines of any length and bytes that are not text around blocks",
         longLine + "\n\xff\xfe\x80\x01\n\x80// Object\xff\n" + Block(1),
         {BlockBody(1)},
         0},

        // Dropped blocks: a value that does not convert as a whole.
        {"space after a colour",
         Block(1) + Edit(Block(2), "B = 9", "B = 9 ") + Block(3),
         {BlockBody(1), BlockBody(3)},
         1},
        {"space before the unit", Edit(Block(1), "Mass = 1 kg", "Mass = 1  kg"), {}, 1},
        {"missing unit leaves it in the number", Edit(Block(1), "VX = 5 m/s", "VX = 5 m"), {}, 1},
        {"no = in the line", Edit(Block(1), "Mass = 1", "Mass 1"), {}, 1},
        {"nothing after =", Edit(Block(1), "G = 8", "G ="), {}, 1},
        {"only a space after =", Edit(Block(1), "G = 8", "G = "), {}, 1},
        {"colours are base 10", Edit(Block(1), "G = 8", "G = 0x8"), {}, 1},
        {"a NUL ends no value early", Edit(Block(1), "Y = 4", std::string("Y = 4\0", 6)), {}, 1},

        // Dropped blocks: short blocks and a file that ends inside one.
        {"file ends inside the last block",
         Block(1) + Edit(Block(2), "B = 9\n\n", ""),
         {BlockBody(1)},
         1},
        {"file ends right after Object", Block(1) + "Object 1", {BlockBody(1)}, 1},
        {"short by one: the empty line is its ninth",
         Edit(Block(1), "G = 8\n", "") + Block(2),
         {BlockBody(2)},
         1},
        {"short by two: the next block is lost with it",
         Edit(Block(1), "R = 7\nG = 8\n", "") + Block(2) + Block(3),
         {BlockBody(3)},
         1},
    };
    // The name goes into the trace because the cases share the same checks; without it a failure
    // would not tell which text was read.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const universefile::Parsed got = universefile::Parse(c.text);
        EXPECT_EQ(TableDifference(got.bodies, c.bodies), "");
        EXPECT_EQ(got.droppedBlocks, c.dropped);
    }
}

TEST(UniverseFileRead, NonFiniteValueDropsOnlyItsBlock)
{
    // The largest float is about 3.4028235e38. 1e39 and -1e300 lie far beyond it, while
    // 3.40282357e38 lies just past the point where rounding goes up to infinity; 3.4028235e38 in
    // the cases above still rounds to the largest float. One entry for each of the six float
    // fields shows that none is left unchecked.
    const char* const badLines[][2] = {
        {"Mass = 1 kg", "Mass = 1e39 kg"}, {"Radius = 2 m", "Radius = inf m"},
        {"X = 3 m", "X = nan m"},          {"Y = 4 m", "Y = 3.40282357e38 m"},
        {"VX = 5 m/s", "VX = -1e300 m/s"}, {"VY = 6 m/s", "VY = -inf m/s"},
    };
    for (const auto& bad : badLines)
    {
        SCOPED_TRACE(bad[1]);
        // The damaged block stands between two good ones, so the test sees both a body already
        // read and one that is still to come.
        const universefile::Parsed got =
            universefile::Parse(Block(2) + Edit(Block(1), bad[0], bad[1]) + Block(3));
        EXPECT_EQ(TableDifference(got.bodies, {BlockBody(2), BlockBody(3)}), "");
        EXPECT_EQ(got.droppedBlocks, 1);
    }
}

// Cutting a file anywhere never reads past the cut and never disturbs the
// blocks before it (ASan checks the first half).
TEST(UniverseFileRead, EveryPrefixOfAFileReadsSafely)
{
    const std::string text = universefile::Format(Bodies(testsupport::RandomCloud(3, 11)));
    // The expected bodies come from parsing the whole text, because printing has already rounded
    // the random ones and a comparison by bits with those would fail.
    const systemeTab saved = universefile::Parse(text).bodies;
    std::size_t lastCount = 0;
    // The bound is inclusive: the last round reads the whole text, which is what the count check
    // after the loop relies on.
    for (std::size_t n = 0; n <= text.size(); ++n)
    {
        const universefile::Parsed got = universefile::Parse(std::string_view(text).substr(0, n));
        // A longer prefix may not lose a body that a shorter one gave. A body can appear before
        // its block is complete: "B = 255" cut after its first digit is still a whole number, 2,
        // so the body counts but its blue is wrong.
        ASSERT_GE(got.bodies.GetCount(), lastCount) << "prefix " << n;
        // Only the block that contains the cut can be incomplete, so one drop is the most a prefix
        // can cause.
        ASSERT_LE(got.droppedBlocks, 1) << "prefix " << n;
        // The last body may have a cut blue channel; all before it are whole.
        for (std::size_t i = 0; i + 1 < got.bodies.GetCount(); ++i)
            ASSERT_EQ(FirstDifference(got.bodies[i], saved[i]), "") << "prefix " << n;
        lastCount = got.bodies.GetCount();
    }
    EXPECT_EQ(lastCount, saved.GetCount());
}

// Any single bad byte inside the middle block costs at most that block.
TEST(UniverseFileRead, ABadByteInOneBlockSparesItsNeighbours)
{
    const std::string text = universefile::Format(Bodies(testsupport::RandomCloud(3, 5)));
    const systemeTab saved = universefile::Parse(text).bodies;
    // The search cannot stop in the header, where the word is "Objects" and no space and number
    // follow it. The range from here up to "Object 2" takes in the middle block's first line and
    // its empty last line.
    const std::size_t from = text.find("Object 1");
    const std::size_t to = text.find("Object 2");
    ASSERT_NE(to, std::string::npos);
    const char bytes[] = {'\0', '\n', '\r', '=', ',', '.', '/', ' ', 'm', '\x80', '\xff'};
    for (std::size_t at = from; at < to; ++at)
        for (char byte : bytes)
        {
            std::string bad = text;
            // Overwrites one byte and keeps the length. A '\n' splits a line in two and one
            // written over a line end joins nothing, while another byte over a line end joins two
            // lines, so the reader is also tested on blocks with a line too many or too few.
            bad[at] = byte;
            const universefile::Parsed got = universefile::Parse(bad);
            const std::size_t count = got.bodies.GetCount();
            // Both counts are right: a comma in place of the point still reads and leaves three
            // bodies, while an '=' inside a number drops the block and leaves two. The middle body
            // is not compared, since its value may have changed.
            ASSERT_TRUE(count == 2 || count == 3) << "byte " << int(byte) << " at " << at;
            ASSERT_EQ(FirstDifference(got.bodies[0], saved[0]), "")
                << "byte " << int(byte) << " at " << at;
            // The last body is found from the end because its index is 1 or 2, depending on
            // whether the middle block was dropped.
            ASSERT_EQ(FirstDifference(got.bodies[count - 1], saved[2]), "")
                << "byte " << int(byte) << " at " << at;
        }
}

// ---------------------------------------------------------------- locales

// Runs under the C locale ('.') and under German (','). Under CI
// (PELASTRUM_REQUIRE_LOCALE set) a missing German locale fails the test.
class NumericLocale : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The parameter is false for the point and true for the comma; only the comma case
        // switches the locale.
        if (Comma())
            german.Start();
    }
    // Called for both parameters, so also when Start was not called. Googletest runs TearDown even
    // after a failed ASSERT in the test, which a call at the end of the test body would miss.
    void TearDown() override { german.Stop(); }

    bool Comma() const { return GetParam(); }

    testsupport::GermanLocale german;
};

TEST_P(NumericLocale, WritesTheLocaleSeparator)
{
    // Changes a copy, because the shared constant is used by the other tests. The points in the
    // block are all decimal separators, so replacing them all is enough.
    std::string block = kEarthBlock;
    if (Comma())
        std::replace(block.begin(), block.end(), '.', ',');
    EXPECT_EQ(universefile::Format(Table({kEarth})), kHeader1 + block);
}

TEST_P(NumericLocale, ReadsBothSeparators)
{
    // The answer must follow the locale in force: true under the point, false under the comma.
    EXPECT_EQ(universefile::CheckPointAsNumericSeparator(), !Comma());
    const std::string point = kHeader1 + kEarthBlock;
    std::string comma = point;
    // The header contains no point, so replacing over the whole text touches nothing but numbers.
    std::replace(comma.begin(), comma.end(), '.', ',');
    for (const std::string& text : {point, comma})
    {
        const universefile::Parsed got = universefile::Parse(text);
        EXPECT_EQ(TableDifference(got.bodies, {kEarth}), "") << text;
        EXPECT_EQ(got.droppedBlocks, 0);
    }
    // Mass=1.0 kg reads .0 (or ,0) under either locale: a mass of 0.
    const universefile::Parsed zero =
        universefile::Parse(Edit(Block(1), "Mass = 1 kg", "Mass=1.0 kg"));
    EXPECT_EQ(TableDifference(zero.bodies, {BlockBody(0)}), "");
}

TEST_P(NumericLocale, FileWrittenHereReadsTheSameUnderEitherSeparator)
{
    const systemeTab saved = Bodies(testsupport::RandomCloud(10, 3));
    const std::string here = universefile::Format(saved);
    std::string other = here;
    if (Comma())
        std::replace(other.begin(), other.end(), ',', '.');
    else
        std::replace(other.begin(), other.end(), '.', ',');
    // Makes sure the replacement changed something. If the writer had used the other separator,
    // both texts would be the same and the comparison below would prove nothing.
    ASSERT_NE(here, other);
    // The two results are compared with each other and not with the saved bodies, whose digits
    // beyond the seventh are lost in the text. Only the counts are checked against the saved
    // table.
    const universefile::Parsed a = universefile::Parse(here);
    const universefile::Parsed b = universefile::Parse(other);
    ASSERT_EQ(a.bodies.GetCount(), saved.GetCount());
    ASSERT_EQ(b.bodies.GetCount(), saved.GetCount());
    for (std::size_t i = 0; i < saved.GetCount(); ++i)
        EXPECT_EQ(FirstDifference(a.bodies[i], b.bodies[i]), "") << "body " << i;
}

INSTANTIATE_TEST_SUITE_P(Separators, NumericLocale, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& separator) {
                             // Gives the two runs readable names ending in Point and Comma;
                             // googletest requires such names to be unique and accepts only
                             // letters, digits and underscores.
                             return separator.param ? "Comma" : "Point";
                         });

// ---------------------------------------------------------------- files

class UniverseFiles : public ::testing::Test
{
protected:
    wxString Path(const fs::path& p) const { return wxString(p.string()); }

    // Names in the test folder: a save leaves no temporary file behind.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // A directory iterator gives names in no fixed order. Sorting lets a test compare with a
        // fixed list, which must then be written in sorted order too.
        std::sort(names.begin(), names.end());
        return names;
    }

    static unsigned Mode(const fs::path& p)
    {
        // stat follows a symbolic link and reports on the file behind it. The mask keeps the
        // permission bits and drops the file type; a failed call gives 0, which matches none of
        // the modes the tests expect.
        struct stat st;
        return ::stat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
    }

    // Must stay above dir, which is initialised from it: members are set up in the order of their
    // declaration. Each test gets its own fixture object and so its own folder.
    testsupport::TempFolder folder;
    const fs::path dir = folder.path;
};

TEST_F(UniverseFiles, SaveThenLoadReplacesBodiesAndResetsTime)
{
    const univers source = testsupport::RandomCloud(5, 9);
    const fs::path file = dir / "u.plm";
    // Fixes the mask so that the mode is known in advance: 0666 without the bits of 027 is 0640.
    // The old mask is put back before the ASSERT, which could leave the test with the process
    // still changed.
    const mode_t oldMask = ::umask(027);
    const UniverseFileResult saved = source.SaveUniverse(Path(file));
    ::umask(oldMask);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(saved.bodies, 5);
    EXPECT_EQ(saved.error, "");
    EXPECT_EQ(ReadBytes(file), universefile::Format(Bodies(source)));
    EXPECT_EQ(Mode(file), 0640u) << "a new file gets 0666 less the umask";
    EXPECT_EQ(Entries(), std::vector<std::string>{"u.plm"});

    // Starts with another number of bodies and a time other than 0, so a load that kept either of
    // them would be noticed.
    univers target = testsupport::RandomCloud(2, 1);
    target.SetAbsoluteTime(500);
    const UniverseFileResult loaded = target.LoadUniverse(Path(file));
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(loaded.bodies, 5);
    EXPECT_EQ(loaded.droppedBlocks, 0);
    EXPECT_EQ(target.GetAbsoluteTime(), 0.0f);
    // Compared with the parsed file and not with the source, whose values have more digits than
    // the file keeps.
    EXPECT_EQ(TableDifference(Bodies(target), universefile::Parse(ReadBytes(file)).bodies), "");

    // Dropped blocks are counted, and a header-only file empties the universe.
    WriteBytes(file, Block(1) + Edit(Block(2), "R = 7", "R = x"));
    // A load with a dropped block still succeeds as long as one body reads. It leaves one body in
    // the universe, so the header-only load that follows has something to remove.
    const UniverseFileResult partly = target.LoadUniverse(Path(file));
    EXPECT_TRUE(partly.ok);
    EXPECT_EQ(partly.bodies, 1);
    EXPECT_EQ(partly.droppedBlocks, 1);
    WriteBytes(file, kHeader0);
    EXPECT_TRUE(target.LoadUniverse(Path(file)).ok);
    EXPECT_EQ(target.GetSystemNumber(), 0);
}

TEST_F(UniverseFiles, SavingOverAFileKeepsItsMode)
{
    const fs::path file = dir / "old.plm";
    WriteBytes(file, "earlier");
    // Under the common umask 022 a new file would get 0644, so 0604 shows that the mode was taken
    // over from the earlier file. chmod is used because it is not reduced by the umask.
    ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
    const UniverseFileResult saved = univers().SaveUniverse(Path(file));
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(ReadBytes(file), kHeader0);
    EXPECT_EQ(Mode(file), 0604u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.plm"});
}

TEST_F(UniverseFiles, SavingThroughASymbolicLinkWritesTheFileItNames)
{
    // The link stays a link and the file it leads to gets the new content,
    // whether the link is absolute or relative to a folder of its own.
    fs::create_directory(dir / "real");
    fs::create_directory(dir / "links");
    const fs::path file = dir / "real" / "u.plm";
    struct Case
    {
        const char* name;
        fs::path link;
        // The path as stored in the link. A relative one counts from the link's own folder: from
        // links, "../real/u.plm" leads to real/u.plm. Resolved from the current folder it would
        // name another place.
        fs::path leadsTo;
    };
    const Case cases[] = {
        {"absolute", dir / "links" / "abs.plm", file},
        {"relative", dir / "links" / "rel.plm", fs::path("..") / "real" / "u.plm"},
    };
    for (const Case& c : cases)
    {
        // Both rounds save the same bodies, so without this reset the second one could pass on the
        // bytes the first one left.
        WriteBytes(file, "earlier");
        fs::create_symlink(c.leadsTo, c.link);
        const univers source = testsupport::RandomCloud(3, 4);
        const UniverseFileResult saved = source.SaveUniverse(Path(c.link));
        ASSERT_TRUE(saved.ok) << c.name << ": " << saved.error;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.name;
        EXPECT_EQ(fs::read_symlink(c.link), c.leadsTo) << c.name;
        EXPECT_EQ(ReadBytes(file), universefile::Format(Bodies(source))) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 1)
            << c.name << ": no temporary file left beside the file";
    }
}

TEST_F(UniverseFiles, UnreadableFileLeavesTheUniverseAsItWas)
{
    fs::create_directory(dir / "folder");
    struct Case
    {
        const char* name;
        fs::path path;
        int errorCode;
    };
    const Case cases[] = {
        {"missing file", dir / "missing.plm", ENOENT},
        {"a folder", dir / "folder", EISDIR},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        univers u = testsupport::RandomCloud(4, 2);
        u.SetAbsoluteTime(77);
        const univers before = u;
        // Installed just before the load and removed at the end of the round, so the count covers
        // this load and its checks only.
        LogCounter log;
        const UniverseFileResult r = u.LoadUniverse(Path(c.path));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.bodies, 0);
        // The expected text is built from the error code by the same toolkit function, so the
        // check does not depend on the system's wording or language.
        EXPECT_EQ(r.error, wxSysErrorMsgStr(c.errorCode));
        EXPECT_EQ(FirstDifference(u, before), "");
        EXPECT_EQ(log.count, 0) << "the toolkit's own messages are suppressed";
    }
    // The log counter does see what the toolkit reports without suppression.
    LogCounter log;
    wxFile probe;
    EXPECT_FALSE(probe.Open(Path(dir / "missing.plm")));
    EXPECT_GT(log.count, 0);
}

// A file is loaded when it starts with the save file's first line or holds
// a block that reads; one that holds no universe, or only unreadable blocks,
// leaves the universe exactly as it was.
TEST_F(UniverseFiles, FilesWithoutAUniverseAreRefused)
{
    using Refusal = UniverseFileResult::Refusal;
    // The noise comes from a fixed starting state, so the bytes are the same on each run. The
    // unsigned arithmetic wraps by definition. The top byte of the state is used because the low
    // bits of such a generator repeat after few steps.
    std::string noise(2000, '\0');
    unsigned state = 14;
    for (char& c : noise)
    {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    // A line with the word Object could begin a block and lead to another refusal than the case
    // expects, so a change to the generator or its start has to pass here first.
    ASSERT_EQ(noise.find("Object"), std::string::npos);
    const std::string badBlock = Edit(Block(2), "R = 7", "R = x");
    const std::string notUniverse = "It is not a Pelastrum universe file.";
    struct Case
    {
        const char* name;
        std::string text;
        Refusal refusal;
        int bodies; // when loaded
        std::string error;
    };
    // What sets the two refusals apart: a damaged block counts as an object when the file has the
    // header's first line, when its own line reads "Object N", or when its mass reads. Then the
    // refusal is NothingReadable, and the message gives the number of dropped blocks, 2 for two
    // bad blocks. Prose that merely mentions objects meets none of these and is NotAUniverse. The
    // first line must stand at the very start and end without extra characters.
    const Case cases[] = {
        {"text", "hello world\n", Refusal::NotAUniverse, 0, notUniverse},
        {"random bytes", noise, Refusal::NotAUniverse, 0, notUniverse},
        {"no bytes", "", Refusal::NotAUniverse, 0, notUniverse},
        {"first line with a space after it", Edit(kHeader0, "file\n", "file \n"),
         Refusal::NotAUniverse, 0, notUniverse},
        {"the header's first line second", "\n" + kHeader0, Refusal::NotAUniverse, 0, notUniverse},
        {"every block dropped", kHeader1 + badBlock + badBlock, Refusal::NothingReadable, 0,
         "None of the 2 object(s) in this file could be read; the universe is unchanged."},
        {"a cut-short block alone", "Object 0\nMass = 1 kg\n", Refusal::NothingReadable, 0,
         "None of the 1 object(s) in this file could be read; the universe is unchanged."},
        {"header and no objects: empty universe", kHeader0, Refusal::None, 0, ""},
        {"header with CR LF", WithLineEnds(kHeader0, "\r\n"), Refusal::None, 0, ""},
        {"first line alone, no end", "// Pelastrum save file", Refusal::None, 0, ""},
        {"no header, one block that reads", badBlock + Block(3), Refusal::None, 1, ""},
        // A text that mentions the word: every mention starts a block, none a body's.
        {"prose about objects",
         "# Notes\nEvery Object has a mass.\nObjects attract.\n\nAn Object\nmoves = fast\n",
         Refusal::NotAUniverse, 0, notUniverse},
        {"no header, a damaged block begun \"Object N\"", " Object 7 \nMass = x kg\n",
         Refusal::NothingReadable, 0,
         "None of the 1 object(s) in this file could be read; the universe is unchanged."},
        {"no header, a block whose mass reads under another first line",
         Edit(badBlock, "Object 0", "Objects, #0"), Refusal::NothingReadable, 0,
         "None of the 1 object(s) in this file could be read; the universe is unchanged."},
    };
    const fs::path file = dir / "x.plm";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The verdict is tested on the text alone and again through a file below, so a difference
        // between the two shows that the fault lies in the file handling.
        EXPECT_EQ(universefile::RefusalOf(universefile::Parse(c.text)), c.refusal);
        WriteBytes(file, c.text);
        univers u = testsupport::RandomCloud(4, 2);
        u.SetAbsoluteTime(77);
        const univers before = u;
        const UniverseFileResult r = u.LoadUniverse(Path(file));
        EXPECT_EQ(r.ok, c.refusal == Refusal::None);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(r.error, c.error);
        if (r.ok)
        {
            EXPECT_EQ(u.GetSystemNumber(), c.bodies);
            EXPECT_EQ(u.GetAbsoluteTime(), 0.0f);
        }
        else
        {
            EXPECT_EQ(FirstDifference(u, before), "");
        }
    }
}

TEST_F(UniverseFiles, FailedSaveLeavesTheEarlierFileWhole)
{
    const systemeTab two = Table({kEarth, BlockBody(1)});
    const std::string earlier = "earlier contents\n";

    // No folder to write into: its path names a regular file.
    const fs::path plain = dir / "plain";
    WriteBytes(plain, earlier);
    {
        // The inner block ends the counter before the next part of the test.
        LogCounter log;
        const UniverseFileResult r = univers().SaveUniverse(Path(plain / "u.plm"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, wxSysErrorMsgStr(ENOTDIR));
        EXPECT_EQ(log.count, 0);
    }
    // The target is a folder.
    fs::create_directory(dir / "folder");
    {
        const UniverseFileResult r = universefile::SaveFile(two, Path(dir / "folder"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, wxSysErrorMsgStr(EISDIR));
        EXPECT_TRUE(fs::is_directory(dir / "folder"));
    }
    EXPECT_EQ(ReadBytes(plain), earlier);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "plain"}));

    // A write that fails part-way, at each piece in turn.
    const fs::path file = dir / "u.plm";
    WriteBytes(file, earlier);
    // Two bodies make nine pieces, three for the header and three for each body, so the loop fails
    // at the first, at the last and at each one between.
    for (int failAt = 1; failAt <= 9; ++failAt)
    {
        SCOPED_TRACE(failAt);
        int piece = 0;
        LogCounter log;
        // The third argument stands between the writer and the file: it gets a piece and the sink
        // that really writes it. With failAt = 4 three pieces are written, then the && stops
        // before toFile and returns false. The save must then give up, remove what it wrote and
        // leave the earlier file as it was.
        const UniverseFileResult r = universefile::SaveFile(
            two, Path(file), [&](const std::string& bytes, const universefile::Sink& toFile) {
                return ++piece != failAt && toFile(bytes);
            });
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error, "");
        EXPECT_EQ(ReadBytes(file), earlier);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "plain", "u.plm"}));
        EXPECT_EQ(log.count, 0);
    }
    // The same path with every piece let through does replace the file.
    const UniverseFileResult r = universefile::SaveFile(
        two, Path(file),
        [](const std::string& bytes, const universefile::Sink& toFile) { return toFile(bytes); });
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.bodies, 2);
    EXPECT_EQ(ReadBytes(file), universefile::Format(two));
}

// The save goes through a temporary file beside the target: that file must
// find room in the same folder whatever the target's name, including a bare
// name (the current folder) and the longest name the file system allows.
TEST_F(UniverseFiles, SavesUnderAnyNameTheFolderTakes)
{
    const systemeTab two = Table({kEarth, BlockBody(1)});
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    // A name without a folder is looked up in the current folder, so the test moves there for this
    // one call. It moves back before the ASSERT, since a failure would otherwise leave later tests
    // in a folder that belongs to this one.
    const UniverseFileResult bare = universefile::SaveFile(two, "bare.plm");
    fs::current_path(cwd);
    ASSERT_TRUE(bare.ok) << bare.error;
    EXPECT_EQ(ReadBytes(dir / "bare.plm"), universefile::Format(two));

    // A temporary name made by adding to the target's name would be longer than 255 characters
    // here and could not be created.
    const std::string longest(255, 'n'); // NAME_MAX on the usual file systems
    const UniverseFileResult named = universefile::SaveFile(two, Path(dir / longest));
    ASSERT_TRUE(named.ok) << named.error;
    EXPECT_EQ(ReadBytes(dir / longest), universefile::Format(two));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"bare.plm", longest}));
}
