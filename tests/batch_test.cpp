// pelastrum-batch: its parts in-process (options, numbers, figures, progress,
// output file), then the tool itself run as a child process.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "batchOptions.h"
#include "batchReport.h"
#include "csvOutput.h"
#include "outputFile.h"
#include "progressMeter.h"
#include "support/modelSupport.h"
#include "rangeGuard.h"
#include "univers.h"

#ifndef PELASTRUM_BATCH_TOOL
#error "PELASTRUM_BATCH_TOOL must name the pelastrum-batch executable"
#endif

namespace fs = std::filesystem;
using testsupport::Bits;

namespace
{
// m^3 kg^-1 s^-2, written out on purpose: the report's formulas are checked
// independently of the model's own constant.
constexpr double kG = 6.67e-11;

// ------------------------------------------------------------ helpers

// A fresh folder per test, removed afterwards.
class TempFolder
{
public:
    // mkdtemp replaces the six X characters inside the string it is given, so the template is a
    // modifiable local string and path is set from it only afterwards. A test that declares the
    // folder before a Child has the child destroyed first, and so the folder is not removed under
    // a running tool.
    TempFolder()
    {
        std::string name = (fs::path(::testing::TempDir()) / "batch-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
        path = name;
    }
    ~TempFolder()
    {
        // The overload with an error code does not report a failed removal by throwing, which
        // matters here because an exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Returns a string, not a path, so that results can go straight into argument lists and
    // messages. Since / binds tighter than +, an expression such as "cannot read '" + dir /
    // "absent.plm" + "'" joins the path first and needs no brackets.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    // Bare names of the direct entries, without descending into subfolders. A set makes
    // comparisons independent of the order in which the directory hands out its entries, and a
    // leftover temporary file shows up as an extra name.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(path))
            names.insert(e.path().filename().string());
        return names;
    }

    fs::path path;
};

// A file that cannot be opened reads as an empty string, the same as an empty file. Child::Wait
// depends on this when standard error went to a descriptor and no .stderr file exists.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // tool can be started right after the call and finds the whole text.
    std::ofstream(path, std::ios::binary) << text;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

systeme Body(float x, float y, float vx, float vy, float mass, float radius = 1000.0f)
{
    return systeme(x, y, vx, vy, mass, radius);
}

// Bodies get their index from their place in the list. Tests rely on that order when they name a
// body by number, as with the Moon at index 1 of EarthMoon.
univers Universe(std::initializer_list<systeme> bodies)
{
    univers u;
    for (const systeme& b : bodies)
        u.AddSystem(b);
    return u;
}

// Earth and Moon with values that are not round in binary.
univers EarthMoon()
{
    systeme earth = Body(0, 0, 0, -12.6f, 5.98e24f, 6.378e6f);
    earth.SetRGB(0, 0, 255);
    systeme moon = Body(3.844e8f, 1.25e6f, -3.3f, 1022.0f, 7.35e22f, 1.737e6f);
    moon.SetRGB(200, 200, 200);
    return Universe({earth, moon});
}

// Two bodies on a circular orbit about their centre of mass at the origin:
// relative speed 1000 m/s, separation r = G (m1 + m2) / v^2 = 5.336e8 m. Every
// value is exact in seven decimal digits, so the file holds it unrounded.
constexpr double kCircleM1 = 6e24, kCircleM2 = 2e24, kCircleR = 5.336e8;
univers CircularOrbit()
{
    // Both sums vanish: 6e24 * -1.334e8 + 2e24 * 4.002e8 = 0 puts the centre of mass at the
    // origin, and 6e24 * -250 + 2e24 * 750 = 0 leaves no momentum. The two velocities differ by
    // the 1000 m/s that the separation was worked out for. Changing one value means working out
    // the others again.
    return Universe({Body(-1.334e8f, 0, 0, -250.0f, 6e24f), Body(4.002e8f, 0, 0, 750.0f, 2e24f)});
}

// Hands the path back so that a call can be nested in an argument list or in ReadAll. A failed
// save marks the test as failed but does not stop it, because a function that returns a value
// cannot use the ASSERT macros.
std::string SaveTo(const univers& u, const std::string& path)
{
    const UniverseFileResult r = u.SaveUniverse(path);
    EXPECT_TRUE(r.ok) << path << ": " << r.error;
    return path;
}

// Expected results start from the saved file and not from the universe in memory. Saving rounds to
// seven digits, so only a universe loaded from the same file begins with the very floats that the
// tool begins with.
univers LoadFrom(const std::string& path)
{
    univers u;
    const UniverseFileResult r = u.LoadUniverse(path);
    EXPECT_TRUE(r.ok) << path << ": " << r.error;
    return u;
}

// ------------------------------------------------------------ child process

struct ChildSetup
{
    std::vector<std::pair<std::string, std::string>>
        env;                              ///< added to (or replacing) the environment
    rlim_t fileSizeLimit = RLIM_INFINITY; ///< bytes; SIGXFSZ is then ignored
};

struct ChildResult
{
    // Adding 1000 keeps a death by signal apart from any exit status, which is at most 255. A tool
    // that catches SIGINT and exits with 128 + 2 gives 130, while one killed by it gives 1002.
    int status = -1; ///< exit status, or 1000 + signal when killed
    std::string out;
    std::string err;
};

// What the child gets: argv and envp built before fork, so that between fork
// and exec only async-signal-safe calls are made (the model may have started
// a helper thread in this process).
struct ExecPlan
{
    // Works in two passes: first every argument and variable goes into strings, then the pointers
    // are taken. Taking a pointer while strings still grows would leave it dangling, since growth
    // moves the elements and short strings keep their characters inside the object. With args
    // {"--help"}, argc is 2 and argv becomes tool, "--help", null.
    ExecPlan(const std::vector<std::string>& args, const ChildSetup& setup)
    {
        strings.push_back(PELASTRUM_BATCH_TOOL);
        strings.insert(strings.end(), args.begin(), args.end());
        argc = strings.size();
        // English system messages, to compare with strerror here; the
        // setup's variables come after and win.
        std::map<std::string, std::string> overrides = {{"LC_ALL", "C"}};
        for (const auto& [name, value] : setup.env)
            overrides[name] = value;
        for (char** e = environ; *e != nullptr; ++e)
        {
            // A variable that is going to be overridden is left out here, so each overridden name
            // appears once in the new environment. With two entries of the same name, it would
            // depend on the reader which one counts. An entry without '=' is compared as a whole.
            const std::string entry = *e;
            if (overrides.count(entry.substr(0, entry.find('='))) == 0)
                strings.push_back(entry);
        }
        for (const auto& [name, value] : overrides)
            strings.push_back(name + "=" + value);
        for (std::size_t i = 0; i < strings.size(); ++i)
        {
            (i < argc ? argv : envp).push_back(strings[i].data());
            // execve finds the end of each list by its null pointer, so argv is closed right after
            // its last argument, before the first variable goes to envp.
            if (i + 1 == argc)
                argv.push_back(nullptr);
        }
        envp.push_back(nullptr);
    }

