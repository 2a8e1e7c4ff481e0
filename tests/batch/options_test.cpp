// pelastrum-batch's command line: what is accepted and how it is read, what
// is refused and why, and the texts of --help and --version.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "batch/batchSupport.h"
#include "batchOptions.h"
#include "support/modelSupport.h"

using batchtest::Contains;
using testsupport::Bits;

namespace
{
// The command line "pelastrum-batch ARGS...", read.
ParsedCommandLine Parse(const std::vector<const char*>& args)
{
    std::vector<const char*> argv = {"pelastrum-batch"};
    argv.insert(argv.end(), args.begin(), args.end());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}
} // namespace

TEST(BatchOptions, AcceptedCommandLines)
{
    struct Case
    {
        std::vector<const char*> args;
        double dt;
        std::uint64_t steps, every;
        const char* input;
        const char* csv;
        const char* save;
        bool report;
    };
    const Case cases[] = {
        {{"u.plm", "--steps", "10"}, 150, 10, 1, "u.plm", "", "", false},
        {{"--steps=0", "u.plm"}, 150, 0, 1, "u.plm", "", "", false},
        {{"u.plm", "--dt=0.5", "--until", "10"}, 0.5, 20, 1, "u.plm", "", "", false},
        // ceil(3.33...) = 4: --until is reached, not fallen short of
        {{"u.plm", "--until", "1", "--dt", "0.3"}, 0.3, 4, 1, "u.plm", "", "", false},
        // 2.1 / 0.7 is 3.0000000000000004 in doubles: still 3 steps
        {{"u.plm", "--dt", "0.7", "--until", "2.1"}, 0.7, 3, 1, "u.plm", "", "", false},
        // one Julian year at the default step
        {{"u.plm", "--until", "31557600"}, 150, 210384, 1, "u.plm", "", "", false},
        {{"u.plm", "--until", "0"}, 150, 0, 1, "u.plm", "", "", false},
        // times with units
        {{"u.plm", "--until", "1yr"}, 150, 210384, 1, "u.plm", "", "", false},
        {{"u.plm", "--dt", "6h", "--until", "2 d"}, 21600, 8, 1, "u.plm", "", "", false},
        {{"u.plm", "--dt", "150s", "--steps", "1"}, 150, 1, 1, "u.plm", "", "", false},
        {{"u.plm", "--dt", "+2", "--steps", "3", "--every", "7", "--csv", "a.csv", "--save=b.plm",
          "--report"},
         2,
         3,
         7,
         "u.plm",
         "a.csv",
         "b.plm",
         true},
        {{"--steps", "5", "--", "-odd.plm"}, 150, 5, 1, "-odd.plm", "", "", false},
    };
    for (const Case& c : cases)
    {
        const ParsedCommandLine p = Parse(c.args);
        const std::string where = ::testing::PrintToString(c.args);
        ASSERT_EQ(p.action, ParsedCommandLine::Action::Run) << where << ": " << p.error;
        EXPECT_EQ(p.options.dtGiven, c.dt) << where;
        EXPECT_EQ(Bits(p.options.dt), Bits(static_cast<float>(c.dt))) << where;
        EXPECT_EQ(p.options.steps, c.steps) << where;
        EXPECT_EQ(p.options.every, c.every) << where;
        EXPECT_EQ(p.options.input, c.input) << where;
        EXPECT_EQ(p.options.csvPath, c.csv) << where;
        EXPECT_EQ(p.options.savePath, c.save) << where;
        EXPECT_EQ(p.options.report, c.report) << where;
    }
}

TEST(BatchOptions, IntegratorAndMerge)
{
    struct Case
    {
        std::vector<const char*> args;
        IntegratorKind integrator;
        bool merge;
    };
    const Case cases[] = {
        {{"u.plm", "--steps", "1"}, IntegratorKind::Classic, false},
        {{"u.plm", "--steps", "1", "--integrator", "leapfrog"}, IntegratorKind::Leapfrog, false},
        {{"u.plm", "--steps", "1", "--integrator=pefrl", "--merge"}, IntegratorKind::Pefrl, true},
        {{"u.plm", "--steps", "1", "--integrator", "ias15"}, IntegratorKind::Ias15, false},
        {{"u.plm", "--merge", "--integrator", "classic", "--steps", "1"},
         IntegratorKind::Classic,
         true},
    };
    for (const Case& c : cases)
    {
        const ParsedCommandLine p = Parse(c.args);
        const std::string where = ::testing::PrintToString(c.args);
        ASSERT_EQ(p.action, ParsedCommandLine::Action::Run) << where << ": " << p.error;
        EXPECT_EQ(p.options.integrator, c.integrator) << where;
        EXPECT_EQ(p.options.merge, c.merge) << where;
    }
}

