#include "testTuning.h"

#include <atomic>

#include "constants.h"

namespace
{
// 0: the constant. Atomic, so that a test setting them never races a reader
// on another thread.
std::atomic<int> clockPeriodMs{0};
std::atomic<std::size_t> historyCap{0};
} // namespace

namespace pelastrum
{
int ClockPeriodMs()
{
    const int ms = clockPeriodMs.load(std::memory_order_relaxed);
    return ms > 0 ? ms : kClockPeriodMs;
}

std::size_t HistoryCap()
{
    const std::size_t cap = historyCap.load(std::memory_order_relaxed);
    return cap > 0 ? cap : kHistoryCap;
}

void SetClockPeriodMsForTests(int ms)
{
    clockPeriodMs.store(ms > 0 ? ms : 0, std::memory_order_relaxed);
}

void SetHistoryCapForTests(std::size_t snapshots)
{
    historyCap.store(snapshots, std::memory_order_relaxed);
}
} // namespace pelastrum
