#ifndef PELASTRUM_QUANTITYUNITS_H
#define PELASTRUM_QUANTITYUNITS_H

// Quantities as a person reads and types them: the table of units every
// input takes ("1 AU", "30 km/s", "5.97e24 kg", "365.25 d"), and the texts
// every number is shown in under each style of units. Values are SI
// throughout the program (m, kg, s); units are met only here, at the edge
// between a number and its text. No GUI header: tested without a display.
//
// No units library is used: the ones in the archive either check dimensions
// at compile time and read no text (Boost.Units), or read a unit database
// from disk at run time and know neither the Sun's nor the Earth's mass
// (UDUNITS-2). What the program needs is one small fixed table whose every
// conversion is one multiplication by a double, the same bits everywhere.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

namespace units
{
/// The sizes the program's other texts share with the table: one day, s.
inline constexpr double kDay = 86400.0;
/// One Julian year, s: what "yr" stands for.
inline constexpr double kJulianYear = 365.25 * kDay;
/// One astronomical unit, m (exact, IAU 2012).
inline constexpr double kAstronomicalUnit = 149597870700.0;
/// One light-year, m (exact: a Julian year of light).
inline constexpr double kLightYear = 299792458.0 * kJulianYear;

/// What a number measures; each has one SI unit (SiSymbol).
enum class Dimension
{
    Length,       ///< m
    Mass,         ///< kg
    Speed,        ///< m/s
    Time,         ///< s
    Acceleration, ///< m/s^2
    Force,        ///< N
    Energy,       ///< J
};

/// How numbers are shown (View, Units). Scientific is the program's own
/// "%e" SI texts, and the default.
enum class Style
{
    Scientific,
    Astronomical, ///< km, AU, ly; Earth and Sun masses; km/s; hours, days, years
    EverydaySi,   ///< the SI unit with a prefix, 4 significant digits
};

/// The style's name in the config file and the Session line:
/// "scientific", "astronomical", "everyday".
std::string_view StyleName(Style style);
/// The style a name gives; empty for an unknown name.
std::optional<Style> StyleFromName(std::string_view name);

/// One unit of the input table: symbol, what it measures, and its size in
/// the dimension's SI unit.
struct Unit
{
    std::string_view symbol; ///< as typed, UTF-8: "AU", "km/s", "Msun"
    Dimension dimension;
    double si; ///< SI units per one of it: 1.495978707e11 for "AU"
};

/// Every unit the inputs take, in the order the refusals list them.
const std::vector<Unit>& Table();
/// The unit of symbol (exact match, UTF-8); nullptr when there is none.
const Unit* FindUnit(std::string_view symbol);

/// The SI symbol of dimension: "m", "kg", "m/s", "s", "m/s^2", "N", "J".
std::string_view SiSymbol(Dimension dimension);
/// The dimension as a noun with its article: "a length", "a mass".
std::string_view DimensionNoun(Dimension dimension);

/// A typed text read as a quantity of one dimension.
struct Reading
{
    std::optional<double> value; ///< SI; empty when the text was refused
    wxString why;                ///< when refused, one clause: "'3 kg' is a mass, not a length"
    /// Refused for its unit or its range, not for want of a number: the text
    /// began with a number.
    bool numberRead = false;
};

/// Reads text as a quantity of dimension: a number in the current numeric
/// locale (as wxString::ToDouble reads it), optionally followed by a unit of
/// the table ("1.5 AU", "1.5AU", "2 h") or by a power of ten in the shown
/// form ("5.97 x 10^24 kg", with x, * or the multiplication sign, and ^ or
/// superscript digits). A bare number is SI, as before units existed. A unit
/// of another dimension, an unknown unit or a value beyond the double range
/// is refused with why set.
Reading Parse(const wxString& text, Dimension dimension);

/// value (SI) as it is shown under style: the number and its unit, "149.6 Gm",
/// "1.5 x 10^24 kg" (the multiplication sign and superscript digits). Under
/// Scientific it is scientific (a printf format of one double, "%e" unless
/// told) then a space and the SI symbol: "5.980000e+24 kg", the program's own
/// texts. Numbers follow the current numeric locale.
wxString Format(double value, Dimension dimension, Style style, const char* scientific = "%e");

/// value (SI) as an input field starts with it under style: Scientific as
/// Format; the other styles in Format's unit with 9 significant digits, so
/// that reading the text back gives value's single-precision number.
wxString FormatForInput(double value, Dimension dimension, Style style);

/// "10³³", "10⁻⁵": a power of ten with its exponent in superscript digits,
/// as Format writes the power of a value outside its unit's range.
wxString PowerOfTen(long exponent);

/// The unit Format would show value in (its symbol and SI size): for the
/// axes of a plot and a column header, where one unit serves many values.
/// Under Scientific the SI unit.
Unit UnitFor(double value, Dimension dimension, Style style);
} // namespace units

#endif // PELASTRUM_QUANTITYUNITS_H
