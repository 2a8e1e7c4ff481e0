#ifndef PELASTRUM_STEPSPLIT_H
#define PELASTRUM_STEPSPLIT_H

// Where a Classic step shared by two threads splits its rows (gravityStep.cpp
// says what each thread takes), and how the split follows the cores' speeds:
// how fast each core works on its part differs from machine to machine and
// moment to moment, and no split changes a bit of the result.

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "pairWorker.h"

/// The split of one thread's shared steps, kept from step to step.
struct StepSplit
{
    std::size_t middle = 0;          ///< h: the body where the threads split every row
    std::size_t ringFrom = 0;        ///< the helper's first-half rows start here, or past the body
    double middleShift = 0.0;        ///< h as a share of N past N/2
    double ringShift = 0.0;          ///< ringFrom as a share of N taken off h
    bool pinned = false;             ///< Pin holds both shares
    std::int64_t stepperWaited[2]{}; ///< ns the stepping thread waited in each half
    std::int64_t helperWaited[2]{};  ///< ns the helper waited there; written by the helper

    /// Places middle and ringFrom for a shared step of count (2 or more)
    /// bodies and clears the waits.
    void Begin(std::size_t count);

    /// Moves both shares toward those at which neither thread waits on the
    /// other in either half, from the waits of the shared step that took
    /// stepNs (ns). Nothing while pinned.
    void Rebalance(std::int64_t stepNs);

    /// Holds the shares at middle (-0.45 to 0.45) and ring (-1 to 1), as
    /// PinStepSplit says; NaN lets them follow the cores again, from 0.
    void Pin(double middle, double ring);
};

/// Waits until done() holds, adding the time it took (ns) to waited.
template <class Done> void WaitCounted(std::int64_t& waited, const Done& done)
{
    if (done())
        return;
    const auto start = std::chrono::steady_clock::now();
    pairworker::WaitUntil(done);
    waited += std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
}

#endif // PELASTRUM_STEPSPLIT_H
