#include "previewWorker.h"

#include <algorithm>
#include <utility>

PreviewWorker::~PreviewWorker()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
        ++generation;
    }
    wake.notify_one();
    if (thread.joinable())
        thread.join();
}

void PreviewWorker::Start(const univers& universe, const systeme& body, const ViewOrigin& origin,
                          const PreviewPath::Stepper& step, float dt, int steps)
{
    // The copy is made here, on the caller's thread, while the universe
    // cannot change under it.
    auto request = std::make_unique<Request>();
    request->universe = universe;
    request->body = body;
    request->origin = origin;
    request->step = step;
    request->dt = dt;
    request->steps = std::clamp(steps, 1, PreviewPath::kMaxSteps);
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending = std::move(request);
        ++generation;
        points.clear();
        done = false;
        if (!thread.joinable())
            thread = std::thread([this] { Loop(); });
    }
    wake.notify_one();
}

void PreviewWorker::Stop()
{
    std::lock_guard<std::mutex> lock(mutex);
    pending.reset();
    ++generation;
    points.clear();
    done = true;
}

void PreviewWorker::Points(std::vector<PreviewPath::Point>& out) const
{
    std::lock_guard<std::mutex> lock(mutex);
    out = points;
}

std::size_t PreviewWorker::Count() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return points.size();
}

bool PreviewWorker::Done() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return done;
}

void PreviewWorker::Loop()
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
            ticket = generation;
        }
        Run(*request, ticket);
    }
}

void PreviewWorker::Run(Request& r, std::uint64_t ticket)
{
    PreviewPath path(std::move(r.universe), r.body, r.origin, std::move(r.step), r.dt);
    // Publishes p when this course is still the current one; false when it
    // is not.
    auto publish = [this, ticket](const PreviewPath::Point* p, bool last) {
        std::lock_guard<std::mutex> lock(mutex);
        if (generation != ticket)
            return false;
        if (p)
            points.push_back(*p);
        done = last;
        return true;
    };
    PreviewPath::Point p;
    if (!path.Here(p))
    {
        publish(nullptr, true);
        return;
    }
    if (!publish(&p, false))
        return;
    for (int k = 0; k < r.steps; ++k)
    {
        const bool stepped = path.Step(p);
        const bool last = !stepped || k + 1 == r.steps;
        if (!publish(stepped ? &p : nullptr, last) || last)
            return;
    }
}
