#ifndef PELASTRUM_COMMANDCONTEXT_H
#define PELASTRUM_COMMANDCONTEXT_H

// What every group of the main window's commands works with.

#include "session.h"

class MyFrame;
class view2DWindow;

/// The main window, its session and its view, borrowed by a group of
/// commands; the main window owns all three and outlives its groups.
struct CommandContext
{
    MyFrame& frame;     ///< parent of the dialogs; the status bar
    Session& session;   ///< every change is asked of it
    view2DWindow& view; ///< its zoom and launches
};

/// A scope during which a dialog asks the user something: the clock is
/// paused, and runs again afterwards if it was running.
class PausedClock
{
public:
    explicit PausedClock(Session& s) : session(s), wasRunning(s.GetClock().IsRunning())
    {
        session.GetClock().Pause();
    }
    ~PausedClock()
    {
        if (wasRunning)
            session.GetClock().Run();
    }
    PausedClock(const PausedClock&) = delete;
    PausedClock& operator=(const PausedClock&) = delete;

private:
    Session& session;
    bool wasRunning;
};

#endif // PELASTRUM_COMMANDCONTEXT_H
