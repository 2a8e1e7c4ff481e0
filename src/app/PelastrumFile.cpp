// The File menu's Open and Save commands of the main window.

#include "Pelastrum.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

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

wxString WithReason(const wxString& message, const wxString& reason)
{
    return reason.empty() ? message : message + "\n" + reason;
}
} // namespace

void MyFrame::OnOpen(wxCommandEvent& /*event*/)
{
    StopClock();

    wxFileDialog dialog(this, _("Open a pelastrum file"), "", "", FileDialogWildcard(), wxFD_OPEN);
    const wxString path = runFileDialog(dialog);
    if (!path.empty())
    {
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
            wxMessageBox(opened ? result.error
                                : WithReason(wxString::Format(_("Cannot open the file %s"), path),
                                             result.error),
                         "Open", wxOK | wxICON_ERROR, this);
            return;
        }
        SetStatusText(path, 0);
        if (result.droppedBlocks > 0)
            wxMessageBox(wxString::Format(_("%d object(s) in this file could not be read and "
                                            "were left out."),
                                          result.droppedBlocks),
                         "Open", wxOK | wxICON_WARNING, this);
        return;
    }
    ResetView();
}

void MyFrame::OnSave(wxCommandEvent& /*event*/)
{
    const bool wasRunning = m_running;
    StopClock();

    wxFileDialog dialog(this, _("Save a pelastrum file"), "", "", FileDialogWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString chosen = runFileDialog(dialog);
    if (!chosen.empty())
    {
        const wxString path = WithPlmExtension(chosen);
        // The dialog asked about the name it saw; ask again for the name we
        // made by adding the extension.
        bool write = true;
        if (path != chosen && wxFileExists(path))
            write = wxMessageBox(
                        wxString::Format(_("%s already exists.\nDo you want to replace it?"), path),
                        "Save", wxYES_NO | wxICON_QUESTION, this) == wxYES;
        if (write)
        {
            const UniverseFileResult result = m_universe->SaveUniverse(path);
            if (result.ok)
                SetStatusText(path, 0);
            else
                wxMessageBox(WithReason(wxString::Format(_("Cannot save the universe to %s"), path),
                                        result.error),
                             "Save", wxOK | wxICON_ERROR, this);
        }
    }

    if (wasRunning)
        StartClock();
}
