#ifndef PELASTRUM_INSTANCELOCK_H
#define PELASTRUM_INSTANCELOCK_H

// Which of several running programs owns the kept session's folder: the
// first to take an advisory lock on a file in it. The lock goes with the
// process however it ends (a crash, kill -9), so a stale one never stays.
//
// Not wxSingleInstanceChecker: it tells a running instance by a process id
// written in a file, which another process may have taken since, and two
// checkers in one process do not see each other, so tests could not show
// two programs; flock(2) locks do both soundly.

#include <wx/string.h>

/// An exclusive, non-blocking flock(2) on a file; released when destroyed.
/// Owns its file descriptor; neither copied nor moved.
class InstanceLock
{
public:
    /// Tries to take the lock on path (made when missing, with its folder,
    /// mode 0700); Held says whether it was.
    explicit InstanceLock(const wxString& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /// True when this object holds the lock: no other holds it.
    bool Held() const { return held; }

private:
    int fd = -1;
    bool held = false;
};

#endif // PELASTRUM_INSTANCELOCK_H
