#ifndef PELASTRUM_CALENDARDATE_H
#define PELASTRUM_CALENDARDATE_H

// Calendar dates of a universe with an epoch: the instant its time 0 s
// stands for. Proleptic Gregorian calendar, UTC, whole seconds since
// 1970-01-01T00:00:00Z; leap seconds are not counted (as POSIX time).
//
// Not wxDateTime: it parses and formats in the local time zone, so every
// text would depend on TZ; these conversions are a few lines of integer
// arithmetic, exact over the whole range, and tested without a display.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <wx/string.h>

#include "quantityUnits.h"

namespace units
{
/// An instant, whole seconds since 1970-01-01T00:00:00Z.
using Epoch = std::int64_t;

/// The instant of "YYYY-MM-DDTHH:MM:SSZ" (or without the seconds,
/// "YYYY-MM-DDTHH:MMZ"), years 1 to 9999; empty for any other text or a
/// date that does not exist (2026-02-30).
std::optional<Epoch> ParseEpoch(std::string_view text);
/// The instant as ParseEpoch reads it: "2026-01-01T00:00:00Z".
std::string FormatEpoch(Epoch epoch);

/// Which parts of an instant a text shows.
enum class DateParts
{
    DateAndTime, ///< the read-out's and the inspector's
    DateOnly,    ///< "2026 May 21": a plot's ticks days apart
    TimeOnly,    ///< "14:03": a plot's ticks within a day or two
};

/// The date and time elapsed seconds after epoch, as shown under style:
/// Scientific "2026-05-21T14:03:45Z", Astronomical "2026 May 21 14:03 UTC",
/// Everyday SI "21 May 2026, 14:03 UTC" (the date alone "2026-05-21",
/// "2026 May 21", "21 May 2026"; the time alone "14:03"). Empty when the
/// date falls outside years 1 to 9999 or elapsed is not finite.
wxString FormatDate(Epoch epoch, double elapsed, Style style,
                    DateParts parts = DateParts::DateAndTime);
} // namespace units

#endif // PELASTRUM_CALENDARDATE_H
