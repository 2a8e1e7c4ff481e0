#ifndef PELASTRUM_PATHWORKER_H
#define PELASTRUM_PATHWORKER_H

// Threads and model values only: no toolkit GUI header may be included here.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "predictedPaths.h"

/// Works out predicted paths (PathPrediction) on a thread of its own, so
/// that the caller never waits for a tick: Start hands over a request and
/// returns at once with its ticket; Take picks up the paths once they are
/// complete. Only the latest request's paths are ever handed out: one under
/// way when a newer Start (or Stop) comes ends after its current tick, and
/// one that completes late is dropped. The thread starts with the first
/// Start and ends with the worker.
class PathWorker
{
public:
    /// What to predict: everything is the worker's own copy.
    struct Request
    {
        univers universe;             ///< the state the paths start from
        ViewOrigin origin;            ///< what the paths are relative to
        std::vector<int> bodies;      ///< PathPrediction::Chosen of universe
        PathPrediction::Stepper step; ///< the session's integrator, its own copy
        float dt = 0.0f;              ///< s per tick
    };

    PathWorker() = default;
    /// Ends the request under way (after its current tick) and joins the thread.
    ~PathWorker();
    PathWorker(const PathWorker&) = delete;
    PathWorker& operator=(const PathWorker&) = delete;

    /// Starts request in place of any earlier one; returns its ticket (above
    /// 0, growing with each Start). Returns at once.
    std::uint64_t Start(Request request);
    /// Drops the request under way and any paths not yet taken.
    void Stop();
    /// When the latest request's paths are complete and not yet taken, moves
    /// them into out and returns that request's ticket; else 0, out untouched.
    std::uint64_t Take(PredictedPaths& out);
    /// True while the latest request's paths are being worked out.
    bool Busy() const;

private:
    void Loop();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::unique_ptr<Request> pending; // guarded: the next request to work out
    // Counts Start and Stop calls: a request whose ticket it has passed is
    // out of date. Written under the mutex, read by the ticks without it.
    std::atomic<std::uint64_t> generation{0};
    PredictedPaths ready;       // guarded: the latest request's paths
    std::uint64_t readyFor = 0; // guarded: their ticket; 0 for none to take
    bool busy = false;          // guarded: the latest request is not complete
    bool quit = false;          // guarded: the thread is to end
    std::thread thread;         // started by the first Start
};

#endif // PELASTRUM_PATHWORKER_H
