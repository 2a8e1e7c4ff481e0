#include "mathPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// The path steps take; -1 until first asked for or set. Constant-initialised,
// so it is ready even for a static initialiser of another source file.

const MathPath kPaths[] = {MathPath::Purec, MathPath::Sse2, MathPath::Avx, MathPath::Avx512};
} // namespace

bool MathPathRuns(MathPath path)
{
    switch (path)
    {
#if defined(__x86_64__)
    case MathPath::Purec:
    case MathPath::Sse2: // every x86-64 processor has SSE2
        return true;
    case MathPath::Avx:
        // Also before any constructor has run, as a static initialiser may ask.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx");
    case MathPath::Avx512:
        // As for AVX, the compiler's check asks cpuid for the instructions
        // and xgetbv for the operating system's saving of the registers they
        // use: here the opmask and all 512 bits of the 32 zmm registers.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f");
#else
    case MathPath::Purec:
        return true;
    case MathPath::Sse2:
    case MathPath::Avx:
    case MathPath::Avx512:
        return false;
#endif
    }
    return false;
}

MathPath BestMathPath()
{
    static const MathPath best = MathPathRuns(MathPath::Avx512) ? MathPath::Avx512
                                 : MathPathRuns(MathPath::Avx)  ? MathPath::Avx
                                 : MathPathRuns(MathPath::Sse2) ? MathPath::Sse2
                                                                : MathPath::Purec;
    return best;
}

MathPath RunnablePath(MathPath path)
{
    return MathPathRuns(path) ? path : BestMathPath();
}

const char* MathPathName(MathPath path)
{
    switch (path)
    {
    case MathPath::Purec:
        return "purec";
    case MathPath::Sse2:
        return "sse2";
    case MathPath::Avx:
        return "avx";
    case MathPath::Avx512:
        return "avx512";
    }
    return "?";
}

MathPath MathPathFromSetting(const char* value, std::string& warning)
{
    warning.clear();
    const MathPath best = BestMathPath();
    if (value == nullptr || *value == '\0')
        return best;
    for (MathPath path : kPaths)
    {
        if (std::strcmp(value, MathPathName(path)) != 0)
            continue;
        if (MathPathRuns(path))
            return path;
        warning = std::string("PELASTRUM_MATH=") + value + ": this processor lacks it, using " +
                  MathPathName(best);
        return best;
    }
    warning = std::string("PELASTRUM_MATH=") + value +
              ": not one of purec, sse2, avx, avx512; using " + MathPathName(best);
    return best;
}

MathPath MathPathFromEnvironment()
{
    std::string warning;
    const MathPath path = MathPathFromSetting(std::getenv("PELASTRUM_MATH"), warning);
    if (!warning.empty())
        std::fprintf(stderr, "%s\n", warning.c_str());
    return path;
}
