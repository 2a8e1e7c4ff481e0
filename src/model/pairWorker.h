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

/// Whether work may be handed to the helper thread at all (true at start);
/// false keeps every Lease from being held, so that tests can compare one
/// core with two. Not to be changed while work runs.
void AllowSharing(bool allowed);

/// The right to hand work to the helper thread, held by one caller at a
/// time. A thread that finds it taken (a preview stepping a copy of the
/// universe while the clock steps the universe itself) works alone instead;
/// the work's result must not depend on which happens.
class Lease
{
public:
    /// Takes the helper when wanted, there is a second core, sharing is
    /// allowed, and no other caller holds it; Held() says whether it did.
    explicit Lease(bool wanted);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    /// True when this caller may use RunBoth.
    bool Held() const { return held; }

private:
    bool held = false;
};

/// Runs other on the helper thread while the caller runs mine; returns when
/// both are done. The caller holds a Lease; without a second core both run on
/// the caller's thread, mine first.
void RunBoth(const std::function<void()>& mine, const std::function<void()>& other);
} // namespace pairworker

#endif // PELASTRUM_PAIRWORKER_H
