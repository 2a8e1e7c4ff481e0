#ifndef PELASTRUM_REMOVEOBJECTDIALOG_H
#define PELASTRUM_REMOVEOBJECTDIALOG_H

#include <wx/checkbox.h>
#include <wx/dialog.h>

#include "univers.h"

/// Modal dialog listing bodies 0 to 10 as check boxes; clicking one removes
/// that body and closes the dialog.
class removeObjectDialog : public wxDialog
{
public:
    /// universe loses the clicked body; not owned.
    removeObjectDialog(wxWindow* parent, univers* universe);

private:
    void OnCheckClick(wxCommandEvent& event);
    wxCheckBox* Box(int index) const;

    univers* univ; // not owned
    // One box per body index 0 to 10 that existed at construction, else null.
    wxCheckBox* check0 = nullptr;
    wxCheckBox* check1 = nullptr;
    wxCheckBox* check2 = nullptr;
    wxCheckBox* check3 = nullptr;
    wxCheckBox* check4 = nullptr;
    wxCheckBox* check5 = nullptr;
    wxCheckBox* check6 = nullptr;
    wxCheckBox* check7 = nullptr;
    wxCheckBox* check8 = nullptr;
    wxCheckBox* check9 = nullptr;
    wxCheckBox* check10 = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif // PELASTRUM_REMOVEOBJECTDIALOG_H
