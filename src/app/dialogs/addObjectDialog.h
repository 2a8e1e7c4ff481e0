#ifndef PELASTRUM_ADDOBJECTDIALOG_H
#define PELASTRUM_ADDOBJECTDIALOG_H

#include "bodyFieldsDialog.h"

/// Modal dialog in which the user types the six parameters of one new body;
/// Create Object gives the body (CreatedBody), which the caller adds. One
/// body per opening.
class addObjectDialog : public bodyFieldsDialog
{
public:
    /// For a universe of count bodies: the header names the body count + 1.
    /// Prefill writes values as style shows them for input.
    addObjectDialog(wxWindow* parent, int count, units::Style style = units::Style::Scientific);

    /// Fills the fields with b's values (ShowBody): position and velocity,
    /// and mass and radius too when withMassAndRadius (else they stay empty).
    void Prefill(const systeme& b, bool withMassAndRadius) { ShowBody(b, withMassAndRadius); }
    /// True once Create Object has given a body.
    bool Created() const { return created; }
    /// The body to add (valid when Created).
    const systeme& CreatedBody() const { return added; }

private:
    void Accept(const systeme& body) override;

    bool created = false;
    systeme added;
};

#endif // PELASTRUM_ADDOBJECTDIALOG_H
