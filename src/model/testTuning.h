#ifndef PELASTRUM_TESTTUNING_H
#define PELASTRUM_TESTTUNING_H

// Two of the program's constants, read through functions so that tests can
// run the clock faster and fill the history sooner than a person would wait
// for: the period of the clock's timer and the history's cap. The program
// never changes them; they are kClockPeriodMs and kHistoryCap unless test
// support set others (tests/support/tuningSupport.h).

#include <cstddef>

namespace pelastrum
{
/// Real time between two ticks of the clock, ms: kClockPeriodMs unless a
/// test set another.
int ClockPeriodMs();
/// Snapshots the trace history keeps at most: kHistoryCap unless a test set
/// another.
std::size_t HistoryCap();

/// Test support only. Sets what ClockPeriodMs() returns from now on (ms; 0
/// gives kClockPeriodMs back). A running timer keeps its period until the
/// clock starts again.
void SetClockPeriodMsForTests(int ms);
/// Test support only. Sets what HistoryCap() returns from now on (0 gives
/// kHistoryCap back); a history holding more drops its oldest at its next
/// Record.
void SetHistoryCapForTests(std::size_t snapshots);
} // namespace pelastrum

#endif // PELASTRUM_TESTTUNING_H
