#ifndef PELASTRUM_LISTOBJECTDIALOG_H
#define PELASTRUM_LISTOBJECTDIALOG_H

#include <wx/dialog.h>

#include "univers.h"

/// Read-only modal dialog: the number of bodies and, for each, a colour
/// swatch, its index and its six parameters, as they were at construction.
class listObjectDialog : public wxDialog
{
public:
    /// Builds the whole list from universe (not owned).
    listObjectDialog(wxWindow* parent, univers* universe);
    /// Replaces the universe pointer; the list already built is kept.
    void SetUnivers(univers* universe);

private:
    void OnButton(wxCommandEvent& event);

    univers* univ; // not owned

    wxDECLARE_EVENT_TABLE();
};

#endif // PELASTRUM_LISTOBJECTDIALOG_H
