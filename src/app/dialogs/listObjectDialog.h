#ifndef PELASTRUM_LISTOBJECTDIALOG_H
#define PELASTRUM_LISTOBJECTDIALOG_H

#include <wx/dialog.h>

#include "quantityUnits.h"
#include "univers.h"

/// Read-only modal dialog: the number of bodies and, for each, a colour
/// swatch, its index and its six parameters, as they were at construction.
class listObjectDialog : public wxDialog
{
public:
    /// Builds the whole list from universe, which is read only here, its
    /// numbers as style shows them.
    listObjectDialog(wxWindow* parent, const univers* universe,
                     units::Style style = units::Style::Scientific);

private:
    void OnButton(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif // PELASTRUM_LISTOBJECTDIALOG_H
