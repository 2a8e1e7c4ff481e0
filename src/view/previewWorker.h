#ifndef PELASTRUM_PREVIEWWORKER_H
#define PELASTRUM_PREVIEWWORKER_H

// Threads and model values only: no toolkit GUI header may be included here.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "previewPath.h"

/// Works out preview paths (PreviewPath) on a thread of its own, so that
/// the caller never waits for a step: Start hands over a new course and
/// returns at once, the points appear one step at a time and the caller
/// picks them up when it likes. A new Start drops the course under way after
/// its current step. The thread starts with the first Start and ends with
/// the worker.
class PreviewWorker
{
public:
    PreviewWorker() = default;
    /// Stops the course under way (after its current step) and joins the thread.
    ~PreviewWorker();
    PreviewWorker(const PreviewWorker&) = delete;
    PreviewWorker& operator=(const PreviewWorker&) = delete;

    /// Starts the course of body appended to universe, seen from origin,
    /// stepped by step with dt s, for steps steps (clamped to 1 to
    /// PreviewPath::kMaxSteps). Everything is copied. Returns at once; the
    /// points so far are emptied.
    void Start(const univers& universe, const systeme& body, const ViewOrigin& origin,
               const PreviewPath::Stepper& step, float dt, int steps);
    /// Drops the course under way (after its current step); the points so
    /// far are emptied.
    void Stop();

    /// Copies the points of the course of the last Start worked out so far
    /// (the start first) into out; an empty course after Stop.
    void Points(std::vector<PreviewPath::Point>& out) const;
    /// Number of points worked out so far for the last Start.
    std::size_t Count() const;
    /// True when the last Start's course is complete (all its steps, or it
    /// ended early) or there is none.
    bool Done() const;

private:
    struct Request
    {
        univers universe;
        systeme body;
        ViewOrigin origin;
        PreviewPath::Stepper step;
        float dt = 0.0f;
        int steps = 0;
    };

    void Loop();
    // Works out one course; false when a newer request or the end came first.
    void Run(Request& r, std::uint64_t generation);

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::unique_ptr<Request> pending;       // guarded: the next course to work out
    std::uint64_t generation = 0;           // guarded: counts Start and Stop calls
    std::vector<PreviewPath::Point> points; // guarded: the current course so far
    bool done = true;                       // guarded: the current course is complete
    bool quit = false;                      // guarded: the thread is to end
    std::thread thread;                     // started by the first Start
};

#endif // PELASTRUM_PREVIEWWORKER_H
