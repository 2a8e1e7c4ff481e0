// pelastrum-batch run as a child process when something is wrong: bad
// options, unreadable or refused input, outputs that cannot be written, a
// disk that fills mid-run. Each exits with its status and says why, and
// leaves every file as it was.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "batch/batchSupport.h"
#include "batch/childProcess.h"
#include "batchOptions.h"
#include "support/fileSupport.h"

namespace fs = std::filesystem;

using batchtest::ChildResult;
using batchtest::ChildSetup;
using batchtest::Contains;
using batchtest::EarthMoon;
using batchtest::OutputNames;
using batchtest::RunTool;
using batchtest::SaveTo;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

TEST(BatchTool, ErrorsExitWithTheirStatusAndSayWhy)
{
    TempFolder dir;
    const std::string input = SaveTo(EarthMoon(), dir / "in.plm");
    const std::string inputText = ReadBytes(input);
    fs::create_directory(dir / "folder");
    // Files that hold no universe, or only unreadable objects, are refused.
    fs::create_directory(dir / "inputs");
    const std::string hello = dir / "inputs/hello.txt";
    const std::string empty = dir / "inputs/empty.plm";
    const std::string allBad = dir / "inputs/all-bad.plm";
    WriteBytes(hello, "hello world\n");
    WriteBytes(empty, "");
    std::string bad = inputText;
    for (std::size_t at = bad.find("Mass = "); at != std::string::npos;
         at = bad.find("Mass = ", at + 8))
        bad.replace(at, 7, "Mass = x");
    WriteBytes(allBad, bad);
    const std::string notUniverse = "It is not a Pelastrum universe file.";
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> said;
    };
    const std::string usage = UsageLine();
    const Case cases[] = {
        {{}, 2, {"pelastrum-batch: no universe file given", usage}},
        {{input}, 2, {"--steps N or --until SECONDS", usage}},
        {{input, "--steps", "1", "--dt", "0"}, 2, {"--dt needs", "'0'", usage}},
        {{input, "--steps", "1", "--dt", "-150"}, 2, {"--dt needs", usage}},
        {{input, "--steps", "1", "--dt", "nan"}, 2, {"--dt needs", usage}},
        {{input, "--steps", "1", "--dt", "inf"}, 2, {"--dt needs", usage}},
        {{input, "--steps", "x"}, 2, {"--steps needs", usage}},
        {{input, "--steps", "1", "--frobnicate"}, 2, {"unknown option '--frobnicate'", usage}},
        {{dir / "absent.plm", "--steps", "1"},
         1,
         {"cannot read '" + dir / "absent.plm" + "': " + std::strerror(ENOENT)}},
        {{dir / "folder", "--steps", "1"}, 1, {"cannot read", std::strerror(EISDIR)}},
        {{hello, "--steps", "1"}, 1, {"cannot read '" + hello + "': " + notUniverse}},
        {{empty, "--steps", "1", "--save", dir / "out.plm"},
         1,
         {"cannot read '" + empty + "': " + notUniverse}},
        {{allBad, "--steps", "1", "--csv", dir / "out.csv"},
         1,
         {"cannot read '" + allBad +
          "': None of the 2 object(s) in this file could be read; the universe is unchanged."}},
        {{input, "--steps", "1", "--csv", dir / "nowhere/out.csv"},
         1,
         {"cannot write --csv '" + dir / "nowhere/out.csv" + "': " + std::strerror(ENOENT)}},
        {{input, "--steps", "1", "--csv", dir / "folder"},
         1,
         {"cannot write --csv", std::strerror(EISDIR)}},
        {{input, "--steps", "1", "--save", dir / "nowhere/out.plm"},
         1,
         {"cannot write --save", std::strerror(ENOENT)}},
        {{input, "--steps", "1", "--save", "/dev/null"},
         1,
         {"cannot write --save", "not a regular file"}},
        {{input, "--steps", "1", "--csv", input}, 2, {"would overwrite the universe file"}},
        {{input, "--steps", "1", "--csv", dir / "same", "--save", dir / "./same"},
         2,
         {"--csv and --save name the same file"}},
    };
    for (const Case& c : cases)
    {
        const std::string where = ::testing::PrintToString(c.args);
        const ChildResult r = RunTool(c.args, dir);
        EXPECT_EQ(r.status, c.status) << where << "\n" << r.err;
        for (const std::string& part : c.said)
            EXPECT_TRUE(Contains(r.err, part)) << where << " said:\n"
                                               << r.err << "missing: " << part;
        EXPECT_EQ(r.out, "") << where;
        EXPECT_EQ(OutputNames(dir), (std::set<std::string>{"in.plm", "folder", "inputs"})) << where;
    }
    EXPECT_EQ(ReadBytes(input), inputText) << "the universe file was touched";
}

TEST(BatchTool, HelpAndVersionGoToStandardOutput)
{
    TempFolder dir;
    const ChildResult help = RunTool({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, HelpText());
    EXPECT_EQ(help.err, "");
    const ChildResult version = RunTool({"--version"}, dir);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, VersionText());
}

// The disk fills up (a file size limit) in the middle of the run: exit 1 with
// the system's reason, the earlier CSV whole, no temporary file left.
TEST(BatchTool, WriteFailureMidRunKeepsTheEarlierCsv)
{
    TempFolder dir;
    const std::string input = SaveTo(EarthMoon(), dir / "in.plm");
    const std::string earlier = "step,time_s,object,x_m,y_m,vx_m_s,vy_m_s\n0,0,0,1,2,3,4\n";
    WriteBytes(dir / "out.csv", earlier);
    ChildSetup limited;
    limited.fileSizeLimit = 64 * 1024; // far less than the ~3 MB this run writes
    const ChildResult r =
        RunTool({input, "--steps", "25000", "--csv", dir / "out.csv", "--save", dir / "out.plm"},
                dir, limited);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(
        Contains(r.err, "cannot write --csv '" + dir / "out.csv" + "': " + std::strerror(EFBIG)))
        << r.err;
    EXPECT_TRUE(Contains(r.err, "left as it was")) << r.err;
    EXPECT_EQ(ReadBytes(dir / "out.csv"), earlier);
    EXPECT_EQ(OutputNames(dir), (std::set<std::string>{"in.plm", "out.csv"}))
        << "no temporary file, no save";
}
