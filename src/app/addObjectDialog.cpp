#include "addObjectDialog.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cmath>

#include "Pelastrum.h"

wxBEGIN_EVENT_TABLE(addObjectDialog, wxDialog)
    EVT_BUTTON(wxID_ANY, addObjectDialog::OnButton)
wxEND_EVENT_TABLE()

namespace
{
const int kLabelId = 5999; // every label shares this identifier
const int kFieldId = 6000; // every field shares this one; nothing looks them up

void AddItem(wxSizer* sizer, wxWindow* item)
{
    sizer->Add(item, 0, wxALIGN_CENTER | wxALL, 5);
}

wxStaticText* Label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, kLabelId, text, wxDefaultPosition, wxDefaultSize, 0);
}

wxTextCtrl* Field(wxWindow* parent)
{
    return new wxTextCtrl(parent, kFieldId, "", wxDefaultPosition, wxSize(80, -1), 0);
}

// A field counts as converted when the whole text is a number whose value is
// still finite once narrowed to single precision: a NaN or infinite body
// would spread NaN to every body it pulls.
bool ReadFinite(const wxTextCtrl* field, double& value)
{
    return field->GetValue().ToDouble(&value) && std::isfinite(static_cast<float>(value));
}
} // namespace

addObjectDialog::addObjectDialog(wxWindow* parent, univers* universe)
    : wxDialog(parent, wxID_ANY, "Add Object Dialog", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      univ(universe)
{
    const wxString msg = wxString::Format(_("Create Object : %d"), univ->GetSystemNumber() + 1);

    wxBoxSizer* sizerTop = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* item0 = new wxBoxSizer(wxVERTICAL);
    sizerTop->Add(item0, 0, wxALIGN_CENTER | wxALL, 5);
    AddItem(item0, Label(this, msg));

    // Three rows of "label field unit ; label field unit".
    struct Row
    {
        const char* label1;
        wxTextCtrl** field1;
        const char* unit1;
        const char* label2;
        wxTextCtrl** field2;
        const char* unit2;
    };
    const Row rows[] = {
        {"Mass M = ", &item4, "kg ; ", "Radius R = ", &item7, "m"},
        {"Position x = ", &item11, "m ; ", "Position y = ", &item14, "m"},
        {"Vitesse x = ", &item18, "m/s ; ", "Vitesse y = ", &item21, "m/s"},
    };
    for (const Row& row : rows)
    {
        wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
        item0->Add(line, 0, wxALIGN_CENTER | wxALL, 5);
        AddItem(line, Label(this, wxGetTranslation(row.label1)));
        *row.field1 = Field(this);
        AddItem(line, *row.field1);
        AddItem(line, Label(this, wxGetTranslation(row.unit1)));
        AddItem(line, Label(this, wxGetTranslation(row.label2)));
        *row.field2 = Field(this);
        AddItem(line, *row.field2);
        AddItem(line, Label(this, wxGetTranslation(row.unit2)));
    }

    wxBoxSizer* itembtn = new wxBoxSizer(wxHORIZONTAL);
    item0->Add(itembtn, 0, wxALIGN_CENTER | wxALL, 5);
    itembtn->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 20, wxALIGN_CENTER | wxALL, 5);
    m_btnCreate = new wxButton(this, wxID_ANY, "Create &Object");
    AddItem(itembtn, m_btnCreate);

    SetSizer(sizerTop);
    sizerTop->SetSizeHints(this);
    sizerTop->Fit(this);

    m_btnCreate->SetFocus();
    m_btnCreate->SetDefault();
}

void addObjectDialog::OnButton(wxCommandEvent& event)
{
    // Cancel, and the cancel request sent when the dialog closes, get the
    // toolkit's default handling, which ends the modal loop.
    if (event.GetEventObject() != m_btnCreate)
    {
        event.Skip();
        return;
    }

    double m = 0, r = 0, x = 0, y = 0, vx = 0, vy = 0;
    // Every field is converted, even after one has failed.
    const bool okm = ReadFinite(item4, m);
    const bool okr = ReadFinite(item7, r);
    const bool okx = ReadFinite(item11, x);
    const bool oky = ReadFinite(item14, y);
    const bool okvx = ReadFinite(item18, vx);
    const bool okvy = ReadFinite(item21, vy);
    if (!(okm && okr && okx && oky && okvx && okvy))
    {
        wxMessageBox(_("Bad parameters"), wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
        return;
    }

    const systeme sat(static_cast<float>(x), static_cast<float>(y), static_cast<float>(vx),
                      static_cast<float>(vy), static_cast<float>(m), static_cast<float>(r));
    univ->AddSystem(sat);
    Close();
}

void MyFrame::OnAddObject(wxCommandEvent& /*event*/)
{
    {
        addObjectDialog dialog(this, punivers.get());
        dialog.ShowModal();
    }
    view2D->ClearCache();
    RepaintView();
}
