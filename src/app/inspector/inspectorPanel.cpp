/*
 * Keeps a sortable, searchable table of the session's bodies in step with the session, beside
 * sliders and readouts for one selected body. Session notices arrive in OnSessionChanged, which
 * either works the rows out anew or rereads the ones on screen. Typed cells and released sliders
 * meet in EditCell, which hands a change to the session or shows why there is none. The selection
 * is held as a body index, not a row, so it survives sorting and searching. SelectBody also fixes
 * the base values that the slider handlers multiply.
 */
#include "inspectorPanel.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/time.h>

#include <algorithm>
#include <cmath>

#include "bodyReadout.h"
#include "view2DWindow.h"

namespace
{
// The header's mark of the sort column and its way.
const char* const kUp = " \xE2\x96\xB2";   // U+25B2
const char* const kDown = " \xE2\x96\xBC"; // U+25BC

// Column widths, px: the number narrow, the name wider, the numbers wide
// enough for "-1.234567e+12".
int WidthOf(InspectorColumn c)
{
    switch (c)
    {
    case InspectorColumn::Number:
        return 56;
    case InspectorColumn::Name:
        return 110;
    case InspectorColumn::Colour:
        return 64;
    default:
        return 104;
    }
}

// The slider position pos as a factor of the value at its middle: a decade
// either way, evenly on a log scale.
double FactorAt(int pos)
{
    // With 200 steps half is 100: position 100 gives exactly 1, 150 gives 10^0.5 or about 3.16,
    // and the ends give 0.1 and 10.
    const double half = InspectorPanel::kSliderSteps / 2.0;
    return std::pow(10.0, InspectorPanel::kSliderDecades * (pos - half) / half);
}
} // namespace

InspectorPanel::InspectorPanel(wxWindow* parent, Session& watched, view2DWindow& shown)
    : wxPanel(parent, wxID_ANY), session(watched), view(shown)
{
    // The text is captured by copy, because the reference handed in need not outlive the control's
    // call while the deferred edit runs later.
    model =
        new InspectorModel(session, rows, [this](int body, InspectorColumn c, const wxString& t) {
            // The control is still inside its edit: the change comes after it.
            CallAfter([this, body, c, t] { EditCell(body, c, t); });
        });
    searchBox = new wxSearchCtrl(this, wxID_ANY);
    searchBox->SetDescriptiveText(_("Number or name"));
    table = new wxDataViewCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxDV_SINGLE | wxDV_ROW_LINES | wxDV_VERT_RULES);
    // The table scrolls: its columns never widen the panel, and it takes
    // whatever height the rest leaves.
    table->SetMinSize(wxSize(100, 120));
    // The control takes its own reference to the model here, beside the one the panel's pointer
    // holds.
    table->AssociateModel(model.get());
    // Columns are appended in the order of InspectorColumn, so a column's position equals its enum
    // value. ShowHeaders and OnHeaderClick convert between the two with a plain cast and rely on
    // this.
    for (int c = 0; c < kInspectorColumns; ++c)
    {
        const auto column = static_cast<InspectorColumn>(c);
        // The columns are not flagged sortable: the control never orders the rows itself, and a
        // header click goes through SortBy instead.
        table->AppendTextColumn(wxGetTranslation(InspectorHeader(column)), static_cast<unsigned>(c),
                                IsEditable(column) ? wxDATAVIEW_CELL_EDITABLE
                                                   : wxDATAVIEW_CELL_INERT,
                                WidthOf(column), wxALIGN_NOT, wxDATAVIEW_COL_RESIZABLE);
    }
    refusal = new wxStaticText(this, wxID_ANY, wxString());
    refusal->SetForegroundColour(wxColour(180, 0, 0));
    date = new wxStaticText(this, wxID_ANY, wxString());
    title = new wxStaticText(this, wxID_ANY, _("No object selected"));
    massSlider = new wxSlider(this, wxID_ANY, kSliderSteps / 2, 0, kSliderSteps);
    radiusSlider = new wxSlider(this, wxID_ANY, kSliderSteps / 2, 0, kSliderSteps);
    massText = new wxStaticText(this, wxID_ANY, wxString());
    radiusText = new wxStaticText(this, wxID_ANY, wxString());
    orbit = new wxStaticText(this, wxID_ANY, wxString());
    pull = new wxStaticText(this, wxID_ANY, wxString());
    // Room for the longest value and for the orbit's lines, so that the
    // layout does not change as they do.
    const wxSize valueSize = GetTextExtent("-0.0000e+00 kg");
    massText->SetMinSize(valueSize);
    radiusText->SetMinSize(valueSize);
    // OrbitFiguresText gives up to six lines and GravityPullText two; a line added to either needs
    // more height here.
    orbit->SetMinSize(wxSize(-1, 6 * GetCharHeight() + 4));
    pull->SetMinSize(wxSize(-1, 2 * GetCharHeight() + 2));

    wxFlexGridSizer* sliders = new wxFlexGridSizer(3, 4, 6);
    sliders->AddGrowableCol(1);
    sliders->Add(new wxStaticText(this, wxID_ANY, _("Mass")), 0, wxALIGN_CENTER_VERTICAL);
    sliders->Add(massSlider, 1, wxEXPAND);
    sliders->Add(massText, 0, wxALIGN_CENTER_VERTICAL);
    sliders->Add(new wxStaticText(this, wxID_ANY, _("Radius")), 0, wxALIGN_CENTER_VERTICAL);
    sliders->Add(radiusSlider, 1, wxEXPAND);
    sliders->Add(radiusText, 0, wxALIGN_CENTER_VERTICAL);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(date, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    column->Add(searchBox, 0, wxEXPAND | wxALL, 4);
    column->Add(table, 1, wxEXPAND | wxLEFT | wxRIGHT, 4);
    column->Add(refusal, 0, wxEXPAND | wxALL, 4);
    column->Add(title, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    column->Add(sliders, 0, wxEXPAND | wxALL, 4);
    column->Add(orbit, 0, wxEXPAND | wxALL, 4);
    column->Add(pull, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    SetSizer(column);

    searchBox->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Search(searchBox->GetValue()); });
    table->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &InspectorPanel::OnSelectionChanged, this);
    table->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &InspectorPanel::OnActivated, this);
    table->Bind(wxEVT_DATAVIEW_COLUMN_HEADER_CLICK, &InspectorPanel::OnHeaderClick, this);
    // Tracking events only rewrite the text beside the slider; the edit waits for the final change
    // event, so a drag does not fill the undo history.
    for (wxSlider* s : {massSlider, radiusSlider})
    {
        s->Bind(wxEVT_SCROLL_THUMBTRACK, &InspectorPanel::OnSlider, this);
        s->Bind(wxEVT_SCROLL_CHANGED, &InspectorPanel::OnSliderDone, this);
    }
    // Subscribed only once every control exists, since the handler writes to them. The headers and
    // rows are then filled by hand for the first time.
    sessionKey = session.Subscribe([this](const SessionChanged& c) { OnSessionChanged(c); });
    ShowHeaders();
    Rebuild();
}

