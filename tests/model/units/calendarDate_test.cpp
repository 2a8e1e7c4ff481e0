/*
 * Checks the conversion between calendar texts in UTC and seconds counted from 1970, and the dates
 * shown for an epoch plus an elapsed time in each style. Parsing yields an optional that is empty
 * for a refused text, so callers have to test it before use.
 */
#include "calendarDate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using units::Style;

// Each row is tested in both directions, so its text must be exactly what FormatEpoch writes.
TEST(CalendarDate, EpochTextsBothWays)
{
    const struct
    {
        const char* text;
        units::Epoch seconds;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2026-01-01T00:00:00Z", 1767225600},
        {"2000-02-29T12:00:00Z", 951825600}, // a leap day of a 400th year
        {"1969-12-31T23:59:59Z", -1},
        {"0001-01-01T00:00:00Z", -62135596800},
        {"9999-12-31T23:59:59Z", 253402300799},
        {"1900-03-01T00:00:00Z", -2203891200}, // 1900 has no leap day
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(units::ParseEpoch(c.text), c.seconds) << c.text;
        EXPECT_EQ(units::FormatEpoch(c.seconds), c.text);
    }
    // Seconds may be left out when reading: 10 * 3600 + 30 * 60 = 37800. It stands outside the
    // table because the formatter writes seconds, so this text would not come back.
    EXPECT_EQ(units::ParseEpoch("2026-01-01T10:30Z"), 1767225600 + 37800);
}

// Each text breaks one rule: a day the month lacks, a month, hour or minute out of range, a space
// for the T, no Z, year 0, or a month of one digit. 1900 is no leap year, being divisible by 100
// but not by 400.
TEST(CalendarDate, RefusesWhatIsNoInstant)
{
    for (const char* text :
         {"2026-02-29T00:00:00Z", "1900-02-29T00:00:00Z", "2026-13-01T00:00:00Z",
          "2026-01-01T24:00:00Z", "2026-01-01T00:60:00Z", "2026-01-01 00:00:00Z",
          "2026-01-01T00:00:00", "0000-01-01T00:00:00Z", "2026-1-01T00:00:00Z", "", "soon"})
        EXPECT_FALSE(units::ParseEpoch(text).has_value()) << text;
}

TEST(CalendarDate, DatesOfEachStyle)
{
    const units::Epoch epoch = *units::ParseEpoch("2026-01-01T00:00:00Z");
    // 140 whole days after 1 January is day 141 of the year, 21 May. The fraction of a second is
    // cut, not rounded: 45.7 shows as 45.
    const double elapsed = 140.0 * 86400.0 + 14 * 3600 + 3 * 60 + 45.7;
    EXPECT_EQ(units::FormatDate(epoch, elapsed, Style::Scientific), "2026-05-21T14:03:45Z");
    EXPECT_EQ(units::FormatDate(epoch, elapsed, Style::Astronomical), "2026 May 21 14:03 UTC");
    EXPECT_EQ(units::FormatDate(epoch, elapsed, Style::EverydaySi), "21 May 2026, 14:03 UTC");
    using units::DateParts;
    EXPECT_EQ(units::FormatDate(epoch, elapsed, Style::Scientific, DateParts::DateOnly),
              "2026-05-21");
    EXPECT_EQ(units::FormatDate(epoch, elapsed, Style::Astronomical, DateParts::DateOnly),
              "2026 May 21");
    EXPECT_EQ(units::FormatDate(epoch, elapsed, Style::EverydaySi, DateParts::DateOnly),
              "21 May 2026");
    EXPECT_EQ(units::FormatDate(epoch, elapsed, Style::EverydaySi, DateParts::TimeOnly), "14:03");
    // Before the epoch, and ten thousand years on.
    EXPECT_EQ(units::FormatDate(epoch, -1.0, Style::Astronomical), "2025 Dec 31 23:59 UTC");
    // This lands in the year 12026, which has more than the four digits these texts give a year.
    EXPECT_EQ(units::FormatDate(epoch, 1e4 * 365.2425 * 86400.0, Style::Scientific), "");
    EXPECT_EQ(units::FormatDate(epoch, 365242.0 * 86400.0, Style::Scientific), // leap years counted
              "3026-01-01T00:00:00Z");
    // Neither 1e300 nor NaN fits an integer count of seconds, and converting such a double is
    // undefined in C++, so the range matters before any calendar arithmetic.
    EXPECT_EQ(units::FormatDate(epoch, 1e300, Style::Scientific), "");
    EXPECT_EQ(units::FormatDate(epoch, std::nan(""), Style::Scientific), "");
}
} // namespace
