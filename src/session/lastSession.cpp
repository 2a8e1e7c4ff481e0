#include "lastSession.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "atomicFile.h"
#include "savedSessionFile.h"
#include "session.h"
#include "undoFile.h"

namespace
{
// The universe the undo history's newest state should be: where Undo or
// Redo would start from when the history was kept.
const univers* NewestState(const UndoStack& stack)
{
    if (!stack.DoneEntries().empty())
        return &stack.DoneEntries().back().after;
    if (!stack.UndoneEntries().empty())
        return &stack.UndoneEntries().back().before;
    return nullptr;
}

std::size_t FileBytes(const wxString& path)
{
    const wxULongLong size = wxFileName::GetSize(path);
    return size == wxInvalidSize ? 0 : static_cast<std::size_t>(size.GetValue());
}
} // namespace

namespace lastsession
{
wxString DefaultFolder()
{
    wxString folder;
    if (!wxGetEnv("XDG_STATE_HOME", &folder) || !wxIsAbsolutePath(folder))
        folder = wxFileName::GetHomeDir() + "/.local/state";
    return folder + "/pelastrum";
}

wxString SessionPath(const wxString& folder)
{
    return wxFileName(folder, "last-session.plm").GetFullPath();
}

wxString UndoPath(const wxString& folder)
{
    return wxFileName(folder, "last-session.undo").GetFullPath();
}

bool IsKept(const wxString& folder)
{
    return wxFileName::FileExists(SessionPath(folder));
}

namespace
{
constexpr char kInstancePrefix[] = "instance-";

// The kept sessions of folder and its instance folders, newest first (by
// the universe file's time, to the nanosecond the file system keeps).
std::vector<std::pair<std::filesystem::file_time_type, wxString>>
KeptFolders(const wxString& folder, bool instancesOnly)
{
    std::vector<std::pair<std::filesystem::file_time_type, wxString>> found;
    const auto add = [&found](const wxString& f) {
        std::error_code error;
        const auto when = std::filesystem::last_write_time(SessionPath(f).fn_str().data(), error);
        if (!error)
            found.emplace_back(when, f);
    };
    if (!instancesOnly)
        add(folder);
    wxDir dir;
    if (wxFileName::DirExists(folder) && dir.Open(folder))
    {
        wxString name;
        for (bool more = dir.GetFirst(&name, wxString(kInstancePrefix) + "*", wxDIR_DIRS); more;
             more = dir.GetNext(&name))
            add(wxFileName(folder, name).GetFullPath());
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    return found;
}
} // namespace

wxString InstanceFolder(const wxString& folder, unsigned long processId)
{
    return wxFileName(folder, wxString::Format("%s%lu", kInstancePrefix, processId)).GetFullPath();
}

wxString NewestKept(const wxString& folder)
{
    const wxLogNull quiet;
    const auto found = KeptFolders(folder, false);
    return found.empty() ? wxString() : found.front().second;
}

void PruneInstances(const wxString& folder, std::size_t keep, const wxString& except)
{
    const wxLogNull quiet;
    const auto found = KeptFolders(folder, true);
    for (std::size_t i = keep; i < found.size(); ++i)
        if (found[i].second != except)
            wxFileName::Rmdir(found[i].second, wxPATH_RMDIR_RECURSIVE);
}

Kept Keep(const Session& session, float zoom, const wxString& folder)
{
    Kept kept;
    // Failures are told through kept, never in a message box at exit.
    const wxLogNull quiet;
    // A state folder is private to its user: 0700, as XDG folders are made.
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
    {
        kept.error = wxString::Format(_("The folder %s cannot be made."), folder);
        return kept;
    }
    // A run under way ends at the universe kept.
    const UndoStack& stack = session.GetUndoStack();
    UndoEntry run;
    const UndoEntry* open = stack.OpenEntry();
    if (open != nullptr)
    {
        run = *open;
        run.after = session.GetUniverse();
        run.originAfter = session.GetOrigin().body;
        open = &run;
    }
    // The undo history is written first, into its temporary file, and put
    // in place only once the universe is: a history that cannot be written
    // (a full disk, say) leaves the pair kept before whole, and is a failure
    // to tell, not a session kept without its changes.
    const undofile::Written written = undofile::Format(stack, open);
    AtomicFile undo;
    if (!undo.Open(std::string(UndoPath(folder).fn_str())) || !undo.Write(written.bytes))
    {
        kept.error = wxString::Format(_("The undo history cannot be written: %s"),
                                      wxString::FromUTF8(undo.Error()));
        return kept;
    }
    const sessionfile::Snapshot snapshot = session.Capture(zoom);
    const UniverseFileResult saved =
        sessionfile::SaveFile(session.GetUniverse().GetBodies(), snapshot, SessionPath(folder));
    if (!saved.ok)
    {
        kept.error = saved.error;
        return kept; // the history's temporary file goes with undo
    }
    kept.sessionBytes = FileBytes(SessionPath(folder));
    if (!undo.Commit())
    {
        // The universe is the new one: an older history beside it would be
        // refused on restore anyway (Restore), and is removed.
        kept.error = wxString::Format(_("The undo history cannot be written: %s"),
                                      wxString::FromUTF8(undo.Error()));
        std::remove(UndoPath(folder).fn_str());
        return kept;
    }
    kept.ok = true;
    kept.undoKept = true;
    kept.undoBytes = written.bytes.size();
    kept.undoLeft = written.left;
    return kept;
}

Restored Restore(Session& session, const wxString& folder)
{
    Restored restored;
    sessionfile::Loaded loaded;
    const UniverseFileResult read = sessionfile::LoadFile(SessionPath(folder), &loaded);
    if (!read.ok)
    {
        restored.error = read.error;
        return restored;
    }
    restored.ok = true;
    restored.warnings = loaded.session.warnings;
    session.Apply(Change::Load(loaded));
    if (read.droppedBlocks > 0)
        restored.damage = wxString::Format(_("%d object(s) of the kept session could not be read "
                                             "and were left out."),
                                           read.droppedBlocks);
    const wxString counted = universefile::CountWarning(read);
    if (!counted.empty())
        restored.damage += (restored.damage.empty() ? "" : " ") + counted;
    if (!restored.damage.empty())
    {
        // Its history would step back from a universe that never was.
        restored.undoError = _("The undo history was left out: the kept universe did not come "
                               "back whole.");
        return restored;
    }

    UndoStack stack;
    // Anything in the history's place that is not a regular file (a pipe,
    // a device, a folder) is read and refused with its reason; only no entry
    // at all means a session kept without any change to undo.
    if (!wxFileName::Exists(UndoPath(folder), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
        return restored;
    if (!undofile::Load(UndoPath(folder), &stack, &restored.undoError))
        return restored;
    // A crash between the two writes can leave an older history beside a
    // newer universe: Undo would then jump to states of another run.
    const univers* newest = NewestState(stack);
    if (newest != nullptr && !SameUniverse(*newest, session.GetUniverse()))
    {
        restored.undoError = _("The undo history kept belongs to an earlier session.");
        return restored;
    }
    restored.undoEntries = stack.UndoCount() + stack.RedoCount();
    session.ReplaceUndo(std::move(stack));
    return restored;
}
} // namespace lastsession
