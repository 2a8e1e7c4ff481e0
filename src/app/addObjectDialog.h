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

    /// Fills the fields with b's values in "%e" form: position and velocity,
    /// and mass and radius too when withMassAndRadius (else they stay empty).
    void Prefill(const systeme& b, bool withMassAndRadius) { ShowBody(b, withMassAndRadius); }
    /// True once Create Object has added a body.
    bool Created() const { return created; }
    /// The body added (valid when Created).
    const systeme& CreatedBody() const { return added; }

private:
    void Accept(const systeme& body) override;

    univers* univ; // not owned
    bool created = false;
    systeme added;
};

#endif // PELASTRUM_ADDOBJECTDIALOG_H