    std::vector<std::string> strings; // owns every argument and variable
    std::size_t argc = 0;
    std::vector<char*> argv, envp;
};

// Runs in the forked child and does not come back: it either becomes the tool or exits. Everything
// it needs was prepared by the parent. An ignored signal and a resource limit both survive execve,
// so they can be set here on the tool's behalf.
[[noreturn]] void ExecTool(const ExecPlan& plan, const ChildSetup& setup, int outFd, int errFd)
{
    if (setup.fileSizeLimit != RLIM_INFINITY)
    {
        signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        // The limit holds for each file separately, the captured output files included, so a test
        // has to keep it well above what the tool prints.
        const rlimit limit{setup.fileSizeLimit, setup.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Standard input comes from /dev/null, so a tool that tried to read would get end of file at
    // once instead of waiting for the terminal of whoever runs the tests.
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    execve(plan.argv[0], plan.argv.data(), plan.envp.data());
    // Reached only when execve fails. _exit skips the exit handlers and stream buffers that the
    // child copied from the test program, which exit would run a second time. The parent then sees
    // status 127, the shell's usual value for a command that was not found.
    _exit(127);
}

int DecodeStatus(int raw)
{
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return 1000 + WTERMSIG(raw);
    return -1;
}

// A running tool whose standard output and error go to files in folder.
class Child
{
public:
    // With errFd at 0 or above, standard error goes to that descriptor instead of a file, and
    // ChildResult::err then stays empty. The descriptor remains the caller's to close. The file
    // names begin with a dot and are known to OutputNames, which leaves them out of its
    // comparisons.
    Child(const std::vector<std::string>& args, const TempFolder& folder,
          const ChildSetup& setup = {}, int errFd = -1)
        : outPath(folder.path.string() + "/.stdout"), errPath(folder.path.string() + "/.stderr")
    {
        const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int fileErr =
            errFd >= 0 ? -1 : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const ExecPlan plan(args, setup);
        // Buffered output of the test program is written out first, so that the forked process
        // does not start with a copy of unwritten text.
        std::fflush(nullptr);
        pid = fork();
        if (pid == 0)
            ExecTool(plan, setup, outFd, errFd >= 0 ? errFd : fileErr);
        // The child has its own duplicates of these descriptors. The parent's are closed because
        // it later reads the files by name, and open ones would add up over the many runs.
        close(outFd);
        if (fileErr >= 0)
            close(fileErr);
    }
    // A failed ASSERT leaves a test at once, possibly with the tool still at work on billions of
    // steps. Killing it here keeps it from outliving the test, and the Wait that follows collects
    // its status so that no zombie remains. Both must happen before the captured files are
    // removed.
    ~Child()
    {
        if (pid > 0 && !waited)
        {
            kill(pid, SIGKILL);
            Wait();
        }
        std::remove(outPath.c_str());
        std::remove(errPath.c_str());
    }

    // Asks without blocking: waitpid with WNOHANG gives 0 while the child is alive. When it gives
    // the pid, the status has been collected and can't be asked for again, so it is stored for
    // Wait to return.
    bool Running()
    {
        if (waited)
            return false;
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) == pid)
        {
            waited = true;
            status = DecodeStatus(raw);
        }
        return !waited;
    }

    // May be called more than once, and also after Running has seen the end, since the stored
    // status is then used. The files are read only after the child is gone, which is what makes
    // the captured text complete.
    ChildResult Wait()
    {
        if (!waited)
        {
            int raw = 0;
            // A signal that arrives in this process can interrupt the wait. That is not the end of
            // the child, so the call is repeated on EINTR and on no other error.
            while (waitpid(pid, &raw, 0) < 0 && errno == EINTR)
            {
            }
            waited = true;
            status = DecodeStatus(raw);
        }
        return {status, ReadAll(outPath), ReadAll(errPath)};
    }

    // Public because tests send signals to the tool while it runs.
    pid_t pid = -1;

private:
    std::string outPath, errPath;
    bool waited = false;
    int status = -1;
};

ChildResult RunTool(const std::vector<std::string>& args, const TempFolder& folder,
                    const ChildSetup& setup = {})
{
    // The temporary Child lives until the end of this statement. Its result is built first, then
    // its destructor removes the captured files, so they are gone when the caller looks into the
    // folder.
    return Child(args, folder, setup).Wait();
}

// The folder's names other than the child's captured streams.
std::set<std::string> OutputNames(const TempFolder& folder)
{
    // The filter matters while a Child is still in scope, as in the interrupt test, because
    // .stdout and .stderr then still lie in the folder.
    std::set<std::string> names = folder.Names();
    names.erase(".stdout");
    names.erase(".stderr");
    return names;
}

// ------------------------------------------------------------ CSV and report

struct CsvRow
{
    // Positions and velocities are float, the type the model uses, so that they can be compared
    // bit by bit. Time is double because it is checked against a product worked out in double.
    std::uint64_t step = 0;
    double time = 0;
    int object = 0;
    float x = 0, y = 0, vx = 0, vy = 0;
};

// Succeeds only if the whole text is one number: an empty text, "1.5x" and "2,5" all fail.
// from_chars ignores the locale, so the result is the same while a test has a German one set.
template <typename T> bool ParseField(const std::string& text, T* value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Every row of a CSV that the tool wrote; a malformed line fails the test.
std::vector<CsvRow> ReadCsv(const std::string& text)
{
    std::vector<CsvRow> rows;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "step,time_s,object,x_m,y_m,vx_m_s,vy_m_s")
    {
        // ADD_FAILURE is used instead of ASSERT because the function returns a value. The rows
        // read so far go back to the caller, whose check of the row count then fails as well. An
        // empty text ends up here, for lack of a header.
        ADD_FAILURE() << "header: " << line;
        return rows;
    }
    while (std::getline(in, line))
    {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string part; std::getline(fields, part, ',');)
            f.push_back(part);
        CsvRow r;
        // from_chars reads the float nearest to the text: bit for bit what
        // the tool printed, if it printed enough digits.
        if (f.size() != 7 || !ParseField(f[0], &r.step) || !ParseField(f[1], &r.time) ||
            !ParseField(f[2], &r.object) || !ParseField(f[3], &r.x) || !ParseField(f[4], &r.y) ||
            !ParseField(f[5], &r.vx) || !ParseField(f[6], &r.vy))
        {
            ADD_FAILURE() << "row: " << line;
            return rows;
        }
        rows.push_back(r);
    }
    return rows;
}

// The numbers after label on the report line that starts with it.
std::vector<double> ReportNumbers(const std::string& report, const std::string& label)
{
    // Takes the first line that begins with label; a match further inside a line does not count,
    // so "energy drift (J)" does not pick up the line "relative energy drift".
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind(label, 0) != 0)
            continue;
        std::vector<double> numbers;
        std::istringstream rest(line.substr(label.size()));
        for (std::string token; rest >> token;)
        {
            // Words and units fail to parse and are passed over, and so are numbers with
            // punctuation attached. From "(bodies 0 and 1, step 100, 10000 s)" only 0 and 10000
            // come through, since "1," and "100," are not plain numbers. Callers should therefore
            // count on the values that directly follow the label.
            double v = 0;
            if (ParseField(token, &v))
                numbers.push_back(v);
        }
        return numbers;
    }
    ADD_FAILURE() << "no line " << label << " in\n" << report;
    return {};
}

