/*
 * Converts each kind of session line between text and values, one line at a time, without opening
 * a file or touching a simulation. Writers build a prefix followed by numbers whose text reads
 * back to the same bits. Parsers check that prefix, cut the rest into fields or words, and return
 * either a complete result or nothing, with the reason left in *why. Both directions go through
 * the same small number helpers, built on to_chars and from_chars, so the locale never changes a
 * line. Fields and numbers are matched by hand, so a change to a writer needs the matching change
 * in its parser.
 */
#include "savedSessionLines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "systemeTab.h"

namespace sessionfile
{
namespace
{
// Only blanks and tabs separate words. A carriage return or line feed would stay attached to the
// last word and make it unreadable, so lines must arrive without their ending.
constexpr std::string_view kSpaces = " \t";
// The origin's texts.
constexpr std::string_view kObject = "Object ";
constexpr std::string_view kCentreOfMass = "centre of mass";

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kSpaces);
    // A blank text has no first character to start from, and substr would throw if given npos as
    // its position.
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kSpaces);
    return text.substr(first, last - first + 1);
}

// The whitespace-separated words of text.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    for (std::size_t at = 0;;)
    {
        const std::size_t start = text.find_first_not_of(kSpaces, at);
        if (start == std::string_view::npos)
            return words;
        const std::size_t end = text.find_first_of(kSpaces, start);
        // With no separator left, end is npos, which substr takes as "up to the end of the text".
        words.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return words;
        at = end;
    }
}

