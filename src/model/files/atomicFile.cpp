#include "atomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

namespace
{
// Bytes collected before they go to the system: a CSV row is small, and a
// system call per body and step would cost more than the step.
constexpr std::size_t kBufferBytes = 1 << 20;

// The part of the target's name kept in the temporary file's name, bytes:
// with "." and ".pelastrum-<pid>-<tag>.tmp" around it (at most 33 bytes) the
// name stays within the usual 255-byte limit however long the target's name is.
constexpr std::size_t kNameBytesKept = 200;

// What marks a temporary file as ours: ".<name>" + kMark + "<pid>-<tag>" + kSuffix.
constexpr std::string_view kMark = ".pelastrum-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kTagLength = 6;
constexpr std::size_t kMaxPidDigits = 10;

// Whether c may be in a tag.
bool IsTagChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The process that made the temporary file name, by its name alone; 0 when
// the name is not one of ours.
pid_t OwnerOf(std::string_view name)
{
    const std::size_t mark = name.rfind(kMark);
    if (name.size() < 2 || name.front() != '.' || mark == std::string_view::npos || mark < 2 ||
        name.size() < kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix)
        return 0;
    // "<pid>-<tag>" between the mark and the suffix.
    const std::string_view middle =
        name.substr(mark + kMark.size(), name.size() - kSuffix.size() - mark - kMark.size());
    const std::size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > kMaxPidDigits ||
        middle.size() - dash - 1 != kTagLength)
        return 0;
    long long pid = 0;
    for (char c : middle.substr(0, dash))
    {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    for (char c : middle.substr(dash + 1))
        if (!IsTagChar(c))
            return 0;
    return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

// Removes from folder the temporary files that a process of ours left when
// it was killed mid-write (SIGKILL, a power cut): those named as ours whose
// process is gone, regular files of this user only. A process that still
// runs, this one included, keeps its files; one that may not be signalled
// (EPERM) runs. Processes of another PID namespace sharing the folder are not
// told apart: a file whose number names no process here is taken as left
// over. Failures change nothing and are not reported: this is tidying.
void RemoveLeftOvers(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir))
    {
        const pid_t owner = OwnerOf(entry->d_name);
        if (owner == 0 || owner == self || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Six letters or digits that make a temporary name unlikely to be taken.
std::string RandomTag()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    std::string tag(kTagLength, ' ');
    for (char& c : tag)
        c = kChars[pick(rng)];
    return tag;
}

// Links followed at most before the chain counts as a loop (as the
// system's own limit, SYMLOOP_MAX on Linux).
constexpr int kMaxLinkHops = 40;

// Where a symbolic link finally leads, link after link, a relative one read
// from its own link's folder: the file a link names whether or not it exists
// yet. path itself when it is no link. *error is set to ELOOP when the links
// go round, to readlink's errno when one cannot be read.
std::string FollowLink(const std::string& path, int* error)
{
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop)
    {
        struct stat named;
        if (::lstat(current.c_str(), &named) != 0 || !S_ISLNK(named.st_mode))
            return current;
        std::string leadsTo(static_cast<std::size_t>(named.st_size) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), leadsTo.data(), leadsTo.size());
        if (n < 0)
        {
            *error = errno;
            return current;
        }
        leadsTo.resize(static_cast<std::size_t>(n));
        const std::size_t slash = current.rfind('/');
        current = leadsTo.empty() || leadsTo.front() == '/' || slash == std::string::npos
                      ? leadsTo
                      : current.substr(0, slash + 1) + leadsTo;
    }
    *error = ELOOP;
    return current;
}

// The folder path is in ("." for a bare name), as the system reads it.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
} // namespace

AtomicFile::~AtomicFile()
{
    Discard();
}

std::string AtomicFile::Error() const
{
    if (specialTarget)
        return "not a regular file (only a regular file can be replaced as a whole)";
    if (!linkProblem.empty())
        return linkProblem;
    return errorCode != 0 ? std::string(std::strerror(errorCode)) : std::string();
}