wxString InspectorPanel::GetDateText() const
{
    return date->IsShown() ? date->GetLabel() : wxString();
}

void InspectorPanel::ShowDate()
{
    // Shown only for a universe with a calendar; otherwise it takes no room.
    const std::optional<units::Epoch>& epoch = session.GetEpoch();
    const double time = static_cast<double>(session.GetUniverse().GetAbsoluteTime());
    const wxString text =
        epoch ? units::FormatDate(*epoch, time, session.GetUnits()) + "  (" + _("t = ") +
                    units::Format(time, units::Dimension::Time, session.GetUnits()) + ")"
              : wxString();
    if (date->GetLabel() != text)
        date->SetLabel(text);
    // A sizer gives a hidden window no room, but only at the next layout. Laying out just when the
    // visibility flips spares that work on each tick of the clock.
    if (date->IsShown() != !text.empty())
    {
        date->Show(!text.empty());
        Layout();
    }
}

InspectorPanel::~InspectorPanel()
{
    // The view may be gone already (the main window's children go in
    // order): whoever closes the panel takes the ring away.
    StopListening();
}

// The subscription's callback holds this panel's address, so it has to be gone before the panel
// is. The destructor calls this too, for a panel destroyed without being closed through here.
void InspectorPanel::StopListening()
{
    session.Unsubscribe(sessionKey);
    sessionKey = 0;
}

// Works out filter and order anew, then has the control read everything again. The rows and the
// centre must both be in place before the model is reset, because the reset makes the control ask
// for cells through them.
void InspectorPanel::Rebuild()
{
    rows.Rebuild(session.GetUniverse(), session.GetOrigin());
    builtBodies = session.GetUniverse().GetSystemNumber();
    ViewOrigin::State centre;
    session.GetOrigin().Locate(session.GetUniverse(), centre);
    model->SetCentre(centre);
    model->Reset(static_cast<unsigned int>(rows.GetCount()));
    // The selection is an index, so one past the end means nothing now: body 7 in a universe
    // shrunk to 5 becomes -1.
    if (selected >= session.GetUniverse().GetSystemNumber())
        selected = -1;
    // No row is found when the search hides the body; it then stays selected, with its sliders and
    // figures, but without a highlighted row.
    const int row = rows.RowOfBody(selected);
    if (row >= 0)
        table->Select(model->GetItem(static_cast<unsigned int>(row)));
    ShowDate();
    ShowSelected();
}

