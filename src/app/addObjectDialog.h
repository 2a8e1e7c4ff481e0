#ifndef PELASTRUM_ADDOBJECTDIALOG_H
#define PELASTRUM_ADDOBJECTDIALOG_H

#include "bodyFieldsDialog.h"
#include "univers.h"

/// Modal dialog in which the user types the six parameters of one new body
/// and appends it to the universe. One body per opening.
class addObjectDialog : public bodyFieldsDialog
{
public:
    /// universe receives the new body; not owned.
    addObjectDialog(wxWindow* parent, univers* universe);

private:
    void Accept(const systeme& body) override;

    univers* univ; // not owned
};

#endif // PELASTRUM_ADDOBJECTDIALOG_H
