/*
 * Turns UTC date text into whole seconds since 1970 and back, and builds the styled dates shown to
 * the user. Parsing checks the text's shape and ranges, then counts days from the civil date and
 * adds the time of day. Formatting runs the other way: the instant is split into a day number and
 * the seconds into that day, and the day number becomes a year, month and day. Both directions
 * share the same day shift and March-based year, so a change to one needs the matching change in
 * the other.
 */
#include "calendarDate.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace units
{
namespace
{
constexpr std::int64_t kSecondsPerDay = 86400;

struct Civil
{
    std::int64_t year;
    int month; // 1-12
    int day;   // 1-31
};

bool IsLeap(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::int64_t year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1-12, as it indexes the table unchecked.
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to the date. The year is counted from March, so that
// the leap day ends it; 400 Gregorian years are 146,097 days.
std::int64_t DaysFromCivil(const Civil& c)
{
    const std::int64_t y = c.year - (c.month <= 2 ? 1 : 0);
    // Division truncates towards zero, so negative years are shifted first to round down: y = -1
    // gives era -1 and yearOfEra 399, not era 0 and -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;                              // 0-399
    const std::int64_t monthFromMarch = (c.month + 9) % 12;                    // March is 0
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31
    // for April, 61 for May.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + c.day - 1; // 0-365
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468; // 719,468 days from 0000-03-01 to 1970-01-01
}

// The inverse of DaysFromCivil.
Civil CivilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097; // 0-146096
    // Takes out the leap days before dividing by 365. The last term matters only on day 146096,
    // the era's leap day: 145999 / 365 gives 399, where 146000 would give 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month =
        static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February close the March-based year, so they belong to the next civil year.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The date of an instant, and in *rest its seconds into that day (0-86399),
// days counted down for instants before 1970.
Civil CivilOf(Epoch instant, std::int64_t* rest)
{
    std::int64_t days = instant / kSecondsPerDay;
    *rest = instant % kSecondsPerDay;
    // Instant -1 divides to day 0, rest -1; this makes it day -1, rest 86399, which is
    // 1969-12-31T23:59:59.
    if (*rest < 0)
    {
        *rest += kSecondsPerDay;
        --days;
    }
    return CivilFromDays(days);
}

// A field of fixed width, all digits.
bool Digits(std::string_view text, std::size_t at, std::size_t width, int* value)
{
    if (at + width > text.size())
        return false;
    for (std::size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    std::from_chars(text.data() + at, text.data() + at + width, *value);
    return true;
}

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Years 1 to 9999 as seconds since 1970.
constexpr double kFirst = -62135596800.0; // 0001-01-01T00:00:00Z
constexpr double kEnd = 253402300800.0;   // 10000-01-01T00:00:00Z
} // namespace

std::optional<Epoch> ParseEpoch(std::string_view text)
{
    // YYYY-MM-DDTHH:MM[:SS]Z
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const bool withSeconds = text.size() == 20;
    // The length is tested first, which keeps the fixed indexes after it within the text.
    if ((text.size() != 17 && !withSeconds) || !Digits(text, 0, 4, &year) || text[4] != '-' ||
        !Digits(text, 5, 2, &month) || text[7] != '-' || !Digits(text, 8, 2, &day) ||
        text[10] != 'T' || !Digits(text, 11, 2, &hour) || text[13] != ':' ||
        !Digits(text, 14, 2, &minute) || text.back() != 'Z')
        return std::nullopt;
    if (withSeconds && (text[16] != ':' || !Digits(text, 17, 2, &second)))
        return std::nullopt;
    // The month's range is tested before DaysInMonth uses it.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // The day count is 64-bit, so the product does not overflow an int. 1970-01-02T00:01Z gives
    // 86400 + 60 = 86460.
    return DaysFromCivil({year, month, day}) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

std::string FormatEpoch(Epoch epoch)
{
    std::int64_t rest = 0;
    const Civil c = CivilOf(epoch, &rest);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                  static_cast<long long>(c.year), c.month, c.day, static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return text;
}

wxString FormatDate(Epoch epoch, double elapsed, Style style, DateParts parts)
{
    // Rounds down, also before 1970: epoch 0 with elapsed -0.5 is second -1, still in 1969.
    const double instant = std::floor(static_cast<double>(epoch) + elapsed);
    // Must precede the cast, which is undefined for NaN or a value that does not fit.
    if (!std::isfinite(instant) || instant < kFirst || instant >= kEnd)
        return {};
    const auto seconds = static_cast<std::int64_t>(instant);
    std::int64_t rest = 0;
    const Civil c = CivilOf(seconds, &rest);
    // Seconds are cut, not rounded: 14:03:45 shows as 14:03.
    const int hour = static_cast<int>(rest / 3600), minute = static_cast<int>(rest / 60 % 60);
    const auto year = static_cast<long long>(c.year);
    const char* month = kMonths[c.month - 1];
    if (parts == DateParts::TimeOnly)
        return wxString::Format("%02d:%02d", hour, minute);
    if (parts == DateParts::DateOnly)
        return style == Style::Astronomical ? wxString::Format("%lld %s %d", year, month, c.day)
               : style == Style::EverydaySi
                   ? wxString::Format("%d %s %lld", c.day, month, year)
                   : wxString::Format("%04lld-%02d-%02d", year, c.month, c.day);
    switch (style)
    {
    case Style::Astronomical:
        return wxString::Format("%lld %s %d %02d:%02d UTC", year, kMonths[c.month - 1], c.day, hour,
                                minute);
    case Style::EverydaySi:
        return wxString::Format("%d %s %lld, %02d:%02d UTC", c.day, kMonths[c.month - 1], year,
                                hour, minute);
    case Style::Scientific:
        // Scientific leaves the switch for the ISO form below.
        break;
    }
    return wxString::FromUTF8(FormatEpoch(seconds));
}
} // namespace units
