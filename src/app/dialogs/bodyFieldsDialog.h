#ifndef PELASTRUM_BODYFIELDSDIALOG_H
#define PELASTRUM_BODYFIELDSDIALOG_H

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "quantityUnits.h"
#include "systeme.h"

/// Base of the modal dialogs in which the user types the six numbers of one
/// body: a header, three rows of fields (mass kg, radius m ; x, y m ; speed x,
/// y m/s), any rows of the derived dialog, then Cancel and an action button.
/// The action reads every field; when one is not a number that stays finite
/// in single precision it says "Bad parameters" and the dialog stays open,
/// otherwise the body they describe goes to Accept and the dialog closes.
/// A field takes a number with a unit too ("1 AU", "30 km/s"; units::Parse):
/// a bare number is in the row's SI unit, and a unit that does not fit the
/// field is refused, the message naming the field, the text and the units.
class bodyFieldsDialog : public wxDialog
{
public:
    /// Width of an empty number field, px; a field holding a value grows to
    /// show all of it (WidthFor).
    static constexpr int kFieldWidth = 80;
    /// The width, px, at which field shows the whole of its value: the
    /// value's extent in the field's font plus padding (px, PaddingOf), and
    /// never less than minWidth.
    static int WidthFor(const wxTextCtrl& field, int minWidth, int padding);
    /// The toolkit's borders and padding around the text of field, px; asked
    /// while its text is empty (not scrolled).
    static int PaddingOf(const wxTextCtrl& field);

protected:
    /// An empty dialog titled title; the derived constructor lays it out
    /// with BuildFields, any AddRow, then BuildButtons. ShowBody writes the
    /// values as style shows them for input.
    bodyFieldsDialog(wxWindow* parent, const wxString& title,
                     units::Style style = units::Style::Scientific);

    /// The header line and the three rows of fields, all empty.
    void BuildFields(const wxString& header);
    /// A row of the derived dialog's own controls below the fields; the
    /// dialog's sizer takes row.
    void AddRow(wxSizer* row);
    /// Cancel, then the action button labelled actionLabel (focused and
    /// default); sizes the dialog to its contents.
    void BuildButtons(const wxString& actionLabel);
    /// Fills the six fields with b's values in "%e" form (current locale)
    /// under Scientific units, else with their units (units::FormatForInput);
    /// without withMassAndRadius, only the position and velocity fields.
    void ShowBody(const systeme& b, bool withMassAndRadius = true);

    /// Keeps field (a child of this dialog, its text not yet scrolled) as
    /// wide as WidthFor says, now and whenever its text changes, typed or
    /// set, and the dialog fitted to it.
    void KeepFitted(wxTextCtrl* field, int minWidth);

    /// Receives the body the fields describe (black; its old velocity equals
    /// its velocity) once all six were read; the dialog closes after.
    virtual void Accept(const systeme& body) = 0;

private:
    void OnButton(wxCommandEvent& event);

    units::Style shownUnits;         // how ShowBody writes the values
    wxBoxSizer* column = nullptr;    // the rows, top to bottom; owned by the dialog's sizer
    wxButton* m_btnAction = nullptr; // clicks are told apart by this pointer; a child
    /// The six fields, in the order of the rows; children of the dialog.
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

#endif // PELASTRUM_BODYFIELDSDIALOG_H
