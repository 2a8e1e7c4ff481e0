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
    /// Highest body index that gets a box.
    static constexpr int kMaxBoxIndex = 10;
    // One box per body index 0 to kMaxBoxIndex that existed at construction,
    // else null; owned by the dialog as its children.
    wxCheckBox* boxes[kMaxBoxIndex + 1] = {};

    wxDECLARE_EVENT_TABLE();
};

#endif // PELASTRUM_REMOVEOBJECTDIALOG_H