// "%a" as C99 writes it, whatever the locale: "0x1.2cp+7", "-0x0p+0".
std::string Hex(double value)
{
    char text[40];
    char* at = text;
    // The sign is written by hand from signbit, which also sees the sign of -0.0; a test for value
    // < 0 would lose it. It must come before "0x", which to_chars does not write itself.
    if (std::signbit(value))
        *at++ = '-';
    *at++ = '0';
    *at++ = 'x';
    const auto [end, ec] =
        std::to_chars(at, text + sizeof text, std::fabs(value), std::chars_format::hex);
    return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

// The shortest decimal text that reads back as value, whatever the locale:
// "150", "2e-06".
std::string Shortest(float value)
{
    char text[32];
    // Without a format argument to_chars picks the shorter of fixed and scientific notation: 75000
    // stays "75000", while 100000 becomes "1e+05".
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

// A whole word as a finite double: decimal, or hexadecimal after "0x".
std::optional<double> Number(std::string_view word)
{
    // The sign is taken off first because it stands before "0x", and from_chars accepts neither
    // "0x" nor a sign in front of it. "-0x1.8p+3" is read as the hexadecimal "1.8p+3", which is
    // 12, and returned as -12.
    const bool negative = !word.empty() && word.front() == '-';
    std::string_view digits = negative ? word.substr(1) : word;
    std::chars_format format = std::chars_format::general;
    if (StartsWith(digits, "0x") || StartsWith(digits, "0X"))
    {
        digits.remove_prefix(2);
        format = std::chars_format::hex;
    }
    // from_chars takes a sign of its own: one only.
    if (digits.empty() || digits.front() == '-' || digits.front() == '+')
        return std::nullopt;
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, format);
    // from_chars stops quietly at the first character it cannot use, so the end is compared too:
    // "12x" is refused rather than read as 12. It also understands "inf" and "nan", which the
    // finite test turns away.
    if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

// A whole word as a single-precision number: the shortest decimal text or
// any decimal text, rounded once; a hexadecimal one must be a float exactly.
std::optional<float> FloatNumber(std::string_view word)
{
    const std::string_view digits = StartsWith(word, "-") ? word.substr(1) : word;
    if (StartsWith(digits, "0x") || StartsWith(digits, "0X"))
    {
        const std::optional<double> wide = Number(word);
        // The range is tested before the cast because converting a double beyond float's range is
        // undefined. The round trip then refuses a value that would have to be rounded.
        if (!wide || std::fabs(*wide) > static_cast<double>(std::numeric_limits<float>::max()) ||
            static_cast<double>(static_cast<float>(*wide)) != *wide)
            return std::nullopt;
        return static_cast<float>(*wide);
    }
    if (digits.empty() || digits.front() == '-' || digits.front() == '+')
        return std::nullopt;
    float value = 0.0f;
    // Read straight into a float: going through double would round twice and could land on a
    // neighbouring float.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "VALUE UNIT" or "VALUE" as a positive (or any, with anySign) finite float.
std::optional<float> Quantity(std::string_view text, std::string_view unit, bool anySign)
{
    const std::vector<std::string_view> words = Words(text);
    // The unit may be left out, but if it is there it must match: "150" and "150 s" both pass for
    // seconds, "150 m" does not.
    if (words.empty() || words.size() > 2 || (words.size() == 2 && words[1] != unit))
        return std::nullopt;
    const std::optional<float> value = FloatNumber(words[0]);
    if (!value || (!anySign && !(*value > 0.0f)))
        return std::nullopt;
    return value;
}

// The fields of the Session line, read one at a time.
struct SettingsReading
{
    Settings settings;
    bool time = false, step = false, zoom = false, origin = false, integrator = false;
};

bool ReadOrigin(std::string_view value, Settings& s)
{
    if (value == kCentreOfMass)
    {
        s.originBody = 0;
        s.centreOfMass = true;
        return true;
    }
    if (!StartsWith(value, kObject))
        return false;
    const std::string_view digits = value.substr(kObject.size());
    int body = 0;
    // No blanks are skipped here, so "Object 3" is read and "Object  3" with two blanks is not.
    // The number is only known to be zero or more; whether such a body exists cannot be told from
    // this line alone.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), body);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || body < 0)
        return false;
    s.originBody = body;
    s.centreOfMass = false;
    return true;
}

bool ReadSubsteps(std::string_view value, Settings& s)
{
    const std::vector<std::string_view> words = Words(value);
    // Unlike the quantities above, the unit is required here.
    if (words.size() != 3 || words[2] != "s")
        return false;
    const std::optional<double> next = Number(words[0]);
    const std::optional<double> last = Number(words[1]);
    // Only the next substep must not be negative; the last one may have either sign.
    if (!next || !last || *next < 0.0)
        return false;
    s.ias15Substeps = std::array<double, 2>{*next, *last};
    return true;
}

// One "key = value" field; why is set when it is wrong.
bool ReadField(std::string_view key, std::string_view value, SettingsReading& r, std::string* why)
{
    Settings& s = r.settings;
    bool* seen = nullptr;
    bool ok = true;
    if (key == "time")
    {
        seen = &r.time;
        const std::optional<float> v = Quantity(value, "s", true);
        ok = v.has_value();
        s.time = v.value_or(0.0f);
        *why = "the time is not a number of seconds";
    }
    else if (key == "step")
    {
        seen = &r.step;
        const std::optional<float> v = Quantity(value, "s", false);
        ok = v.has_value();
        s.step = v.value_or(0.0f);
        *why = "the step is not a positive number of seconds";
    }
    else if (key == "zoom")
    {
        seen = &r.zoom;
        const std::optional<float> v = Quantity(value, "px/m", false);
        ok = v.has_value();
        s.zoom = v.value_or(0.0f);
        *why = "the zoom is not a positive number of pixels per metre";
    }
    else if (key == "origin")
    {
        seen = &r.origin;
        ok = ReadOrigin(value, s);
        *why = "the origin is neither \"Object N\" nor \"centre of mass\"";
    }
    else if (key == "integrator")
    {
        seen = &r.integrator;
        ok = IntegratorFromName(std::string(value), &s.integrator);
        *why = "the integrator is not classic, leapfrog, pefrl or ias15";
    }
    else if (key == "ias15 substeps")
    {
        ok = ReadSubsteps(value, s);
        *why = "the IAS15 substeps are not two numbers of seconds";
    }
    else if (key == "units")
    {
        s.units = units::StyleFromName(value);
        ok = s.units.has_value();
        *why = "the units are not scientific, astronomical or everyday";
    }
    else if (key == "epoch")
    {
        s.epoch = units::ParseEpoch(value);
        ok = s.epoch.has_value();
        *why = "the epoch is not a date and time such as 2026-01-01T00:00:00Z";
    }
    // Any other field is a later version's: passed over.
    if (ok && seen != nullptr && *seen)
    {
        *why = "it gives the " + std::string(key) + " twice";
        return false;
    }
    if (seen != nullptr)
        *seen = true;
    return ok;
}

// Words of a line after its prefix as finite doubles; empty when one is not.
std::optional<std::vector<double>> Numbers(std::string_view text)
{
    std::vector<double> values;
    for (const std::string_view word : Words(text))
    {
        const std::optional<double> v = Number(word);
        if (!v)
            return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

// value is a single-precision number, exactly.
bool IsFloat(double value)
{
    // The range test comes first to keep the cast defined; it is also false for a NaN.
    return std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()) &&
           static_cast<double>(static_cast<float>(value)) == value;
}
} // namespace

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr shortens the count when text is shorter than prefix, so the comparison just fails.
    return text.substr(0, prefix.size()) == prefix;
}

std::string FormatSettings(const Settings& s)
{
    // Commas separate the fields, so no value may contain one. Shortest always writes a decimal
    // point, where a locale's decimal comma would split a number in two.
    std::string text = std::string(kSessionPrefix) + " time = " + Shortest(s.time) +
                       " s, step = " + Shortest(s.step) + " s, zoom = " + Shortest(s.zoom) +
                       " px/m, origin = " +
                       (s.centreOfMass ? std::string(kCentreOfMass)
                                       : std::string(kObject) + std::to_string(s.originBody)) +
                       ", integrator = " + IntegratorName(s.integrator);
    if (s.ias15Substeps)
        text += ", ias15 substeps = " + Hex((*s.ias15Substeps)[0]) + " " +
                Hex((*s.ias15Substeps)[1]) + " s";
    if (s.units)
        text += ", units = " + std::string(units::StyleName(*s.units));
    if (s.epoch)
        text += ", epoch = " + units::FormatEpoch(*s.epoch);
    return text;
}

std::string FormatExact(const ExactBody& b)
{
    std::string text(kExactPrefix);
    // ParseExact takes these back by position alone, so the order is part of the format.
    for (const double v : {b.x, b.y, b.vx, b.vy, b.mass, b.radius})
        text += " " + Hex(v);
    // The old velocity is added as a pair, giving 8 numbers instead of 6. Widening a float is
    // exact, so both pass the single-precision check when read back.
    if (b.oldVelocity)
        for (const float v : *b.oldVelocity)
            text += " " + Hex(static_cast<double>(v));
    return text;
}

std::string FormatIas15(const Ias15Body& body)
{
    std::string text(kIas15Prefix);
    for (const double v : body)
        text += " " + Hex(v);
    return text;
}

// Unlike the other writers, this one ends its own line, so an unnamed body adds nothing at all,
// not even an empty line.
std::string FormatName(const std::string& name)
{
    return name.empty() ? std::string() : std::string(kNamePrefix) + " " + name + "\n";
}

std::string ParseName(std::string_view text)
{
    // The prefix is skipped by length without being compared, so the caller must already have
    // recognised the line. The min keeps substr from throwing on a text shorter than the prefix.
    return CleanBodyName(text.substr(std::min(text.size(), kNamePrefix.size())));
}

std::optional<Settings> ParseSettings(std::string_view text, std::string* why)
{
    if (!StartsWith(text, kSessionPrefix))
    {
        *why = "it does not start with \"// Session:\"";
        return std::nullopt;
    }
    text.remove_prefix(kSessionPrefix.size());
    SettingsReading r;
    // The test is <= so that the empty field after a trailing comma is still seen and refused. For
    // " a = 1, b = 2", 13 characters long, the comma at 6 moves at to 7; the last field then ends
    // at 13, at becomes 14 and the loop stops.
    for (std::size_t at = 0; at <= text.size();)
    {
        std::size_t comma = text.find(',', at);
        if (comma == std::string_view::npos)
            comma = text.size();
        const std::string_view field = text.substr(at, comma - at);
        at = comma + 1;
        const std::size_t eq = field.find('=');
        if (eq == std::string_view::npos)
        {
            *why = "\"" + std::string(Trim(field)) + "\" is not \"name = value\"";
            return std::nullopt;
        }
        if (!ReadField(Trim(field.substr(0, eq)), Trim(field.substr(eq + 1)), r, why))
            return std::nullopt;
    }
    // The flags are copied into this table, so it must be built after the loop. The first missing
    // field in this order is the one reported.
    const std::pair<bool, const char*> needed[] = {{r.time, "time"},
                                                   {r.step, "step"},
                                                   {r.zoom, "zoom"},
                                                   {r.origin, "origin"},
                                                   {r.integrator, "integrator"}};
    for (const auto& [seen, name] : needed)
        if (!seen)
        {
            *why = std::string("it gives no ") + name;
            return std::nullopt;
        }
    // Needed on success, since reading good fields has left text in *why.
    why->clear();
    return r.settings;
}

std::optional<ExactBody> ParseExact(std::string_view text, std::string* why)
{
    if (!StartsWith(text, kExactPrefix))
    {
        *why = "it does not start with \"// Exact:\"";
        return std::nullopt;
    }
    const std::optional<std::vector<double>> v = Numbers(text.substr(kExactPrefix.size()));
    // Seven numbers are refused because the old velocity comes whole or not at all.
    if (!v || (v->size() != 6 && v->size() != 8))
    {
        *why = "it needs 6 or 8 finite numbers (x y vx vy mass radius [old vx old vy])";
        return std::nullopt;
    }
    const std::vector<double>& n = *v;
    const double largest = static_cast<double>(std::numeric_limits<float>::max());
    // Position and velocity may carry full double precision but must stay in float's range, so
    // that narrowing them cannot overflow.
    for (std::size_t i = 0; i < 4; ++i)
        if (std::fabs(n[i]) > largest)
        {
            *why = "a position or velocity is beyond the range of single precision";
            return std::nullopt;
        }
    // These must be exact floats: a mass of 0.5 passes, while 0.1 does not, because the nearest
    // double and the nearest float to it differ.
    for (std::size_t i = 4; i < n.size(); ++i)
        if (!IsFloat(n[i]))
        {
            *why = "the mass, radius and old velocity must be single-precision numbers";
            return std::nullopt;
        }
    ExactBody b;
    b.x = n[0];
    b.y = n[1];
    b.vx = n[2];
    b.vy = n[3];
    b.mass = n[4];
    b.radius = n[5];
    if (n.size() == 8)
        b.oldVelocity = std::array<float, 2>{static_cast<float>(n[6]), static_cast<float>(n[7])};
    why->clear();
    return b;
}

std::optional<Ias15Body> ParseIas15(std::string_view text, std::string* why)
{
    if (!StartsWith(text, kIas15Prefix))
    {
        *why = "it does not start with \"// IAS15:\"";
        return std::nullopt;
    }
    const std::optional<std::vector<double>> v = Numbers(text.substr(kIas15Prefix.size()));
    // The count is settled before the copy below, which does not check how much room body has.
    if (!v || v->size() != kIas15LineNumbers)
    {
        *why = "it needs " + std::to_string(kIas15LineNumbers) + " finite numbers";
        return std::nullopt;
    }
    Ias15Body body{};
    std::copy(v->begin(), v->end(), body.begin());
    why->clear();
    return body;
}

} // namespace sessionfile
