#include "objectPropertiesDialog.h"

#include <wx/stattext.h>

#include <vector>

#include "Pelastrum.h"

namespace
{
// The universe has no setter for one body: its table is rebuilt in order
// with body at index. The time is kept.
void PutBody(univers& u, int index, const systeme& body)
{
    std::vector<systeme> bodies;
    const int n = u.GetSystemNumber();
    bodies.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        bodies.push_back(i == index ? body : u.GetSystem(i));
    const float time = u.GetAbsoluteTime();
    u.Clear();
    for (const systeme& b : bodies)
        u.AddSystem(b);
    u.SetAbsoluteTime(time);
}
} // namespace

objectPropertiesDialog::objectPropertiesDialog(wxWindow* parent, univers* universe, int index)
    : bodyFieldsDialog(parent, _("Object Properties")), univ(universe), bodyIndex(index)
{
    const systeme b = univ->GetSystem(bodyIndex);
    BuildFields(wxString::Format(_("Object : %d"), bodyIndex));

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, _("Colour")), 0, wxALIGN_CENTER | wxALL, 5);
    picker =
        new wxColourPickerCtrl(this, wxID_ANY, wxColour(b.GetRed(), b.GetGreen(), b.GetBlue()));
    row->Add(picker, 0, wxALIGN_CENTER | wxALL, 5);
    AddRow(row);

    BuildButtons(_("&OK"));
    ShowBody(b);
}

void objectPropertiesDialog::Accept(const systeme& body)
{
    if (bodyIndex < 0 || bodyIndex >= univ->GetSystemNumber())
        return; // gone meanwhile: nothing to replace
    systeme coloured = body;
    const wxColour c = picker->GetColour();
    coloured.SetRGB(c.Red(), c.Green(), c.Blue());
    PutBody(*univ, bodyIndex, coloured);
    applied = true;
}

void MyFrame::OnPickProperties(wxCommandEvent& event)
{
    const int body = event.GetInt();
    if (body < 0 || body >= m_universe->GetSystemNumber())
        return;
    Edit("Object Properties", [&] {
        bool applied = false;
        {
            const NamingBodies naming(this);
            objectPropertiesDialog dialog(this, m_universe.get(), body);
            dialog.ShowModal();
            applied = dialog.Applied();
        }
        if (applied)
            ClearTrails(); // the origin stays, as after Add
        return applied;
    });
}
