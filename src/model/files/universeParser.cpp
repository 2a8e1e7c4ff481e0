#include "universeParser.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include <wx/string.h>

#include "universeFile.h"

namespace universefile
{
namespace
{
// The lines after "Object": mass, radius, x, y, vx, vy, then red, green, blue.
constexpr std::size_t kValueLines = 9;
constexpr std::size_t kNumbers = 6;
// Each number ends one character before the first occurrence of its unit.
const char* const kUnits[kNumbers] = {"kg", "m", "m", "m", "m/s", "m/s"};

constexpr std::string_view kBlockWord = "Object";
constexpr std::string_view kComment = "//";
// Of a line outside a block, the bytes kept for the header's checks: more
// than the first line and the count line take.
constexpr std::size_t kHeadBytes = 64;
// The count line, around its number, as Write puts it.
constexpr std::string_view kCountStart = "// There are ";
constexpr std::string_view kCountEnd = " Objects in this Universe";
// Digits of a count that surely fits an int.
constexpr std::size_t kMaxCountDigits = 9;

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

// Whether line is a body block's first line as Write puts it, "Object 12",
// spaces and tabs around its two words aside.
bool IsObjectLine(std::string_view line)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    while (i < line.size() && blank(line[i]))
        ++i;
    if (line.substr(i, kBlockWord.size()) != kBlockWord)
        return false;
    i += kBlockWord.size();
    const std::size_t wordEnd = i;
    while (i < line.size() && blank(line[i]))
        ++i;
    const std::size_t digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    if (i == digits || digits == wordEnd)
        return false;
    while (i < line.size() && blank(line[i]))
        ++i;
    return i == line.size();
}

// The count of "// There are N Objects in this Universe"; -1 for any other line.
int DeclaredCount(std::string_view line)
{
    if (line.size() <= kCountStart.size() + kCountEnd.size() ||
        line.substr(0, kCountStart.size()) != kCountStart ||
        line.substr(line.size() - kCountEnd.size()) != kCountEnd)
        return -1;
    const std::string_view digits =
        line.substr(kCountStart.size(), line.size() - kCountStart.size() - kCountEnd.size());
    if (digits.size() > kMaxCountDigits)
        return -1;
    int count = 0;
    for (char c : digits)
    {
        if (c < '0' || c > '9')
            return -1;
        count = count * 10 + (c - '0');
    }
    return count;
}
} // namespace

Parser::Parser() : pointLocale(CheckPointAsNumericSeparator())
{
}

void Parser::Feed(std::string_view bytes)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        Append(bytes.substr(start, i - start));
        start = i + 1;
        // The LF right after a CR ends nothing more: its line ended at the CR,
        // which may have come in the piece before.
        if (c == '\n' && afterCR)
        {
            afterCR = false;
            continue;
        }
        EndLine();
        afterCR = c == '\r';
    }
    Append(bytes.substr(start));
}

void Parser::Append(std::string_view part)
{
    if (part.empty())
        return;
    afterCR = false;
    lineBytes += part.size();
    if (inBlock)
    {
        line.append(part.data(), part.size());
        return;
    }
    if (head.size() < kHeadBytes)
        head.append(part.substr(0, kHeadBytes - head.size()));
    if (whole.size() < sessionfile::kMaxLineBytes + 1)
        whole.append(part.substr(0, sessionfile::kMaxLineBytes + 1 - whole.size()));
    // A word cut between two pieces is found where they meet.
    const std::string joint = carry + std::string(part.substr(0, kBlockWord.size() - 1));
    hasObject = hasObject || joint.find(kBlockWord) != std::string::npos ||
                part.find(kBlockWord) != std::string_view::npos;
    hasSlashes = hasSlashes || joint.find(kComment) != std::string::npos ||
                 part.find(kComment) != std::string_view::npos;
    carry += part.substr(part.size() > kBlockWord.size() ? part.size() - kBlockWord.size() : 0);
    if (carry.size() >= kBlockWord.size())
        carry.erase(0, carry.size() - (kBlockWord.size() - 1));
}

void Parser::EndLine()
{
    if (inBlock)
        EndValueLine();
    else
        EndOtherLine();
    ++lineIndex;
    lineBytes = 0;
}

