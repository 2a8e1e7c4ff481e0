/*
 * Maps a path to its kernel set; off x86-64 the vector paths fall through to the Purec set, so
 * every enumerator stays handled.
 */
#include "kernels.h"

#include "mathPath.h"

const PathKernels& KernelsOf(MathPath path)
{
    switch (path)
    {
#if defined(__x86_64__)
    case MathPath::Avx512:
        return KernelsAvx512();
    case MathPath::Avx:
        return KernelsAvx();
    case MathPath::Sse2:
        return KernelsSse2();
#else
    case MathPath::Avx512:
    case MathPath::Avx:
    case MathPath::Sse2:
#endif
    case MathPath::Purec:
        break;
    }
    return KernelsPurec();
}
