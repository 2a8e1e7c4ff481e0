// The stop request behind Ctrl-C and SIGTERM. The handlers are installed in
// a child process of its own, so that the test runner keeps its own.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "stopSignals.h"

namespace
{
// Runs check in a child process and returns its exit status: 0 when every
// check held, else the number of the first that failed. A child that has not
// ended after a generous while is killed (status 109).
int InChild(int (*check)())
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(check());
    int status = 0;
    for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; ++waited)
    {
        if (waited == 3000) // 30 s
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        ::usleep(10000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Whether fd has a byte to read now.
bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}
} // namespace

TEST(StopSignals, TheFirstSignalIsKeptAndThePipeBecomesReadable)
{
    const int status = InChild([] {
        if (StopSignals::ReadFd() != -1 || StopSignals::Received() != 0)
            return 1;
        if (!StopSignals::Install() || !StopSignals::Install())
            return 2;
        if (StopSignals::ReadFd() < 0 || Readable(StopSignals::ReadFd()))
            return 3;
        ::raise(SIGTERM); // handled: the process goes on
        if (StopSignals::Received() != SIGTERM || !Readable(StopSignals::ReadFd()))
            return 4;
        ::raise(SIGINT);
        if (StopSignals::Received() != SIGTERM || StopSignals::Flag().load() != SIGTERM)
            return 5; // the first one stays
        char bytes[4] = {};
        if (::read(StopSignals::ReadFd(), bytes, sizeof bytes) != 2 || bytes[0] != SIGTERM ||
            bytes[1] != SIGINT)
            return 6;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

// A blocking read is not restarted after the signal: it returns EINTR, so
// that a reader can ask whether to stop. The signal comes from another
// process, again and again until this one ends, so that it finds the read
// in progress however late the read starts (a sanitizer's runtime may also
// hold a signal back until the next blocking call).
TEST(StopSignals, ABlockingReadReturnsEarly)
{
    const int status = InChild([] {
        if (!StopSignals::Install())
            return 1;
        int fds[2];
        int alive[2]; // closed when this process ends: the sender's cue to stop
        if (::pipe(fds) != 0 || ::pipe(alive) != 0)
            return 2;
        const pid_t reader = ::getpid();
        const pid_t sender = ::fork();
        if (sender == 0)
        {
            ::close(alive[1]);
            pollfd p{alive[0], POLLIN, 0};
            for (int i = 0; i < 150 && ::poll(&p, 1, 200) == 0; ++i)
                ::kill(reader, SIGINT);
            ::_exit(0);
        }
        ::close(alive[0]);
        char byte = 0;
        const ssize_t n = ::read(fds[0], &byte, 1);
        const int readErrno = errno;
        ::close(alive[1]);
        ::waitpid(sender, nullptr, 0);
        if (n != -1 || readErrno != EINTR || StopSignals::Received() != SIGINT)
            return 3;
        return 0;
    });
    EXPECT_EQ(status, 0);
}
