// A save killed at a random moment must leave the target file whole: byte
// for byte either the content it had before that save or the new one, and
// loadable without losing a body. A child process saves two universes in
// turn, over and over, and is killed with SIGKILL (no chance to clean up)
// at random moments.
//
// The kill moments come from a seed printed with any failure; set
// PELASTRUM_CRASH_SEED to replay a run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/fileSupport.h"
#include "support/modelSupport.h"
#include "univers.h"
#include "universeFile.h"

namespace fs = std::filesystem;

using testsupport::Bodies;
using testsupport::ReadBytes;

namespace
{
unsigned SeedFromEnvironment(const char* name)
{
    const char* text = std::getenv(name);
    if (text != nullptr && *text != '\0')
        return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    return std::random_device{}();
}

// The saving child: announces each save by its tag ('0' or '1') on the pipe
// before starting it, and never returns. 'X' means a save failed.
[[noreturn]] void SaveForever(int pipeOut, const systemeTab* universes, const std::string& target)
{
    for (unsigned i = 0;; ++i)
    {
        const char tag = static_cast<char>('0' + (i & 1u));
        if (::write(pipeOut, &tag, 1) != 1)
            ::_exit(2);
        if (!universefile::SaveFile(universes[i & 1u], wxString(target)).ok)
        {
            const char failed = 'X';
            (void)::write(pipeOut, &failed, 1);
            ::_exit(1);
        }
    }
}

// Every tag the child announced before it died.
std::string Drain(int pipeIn)
{
    std::string tags;
    char buffer[256];
    for (;;)
    {
        const ssize_t n = ::read(pipeIn, buffer, sizeof buffer);
        if (n > 0)
            tags.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            return tags;
    }
}
} // namespace

TEST(CrashSafeSave, KillsAtRandomMomentsLeaveTheOldOrTheNewFileWhole)
{
    const unsigned seed = SeedFromEnvironment("PELASTRUM_CRASH_SEED");
    SCOPED_TRACE("replay with PELASTRUM_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);

    const testsupport::TempFolder folder;
    const fs::path dir = folder.path;
    const fs::path target = dir / "u.plm";

    // Two universes of different sizes, so that a file mixing them, or cut
    // short, matches neither.
    const std::size_t sizes[2] = {300, 400};
    const systemeTab universes[2] = {Bodies(testsupport::RandomCloud(int(sizes[0]), 21)),
                                     Bodies(testsupport::RandomCloud(int(sizes[1]), 22))};
    const std::string texts[2] = {universefile::Format(universes[0]),
                                  universefile::Format(universes[1])};

    std::uniform_real_distribution<double> phase(0.0, 2.0);
    int killedMidSave = 0; // a temporary file was left: the kill fell inside a save
    int foundNew = 0;      // the file held the content of the save under way
    for (int kill = 0; kill < 100; ++kill)
    {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(fds[0]);
            SaveForever(fds[1], universes, target.string());
        }
        ::close(fds[1]);
        // Let one whole save go by and time it: a freshly forked child is
        // slow at first (its memory is copied as it is touched), and a
        // loaded machine slows everything. The kill then falls anywhere in
        // the next two saves' time: before, inside or after a rename.
        char tagsSeen[2] = {};
        ASSERT_EQ(::read(fds[0], &tagsSeen[0], 1), 1) << "the child did not start saving";
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(::read(fds[0], &tagsSeen[1], 1), 1) << "the child's first save did not end";
        const auto oneSave = std::chrono::steady_clock::now() - started;
        std::this_thread::sleep_for(
            std::chrono::duration_cast<std::chrono::microseconds>(oneSave * phase(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string tags = std::string(tagsSeen, 2) + Drain(fds[0]);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself; tags " << tags;
        ASSERT_EQ(tags.find('X'), std::string::npos) << "a save failed in the child";

        // The save under way is the last announced one; the one before it
        // had completed.
        const std::string& newer = texts[tags.back() - '0'];
        const std::string& older = texts[tags[tags.size() - 2] - '0'];
        const std::string now = ReadBytes(target);
        ASSERT_TRUE(now == older || now == newer)
            << "the file is neither the old nor the new content (" << now.size() << " bytes; old "
            << older.size() << ", new " << newer.size() << ")";
        if (now == newer && now != older)
            ++foundNew;

        systemeTab loaded;
        const UniverseFileResult r = universefile::LoadFile(wxString(target.string()), &loaded);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.droppedBlocks, 0);
        const systemeTab expected = universefile::Parse(now).bodies;
        ASSERT_EQ(loaded.GetCount(), expected.GetCount());
        const std::size_t savedCount = now == texts[0] ? sizes[0] : sizes[1];
        ASSERT_EQ(loaded.GetCount(), savedCount) << "bodies were lost";
        for (std::size_t i = 0; i < expected.GetCount(); ++i)
            ASSERT_EQ(testsupport::FirstDifference(loaded[i], expected[i]), "") << "body " << i;

        // A kill can leave the temporary file of the save under way, and
        // nothing else.
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
        {
            const std::string name = e.path().filename().string();
            if (name == "u.plm")
                continue;
            ASSERT_TRUE(testsupport::IsTemporaryOf("u.plm", name)) << "unexpected file " << name;
            ++killedMidSave;
            fs::remove(e.path());
        }
    }
    std::printf("%d of 100 kills fell inside a save, %d after its rename\n", killedMidSave,
                foundNew);
    // The kills did hit saves under way. (Kills after a rename are fewer and
    // depend on how long the folder's sync takes, so they are only counted.)
    EXPECT_GT(killedMidSave, 0);
}
