// The progress line: what it says, when it shows, that it is wiped; and the
// tool showing it only on a terminal and writing nothing when interrupted.

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "batch/batchSupport.h"
#include "batch/childProcess.h"
#include "progressMeter.h"
#include "support/fileSupport.h"

using batchtest::ChildProcess;
using batchtest::ChildResult;
using batchtest::Contains;
using batchtest::EarthMoon;
using batchtest::OutputNames;
using batchtest::SaveTo;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace
{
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
    return line.substr(0, line.find_last_not_of(' ') + 1);
}
} // namespace

TEST(BatchProgress, LineContents)
{
    struct Case
    {
        std::uint64_t done, total;
        double elapsed;
        const char* line;
    };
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

TEST(BatchProgress, ShortRunsShowNothingAndLinesAreThrottled)
{
    using namespace std::chrono_literals;
    const ProgressMeter::Clock::time_point t0{};
    ProgressMeter m(1000000, t0);
    std::string written = m.Update(10, t0 + 100ms) + m.Update(20, t0 + 499ms);
    EXPECT_EQ(written, "") << "a run shorter than the first delay shows nothing";
    EXPECT_EQ(m.Clear(), "") << "nothing shown, nothing to wipe";

    written += m.Update(500000, t0 + 500ms);
    EXPECT_EQ(Screen(written), ProgressMeter::FormatLine(500000, 1000000, 0.5));
    EXPECT_EQ(m.Update(600000, t0 + 600ms), "") << "within the interval";
    // A shorter line must not leave the tail of the longer one behind.
    written += m.Update(1000000, t0 + 2000ms);
    EXPECT_EQ(Screen(written), ProgressMeter::FormatLine(1000000, 1000000, 2.0));
    written += m.Clear();
    EXPECT_EQ(Screen(written), "");
    EXPECT_EQ(written.back(), '\r') << "the cursor goes back to the start of the line";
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
    const std::vector<std::string> args = {input,           "--steps", "4000000000",
                                           "--every",       "1000000", "--csv",
                                           dir / "out.csv", "--save",  dir / "out.plm"};
    const auto deadline = [] { return std::chrono::steady_clock::now() + 30s; };

    // stderr on a pseudo-terminal
    {
        WriteBytes(dir / "out.csv", earlier);
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
        ChildProcess child(args, dir, {}, slave);
        close(slave);
        std::string screen;
        const auto until = deadline();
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
        kill(child.Pid(), SIGINT);
        // Drain the terminal so that the tool is never blocked writing to it.
        for (;;)
        {
            pollfd p{master, POLLIN, 0};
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
        EXPECT_EQ(r.status, 128 + SIGINT) << screen;
        EXPECT_TRUE(Contains(screen, "interrupted after")) << screen;
        EXPECT_EQ(ReadBytes(dir / "out.csv"), earlier);
        EXPECT_EQ(OutputNames(dir), (std::set<std::string>{"in.plm", "out.csv"}));
    }

    // stderr to a file: wait until the run is under way, then well past the
    // moment a terminal would have shown progress.
    {
        ChildProcess child(args, dir);
        const auto until = deadline();
        // The CSV's temporary file appears when the run has loaded its input.
        const auto running = [&dir] {
            for (const std::string& name : dir.Names())
                if (name.rfind(".out.csv.", 0) == 0)
                    return true;
            return false;
        };
        while (!running() && child.Running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(child.Running()) << child.Wait().err;
        std::this_thread::sleep_for(ProgressMeter::kFirstDelay + 700ms);
        kill(child.Pid(), SIGINT);
        const ChildResult r = child.Wait();
        EXPECT_EQ(r.status, 128 + SIGINT) << r.err;
        EXPECT_EQ(r.err.rfind("pelastrum-batch: interrupted after ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(Contains(r.err, "\r")) << r.err;
        EXPECT_EQ(ReadBytes(dir / "out.csv"), earlier);
        EXPECT_EQ(OutputNames(dir), (std::set<std::string>{"in.plm", "out.csv"}));
    }
}