// A line outside a block that may be a session line; it follows the line
// that set previousBlockBody and previousExactBody.
int Parser::TakeSessionLine()
{
    using namespace sessionfile;
    const std::string_view text(whole);
    const bool session = text.substr(0, kSessionPrefix.size()) == kSessionPrefix ||
                         text.substr(0, kExactPrefix.size()) == kExactPrefix ||
                         text.substr(0, kIas15Prefix.size()) == kIas15Prefix;
    if (!session)
        return -1;
    if (lineBytes > kMaxLineBytes)
    {
        parsed.session.TooLong(lineIndex + 1);
        return -1;
    }
    return parsed.session.Take(text, lineIndex + 1, previousBlockBody, previousExactBody);
}

// A Name line: it names the body whose lines came right before it.
void Parser::TakeName()
{
    using namespace sessionfile;
    if (lineBytes > kMaxLineBytes)
        parsed.session.TooLong(lineIndex + 1);
    else if (namingBody >= 0)
        parsed.bodies.SetName(static_cast<std::size_t>(namingBody), ParseName(whole));
    else if (namingBody == -2)
        parsed.session.StrayName(lineIndex + 1);
    // After a dropped block it names nothing, quietly: the drop is told.
    namingBody = -2;
}

void Parser::EndOtherLine()
{
    using sessionfile::StartsWith;
    if (lineIndex == 0)
        parsed.headerFirst = lineBytes == kFirstLine.size() && head == kFirstLine;
    else if (lineIndex == 2 && lineBytes <= kHeadBytes)
        parsed.declaredBodies = DeclaredCount(head);
    const bool nameLine = hasSlashes && StartsWith(whole, sessionfile::kNamePrefix);
    // A body's Exact and IAS15 lines come between its block and its name.
    if (nameLine)
        TakeName();
    else if (!hasSlashes || !(StartsWith(whole, sessionfile::kExactPrefix) ||
                              StartsWith(whole, sessionfile::kIas15Prefix)))
        namingBody = -2;
    const int exactBody = hasSlashes && !nameLine ? TakeSessionLine() : -1;
    previousBlockBody = -2;
    previousExactBody = exactBody;
    if (hasObject && !hasSlashes)
    {
        inBlock = true;
        valueIndex = 0;
        blockOk = true;
        blockLikeBody = lineBytes <= sessionfile::kMaxLineBytes && IsObjectLine(whole);
    }
    head.clear();
    whole.clear();
    carry.clear();
    hasObject = hasSlashes = false;
}

void Parser::EndValueLine()
{
    // Every line of the block is used up, whether or not the block converts.
    if (blockOk && valueIndex < kNumbers)
    {
        blockOk = ReadNumber(line, kUnits[valueIndex], pointLocale, &number[valueIndex]);
        blockLikeBody = blockLikeBody || (valueIndex == 0 && blockOk);
    }
    else if (blockOk)
        blockOk = ReadColour(line, &colour[valueIndex - kNumbers]);
    line.clear();
    if (++valueIndex < kValueLines)
        return;
    inBlock = false;
    previousExactBody = -1;
    if (!blockOk)
    {
        ++parsed.droppedBlocks;
        parsed.droppedBodyBlocks += blockLikeBody ? 1 : 0;
        previousBlockBody = namingBody = -1;
        return;
    }
    previousBlockBody = namingBody = static_cast<int>(parsed.bodies.GetCount());
    // The file holds mass, radius, x, y, vx, vy; the body takes x, y, vx, vy, mass, radius.
    systeme body(number[2], number[3], number[4], number[5], number[0], number[1]);
    body.SetRGB(colour[0], colour[1], colour[2]);
    parsed.bodies.Add(body);
}

Parsed Parser::Finish()
{
    // A last line without an end counts; a final line end does not start one more.
    if (lineBytes > 0)
        EndLine();
    // The file ends inside this block: drop it.
    if (inBlock)
    {
        ++parsed.droppedBlocks;
        parsed.droppedBodyBlocks += blockLikeBody ? 1 : 0;
    }
    inBlock = false;
    return std::move(parsed);
}

Parsed Parse(std::string_view bytes)
{
    Parser parser;
    parser.Feed(bytes);
    return parser.Finish();
}
} // namespace universefile
