#include "universeFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <wx/file.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "atomicFile.h"

namespace universefile
{
namespace
{
// The lines after "Object": mass, radius, x, y, vx, vy, then red, green, blue.
constexpr std::size_t kValueLines = 9;
constexpr std::size_t kNumbers = 6;
// Each number ends one character before the first occurrence of its unit.
const char* const kUnits[kNumbers] = {"kg", "m", "m", "m", "m/s", "m/s"};

// Bytes as they go to disk. The text is ASCII but for an exotic locale's
// decimal separator or a translated header: those take the locale's own
// encoding, as the C library's printf gives them, and fall back to UTF-8
// rather than vanish when the locale cannot encode them.
std::string Bytes(const wxString& text)
{
    const auto buffer = text.mb_str(wxConvWhateverWorks);
    return std::string(buffer.data(), buffer.length());
}

// Lines end at LF, CR LF or CR; a last line without an end counts, and a
// final line end does not start one more line.
std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.push_back(bytes.substr(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

// One byte, one character (Latin-1): no byte sequence can fail to convert,
// and character positions are byte positions, which is how the value
// columns of the format are counted.
wxString Latin1(std::string_view bytes)
{
    std::wstring text(bytes.size(), L'\0');
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    return wxString(text);
}

// Position of the first needle in text, -1 when there is none.
std::ptrdiff_t FirstOf(const wxString& text, const char* needle)
{
    const std::size_t at = text.find(needle);
    return at == wxString::npos ? -1 : static_cast<std::ptrdiff_t>(at);
}

// The value's text: count characters from position e + 2 (e is the first '='
// or -1). A negative count runs to the end of the line; the text never
// reaches past the line, and is empty when e + 2 lies beyond it.
wxString ValueText(const wxString& line, std::ptrdiff_t e, std::ptrdiff_t count)
{
    const std::size_t start = static_cast<std::size_t>(e + 2); // e >= -1
    if (start >= line.length())
        return wxString();
    const std::size_t left = line.length() - start;
    const std::size_t n = count < 0 ? left : std::min(left, static_cast<std::size_t>(count));
    return line.substr(start, n);
}

// The toolkit's conversions stop at a NUL and then take the text as used
// whole; a value with a NUL inside it was not.
bool HasNul(const wxString& text)
{
    return text.find(wxUniChar(0)) != wxString::npos;
}

// double to float, rounded to nearest as the hardware does and to infinity
// beyond the float range, without the out-of-range cast C++ leaves undefined.
float NarrowToFloat(double value)
{
    // Halfway between the largest float and 2^128: from here on it rounds to infinity.
    constexpr double overflow = 0x1.ffffffp127;
    if (value >= overflow)
        return std::numeric_limits<float>::infinity();
    if (value <= -overflow)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// One of the six number lines. pointLocale says which separator the current
// locale reads; the line's separators are all turned into that one.
bool ReadNumber(std::string_view raw, const char* unit, bool pointLocale, float* value)
{
    wxString line = Latin1(raw);
    if (pointLocale)
        ChangeCommaToPoint(&line);
    else
        ChangePointToComma(&line);
    const std::ptrdiff_t e = FirstOf(line, "=");
    const std::ptrdiff_t u = FirstOf(line, unit);
    const wxString text = ValueText(line, e, u - e - 3);
    double number = 0.0;
    if (HasNul(text) || !text.ToDouble(&number))
        return false;
    *value = NarrowToFloat(number);
    // A NaN or infinite body would spread NaN to every body it pulls.
    return std::isfinite(*value);
}

// One of the three colour lines: a base-10 integer up to the end of the line,
// of which the low 8 bits are kept (300 gives 44).
bool ReadColour(std::string_view raw, unsigned char* channel)
{
    const wxString line = Latin1(raw);
    const wxString text = ValueText(line, FirstOf(line, "="), -1);
    unsigned long number = 0;
    if (HasNul(text) || !text.ToULong(&number, 10))
        return false;
    *channel = static_cast<unsigned char>(number & 0xFFu);
    return true;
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

// The whole content of filename, read in pieces until its end: a size asked
// for up front is meaningless for a folder or a device.
bool ReadWhole(const wxString& filename, std::string* bytes)
{
    wxFile file;
    errno = 0;
    if (!file.Open(filename, wxFile::read))
        return false;
    std::vector<char> chunk(64 * 1024);
    for (;;)
    {
        errno = 0;
        const ssize_t n = file.Read(chunk.data(), chunk.size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes->append(chunk.data(), static_cast<std::size_t>(n));
    }
}
} // namespace

bool Write(const systemeTab& bodies, const Sink& sink)
{
    const int count = static_cast<int>(bodies.GetCount());
    if (!sink(Bytes(wxGetTranslation("// Pelastrum save file\n"))) ||
        !sink(Bytes(wxGetTranslation("// Saved under Macintosh operating system\n"))) ||
        !sink(Bytes(wxString::Format(
            wxGetTranslation("// There are %d Objects in this Universe\n\n"), count))))
        return false;
    for (int i = 0; i < count; ++i)
    {
        const systeme& b = bodies[static_cast<std::size_t>(i)];
        if (!sink(Bytes(wxString::Format("Object %d\n", i))) ||
            !sink(Bytes(wxString::Format(
                "Mass = %e kg\nRadius = %e m\nX = %e m\nY = %e m\nVX = %e m/s\nVY = %e m/s\n",
                static_cast<double>(b.GetMass()), static_cast<double>(b.GetRadius()),
                static_cast<double>(b.GetX()), static_cast<double>(b.GetY()),
                static_cast<double>(b.GetVx()), static_cast<double>(b.GetVy())))) ||
            !sink(Bytes(wxString::Format("R = %d\nG = %d\nB = %d\n\n", static_cast<int>(b.GetRed()),
                                         static_cast<int>(b.GetGreen()),
                                         static_cast<int>(b.GetBlue())))))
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

Parsed Parse(std::string_view bytes)
{
    const std::vector<std::string_view> lines = SplitLines(bytes);
    // The locale cannot change during a read, so ask once, not per line.
    const bool pointLocale = CheckPointAsNumericSeparator();
    Parsed parsed;
    parsed.headerFirst = !lines.empty() && lines.front() == kFirstLine;
    std::size_t next = 0;
    while (next < lines.size())
    {
        const std::string_view line = lines[next++];
        if (line.find("Object") == std::string_view::npos ||
            line.find("//") != std::string_view::npos)
            continue;
        if (lines.size() - next < kValueLines)
        {
            // The file ends inside this block: drop it, nothing can follow.
            ++parsed.droppedBlocks;
            break;
        }
        const std::string_view* values = &lines[next];
        next += kValueLines; // used up whether or not the block converts

        float number[kNumbers] = {};
        unsigned char colour[3] = {};
        bool ok = true;
        for (std::size_t k = 0; ok && k < kNumbers; ++k)
            ok = ReadNumber(values[k], kUnits[k], pointLocale, &number[k]);
        for (std::size_t k = 0; ok && k < 3; ++k)
            ok = ReadColour(values[kNumbers + k], &colour[k]);
        if (!ok)
        {
            ++parsed.droppedBlocks;
            continue;
        }
        // The file holds mass, radius, x, y, vx, vy; the body takes x, y, vx, vy, mass, radius.
        systeme body(number[2], number[3], number[4], number[5], number[0], number[1]);
        body.SetRGB(colour[0], colour[1], colour[2]);
        parsed.bodies.Add(body);
    }
    return parsed;
}

UniverseFileResult::Refusal RefusalOf(const Parsed& parsed)
{
    const std::size_t read = parsed.bodies.GetCount();
    if (read == 0 && parsed.droppedBlocks == 0 && !parsed.headerFirst)
        return UniverseFileResult::Refusal::NotAUniverse;
    if (read == 0 && parsed.droppedBlocks > 0)
        return UniverseFileResult::Refusal::NothingReadable;
    return UniverseFileResult::Refusal::None;
}

UniverseFileResult SaveFile(const systemeTab& bodies, const wxString& filename,
                            const SinkFilter& filter)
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
        result.error =
            ReasonOf(static_cast<unsigned long>(file.ErrorCode()), "the file could not be created");
        return result;
    }
    const Sink toFile = [&file](const std::string& piece) { return file.Write(piece); };
    const Sink sink =
        filter ? Sink([&](const std::string& piece) { return filter(piece, toFile); }) : toFile;
    if (!Write(bodies, sink) || !file.Commit())
    {
        result.error = ReasonOf(static_cast<unsigned long>(file.ErrorCode()),
                                "the file could not be written completely");
        return result; // file's destructor removes the temporary file
    }
    result.ok = true;
    result.bodies = static_cast<int>(bodies.GetCount());
    return result;
}

UniverseFileResult LoadFile(const wxString& filename, systemeTab* bodies)
{
    UniverseFileResult result;
    // As in SaveFile: no toolkit messages, the caller reports the result.
    wxLogNull quiet;
    std::string bytes;
    if (!ReadWhole(filename, &bytes))
    {
        result.error = FailureReason("the file could not be read");
        return result;
    }
    Parsed parsed = Parse(bytes);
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
    *bodies = std::move(parsed.bodies);
    return result;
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
