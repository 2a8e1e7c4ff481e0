#ifndef PELASTRUM_OBJECTPROPERTIESDIALOG_H
#define PELASTRUM_OBJECTPROPERTIESDIALOG_H

#include <wx/clrpicker.h>

#include "bodyFieldsDialog.h"
#include "univers.h"

/// Modal dialog showing one body's six parameters and colour for editing;
/// OK puts the body typed in its place, at the same index.
class objectPropertiesDialog : public bodyFieldsDialog
{
public:
    /// Edits body index of universe (not owned), which must exist when the
    /// dialog is made.
    objectPropertiesDialog(wxWindow* parent, univers* universe, int index);

    /// True once OK has put a new body in place.
    bool Applied() const { return applied; }

private:
    void Accept(const systeme& body) override;

    univers* univ;                        // not owned
    int bodyIndex;                        // the body edited
    wxColourPickerCtrl* picker = nullptr; // the body's colour; a child
    bool applied = false;
};

#endif // PELASTRUM_OBJECTPROPERTIESDIALOG_H