// Divides by the expected value, which therefore must not be zero. Figures that should be zero,
// such as the momentum of the circular orbit, are compared with an absolute bound instead.
double RelativeError(double got, double expected)
{
    return std::fabs(got - expected) / std::fabs(expected);
}
} // namespace

// ================================================================ options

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
        // A command line begins with the program's own name, so the parser gets one here that is
        // not part of the case. The list has no closing null pointer; its length alone tells the
        // parser where it ends.
        std::vector<const char*> argv = {"pelastrum-batch"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ParsedCommandLine p = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string where = ::testing::PrintToString(c.args);
        // An ASSERT, since the options of a refused command line would only produce misleading
        // further failures.
        ASSERT_EQ(p.action, ParsedCommandLine::Action::Run) << where << ": " << p.error;
        EXPECT_EQ(p.options.dtGiven, c.dt) << where;
        // dtGiven keeps the number as typed in double precision, while dt is that number rounded
        // to the nearest float. For 0.3 the two differ, and comparing bits shows that no other
        // rounding took place on the way.
        EXPECT_EQ(Bits(p.options.dt), Bits(static_cast<float>(c.dt))) << where;
        EXPECT_EQ(p.options.steps, c.steps) << where;
        EXPECT_EQ(p.options.every, c.every) << where;
        EXPECT_EQ(p.options.input, c.input) << where;
        EXPECT_EQ(p.options.csvPath, c.csv) << where;
        EXPECT_EQ(p.options.savePath, c.save) << where;
        EXPECT_EQ(p.options.report, c.report) << where;
    }
}

TEST(BatchOptions, RejectedCommandLinesSayWhy)
{
    struct Case
    {
        std::vector<const char*> args;
        const char* reason;
    };
    // Several numbers are chosen to catch a careless conversion. The long --steps value is about
    // 1e23, past the 1.8e19 that 64 bits can hold, and "-1" must not wrap round to a huge count.
    // 1e300 / 1e-30 is infinite even as a double. "1,5" and "150s" begin with a valid number, so
    // stopping at the first bad character is not enough.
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
        {{"u.plm", "--steps", "1", "--dt", "150s"}, "--dt needs"},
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
    };
    for (const Case& c : cases)
    {
        std::vector<const char*> argv = {"pelastrum-batch"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ParsedCommandLine p = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string where = ::testing::PrintToString(c.args);
        EXPECT_EQ(p.action, ParsedCommandLine::Action::Error) << where;
        // Only a part of the message is compared, which leaves its wording free as long as the
        // reason and the option concerned are named.
        EXPECT_TRUE(Contains(p.error, c.reason)) << where << " said: " << p.error;
    }
}

TEST(BatchOptions, HelpAndVersionNeedNoFile)
{
    const char* help[] = {"pelastrum-batch", "--help"};
    EXPECT_EQ(ParseCommandLine(2, help).action, ParsedCommandLine::Action::Help);
    // This line names a file but gives neither --steps nor --until, which would otherwise be an
    // error. It shows that --version takes precedence over that check.
    const char* version[] = {"pelastrum-batch", "u.plm", "--version"};
    EXPECT_EQ(ParseCommandLine(3, version).action, ParsedCommandLine::Action::Version);
    // rfind with position 0 can match only at the very start, so these two lines test how the
    // texts begin.
    EXPECT_EQ(HelpText().rfind(UsageLine() + "\n", 0), 0u);
    EXPECT_EQ(VersionText().rfind("pelastrum-batch ", 0), 0u);
}

// ================================================================ numbers

TEST(BatchNumbers, NineDigitsAsTheCLocalePrintsThem)
{
    // The values sit around the edges of the format: nine digits still print in full as 123456789,
    // while 1234567890 needs ten and becomes 1.23456789e+09. Negative zero keeps its sign, and
    // 0.1f shows its float error once widened to double.
    const double values[] = {0.0,         -0.0,         1.0,       150.0,
                             5.98e24,     -3.1e3,       1.6675013, 1e-45,
                             123456789.0, 1234567890.0, 0.1f,      3.4028234663852886e38,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    // The expected text comes from snprintf, which follows the current locale. If another test had
    // left a different one set, the comparison itself would be wrong, so the test stops here.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    for (const double v : values)
    {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.9g", v);
        EXPECT_EQ(FormatNumber(v), expected);
    }
    EXPECT_EQ(FormatNumber(std::nan("")).find("nan"), 0u);
}

TEST(BatchNumbers, EveryFloatComesBackBitForBit)
{
    // The seed is fixed so that a failure comes back on the next run. Random bit patterns spread
    // evenly over all exponents and reach tiny and subnormal values, whereas random numbers from a
    // range would nearly all be large.
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    int checked = 0;
    while (checked < 20000)
    {
        const std::uint32_t b = bits(rng);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // Patterns with all exponent bits set are infinities or NaNs, about one in 256. They are
        // not counted, so the loop still checks the full 20000 finite values.
        if (!std::isfinite(f))
            continue;
        ++checked;
        const std::string text = FormatNumber(static_cast<double>(f));
        float back = 0;
        ASSERT_TRUE(ParseField(text, &back)) << text;
        ASSERT_EQ(Bits(back), Bits(f)) << text;
    }
}

TEST(BatchNumbers, CsvRowsDoNotFollowTheLocale)
{
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr)
    {
        // Normally a missing locale skips the test. With this variable set to anything but an
        // empty text or 0 it fails instead, so that a machine meant to have the locale cannot pass
        // over the check unnoticed.
        const char* required = std::getenv("PELASTRUM_REQUIRE_LOCALE");
        if (required != nullptr && *required != '\0' && std::string(required) != "0")
            FAIL() << "the de_DE.UTF-8 locale is missing (run make deps)";
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    }
    // Shows that the German locale really is in force. Without this, the comparison of the rows
    // would also pass on a system where the locale changes nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    const std::string underGerman = probe;
    std::string rows;
    AppendCsvRows(&rows, 3, 450.5, Universe({Body(1.5f, -2.25f, 0.125f, 1e-7f, 1)}));
    // The locale belongs to the whole process, so it is put back before the first assertion. An
    // ASSERT that failed earlier would leave the test with commas still in force for the tests
    // after it.
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(underGerman, "2,5") << "the German locale did not take effect";
    EXPECT_EQ(rows, "3,450.5,0,1.5,-2.25,0.125,1.00000001e-07\n");
}

