// The save-file reader fed in pieces, and LoadFile's bounds: only regular
// files within the size limit are read, a read can be stopped, and the
// header's count of objects is compared with the blocks found.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "support/fileSupport.h"
#include "support/modelSupport.h"
#include "universeFile.h"

using testsupport::FirstDifference;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace
{
// Empty when a and b read the same, bit for bit; else what differs.
std::string ParsedDifference(const universefile::Parsed& a, const universefile::Parsed& b)
{
    if (a.droppedBlocks != b.droppedBlocks)
        return "dropped " + std::to_string(a.droppedBlocks) + " and " +
               std::to_string(b.droppedBlocks);
    if (a.droppedBodyBlocks != b.droppedBodyBlocks)
        return "dropped body blocks " + std::to_string(a.droppedBodyBlocks) + " and " +
               std::to_string(b.droppedBodyBlocks);
    if (a.headerFirst != b.headerFirst)
        return "headerFirst";
    if (a.declaredBodies != b.declaredBodies)
        return "declared " + std::to_string(a.declaredBodies) + " and " +
               std::to_string(b.declaredBodies);
    if (a.bodies.GetCount() != b.bodies.GetCount())
        return "count " + std::to_string(a.bodies.GetCount()) + " and " +
               std::to_string(b.bodies.GetCount());
    for (std::size_t i = 0; i < a.bodies.GetCount(); ++i)
        if (const std::string d = FirstDifference(a.bodies[i], b.bodies[i]); !d.empty())
            return "body " + std::to_string(i) + " " + d;
    return {};
}

universefile::Parsed InPieces(std::string_view text, const std::vector<std::size_t>& cuts)
{
    universefile::Parser parser;
    std::size_t from = 0;
    for (std::size_t cut : cuts)
    {
        parser.Feed(text.substr(from, cut - from));
        from = cut;
    }
    parser.Feed(text.substr(from));
    return parser.Finish();
}

// A save file of n bodies 0, 1, ... with masses 1, 2, ... kg.
std::string SaveText(int n)
{
    systemeTab bodies;
    for (int i = 0; i < n; ++i)
        bodies.Add(systeme(3, 4, 5, 6, static_cast<float>(i + 1), 2));
    return universefile::Format(bodies);
}

// The text up to (not including) the block of body n.
std::string CutBefore(const std::string& text, int n)
{
    return text.substr(0, text.find("Object " + std::to_string(n) + "\n"));
}
} // namespace

// Every way of cutting the text into two pieces, and pieces of every small
// size, read as the whole does: a CR LF, "Object", "//" or the header split
// between two pieces changes nothing.
TEST(UniverseParser, PiecesCutAnywhereReadAsTheWhole)
{
    const std::string blocks = SaveText(3);
    const std::string crlf = [&] {
        std::string out;
        for (char c : blocks)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    }();
    std::string cr = blocks;
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    const std::string tricky = "no header\r\n// Object in a comment\rObjec\n" + SaveText(2) +
                               "x Object y\n" + std::string(300, '=') + "\nObject 9\nMass = 1";
    struct Case
    {
        const char* name;
        std::string text;
        std::size_t bodies;
        int dropped;
        bool headerFirst;
        int declared;
    };
    const Case cases[] = {
        {"LF", blocks, 3, 0, true, 3},
        {"CR LF", crlf, 3, 0, true, 3},
        {"CR", cr, 3, 0, true, 3},
        {"comments, long lines and a block cut short", tricky, 2, 1, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const universefile::Parsed whole = universefile::Parse(c.text);
        EXPECT_EQ(whole.bodies.GetCount(), c.bodies);
        EXPECT_EQ(whole.droppedBlocks, c.dropped);
        EXPECT_EQ(whole.headerFirst, c.headerFirst);
        EXPECT_EQ(whole.declaredBodies, c.declared);
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut)
            ASSERT_EQ(ParsedDifference(InPieces(c.text, {cut}), whole), "") << "cut at " << cut;
        for (std::size_t size = 1; size <= 7; ++size)
        {
            std::vector<std::size_t> cuts;
            for (std::size_t at = size; at < c.text.size(); at += size)
                cuts.push_back(at);
            ASSERT_EQ(ParsedDifference(InPieces(c.text, cuts), whole), "") << "pieces of " << size;
        }
    }
}

