#include "outputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Rows are small; handing each to the system separately would cost a system
// call per body and step.
constexpr std::size_t kBufferBytes = 1 << 20;

// The mode a newly created file would get from open(2): 0666 less the umask.
mode_t NewFileMode()
{
    const mode_t mask = umask(0); // only way to read it; set straight back
    umask(mask);
    return 0666 & ~mask;
}
} // namespace

OutputFile::OutputFile() = default;

OutputFile::~OutputFile()
{
    Discard();
}

bool OutputFile::Fail(int code)
{
    error = std::strerror(code);
    failed = true;
    Discard();
    return false;
}

bool OutputFile::Open(const std::string& path)
{
    Discard();
    failed = false;
    error.clear();
    target = path;

    mode_t mode = NewFileMode();
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0)
    {
        // Renaming over a folder would fail only after the whole run.
        if (S_ISDIR(existing.st_mode))
            return Fail(EISDIR);
        if (!S_ISREG(existing.st_mode))
        {
            // A terminal, pipe or device (/dev/stdout): nothing to keep whole,
            // and a rename would replace the device node itself.
            fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            return fd >= 0 || Fail(errno);
        }
        mode = existing.st_mode & 07777;
        // Through a symbolic link, replace the file it names, not the link.
        if (char* real = realpath(path.c_str(), nullptr))
        {
            target = real;
            std::free(real);
        }
    }

    // Beside the target, so that the final rename stays within one file
    // system and is atomic.
    std::vector<char> name(target.begin(), target.end());
    for (const char c : std::string(".tmpXXXXXX"))
        name.push_back(c);
    name.push_back('\0');
    const int created = mkostemp(name.data(), O_CLOEXEC);
    if (created < 0)
        return Fail(errno);
    fd = created;
    tempName = name.data();
    // mkstemp makes the file 0600; give it the mode the target will keep.
    if (fchmod(fd, mode) != 0)
        return Fail(errno);
    return true;
}

bool OutputFile::Write(std::string_view text)
{
    if (failed || fd < 0)
        return false;
    buffer.append(text.data(), text.size());
    return buffer.size() < kBufferBytes || FlushBuffer();
}

bool OutputFile::FlushBuffer()
{
    std::size_t done = 0;
    while (done < buffer.size())
    {
        const ssize_t n = ::write(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    buffer.clear();
    return true;
}

bool OutputFile::Commit()
{
    if (failed || fd < 0)
        return false;
    if (!FlushBuffer())
        return false;
    // fsync first: a late write error (a full disk on a network file system)
    // must show before the rename replaces the earlier file.
    const bool direct = tempName.empty();
    if (!direct && fsync(fd) != 0)
        return Fail(errno);
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0)
        return Fail(errno);
    if (!direct && std::rename(tempName.c_str(), target.c_str()) != 0)
        return Fail(errno);
    tempName.clear();
    return true;
}

void OutputFile::Discard()
{
    if (fd >= 0)
    {
        ::close(fd);
        fd = -1;
    }
    if (!tempName.empty())
    {
        ::unlink(tempName.c_str());
        tempName.clear();
    }
    buffer.clear();
}
