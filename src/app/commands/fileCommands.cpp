#include "fileCommands.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "afterFirstPaint.h"
#include "commandIds.h"
#include "elidedPath.h"
#include "fileDropTarget.h"
#include "recentFiles.h"
#include "savedSessionFile.h"
#include "sessionKeeper.h"
#include "view2DWindow.h"

wxString WithPlmExtension(const wxString& path)
{
    // Only the file's own name counts: a folder called "runs.plm" must not
    // stop "orbit" from becoming "orbit.plm".
    if (wxFileName(path).GetFullName().Contains(".plm"))
        return path;
    return path + ".plm";
}

namespace
{
wxString FileDialogWildcard()
{
    return _("Pelastrum Files(*.plm)|*.plm|All files(*.*)|*.*");
}

} // namespace

wxString WithReason(const wxString& message, const wxString& reason)
{
    return reason.empty() ? message : message + "\n" + reason;
}

FileCommands::FileCommands(const CommandContext& context) : ctx(context)
{
    wxWindow& frame = ctx.host.Window();
    frame.Bind(wxEVT_MENU, &FileCommands::OnNew, this, ID_NEW);
    frame.Bind(wxEVT_MENU, &FileCommands::OnOpen, this, ID_OPEN);
    frame.Bind(wxEVT_MENU, &FileCommands::OnSave, this, ID_SAVE);
    frame.Bind(wxEVT_MENU, &FileCommands::OnSaveSession, this, ID_SAVE_SESSION);
    frame.Bind(wxEVT_MENU, &FileCommands::OnRestoreLastSession, this, ID_RESTORE_LAST_SESSION);
    frame.Bind(wxEVT_UPDATE_UI, &FileCommands::OnUpdateRestoreLastSession, this,
               ID_RESTORE_LAST_SESSION);
    frame.Bind(wxEVT_MENU, &FileCommands::OnOpenExample, this, ID_EXAMPLE_FIRST, ID_EXAMPLE_LAST);
    frame.Bind(wxEVT_MENU, &FileCommands::OnOpenRecent, this, wxID_FILE1, wxID_FILE9);

    wxMenuItem* recent = ctx.host.MenuItem(ID_OPEN_RECENT);
    recentFiles = std::make_unique<RecentFiles>(RecentFiles::DefaultConfigFile(),
                                                recent->GetSubMenu(), recent);
    ctx.host.MenuItem(ID_OPEN_EXAMPLE)->Enable(false); // until the examples are listed

    // The drop is answered at once; the file is opened (and any message
    // shown) once the drop is over.
    frame.SetDropTarget(new FileDropTarget([this](const wxArrayString& files) {
        ctx.host.Window().CallAfter([this, files] { OpenDroppedFiles(files); });
    }));

    keeper = std::make_unique<SessionKeeper>(ctx.session, [this] { return ctx.view.GetZoom(); });

    // Reading the folders and the configuration file waits for the first
    // paint, so that the window shows without waiting for the disk.
    listLater = std::make_unique<AfterFirstPaint>(&ctx.view, [this] { ListFileSubmenus(); });
}

FileCommands::~FileCommands() = default;

void FileCommands::OnNew(wxCommandEvent& /*event*/)
{
    ctx.session.GetClock().Pause();
    ctx.session.Apply(Change::Clear());
    ctx.host.ShowStatus(wxString()); // no file's name, nothing said of the old universe
}

void FileCommands::OnOpen(wxCommandEvent& /*event*/)
{
    // The clock stops while the dialog asks; nothing can start it again
    // before the file is read, so it is stopped (and announced) once.
    ctx.session.GetClock().Pause();

    wxFileDialog dialog(&ctx.host.Window(), _("Open a pelastrum file"), "", "",
                        FileDialogWildcard(), wxFD_OPEN);
    const wxString path = ctx.host.RunFileDialog(dialog);
    if (path.empty())
    {
        ctx.session.Apply(Change::ResetView());
        return;
    }
    OpenPaused(path);
}

