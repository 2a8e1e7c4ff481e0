#ifndef PELASTRUM_ADDOBJECTDIALOG_H
#define PELASTRUM_ADDOBJECTDIALOG_H

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "univers.h"

/// Modal dialog in which the user types the six parameters of one new body
/// and appends it to the universe. One body per opening.
class addObjectDialog : public wxDialog
{
public:
    /// universe receives the new body; not owned.
    addObjectDialog(wxWindow* parent, univers* universe);

private:
    void OnButton(wxCommandEvent& event);

    univers* univ;                   // not owned
    wxButton* m_btnCreate = nullptr; // "Create Object"; clicks are told apart by this pointer
    wxTextCtrl* item4 = nullptr;     // mass, kg
    wxTextCtrl* item7 = nullptr;     // radius, m
    wxTextCtrl* item11 = nullptr;    // x, m
    wxTextCtrl* item14 = nullptr;    // y, m
    wxTextCtrl* item18 = nullptr;    // speed x, m/s
    wxTextCtrl* item21 = nullptr;    // speed y, m/s

    wxDECLARE_EVENT_TABLE();
};

#endif // PELASTRUM_ADDOBJECTDIALOG_H
