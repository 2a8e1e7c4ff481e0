/*
 * Checks how a math path is chosen: which paths the processor runs, which of them counts as best,
 * and how the text of PELASTRUM_MATH is turned into a path and a warning. Expectations are mostly
 * worked out at run time from MathPathRuns and BestMathPath, so the same tests hold on processors
 * with different vector units. On x86-64 the AVX-512 answer is also compared with a separate
 * reading of cpuid and xgetbv. The last test changes the process environment and relies on a scope
 * object to put the variable back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mathPath.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace
{
#if defined(__x86_64__)
// Written out from the processor manuals as an oracle for the check of
// mathPath.cpp: AVX-512F is there (cpuid leaf 7, EBX bit 16) and the
// operating system saves its state (OSXSAVE, leaf 1 ECX bit 27, and XCR0
// with the SSE, AVX, opmask and both zmm halves: bits 1, 2, 5, 6 and 7).
bool ProcessorAndSystemRunAvx512F()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    // The OSXSAVE bit must be tested before xgetbv runs, because that instruction faults when the
    // system has not enabled it. __get_cpuid gives 0 when the processor lacks the leaf.
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & (1U << 27)) == 0)
        return false;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0 || (b & (1U << 16)) == 0)
        return false;
    unsigned low = 0, high = 0;
    // ECX = 0 selects XCR0. With only x87, SSE and AVX state saved the low half is 0x07, and 0x07
    // & 0xE6 = 0x06, so the answer is false.
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & 0xE6U) == 0xE6U;
}
#endif

// Puts PELASTRUM_MATH back as it was, and the best path, when it ends.
class EnvironmentScope
{
public:
    EnvironmentScope()
    {
        const char* old = std::getenv("PELASTRUM_MATH");
        // Kept apart from the text so that an unset variable is not restored as an empty one.
        hadValue = old != nullptr;
        if (hadValue)
            oldValue = old;
    }
    // Also runs when a failed ASSERT returns early from the test.
    ~EnvironmentScope()
    {
        if (hadValue)
            setenv("PELASTRUM_MATH", oldValue.c_str(), 1);
        else
            unsetenv("PELASTRUM_MATH");
    }
    // A copy would restore the variable a second time, at the end of its own life.
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    bool hadValue = false;
    std::string oldValue;
};
} // namespace

TEST(MathPath, TheBestPathRunsAndTheNamesAreThoseOfTheSetting)
{
    EXPECT_TRUE(MathPathRuns(BestMathPath()));
    EXPECT_TRUE(MathPathRuns(MathPath::Purec));
    EXPECT_STREQ(MathPathName(MathPath::Purec), "purec");
    EXPECT_STREQ(MathPathName(MathPath::Sse2), "sse2");
    EXPECT_STREQ(MathPathName(MathPath::Avx), "avx");
    EXPECT_STREQ(MathPathName(MathPath::Avx512), "avx512");
#if defined(__x86_64__)
    EXPECT_TRUE(MathPathRuns(MathPath::Sse2)) << "every x86-64 processor has SSE2";
    EXPECT_NE(BestMathPath(), MathPath::Purec);
#endif
}

// The widest path the processor runs is the one taken; a processor with
// AVX-512F also has AVX, so the ranking never skips one it has.
TEST(MathPath, TheBestPathIsTheWidestThatRuns)
{
    const MathPath widestFirst[] = {MathPath::Avx512, MathPath::Avx, MathPath::Sse2,
                                    MathPath::Purec};
    for (MathPath path : widestFirst)
    {
        if (!MathPathRuns(path))
            continue;
        EXPECT_EQ(BestMathPath(), path) << MathPathName(path) << " runs";
        // Only the first path that runs is compared; narrower ones may run too without being best.
        break;
    }
    if (MathPathRuns(MathPath::Avx512))
    {
        EXPECT_TRUE(MathPathRuns(MathPath::Avx));
    }
#if defined(__x86_64__)
    // The check itself, against what cpuid and xgetbv say directly.
    EXPECT_EQ(MathPathRuns(MathPath::Avx512), ProcessorAndSystemRunAvx512F());
#endif
}

TEST(MathPath, APathThatDoesNotRunCountsAsTheBestOne)
{
    for (MathPath path : {MathPath::Purec, MathPath::Sse2, MathPath::Avx, MathPath::Avx512})
        EXPECT_EQ(RunnablePath(path), MathPathRuns(path) ? path : BestMathPath())
            << MathPathName(path);
    EXPECT_EQ(RunnablePath(MathPath::Purec), MathPath::Purec) << "plain C runs everywhere";
}

TEST(MathPath, SettingsAreReadWithWarningsForWhatCannotBeTaken)
{
    const MathPath best = BestMathPath();
    const std::string bestName = MathPathName(best);
    // With AVX but no AVX-512, for example, "avx512" must give Avx and a warning, while "avx"
    // gives Avx silently.
    const MathPath avxOrBest = MathPathRuns(MathPath::Avx) ? MathPath::Avx : best;
    const MathPath avx512OrBest = MathPathRuns(MathPath::Avx512) ? MathPath::Avx512 : best;
    const MathPath sse2OrBest = MathPathRuns(MathPath::Sse2) ? MathPath::Sse2 : best;
    struct Case
    {
        const char* value;
        MathPath want;
        bool warns;
    };
    const Case cases[] = {
        {nullptr, best, false},
        {"", best, false},
        {"purec", MathPath::Purec, false},
        {"sse2", sse2OrBest, !MathPathRuns(MathPath::Sse2)},
        {"avx", avxOrBest, !MathPathRuns(MathPath::Avx)},
        {"avx512", avx512OrBest, !MathPathRuns(MathPath::Avx512)},
        {"AVX", best, true},
        {"avx2", best, true},
        {"avx512f", best, true},
        {"avx-512", best, true},
        {" purec", best, true},
        {"fma", best, true},
    };
    for (const Case& c : cases)
    {
        const std::string shown = c.value ? c.value : "(unset)";
        // Filled beforehand, so the cases without a warning prove that the call clears the string.
        std::string warning = "left over";
        EXPECT_EQ(MathPathFromSetting(c.value, warning), c.want) << shown;
        if (c.warns)
        {
            // c.value is not null here, since the null case expects no warning.
            EXPECT_NE(warning.find(std::string("PELASTRUM_MATH=") + c.value), std::string::npos)
                << shown << ": " << warning;
            EXPECT_NE(warning.find("using " + bestName), std::string::npos)
                << shown << ": " << warning;
            EXPECT_EQ(warning.find('\n'), std::string::npos) << shown;
        }
        else
        {
            EXPECT_EQ(warning, "") << shown;
        }
    }
}

TEST(MathPath, TheEnvironmentChoosesThePath)
{
    const EnvironmentScope restore;
    setenv("PELASTRUM_MATH", "purec", 1);
    EXPECT_EQ(MathPathFromEnvironment(), MathPath::Purec);

    unsetenv("PELASTRUM_MATH");
    EXPECT_EQ(MathPathFromEnvironment(), BestMathPath());

    setenv("PELASTRUM_MATH", "vector please", 1);
    // Capture has to start before the call, as the warning is printed during it.
    testing::internal::CaptureStderr();
    const MathPath taken = MathPathFromEnvironment();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(taken, BestMathPath());
    // An ASSERT, because back() below needs a string that is not empty.
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(printed.find("PELASTRUM_MATH=vector please"), std::string::npos) << printed;
    EXPECT_EQ(printed.back(), '\n');
}
