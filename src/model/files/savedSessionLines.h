#ifndef PELASTRUM_SAVEDSESSIONLINES_H
#define PELASTRUM_SAVEDSESSIONLINES_H

// The session lines of a universe file, one by one: their values, their
// texts both ways, and their collection while a file is parsed. What they
// restore together, and the files, are in savedSessionFile.h, which describes
// the lines. No GUI header here: tested without a display.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendarDate.h"
#include "constants.h"
#include "ias15.h"
#include "integratorKind.h"
#include "quantityUnits.h"

namespace sessionfile
{
/// The start of each session line.
inline constexpr std::string_view kSessionPrefix = "// Session:";
inline constexpr std::string_view kExactPrefix = "// Exact:";
inline constexpr std::string_view kIas15Prefix = "// IAS15:";
/// A body's name: the line "// Name: Earth" after its block's nine lines
/// (and after its Exact and IAS15 lines, when it has them), for a body that
/// has a name; the name is the rest of the line, UTF-8, without the spaces
/// at either end. Written by every save; a plain reader passes over it.
inline constexpr std::string_view kNamePrefix = "// Name:";

/// The longest session line read, bytes; a longer one is ignored with a
/// warning (an IAS15 line takes about 450).
inline constexpr std::size_t kMaxLineBytes = 2048;

/// Numbers on one body's IAS15 line: b0 ... b6 of x and of y, then the
/// rounding errors of x, y, vx and vy.
inline constexpr std::size_t kIas15LineNumbers = 2 * Ias15Memory::kCoefficients + 4;

/// What the Session line holds: everything besides the bodies that a run
/// continues with.
struct Settings
{
    float time = 0.0f;                        ///< simulated time, s
    float step = pelastrum::kDefaultTimeStep; ///< simulated seconds per tick
    float zoom = pelastrum::kOpeningZoom;     ///< the view's scale, pixels per metre
    int originBody = 0;        ///< the body the view is centred on (ViewOrigin::body)
    bool centreOfMass = false; ///< centred on the centre of mass instead (ViewOrigin)
    IntegratorKind integrator = IntegratorKind::Classic; ///< how each tick steps
    /// IAS15's next and last substeps (Ias15Memory::planned and lastDt, s);
    /// written with IAS15 when its memory is carried.
    std::optional<std::array<double, 2>> ias15Substeps;
    /// The units the file is shown in ("units = astronomical"); absent: the
    /// reader's own choice stays.
    std::optional<units::Style> units;
    /// The instant time 0 s stands for ("epoch = 2026-01-01T00:00:00Z");
    /// absent for a universe without a calendar.
    std::optional<units::Epoch> epoch;
};

/// One body's Exact line: the double-precision values the next step
/// continues from.
struct ExactBody
{
    double x = 0.0, y = 0.0;   ///< position, m
    double vx = 0.0, vy = 0.0; ///< velocity, m/s
    double mass = 0.0;         ///< kg (a single-precision value)
    double radius = 0.0;       ///< m (a single-precision value)
    /// The body's old velocity (systeme::GetOVx and GetOVy), m/s; absent
    /// when it is the velocity rounded to single precision.
    std::optional<std::array<float, 2>> oldVelocity;
    std::size_t line = 0; ///< where it was read, 1-based; 0 when not read
};

/// One body's IAS15 line (see kIas15LineNumbers).
using Ias15Body = std::array<double, kIas15LineNumbers>;

/// A session line that was ignored: where and why.
struct LineWarning
{
    std::size_t line = 0; ///< 1-based
    std::string why;      ///< one clause, English: "the step is not a positive number"
};

/// The session lines as a parser collects them, line by line, before they
/// are checked against the bodies (Resolve). Indices are the bodies' in
/// the parsed table.
class Collected
{
public:
    /// A line that starts with one of the prefixes, without its end;
    /// previousBlockBody is the body whose block's ninth line came right
    /// before it (-1 when that block was dropped, -2 when the line before it
    /// ended no block); previousExactBody the body whose Exact line came
    /// right before it (-1 for none). Returns the body an Exact line was
    /// given to, -1 otherwise.
    int Take(std::string_view text, std::size_t line, int previousBlockBody, int previousExactBody);
    /// A line that starts with a prefix but is longer than kMaxLineBytes.
    void TooLong(std::size_t line);
    /// A Name line that follows no block (or the Name line of a block that
    /// has one already): passed over with a warning. It makes no session file.
    void StrayName(std::size_t line);

    /// The Session line's values, when one was read.
    const std::optional<Settings>& GetSettings() const { return settings; }
    /// Where the Session line was read, 1-based; 0 for none.
    std::size_t SettingsLine() const { return settingsLine; }
    /// The Exact line of body i, when one was read.
    const std::optional<ExactBody>& Exact(std::size_t i) const;
    /// The IAS15 line of body i, when one was read.
    const std::optional<Ias15Body>& Ias15(std::size_t i) const;
    /// Where body i's IAS15 line was read, 1-based; 0 when none was.
    std::size_t Ias15Line(std::size_t i) const;
    /// The lines ignored so far, in file order.
    const std::vector<LineWarning>& Warnings() const { return warnings; }

private:
    void Warn(std::size_t line, std::string why);
    void TakeSettings(std::string_view text, std::size_t line);
    int TakeExact(std::string_view text, std::size_t line, int previousBlockBody);
    void TakeIas15(std::string_view text, std::size_t line, int previousExactBody);

    std::optional<Settings> settings;
    std::size_t settingsLine = 0;
    std::size_t ignoredExactLine = 0; // the last Exact line given to no body
    std::vector<std::optional<ExactBody>>
        exact; // by body; shorter than the table when not all have one
    std::vector<std::optional<Ias15Body>> ias15; // likewise
    std::vector<std::size_t> ias15Lines;         // likewise, 0 for none
    std::vector<LineWarning> warnings;
};

/// True when text begins with prefix.
bool StartsWith(std::string_view text, std::string_view prefix);

/// The Session line's values from its text (the line without its end);
/// empty with why set when it does not parse.
std::optional<Settings> ParseSettings(std::string_view text, std::string* why);
/// The Exact line's values, likewise.
std::optional<ExactBody> ParseExact(std::string_view text, std::string* why);
/// The IAS15 line's values, likewise.
std::optional<Ias15Body> ParseIas15(std::string_view text, std::string* why);

/// The Session line, without its end.
std::string FormatSettings(const Settings& settings);
/// The Exact line, without its end.
std::string FormatExact(const ExactBody& body);
/// The IAS15 line, without its end.
std::string FormatIas15(const Ias15Body& body);
/// The Name line of a body named name (as systemeTab keeps it), with its
/// end; empty for an empty name.
std::string FormatName(const std::string& name);
/// The name a Name line gives (text starts with kNamePrefix, without its
/// end), cleaned as systemeTab keeps names.
std::string ParseName(std::string_view text);
} // namespace sessionfile

#endif // PELASTRUM_SAVEDSESSIONLINES_H