bool FileCommands::OpenUniverseFile(const wxString& path)
{
    ctx.session.GetClock().Pause();
    return OpenPaused(path);
}

bool FileCommands::OpenPaused(const wxString& path)
{
    sessionfile::Loaded loaded;
    const UniverseFileResult result = sessionfile::LoadFile(path, &loaded);
    if (!result.ok)
    {
        // Nothing was replaced: universe, trails, origin and status stay.
        // A file of unreadable objects was opened; its message says so whole.
        const bool opened = result.refusal == UniverseFileResult::Refusal::NothingReadable;
        wxMessageBox(
            opened ? result.error
                   : WithReason(wxString::Format(_("Cannot open the file %s"), ElidePath(path)),
                                result.error),
            "Open", wxOK | wxICON_ERROR, &ctx.host.Window());
        return false;
    }
    // A plain file restores nothing besides its universe; undone, a file
    // that set the view gives back the zoom shown now.
    ctx.session.Apply(Change::Load(loaded, ctx.view.GetZoom()));
    ctx.host.ShowStatus(path);
    ShowIgnoredLines(loaded.session.warnings);
    recentFiles->Add(path);
    if (result.droppedBlocks > 0)
        wxMessageBox(wxString::Format(_("%d object(s) in this file could not be read and "
                                        "were left out."),
                                      result.droppedBlocks),
                     "Open", wxOK | wxICON_WARNING, &ctx.host.Window());
    // A file cut short, or one whose header miscounts its objects.
    const wxString counted = universefile::CountWarning(result);
    if (!counted.empty())
        wxMessageBox(counted, "Open", wxOK | wxICON_WARNING, &ctx.host.Window());
    return true;
}

namespace
{
// The session lines ignored, as the status bar tells them; empty for none.
wxString IgnoredLinesText(const std::vector<std::string>& ignored)
{
    if (ignored.empty())
        return wxString();
    return ignored.size() == 1 ? wxString::FromUTF8(ignored.front())
                               : wxString::Format(_("%s (and %d more session lines ignored)"),
                                                  wxString::FromUTF8(ignored.front()),
                                                  static_cast<int>(ignored.size() - 1));
}
} // namespace

void FileCommands::ShowIgnoredLines(const std::vector<std::string>& ignored)
{
    if (!ignored.empty())
        ctx.host.ShowStatus(IgnoredLinesText(ignored));
}

bool FileCommands::KeepLastSession()
{
    return keeper->KeepIfChanged();
}

void FileCommands::OnRestoreLastSession(wxCommandEvent& /*event*/)
{
    const wxString caption = "Restore Last Session";
    ctx.session.GetClock().Pause();
    if (!keeper->HasKept())
    {
        wxMessageBox(_("No session is kept yet: one is kept when the program ends."), caption,
                     wxOK | wxICON_INFORMATION, &ctx.host.Window());
        return;
    }
    const lastsession::Restored restored = keeper->Restore();
    if (!restored.ok)
    {
        wxMessageBox(WithReason(wxString::Format(_("Cannot restore the last session from %s"),
                                                 ElidePath(keeper->GetFolder())),
                                restored.error),
                     caption, wxOK | wxICON_ERROR, &ctx.host.Window());
        return;
    }
    if (!restored.damage.empty())
    {
        // Damage is told first and stays in the status bar: the session lines
        // ignored and the history left out follow from it.
        wxMessageBox(wxString::Format(_("The last session was restored only in part.\n%s\n%s"),
                                      restored.damage, restored.undoError),
                     caption, wxOK | wxICON_WARNING, &ctx.host.Window());
        ctx.host.ShowStatus(
            wxString::Format(_("Last session restored in part: %s"), restored.damage));
        return;
    }
    wxString status =
        restored.undoError.empty()
            ? wxString::Format(_("Last session restored, with %d change(s) to undo or redo"),
                               static_cast<int>(restored.undoEntries))
            : wxString::Format(_("Last session restored without its undo history: %s"),
                               restored.undoError);
    // Session lines ignored come after what was restored, not in its place.
    const wxString ignored = IgnoredLinesText(restored.warnings);
    if (!ignored.empty())
        status += "; " + ignored;
    ctx.host.ShowStatus(status);
}

