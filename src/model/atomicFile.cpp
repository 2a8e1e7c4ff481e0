#include "atomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace
{
// Bytes collected before they go to the system: a CSV row is small, and a
// system call per body and step would cost more than the step.
constexpr std::size_t kBufferBytes = 1 << 20;

// The part of the target's name kept in the temporary file's name, bytes:
// with ".", "." and ".<tag>.tmp" around it the name stays within the usual
// 255-byte limit however long the target's name is.
constexpr std::size_t kNameBytesKept = 200;

// Six letters or digits that make a temporary name unlikely to be taken.
std::string RandomTag()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    std::string tag(6, ' ');
    for (char& c : tag)
        c = kChars[pick(rng)];
    return tag;
}

// Where a symbolic link finally leads; path itself when it is no link or
// leads nowhere.
std::string FollowLink(const std::string& path)
{
    struct stat named;
    if (::lstat(path.c_str(), &named) != 0 || !S_ISLNK(named.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return path;
    std::string resolved = real;
    std::free(real);
    return resolved;
}
} // namespace

AtomicFile::~AtomicFile()
{
    Discard();
}

std::string AtomicFile::Error() const
{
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
    if (path.empty())
        return Fail(ENOENT);
    target = FollowLink(path);

    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // A folder cannot be replaced by a file: say so before anything is written.
    if (exists && S_ISDIR(existing.st_mode))
        return Fail(EISDIR);
    if (exists && !S_ISREG(existing.st_mode) && special == SpecialFiles::WriteInto)
    {
        // A terminal, pipe or device (/dev/stdout): a rename would replace
        // the node itself.
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        return fd >= 0 || Fail(errno);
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
    const std::string stem = dir + "." + path.substr(dir.size(), kNameBytesKept) + ".";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string candidate = stem + RandomTag() + ".tmp";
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
