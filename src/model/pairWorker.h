#ifndef PELASTRUM_PAIRWORKER_H
#define PELASTRUM_PAIRWORKER_H

#include <functional>

/// A second thread for splitting one piece of work in two. It is started on
/// first use, lives until the process ends, and never touches the GUI.
namespace pairworker
{
/// True when a second core is there to share the work.
bool Available();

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

/// Runs other on the helper thread while the caller runs mine; returns when
/// both are done. Without a second core both run on the caller's thread,
/// mine first. Not reentrant: one caller at a time, the one that holds the
/// helper (TryClaim) when several threads may call.
void RunBoth(const std::function<void()>& mine, const std::function<void()>& other);

/// Claims the helper for the calling thread, without waiting: false when
/// another thread holds it (the caller then works alone). A thread that got
/// it gives it back with Release once its RunBoth calls are over.
bool TryClaim();
/// Gives back the helper claimed with TryClaim.
void Release();
} // namespace pairworker

#endif // PELASTRUM_PAIRWORKER_H
