// pelastrum-batch run as a child process: its CSV holds exactly the states
// the model steps through in-process, its save reopens to the file's
// precision, and neither depends on the user's locale.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "batch/batchSupport.h"
#include "batch/childProcess.h"
#include "integrator.h"
#include "rangeGuard.h"
#include "support/fileSupport.h"
#include "support/localeSupport.h"
#include "support/modelSupport.h"

namespace fs = std::filesystem;

using batchtest::Body;
using batchtest::ChildResult;
using batchtest::ChildSetup;
using batchtest::Contains;
using batchtest::CsvRow;
using batchtest::EarthMoon;
using batchtest::LoadFrom;
using batchtest::OutputNames;
using batchtest::ReadCsv;
using batchtest::ReportNumbers;
using batchtest::RunTool;
using batchtest::SaveTo;
using testsupport::Bits;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::UniverseOf;
using testsupport::WriteBytes;

namespace
{
struct SteppingCase
{
    const char* name;
    const char* dt;
    int steps;
    bool cloud;             // five scattered bodies instead of Earth and Moon
    const char* integrator; // --integrator's value; nullptr: the option left out
};

void PrintTo(const SteppingCase& c, std::ostream* os)
{
    *os << c.name << " (--dt " << c.dt << ", " << c.steps << " steps)";
}

class BatchTrajectory : public ::testing::TestWithParam<SteppingCase>
{
};

// The CSV holds exactly the states that the integrator (the universe's own
// step by default) gives in-process, read back bit for bit, at every step;
// and time_s is step x dt.
TEST_P(BatchTrajectory, MatchesUpdateTimeBitForBit)
{
    const SteppingCase& c = GetParam();
    TempFolder dir;
    const std::string input =
        SaveTo(c.cloud ? testsupport::RandomCloud(5, 11) : EarthMoon(), dir / "in.plm");
    std::vector<std::string> args = {
        input, "--dt", c.dt, "--steps", std::to_string(c.steps), "--csv", dir / "out.csv"};
    IntegratorKind kind = IntegratorKind::Classic;
    if (c.integrator != nullptr)
    {
        ASSERT_TRUE(IntegratorFromName(c.integrator, &kind));
        args.insert(args.end(), {"--integrator", c.integrator});
    }
    const ChildResult r = RunTool(args, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "a run with stderr not a terminal is quiet";
    EXPECT_EQ(r.out, "");

    const std::vector<CsvRow> rows = ReadCsv(ReadBytes(dir / "out.csv"));
    univers expected = LoadFrom(input);
    Integrator integrator(kind);
    const int n = expected.GetSystemNumber();
    const float dt = std::strtof(c.dt, nullptr);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>((c.steps + 1) * n));
    for (int step = 0; step <= c.steps; ++step)
    {
        for (int i = 0; i < n; ++i)
        {
            const CsvRow& row = rows[static_cast<std::size_t>(step) * static_cast<std::size_t>(n) +
                                     static_cast<std::size_t>(i)];
            const systeme b = expected.GetSystem(i);
            ASSERT_EQ(row.step, static_cast<std::uint64_t>(step));
            ASSERT_EQ(row.object, i);
            ASSERT_LE(std::fabs(row.time - step * static_cast<double>(dt)), 5e-9 * step * dt)
                << "step " << step;
            ASSERT_EQ(Bits(row.x), Bits(b.GetX())) << "step " << step << " body " << i;
            ASSERT_EQ(Bits(row.y), Bits(b.GetY())) << "step " << step << " body " << i;
            ASSERT_EQ(Bits(row.vx), Bits(b.GetVx())) << "step " << step << " body " << i;
            ASSERT_EQ(Bits(row.vy), Bits(b.GetVy())) << "step " << step << " body " << i;
        }
        integrator.Step(expected, dt);
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Runs, BatchTrajectory,
    ::testing::Values(SteppingCase{"OneDefaultStep", "150", 1, false, nullptr},
                      SteppingCase{"OneShortStep", "10", 1, false, nullptr},
                      SteppingCase{"ManyFractionalSteps", "0.1", 40, false, nullptr},
                      SteppingCase{"Cloud", "3600", 30, true, nullptr},
                      SteppingCase{"CloudClassicNamed", "3600", 30, true, "classic"},
                      SteppingCase{"CloudLeapfrog", "3600", 30, true, "leapfrog"},
                      SteppingCase{"CloudPefrl", "3600", 30, true, "pefrl"},
                      SteppingCase{"CloudIas15", "3600", 30, true, "ias15"}),
    [](const ::testing::TestParamInfo<SteppingCase>& run) { return std::string(run.param.name); });

TEST(BatchTool, RowsEveryKStepsUpToTheEnd)
{
    TempFolder dir;
    const std::string input = SaveTo(EarthMoon(), dir / "in.plm");
    struct Case
    {
        std::vector<std::string> args;
        std::vector<std::uint64_t> steps;
        double dt;
    };
    const Case cases[] = {
        {{"--steps", "4"}, {0, 1, 2, 3, 4}, 150},
        {{"--steps", "0"}, {0}, 150},
        {{"--steps", "10", "--every", "3"}, {0, 3, 6, 9}, 150},
        {{"--steps", "9", "--every", "3"}, {0, 3, 6, 9}, 150},
        {{"--steps", "2", "--every", "5"}, {0}, 150},
        {{"--until", "1000"}, {0, 1, 2, 3, 4, 5, 6, 7}, 150}, // ceil(6.67)
        {{"--until", "900", "--every", "2"}, {0, 2, 4, 6}, 150},
        {{"--dt", "0.7", "--until", "2.1"}, {0, 1, 2, 3}, 0.7},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args = {input, "--csv", dir / "out.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::string where = ::testing::PrintToString(c.args);
        const ChildResult r = RunTool(args, dir);
        ASSERT_EQ(r.status, 0) << where << r.err;
        const std::vector<CsvRow> rows = ReadCsv(ReadBytes(dir / "out.csv"));
        ASSERT_EQ(rows.size(), 2 * c.steps.size()) << where;
        for (std::size_t k = 0; k < rows.size(); ++k)
        {
            EXPECT_EQ(rows[k].step, c.steps[k / 2]) << where;
            EXPECT_EQ(rows[k].object, static_cast<int>(k % 2)) << where;
            const double time =
                static_cast<double>(rows[k].step) * static_cast<double>(static_cast<float>(c.dt));
            EXPECT_LE(std::fabs(rows[k].time - time), 5e-9 * time) << where;
        }
    }
}

TEST(BatchTool, CsvCanGoToStandardOutput)
{
    TempFolder dir;
    const std::string input = SaveTo(EarthMoon(), dir / "in.plm");
    const ChildResult r = RunTool({input, "--steps", "2", "--csv", "/dev/stdout"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadCsv(r.out).size(), 6u);
}

// Outputs named through symbolic links replace the files the links lead to,
// which keep their modes; the links stay.
TEST(BatchTool, OutputsThroughLinksReplaceTheirFilesAndKeepTheirModes)
{
    TempFolder dir;
    const std::string input = SaveTo(EarthMoon(), dir / "in.plm");
    struct Output
    {
        std::string file, link;
        mode_t mode;
    };
    const Output csv{dir / "out.csv", dir / "csv-link", 0640};
    const Output save{dir / "out.plm", dir / "save-link", 0604};
    for (const Output& o : {csv, save})
    {
        WriteBytes(o.file, "earlier\n");
        ASSERT_EQ(::chmod(o.file.c_str(), o.mode), 0);
        fs::create_symlink(fs::path(o.file).filename(), o.link);
    }
    const ChildResult r =
        RunTool({input, "--steps", "2", "--csv", csv.link, "--save", save.link}, dir);
    ASSERT_EQ(r.status, 0) << r.err;

    EXPECT_EQ(ReadCsv(ReadBytes(csv.file)).size(), 6u);
    EXPECT_EQ(LoadFrom(save.file).GetSystemNumber(), 2);
    for (const Output& o : {csv, save})
    {
        EXPECT_TRUE(fs::is_symlink(o.link)) << o.link;
        EXPECT_EQ(fs::status(o.file).permissions(), static_cast<fs::perms>(o.mode)) << o.file;
    }
    EXPECT_EQ(OutputNames(dir),
              (std::set<std::string>{"in.plm", "out.csv", "csv-link", "out.plm", "save-link"}));
}

// The final universe reopens equal to the in-memory result to the file's
// seven significant digits (which is why a run continued from a saved file
// is not bit-exact), colours and radii exactly.
TEST(BatchTool, SaveReopensToSevenDigits)
{
    TempFolder dir;
    const std::string input = SaveTo(testsupport::RandomCloud(6, 5), dir / "in.plm");
    WriteBytes(dir / "out.plm", "earlier\n");
    const ChildResult r =
        RunTool({input, "--steps", "25", "--dt", "600", "--save", dir / "out.plm"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;

    univers expected = LoadFrom(input);
    for (int s = 0; s < 25; ++s)
        expected.UpdateTime(600.0f);
    const univers saved = LoadFrom(dir / "out.plm");
    ASSERT_EQ(saved.GetSystemNumber(), expected.GetSystemNumber());
    for (int i = 0; i < saved.GetSystemNumber(); ++i)
    {
        const systeme a = saved.GetSystem(i), b = expected.GetSystem(i);
        const std::pair<float, float> values[] = {{a.GetX(), b.GetX()},
                                                  {a.GetY(), b.GetY()},
                                                  {a.GetVx(), b.GetVx()},
                                                  {a.GetVy(), b.GetVy()},
                                                  {a.GetMass(), b.GetMass()}};
        for (const auto& [got, want] : values)
            EXPECT_TRUE(testsupport::SameToSevenDigits(want, got))
                << "body " << i << ": " << got << " vs " << want;
        EXPECT_EQ(a.GetRadius(), b.GetRadius());
        EXPECT_EQ(a.GetRed(), b.GetRed());
        EXPECT_EQ(a.GetGreen(), b.GetGreen());
        EXPECT_EQ(a.GetBlue(), b.GetBlue());
    }
    EXPECT_EQ(OutputNames(dir), (std::set<std::string>{"in.plm", "out.plm"}));
}

// Two bodies on a collision course merge once they touch; the report names
// the integrator and counts the merge, and the saved universe holds one body
// with the pair's mass and momentum.
TEST(BatchTool, MergeJoinsBodiesThatTouch)
{
    TempFolder dir;
    systeme left(-1000, 0, 10, 0, 3e10f, 100), right(1000, 0, -10, 0, 1e10f, 100);
    const std::string input = SaveTo(UniverseOf({left, right}), dir / "in.plm");
    const ChildResult r = RunTool({input, "--dt", "1", "--steps", "200", "--integrator", "pefrl",
                                   "--merge", "--report", "--save", dir / "out.plm"},
                                  dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "pefrl integrator")) << r.out;
    EXPECT_EQ(ReportNumbers(r.out, "merges"), std::vector<double>{1}) << r.out;
    const univers out = LoadFrom(dir / "out.plm");
    ASSERT_EQ(out.GetSystemNumber(), 1);
    EXPECT_FLOAT_EQ(out.GetSystem(0).GetMass(), 4e10f);
    // Total momentum 3e11 - 1e11 kg m/s, now carried by 4e10 kg.
    EXPECT_NEAR(out.GetSystem(0).GetVx(), 5.0f, 1e-3f);

    const ChildResult plain = RunTool({input, "--dt", "1", "--steps", "200", "--report"}, dir);
    EXPECT_TRUE(Contains(plain.out, "classic integrator")) << plain.out;
    EXPECT_FALSE(Contains(plain.out, "merges")) << plain.out;
}

// Two point-like bodies (1 m radii) falling head on: IAS15 cannot follow
// their pass, which asks for substeps below its minimum. With --merge they
// merge in the step of the pass, counted as any merge; without it they pass
// through each other and stay two.
TEST(BatchTool, MergeJoinsThePairOfAnEncounterIas15CannotFollow)
{
    TempFolder dir;
    const std::string input =
        SaveTo(UniverseOf({Body(0, 0, 0, 0, 1e24f, 1), Body(1e7f, 0, -1000, 0, 3e23f, 1)}),
               dir / "in.plm");
    for (const bool merge : {true, false})
    {
        std::vector<std::string> args = {input,    "--dt",         "1000",  "--steps",
                                         "6",      "--integrator", "ias15", "--report",
                                         "--save", dir / "out.plm"};
        if (merge)
            args.push_back("--merge");
        const ChildResult r = RunTool(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const univers out = LoadFrom(dir / "out.plm");
        ASSERT_EQ(out.GetSystemNumber(), merge ? 1 : 2) << r.out;
        if (merge)
        {
            EXPECT_EQ(ReportNumbers(r.out, "merges"), std::vector<double>{1}) << r.out;
            EXPECT_FLOAT_EQ(out.GetSystem(0).GetMass(), 1.3e24f);
        }
    }
}

// A body near the top of the float range moving outward: step 27 would carry
// it to infinity. The run stops there, and every output ends with step 26.
TEST(BatchTool, AStepOutOfRangeStopsWithTheLastFiniteState)
{
    TempFolder dir;
    const std::string input = SaveTo(
        UniverseOf({Body(0, 0, 0, 0, 1.0f), Body(3e38f, 0, 1e34f, 0, 1.0f)}), dir / "in.plm");
    univers expected = LoadFrom(input);
    for (int s = 0; s < 26; ++s)
        expected.UpdateTime(150.0f);
    ASSERT_TRUE(IsFinite(expected));
    univers beyond = expected;
    beyond.UpdateTime(150.0f);
    ASSERT_FALSE(IsFinite(beyond)) << "the set-up must leave the range at step 27";

    const ChildResult r = RunTool({input, "--steps", "100", "--csv", dir / "out.csv", "--save",
                                   dir / "out.plm", "--plain", "--report"},
                                  dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "step 27 would carry objects out of the range of numbers"))
        << r.err;
    EXPECT_TRUE(Contains(r.err, "stopped after step 26")) << r.err;

    const std::vector<CsvRow> rows = ReadCsv(ReadBytes(dir / "out.csv"));
    ASSERT_EQ(rows.size(), 2u * 27u) << "steps 0 to 26, two bodies each";
    EXPECT_EQ(rows.back().step, 26u);
    EXPECT_EQ(rows.back().x, expected.GetSystem(1).GetX());
    EXPECT_EQ(ReadBytes(dir / "out.plm"), ReadBytes(SaveTo(expected, dir / "expected.plm")));
    EXPECT_TRUE(Contains(r.out, "26 steps of 150 s")) << r.out;
}

namespace
{
// The report's state fingerprint at when ("start" or "end"); empty for none.
std::string Fingerprint(const std::string& report, const std::string& when)
{
    const std::string label = "state fingerprint: ";
    const std::size_t end = report.find(" (" + when + ")\n");
    const std::size_t at = report.rfind(label, end);
    return end == std::string::npos || at == std::string::npos
               ? std::string()
               : report.substr(at + label.size(), end - at - label.size());
}
} // namespace

// --save writes the session lines: a run from the saved file continues the
// run that wrote it to the last bit, with its step and integrator, and
// --dt and --integrator given on the command line win over the file's.
TEST(BatchTool, SavedSessionContinuesTheRun)
{
    TempFolder dir;
    const std::string input = SaveTo(testsupport::RandomCloud(5, 11), dir / "in.plm");
    auto run = [&](const std::vector<std::string>& args) {
        const ChildResult r = RunTool(args, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return r.out;
    };
    const std::vector<std::string> how = {"--dt", "600", "--integrator", "pefrl", "--report"};
    std::vector<std::string> straightArgs = {input, "--steps", "1000"};
    std::vector<std::string> halfArgs = {input, "--steps", "500", "--save", dir / "half.plm"};
    straightArgs.insert(straightArgs.end(), how.begin(), how.end());
    halfArgs.insert(halfArgs.end(), how.begin(), how.end());
    const std::string straight = run(straightArgs);
    const std::string half = run(halfArgs);
    const std::string resumed = run({dir / "half.plm", "--steps", "500", "--report"});

    ASSERT_NE(Fingerprint(half, "end"), "");
    EXPECT_NE(Fingerprint(half, "end"), Fingerprint(straight, "end"));
    EXPECT_EQ(Fingerprint(resumed, "start"), Fingerprint(half, "end"));
    EXPECT_EQ(Fingerprint(resumed, "end"), Fingerprint(straight, "end"))
        << "500 steps on from the file are 1000 steps straight";
    EXPECT_TRUE(Contains(resumed, "500 steps of 600 s")) << resumed;
    EXPECT_TRUE(Contains(resumed, "pefrl integrator")) << resumed;

    const std::string overridden = run(
        {dir / "half.plm", "--steps", "2", "--dt", "60", "--integrator", "classic", "--report"});
    EXPECT_TRUE(Contains(overridden, "2 steps of 60 s")) << overridden;
    EXPECT_TRUE(Contains(overridden, "classic integrator")) << overridden;

    // --plain writes the file File, Save writes: no session line.
    run({input, "--steps", "3", "--save", dir / "plain.plm", "--plain"});
    EXPECT_FALSE(Contains(ReadBytes(dir / "plain.plm"), "// Session:"));
    EXPECT_FALSE(Contains(ReadBytes(dir / "plain.plm"), "// Exact:"));
    EXPECT_TRUE(Contains(ReadBytes(dir / "half.plm"), "// Exact:"));
}

// Names go through a run to --save and --plain, and merges keep the
// heavier body's.
TEST(BatchTool, SaveKeepsTheBodiesNames)
{
    TempFolder dir;
    univers u = EarthMoon();
    u.GetBodies().SetName(1, "Moon");
    const std::string input = SaveTo(u, dir / "in.plm");
    for (const char* plain : {"", "--plain"})
    {
        std::vector<std::string> args = {input, "--steps", "3", "--save", dir / "out.plm"};
        if (*plain != '\0')
            args.push_back(plain);
        const ChildResult r = RunTool(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const univers out = LoadFrom(dir / "out.plm");
        EXPECT_EQ(out.GetBodies().GetName(0), "") << plain;
        EXPECT_EQ(out.GetBodies().GetName(1), "Moon") << plain;
    }
    // The Moon falls into the Earth: the merged body is the Earth's, unnamed
    // as the Earth is; named, it keeps the Earth's name.
    systeme moon = u.GetSystem(1);
    moon.SetX(7e6f);
    moon.SetY(0.0f);
    univers crash = testsupport::UniverseOf({u.GetSystem(0), moon});
    crash.GetBodies().SetName(0, "Earth");
    crash.GetBodies().SetName(1, "Moon");
    const ChildResult r = RunTool(
        {SaveTo(crash, dir / "crash.plm"), "--steps", "1", "--merge", "--save", dir / "m.plm"},
        dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const univers merged = LoadFrom(dir / "m.plm");
    ASSERT_EQ(merged.GetSystemNumber(), 1);
    EXPECT_EQ(merged.GetBodies().GetName(0), "Earth");
}

// A session line that cannot be read is said on standard error, by line,
// and the run goes on without it.
TEST(BatchTool, BadSessionLineIsAWarning)
{
    TempFolder dir;
    const std::string input = SaveTo(EarthMoon(), dir / "in.plm");
    ASSERT_EQ(RunTool({input, "--steps", "2", "--save", dir / "s.plm"}, dir).status, 0);
    std::string text = ReadBytes(dir / "s.plm");
    const std::size_t step = text.find("step = 150 s");
    ASSERT_NE(step, std::string::npos);
    text.replace(step, 12, "step = fast");
    WriteBytes(dir / "s.plm", text);
    const ChildResult r = RunTool({dir / "s.plm", "--steps", "1", "--report"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "warning: '" + std::string(dir / "s.plm") +
                                    "': Line 4 ignored: the step is not a positive number"))
        << r.err;
    EXPECT_TRUE(Contains(r.out, "1 step of 150 s")) << r.out;
}

TEST(BatchTool, DroppedBlocksAreCountedOnStandardError)
{
    TempFolder dir;
    std::string text = ReadBytes(SaveTo(testsupport::RandomCloud(3, 2), dir / "in.plm"));
    const std::size_t mass = text.find("Mass = ", text.find("Object 1"));
    ASSERT_NE(mass, std::string::npos);
    text.replace(mass, 7, "Mass = x"); // body 1 no longer converts
    WriteBytes(dir / "in.plm", text);
    const ChildResult r = RunTool({dir / "in.plm", "--steps", "1", "--csv", dir / "out.csv"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "warning: '" + dir / "in.plm" + "': 1 body block was dropped"))
        << r.err;
    EXPECT_EQ(ReadCsv(ReadBytes(dir / "out.csv")).size(), 4u); // two bodies, steps 0 and 1
}

// Under a German locale the save file takes ',' like the program's, while
// the CSV and the report keep '.'.
TEST(BatchTool, CsvAndReportIgnoreTheUsersLocale)
{
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
    {
        if (testsupport::LocaleRequired())
            FAIL() << "the de_DE.UTF-8 locale is missing (run make deps)";
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    }
    std::setlocale(LC_NUMERIC, "C");
    TempFolder dir;
    const std::string input = SaveTo(EarthMoon(), dir / "in.plm");
    ChildSetup german;
    german.env = {{"LC_ALL", "de_DE.UTF-8"}};
    const ChildResult r = RunTool({input, "--dt", "0.5", "--steps", "3", "--csv", dir / "out.csv",
                                   "--save", dir / "out.plm", "--report"},
                                  dir, german);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(ReadBytes(dir / "out.plm"), "Mass = 5,980000e+24 kg"))
        << "the locale did not reach the tool";

    const std::vector<CsvRow> rows = ReadCsv(ReadBytes(dir / "out.csv"));
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[2].time, 0.5);
    const systeme moon = LoadFrom(input).GetSystem(1);
    EXPECT_EQ(Bits(rows[1].y), Bits(moon.GetY()));
    EXPECT_EQ(Bits(rows[1].vy), Bits(moon.GetVy()));
    EXPECT_EQ(ReportNumbers(r.out, "kinetic energy (J)").size(), 2u) << r.out;
    EXPECT_TRUE(Contains(r.out, "steps of 0.5 s")) << r.out;
}
