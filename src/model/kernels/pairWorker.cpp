#include "pairWorker.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PELASTRUM_PAUSE() _mm_pause()
#else
#define PELASTRUM_PAUSE() std::this_thread::yield()
#endif

namespace
{
// Work arrives in bursts (once per body during a step, a thousand times in
// a few milliseconds) with long pauses between steps, so the helper spins
// briefly before it goes to sleep.
constexpr int kSpinsBeforeSleep = 4000;
} // namespace

class PairWorker::Helper
{
public:
    Helper() : thread([this] { Loop(); }) {}

    ~Helper()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();
    }

    void Run(const std::function<void()>& mine, const std::function<void()>& other)
    {
        job = &other;
        const unsigned ticket = posted.fetch_add(1) + 1;
        if (sleeping.load())
        {
            std::lock_guard<std::mutex> lock(mutex);
            wake.notify_one();
        }
        mine();
        pairworker::WaitUntil([&] { return done.load(std::memory_order_acquire) == ticket; });
        job = nullptr;
    }

private:
    void Loop()
    {
        unsigned seen = 0;
        for (;;)
        {
            int spins = 0;
            while (posted.load() == seen && spins < kSpinsBeforeSleep)
            {
                PELASTRUM_PAUSE();
                ++spins;
            }
            if (posted.load() == seen)
            {
                std::unique_lock<std::mutex> lock(mutex);
                sleeping.store(true);
                wake.wait(lock, [&] { return stop || posted.load() != seen; });
                sleeping.store(false);
                if (stop)
                    return;
            }
            seen = posted.load();
            (*job)();
            done.store(seen, std::memory_order_release);
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;                          // guarded by mutex
    std::atomic<bool> sleeping{false};          // helper waits on wake
    std::atomic<unsigned> posted{0};            // jobs handed out
    std::atomic<unsigned> done{0};              // last job finished
    const std::function<void()>* job = nullptr; // published by posted
    std::thread thread;                         // last: starts once the rest exists
};

namespace pairworker
{
void Pause()
{
    PELASTRUM_PAUSE();
}

void YieldCore()
{
    std::this_thread::yield();
}
} // namespace pairworker

PairWorker::PairWorker()
{
    if (std::thread::hardware_concurrency() >= 2)
        helper = std::make_unique<Helper>();
}

PairWorker::~PairWorker() = default;

PairWorker::Lease::Lease(PairWorker* w, bool wanted) : worker(w)
{
    if (wanted && worker != nullptr && worker->Available())
        held = !worker->leased.exchange(true, std::memory_order_acquire);
}

PairWorker::Lease::~Lease()
{
    if (held)
        worker->leased.store(false, std::memory_order_release);
}

void PairWorker::Lease::RunBoth(const std::function<void()>& mine,
                                const std::function<void()>& other) const
{
    if (!held)
    {
        mine();
        other();
        return;
    }
    worker->helper->Run(mine, other);
}
