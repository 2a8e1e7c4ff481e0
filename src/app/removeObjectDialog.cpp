#include "removeObjectDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Pelastrum.h"

wxBEGIN_EVENT_TABLE(removeObjectDialog, wxDialog)
    EVT_CHECKBOX(wxID_ANY, removeObjectDialog::OnCheckClick)
wxEND_EVENT_TABLE()

removeObjectDialog::removeObjectDialog(wxWindow* parent, univers* universe)
    : wxDialog(parent, wxID_ANY, "Remove Object Dialog", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      univ(universe)
{
    const wxString msg =
        wxString::Format(_("You can remove %d Object(s) :\n( Click on checkbox or cancel)\n"),
                         univ->GetSystemNumber());

    wxBoxSizer* sizerTop = new wxBoxSizer(wxVERTICAL);
    sizerTop->Add(new wxStaticText(this, 5999, msg, wxDefaultPosition, wxDefaultSize, 0), 0,
                  wxALIGN_CENTER | wxALL, 5);

    for (int i = 0; i < univ->GetSystemNumber() && i <= kMaxBoxIndex; ++i)
    {
        const wxString description = wxString::Format(_("Object %d"), i);
        boxes[i] = new wxCheckBox(this, wxID_ANY, description, wxDefaultPosition, wxDefaultSize, 0);
        sizerTop->Add(boxes[i], 0, wxALL, 5);
    }

    wxButton* btnCancel = new wxButton(this, wxID_CANCEL, "&Cancel");
    sizerTop->Add(btnCancel, 20, wxALIGN_CENTER | wxALL, 5);

    SetSizer(sizerTop);
    sizerTop->SetSizeHints(this);
    sizerTop->Fit(this);

    btnCancel->SetFocus();
    btnCancel->SetDefault();
}

wxCheckBox* removeObjectDialog::Box(int index) const
{
    return index >= 0 && index <= kMaxBoxIndex ? boxes[index] : nullptr;
}

void removeObjectDialog::OnCheckClick(wxCommandEvent& event)
{
    // Ticks may have run while the dialog was open, so the table is read
    // again on every pass; boxes exist only for indices that were there at
    // construction (a null box is passed over).
    for (int i = 0; i < univ->GetSystemNumber(); ++i)
    {
        wxCheckBox* box = Box(i);
        if (box != nullptr && box->GetValue())
            univ->RemoveSystem(i);
    }
    Close();
    event.Skip();
}

void MyFrame::OnRemoveObject(wxCommandEvent& /*event*/)
{
    Edit("Remove Object", [this] {
        const int before = m_universe->GetSystemNumber();
        {
            const NamingBodies naming(this);
            removeObjectDialog dialog(this, m_universe.get());
            dialog.ShowModal();
        }
        ResetView();
        return m_universe->GetSystemNumber() != before;
    });
}
