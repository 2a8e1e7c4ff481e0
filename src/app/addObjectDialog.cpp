#include "addObjectDialog.h"

#include "Pelastrum.h"

addObjectDialog::addObjectDialog(wxWindow* parent, univers* universe)
    : bodyFieldsDialog(parent, "Add Object Dialog"), univ(universe)
{
    BuildFields(wxString::Format(_("Create Object : %d"), univ->GetSystemNumber() + 1));
    BuildButtons("Create &Object");
}

void addObjectDialog::Accept(const systeme& body)
{
    univ->AddSystem(body);
}

void MyFrame::OnAddObject(wxCommandEvent& /*event*/)
{
    {
        const NamingBodies naming(this);
        addObjectDialog dialog(this, m_universe.get());
        dialog.ShowModal();
    }
    ClearTrails(); // the origin stays: the new body is the last one
}
