#ifndef PELASTRUM_TESTS_TUNINGSUPPORT_H
#define PELASTRUM_TESTS_TUNINGSUPPORT_H

// A clock period and a history cap of a test's own (src/model/testTuning.h),
// for the life of one object: tests that wait on the clock's ticks run it
// faster, tests that fill the history fill a shorter one. The constants come
// back when the object goes.

#include <cstddef>

#include "constants.h"
#include "testTuning.h"

namespace testsupport
{
/// The period tests that wait on the clock's ticks run it at, ms: ten ticks
/// for each of the program's.
inline constexpr int kFastClockPeriodMs = 15;

/// While it lives, a clock started ticks every periodMs.
class TunedClockPeriod
{
public:
    explicit TunedClockPeriod(int periodMs = kFastClockPeriodMs)
    {
        pelastrum::SetClockPeriodMsForTests(periodMs);
    }
    ~TunedClockPeriod() { pelastrum::SetClockPeriodMsForTests(0); }
    TunedClockPeriod(const TunedClockPeriod&) = delete;
    TunedClockPeriod& operator=(const TunedClockPeriod&) = delete;

    /// ms of real time at the program's own period, as as many periods of
    /// this one (at least 1 ms): a wait that lets the clock tick as often.
    static int Scaled(int ms)
    {
        const int scaled = ms * pelastrum::ClockPeriodMs() / pelastrum::kClockPeriodMs;
        return ms > 0 && scaled < 1 ? 1 : scaled;
    }
};

/// While it lives, the history keeps at most snapshots states.
class TunedHistoryCap
{
public:
    explicit TunedHistoryCap(std::size_t snapshots) { pelastrum::SetHistoryCapForTests(snapshots); }
    ~TunedHistoryCap() { pelastrum::SetHistoryCapForTests(0); }
    TunedHistoryCap(const TunedHistoryCap&) = delete;
    TunedHistoryCap& operator=(const TunedHistoryCap&) = delete;
};
} // namespace testsupport

#endif // PELASTRUM_TESTS_TUNINGSUPPORT_H
