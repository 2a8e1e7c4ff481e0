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
    /// The six fields, in the order of the rows: mass (kg), radius (m), x (m),
    /// y (m), speed x (m/s), speed y (m/s); children of the dialog.
    enum Field
    {
        kMass,
        kRadius,
        kX,
        kY,
        kVx,
        kVy,
        kFieldCount
    };
    wxTextCtrl* fields[kFieldCount] = {};

    wxDECLARE_EVENT_TABLE();
};

#endif // PELASTRUM_ADDOBJECTDIALOG_H
