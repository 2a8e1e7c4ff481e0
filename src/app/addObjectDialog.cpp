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
    created = true;
    added = body;
}

bool MyFrame::RunAddDialog(const systeme* prefill)
{
    const NamingBodies naming(this);
    addObjectDialog dialog(this, m_universe.get());
    if (prefill)
        dialog.Prefill(*prefill, addedBefore);
    dialog.ShowModal();
    if (!dialog.Created())
        return false;
    addedBefore = true;
    lastAddMass = dialog.CreatedBody().GetMass();
    lastAddRadius = dialog.CreatedBody().GetRadius();
    view2D->SetLaunchMass(lastAddMass);
    return true;
}

void MyFrame::OnAddObject(wxCommandEvent& /*event*/)
{
    Edit("Add Object", [this] {
        const bool added = RunAddDialog(nullptr);
        ClearTrails(); // the origin stays: the new body is the last one
        return added;
    });
}

void MyFrame::OnDragLaunch(wxCommandEvent& /*event*/)
{
    const LaunchDrag::Launch& l = view2D->GetLaunch();
    const systeme prefill(l.x, l.y, l.vx, l.vy, lastAddMass, lastAddRadius);
    Edit("Add Object", [&] {
        // Unlike Add, a cancelled launch keeps the trails.
        const bool added = RunAddDialog(&prefill);
        if (added)
            ClearTrails(); // as after Add
        return added;
    });
}
