/*
 * Checks reading and writing of quantities with units: Parse turns a text into an SI value or a
 * reason for refusing it, Format writes a short text for display, and FormatForInput writes one
 * that can be edited and read back. The expected dimension goes into each Parse call, so the same
 * text can be accepted for one field and refused for another. The tests cover the unit table,
 * single texts, pseudo-random round trips and a locale with a decimal comma.
 */
#include "quantityUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/localeSupport.h"

namespace
{
using units::Dimension;
using units::Style;

// The tables below spell signs such as the multiplication sign and superscripts as UTF-8 bytes.
// Building a wxString straight from a char pointer would decode them by the current locale
// instead.
wxString U8(const char* text)
{
    return wxString::FromUTF8(text);
}

// Every unit of the table reads back as its own size, with and without a
// space, and a value of another dimension is refused naming both.
TEST(QuantityUnits, EveryUnitOfTheTableReadsAsItsSize)
{
    for (const units::Unit& unit : units::Table())
    {
        // Pointer and length are passed together, so nothing depends on a terminating zero after
        // the symbol.
        const wxString symbol = wxString::FromUTF8(unit.symbol.data(), unit.symbol.size());
        for (const wxString& text : {"1.5 " + symbol, "1.5" + symbol, "  -2 " + symbol + " "})
        {
            const double number = text.Contains("-2") ? -2.0 : 1.5;
            const units::Reading r = units::Parse(text, unit.dimension);
            ASSERT_TRUE(r.value.has_value()) << text << ": " << r.why;
            // Compared exactly: the reading has to equal the number times the unit's size, with no
            // further rounding on the way.
            EXPECT_EQ(*r.value, number * unit.si) << text;
        }
        // Picks a dimension that is sure to differ: mass for units of length, length for all the
        // others.
        const Dimension other =
            unit.dimension == Dimension::Length ? Dimension::Mass : Dimension::Length;
        const units::Reading wrong = units::Parse("3 " + symbol, other);
        EXPECT_FALSE(wrong.value.has_value()) << symbol;
        EXPECT_TRUE(wrong.why.Contains(units::DimensionNoun(unit.dimension).data())) << wrong.why;
    }
}

TEST(QuantityUnits, KnownSizes)
{
    // Units ignore case only where the table says so: AU and au both read, while KM is refused
    // further down. Powers of ten may be written as 1e3, x 10^24, * 10^-3 or with superscripts,
    // and a number without a unit is taken as SI.
    const struct
    {
        const char* text;
        Dimension dimension;
        double si;
    } cases[] = {
        {"1 AU", Dimension::Length, 149597870700.0},
        {"1 au", Dimension::Length, 149597870700.0},
        {"1e3 km", Dimension::Length, 1e6},
        {"1 ly", Dimension::Length, 9460730472580800.0},
        {"5.97e24 kg", Dimension::Mass, 5.97e24},
        {"5.97 x 10^24 kg", Dimension::Mass, 5.97e24},
        {"5.97 \xc3\x97 10\xc2\xb2\xe2\x81\xb4 kg", Dimension::Mass, 5.97e24}, // × 10²⁴
        {"1.5 * 10^-3 m", Dimension::Length, 1.5e-3},
        {"2 \xc3\x97 10\xe2\x81\xbb\xc2\xb3", Dimension::Length, 2e-3}, // × 10⁻³, SI
        {"30 km/s", Dimension::Speed, 30000.0},
        {"365.25 d", Dimension::Time, 31557600.0},
        {"2 h", Dimension::Time, 7200.0},
        {"1 yr", Dimension::Time, 31557600.0},
        {"150", Dimension::Time, 150.0}, // a bare number is SI
        {" 42", Dimension::Length, 42.0},
    };
    for (const auto& c : cases)
    {
        const units::Reading r = units::Parse(U8(c.text), c.dimension);
        ASSERT_TRUE(r.value.has_value()) << c.text << ": " << r.why;
        EXPECT_EQ(*r.value, c.si) << c.text;
    }
    // The Sun's and the Earth's masses are the program's own: 1 Msun at 1 AU
    // has the speed of a one-year circular orbit under its gravitational
    // constant, to within the Earth's share.
    const double sun = *units::Parse("1 Msun", Dimension::Mass).value;
    // Kepler's third law, T = 2 pi sqrt(a^3 / (G M)), gives the period in seconds; dividing by
    // 86400 below turns it into days.
    const double year = 2.0 * M_PI * std::sqrt(std::pow(149597870700.0, 3) / (6.67e-11 * sun));
    EXPECT_NEAR(year / 86400.0, 365.25, 0.01);
    EXPECT_EQ(*units::Parse(U8("1 M\xe2\x98\x89"), Dimension::Mass).value, sun); // M☉
    EXPECT_NEAR(*units::Parse("1 Mearth", Dimension::Mass).value, 5.97e24, 0.01e24);
}

TEST(QuantityUnits, RefusalsSayWhichTextAndWhy)
{
    // Two kinds of refusal are kept apart. In "1e308 AU" the number itself is a valid double and
    // only its product with the unit overflows, whereas 1e400 is already too large to read as a
    // number. The expected text need only be part of the reason, so the list of units may go on
    // after it.
    const struct
    {
        const char* text;
        Dimension dimension;
        const char* says;
    } cases[] = {
        {"3 kg", Dimension::Length, "'3 kg' is a mass, not a length (m, mm, cm, km,"},
        {"1 AU", Dimension::Time, "'1 AU' is a length, not a time"},
        {"3 furlongs", Dimension::Length, "'furlongs' is not a unit; a length takes m, mm"},
        {"kg", Dimension::Mass, "'kg' is not a number"},
        {"", Dimension::Mass, "is not a number"},
        {"1e308 AU", Dimension::Length, "'1e308 AU' is beyond the range of numbers"},
        {"5 x 10^ kg", Dimension::Mass, "is not a unit"},
        {"3 KM", Dimension::Length, "'KM' is not a unit"},
        // Mistyped numbers are not a number and a unit.
        {"1e400", Dimension::Length, "'1e400' is not a number"},
        {"1.2.3", Dimension::Length, "'1.2.3' is not a number"},
        {"1e", Dimension::Length, "'1e' is not a number"},
        {"0x", Dimension::Length, "'0x' is not a number"},
        {"12-3 m", Dimension::Length, "'12-3 m' is not a number"},
        {"5 ", Dimension::Length, "'5' is not a number"}, // as a bare number always was
    };
    for (const auto& c : cases)
    {
        const units::Reading r = units::Parse(c.text, c.dimension);
        EXPECT_FALSE(r.value.has_value()) << c.text;
        EXPECT_TRUE(r.why.Contains(c.says)) << c.text << " gave: " << r.why;
        // Only a number with a unit is refused for its unit.
        EXPECT_EQ(r.numberRead, !r.why.Contains("is not a number")) << c.text;
    }
}

TEST(QuantityUnits, TextsOfEachStyle)
{
    // Scientific always uses the SI unit with six decimals. The other two styles round to four
    // significant digits, drop trailing zeros and choose a unit by size: 1.496e11 m is 1.00001 AU
    // and shows as "1 AU", while 3.844e8 m stays in km. Everyday SI goes over to powers of ten
    // where its prefixes end, as 5.9e12 m shows. Zero has no size to choose by and gets a fixed
    // unit for each dimension.
    const struct
    {
        double value;
        Dimension dimension;
        Style style;
        const char* text; // UTF-8
    } cases[] = {
        {5.98e24, Dimension::Mass, Style::Scientific, "5.980000e+24 kg"},
        {-9.55e7, Dimension::Length, Style::Scientific, "-9.550000e+07 m"},
        {1.496e11, Dimension::Length, Style::Astronomical, "1 AU"},
        {5.79e10, Dimension::Length, Style::Astronomical, "0.387 AU"},
        {3.844e8, Dimension::Length, Style::Astronomical, "384400 km"},
        {6.371e6, Dimension::Length, Style::Astronomical, "6371 km"},
        {20.0, Dimension::Length, Style::Astronomical, "20 m"},
        {4.0e16, Dimension::Length, Style::Astronomical, "4.228 ly"},
        {0.0, Dimension::Length, Style::Astronomical, "0 km"},
        {5.976e24, Dimension::Mass, Style::Astronomical, "1 M\xe2\x8a\x95"},
        {1.8986e27, Dimension::Mass, Style::Astronomical, "317.7 M\xe2\x8a\x95"},
        {1.98969e30, Dimension::Mass, Style::Astronomical, "1 M\xe2\x98\x89"},
        {1.5e20, Dimension::Mass, Style::Astronomical, "1.5 \xc3\x97 10\xc2\xb2\xe2\x81\xb0 kg"},
        {1000.0, Dimension::Mass, Style::Astronomical, "1000 kg"},
        {29780.0, Dimension::Speed, Style::Astronomical, "29.78 km/s"},
        {3.0, Dimension::Speed, Style::Astronomical, "3 m/s"},
        {1.21344e7, Dimension::Time, Style::Astronomical, "140.4 d"},
        {5400.0, Dimension::Time, Style::Astronomical, "1.5 h"},
        {150.0, Dimension::Time, Style::Astronomical, "2.5 min"},
        {3.15576e9, Dimension::Time, Style::Astronomical, "100 yr"},
        {0.0, Dimension::Time, Style::Astronomical, "0 d"},
        {1.496e11, Dimension::Length, Style::EverydaySi, "149.6 Gm"},
        {-9.55e7, Dimension::Length, Style::EverydaySi, "-95.5 Mm"},
        {5.9e12, Dimension::Length, Style::EverydaySi, "5.9 \xc3\x97 10\xc2\xb9\xc2\xb2 m"},
        {0.5, Dimension::Length, Style::EverydaySi, "500 mm"},
        {5.97e24, Dimension::Mass, Style::EverydaySi, "5.97 \xc3\x97 10\xc2\xb2\xe2\x81\xb4 kg"},
        {29800.0, Dimension::Speed, Style::EverydaySi, "29.8 km/s"},
        {1.21344e7, Dimension::Time, Style::EverydaySi, "1.213 \xc3\x97 10\xe2\x81\xb7 s"},
        {1e-5, Dimension::Time, Style::EverydaySi, "1 \xc3\x97 10\xe2\x81\xbb\xe2\x81\xb5 s"},
        {3.5e22, Dimension::Force, Style::Astronomical, "3.5 \xc3\x97 10\xc2\xb2\xc2\xb2 N"},
        {0.0059, Dimension::Acceleration, Style::EverydaySi, "0.0059 m/s\xc2\xb2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units::Format(c.value, c.dimension, c.style), U8(c.text))
            << c.value << " in " << units::StyleName(c.style);
    // The last argument replaces the number format of the scientific style, here with four
    // decimals.
    EXPECT_EQ(units::Format(150.0, Dimension::Time, Style::Scientific, "%.4e"), "1.5000e+02 s");
}

// Every shown text reads back (to its four digits), and every input text
// gives back the single-precision value it was made from, at every
// magnitude a body can have.
TEST(QuantityUnits, TextsReadBack)
{
    // A fixed seed makes every run test the same values, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (const Dimension dimension :
         {Dimension::Length, Dimension::Mass, Dimension::Speed, Dimension::Time})
        for (const Style style : {Style::Scientific, Style::Astronomical, Style::EverydaySi})
            for (int exponent = -30; exponent <= 36; ++exponent)
            {
                // The unsigned arithmetic wraps at 2^32 by definition. Multiplier and increment
                // are both odd, so the lowest bit flips at each step and the sign below
                // alternates.
                state = state * 1664525u + 1013904223u;
                // The upper 24 bits divided by 2^24 give a fraction from 0 up to but not including
                // 1, stretched to a leading factor from 1 to 10. With exponents from -30 to 36 the
                // result stays within the normal range of a float.
                const float value = (state & 1 ? -1.0f : 1.0f) *
                                    static_cast<float>((1.0 + (state >> 8) / 16777216.0 * 9.0) *
                                                       std::pow(10.0, exponent));
                const wxString input = units::FormatForInput(value, dimension, style);
                const units::Reading back = units::Parse(input, dimension);
                ASSERT_TRUE(back.value.has_value()) << input << ": " << back.why;
                if (style != Style::Scientific) // "%e" keeps seven digits, as it always has
                {
                    // Equality after the cast needs enough digits in the input text: nine
                    // significant ones tell any two floats apart, seven do not.
                    EXPECT_EQ(static_cast<float>(*back.value), value) << input;
                }
                const wxString shown = units::Format(value, dimension, style);
                const units::Reading seen = units::Parse(shown, dimension);
                ASSERT_TRUE(seen.value.has_value()) << shown << ": " << seen.why;
                // Rounding to four significant digits is off by at most half a unit in the fourth,
                // 0.5 / 1000 = 5e-4 of the value, which is inside this bound.
                EXPECT_NEAR(*seen.value, value, std::fabs(value) * 1e-3) << shown;
            }
}

TEST(QuantityUnits, StyleNames)
{
    for (const Style style : {Style::Scientific, Style::Astronomical, Style::EverydaySi})
        EXPECT_EQ(units::StyleFromName(units::StyleName(style)), style);
    // An unknown name gives no style at all instead of falling back to one of the three.
    EXPECT_FALSE(units::StyleFromName("metric").has_value());
}

class QuantityUnitsGerman : public ::testing::Test
{
protected:
    // A fatal failure inside a helper ends only that helper. The wrapper passes it on, so SetUp
    // fails and googletest skips the test body instead of running it under the wrong locale.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(german.Start()); }
    // Runs even when SetUp failed, so Stop is also called after a Start that did not succeed.
    void TearDown() override { german.Stop(); }
    testsupport::GermanLocale german;
};

// Under a comma locale the numbers are written and read with its separator,
// as the dialogs' bare numbers always were.
TEST_F(QuantityUnitsGerman, NumbersFollowTheLocale)
{
    // Zeros are dropped only after the separator: 149,6 keeps its comma and digit, and the 200
    // below is not shortened to 2.
    EXPECT_EQ(units::Format(1.496e11, Dimension::Length, Style::EverydaySi), "149,6 Gm");
    EXPECT_EQ(units::Format(2e11, Dimension::Length, Style::EverydaySi), "200 Gm");
    EXPECT_EQ(*units::Parse("1,5 AU", Dimension::Length).value, 1.5 * 149597870700.0);
    const wxString input = units::FormatForInput(3.0e4f, Dimension::Speed, Style::Astronomical);
    EXPECT_EQ(input, "30 km/s");
    EXPECT_EQ(*units::Parse(input, Dimension::Speed).value, 3.0e4);
}
} // namespace