TEST(BatchOptions, RejectedCommandLinesSayWhy)
{
    struct Case
    {
        std::vector<const char*> args;
        const char* reason;
    };
    const Case cases[] = {
        {{}, "no universe file"},
        {{"--steps", "1"}, "no universe file"},
        {{"a.plm", "b.plm", "--steps", "1"}, "only one universe file"},
        {{"u.plm", "--steps", "1", "--bogus"}, "unknown option '--bogus'"},
        {{"u.plm", "--steps", "1", "-x"}, "unknown option '-x'"},
        {{"u.plm", "--steps"}, "--steps needs a value"},
        {{"u.plm"}, "--steps N or --until SECONDS"},
        {{"u.plm", "--steps", "1", "--until", "5"}, "exclude each other"},
        {{"u.plm", "--steps", "1", "--dt", "1", "--dt", "2"}, "--dt is given twice"},
        {{"u.plm", "--steps", "1", "--csv", "a", "--csv", "b"}, "--csv is given twice"},
        {{"u.plm", "--steps", "1", "--csv="}, "--csv needs a file name"},
        {{"u.plm", "--steps", "1", "--report=yes"}, "--report takes no value"},
        {{"u.plm", "--steps", "1", "--dt", "0"}, "--dt needs"},
        {{"u.plm", "--steps", "1", "--dt", "-150"}, "--dt needs"},
        {{"u.plm", "--steps", "1", "--dt", "nan"}, "--dt needs"},
        {{"u.plm", "--steps", "1", "--dt", "inf"}, "--dt needs"},
        {{"u.plm", "--steps", "1", "--dt", "1e39"}, "--dt needs"},  // infinite as a float
        {{"u.plm", "--steps", "1", "--dt", "1e-50"}, "--dt needs"}, // 0 as a float
        {{"u.plm", "--steps", "1", "--dt", "1,5"}, "--dt needs"},
        {{"u.plm", "--steps", "1", "--dt", "150 furlongs"},
         "--dt: '150 furlongs': 'furlongs' is not a unit; a time takes s, ms, min, h"},
        {{"u.plm", "--steps", "1", "--dt", "3AU"},
         "--dt: '3AU' is a length, not a time (s, ms, min, h, d, day, days, yr, year, years)"},
        {{"u.plm", "--until", "2 kg"}, "--until: '2 kg' is a mass, not a time"},
        {{"u.plm", "--steps", "1", "--dt="}, "--dt needs"},
        {{"u.plm", "--steps", "-1"}, "--steps needs"},
        {{"u.plm", "--steps", "1.5"}, "--steps needs"},
        {{"u.plm", "--steps", "99999999999999999999999"}, "--steps needs"},
        {{"u.plm", "--until", "-1"}, "--until needs"},
        {{"u.plm", "--until", "nan"}, "--until needs"},
        {{"u.plm", "--until", "inf"}, "--until needs"},
        {{"u.plm", "--until", "1e300", "--dt", "1e-30"}, "more steps than can be counted"},
        {{"u.plm", "--steps", "1", "--every", "0"}, "--every needs"},
        {{"u.plm", "--steps", "1", "--every", "-3"}, "--every needs"},
        {{"u.plm", "--steps", "1", "--integrator", "euler"},
         "--integrator needs classic, leapfrog, pefrl or ias15, not 'euler'"},
        {{"u.plm", "--steps", "1", "--integrator", "PEFRL"}, "--integrator needs"},
        {{"u.plm", "--steps", "1", "--merge=no"}, "--merge takes no value"},
    };
    for (const Case& c : cases)
    {
        const ParsedCommandLine p = Parse(c.args);
        const std::string where = ::testing::PrintToString(c.args);
        EXPECT_EQ(p.action, ParsedCommandLine::Action::Error) << where;
        EXPECT_TRUE(Contains(p.error, c.reason)) << where << " said: " << p.error;
    }
}

TEST(BatchOptions, HelpAndVersionNeedNoFile)
{
    const char* help[] = {"pelastrum-batch", "--help"};
    EXPECT_EQ(ParseCommandLine(2, help).action, ParsedCommandLine::Action::Help);
    const char* version[] = {"pelastrum-batch", "u.plm", "--version"};
    EXPECT_EQ(ParseCommandLine(3, version).action, ParsedCommandLine::Action::Version);
    EXPECT_EQ(HelpText().rfind(UsageLine() + "\n", 0), 0u);
    EXPECT_EQ(VersionText().rfind("pelastrum-batch ", 0), 0u);
}
