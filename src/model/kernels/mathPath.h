#ifndef PELASTRUM_MATHPATH_H
#define PELASTRUM_MATHPATH_H

#include <string>

/// The instruction sets the gravity step can work out its pairs with. Every
/// path gives the same bits on every x86-64 machine; they differ in speed only.
enum class MathPath
{
    Purec, ///< one pair at a time, plain C arithmetic: runs anywhere
    Sse2,  ///< two pairs at a time (every x86-64 processor has SSE2)
    Avx,   ///< four pairs at a time, on processors with AVX
    Avx512 ///< eight pairs at a time, on processors with AVX-512F
};

/// The fastest path this processor runs.
MathPath BestMathPath();

/// True when this processor runs path.
bool MathPathRuns(MathPath path);

/// path when this processor runs it, else BestMathPath(). The path is chosen
/// once by each program as it starts and handed to what steps and sums.
MathPath RunnablePath(MathPath path);

/// The path's name as PELASTRUM_MATH spells it: "purec", "sse2", "avx" or
/// "avx512". A static string, never to be freed.
const char* MathPathName(MathPath path);

/// The path a PELASTRUM_MATH value asks for, as the programs take it:
/// null or empty asks for BestMathPath(). A value naming no path, or a path
/// the processor lacks, gives BestMathPath() and a one-line warning in
/// warning (without a newline); otherwise warning is left empty.
MathPath MathPathFromSetting(const char* value, std::string& warning);

/// The path PELASTRUM_MATH asks for (MathPathFromSetting), with any warning
/// written to standard error. The programs call it once as they start.
MathPath MathPathFromEnvironment();

#endif // PELASTRUM_MATHPATH_H
