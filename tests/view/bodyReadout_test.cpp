// The plane view's read-out of one body, relative to the origin body. No
// display needed.

#include <gtest/gtest.h>

#include "bodyReadout.h"
#include "startingUniverse.h"
#include "support/localeSupport.h"
#include "univers.h"

namespace
{
univers Starting()
{
    univers u;
    AddStartingBodies(u);
    return u;
}

struct ReadoutCase
{
    int index, origin;
    const char* text;
};

TEST(BodyReadout, GivesMassRadiusAndDistanceAndSpeedFromTheOrigin)
{
    // Bodies 6 to 11 repeat the starting ones and body 12 repeats body 1, so
    // that the index shows in two digits.
    univers u = Starting();
    AddStartingBodies(u);
    u.AddSystem(u.GetSystem(1));
    const ReadoutCase cases[] = {
        {12, 0,
         "Object 12\nMass = 2.500000e+02 kg\nRadius = 2.000000e+01 m\nDistance = 4.220000e+07 "
         "m\nSpeed = 3.100000e+03 m/s"},
        // Body 1 seen from body 4, its opposite: twice the distance and speed.
        {1, 4,
         "Object 1\nMass = 2.500000e+02 kg\nRadius = 2.000000e+01 m\nDistance = 8.440000e+07 "
         "m\nSpeed = 6.200000e+03 m/s"},
        // Body 2 seen from body 1: 4.22e7 m on both axes, speed 3100 on both.
        {2, 1,
         "Object 2\nMass = 5.000000e+02 kg\nRadius = 2.000000e+01 m\nDistance = 5.967981e+07 "
         "m\nSpeed = 4.384062e+03 m/s"},
        {0, 0,
         "Object 0\nMass = 5.980000e+24 kg\nRadius = 6.378000e+06 m\nDistance = 0.000000e+00 "
         "m\nSpeed = 0.000000e+00 m/s"},
    };
    for (const ReadoutCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BodyReadout(u, c.index, c.origin).utf8_string(), c.text);
    }
}

TEST(BodyReadout, TitlesANamedBodyWithItsName)
{
    univers u = Starting();
    u.GetBodies().SetName(1, "Moon ☾");
    EXPECT_EQ(BodyTitle(u, 1).utf8_string(), "Object 1 (Moon ☾)");
    EXPECT_EQ(BodyTitle(u, 2).utf8_string(), "Object 2");
    EXPECT_EQ(BodyTitle(u, -1).utf8_string(), "Object -1");
    EXPECT_EQ(BodyReadout(u, 1, 0).utf8_string(),
              "Object 1 (Moon ☾)\nMass = 2.500000e+02 kg\nRadius = 2.000000e+01 m\nDistance = "
              "4.220000e+07 m\nSpeed = 3.100000e+03 m/s");
}

class BodyReadoutGerman : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(locale.Start()); }
    void TearDown() override { locale.Stop(); }
    testsupport::GermanLocale locale;
};

TEST_F(BodyReadoutGerman, WritesNumbersWithTheLocalesSeparator)
{
    EXPECT_EQ(BodyReadout(Starting(), 1, 0).utf8_string(),
              "Object 1\nMass = 2,500000e+02 kg\nRadius = 2,000000e+01 m\nDistance = "
              "4,220000e+07 m\nSpeed = 3,100000e+03 m/s");
}
} // namespace

// The same body and time under each style of units, and the time line with
// an epoch: a date, in the style's form.
TEST(BodyReadout, ReadsInTheChosenUnits)
{
    const univers u = Starting();
    EXPECT_EQ(BodyReadout(u, 1, 0, units::Style::Astronomical).utf8_string(),
              "Object 1\nMass = 250 kg\nRadius = 20 m\nDistance = 42200 km\nSpeed = 3.1 km/s");
    EXPECT_EQ(BodyReadout(u, 0, 0, units::Style::EverydaySi).utf8_string(),
              "Object 0\nMass = 5.98 \xC3\x97 10\xC2\xB2\xE2\x81\xB4 kg\nRadius = 6.378 Mm\n"
              "Distance = 0 m\nSpeed = 0 m/s");

    const struct
    {
        double time;
        units::Style style;
        bool dated;
        const char* text;
    } cases[] = {
        {150.0, units::Style::Scientific, false, "Time : 1.500000e+02 s"},
        {150.0, units::Style::Astronomical, false, "Time : 2.5 min"},
        {1.21344e7, units::Style::Astronomical, false, "Time : 140.4 d"},
        {1.21344e7, units::Style::EverydaySi, false, "Time : 1.213 \xC3\x97 10\xE2\x81\xB7 s"},
        {1.21344e7, units::Style::Astronomical, true, "Time : 2026 May 21 10:40 UTC"},
        {1.21344e7, units::Style::Scientific, true, "Time : 2026-05-21T10:40:00Z"},
        // A time beyond the calendar's years falls back on the number.
        {1e15, units::Style::Astronomical, true, "Time : 3.169 \xC3\x97 10\xE2\x81\xB7 yr"},
    };
    const std::optional<units::Epoch> epoch = units::ParseEpoch("2026-01-01T00:00:00Z");
    for (const auto& c : cases)
        EXPECT_EQ(TimeReadout(c.time, c.style, c.dated ? epoch : std::nullopt).utf8_string(),
                  c.text);
}
