#include "addObjectDialog.h"

addObjectDialog::addObjectDialog(wxWindow* parent, int count, units::Style shown)
    : bodyFieldsDialog(parent, "Add Object Dialog", shown)
{
    BuildFields(wxString::Format(_("Create Object : %d"), count + 1));
    BuildButtons("Create &Object");
}

void addObjectDialog::Accept(const systeme& body)
{
    created = true;
    added = body;
}