// Rereads values without sorting again: a table sorted by speed keeps its row order while the
// speeds change, until the next Rebuild.
void InspectorPanel::RefreshValues()
{
    ViewOrigin::State centre;
    session.GetOrigin().Locate(session.GetUniverse(), centre);
    model->SetCentre(centre);
    // Only the rows on screen are read again.
    const wxDataViewItem top = table->GetTopItem();
    const int first = top.IsOk() ? static_cast<int>(model->GetRow(top)) : 0;
    // One row more than a page covers a row cut off at the bottom. With row 10 on top and 20 to a
    // page, rows 10 to 30 are read, or fewer where the table ends.
    const int count = std::max(1, table->GetCountPerPage()) + 1;
    const int last = std::min(static_cast<int>(rows.GetCount()), first + count);
    for (int row = first; row < last; ++row)
        model->RowChanged(static_cast<unsigned int>(row));
    ShowSelected();
}

void InspectorPanel::OnSessionChanged(const SessionChanged& change)
{
    // Bodies added, removed, replaced or merged: the rows are worked out anew.
    const bool edited =
        change.Has(SessionChanged::kUniverse) && !change.Has(SessionChanged::kStepped);
    // A universe change that comes with a step is ordinary motion and keeps the rows. The count is
    // compared as well, so that rows built for another number of bodies are never kept.
    if (edited || change.Has(SessionChanged::kMerged) ||
        session.GetUniverse().GetSystemNumber() != builtBodies)
    {
        Rebuild();
        return;
    }
    // With the clock stopped a single step skips this limit and shows at once.
    if (change.Has(SessionChanged::kStepped) && session.GetClock().IsRunning())
    {
        // At most kRefreshesPerSecond times a second while the clock runs.
        const wxLongLong now = wxGetLocalTimeMillis();
        // Four refreshes a second make 250 ms: after one at 1000 a notice at 1200 is dropped and
        // one at 1250 passes. Nothing is queued, as a later refresh reads the current values
        // anyway.
        if (now - lastRefresh < 1000 / kRefreshesPerSecond)
            return;
        lastRefresh = now;
    }
    if (change.Has(SessionChanged::kUnits))
        ShowHeaders();
    if (change.Any(SessionChanged::kUnits | SessionChanged::kStepped | SessionChanged::kUniverse))
        ShowDate();
    if (change.Any(SessionChanged::kStepped | SessionChanged::kOrigin | SessionChanged::kClock |
                   SessionChanged::kHistory | SessionChanged::kUnits))
        RefreshValues();
}

void InspectorPanel::ShowSelected()
{
    const univers& u = session.GetUniverse();
    // Told on every call, also with -1, so that the view's selection follows the panel's when it
    // is cleared.
    view.SetSelectedBody(selected);
    const bool any = selected >= 0 && selected < u.GetSystemNumber();
    // A slider multiplies its base, and zero times any factor stays zero, so it is disabled for a
    // zero mass or radius. Testing any first keeps GetSystem from being asked for an index out of
    // range.
    massSlider->Enable(any && u.GetSystem(selected).GetMass() != 0.0f);
    radiusSlider->Enable(any && u.GetSystem(selected).GetRadius() != 0.0f);
    if (!any)
    {
        title->SetLabel(_("No object selected"));
        massText->SetLabel(wxString());
        radiusText->SetLabel(wxString());
        orbit->SetLabel(wxString());
        pull->SetLabel(wxString());
        return;
    }
    const systeme b = u.GetSystem(selected);
    // Labels are set only where they change: each costs the toolkit a layout.
    const auto show = [](wxStaticText* label, const wxString& text) {
        if (label->GetLabel() != text)
            label->SetLabel(text);
    };
    show(title, BodyTitle(u, selected));
    // While a slider is held its text shows the value it would give.
    const units::Style style = session.GetUnits();
    if (!massSlider->HasCapture())
        show(massText, units::Format(b.GetMass(), units::Dimension::Mass, style, "%.4e"));
    if (!radiusSlider->HasCapture())
        show(radiusText, units::Format(b.GetRadius(), units::Dimension::Length, style, "%.4e"));
    show(orbit, OrbitFiguresText(u, selected, style));
    show(pull, GravityPullText(u, selected, style));
}

void InspectorPanel::SelectBody(int body)
{
    // The search is dropped only when it is what hides the body; otherwise the user's filter stays
    // as it is.
    if (body >= 0 && rows.RowOfBody(body) < 0 && !rows.GetSearch().empty())
    {
        // ChangeValue sends no text event, unlike SetValue, so Search is not entered from here.
        searchBox->ChangeValue(wxString());
        rows.SetSearch(wxString());
        Rebuild();
    }
    selected = body >= 0 && body < session.GetUniverse().GetSystemNumber() ? body : -1;
    const int row = rows.RowOfBody(selected);
    if (row >= 0)
    {
        const wxDataViewItem item = model->GetItem(static_cast<unsigned int>(row));
        table->Select(item);
        table->EnsureVisible(item);
    }
    else
        table->UnselectAll();
    const systeme b = session.GetUniverse().GetSystem(selected);
    // The bases stay fixed for the whole drag. Every position is a factor of them rather than of
    // the last value shown, so moving back and forth does not compound.
    massBase = b.GetMass();
    radiusBase = b.GetRadius();
    massSlider->SetValue(kSliderSteps / 2);
    radiusSlider->SetValue(kSliderSteps / 2);
    ShowSelected();
}