bool AtomicFile::Fail(int code)
{
    errorCode = code;
    failed = true;
    Discard();
    errno = code;
    return false;
}

bool AtomicFile::Open(const std::string& path, SpecialFiles special)
{
    Discard();
    failed = false;
    errorCode = 0;
    specialTarget = false;
    linkProblem.clear();
    if (path.empty())
        return Fail(ENOENT);
    int linkError = 0;
    target = FollowLink(path, &linkError);
    if (linkError != 0)
    {
        linkProblem = linkError == ELOOP ? "the symbolic links lead round in a loop"
                                         : "the symbolic link cannot be read: " +
                                               std::string(std::strerror(linkError));
        return Fail(linkError);
    }

    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // A folder cannot be replaced by a file: say so before anything is written.
    if (exists && S_ISDIR(existing.st_mode))
        return Fail(EISDIR);
    // A link that leads to no file yet: the file is made where it leads, so
    // that the link then names it, as writing through it does elsewhere.
    // Its folder must be there; a folder is never made for it.
    struct stat folderStat;
    if (!exists && target != path &&
        (::stat(FolderOf(target).c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)))
    {
        linkProblem = "the symbolic link leads to '" + target + "', whose folder does not exist";
        return Fail(ENOENT);
    }
    if (exists && !S_ISREG(existing.st_mode) && special == SpecialFiles::WriteInto)
    {
        // A terminal, pipe or device (/dev/stdout): a rename would replace
        // the node itself.
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        return fd >= 0 || Fail(errno);
    }
    if (exists && !S_ISREG(existing.st_mode))
    {
        // The rename would put a regular file in the place of a device or
        // pipe that something else relies on (a link from the configuration
        // file to /dev/null, say).
        specialTarget = true;
        return Fail(ENOTSUP);
    }
    if (!CreateTemporary(target))
        return Fail(errno);
    // Created 0666 less the umask; a file it replaces passes its own mode on.
    if (exists && S_ISREG(existing.st_mode) && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return Fail(errno);
    return true;
}

bool AtomicFile::CreateTemporary(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    folder = dir.empty() ? "." : dir;
    // In the target's own folder, so that the rename stays within one file
    // system; hidden, so that file dialogs do not offer it.
    RemoveLeftOvers(folder);
    const std::string stem = dir + "." + path.substr(dir.size(), kNameBytesKept) +
                             std::string(kMark) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string candidate = stem + RandomTag() + std::string(kSuffix);
        // O_EXCL: never a file that is already there, nor one a link leads to.
        const int opened = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (opened >= 0)
        {
            fd = opened;
            temporary = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false; // errno is EEXIST
}

bool AtomicFile::Write(std::string_view bytes)
{
    if (failed || fd < 0)
        return false;
    buffer.append(bytes.data(), bytes.size());
    return buffer.size() < kBufferBytes || Flush();
}

bool AtomicFile::Flush()
{
    std::size_t done = 0;
    while (done < buffer.size())
    {
        const ssize_t n = ::write(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(errno);
        if (n == 0)
            return Fail(EIO); // a file that takes nothing will not take more
        done += static_cast<std::size_t>(n);
    }
    buffer.clear();
    return true;
}

bool AtomicFile::Commit()
{
    if (failed || fd < 0 || !Flush())
        return false;
    const bool writtenInto = temporary.empty();
    // The data must be on the disk before the rename makes it the target:
    // otherwise a power cut could leave the new name on an empty file. A late
    // write error (a full disk, a quota) shows up here too.
    if (!writtenInto && ::fsync(fd) != 0)
        return Fail(errno);
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0)
        return Fail(errno);
    if (writtenInto)
        return true;
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
        return Fail(errno);
    temporary.clear();
    // Makes the rename itself survive a power cut.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void AtomicFile::Discard()
{
    const int saved = errno;
    if (fd >= 0)
        ::close(fd);
    if (!temporary.empty())
        ::unlink(temporary.c_str());
    fd = -1;
    temporary.clear();
    buffer.clear();
    errno = saved;
}
