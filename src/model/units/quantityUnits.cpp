#include "quantityUnits.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "constants.h"

namespace units
{
namespace
{
// Astronomical sizes beside those of the header. The masses are the DE440 ephemeris' GM values over
// the program's own gravitational constant, so that "1 Msun" at "1 AU" orbits in one year here, as
// the Solar System example's bodies do.
constexpr double kParsec = kAstronomicalUnit * 648000.0 / 3.14159265358979323846;       // m
constexpr double kSunMass = 1.32712440041279419e20 / pelastrum::kGravitationalConstant; // kg
constexpr double kEarthMass = 3.98600435507e14 / pelastrum::kGravitationalConstant;     // kg
constexpr double kMoonMass = 4.902800118e12 / pelastrum::kGravitationalConstant;        // kg
constexpr double kJupiterMass = 1.267127641e17 / pelastrum::kGravitationalConstant;     // kg

// The shown symbols with signs of their own (UTF-8).
constexpr std::string_view kEarthSign = "M\u2295";
constexpr std::string_view kSunSign = "M\u2609";
constexpr std::string_view kSquared = "m/s\u00b2";

const std::vector<Unit> kTable = {
    {"m", Dimension::Length, 1.0},
    {"mm", Dimension::Length, 1e-3},
    {"cm", Dimension::Length, 1e-2},
    {"km", Dimension::Length, 1e3},
    {"Mm", Dimension::Length, 1e6},
    {"Gm", Dimension::Length, 1e9},
    {"AU", Dimension::Length, kAstronomicalUnit},
    {"au", Dimension::Length, kAstronomicalUnit},
    {"ly", Dimension::Length, kLightYear},
    {"pc", Dimension::Length, kParsec},
    {"kg", Dimension::Mass, 1.0},
    {"g", Dimension::Mass, 1e-3},
    {"t", Dimension::Mass, 1e3},
    {"Mmoon", Dimension::Mass, kMoonMass},
    {"Mearth", Dimension::Mass, kEarthMass},
    {kEarthSign, Dimension::Mass, kEarthMass},
    {"Mjup", Dimension::Mass, kJupiterMass},
    {"Msun", Dimension::Mass, kSunMass},
    {kSunSign, Dimension::Mass, kSunMass},
    {"m/s", Dimension::Speed, 1.0},
    {"km/s", Dimension::Speed, 1e3},
    {"km/h", Dimension::Speed, 1.0 / 3.6},
    {"AU/d", Dimension::Speed, kAstronomicalUnit / kDay},
    {"s", Dimension::Time, 1.0},
    {"ms", Dimension::Time, 1e-3},
    {"min", Dimension::Time, 60.0},
    {"h", Dimension::Time, 3600.0},
    {"d", Dimension::Time, kDay},
    {"day", Dimension::Time, kDay},
    {"days", Dimension::Time, kDay},
    {"yr", Dimension::Time, kJulianYear},
    {"year", Dimension::Time, kJulianYear},
    {"years", Dimension::Time, kJulianYear},
    {"m/s^2", Dimension::Acceleration, 1.0},
    {kSquared, Dimension::Acceleration, 1.0},
    {"N", Dimension::Force, 1.0},
    {"kN", Dimension::Force, 1e3},
    {"MN", Dimension::Force, 1e6},
    {"J", Dimension::Energy, 1.0},
    {"kJ", Dimension::Energy, 1e3},
    {"MJ", Dimension::Energy, 1e6},
};

// One unit of a style's ladder: used for magnitudes from `from` (SI) up to
// the next rung's; a power rung shows its unit with a power of ten.
struct Rung
{
    std::string_view symbol;
    double si;
    double from;
    bool power = false;
};

struct Ladder
{
    std::vector<Rung> rungs; // ascending `from`; the first starts at 0
    std::size_t zero;        // the rung a zero is shown in
};

// A ladder for a dimension shown in its SI unit alone, with a power of ten
// outside [1e-3, 1e4).
Ladder PlainSi(std::string_view symbol)
{
    return {{{symbol, 1.0, 0.0, true}, {symbol, 1.0, 1e-3}, {symbol, 1.0, 1e4, true}}, 1};
}

const Ladder& LadderOf(Dimension dimension, Style style)
{
    static const Ladder astronomical[] = {
        // Length
        {{{"m", 1.0, 0.0, true},
          {"m", 1.0, 1e-3},
          {"km", 1e3, 1e3},
          {"AU", kAstronomicalUnit, 0.01 * kAstronomicalUnit},
          {"ly", kLightYear, 0.1 * kLightYear},
          {"ly", kLightYear, 1e6 * kLightYear, true}},
         2},
        // Mass: kg below the Moon's mass
        {{{"kg", 1.0, 0.0, true},
          {"kg", 1.0, 1e-3},
          {"kg", 1.0, 1e4, true},
          {kEarthSign, kEarthMass, kMoonMass},
          {kSunSign, kSunMass, 0.01 * kSunMass},
          {kSunSign, kSunMass, 1e6 * kSunMass, true}},
         1},
        // Speed
        {{{"m/s", 1.0, 0.0, true},
          {"m/s", 1.0, 1e-3},
          {"km/s", 1e3, 10.0},
          {"km/s", 1e3, 1e9, true}},
         2},
        // Time
        {{{"s", 1.0, 0.0, true},
          {"s", 1.0, 1e-3},
          {"min", 60.0, 60.0},
          {"h", 3600.0, 3600.0},
          {"d", kDay, 2.0 * kDay},
          {"yr", kJulianYear, 2.0 * kJulianYear},
          {"yr", kJulianYear, 1e6 * kJulianYear, true}},
         4},
    };
    static const Ladder everyday[] = {
        {{{"m", 1.0, 0.0, true},
          {"mm", 1e-3, 1e-3},
          {"m", 1.0, 1.0},
          {"km", 1e3, 1e3},
          {"Mm", 1e6, 1e6},
          {"Gm", 1e9, 1e9},
          {"m", 1.0, 1e12, true}},
         2},
        {{{"kg", 1.0, 0.0, true}, {"g", 1e-3, 1e-3}, {"kg", 1.0, 1.0}, {"kg", 1.0, 1e4, true}}, 2},
        {{{"m/s", 1.0, 0.0, true}, {"m/s", 1.0, 1e-3}, {"km/s", 1e3, 1e3}, {"m/s", 1.0, 1e6, true}},
         1},
        {{{"s", 1.0, 0.0, true}, {"ms", 1e-3, 1e-3}, {"s", 1.0, 1.0}, {"s", 1.0, 1e4, true}}, 2},
    };
    static const Ladder acceleration = PlainSi(kSquared);
    static const Ladder force = {{{"N", 1.0, 0.0, true},
                                  {"N", 1.0, 1e-3},
                                  {"kN", 1e3, 1e3},
                                  {"MN", 1e6, 1e6},
                                  {"N", 1.0, 1e9, true}},
                                 1};
    static const Ladder energy = PlainSi("J");
    switch (dimension)
    {
    case Dimension::Acceleration:
        return acceleration;
    case Dimension::Force:
        return force;
    case Dimension::Energy:
        return energy;
    default:
        break;
    }
    const auto index = static_cast<std::size_t>(dimension);
    return style == Style::Astronomical ? astronomical[index] : everyday[index];
}

const Rung& RungFor(double value, Dimension dimension, Style style)
{
    const Ladder& ladder = LadderOf(dimension, style);
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || !std::isfinite(magnitude))
        return ladder.rungs[ladder.zero];
    std::size_t at = 0;
    for (std::size_t i = 0; i < ladder.rungs.size(); ++i)
        if (magnitude >= ladder.rungs[i].from)
            at = i;
    return ladder.rungs[at];
}

wxString FromUtf8(std::string_view text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// The numeric locale's decimal separator, as printf writes it.
wxChar DecimalSeparator()
{
    const wxString one = wxString::Format("%.1f", 1.5);
    return one.length() == 3 ? static_cast<wxChar>(one[1].GetValue()) : wxChar('.');
}

// Trailing zeros of a fraction dropped, and its separator when nothing is
// left after it: "1.500" -> "1.5", "2.000" -> "2".
wxString TrimFraction(wxString text)
{
    const wxChar separator = DecimalSeparator();
    if (text.Find(separator) == wxNOT_FOUND)
        return text;
    while (text.EndsWith("0"))
        text.RemoveLast();
    if (!text.empty() && text.Last() == separator)
        text.RemoveLast();
    return text;
}

// value with four significant digits and no exponent: "149.6", "0.3871",
// "1496000" (digits of the integer part are never dropped).
wxString FourDigits(double value)
{
    const double magnitude = std::fabs(value);
    const int digits = magnitude > 0.0 ? static_cast<int>(std::floor(std::log10(magnitude))) : 0;
    const int decimals = std::clamp(3 - digits, 0, 6);
    return TrimFraction(wxString::Format("%.*f", decimals, value));
}

const wchar_t kSuperscripts[] = L"\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079";
constexpr wchar_t kSuperMinus = L'\u207b';
constexpr wchar_t kSuperPlus = L'\u207a';
constexpr wchar_t kTimes = L'\u00d7';

// "5.972 x 10^24" with the multiplication sign and superscript digits.
wxString Mantissa(double value)
{
    const wxString scientific = wxString::Format("%.3e", value);
    const int e = scientific.Find('e');
    if (e == wxNOT_FOUND)
        return scientific; // nan or inf
    long exponent = 0;
    scientific.Mid(static_cast<std::size_t>(e) + 1).ToCLong(&exponent);
    return TrimFraction(scientific.Left(static_cast<std::size_t>(e))) + " " + wxString(kTimes) +
           " " + units::PowerOfTen(exponent);
}

wxString Quote(const wxString& text)
{
    return "'" + text + "'";
}

// The symbols a dimension takes, for a refusal: "m, mm, cm, km, ...".
wxString SymbolsOf(Dimension dimension)
{
    wxString list;
    for (const Unit& unit : kTable)
        if (unit.dimension == dimension)
            list += (list.empty() ? "" : ", ") + FromUtf8(unit.symbol);
    return list;
}

// The exponent after "10": "^24", "^-3", or superscript digits; the rest of
// text (after any spaces) in *rest. False when there is none.
bool ReadExponent(const wxString& text, long* exponent, wxString* rest)
{
    std::size_t at = 0;
    wxString digits;
    if (at < text.length() && text[at] == '^')
    {
        ++at;
        if (at < text.length() && (text[at] == '-' || text[at] == '+'))
            digits += text[at++];
        while (at < text.length() && text[at] >= '0' && text[at] <= '9')
            digits += text[at++];
    }
    else
    {
        for (; at < text.length(); ++at)
        {
            const wxUniChar c = text[at];
            if (c == kSuperMinus || c == kSuperPlus)
                digits += c == kSuperMinus ? '-' : '+';
            else if (const wchar_t* found =
                         std::wcschr(kSuperscripts, static_cast<wchar_t>(c.GetValue()));
                     found != nullptr && *found != 0)
                digits += static_cast<char>('0' + (found - kSuperscripts));
            else
                break;
        }
    }
    if (digits.empty() || digits == "-" || digits == "+" || !digits.ToCLong(exponent))
        return false;
    *rest = text.Mid(at).Strip(wxString::both);
    return true;
}
} // namespace

wxString PowerOfTen(long exponent)
{
    wxString power = "10";
    if (exponent < 0)
        power += kSuperMinus;
    for (const wxUniChar c : wxString::Format("%ld", std::labs(exponent)))
        power += kSuperscripts[c.GetValue() - '0'];
    return power;
}

std::string_view StyleName(Style style)
{
    switch (style)
    {
    case Style::Astronomical:
        return "astronomical";
    case Style::EverydaySi:
        return "everyday";
    case Style::Scientific:
        break;
    }
    return "scientific";
}

std::optional<Style> StyleFromName(std::string_view name)
{
    for (const Style style : {Style::Scientific, Style::Astronomical, Style::EverydaySi})
        if (name == StyleName(style))
            return style;
    return std::nullopt;
}

const std::vector<Unit>& Table()
{
    return kTable;
}

const Unit* FindUnit(std::string_view symbol)
{
    const auto found = std::find_if(kTable.begin(), kTable.end(),
                                    [&](const Unit& unit) { return unit.symbol == symbol; });
    return found == kTable.end() ? nullptr : &*found;
}

std::string_view SiSymbol(Dimension dimension)
{
    switch (dimension)
    {
    case Dimension::Length:
        return "m";
    case Dimension::Mass:
        return "kg";
    case Dimension::Speed:
        return "m/s";
    case Dimension::Time:
        return "s";
    case Dimension::Acceleration:
        return "m/s^2";
    case Dimension::Force:
        return "N";
    case Dimension::Energy:
        break;
    }
    return "J";
}

std::string_view DimensionNoun(Dimension dimension)
{
    switch (dimension)
    {
    case Dimension::Length:
        return "a length";
    case Dimension::Mass:
        return "a mass";
    case Dimension::Speed:
        return "a speed";
    case Dimension::Time:
        return "a time";
    case Dimension::Acceleration:
        return "an acceleration";
    case Dimension::Force:
        return "a force";
    case Dimension::Energy:
        break;
    }
    return "an energy";
}

namespace
{
// A typed text cut into its number and what follows it.
struct Split
{
    wxString number;      // in the locale's form, with a power of ten joined ("5.97e24")
    wxString rest;        // the unit's symbol, trimmed; empty for none
    bool spaced = false;  // a space between the number and what follows
    bool powered = false; // a power of ten in the shown form followed the number
};

// The longest start of trimmed that is a number, and the rest; false when
// none is or what follows continues a number ("1e400" is no "1e40" and a
// unit "0", "1.2.3" no "1.2" and ".3"). A text is short, so trying each
// length costs nothing.
bool SplitNumber(const wxString& trimmed, Split* split)
{
    constexpr std::size_t kLongest = 200;
    if (trimmed.length() > kLongest)
        return false;
    for (std::size_t length = trimmed.length(); length > 0; --length)
    {
        double probe = 0.0;
        const wxString start = trimmed.Left(length).Strip(wxString::trailing);
        if (start.length() == length && start.ToDouble(&probe))
        {
            split->number = start;
            split->rest = trimmed.Mid(length).Strip(wxString::both);
            split->spaced = split->rest.length() < trimmed.length() - length;
            break;
        }
    }
    const wxUniChar next = split->rest.empty() ? wxUniChar(' ') : split->rest[0];
    const bool continuesNumber =
        (next >= '0' && next <= '9') || next == '.' || next == ',' || next == '+' || next == '-';
    return !split->number.empty() && !continuesNumber;
}

// A power of ten in the shown form ("x 10^24", "× 10²⁴") after the number
// joins the number's text, so that "5.97 x 10^24" reads as "5.97e24" does,
// rounded once.
void JoinPower(Split* split)
{
    const wxString& rest = split->rest;
    if (rest.empty() || !(rest[0] == 'x' || rest[0] == 'X' || rest[0] == '*' || rest[0] == kTimes))
        return;
    const wxString afterSign = rest.Mid(1).Strip(wxString::leading);
    long exponent = 0;
    wxString unit;
    if (afterSign.StartsWith("10") && ReadExponent(afterSign.Mid(2), &exponent, &unit))
    {
        split->number += wxString::Format("e%ld", exponent);
        split->rest = unit;
        split->powered = true;
    }
}
} // namespace

Reading Parse(const wxString& text, Dimension dimension)
{
    Reading reading;
    double bare = 0.0;
    // A bare number reads as it always has: SI, the locale's number.
    if (text.ToDouble(&bare))
    {
        reading.value = bare;
        return reading;
    }
    const wxString trimmed = wxString(text).Strip(wxString::both);
    const wxString noun = FromUtf8(DimensionNoun(dimension));
    const wxString notANumber = Quote(trimmed) + " is not a number";
    Split split;
    if (!SplitNumber(trimmed, &split))
    {
        reading.why = notANumber;
        return reading;
    }
    // A unit refusal is told only for a text that reads as a number and a
    // unit: a symbol of the table, or a word set apart by a space ("3
    // furlongs"); "1e" and "0x" are numbers mistyped.
    const wxUniChar next = split.rest.empty() ? wxUniChar(' ') : split.rest[0];
    reading.numberRead = split.spaced || FindUnit(split.rest.utf8_string()) != nullptr ||
                         next == '*' || next == kTimes;
    JoinPower(&split);
    // Without a unit or a power the text is a bare number, which the first
    // reading refused ("5 " is not wholly a number).
    double value = 0.0;
    if ((split.rest.empty() && !split.powered) || !split.number.ToDouble(&value))
    {
        reading.numberRead = reading.numberRead && !split.rest.empty();
        reading.why = notANumber;
        return reading;
    }
    const Unit* unit = split.rest.empty() ? nullptr : FindUnit(split.rest.utf8_string());
    if (!split.rest.empty() && unit == nullptr)
    {
        reading.why = !reading.numberRead
                          ? notANumber
                          : Quote(trimmed) + ": " + Quote(split.rest) + " is not a unit; " + noun +
                                " takes " + SymbolsOf(dimension);
        return reading;
    }
    if (unit != nullptr && unit->dimension != dimension)
    {
        reading.why = Quote(trimmed) + " is " + FromUtf8(DimensionNoun(unit->dimension)) +
                      ", not " + noun + " (" + SymbolsOf(dimension) + ")";
        return reading;
    }
    const double result = value * (unit != nullptr ? unit->si : 1.0);
    if (!std::isfinite(result))
    {
        reading.why = Quote(trimmed) + " is beyond the range of numbers";
        return reading;
    }
    reading.value = result;
    return reading;
}

wxString Format(double value, Dimension dimension, Style style, const char* scientific)
{
    if (style == Style::Scientific)
        return wxString::Format(scientific, value) + " " + FromUtf8(SiSymbol(dimension));
    const Rung& rung = RungFor(value, dimension, style);
    const wxString number = rung.power ? Mantissa(value / rung.si) : FourDigits(value / rung.si);
    return number + " " + FromUtf8(rung.symbol);
}

wxString FormatForInput(double value, Dimension dimension, Style style)
{
    if (style == Style::Scientific)
        return wxString::Format("%e", value);
    const Rung& rung = RungFor(value, dimension, style);
    if (rung.power)
        return wxString::Format("%.8e", value / rung.si) + " " + FromUtf8(rung.symbol);
    return wxString::Format("%.9g", value / rung.si) + " " + FromUtf8(rung.symbol);
}

Unit UnitFor(double value, Dimension dimension, Style style)
{
    if (style == Style::Scientific)
        return {SiSymbol(dimension), dimension, 1.0};
    const Rung& rung = RungFor(value, dimension, style);
    return {rung.symbol, dimension, rung.si};
}
} // namespace units