// ================================================================ figures

TEST(BatchFigures, SumsOverBodies)
{
    // K = 2*9/2 + 1*4/2 = 11; U = -G*2*1/5; p = (6, -2); L = 1*(3*(-2) - 4*0) = -6.
    const univers u = Universe({Body(0, 0, 3, 0, 2), Body(3, 4, 0, -2, 1)});
    const ConservedFigures f = Measure(u);
    EXPECT_DOUBLE_EQ(f.kinetic, 11.0);
    EXPECT_DOUBLE_EQ(f.potential, -kG * 2.0 / 5.0);
    EXPECT_DOUBLE_EQ(f.total, 11.0 - kG * 2.0 / 5.0);
    EXPECT_DOUBLE_EQ(f.momentumX, 6.0);
    EXPECT_DOUBLE_EQ(f.momentumY, -2.0);
    EXPECT_DOUBLE_EQ(f.angularMomentum, -6.0);
    EXPECT_EQ(f.nonFinite, 0);

    const ConservedFigures none = Measure(univers());
    EXPECT_EQ(none.total, 0.0);
    EXPECT_EQ(none.nonFinite, 0);
}

TEST(BatchFigures, MasslessBodiesAreLeftOutAndNonFiniteOnesCounted)
{
    // A massless body sitting on a massive one: counted in nothing, and no 0/0.
    const univers withProbe =
        Universe({Body(0, 0, 0, 0, 5e24f), Body(0, 0, 7, 7, 0), Body(1e7f, 0, 0, 0, 1e22f)});
    const ConservedFigures f = Measure(withProbe);
    // The expected value uses the masses as floats, because 5e24 and 1e22 have no exact float and
    // the universe holds the rounded ones. Plain double constants would miss by more than
    // EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(f.potential, -kG * double(5e24f) * double(1e22f) / 1e7);
    EXPECT_EQ(f.kinetic, 0.0);
    EXPECT_EQ(f.momentumX, 0.0);
    EXPECT_EQ(f.nonFinite, 0);

    // One body has an infinite position, one a NaN velocity and the third is sound, hence a count
    // of 2. A check of positions alone would find only one.
    const univers broken =
        Universe({Body(INFINITY, 0, 0, 0, 1), Body(0, 0, 0, NAN, 1), Body(5, 5, 1, 1, 1)});
    EXPECT_EQ(Measure(broken).nonFinite, 2);
}

TEST(BatchFigures, ClosestApproachKeepsTheFirstStepOfTheMinimum)
{
    ClosestApproach c;
    // A single body makes no pair, so there is still no distance to report, and Seen has to stay
    // false.
    c.Observe(Universe({Body(0, 0, 0, 0, 1)}), 0);
    EXPECT_FALSE(c.Seen());

    // Pair (1, 2) is the closest; it comes closer at step 2 and again as
    // close at step 3, which must not replace step 2.
    c.Observe(Universe({Body(0, 0, 0, 0, 1), Body(100, 0, 0, 0, 1), Body(100, 30, 0, 0, 1)}), 1);
    c.Observe(Universe({Body(0, 0, 0, 0, 1), Body(100, 0, 0, 0, 1), Body(100, 4, 0, 0, 1)}), 2);
    c.Observe(Universe({Body(0, 0, 0, 0, 1), Body(100, 0, 0, 0, 1), Body(104, 0, 0, 0, 1)}), 3);
    // Both distances to the NaN body are NaN, and the remaining pair is 100 apart. Neither may
    // disturb the minimum of 4 from step 2.
    c.Observe(Universe({Body(0, 0, 0, 0, 1), Body(100, 0, 0, 0, 1), Body(NAN, 0, 0, 0, 1)}), 4);
    ASSERT_TRUE(c.Seen());
    EXPECT_EQ(c.Distance(), 4.0);
    EXPECT_EQ(c.First(), 1);
    EXPECT_EQ(c.Second(), 2);
    EXPECT_EQ(c.Step(), 2u);
}

// ================================================================ progress

