#include "stopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace
{
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
// The pipe's ends; set before the handlers, read by them.
std::atomic<int> readEnd{-1};
std::atomic<int> writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

extern "C" void OnStopSignal(int number)
{
    const int saved = errno; // the interrupted code may be about to read it
    int none = 0;
    received.compare_exchange_strong(none, number);
    const int fd = writeEnd.load();
    if (fd >= 0)
    {
        const char byte = static_cast<char>(number);
        // A full pipe already says that a signal came.
        (void)!::write(fd, &byte, 1);
    }
    errno = saved;
}
} // namespace

bool StopSignals::Install()
{
    if (readEnd.load() >= 0)
        return true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    readEnd.store(fds[0]);
    writeEnd.store(fds[1]);
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
}

const std::atomic<int>& StopSignals::Flag()
{
    return received;
}

int StopSignals::ReadFd()
{
    return readEnd.load();
}
