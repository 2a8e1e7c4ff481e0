// pelastrum-batch and what it is given to read and write: inputs it must
// not read whole or at all, a file cut short, bodies too heavy to merge,
// outputs that name one file, and signals while it reads or saves.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/batchSupport.h"
#include "batch/childProcess.h"
#include "rangeGuard.h"
#include "support/fileSupport.h"
#include "universeFile.h"

namespace fs = std::filesystem;

using batchtest::ChildProcess;
using batchtest::ChildResult;
using batchtest::ChildSetup;
using batchtest::Contains;
using batchtest::OutputNames;
using batchtest::RunTool;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace
{
// Generous: each run here takes well under a second when all is well.
constexpr auto kPatience = std::chrono::seconds(60);

// Waits until ready() or the tool ends, polling; false when neither came in time.
bool WaitFor(ChildProcess& tool, const std::function<bool()>& ready)
{
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until)
    {
        if (ready() || !tool.Running())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Runs the tool, killing it (and failing) should it not end in time.
ChildResult RunGuarded(const std::vector<std::string>& args, const TempFolder& dir,
                       const ChildSetup& setup = {})
{
    ChildProcess tool(args, dir, setup);
    if (!WaitFor(tool, [] { return false; }))
    {
        ADD_FAILURE() << "the tool did not end: " << ::testing::PrintToString(args);
        ::kill(tool.Pid(), SIGKILL);
    }
    return tool.Wait();
}

// A save file of n bodies that are not all alike.
std::string ManyBodies(int n)
{
    systemeTab bodies;
    for (int i = 0; i < n; ++i)
        bodies.Add(systeme(1e9f + static_cast<float>(i) * 1e6f, 0, 0, 30, 1e20f, 1e3f));
    return universefile::Format(bodies);
}

// Whether the process has path open.
bool HasOpen(pid_t pid, const std::string& path)
{
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
        if (fs::read_symlink(fd.path(), ec) == path)
            return true;
    return false;
}
} // namespace

// A file of nothing but line ends costs no memory to speak of, and a pipe or
// a device is refused without reading it or waiting for a writer.
TEST(BatchToolInput, OnlyRegularFilesAreReadAndInLittleMemory)
{
    TempFolder dir;
    WriteBytes(dir / "lines.plm", std::string(40 << 20, '\n'));
    const std::string pipe = dir / "pipe.plm";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    ChildSetup small;
    // Before the mend the 40 MB file took about 900 MB and /dev/zero all
    // there was; the tool itself needs a few. Under a sanitizer the shadow
    // memory counts as data too, and no such limit can hold.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    small.dataLimit = 192 << 20;
#endif
    const std::string special = "It is a device, a pipe or a socket, not a file.";
    struct Case
    {
        std::string input;
        std::string said;
    };
    const Case cases[] = {
        {dir / "lines.plm", "It is not a Pelastrum universe file."},
        {pipe, special},
        {"/dev/zero", special},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        const ChildResult r =
            RunGuarded({c.input, "--steps", "0", "--save", dir / "out.plm"}, dir, small);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.err, "pelastrum-batch: cannot read '" + c.input + "': " + c.said + "\n");
        EXPECT_FALSE(fs::exists(dir / "out.plm"));
    }
}