TEST(BatchProgress, LineContents)
{
    struct Case
    {
        std::uint64_t done, total;
        double elapsed;
        const char* line;
    };
    // In the first case 250 steps in 2 s make 125 per second, and the 750 left take 6 s. The
    // percentage is cut, not rounded, so 999 of 1000 shows 99%. The remaining time is rounded up:
    // one step at 100 per second is 0.01 s but shows one second. With no steps done there is no
    // rate, so the time is dashes.
    const Case cases[] = {
        {250, 1000, 2.0, " 25% | 125 steps/s | 0:00:06 left"},
        {999, 1000, 9.99, " 99% | 100 steps/s | 0:00:01 left"},
        {1000, 1000, 4.0, "100% | 250 steps/s | 0:00:00 left"},
        {1, 7201, 1.0, "  0% | 1 steps/s | 2:00:00 left"},
        {0, 1000, 0.5, "  0% | 0 steps/s | --:--:-- left"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressMeter::FormatLine(c.done, c.total, c.elapsed), c.line)
            << c.done << "/" << c.total;
}

// What a terminal line shows after text: '\r' returns to the start, other
// characters overwrite; trailing blanks are dropped.
std::string Screen(const std::string& text)
{
    std::string line;
    std::size_t column = 0;
    for (const char c : text)
    {
        if (c == '\r')
        {
            column = 0;
            continue;
        }
        if (column < line.size())
            line[column] = c;
        else
            line.push_back(c);
        ++column;
    }
    // For a line of blanks only, find_last_not_of gives npos, and adding 1 wraps it to 0. The
    // result is then the empty string, which is what the test of Clear expects.
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(BatchProgress, ShortRunsShowNothingAndLinesAreThrottled)
{
    using namespace std::chrono_literals;
    // The meter is given its times instead of reading a clock, so the test can set moments such as
    // 499 ms and 500 ms exactly and needs no sleep.
    const ProgressMeter::Clock::time_point t0{};
    ProgressMeter m(1000000, t0);
    std::string written = m.Update(10, t0 + 100ms) + m.Update(20, t0 + 499ms);
    EXPECT_EQ(written, "") << "a run shorter than the first delay shows nothing";
    EXPECT_EQ(m.Clear(), "") << "nothing shown, nothing to wipe";

    // All output is collected in one string and replayed by Screen from its beginning, because
    // what a terminal shows depends on the earlier lines too.
    written += m.Update(500000, t0 + 500ms);
    EXPECT_EQ(Screen(written), ProgressMeter::FormatLine(500000, 1000000, 0.5));
    EXPECT_EQ(m.Update(600000, t0 + 600ms), "") << "within the interval";
    // A shorter line must not leave the tail of the longer one behind.
    written += m.Update(1000000, t0 + 2000ms);
    // The first line showed 1000000 steps/s and this one shows 500000, so it is one character
    // shorter. Unless the meter pads with blanks, the last letter of the old line would remain on
    // the screen.
    EXPECT_EQ(Screen(written), ProgressMeter::FormatLine(1000000, 1000000, 2.0));
    written += m.Clear();
    EXPECT_EQ(Screen(written), "");
    EXPECT_EQ(written.back(), '\r') << "the cursor goes back to the start of the line";
}

// ================================================================ output file

TEST(BatchOutputFile, CommitReplacesWholeAndKeepsTheTargetsMode)
{
    TempFolder dir;
    const std::string target = dir / "out.csv";
    WriteAll(target, "earlier\n");
    // 0640 is neither the 0600 of a fresh temporary file nor the usual 0644, so the mode found
    // later can only have come from the earlier target.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const std::string link = dir / "link.csv";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    {
        OutputFile f;
        // Opened through the link on purpose: the new contents must end up in the file that the
        // link points to, with the link left in place.
        ASSERT_TRUE(f.Open(link)) << f.Error();
        ASSERT_TRUE(f.Write(std::string(3 << 20, 'x'))); // past the buffer: some reaches the disk
        EXPECT_EQ(ReadAll(target), "earlier\n") << "target changed before Commit";
        ASSERT_TRUE(f.Commit()) << f.Error();
    }
    EXPECT_EQ(ReadAll(target), std::string(3 << 20, 'x'));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // lstat looks at the link itself, whereas the stat above followed the path to the file.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link itself was replaced";
    EXPECT_EQ(OutputNames(dir), (std::set<std::string>{"out.csv", "link.csv"}));

    // A new file gets 0666 less the umask, not mkstemp's 0600.
    const mode_t mask = umask(022);
    {
        OutputFile f;
        ASSERT_TRUE(f.Open(dir / "new.csv"));
        ASSERT_TRUE(f.Write("a\n"));
        ASSERT_TRUE(f.Commit());
    }
    // The umask belongs to the whole process, so the earlier one is restored. With 022 in force,
    // 0666 loses the two write bits and gives the 0644 checked below.
    umask(mask);
    ASSERT_EQ(stat((dir / "new.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(BatchOutputFile, UncommittedOrFailedLeavesTheEarlierFile)
{
    TempFolder dir;
    const std::string target = dir / "out.csv";
    WriteAll(target, "earlier\n");
    {
        // The inner block ends the object's life before the checks. By then 3 MiB have been
        // written to it, so both a changed target and a temporary file left behind would show.
        OutputFile f;
        ASSERT_TRUE(f.Open(target));
        ASSERT_TRUE(f.Write(std::string(3 << 20, 'x')));
        // goes away uncommitted (a failed run)
    }
    EXPECT_EQ(ReadAll(target), "earlier\n");
    EXPECT_EQ(OutputNames(dir), std::set<std::string>{"out.csv"});

    struct Case
    {
        std::string path;
        int code;
    };
    const Case cases[] = {{dir / "missing/out.csv", ENOENT}, {dir.path.string(), EISDIR}};
    for (const Case& c : cases)
    {
        OutputFile f;
        // After a failed Open the object must stay harmless: Write and Commit refuse as well
        // instead of creating something. The two paths fail for different reasons, a folder that
        // does not exist and a target that is itself a folder.
        EXPECT_FALSE(f.Open(c.path)) << c.path;
        EXPECT_EQ(f.Error(), std::strerror(c.code)) << c.path;
        EXPECT_FALSE(f.Write("x")) << c.path;
        EXPECT_FALSE(f.Commit()) << c.path;
    }
    EXPECT_EQ(OutputNames(dir), std::set<std::string>{"out.csv"});
}

// ================================================================ the tool

struct SteppingCase
{
    const char* name;
    // Kept as text because it goes to the tool unchanged, and the test converts the same text with
    // strtof for its own calculation.
    const char* dt;
    int steps;
    bool cloud; // five scattered bodies instead of Earth and Moon
};

// GoogleTest finds this function by the type of its argument and uses it to describe the
// parameter. Without it, a failure would show the raw bytes of the struct.
void PrintTo(const SteppingCase& c, std::ostream* os)
{
    *os << c.name << " (--dt " << c.dt << ", " << c.steps << " steps)";
}

class BatchTrajectory : public ::testing::TestWithParam<SteppingCase>
{
};

// The CSV holds exactly the states that UpdateTime gives in-process, read back
// bit for bit, at every step; and time_s is step x dt.
TEST_P(BatchTrajectory, MatchesUpdateTimeBitForBit)
{
    const SteppingCase& c = GetParam();
    TempFolder dir;
    const std::string input =
        SaveTo(c.cloud ? testsupport::RandomCloud(5, 11) : EarthMoon(), dir / "in.plm");
    const ChildResult r = RunTool(
        {input, "--dt", c.dt, "--steps", std::to_string(c.steps), "--csv", dir / "out.csv"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "a run with stderr not a terminal is quiet";
    EXPECT_EQ(r.out, "");

    const std::vector<CsvRow> rows = ReadCsv(ReadAll(dir / "out.csv"));
    univers expected = LoadFrom(input);
    const int n = expected.GetSystemNumber();
    const float dt = std::strtof(c.dt, nullptr);
    // One state more than there are steps, because the start is written as step 0.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>((c.steps + 1) * n));
    for (int step = 0; step <= c.steps; ++step)
    {
        for (int i = 0; i < n; ++i)
        {
            // Rows are grouped by step and ordered by body within a step. With two bodies, step 2
            // of body 1 is at 2 * 2 + 1 = 5.
            const CsvRow& row = rows[static_cast<std::size_t>(step) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)];
            const systeme b = expected.GetSystem(i);
            ASSERT_EQ(row.step, static_cast<std::uint64_t>(step));
            ASSERT_EQ(row.object, i);
            // The time is printed with nine digits, so rounding costs at most 5e-9 of its value;
            // at step 0 the bound is zero and the time must be exactly 0. The factor is the float
            // dt. For 0.1 that float is about 1.5e-8 too large in relation, so a tool that used
            // the typed number would fail here.
            ASSERT_LE(std::fabs(row.time - step * static_cast<double>(dt)), 5e-9 * step * dt)
                << "step " << step;
            ASSERT_EQ(Bits(row.x), Bits(b.GetX())) << "step " << step << " body " << i;
            ASSERT_EQ(Bits(row.y), Bits(b.GetY())) << "step " << step << " body " << i;
            ASSERT_EQ(Bits(row.vx), Bits(b.GetVx())) << "step " << step << " body " << i;
            ASSERT_EQ(Bits(row.vy), Bits(b.GetVy())) << "step " << step << " body " << i;
        }
        // Advances only after the comparison, so that step 0 is checked against the loaded state,
        // which has not been moved yet.
        expected.UpdateTime(dt);
    }
}

// The last argument names each test after its case. GoogleTest accepts letters and digits there
// and needs the names to differ, so a new case needs a name of its own without blanks.
INSTANTIATE_TEST_SUITE_P(Runs, BatchTrajectory,
                         ::testing::Values(SteppingCase{"OneDefaultStep", "150", 1, false},
                                           SteppingCase{"OneShortStep", "10", 1, false},
                                           SteppingCase{"ManyFractionalSteps", "0.1", 40, false},
                                           SteppingCase{"Cloud", "3600", 30, true}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    // Rows fall on multiples of --every, starting with 0, and the last step gets none of its own:
    // 10 steps with --every 3 end at row 9, and 2 steps with --every 5 leave just the start.
    // --until 900 is exactly 6 steps of 150 s and must not be rounded up to 7.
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
        const std::vector<CsvRow> rows = ReadCsv(ReadAll(dir / "out.csv"));
        ASSERT_EQ(rows.size(), 2 * c.steps.size()) << where;
        for (std::size_t k = 0; k < rows.size(); ++k)
        {
            // There are two bodies, so k / 2 is the place in the list of steps and k % 2 the body.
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
    // Two bodies at steps 0, 1 and 2 make six rows. ReadCsv fails on any line that is not a row,
    // so this also shows that nothing else was printed in between.
    EXPECT_EQ(ReadCsv(r.out).size(), 6u);
}

// The final universe reopens equal to the in-memory result to the file's
// seven significant digits (which is why a run continued from a saved file
// is not bit-exact), colours and radii exactly.
TEST(BatchTool, SaveReopensToSevenDigits)
{
    TempFolder dir;
    const std::string input = SaveTo(testsupport::RandomCloud(6, 5), dir / "in.plm");
    // Puts an older file in the way, so that the test covers replacing one as well. If the tool
    // left it alone, LoadFrom would refuse its text.
    WriteAll(dir / "out.plm", "earlier\n");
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
            // %e keeps 7 digits: half a unit of the 7th is at most 5e-7 of the
            // value; reading back to a float adds at most 6e-8 more.
            EXPECT_LE(std::fabs(double(got) - double(want)), 5.7e-7 * std::fabs(double(want)))
                << "body " << i << ": " << got << " vs " << want;
        EXPECT_EQ(a.GetRadius(), b.GetRadius());
        EXPECT_EQ(a.GetRed(), b.GetRed());
        EXPECT_EQ(a.GetGreen(), b.GetGreen());
        EXPECT_EQ(a.GetBlue(), b.GetBlue());
    }
    EXPECT_EQ(OutputNames(dir), (std::set<std::string>{"in.plm", "out.plm"}));
}

// A body near the top of the float range moving outward: step 27 would carry
// it to infinity. The run stops there, and every output ends with step 26.
TEST(BatchTool, AStepOutOfRangeStopsWithTheLastFiniteState)
{
    TempFolder dir;
    // The second body moves 1.5e36 m per step of 150 s. After 26 steps it is at 3.39e38, still
    // below the largest float of about 3.403e38; the 27th would bring it to 3.405e38. The numbers
    // depend on each other and on the default step.
    const std::string input =
        SaveTo(Universe({Body(0, 0, 0, 0, 1.0f), Body(3e38f, 0, 1e34f, 0, 1.0f)}), dir / "in.plm");
    univers expected = LoadFrom(input);
    for (int s = 0; s < 26; ++s)
        expected.UpdateTime(150.0f);
    ASSERT_TRUE(IsFinite(expected));
    // Works on a copy, because expected has to stay at step 26 for the comparisons with the files
    // below.
    univers beyond = expected;
    beyond.UpdateTime(150.0f);
    ASSERT_FALSE(IsFinite(beyond)) << "the set-up must leave the range at step 27";

    const ChildResult r = RunTool({input, "--steps", "100", "--csv", dir / "out.csv", "--save",
                                   dir / "out.plm", "--report"},
                                  dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "step 27 would carry objects out of the range of numbers"))
        << r.err;
    EXPECT_TRUE(Contains(r.err, "stopped after step 26")) << r.err;

    const std::vector<CsvRow> rows = ReadCsv(ReadAll(dir / "out.csv"));
    ASSERT_EQ(rows.size(), 2u * 27u) << "steps 0 to 26, two bodies each";
    EXPECT_EQ(rows.back().step, 26u);
    EXPECT_EQ(rows.back().x, expected.GetSystem(1).GetX());
    // Both files are compared as text. The expected one is written by SaveUniverse from the state
    // worked out here, so a single differing digit or colour would show.
    EXPECT_EQ(ReadAll(dir / "out.plm"), ReadAll(SaveTo(expected, dir / "expected.plm")));
    EXPECT_TRUE(Contains(r.out, "26 steps of 150 s")) << r.out;
}

TEST(BatchTool, ReportOfACircularOrbitMatchesTheFormulas)
{
    TempFolder dir;
    const std::string input = SaveTo(CircularOrbit(), dir / "in.plm");
    const ChildResult r = RunTool({input, "--steps", "100", "--report"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string& report = r.out;

    // Circular orbit: K = G m1 m2 / 2r, U = -G m1 m2 / r, E = -G m1 m2 / 2r,
    // L = mu r v, no momentum.
    const double gmm = kG * kCircleM1 * kCircleM2;
    // The reduced mass, 6e24 * 2e24 / 8e24 = 1.5e24 kg. Multiplied by the separation and the
    // relative speed, it gives the angular momentum about the common centre.
    const double mu = kCircleM1 * kCircleM2 / (kCircleM1 + kCircleM2);
    const struct
    {
        const char* label;
        double expected;
    } figures[] = {
        {"kinetic energy (J)", gmm / (2 * kCircleR)},
        {"potential energy (J)", -gmm / kCircleR},
        {"total energy (J)", -gmm / (2 * kCircleR)},
        {"angular momentum (kg m^2/s)", mu * kCircleR * 1000.0},
    };
    for (const auto& f : figures)
    {
        const std::vector<double> v = ReportNumbers(report, f.label);
        ASSERT_EQ(v.size(), 2u) << f.label;
        // The start is held to 1e-6, which leaves room for float rounding of the masses and
        // positions. The end gets 1e-3, because the integrator itself moves the figures over 100
        // steps.
        EXPECT_LT(RelativeError(v[0], f.expected), 1e-6) << f.label << " at the start: " << v[0];
        EXPECT_LT(RelativeError(v[1], f.expected), 1e-3) << f.label << " at the end: " << v[1];
    }
    for (const char* label : {"momentum x (kg m/s)", "momentum y (kg m/s)"})
    {
        const std::vector<double> v = ReportNumbers(report, label);
        ASSERT_EQ(v.size(), 2u) << label;
        // The true value is zero, so the bound is a billionth of the momentum that the heavier
        // body carries alone.
        EXPECT_LT(std::fabs(v[0]), 1e-9 * kCircleM1 * 250.0) << label;
    }

    // The drift lines agree with the start and end totals.
    const std::vector<double> total = ReportNumbers(report, "total energy (J)");
    const std::vector<double> drift = ReportNumbers(report, "energy drift (J)");
    const std::vector<double> relative = ReportNumbers(report, "relative energy drift");
    ASSERT_EQ(total.size(), 2u);
    ASSERT_EQ(drift.size(), 1u);
    ASSERT_EQ(relative.size(), 1u);
    // Both totals are printed with nine digits and may each be off by 5e-9 of their size, so their
    // difference can be off by 1e-8. The bound is twice that.
    EXPECT_NEAR(drift[0], total[1] - total[0], 2e-8 * std::fabs(total[0]));
    EXPECT_NEAR(relative[0], (total[1] - total[0]) / std::fabs(total[0]), 2e-8);
    EXPECT_NE(relative[0], 0.0) << "100 steps of this integrator do change the energy";

    EXPECT_EQ(ReportNumbers(report, "non-finite bodies"), (std::vector<double>{0, 0}));
    EXPECT_TRUE(Contains(report, "2 bodies, 100 steps of 150 s, 15000 s simulated")) << report;
}

// A body that flies past another: the closest approach lies inside the run,
// not at its start or end.
TEST(BatchTool, ReportFindsTheClosestApproachDuringTheRun)
{
    TempFolder dir;
    // 1 kg bodies barely pull: body 1 crosses x = 0 at step 100 (1e5 m per step).
    const univers flyby =
        Universe({Body(0, 0, 0, 0, 1), Body(-1e7f, 1e6f, 1000, 0, 1), Body(5e8f, 5e8f, 0, 0, 0)});
    // The third body has no mass and lies far away, so the pair to be found is 0 and 1. At step
    // 100, when body 1 crosses x = 0, the distance is just its height of 1e6 m; the run goes on
    // for 80 more steps, so the minimum is not at its end.
    const std::string input = SaveTo(flyby, dir / "in.plm");
    const ChildResult r = RunTool({input, "--dt", "100", "--steps", "180", "--report"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<double> d = ReportNumbers(r.out, "minimum pair distance (m)");
    ASSERT_FALSE(d.empty()) << r.out;
    EXPECT_LT(RelativeError(d[0], 1e6), 1e-6) << r.out;
    EXPECT_TRUE(Contains(r.out, "(bodies 0 and 1, step 100, 10000 s)")) << r.out;
}

TEST(BatchTool, ErrorsExitWithTheirStatusAndSayWhy)
{
    TempFolder dir;
    const std::string input = SaveTo(EarthMoon(), dir / "in.plm");
    // Kept to show at the end that none of the runs changed the universe file, not even the one
    // that names it as its --csv target.
    const std::string inputText = ReadAll(input);
    fs::create_directory(dir / "folder");
    // Files that hold no universe, or only unreadable objects, are refused.
    fs::create_directory(dir / "inputs");
    const std::string hello = dir / "inputs/hello.txt";
    const std::string empty = dir / "inputs/empty.plm";
    const std::string allBad = dir / "inputs/all-bad.plm";
    WriteAll(hello, "hello world\n");
    WriteAll(empty, "");
    std::string bad = inputText;
    // Every mass gets an x in front of its number, so that no object converts. The search goes on
    // 8 characters further, past the replaced text; starting again at the same place would find
    // "Mass = " in it forever.
    for (std::size_t at = bad.find("Mass = "); at != std::string::npos; at = bad.find("Mass = ", at + 8))
        bad.replace(at, 7, "Mass = x");
    WriteAll(allBad, bad);
    const std::string notUniverse = "It is not a Pelastrum universe file.";
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> said;
    };
    const std::string usage = UsageLine();
    // Status 2 stands for a command line that is refused, status 1 for a file that cannot be read
    // or written. The last case writes one file in two ways, with and without "./", and neither
    // exists yet, so comparing the two texts would not notice the clash.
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
        {{empty, "--steps", "1", "--save", dir / "out.plm"}, 1, {"cannot read '" + empty + "': " + notUniverse}},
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
        // Checked after every case: a run that fails must leave no output and no temporary file.
        // Since the cases share one folder, a leftover would also spoil those that follow.
        EXPECT_EQ(OutputNames(dir), (std::set<std::string>{"in.plm", "folder", "inputs"})) << where;
    }
    EXPECT_EQ(ReadAll(input), inputText) << "the universe file was touched";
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
    WriteAll(dir / "out.csv", earlier);
    ChildSetup limited;
    limited.fileSizeLimit = 64 * 1024; // far less than the ~3 MB this run writes
    const ChildResult r =
        RunTool({input, "--steps", "25000", "--csv", dir / "out.csv", "--save", dir / "out.plm"},
                dir, limited);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(
        Contains(r.err, "cannot write --csv '" + dir / "out.csv" + "': " + std::strerror(EFBIG)))
        << r.err;
    // The user is told that the earlier file still stands, and the two checks after this one
    // verify that it does.
    EXPECT_TRUE(Contains(r.err, "left as it was")) << r.err;
    EXPECT_EQ(ReadAll(dir / "out.csv"), earlier);
    EXPECT_EQ(OutputNames(dir), (std::set<std::string>{"in.plm", "out.csv"}))
        << "no temporary file, no save";
}

TEST(BatchTool, DroppedBlocksAreCountedOnStandardError)
{
    TempFolder dir;
    std::string text = ReadAll(SaveTo(testsupport::RandomCloud(3, 2), dir / "in.plm"));
    // The search for the mass starts at "Object 1", so it finds the one in that block and not the
    // first in the file. If the heading were missing, the inner find would give npos, the outer
    // one too, and the next line would stop the test.
    const std::size_t mass = text.find("Mass = ", text.find("Object 1"));
    ASSERT_NE(mass, std::string::npos);
    text.replace(mass, 7, "Mass = x"); // body 1 no longer converts
    WriteAll(dir / "in.plm", text);
    const ChildResult r = RunTool({dir / "in.plm", "--steps", "1", "--csv", dir / "out.csv"}, dir);
    // A dropped block is only a warning: the run goes on with the two remaining bodies and still
    // ends with status 0.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "warning: '" + dir / "in.plm" + "': 1 body block was dropped"))
        << r.err;
    EXPECT_EQ(ReadCsv(ReadAll(dir / "out.csv")).size(), 4u); // two bodies, steps 0 and 1
}

// Under a German locale the save file takes ',' like the program's, while
// the CSV and the report keep '.'.
TEST(BatchTool, CsvAndReportIgnoreTheUsersLocale)
{
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
    {
        const char* required = std::getenv("PELASTRUM_REQUIRE_LOCALE");
        if (required != nullptr && *required != '\0' && std::string(required) != "0")
            FAIL() << "the de_DE.UTF-8 locale is missing (run make deps)";
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    }
    // The call above only tried whether the locale exists. The test itself goes on with "C", so
    // the input file is written with '.' and only the tool runs under the German locale, through
    // its environment.
    std::setlocale(LC_NUMERIC, "C");
    TempFolder dir;
    const std::string input = SaveTo(EarthMoon(), dir / "in.plm");
    ChildSetup german;
    // Replaces the LC_ALL=C that ExecPlan would otherwise set. LC_ALL also outranks any other
    // locale variable inherited from the user.
    german.env = {{"LC_ALL", "de_DE.UTF-8"}};
    const ChildResult r = RunTool({input, "--dt", "0.5", "--steps", "3", "--csv", dir / "out.csv",
                                   "--save", dir / "out.plm", "--report"},
                                  dir, german);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(ReadAll(dir / "out.plm"), "Mass = 5,980000e+24 kg"))
        << "the locale did not reach the tool";

    const std::vector<CsvRow> rows = ReadCsv(ReadAll(dir / "out.csv"));
    ASSERT_EQ(rows.size(), 8u);
    // Rows 0 and 1 are the two bodies at step 0, so row 2 is the first one at step 1, after half a
    // second.
    EXPECT_EQ(rows[2].time, 0.5);
    const systeme moon = LoadFrom(input).GetSystem(1);
    // Also shows that the tool read the input correctly: a number such as 1.250000e+06, read with
    // ',' as the decimal sign, would stop after the 1.
    EXPECT_EQ(Bits(rows[1].y), Bits(moon.GetY()));
    EXPECT_EQ(Bits(rows[1].vy), Bits(moon.GetVy()));
    EXPECT_EQ(ReportNumbers(r.out, "kinetic energy (J)").size(), 2u) << r.out;
    EXPECT_TRUE(Contains(r.out, "steps of 0.5 s")) << r.out;
}

// A run long enough to show progress, stopped with SIGINT: nothing written,
// the earlier CSV whole. With stderr a terminal the progress line shows; with
// stderr a file, stderr holds only the message about the interruption.
TEST(BatchTool, ProgressOnlyOnATerminalAndInterruptWritesNothing)
{
    using namespace std::chrono_literals;
    TempFolder dir;
    const std::string input = SaveTo(EarthMoon(), dir / "in.plm");
    const std::string earlier = "step,time_s,object,x_m,y_m,vx_m_s,vy_m_s\n";
    // Four billion steps cannot finish while the test is running, so the interruption is certain
    // to come in the middle.
    const std::vector<std::string> args = {input,           "--steps", "4000000000",
                                           "--every",       "1000000", "--csv",
                                           dir / "out.csv", "--save",  dir / "out.plm"};
    // A limit of 30 s on each wait, so that a tool which never shows what is expected fails the
    // test instead of hanging it.
    const auto deadline = [] { return std::chrono::steady_clock::now() + 30s; };

    // stderr on a pseudo-terminal
    {
        WriteAll(dir / "out.csv", earlier);
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
        Child child(args, dir, {}, slave);
        // The child has its own copy of this end. With the parent's closed, the terminal is hung
        // up once the tool exits, and reading from master then fails instead of waiting for more.
        close(slave);
        std::string screen;
        const auto until = deadline();
        // "left" is the last word of a progress line, so the wait ends only when a whole line has
        // arrived. poll gives up after 100 ms each time so that the deadline is looked at even
        // when nothing is printed.
        while (!Contains(screen, "left") && std::chrono::steady_clock::now() < until)
        {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 100) > 0)
            {
                char buffer[512];
                const ssize_t n = read(master, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                screen.append(buffer, static_cast<std::size_t>(n));
            }
        }
        EXPECT_TRUE(Contains(screen, "\r")) << screen;
        EXPECT_TRUE(Contains(screen, "% | ")) << screen;
        EXPECT_TRUE(Contains(screen, " steps/s | ")) << screen;
        kill(child.pid, SIGINT);
        // Drain the terminal so that the tool is never blocked writing to it.
        for (;;)
        {
            pollfd p{master, POLLIN, 0};
            // Stops after 200 ms of silence, or through the failed read below once the tool has
            // closed the terminal. The message about the interruption arrives during this loop.
            if (poll(&p, 1, 200) <= 0)
                break;
            char buffer[512];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            screen.append(buffer, static_cast<std::size_t>(n));
        }
        const ChildResult r = child.Wait();
        close(master);
        // Status 130 is an ordinary exit, so the tool caught the signal and ended by itself;
        // killed by it, the status would be 1002. The text is looked for in screen because r.err
        // is empty when standard error is a terminal.
        EXPECT_EQ(r.status, 128 + SIGINT) << screen;
        EXPECT_TRUE(Contains(screen, "interrupted after")) << screen;
        EXPECT_EQ(ReadAll(dir / "out.csv"), earlier);
        EXPECT_EQ(OutputNames(dir), (std::set<std::string>{"in.plm", "out.csv"}));
    }

    // stderr to a file: wait until the run is under way, then well past the
    // moment a terminal would have shown progress.
    {
        Child child(args, dir);
        const auto until = deadline();
        // The temporary file beside the CSV target is the outside sign that the tool has opened
        // its output and started.
        const auto running = [&dir] {
            for (const std::string& name : dir.Names())
                if (name.rfind("out.csv.tmp", 0) == 0)
                    return true;
            return false;
        };
        while (!running() && child.Running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(10ms);
        // The message is evaluated only if the assertion fails. The tool has ended by then, so
        // Wait returns its error text at once and does not block.
        ASSERT_TRUE(child.Running()) << child.Wait().err;
        // Counted from the moment the run is known to be under way, so the delay before a first
        // progress line has certainly passed. An empty stderr up to here then comes from the
        // missing terminal and not from a short run.
        std::this_thread::sleep_for(ProgressMeter::kFirstDelay + 700ms);
        kill(child.pid, SIGINT);
        const ChildResult r = child.Wait();
        EXPECT_EQ(r.status, 128 + SIGINT) << r.err;
        EXPECT_EQ(r.err.rfind("pelastrum-batch: interrupted after ", 0), 0u) << r.err;
        // One line break means that the message is a single line, and together with the check of
        // its beginning it leaves no room for other output.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(Contains(r.err, "\r")) << r.err;
        EXPECT_EQ(ReadAll(dir / "out.csv"), earlier);
        EXPECT_EQ(OutputNames(dir), (std::set<std::string>{"in.plm", "out.csv"}));
    }
}
