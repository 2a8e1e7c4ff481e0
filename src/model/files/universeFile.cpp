#include "universeFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>
#include <wx/translation.h>

#include "atomicFile.h"

namespace universefile
{
namespace
{
// Bytes as they go to disk. The text is ASCII but for an exotic locale's
// decimal separator or a translated header: those take the locale's own
// encoding, as the C library's printf gives them, and fall back to UTF-8
// rather than vanish when the locale cannot encode them.
std::string Bytes(const wxString& text)
{
    const auto buffer = text.mb_str(wxConvWhateverWorks);
    return std::string(buffer.data(), buffer.length());
}

// The system's reason for error code; fallback when there is no code (a
// piece refused on its way).
wxString ReasonOf(unsigned long code, const char* fallback)
{
    return code != 0 ? wxSysErrorMsgStr(code) : wxGetTranslation(fallback);
}

// The system's reason for the call that just failed, as ReasonOf.
wxString FailureReason(const char* fallback)
{
    return ReasonOf(wxSysErrorCode(), fallback);
}

// The open file, closed when this goes.
class ReadDescriptor
{
public:
    explicit ReadDescriptor(int descriptor) : fd(descriptor) {}
    ~ReadDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

// The size limit, for the reason that names it.
wxString TooLarge()
{
    return wxString::Format(_("It is larger than %d MiB, the most a universe file may hold."),
                            static_cast<int>(kMaxFileBytes >> 20));
}

// Opens filename without waiting for a writer (a pipe) or a device, and
// refuses anything but a regular file within the size limit. The reason is
// set when it returns false.
bool OpenForReading(const wxString& filename, int* fd, wxString* error)
{
    errno = 0;
    *fd = ::open(filename.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (*fd < 0)
    {
        *error = FailureReason("the file could not be read");
        return false;
    }
    struct stat status = {};
    if (::fstat(*fd, &status) != 0)
    {
        *error = FailureReason("the file could not be read");
        return false;
    }
    if (S_ISDIR(status.st_mode))
        *error = wxSysErrorMsgStr(EISDIR);
    else if (!S_ISREG(status.st_mode))
        *error = _("It is a device, a pipe or a socket, not a file.");
    else if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes)
        *error = TooLarge();
    return error->empty();
}

// Feeds the content of fd to parser piece by piece. False, with the reason,
// when a read fails, the file grows past the limit or stop says so.
bool ReadInto(int fd, Parser& parser, const StopRequest& stop, UniverseFileResult* result)
{
    std::vector<char> chunk(256 * 1024);
    std::uint64_t total = 0;
    for (;;)
    {
        errno = 0;
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        const bool interrupted = n < 0 && errno == EINTR;
        if ((n > 0 || interrupted) && stop && stop())
        {
            result->stopped = true;
            result->error = _("The reading was stopped.");
            return false;
        }
        if (interrupted)
            continue;
        if (n < 0)
        {
            result->error = FailureReason("the file could not be read");
            return false;
        }
        if (n == 0)
            return true;
        total += static_cast<std::uint64_t>(n);
        // It grew while being read.
        if (total > kMaxFileBytes)
        {
            result->error = TooLarge();
            return false;
        }
        parser.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
    }
}
} // namespace

bool Write(const systemeTab& bodies, const Sink& sink)
{
    return Write(bodies, sink, Additions());
}

bool Write(const systemeTab& bodies, const Sink& sink, const Additions& additions)
{
    const int count = static_cast<int>(bodies.GetCount());
    // An addition goes between a piece's last line and the empty line that
    // ends it; without one the pieces are exactly the plain file's.
    const auto endWith = [&sink](const wxString& piece, const std::string& added) {
        if (added.empty())
            return sink(Bytes(piece + "\n"));
        return sink(Bytes(piece)) && sink(added) && sink("\n");
    };
    const std::string afterCount = additions.afterCount ? additions.afterCount() : std::string();
    if (!sink(Bytes(wxGetTranslation("// Pelastrum save file\n"))) ||
        !sink(Bytes(wxGetTranslation("// Saved under Macintosh operating system\n"))))
        return false;
    // The count line's translation carries its empty line.
    const wxString countLine =
        wxString::Format(wxGetTranslation("// There are %d Objects in this Universe\n\n"), count);
    const bool split = !afterCount.empty() && countLine.EndsWith("\n\n");
    if (split ? !endWith(countLine.substr(0, countLine.length() - 1), afterCount)
              : !sink(Bytes(countLine)) || (!afterCount.empty() && !sink(afterCount)))
        return false;
    for (int i = 0; i < count; ++i)
    {
        const systeme& b = bodies[static_cast<std::size_t>(i)];
        // A body's name comes last, after the writer's lines for it.
        const std::string afterBlock =
            (additions.afterBlock ? additions.afterBlock(static_cast<std::size_t>(i))
                                  : std::string()) +
            sessionfile::FormatName(bodies.GetName(static_cast<std::size_t>(i)));
        if (!sink(Bytes(wxString::Format("Object %d\n", i))) ||
            !sink(Bytes(wxString::Format(
                "Mass = %e kg\nRadius = %e m\nX = %e m\nY = %e m\nVX = %e m/s\nVY = %e m/s\n",
                static_cast<double>(b.GetMass()), static_cast<double>(b.GetRadius()),
                static_cast<double>(b.GetX()), static_cast<double>(b.GetY()),
                static_cast<double>(b.GetVx()), static_cast<double>(b.GetVy())))) ||
            !endWith(wxString::Format("R = %d\nG = %d\nB = %d\n", static_cast<int>(b.GetRed()),
                                      static_cast<int>(b.GetGreen()),
                                      static_cast<int>(b.GetBlue())),
                     afterBlock))
            return false;
    }
    return true;
}

std::string Format(const systemeTab& bodies)
{
    std::string text;
    Write(bodies, [&text](const std::string& piece) {
        text += piece;
        return true;
    });
    return text;
}

UniverseFileResult::Refusal RefusalOf(const Parsed& parsed)
{
    const std::size_t read = parsed.bodies.GetCount();
    // Blocks that only a mention of the word began (a text about objects)
    // do not make a universe file.
    if (read == 0 && parsed.droppedBodyBlocks == 0 && !parsed.headerFirst)
        return UniverseFileResult::Refusal::NotAUniverse;
    if (read == 0 && parsed.droppedBlocks > 0)
        return UniverseFileResult::Refusal::NothingReadable;
    return UniverseFileResult::Refusal::None;
}

namespace
{
// Saves through write, which writes the whole file into the sink it is given.
UniverseFileResult SaveWith(const systemeTab& bodies, const wxString& filename,
                            const SinkFilter& filter, const std::function<bool(const Sink&)>& write,
                            std::uint64_t byteLimit)
{
    UniverseFileResult result;
    // The toolkit logs (and in the program shows) every failed file call; the
    // caller tells the user once, from the result.
    wxLogNull quiet;

    const wxScopedCharBuffer native = filename.fn_str();
    const std::string target(native.data(), native.length());
    if (target.empty())
    {
        result.error = wxSysErrorMsgStr(filename.empty() ? ENOENT : EILSEQ);
        return result;
    }
    AtomicFile file;
    if (!file.Open(target))
    {
        result.error = WriteFailureReason(file, "the file could not be created");
        return result;
    }
    // Past the limit nothing more is written, but the rest is still counted,
    // so that the refusal can say how large the file would have been.
    std::uint64_t bytes = 0;
    const Sink toFile = [&](const std::string& piece) {
        bytes += piece.size();
        return bytes > byteLimit || file.Write(piece);
    };
    const Sink sink =
        filter ? Sink([&](const std::string& piece) { return filter(piece, toFile); }) : toFile;
    const bool written = write(sink);
    if (written && bytes > byteLimit)
    {
        file.Discard();
        result.error = wxString::Format(
            _("It would take %s MB, more than the %d MiB a universe file may hold, and could not "
              "be opened again."),
            wxString::Format("%.0f", static_cast<double>(bytes) / 1e6),
            static_cast<int>(byteLimit >> 20));
        return result;
    }
    if (!written || !file.Commit())
    {
        result.error = WriteFailureReason(file, "the file could not be written completely");
        return result; // file's destructor removes the temporary file
    }
    result.ok = true;
    result.bodies = static_cast<int>(bodies.GetCount());
    return result;
}
} // namespace

UniverseFileResult SaveFile(const systemeTab& bodies, const wxString& filename,
                            const SinkFilter& filter, std::uint64_t byteLimit)
{
    return SaveWith(
        bodies, filename, filter, [&bodies](const Sink& sink) { return Write(bodies, sink); },
        byteLimit);
}

UniverseFileResult SaveFile(const systemeTab& bodies, const Additions& additions,
                            const wxString& filename)
{
    return SaveWith(
        bodies, filename, SinkFilter(),
        [&](const Sink& sink) { return Write(bodies, sink, additions); }, kMaxFileBytes);
}

UniverseFileResult LoadParsed(const wxString& filename, Parsed* parsedOut, const StopRequest& stop)
{
    UniverseFileResult result;
    // As in SaveFile: no toolkit messages, the caller reports the result.
    wxLogNull quiet;
    int descriptor = -1;
    const bool opened = OpenForReading(filename, &descriptor, &result.error);
    const ReadDescriptor fd(descriptor);
    if (!opened)
        return result;
    Parser parser;
    if (!ReadInto(fd.Get(), parser, stop, &result))
        return result;
    Parsed parsed = parser.Finish();
    result.declaredBodies = parsed.declaredBodies;
    result.refusal = RefusalOf(parsed);
    switch (result.refusal)
    {
    case UniverseFileResult::Refusal::NotAUniverse:
        result.error = _("It is not a Pelastrum universe file.");
        return result;
    case UniverseFileResult::Refusal::NothingReadable:
        result.error = wxString::Format(
            _("None of the %d object(s) in this file could be read; the universe is unchanged."),
            parsed.droppedBlocks);
        result.droppedBlocks = parsed.droppedBlocks;
        return result;
    case UniverseFileResult::Refusal::None:
        break;
    }
    result.ok = true;
    result.bodies = static_cast<int>(parsed.bodies.GetCount());
    result.droppedBlocks = parsed.droppedBlocks;
    *parsedOut = std::move(parsed);
    return result;
}

UniverseFileResult LoadFile(const wxString& filename, systemeTab* bodies, const StopRequest& stop)
{
    Parsed parsed;
    const UniverseFileResult result = LoadParsed(filename, &parsed, stop);
    if (result.ok)
        *bodies = std::move(parsed.bodies);
    return result;
}

wxString CountWarning(const UniverseFileResult& loaded)
{
    if (loaded.declaredBodies < 0 || loaded.declaredBodies == loaded.bodies + loaded.droppedBlocks)
        return wxString();
    // "The file says 1001 objects; 500 were read", "... 1 object; 2 were read".
    const wxString says = wxString::Format(
        wxPLURAL("The file says %d object", "The file says %d objects", loaded.declaredBodies),
        loaded.declaredBodies);
    const wxString read =
        wxString::Format(wxPLURAL("%d was read", "%d were read", loaded.bodies), loaded.bodies);
    return says + "; " + read;
}

wxString WriteFailureReason(const AtomicFile& file, const char* fallback)
{
    if (file.SpecialTarget())
        return _("It is not a regular file, and a save replaces the file as a whole.");
    return ReasonOf(static_cast<unsigned long>(file.ErrorCode()), fallback);
}

bool CheckPointAsNumericSeparator()
{
    double value = 0.0;
    return wxString("2.3e5").ToDouble(&value);
}

void ChangeCommaToPoint(wxString* str)
{
    str->Replace(",", ".");
}

void ChangePointToComma(wxString* str)
{
    str->Replace(".", ",");
}
} // namespace universefile