TEST(BatchToolInput, AFileCutShortRunsWithAWarning)
{
    TempFolder dir;
    const std::string text = ManyBodies(3);
    WriteBytes(dir / "cut.plm", text.substr(0, text.find("Object 2")));
    const ChildResult r = RunGuarded({dir / "cut.plm", "--steps", "1", "--report"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "pelastrum-batch: warning: '" + dir / "cut.plm" +
                         "': The file says 3 objects; 2 were read\n");
    EXPECT_TRUE(Contains(r.out, "report: 2 bodies")) << r.out;
}

// Two names for one file, whether it exists yet or not.
TEST(BatchToolInput, OutputsThatNameOneFileAreRefused)
{
    TempFolder dir;
    WriteBytes(dir / "in.plm", ManyBodies(2));
    fs::create_directory(dir.path / "sub");
    WriteBytes(dir / "old.csv", "earlier\n");
    ASSERT_EQ(::link((dir / "old.csv").c_str(), (dir / "hard.plm").c_str()), 0);
    fs::create_symlink("in.plm", dir.path / "link.plm");
    struct Case
    {
        std::string csv, save;
        std::string said;
    };
    const std::string same = "--csv and --save name the same file";
    const std::string input = "would overwrite the universe file";
    const Case cases[] = {
        {"out.csv", "./out.csv", same},
        {"./out.csv", "out.csv", same},
        {"sub/../out.csv", "out.csv", same},
        {dir / "out.csv", "out.csv", same},
        {"old.csv", "hard.plm", same},
        {"./in.plm", "", input},
        {"link.plm", "", input},
    };
    ChildSetup inDir;
    inDir.cwd = dir.path.string();
    const std::set<std::string> before = OutputNames(dir);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.csv + " " + c.save);
        std::vector<std::string> args = {"in.plm", "--steps", "1", "--csv", c.csv};
        if (!c.save.empty())
            args.insert(args.end(), {"--save", c.save});
        const ChildResult r = RunGuarded(args, dir, inDir);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(Contains(r.err, c.said)) << r.err;
        EXPECT_EQ(OutputNames(dir), before);
        EXPECT_EQ(ReadBytes(dir / "old.csv"), "earlier\n");
    }
}

// Ctrl-C while the file is read and SIGTERM while the save is written: the
// tool ends with 128 + the signal and writes nothing, not even the CSV.
TEST(BatchToolInput, SignalsWhileReadingOrSavingWriteNothing)
{
    TempFolder dir;
    const std::string input = dir / "in.plm";
    WriteBytes(input, ManyBodies(150000)); // long enough to read and to save
    struct Case
    {
        const char* name;
        int signal;
        std::function<bool(pid_t)> moment; // true when the signal is due
        std::string said;
    };
    const Case cases[] = {
        {"reading", SIGINT, [&](pid_t pid) { return HasOpen(pid, input); },
         "interrupted while reading '" + input + "'; nothing written"},
        {"saving", SIGTERM,
         [&](pid_t) {
             for (const std::string& name : dir.Names())
                 if (testsupport::IsTemporaryOf("out.plm", name))
                     return true;
             return false;
         },
         "interrupted while saving '" + dir / "out.plm" + "'; nothing written"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChildProcess tool(
            {input, "--steps", "0", "--csv", dir / "out.csv", "--save", dir / "out.plm"}, dir);
        const pid_t pid = tool.Pid();
        ASSERT_TRUE(WaitFor(tool, [&] { return c.moment(pid); }));
        ASSERT_TRUE(tool.Running()) << "the tool ended before its moment came";
        ASSERT_EQ(::kill(pid, c.signal), 0);
        ASSERT_TRUE(WaitFor(tool, [] { return false; })) << "the tool did not stop";
        const ChildResult r = tool.Wait();
        EXPECT_EQ(r.status, 128 + c.signal) << r.err;
        EXPECT_TRUE(Contains(r.err, c.said)) << r.err;
        EXPECT_EQ(OutputNames(dir), std::set<std::string>{"in.plm"});
    }
}

// Three bodies of the largest mass touching: no merge is made, each pair is
// told once, and every output stays finite and reopens.
TEST(BatchToolInput, BodiesTooHeavyToMergeStayApart)
{
    TempFolder dir;
    systemeTab heavy;
    for (int i = 0; i < 3; ++i)
        heavy.Add(systeme(static_cast<float>(i), 0, 0, 0, 3.4e38f, 1));
    WriteBytes(dir / "heavy.plm", universefile::Format(heavy));
    const ChildResult r = RunGuarded({dir / "heavy.plm", "--merge", "--steps", "2", "--csv",
                                      dir / "out.csv", "--save", dir / "out.plm", "--report"},
                                     dir);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string tooHeavy = " are too heavy or too large to merge\n";
    EXPECT_EQ(r.err, "pelastrum-batch: warning: step 1: Objects 0 and 1" + tooHeavy +
                         "pelastrum-batch: warning: step 1: Objects 0 and 2" + tooHeavy +
                         "pelastrum-batch: warning: step 1: Objects 1 and 2" + tooHeavy);
    EXPECT_FALSE(Contains(ReadBytes(dir / "out.csv"), "nan"));
    EXPECT_EQ(batchtest::ReportNumbers(r.out, "non-finite bodies"), (std::vector<double>{0, 0}));
    EXPECT_EQ(batchtest::ReportNumbers(r.out, "merges"), std::vector<double>{0});
    EXPECT_EQ(batchtest::LoadFrom(dir / "out.plm").GetSystemNumber(), 3);
}

// Bodies at the edge of the range of numbers: the run stops at step 1 and
// says that no smaller step would do, rather than to make the step smaller.
TEST(BatchToolInput, ObjectsAtTheEdgeOfTheRangeAreToldNoStepHelps)
{
    TempFolder dir;
    systemeTab edge;
    edge.Add(systeme(3.4e38f, 0, 3.4e38f, 0, 1, 1));
    WriteBytes(dir / "edge.plm", universefile::Format(edge));
    for (const char* dt : {"1e-40", "150"})
    {
        SCOPED_TRACE(dt);
        const ChildResult r = RunGuarded({dir / "edge.plm", "--steps", "5", "--dt", dt}, dir);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.err, "pelastrum-batch: step 1 would carry objects out of the range of "
                         "numbers, and so would any smaller step; stopped after step 0, which "
                         "the outputs hold. " +
                             AnyStepLeavesRangeText() + "\n");
    }
}