void InspectorPanel::EditCell(int body, InspectorColumn column, const wxString& text)
{
    // Merges renumber bodies: none may come between the row read and the edit.
    const SessionClock::IndexHold keep = session.GetClock().KeepIndices();
    // The leading :: picks the free function; without it the name would resolve to this member.
    const InspectorEdit edit = ::EditCell(session.GetUniverse(), body, column, text);
    // An accepted edit carries an empty refusal, which wipes the message of an earlier one.
    refusal->SetLabel(edit.refusal);
    if (edit.change)
        session.Apply(*edit.change);
    // Done after a refusal too: the sliders return to the middle and the texts to the body's real
    // values.
    if (body == selected)
        SelectBody(body); // the sliders start again from the new values
}

void InspectorPanel::OnSelectionChanged(wxDataViewEvent& /*event*/)
{
    const wxDataViewItem item = table->GetSelection();
    const int body = item.IsOk() ? rows.BodyAt(model->GetRow(item)) : -1;
    // SelectBody selects a row itself, so an event may come back for the body already selected.
    // Passing it on would reset the sliders for nothing.
    if (body != selected)
        SelectBody(body);
}

void InspectorPanel::OnActivated(wxDataViewEvent& event)
{
    const int body = event.GetItem().IsOk() ? rows.BodyAt(model->GetRow(event.GetItem())) : -1;
    if (body >= 0)
        session.SetOrigin(ViewOrigin(body, false)); // as a click on the body: trails stay
}

void InspectorPanel::OnHeaderClick(wxDataViewEvent& event)
{
    // A click outside the known columns is ignored, which keeps the cast within the enum.
    if (event.GetColumn() >= 0 && event.GetColumn() < kInspectorColumns)
        SortBy(static_cast<InspectorColumn>(event.GetColumn()));
}

void InspectorPanel::SortBy(InspectorColumn column)
{
    // A new column starts ascending and the same one flips: clicks on Mass give up, down, up, and
    // a click on Name then starts up again.
    const bool up = rows.GetSortColumn() != column || !rows.IsAscending();
    rows.SetSort(column, up);
    ShowHeaders();
    Rebuild();
}

void InspectorPanel::Search(const wxString& text)
{
    // While the user types, the box already holds the text and is left alone; only a call from
    // code has to write it.
    if (searchBox->GetValue() != text)
        searchBox->ChangeValue(text);
    rows.SetSearch(text);
    Rebuild();
}

// Each title is built afresh from its plain text, so the arrow vanishes from the column that was
// sorted before.
void InspectorPanel::ShowHeaders()
{
    for (int c = 0; c < kInspectorColumns; ++c)
    {
        const auto column = static_cast<InspectorColumn>(c);
        wxString label = InspectorHeaderText(column, session.GetUnits());
        // The arrows are stored as UTF-8 bytes and must be decoded as such, not by the current
        // locale.
        if (column == rows.GetSortColumn())
            label += wxString::FromUTF8(rows.IsAscending() ? kUp : kDown);
        table->GetColumn(static_cast<unsigned int>(c))->SetTitle(label);
    }
}

// Previews the value in the label only; the universe is untouched until OnSliderDone.
void InspectorPanel::OnSlider(wxScrollEvent& event)
{
    const double factor = FactorAt(event.GetPosition());
    const units::Style style = session.GetUnits();
    if (event.GetEventObject() == massSlider)
        massText->SetLabel(units::Format(massBase * factor, units::Dimension::Mass, style, "%.4e"));
    else
        radiusText->SetLabel(
            units::Format(radiusBase * factor, units::Dimension::Length, style, "%.4e"));
}

void InspectorPanel::OnSliderDone(wxScrollEvent& event)
{
    if (selected < 0)
        return;
    const bool mass = event.GetEventObject() == massSlider;
    // A base mass of 2e24 released at position 150 gives about 6.32455532e+24. Nine significant
    // digits, as printed below, are enough to carry any single precision value through text
    // unchanged.
    const double value = (mass ? massBase : radiusBase) * FactorAt(event.GetPosition());
    // One edit for the whole drag, as a cell typed in would make.
    EditCell(selected, mass ? InspectorColumn::Mass : InspectorColumn::Radius,
             wxString::Format("%.9g", value));
}
