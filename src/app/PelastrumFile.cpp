// The File menu's Open and Save commands of the main window, and the other
// ways in which a universe file is opened: Open Example, Open Recent, a drop
// on the window and the command line.

#include "Pelastrum.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "afterFirstPaint.h"
#include "appIcon.h"
#include "fileDropTarget.h"
#include "recentFiles.h"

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

void MyFrame::OnOpen(wxCommandEvent& /*event*/)
{
    StopClock();

    wxFileDialog dialog(this, _("Open a pelastrum file"), "", "", FileDialogWildcard(), wxFD_OPEN);
    const wxString path = runFileDialog(dialog);
    if (path.empty())
    {
        ResetView();
        return;
    }
    OpenUniverseFile(path);
}

bool MyFrame::OpenUniverseFile(const wxString& path)
{
    StopClock();
    UniverseFileResult result;
    Edit("Open", [&] {
        result = m_universe->LoadUniverse(path);
        if (result.ok)
            ResetView();
        return result.ok;
    });
    if (!result.ok)
    {
        // Nothing was replaced: universe, trails, origin and status stay.
        // A file of unreadable objects was opened; its message says so whole.
        const bool opened = result.refusal == UniverseFileResult::Refusal::NothingReadable;
        wxMessageBox(
            opened ? result.error
                   : WithReason(wxString::Format(_("Cannot open the file %s"), path), result.error),
            "Open", wxOK | wxICON_ERROR, this);
        return false;
    }
    SetStatusText(path, 0);
    recentFiles->Add(path);
    if (result.droppedBlocks > 0)
        wxMessageBox(wxString::Format(_("%d object(s) in this file could not be read and "
                                        "were left out."),
                                      result.droppedBlocks),
                     "Open", wxOK | wxICON_WARNING, this);
    return true;
}

void MyFrame::OnOpenExample(wxCommandEvent& event)
{
    const int index = event.GetId() - ID_EXAMPLE_FIRST;
    if (index < 0 || static_cast<size_t>(index) >= examples.size())
        return;
    OpenUniverseFile(examples[static_cast<size_t>(index)].path);
}

void MyFrame::OnOpenRecent(wxCommandEvent& event)
{
    const wxString path = recentFiles->FileFor(event.GetId());
    if (path.empty())
        return;
    // A file that is gone says so as Open would, and leaves the list.
    if (!OpenUniverseFile(path) && !wxFileExists(path))
        recentFiles->Remove(path);
}

void MyFrame::OpenDroppedFiles(const wxArrayString& files)
{
    if (files.empty())
        return;
    if (OpenUniverseFile(files[0]) && files.size() > 1)
        SetStatusText(wxString::Format(_("Opened the first of %d dropped files"),
                                       static_cast<int>(files.size())),
                      0);
}

void MyFrame::SetUpDesktop()
{
    SetIcons(AppIcons());

    wxMenuBar* bar = GetMenuBar();
    wxMenuItem* recent = bar->FindItem(ID_OPEN_RECENT);
    recentFiles = std::make_unique<RecentFiles>(RecentFiles::DefaultConfigFile(),
                                                recent->GetSubMenu(), recent);
    bar->Enable(ID_OPEN_EXAMPLE, false); // until the examples are listed
    // Bound here rather than in the event table: these ranges belong to the
    // File menu's lists.
    Bind(wxEVT_MENU, &MyFrame::OnOpenExample, this, ID_EXAMPLE_FIRST, ID_EXAMPLE_LAST);
    Bind(wxEVT_MENU, &MyFrame::OnOpenRecent, this, wxID_FILE1, wxID_FILE9);

    // The drop is answered at once; the file is opened (and any message
    // shown) once the drop is over.
    SetDropTarget(new FileDropTarget([this](const wxArrayString& files) {
        CallAfter([this, files] { OpenDroppedFiles(files); });
    }));

    // Reading the folders and the configuration file waits for the first
    // paint, so that the window shows without waiting for the disk.
    listLater = std::make_unique<AfterFirstPaint>(view2D, [this] { ListFileSubmenus(); });
}

void MyFrame::ListFileSubmenus()
{
    examples = FindExamples(ExampleFolders(), ID_EXAMPLE_LAST - ID_EXAMPLE_FIRST + 1);
    wxMenuItem* item = GetMenuBar()->FindItem(ID_OPEN_EXAMPLE);
    AppendExampleItems(*item->GetSubMenu(), examples, ID_EXAMPLE_FIRST);
    item->Enable(!examples.empty());
    recentFiles->Load();
}

void MyFrame::OnSave(wxCommandEvent& /*event*/)
{
    const PausedClock paused(this);
    wxFileDialog dialog(this, _("Save a pelastrum file"), "", "", FileDialogWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = ChooseSavePath(dialog, WithPlmExtension, "Save");
    if (path.empty())
        return;
    const UniverseFileResult result = m_universe->SaveUniverse(path);
    if (result.ok)
    {
        SetStatusText(path, 0);
        recentFiles->Add(path);
    }
    else
        wxMessageBox(
            WithReason(wxString::Format(_("Cannot save the universe to %s"), path), result.error),
            "Save", wxOK | wxICON_ERROR, this);
}

wxString MyFrame::ChooseSavePath(wxFileDialog& dialog,
                                 const std::function<wxString(const wxString&)>& named,
                                 const wxString& caption)
{
    const wxString chosen = runFileDialog(dialog);
    if (chosen.empty())
        return wxString();
    const wxString path = named(chosen);
    // The dialog asked about the name it saw; ask again for the name made by
    // adding the extension.
    if (path != chosen && wxFileExists(path) &&
        wxMessageBox(wxString::Format(_("%s already exists.\nDo you want to replace it?"), path),
                     caption, wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return wxString();
    return path;
}
