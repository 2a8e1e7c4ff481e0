#ifndef PELASTRUM_SESSIONKEEPER_H
#define PELASTRUM_SESSIONKEEPER_H

// Nothing lost on exit: the main window's session is kept in the state
// folder (lastSession.h) when the program ends and every five minutes while
// the universe changes, and File, Restore Last Session brings it back.

#include <wx/string.h>
#include <wx/timer.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "instanceLock.h"
#include "lastSession.h"

class Session;

/// Keeps a session (borrowed; it outlives the keeper) in a state folder.
/// Only a session that changed since the start, the last restore or the
/// last keep is written, so that starting and ending the program without
/// touching anything never replaces a session kept earlier. A failure is
/// remembered in the configuration file, to be told at the next start.
/// The first program running keeps in the state folder itself; one started
/// while it runs keeps in an instance folder of its own inside it, so that
/// neither replaces the other's session, and Restore brings back whichever
/// was kept last.
class SessionKeeper : public wxTimer
{
public:
    /// The autosave's period while the universe changes.
    static constexpr std::chrono::milliseconds kAutosavePeriod{5 * 60 * 1000};
    /// Instance folders kept at most (the newest), besides the state folder's own.
    static constexpr std::size_t kKeptInstances = 4;

    /// zoom gives the view's scale (px/m) to keep with the session; folder
    /// is the state folder; configFile, when empty, the program's
    /// configuration file (configfile::DefaultPath).
    SessionKeeper(Session& session, std::function<float()> zoom,
                  const wxString& folder = lastsession::DefaultFolder(),
                  const wxString& configFile = wxString());
    ~SessionKeeper() override;
    SessionKeeper(const SessionKeeper&) = delete;
    SessionKeeper& operator=(const SessionKeeper&) = delete;

    /// Keeps the session when it changed since it was last kept, restored or
    /// started; true when nothing had to be kept or it was. On failure the
    /// reason is remembered for StartMessage and false returned.
    bool KeepIfChanged();
    /// The sentence for the status bar as the program starts: that the last
    /// session could not be kept, and why (said once); else that one is kept
    /// and how to bring it back; else empty.
    wxString StartMessage();
    /// True when a kept session is there to restore.
    bool HasKept() const { return kept; }
    /// File, Restore Last Session: the kept session in place of the current
    /// one (lastsession::Restore).
    lastsession::Restored Restore();
    /// The state folder.
    const wxString& GetFolder() const { return folder; }
    /// The folder this program keeps its session in: the state folder, or
    /// its own instance folder when another program owns that.
    const wxString& GetKeepFolder() const { return keepFolder; }

private:
    void Notify() override;

    Session& session;
    std::function<float()> zoom;
    wxString folder;
    std::unique_ptr<InstanceLock> owner; // held: this program keeps in folder itself
    wxString keepFolder;
    wxString configFile;
    int subscription = 0;
    bool changed = false; // since the start, the last keep or the last restore
    bool kept = false;    // a session is kept in folder or one of its instance folders
};

#endif // PELASTRUM_SESSIONKEEPER_H
