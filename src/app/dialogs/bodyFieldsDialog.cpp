#include "bodyFieldsDialog.h"

#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <cmath>

wxBEGIN_EVENT_TABLE(bodyFieldsDialog, wxDialog)
    EVT_BUTTON(wxID_ANY, bodyFieldsDialog::OnButton)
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

wxTextCtrl* NewField(wxWindow* parent)
{
    return new wxTextCtrl(parent, kFieldId, "", wxDefaultPosition,
                          wxSize(bodyFieldsDialog::kFieldWidth, -1), 0);
}

// What each field measures, and its name in a refusal.
constexpr units::Dimension kDimensions[] = {units::Dimension::Mass,   units::Dimension::Length,
                                            units::Dimension::Length, units::Dimension::Length,
                                            units::Dimension::Speed,  units::Dimension::Speed};
const char* const kFieldNames[] = {"Mass M (kg)",    "Radius R (m)",    "Position x (m)",
                                   "Position y (m)", "Vitesse x (m/s)", "Vitesse y (m/s)"};

// A field counts as converted when the whole text is a number, bare or with
// a unit of its dimension, whose value is still finite once narrowed to
// single precision: a NaN or infinite body would spread NaN to every body it
// pulls. *why is set when a unit was refused.
bool ReadFinite(const wxTextCtrl* field, units::Dimension dimension, double& value, wxString* why)
{
    const units::Reading r = units::Parse(field->GetValue(), dimension);
    if (!r.value)
    {
        if (r.numberRead)
            *why = r.why;
        return false;
    }
    value = *r.value;
    return std::isfinite(static_cast<float>(value));
}
} // namespace

bodyFieldsDialog::bodyFieldsDialog(wxWindow* parent, const wxString& title, units::Style shown)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      shownUnits(shown)
{
}

int bodyFieldsDialog::WidthFor(const wxTextCtrl& field, int minWidth, int padding)
{
    const wxString value = field.GetValue();
    if (value.empty())
        return minWidth;
    const int needed = field.GetTextExtent(value).x + padding;
    return needed > minWidth ? needed : minWidth;
}

int bodyFieldsDialog::PaddingOf(const wxTextCtrl& field)
{
    // Asked of a field whose text is not scrolled: once its text has scrolled,
    // the toolkit counts the scroll off its padding.
    const int probe = 100; // px of text
    return field.GetSizeFromTextSize(probe).x - probe;
}

void bodyFieldsDialog::KeepFitted(wxTextCtrl* field, int minWidth)
{
    const int padding = PaddingOf(*field);
    field->SetMinSize(wxSize(WidthFor(*field, minWidth, padding), -1));
    field->Bind(wxEVT_TEXT, [this, field, minWidth, padding](wxCommandEvent& event) {
        event.Skip();
        const int width = WidthFor(*field, minWidth, padding);
        if (width == field->GetMinSize().x && width == field->GetSize().x)
            return;
        field->SetMinSize(wxSize(width, -1));
        field->SetSize(wxSize(width, -1));
        // Before the dialog is laid out there is nothing to re-fit yet.
        if (GetSizer())
        {
            GetSizer()->SetSizeHints(this);
            GetSizer()->Fit(this);
        }
    });
}

void bodyFieldsDialog::BuildFields(const wxString& header)
{
    wxBoxSizer* sizerTop = new wxBoxSizer(wxHORIZONTAL);
    column = new wxBoxSizer(wxVERTICAL);
    sizerTop->Add(column, 0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(sizerTop);
    AddItem(column, Label(this, header));

    // Three rows of "label field unit ; label field unit".
    struct Row
    {
        const char* label1;
        Field field1;
        const char* unit1;
        const char* label2;
        Field field2;
        const char* unit2;
    };
    const Row rows[] = {
        {"Mass M = ", kMass, "kg ; ", "Radius R = ", kRadius, "m"},
        {"Position x = ", kX, "m ; ", "Position y = ", kY, "m"},
        {"Vitesse x = ", kVx, "m/s ; ", "Vitesse y = ", kVy, "m/s"},
    };
    for (const Row& row : rows)
    {
        wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
        column->Add(line, 0, wxALIGN_CENTER | wxALL, 5);
        AddItem(line, Label(this, wxGetTranslation(row.label1)));
        fields[row.field1] = NewField(this);
        KeepFitted(fields[row.field1], kFieldWidth);
        AddItem(line, fields[row.field1]);
        AddItem(line, Label(this, wxGetTranslation(row.unit1)));
        AddItem(line, Label(this, wxGetTranslation(row.label2)));
        fields[row.field2] = NewField(this);
        KeepFitted(fields[row.field2], kFieldWidth);
        AddItem(line, fields[row.field2]);
        AddItem(line, Label(this, wxGetTranslation(row.unit2)));
    }
}

void bodyFieldsDialog::AddRow(wxSizer* row)
{
    column->Add(row, 0, wxALIGN_CENTER | wxALL, 5);
}

void bodyFieldsDialog::BuildButtons(const wxString& actionLabel)
{
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 20, wxALIGN_CENTER | wxALL, 5);
    m_btnAction = new wxButton(this, wxID_ANY, actionLabel);
    AddItem(buttons, m_btnAction);

    GetSizer()->SetSizeHints(this);
    GetSizer()->Fit(this);

    m_btnAction->SetFocus();
    m_btnAction->SetDefault();
}

void bodyFieldsDialog::ShowBody(const systeme& b, bool withMassAndRadius)
{
    const float values[kFieldCount] = {b.GetMass(), b.GetRadius(), b.GetX(),
                                       b.GetY(),    b.GetVx(),     b.GetVy()};
    for (int k = withMassAndRadius ? 0 : kX; k < kFieldCount; ++k)
        fields[k]->SetValue(
            units::FormatForInput(static_cast<double>(values[k]), kDimensions[k], shownUnits));
}

void bodyFieldsDialog::OnButton(wxCommandEvent& event)
{
    // Cancel, and the cancel request sent when the dialog closes, get the
    // toolkit's default handling, which ends the modal loop.
    if (event.GetEventObject() != m_btnAction)
    {
        event.Skip();
        return;
    }

    double value[kFieldCount] = {};
    // Every field is converted, even after one has failed.
    bool ok = true;
    wxString refused; // the fields whose unit did not fit, a line each
    for (int k = 0; k < kFieldCount; ++k)
    {
        wxString why;
        ok = ReadFinite(fields[k], kDimensions[k], value[k], &why) && ok;
        if (!why.empty())
            refused += "\n" + wxGetTranslation(kFieldNames[k]) + ": " + why;
    }
    // A mass too small for single precision would become 0, a massless body
    // that moves as a test particle: refused rather than changed in kind.
    if (ok && value[kMass] != 0.0 && static_cast<float>(value[kMass]) == 0.0f)
        ok = false;
    if (!ok)
    {
        wxMessageBox(refused.empty() ? _("Bad parameters") : _("Bad parameters") + "\n" + refused,
                     wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
        return;
    }

    auto f = [&value](Field k) { return static_cast<float>(value[k]); };
    Accept(systeme(f(kX), f(kY), f(kVx), f(kVy), f(kMass), f(kRadius)));
    Close();
}
