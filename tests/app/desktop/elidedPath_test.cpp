// Long paths shortened for message boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "elidedPath.h"

namespace
{
// A single character, so a cut path has its limit less one left for the kept start and end.
const wxString kEllipsis(wxUniChar(0x2026));

wxString Repeat(const char* text, int times)
{
    wxString out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}
} // namespace

TEST(ElidePath, KeepsTheStartAndTheNameWithinTheLimit)
{
    const wxString deep = "/home/user" + Repeat("/folder", 700) + "/orbit.plm"; // ~5,000 characters
    const wxString longName = "/tmp/" + Repeat("n", 300) + ".plm";
    struct Case
    {
        const char* name;
        wxString path;
        std::size_t maxChars;
        wxString expected;
    };
    // A cut at 80 leaves 79 characters: 79 / 3 = 26 from the start and 53 from the end. The start
    // gives way when the name needs more: at 50, the 40 characters from the last slash on leave 49
    // - 40 = 9 for it.
    const Case cases[] = {
        {"short: unchanged", "/home/user/orbit.plm", 80, "/home/user/orbit.plm"},
        {"exactly the limit: unchanged", Repeat("a", 80), 80, Repeat("a", 80)},
        {"one past the limit", Repeat("a", 81), 80, Repeat("a", 26) + kEllipsis + Repeat("a", 53)},
        {"deep folders: the name and a third of the start", deep, 80,
         "/home/user/folder/folder/f" + kEllipsis + Repeat("/folder", 7).Right(43) + "/orbit.plm"},
        {"a long name is cut too, the start kept", longName, 40,
         "/tmp/" + Repeat("n", 8) + kEllipsis + Repeat("n", 22) + ".plm"},
        {"a name that fits in the budget is kept whole",
         Repeat("/d", 40) + "/a-rather-long-file-name-of-universe.plm", 50,
         "/d/d/d/d/" + kEllipsis + "/a-rather-long-file-name-of-universe.plm"},
        {"a tiny limit", "/abcdefgh", 2, "/" + kEllipsis + "fgh"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString got = ElidePath(c.path, c.maxChars);
        EXPECT_EQ(got, c.expected) << got.utf8_string();
        // The limit of 2 still yields five characters, one before the ellipsis and three after,
        // hence the floor of 5.
        EXPECT_LE(got.length(), std::max<std::size_t>(c.maxChars, 5));
        // Without an ellipsis, BeforeFirst and AfterLast both return the whole string, so
        // unchanged paths pass these two checks as well.
        EXPECT_TRUE(c.path.StartsWith(got.BeforeFirst(wxUniChar(0x2026))));
        EXPECT_TRUE(c.path.EndsWith(got.AfterLast(wxUniChar(0x2026))));
    }
}
