#ifndef PELASTRUM_LASTSESSION_H
#define PELASTRUM_LASTSESSION_H

// The session kept when the program ends, and every few minutes while the
// universe changes, so that nothing is lost: in the state folder, the
// universe with its session lines (last-session.plm, a session file as
// File, Save Session writes it) and beside it the undo history
// (last-session.undo, undoFile.h). Both are replaced in one step each
// (AtomicFile), so a crash leaves the earlier pair or the new one. No GUI
// header here: tested without a display.

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

class Session;

namespace lastsession
{
/// $XDG_STATE_HOME/pelastrum; ~/.local/state/pelastrum when XDG_STATE_HOME
/// is unset, empty or not an absolute path.
wxString DefaultFolder();
/// The kept session's universe file in folder.
wxString SessionPath(const wxString& folder);
/// The kept session's undo history in folder.
wxString UndoPath(const wxString& folder);
/// True when folder holds a kept session.
bool IsKept(const wxString& folder);

/// Where a program that does not own folder (another one runs and keeps
/// its session there) keeps its own: a folder of its own inside it, named
/// by its process id, so that two programs never replace each other's.
wxString InstanceFolder(const wxString& folder, unsigned long processId);
/// Of folder and the instance folders inside it, the one whose session was
/// kept last (its universe file the newest); empty when none holds one.
wxString NewestKept(const wxString& folder);
/// Removes the instance folders inside folder but the newest keep of them
/// (and but except, a folder in use), so that they do not pile up.
void PruneInstances(const wxString& folder, std::size_t keep, const wxString& except);

/// What Keep did.
struct Kept
{
    bool ok = false;              ///< the universe and its undo history were written
    wxString error;               ///< why not
    bool undoKept = false;        ///< the undo history was written beside the universe
    std::size_t undoBytes = 0;    ///< its size, bytes
    std::size_t undoLeft = 0;     ///< older undo entries left out to stay within 64 MiB
    std::size_t sessionBytes = 0; ///< the universe file's size, bytes
};

/// Writes session, seen at zoom (px/m), to folder (made, mode 0700, when
/// missing): its universe with the session lines, then its undo history, a
/// run under way closed at the universe as it is now. The state of the
/// last collected step is kept; a step in flight is neither waited for nor
/// kept. When the undo history cannot be written the pair kept before stays
/// as it was and the failure is told (ok false); only when its last step,
/// the rename, fails after the universe was replaced is the older history
/// removed, so that it is never paired with the wrong universe.
Kept Keep(const Session& session, float zoom, const wxString& folder);

/// What Restore did.
struct Restored
{
    bool ok = false;                   ///< the universe came back
    wxString error;                    ///< why not
    std::size_t undoEntries = 0;       ///< undo entries that came back with it
    wxString undoError;                ///< why the undo history did not come back, when it did not
    std::vector<std::string> warnings; ///< session lines ignored (sessionfile::Restored)
    /// What of the kept universe did not come back, one or two sentences
    /// (objects that could not be read, a file cut short); empty when it
    /// came back whole. Told first: the rest follows from it.
    wxString damage;
};

/// Puts folder's kept session in place of session's universe (as Open does
/// with a session file: time, step, zoom, origin, integrator and exact
/// state), then its undo history in place of session's, when the history
/// belongs to that universe (its newest state is the universe restored).
/// Nothing changes when the universe cannot be read. A universe that came
/// back only in part says so (damage), and its undo history is left out.
Restored Restore(Session& session, const wxString& folder);
} // namespace lastsession

#endif // PELASTRUM_LASTSESSION_H
