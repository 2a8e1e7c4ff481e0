// The numbers and rows of the trajectory CSV: nine significant digits that
// read back bit for bit, and always '.' whatever the locale.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "batch/batchSupport.h"
#include "csvOutput.h"
#include "support/localeSupport.h"
#include "support/modelSupport.h"

using batchtest::Body;
using batchtest::ParseField;
using testsupport::Bits;
using testsupport::UniverseOf;

TEST(BatchNumbers, NineDigitsAsTheCLocalePrintsThem)
{
    // clang-format off
    const double values[] = {0.0,         -0.0,         1.0,       150.0,
                             5.98e24,     -3.1e3,       1.6675013, 1e-45,
                             123456789.0, 1234567890.0, 0.1f,      3.4028234663852886e38,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    // clang-format on
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    for (const double v : values)
    {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.9g", v);
        EXPECT_EQ(FormatNumber(v), expected);
    }
    EXPECT_EQ(FormatNumber(std::nan("")).find("nan"), 0u);
}

TEST(BatchNumbers, EveryFloatComesBackBitForBit)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    int checked = 0;
    while (checked < 20000)
    {
        const std::uint32_t b = bits(rng);
        float f;
        std::memcpy(&f, &b, sizeof f);
        if (!std::isfinite(f))
            continue;
        ++checked;
        const std::string text = FormatNumber(static_cast<double>(f));
        float back = 0;
        ASSERT_TRUE(ParseField(text, &back)) << text;
        ASSERT_EQ(Bits(back), Bits(f)) << text;
    }
}

TEST(BatchNumbers, CsvRowsDoNotFollowTheLocale)
{
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr)
    {
        if (testsupport::LocaleRequired())
            FAIL() << "the de_DE.UTF-8 locale is missing (run make deps)";
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    const std::string underGerman = probe;
    std::string rows;
    AppendCsvRows(&rows, 3, 450.5, UniverseOf({Body(1.5f, -2.25f, 0.125f, 1e-7f, 1)}));
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(underGerman, "2,5") << "the German locale did not take effect";
    EXPECT_EQ(rows, "3,450.5,0,1.5,-2.25,0.125,1.00000001e-07\n");
}
