#ifndef PELASTRUM_PAIRWORKER_H
#define PELASTRUM_PAIRWORKER_H

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace pairworker
{
/// A short pause in a busy-wait loop.
void Pause();
/// Gives the core to another thread for a moment.
void YieldCore();

/// Waits until done() holds: spins briefly, then yields the core between
/// checks so that a busy machine is not made busier.
template <class Done> void WaitUntil(const Done& done)
{
    for (int spins = 0; !done(); ++spins)
    {
        if (spins > 1000)
            YieldCore();
        else
            Pause();
    }
}
} // namespace pairworker

/// A second thread for splitting one piece of work in two: a step's rows of
/// pairs, an energy's pair sum, half of a frame's trail dots. Made by the
/// program (the main window, pelastrum-batch) and lent to what shares work
/// with it; work given no worker runs on the calling thread alone, with the
/// same result. The helper thread starts with the worker when the machine
/// has a second core and is joined when the worker goes; it never touches
/// the GUI.
class PairWorker
{
public:
    PairWorker();
    ~PairWorker();
    PairWorker(const PairWorker&) = delete;
    PairWorker& operator=(const PairWorker&) = delete;

    /// Bodies from which a pair sum (the step's, the pull's, the energy's) is
    /// shared with the helper; below it the hand-over costs more than it saves.
    static constexpr std::size_t kParallelFrom = 128;

    /// True when there is a helper thread (the machine has a second core).
    bool Available() const { return helper != nullptr; }

    /// The right to hand work to a worker's helper, held by one caller at a
    /// time. A thread that finds it taken (the painter while a step shares
    /// its rows, a preview stepping a copy) works alone instead; the work's
    /// result must not depend on which happens.
    class Lease
    {
    public:
        /// Takes worker's helper when wanted, worker is there and has one,
        /// and no other caller holds it; Held() says whether it did.
        Lease(PairWorker* worker, bool wanted);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        /// True when RunBoth shares the work.
        bool Held() const { return held; }
        /// Runs other on the helper thread while the caller runs mine when
        /// the lease is held, else both on the caller's thread, mine first;
        /// returns when both are done.
        void RunBoth(const std::function<void()>& mine, const std::function<void()>& other) const;

    private:
        PairWorker* worker;
        bool held = false;
    };

private:
    class Helper; // the thread and its hand-over of one job at a time
    std::unique_ptr<Helper> helper;
    std::atomic<bool> leased{false}; // a Lease holds the helper
};

#endif // PELASTRUM_PAIRWORKER_H
