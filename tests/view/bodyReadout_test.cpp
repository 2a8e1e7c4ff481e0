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
