// AtomicFile, the writer behind saves and the batch tool's outputs: a target
// is replaced whole or not at all, through a hidden temporary file beside it,
// with the mode, links and umask rules of the program's files.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "atomicFile.h"
#include "support/fileSupport.h"

namespace fs = std::filesystem;

using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace
{
// Past the writer's buffer, so that some of it reaches the disk before Commit.
const std::string kLarge(3 << 20, 'x');

// Permission bits of path (the file a link leads to); 0 when it is missing.
unsigned Mode(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

bool IsLink(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Opens, writes and commits; empty when all went through, else the failing
// step and the reason.
std::string WriteWhole(const std::string& target, const std::string& bytes)
{
    AtomicFile file;
    if (!file.Open(target))
        return "Open: " + file.Error();
    if (!file.Write(bytes))
        return "Write: " + file.Error();
    if (!file.Commit())
        return "Commit: " + file.Error();
    return {};
}

// The names of the entries directly in folder.
std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// The process's umask set to mask while it lives, and back afterwards.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask) : previous(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

    /// The umask now, read by setting it back at once.
    static mode_t Current()
    {
        const mode_t now = ::umask(0);
        ::umask(now);
        return now;
    }

private:
    mode_t previous;
};

// Files of this process limited to limit bytes while it lives, and writes
// past it failing with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    /// RLIM_INFINITY leaves everything as it is.
    explicit FileSizeLimit(rlim_t limit) : active(limit != RLIM_INFINITY)
    {
        if (!active)
            return;
        ::getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{limit, previous.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0) << std::strerror(errno);
    }
    ~FileSizeLimit()
    {
        if (!active)
            return;
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    bool active;
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
};
} // namespace

TEST(AtomicFile, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode)
{
    struct Case
    {
        const char* name;
        mode_t umask;
        unsigned earlierMode; // 0: no earlier file
        unsigned expected;
    };
    const Case cases[] = {
        {"new under 022", 022, 0, 0644},
        {"new under 027", 027, 0, 0640},
        {"new under 077", 077, 0, 0600},
        {"new under 0", 0, 0, 0666},
        {"replaced 0640 under 022", 022, 0640, 0640},
        {"replaced 0604 under 077: the umask does not apply", 077, 0604, 0604},
        {"replaced 0755: execute bits stay", 022, 0755, 0755},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string target = dir / "out.csv";
        if (c.earlierMode != 0)
        {
            WriteBytes(target, "earlier\n");
            ASSERT_EQ(::chmod(target.c_str(), c.earlierMode), 0);
        }
        {
            UmaskScope mask(c.umask);
            EXPECT_EQ(WriteWhole(target, "new\n"), "");
            EXPECT_EQ(UmaskScope::Current(), c.umask) << "the writer changed the umask";
        }
        EXPECT_EQ(ReadBytes(target), "new\n");
        EXPECT_EQ(Mode(target), c.expected);
        EXPECT_EQ(dir.Names(), std::set<std::string>{"out.csv"});
    }
}

// Through a link the file it leads to is replaced, in that file's folder; the
// link stays as it was.
TEST(AtomicFile, SymbolicLinksAreFollowedAndKept)
{
    struct Case
    {
        const char* name;
        std::string leadsTo; // relative to the links folder, or absolute when it starts with '/'
        bool chained;        // through a second link in between
    };
    const Case cases[] = {
        {"absolute", "", false},
        {"relative, from another folder", "../real/u.csv", false},
        {"a link to a link", "../real/u.csv", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        fs::create_directory(dir.path / "real");
        fs::create_directory(dir.path / "links");
        const std::string file = dir / "real/u.csv";
        WriteBytes(file, "earlier\n");
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        const fs::path leadsTo = c.leadsTo.empty() ? fs::path(file) : fs::path(c.leadsTo);
        std::string link = dir / "links/first.csv";
        fs::create_symlink(leadsTo, link);
        if (c.chained)
        {
            link = dir / "links/second.csv";
            fs::create_symlink("first.csv", link);
        }

        AtomicFile f;
        ASSERT_TRUE(f.Open(link)) << f.Error();
        ASSERT_TRUE(f.Write(kLarge));
        EXPECT_EQ(ReadBytes(file), "earlier\n") << "the file changed before Commit";
        ASSERT_TRUE(f.Commit()) << f.Error();

        EXPECT_EQ(ReadBytes(file), kLarge);
        EXPECT_EQ(Mode(file), 0640u);
        EXPECT_TRUE(IsLink(dir / "links/first.csv"));
        EXPECT_EQ(fs::read_symlink(dir / "links/first.csv"), leadsTo);
        if (c.chained)
        {
            EXPECT_EQ(fs::read_symlink(link), fs::path("first.csv"));
        }
        EXPECT_EQ(
            std::distance(fs::directory_iterator(dir.path / "real"), fs::directory_iterator()), 1)
            << "no temporary file left beside the file";
        EXPECT_EQ(
            std::distance(fs::directory_iterator(dir.path / "links"), fs::directory_iterator()),
            c.chained ? 2 : 1)
            << "no temporary file left beside the link";
    }
}

// A link that leads to no file yet is written through: the file is made
// where the link leads, which the link then names, as saving through any
// link does. A link into a folder that does not exist, or a loop of links,
// is refused with its reason, and nothing is made or changed.
TEST(AtomicFile, ALinkToNoFileYetIsWrittenThroughOrRefusedWithItsReason)
{
    struct Case
    {
        const char* name;
        const char* leadsTo; // what dir/links/out.plm holds
        const char* made;    // the file made, relative to dir; empty when refused
        std::string refusal; // Error(), with dir for $ (empty when written)
    };
    const Case cases[] = {
        {"relative, into a folder that is there", "../real/out.plm", "real/out.plm", ""},
        {"through a second link", "second.plm", "real/second.plm", ""},
        {"into a folder that is not there", "../gone/out.plm", "",
         "the symbolic link leads to '$/links/../gone/out.plm', whose folder does not exist"},
        {"a loop", "loop.plm", "", "the symbolic links lead round in a loop"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        fs::create_directory(dir.path / "real");
        fs::create_directory(dir.path / "links");
        const std::string link = dir / "links/out.plm";
        fs::create_symlink(c.leadsTo, link);
        fs::create_symlink("../real/second.plm", dir / "links/second.plm");
        fs::create_symlink("out.plm", dir / "links/loop.plm");
        const std::set<std::string> links = {"out.plm", "second.plm", "loop.plm"};

        std::string refusal = c.refusal;
        if (const std::size_t at = refusal.find('$'); at != std::string::npos)
            refusal.replace(at, 1, dir.path.string());
        EXPECT_EQ(WriteWhole(link, "new\n"), refusal.empty() ? "" : "Open: " + refusal);
        EXPECT_TRUE(IsLink(link));
        EXPECT_EQ(fs::read_symlink(link), fs::path(c.leadsTo));
        EXPECT_EQ(NamesIn(dir.path / "links"), links) << "no file beside the links";
        if (*c.made != '\0')
        {
            EXPECT_EQ(ReadBytes(dir / c.made), "new\n");
            EXPECT_EQ(ReadBytes(link), "new\n") << "the link names the file made";
            EXPECT_EQ(NamesIn(dir.path / "real"),
                      std::set<std::string>{fs::path(c.made).filename().string()});
        }
        else
            EXPECT_EQ(NamesIn(dir.path / "real"), std::set<std::string>{});
        EXPECT_EQ(dir.Names(), (std::set<std::string>{"real", "links"}));
    }
}

// Until Commit the content stands under a hidden temporary name beside the
// target, whatever the length of the target's name; the target is untouched.
TEST(AtomicFile, CommitReplacesTheTargetInOneStep)
{
    const std::string names[] = {"out.csv", std::string(255, 'n')}; // 255: NAME_MAX
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name.size());
        TempFolder dir;
        const std::string target = dir / name;
        WriteBytes(target, "earlier\n");
        AtomicFile f;
        ASSERT_TRUE(f.Open(target)) << f.Error();
        ASSERT_TRUE(f.Write(kLarge));
        ASSERT_TRUE(f.Write("tail\n"));
        EXPECT_EQ(ReadBytes(target), "earlier\n");
        const std::set<std::string> during = dir.Names();
        ASSERT_EQ(during.size(), 2u);
        for (const std::string& entry : during)
            EXPECT_TRUE(entry == name || testsupport::IsTemporaryOf(name.substr(0, 200), entry))
                << entry;

        ASSERT_TRUE(f.Commit()) << f.Error();
        EXPECT_EQ(f.ErrorCode(), 0);
        EXPECT_EQ(ReadBytes(target), kLarge + "tail\n");
        EXPECT_EQ(dir.Names(), std::set<std::string>{name});
    }
}

// Every failure keeps the earlier file byte for byte and removes the
// temporary file at once; the reason is the system's, and every later call
// fails too.
TEST(AtomicFile, FailuresLeaveTheEarlierFileWholeAndNoTemporary)
{
    struct Case
    {
        const char* name;
        std::string target;  // inside the test folder
        std::string content; // what is written
        rlim_t sizeLimit;    // bytes a file may take, RLIM_INFINITY for no limit
        const char* failsAt; // "Open", "Write" or "Commit"
        int code;
    };
    const Case cases[] = {
        {"no such folder", "missing/out.csv", "new\n", RLIM_INFINITY, "Open", ENOENT},
        {"the folder is a file", "earlier.csv/out.csv", "new\n", RLIM_INFINITY, "Open", ENOTDIR},
        {"the target is a folder", "folder", "new\n", RLIM_INFINITY, "Open", EISDIR},
        {"a link to a folder", "to-folder", "new\n", RLIM_INFINITY, "Open", EISDIR},
        {"no name", "", "new\n", RLIM_INFINITY, "Open", ENOENT},
        {"the disk fills past the buffer", "earlier.csv", kLarge, 64 * 1024, "Write", EFBIG},
        {"the disk fills on Commit", "earlier.csv", std::string(100000, 'y'), 64 * 1024, "Commit",
         EFBIG},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        WriteBytes(dir / "earlier.csv", "earlier\n");
        fs::create_directory(dir.path / "folder");
        WriteBytes(dir / "folder/inside", "kept\n");
        fs::create_symlink("folder", dir / "to-folder");
        const std::set<std::string> before = dir.Names();
        const std::string target = c.target.empty() ? std::string() : dir / c.target;

        AtomicFile f;
        std::string failedAt;
        {
            FileSizeLimit limit(c.sizeLimit);
            if (!f.Open(target))
                failedAt = "Open";
            else if (!f.Write(c.content))
                failedAt = "Write";
            else if (!f.Commit())
                failedAt = "Commit";
        }
        EXPECT_EQ(failedAt, c.failsAt);
        EXPECT_EQ(f.ErrorCode(), c.code);
        EXPECT_EQ(f.Error(), std::strerror(c.code));
        EXPECT_FALSE(f.Write("x"));
        EXPECT_FALSE(f.Commit());
        EXPECT_EQ(f.ErrorCode(), c.code) << "the first failure's reason stays";

        EXPECT_EQ(dir.Names(), before) << "a temporary file was left, or a name replaced";
        EXPECT_EQ(ReadBytes(dir / "earlier.csv"), "earlier\n");
        EXPECT_TRUE(fs::is_directory(dir.path / "folder"));
        EXPECT_EQ(ReadBytes(dir / "folder/inside"), "kept\n");
    }
}

TEST(AtomicFile, UncommittedLeavesNothing)
{
    struct Case
    {
        const char* name;
        bool earlier; // the target exists before
        std::function<void(AtomicFile&, const TempFolder&)> end;
    };
    const Case cases[] = {
        {"goes away over an earlier file", true, [](AtomicFile&, const TempFolder&) {}},
        {"goes away under a new name", false, [](AtomicFile&, const TempFolder&) {}},
        {"discarded, then committed", true,
         [](AtomicFile& f, const TempFolder&) {
             f.Discard();
             EXPECT_FALSE(f.Commit());
             EXPECT_FALSE(f.Write("more"));
         }},
        {"opened again for another name", true,
         [](AtomicFile& f, const TempFolder& dir) {
             // The second Open drops the first content; the second goes away
             // uncommitted in turn.
             ASSERT_TRUE(f.Open(dir / "other.csv")) << f.Error();
             ASSERT_TRUE(f.Write("other\n"));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string target = dir / "out.csv";
        if (c.earlier)
            WriteBytes(target, "earlier\n");
        {
            AtomicFile f;
            ASSERT_TRUE(f.Open(target)) << f.Error();
            ASSERT_TRUE(f.Write(kLarge));
            c.end(f, dir);
            EXPECT_EQ(f.ErrorCode(), 0);
        }
        EXPECT_EQ(fs::exists(target), c.earlier);
        if (c.earlier)
        {
            EXPECT_EQ(ReadBytes(target), "earlier\n");
        }
        EXPECT_EQ(dir.Names(),
                  c.earlier ? std::set<std::string>{"out.csv"} : std::set<std::string>{});
    }

    AtomicFile never;
    EXPECT_FALSE(never.Write("x")) << "nothing open";
    EXPECT_FALSE(never.Commit());
    EXPECT_EQ(never.ErrorCode(), 0);
    EXPECT_EQ(never.Error(), "");
}

// A pipe (or terminal, or device) has no content to keep whole: when asked,
// the writer writes into it and leaves the node in place.
TEST(AtomicFile, SpecialFilesAreWrittenIntoWhenAsked)
{
    TempFolder dir;
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    // A reader first, so that opening the pipe for writing does not wait.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0) << std::strerror(errno);

    AtomicFile f;
    ASSERT_TRUE(f.Open(pipe, AtomicFile::SpecialFiles::WriteInto)) << f.Error();
    ASSERT_TRUE(f.Write("rows\n"));
    ASSERT_TRUE(f.Commit()) << f.Error();

    char buffer[16] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "rows\n");
    ::close(reader);
    struct stat st;
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
    EXPECT_EQ(dir.Names(), std::set<std::string>{"pipe"});
}

// Replacing is for regular files: a pipe, or a link to one, is refused
// before anything is written, and stays as it was.
TEST(AtomicFile, SpecialFilesAreNotReplaced)
{
    TempFolder dir;
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    fs::create_symlink("pipe", dir / "link-to-pipe");
    for (const std::string& target : {pipe, dir / "link-to-pipe"})
    {
        SCOPED_TRACE(target);
        AtomicFile f;
        EXPECT_FALSE(f.Open(target));
        EXPECT_EQ(f.ErrorCode(), ENOTSUP);
        EXPECT_TRUE(f.SpecialTarget());
        EXPECT_EQ(f.Error(), "not a regular file (only a regular file can be replaced as a whole)");
        EXPECT_FALSE(f.Write("x"));
        EXPECT_FALSE(f.Commit());
        struct stat st;
        ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
        EXPECT_TRUE(IsLink(dir / "link-to-pipe"));
        EXPECT_EQ(dir.Names(), (std::set<std::string>{"pipe", "link-to-pipe"}));
    }
    // A later Open of a regular file starts afresh.
    AtomicFile f;
    ASSERT_FALSE(f.Open(pipe));
    ASSERT_TRUE(f.Open(dir / "plain")) << f.Error();
    EXPECT_FALSE(f.SpecialTarget());
}

// A writer killed before its rename leaves its temporary file; the next Open
// into that folder removes it once that process is gone, and nothing else:
// not the files of a running process, nor names that are not quite ours.
TEST(AtomicFile, TheNextOpenRemovesWhatKilledWritersLeft)
{
    TempFolder dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        AtomicFile f;
        const bool ok = f.Open(dir / "killed.plm") && f.Write(kLarge);
        const char said = ok ? 'y' : 'n';
        (void)!::write(ready[1], &said, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(said, 'y');
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::set<std::string> leftOver = dir.Names();
    ASSERT_EQ(leftOver.size(), 1u);
    EXPECT_TRUE(testsupport::IsTemporaryOf("killed.plm", *leftOver.begin())) << *leftOver.begin();

    const std::string dead = std::to_string(child);
    const std::set<std::string> kept = {
        ".running.plm.pelastrum-1-abcdef.tmp", // process 1 always runs
        ".running.plm.pelastrum-" + std::to_string(::getpid()) + "-abcdef.tmp", // this one
        ".old.plm.abcdef.tmp",                                                  // no process named
        "plain.plm.pelastrum-" + dead + "-abcdef.tmp",                          // not hidden
        ".upper.plm.pelastrum-" + dead + "-ABCDEF.tmp",                         // not a tag of ours
        ".short.plm.pelastrum-" + dead + "-abcde.tmp",                          // nor this
        ".pelastrum-" + dead + "-abcdef.tmp",            // no name before the mark
        ".folder.plm.pelastrum-" + dead + "-abcdef.tmp", // a folder
        ".link.plm.pelastrum-" + dead + "-abcdef.tmp",   // a link to a file
        "elsewhere.plm",                                 // what the link leads to
    };
    for (const std::string& name : kept)
        if (name.rfind(".folder", 0) == 0)
            fs::create_directory(dir.path / name);
        else if (name.rfind(".link", 0) == 0)
            fs::create_symlink("elsewhere.plm", dir.path / name);
        else
            WriteBytes(dir / name, "not ours to remove\n");

    EXPECT_EQ(WriteWhole(dir / "next.plm", "new\n"), "");
    std::set<std::string> expected = kept;
    expected.insert("next.plm");
    EXPECT_EQ(dir.Names(), expected);
}