// The third line's count: only as Write puts it, and only there.
TEST(UniverseParser, TheHeaderStatesTheCountOnItsThirdLine)
{
    const std::string header = CutBefore(SaveText(0), 0);
    const auto withCount = [&](const std::string& line) {
        std::string text = header;
        const std::size_t at = text.find("// There");
        text.replace(at, text.find('\n', at) - at, line);
        return text;
    };
    struct Case
    {
        std::string text;
        int declared;
    };
    const Case cases[] = {
        {header, 0},
        {withCount("// There are 1001 Objects in this Universe"), 1001},
        {withCount("// There are 999999999 Objects in this Universe"), 999999999},
        {withCount("// There are 9999999999 Objects in this Universe"), -1},
        {withCount("// There are  12 Objects in this Universe"), -1},
        {withCount("// There are -1 Objects in this Universe"), -1},
        {withCount("// There are  Objects in this Universe"), -1},
        {withCount("// There are 12 Objects in this Universe "), -1},
        {"// There are 12 Objects in this Universe\n" + header, -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(universefile::Parse(c.text).declaredBodies, c.declared) << c.text;
}

class UniverseFileBounds : public ::testing::Test
{
protected:
    // Loads path into a universe of two bodies; the result, with the bodies
    // checked untouched when the load failed.
    UniverseFileResult Load(const std::string& path,
                            const universefile::StopRequest& stop = universefile::StopRequest())
    {
        systemeTab bodies;
        bodies.Add(systeme(1, 2, 3, 4, 5, 6));
        bodies.Add(systeme(7, 8, 9, 10, 11, 12));
        const systemeTab before = bodies;
        const UniverseFileResult r = universefile::LoadFile(path, &bodies, stop);
        if (!r.ok)
        {
            EXPECT_EQ(bodies.GetCount(), 2u);
            for (std::size_t i = 0; i < bodies.GetCount(); ++i)
                EXPECT_EQ(FirstDifference(bodies[i], before[i]), "");
        }
        return r;
    }

    TempFolder dir;
};

// A pipe with no writer, a device, or a file past the limit is refused at
// once, without a byte read; a file at the limit is read.
TEST_F(UniverseFileBounds, OnlyRegularFilesWithinTheLimitAreRead)
{
    const std::string fifo = dir / "fifo.plm";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const auto sparse = [&](const char* name, std::uint64_t size) {
        const std::string path = dir / name;
        WriteBytes(path, "");
        EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0) << std::strerror(errno);
        return path;
    };
    const std::string special = "It is a device, a pipe or a socket, not a file.";
    const std::string tooLarge = "It is larger than 256 MiB, the most a universe file may hold.";
    struct Case
    {
        const char* name;
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {"a pipe without a writer", fifo, special},
        {"a device", "/dev/null", special},
        {"past the limit", sparse("big.plm", universefile::kMaxFileBytes + 1), tooLarge},
        {"at the limit: read, and not a universe", sparse("limit.plm", universefile::kMaxFileBytes),
         "It is not a Pelastrum universe file."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Before the mend a pipe blocked the open for ever: a writer that
        // comes late ends the wait, and the test fails instead of hanging.
        auto load = std::async(std::launch::async, [&] { return Load(c.path); });
        if (load.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        {
            ADD_FAILURE() << "the load waited on " << c.path;
            ::close(::open(c.path.c_str(), O_WRONLY | O_NONBLOCK));
        }
        const UniverseFileResult r = load.get();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_FALSE(r.stopped);
    }
}

// The stop request is asked as the file is read, and a stopped load replaces
// nothing.
TEST_F(UniverseFileBounds, AStoppedLoadReplacesNothing)
{
    const std::string path = dir / "many.plm";
    WriteBytes(path, SaveText(5000)); // several pieces
    int asked = 0;
    const UniverseFileResult stopped = Load(path, [&] { return ++asked == 2; });
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(stopped.error, "The reading was stopped.");

    const UniverseFileResult whole = Load(path, [] { return false; });
    EXPECT_TRUE(whole.ok) << whole.error;
    EXPECT_EQ(whole.bodies, 5000);
}

// A file cut short loads what it holds, and the warning tells how much its
// header promised.
TEST_F(UniverseFileBounds, AFileWithFewerBlocksThanItsHeaderSaysIsLoadedWithAWarning)
{
    const std::string ring = SaveText(1001);
    // 20 bytes short of the end of block 500: its colour lines are missing.
    const std::string midBlock = CutBefore(ring, 501).substr(0, CutBefore(ring, 501).size() - 20);
    const std::string second = SaveText(2).substr(CutBefore(SaveText(2), 1).size());
    struct Case
    {
        const char* name;
        std::string text;
        int bodies;
        int dropped;
        int declared;
        std::string warning;
    };
    const Case cases[] = {
        {"whole", ring, 1001, 0, 1001, ""},
        {"cut after 500 blocks", CutBefore(ring, 500), 500, 0, 1001,
         "The file says 1001 objects; 500 were read"},
        {"cut inside block 500", midBlock, 500, 1, 1001,
         "The file says 1001 objects; 500 were read"},
        {"more blocks than stated", SaveText(1) + second, 2, 0, 1,
         "The file says 1 object; 2 were read"},
        {"no header, so no count", ring.substr(ring.find("Object 0\n")), 1001, 0, -1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "cut.plm";
        WriteBytes(path, c.text);
        const UniverseFileResult r = Load(path);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.bodies, c.bodies);
        EXPECT_EQ(r.droppedBlocks, c.dropped);
        EXPECT_EQ(r.declaredBodies, c.declared);
        EXPECT_EQ(universefile::CountWarning(r), c.warning);
    }
    // A block that did not read counts among those found: its own message
    // says what became of it.
    UniverseFileResult dropped;
    dropped.ok = true;
    dropped.bodies = 2;
    dropped.droppedBlocks = 1;
    dropped.declaredBodies = 3;
    EXPECT_EQ(universefile::CountWarning(dropped), "");
}

// A save never puts a regular file in the place of a pipe (or a device a
// link leads to), and says why in a sentence of its own.
TEST_F(UniverseFileBounds, SavingOverASpecialFileIsRefused)
{
    const std::string fifo = dir / "fifo.plm";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const UniverseFileResult r = universefile::SaveFile(systemeTab(), fifo);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "It is not a regular file, and a save replaces the file as a whole.");
    struct stat st;
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.Names(), std::set<std::string>{"fifo.plm"});
}

// A universe whose file would be larger than a universe file may hold is not
// written, since it could never be opened again: the reason gives its size,
// and the file saved before stays whole.
TEST_F(UniverseFileBounds, AFileLargerThanTheLimitIsNotWritten)
{
    const std::string path = dir / "big.plm";
    const univers small = testsupport::RandomCloud(2, 3);
    ASSERT_TRUE(universefile::SaveFile(small.GetBodies(), path).ok);
    const std::string before = testsupport::ReadBytes(path);

    const univers large = testsupport::RandomCloud(40, 4); // some 7 kB
    constexpr std::uint64_t kLimit = 4096;
    const UniverseFileResult refused =
        universefile::SaveFile(large.GetBodies(), path, universefile::SinkFilter(), kLimit);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.Contains("0 MiB") && refused.error.Contains("MB")) << refused.error;
    EXPECT_EQ(testsupport::ReadBytes(path), before) << "the earlier file stays";
    const UniverseFileResult fits = universefile::SaveFile(
        large.GetBodies(), path, universefile::SinkFilter(), std::uint64_t{1} << 20);
    EXPECT_TRUE(fits.ok) << fits.error;
    EXPECT_GT(testsupport::ReadBytes(path).size(), kLimit);
}