namespace
{
// The report's lines but those that tell how far the run went (the heading,
// why it stopped, the force evaluations, which count the refused step's
// too): the figures of the state it ended with.
std::string ReportFigures(const std::string& report)
{
    std::string figures;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("pelastrum-batch report:", 0) != 0 && line.rfind("stopped after", 0) != 0 &&
            line.rfind("force evaluations", 0) != 0)
            figures += line + "\n";
    return figures;
}
} // namespace

// Earth and Moon with a massless body that the third step of 100 s carries
// past the largest float. The run stops there and ends as a run of the two
// steps it took: the same save to the byte (the exact double-precision
// state and, for IAS15, its memory, not the bodies rounded to single
// precision) and the same end figures, its report saying why it stopped.
// Run again from that save, the first step is refused: nothing was stepped,
// and the report shows no drift and the save is the file read.
TEST(BatchToolInput, ARefusedStepEndsTheRunAsTheStepsItTook)
{
    TempFolder dir;
    univers u = batchtest::EarthMoon();
    u.AddSystem(batchtest::Body(1e38f, 0, 1.1e36f, 0, 0, 1));
    const std::string input = batchtest::SaveTo(u, dir / "in.plm");
    const std::string stopped = "step 3 would carry objects out of the range of numbers (the "
                                "time step of 100 s is too large)";
    for (const char* integrator : {"classic", "leapfrog", "pefrl", "ias15"})
    {
        SCOPED_TRACE(integrator);
        const auto run = [&](const std::string& from, const char* steps, const std::string& save) {
            return RunGuarded({from, "--steps", steps, "--dt", "100", "--integrator", integrator,
                               "--save", dir / save, "--report"},
                              dir);
        };
        const ChildResult two = run(input, "2", "two.plm");
        ASSERT_EQ(two.status, 0) << two.err;
        const ChildResult cut = run(input, "5", "cut.plm");
        EXPECT_EQ(cut.status, 1) << cut.err;
        EXPECT_EQ(cut.err, "pelastrum-batch: " + stopped +
                               "; stopped after step 2, which the outputs hold\n");
        EXPECT_EQ(ReadBytes(dir / "cut.plm"), ReadBytes(dir / "two.plm"));
        EXPECT_TRUE(Contains(cut.out, "2 steps of 100 s, 200 s simulated")) << cut.out;
        EXPECT_TRUE(Contains(cut.out, "\nstopped after step 2 of 5: " + stopped + "\n")) << cut.out;
        EXPECT_EQ(ReportFigures(cut.out), ReportFigures(two.out));
        EXPECT_FALSE(Contains(two.out, "stopped after")) << two.out;

        const ChildResult again = run(dir / "two.plm", "5", "again.plm");
        EXPECT_EQ(again.status, 1) << again.err;
        EXPECT_TRUE(Contains(again.out, "0 steps of 100 s, 0 s simulated")) << again.out;
        EXPECT_TRUE(Contains(again.out,
                             "\nstopped after step 0 of 5: step 1 would carry objects out of "
                             "the range of numbers (the time step of 100 s is too large)\n"))
            << again.out;
        EXPECT_EQ(batchtest::ReportNumbers(again.out, "energy drift (J)"), std::vector<double>{0});
        for (const char* figure :
             {"total energy (J)", "momentum x (kg m/s)", "angular momentum (kg m^2/s)"})
        {
            const std::vector<double> n = batchtest::ReportNumbers(again.out, figure);
            ASSERT_EQ(n.size(), 2u) << figure;
            EXPECT_EQ(n[0], n[1]) << figure;
        }
        EXPECT_EQ(ReadBytes(dir / "again.plm"), ReadBytes(dir / "two.plm"));
    }
}