void FileCommands::OnUpdateRestoreLastSession(wxUpdateUIEvent& event)
{
    event.Enable(keeper->HasKept());
}

void FileCommands::OnOpenExample(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_EXAMPLE_FIRST;
    if (index < 0 || static_cast<size_t>(index) >= examples.size())
        return;
    OpenUniverseFile(examples[static_cast<size_t>(index)].path);
}

void FileCommands::OnOpenRecent(wxCommandEvent& event)
{
    const wxString path = recentFiles->FileFor(event.GetId());
    if (path.empty())
        return;
    // A file that is gone says so as Open would, and leaves the list.
    if (!OpenUniverseFile(path) && !wxFileExists(path))
        recentFiles->Remove(path);
}

void FileCommands::OpenDroppedFiles(const wxArrayString& files)
{
    if (files.empty())
        return;
    if (OpenUniverseFile(files[0]) && files.size() > 1)
        ctx.host.ShowStatus(wxString::Format(_("Opened the first of %d dropped files"),
                                             static_cast<int>(files.size())));
}

void FileCommands::ListFileSubmenus()
{
    examples = FindExamples(ExampleFolders(), ID_EXAMPLE_LAST - ID_EXAMPLE_FIRST + 1);
    wxMenuItem* item = ctx.host.MenuItem(ID_OPEN_EXAMPLE);
    AppendExampleItems(*item->GetSubMenu(), examples, ID_EXAMPLE_FIRST);
    item->Enable(!examples.empty());
    recentFiles->Load();
    const wxString kept = keeper->StartMessage();
    if (!kept.empty())
        ctx.host.ShowStatus(kept);
}

void FileCommands::OnSave(wxCommandEvent& /*event*/)
{
    SaveThrough(_("Save a pelastrum file"), "Save", [this](const wxString& path) {
        return ctx.session.GetUniverse().SaveUniverse(path);
    });
}

void FileCommands::OnSaveSession(wxCommandEvent& /*event*/)
{
    SaveThrough(_("Save a pelastrum session"), "Save Session", [this](const wxString& path) {
        // Taken with the clock paused: the state the next tick continues from.
        const sessionfile::Snapshot snapshot = ctx.session.Capture(ctx.view.GetZoom());
        return sessionfile::SaveFile(ctx.session.GetUniverse().GetBodies(), snapshot, path);
    });
}

void FileCommands::SaveThrough(const wxString& title, const wxString& caption,
                               const std::function<UniverseFileResult(const wxString& path)>& save)
{
    const PausedClock paused(ctx.session);
    wxFileDialog dialog(&ctx.host.Window(), title, "", "", FileDialogWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = ChooseSavePath(ctx.host, dialog, WithPlmExtension, caption);
    if (path.empty())
        return;
    const UniverseFileResult result = save(path);
    if (result.ok)
    {
        ctx.host.ShowStatus(path);
        recentFiles->Add(path);
    }
    else
        wxMessageBox(
            WithReason(wxString::Format(_("Cannot save the universe to %s"), ElidePath(path)),
                       result.error),
            caption, wxOK | wxICON_ERROR, &ctx.host.Window());
}

wxString ChooseSavePath(CommandHost& host, wxFileDialog& dialog,
                        const std::function<wxString(const wxString&)>& named,
                        const wxString& caption)
{
    const wxString chosen = host.RunFileDialog(dialog);
    if (chosen.empty())
        return wxString();
    const wxString path = named(chosen);
    // The dialog asked about the name it saw; ask again for the name made by
    // adding the extension.
    if (path != chosen && wxFileExists(path) &&
        wxMessageBox(
            wxString::Format(_("%s already exists.\nDo you want to replace it?"), ElidePath(path)),
            caption, wxYES_NO | wxICON_QUESTION, &host.Window()) != wxYES)
        return wxString();
    return path;
}
