/*
 * Computes predicted paths on a thread of its own, one request at a time, with a newer request
 * replacing one still waiting. Start hands out a ticket, Loop does the work, and Take gives each
 * finished result out once, under its ticket. Start, Stop and the destructor raise generation,
 * which marks a computation under way as out of date.
 */
#include "pathWorker.h"

#include <utility>

PathWorker::~PathWorker()
{
    {
        // Setting quit under the lock keeps Loop from missing it between testing its condition and
        // going to sleep.
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
        ++generation;
    }
    wake.notify_one();
    if (thread.joinable())
        thread.join();
}

std::uint64_t PathWorker::Start(Request request)
{
    auto owned = std::make_unique<Request>(std::move(request));
    std::uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending = std::move(owned);
        ticket = ++generation;
        ready.clear();
        readyFor = 0;
        busy = true;
        if (!thread.joinable())
            thread = std::thread([this] { Loop(); });
    }
    wake.notify_one();
    return ticket;
}

void PathWorker::Stop()
{
    std::lock_guard<std::mutex> lock(mutex);
    pending.reset();
    // Outdates a computation under way; the thread itself stays, waiting for the next Start.
    ++generation;
    ready.clear();
    readyFor = 0;
    busy = false;
}

std::uint64_t PathWorker::Take(PredictedPaths& out)
{
    std::lock_guard<std::mutex> lock(mutex);
    const std::uint64_t ticket = readyFor;
    if (ticket == 0)
        return 0;
    out = std::move(ready);
    ready.clear();
    readyFor = 0;
    return ticket;
}

bool PathWorker::Busy() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return busy;
}

void PathWorker::Loop()
{
    for (;;)
    {
        std::unique_ptr<Request> request;
        std::uint64_t ticket = 0;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return quit || pending; });
            if (quit)
                return;
            request = std::move(pending);
            // Read under the same lock that takes the request, so the ticket is the one Start
            // returned for it.
            ticket = generation;
        }
        // Runs without the lock, so Start, Stop and Take needn't wait for a long prediction.
        PredictedPaths paths = PathPrediction::Compute(
            std::move(request->universe), request->origin, request->bodies,
            std::move(request->step), request->dt, [this, ticket] { return generation != ticket; });
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Late (a newer request, or Stop, came meanwhile): dropped, and
            // freed below, outside the lock the GUI thread takes.
            if (generation != ticket)
                continue;
            ready = std::move(paths);
            readyFor = ticket;
            busy = false;
        }
    }
}
