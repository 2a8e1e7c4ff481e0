#ifndef PELASTRUM_STOPSIGNALS_H
#define PELASTRUM_STOPSIGNALS_H

// Ctrl-C (SIGINT) and SIGTERM turned into a request to stop that the program
// polls where it is safe to stop: the handler only stores the signal's number
// and writes one byte to a pipe, both of which a signal handler may do.

#include <atomic>

/// The process's stop request. Install once, early in main; then poll
/// Received() between pieces of work (pelastrum-batch takes Flag()), or watch
/// ReadFd() with poll() or an event loop. Nothing is owned by the caller.
class StopSignals
{
public:
    /// Sets the handlers for SIGINT and SIGTERM, without SA_RESTART, so that a
    /// blocking read or write returns early with EINTR, and opens the pipe.
    /// False when the pipe or a handler could not be set; calling it again
    /// does nothing more.
    static bool Install();
    /// The first of the two signals received since Install, 0 while none.
    static int Received() { return Flag().load(); }
    /// The request itself, set once by the handler.
    static const std::atomic<int>& Flag();
    /// The reading end of the pipe: readable once a signal came (one byte
    /// per signal, non-blocking); -1 before Install.
    static int ReadFd();
};

#endif // PELASTRUM_STOPSIGNALS_H
