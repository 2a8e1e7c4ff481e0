#ifndef PELASTRUM_COMMANDCONTEXT_H
#define PELASTRUM_COMMANDCONTEXT_H

// What every group of the main window's commands works with: the little they
// ask of the main window (CommandHost), its session and its view. No group
// includes the main window's header.

#include <wx/string.h>

#include "session.h"

class view2DWindow;
class wxFileDialog;
class wxMenuItem;
class wxWindow;

/// What the groups of commands ask of the main window, and nothing more. The
/// main window implements it and outlives the groups.
class CommandHost
{
public:
    /// The window the groups bind their events on, and the parent of their
    /// dialogs and windows: the main window itself (owned by the toolkit).
    virtual wxWindow& Window() = 0;
    /// Item id of the menu bar (owned by the menu bar); null when no item
    /// has that id.
    virtual wxMenuItem* MenuItem(int id) = 0;
    /// Shows text in the status bar's message field, the first.
    virtual void ShowStatus(const wxString& text) = 0;
    /// The text the status bar's message field shows now.
    virtual wxString StatusMessage() = 0;
    /// Shows the clock's state, the time step and the view's scale in the
    /// status bar: for what changes them without an announcement.
    virtual void ShowClockState() = 0;
    /// Runs dialog modally; gives the chosen full path, or an empty string
    /// when the user cancelled.
    virtual wxString RunFileDialog(wxFileDialog& dialog) = 0;

protected:
    ~CommandHost() = default; // not owned through this interface
};

/// The main window, its session and its view, borrowed by a group of
/// commands; the main window owns all three and outlives its groups.
struct CommandContext
{
    CommandHost& host;  ///< the main window: events, dialogs, menus, status bar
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
