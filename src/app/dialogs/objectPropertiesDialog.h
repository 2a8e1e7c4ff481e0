#ifndef PELASTRUM_OBJECTPROPERTIESDIALOG_H
#define PELASTRUM_OBJECTPROPERTIESDIALOG_H

#include <wx/clrpicker.h>

#include <string>

#include "bodyFieldsDialog.h"

/// Modal dialog showing one body's six parameters, colour and name for
/// editing; OK gives the body typed (GetBody) and its name (GetBodyName), which
/// the caller puts in its place.
class objectPropertiesDialog : public bodyFieldsDialog
{
public:
    /// Edits body, numbered index in the header, named name (UTF-8; empty
    /// for none); its values as style shows them for input.
    objectPropertiesDialog(wxWindow* parent, const systeme& body, int index,
                           const std::string& name = std::string(),
                           units::Style style = units::Style::Scientific);
    /// True once OK has given the edited body.
    bool Applied() const { return applied; }
    /// The edited body, with its colour (valid when Applied).
    const systeme& GetBody() const { return edited; }
    /// The name typed, UTF-8, as typed (the session cleans it); valid when
    /// Applied.
    const std::string& GetBodyName() const { return editedName; }

private:
    void Accept(const systeme& body) override;

    wxColourPickerCtrl* picker = nullptr; // the body's colour; a child
    wxTextCtrl* nameField = nullptr;      // the body's name; a child
    bool applied = false;
    systeme edited;
    std::string editedName;
};

#endif // PELASTRUM_OBJECTPROPERTIESDIALOG_H