// Two bodies 1e-30 m apart, which no step of the double-precision kinds can
// follow: the run stops at step 1 naming them, and advises --merge where
// they touch. With --merge they merge before the step and the run goes on.
TEST(BatchToolInput, BodiesThatNearlyShareAPlaceAreNamed)
{
    TempFolder dir;
    const auto write = [&dir](float radius, const std::string& name) {
        univers u = testsupport::UniverseOf({batchtest::Body(0, 0, 0, 0, 5.98e24f, radius),
                                             batchtest::Body(1e-30f, 0, 0, 0, 7.35e22f, radius)});
        u.GetBodies().SetName(0, "Earth");
        u.GetBodies().SetName(1, "Moon");
        WriteBytes(dir / name, universefile::Format(u.GetBodies()));
        return dir / name;
    };
    const std::string touching = write(1e6f, "touching.plm");
    const std::string specks = write(1e-40f, "specks.plm");
    const std::string said =
        "pelastrum-batch: step 1 would carry objects out of the range of numbers; stopped after "
        "step 0, which the outputs hold. Objects 0 (Earth) and 1 (Moon) nearly share a place "
        "(1e-30 m apart): no time step, however small, can follow them. ";
    struct Case
    {
        std::string input;
        const char* integrator;
        std::string advice;
    };
    for (const Case& c :
         {Case{touching, "leapfrog", "Run with --merge to merge them, or move one of them."},
          Case{touching, "pefrl", "Run with --merge to merge them, or move one of them."},
          Case{specks, "leapfrog", "Move one of them, or remove one."}})
    {
        SCOPED_TRACE(c.input + " " + c.integrator);
        const ChildResult r =
            RunGuarded({c.input, "--steps", "3", "--integrator", c.integrator, "--report"}, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, said + c.advice + "\n");
        EXPECT_TRUE(Contains(r.out, "\nstopped after step 0 of 3: step 1 would carry objects out "
                                    "of the range of numbers (objects 0 and 1 nearly share a "
                                    "place, 1e-30 m apart: no time step can follow them)\n"))
            << r.out;
    }
    const ChildResult merged = RunGuarded(
        {touching, "--steps", "3", "--integrator", "leapfrog", "--merge", "--report"}, dir);
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.err, "");
    EXPECT_TRUE(Contains(merged.out, "1 body, 3 steps of 150 s")) << merged.out;
    EXPECT_EQ(batchtest::ReportNumbers(merged.out, "merges"), std::vector<double>{1});
}
