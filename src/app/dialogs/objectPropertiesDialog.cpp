#include "objectPropertiesDialog.h"

#include <wx/stattext.h>

#include "systemeTab.h"

namespace
{
// Width of the name field when the name is short or empty, px.
constexpr int kNameFieldWidth = 160;
} // namespace

objectPropertiesDialog::objectPropertiesDialog(wxWindow* parent, const systeme& body, int index,
                                               const std::string& name, units::Style shown)
    : bodyFieldsDialog(parent, _("Object Properties"), shown)
{
    const systeme& b = body;
    BuildFields(wxString::Format(_("Object : %d"), index));

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, _("Colour")), 0, wxALIGN_CENTER | wxALL, 5);
    picker =
        new wxColourPickerCtrl(this, wxID_ANY, wxColour(b.GetRed(), b.GetGreen(), b.GetBlue()));
    row->Add(picker, 0, wxALIGN_CENTER | wxALL, 5);
    row->Add(new wxStaticText(this, wxID_ANY, _("Name")), 0, wxALIGN_CENTER | wxALL, 5);
    nameField = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(name), wxDefaultPosition,
                               wxSize(kNameFieldWidth, -1));
    nameField->SetMaxLength(kMaxBodyNameBytes);
    KeepFitted(nameField, kNameFieldWidth);
    row->Add(nameField, 0, wxALIGN_CENTER | wxALL, 5);
    AddRow(row);

    BuildButtons(_("&OK"));
    ShowBody(b);
}

void objectPropertiesDialog::Accept(const systeme& body)
{
    edited = body;
    const wxColour c = picker->GetColour();
    edited.SetRGB(c.Red(), c.Green(), c.Blue());
    editedName = nameField->GetValue().utf8_string();
    applied = true;
}
