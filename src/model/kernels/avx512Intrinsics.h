#ifndef PELASTRUM_AVX512INTRINSICS_H
#define PELASTRUM_AVX512INTRINSICS_H

// <immintrin.h> for the files built with -mavx512f. GCC 12 warns inside its
// own AVX-512 header, whose intrinsics start from a deliberately undefined
// vector; the warning says nothing about our files, so it is silenced for
// the header alone. Holds no code of its own.

#if defined(__x86_64__)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

#endif // PELASTRUM_AVX512INTRINSICS_H
