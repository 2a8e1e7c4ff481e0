#include "listObjectDialog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "listObjectEntry.h"
#include "objectListCanvas.h"

wxBEGIN_EVENT_TABLE(listObjectDialog, wxDialog)
    EVT_BUTTON(wxID_ANY, listObjectDialog::OnButton)
wxEND_EVENT_TABLE()

namespace
{
const int kTextId = 5999;

wxStaticText* Text(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, kTextId, text, wxDefaultPosition, wxDefaultSize, 0);
}

// One entry as controls: the coloured blank label and the title on one line,
// the three parameter lines below.
void AddEntry(wxWindow* parent, wxSizer* entries, const systeme& body, int i, units::Style style)
{
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* tmp = Text(parent, SwatchText());
    tmp->SetBackgroundColour(wxColour(body.GetRed(), body.GetGreen(), body.GetBlue(), 255));
    sizer->Add(tmp, 0, wxALL, 1);
    sizer->Add(Text(parent, EntryTitle(i)), 0, wxALIGN_CENTER | wxALL, 1);
    entries->Add(sizer, 0, wxALL, 1);
    entries->Add(Text(parent, EntryParameters(body, style)), 0, wxALIGN_CENTER | wxALL, 1);
}

// Height left for the entries once the header, the button row and the window
// frame are on the display that shows parent.
int RoomForEntries(wxWindow* parent, wxSizer* header, wxWindow* button)
{
    const int index = wxDisplay::GetFromWindow(parent);
    const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    const int frameAllowance = 80; // title bar and borders added by the window manager
    const int others = header->GetMinSize().y + button->GetBestSize().y + 2 * 5 + 2 * 5;
    return std::max(100, screen.height - frameAllowance - others);
}
} // namespace

listObjectDialog::listObjectDialog(wxWindow* parent, const univers* universe, units::Style style)
    : wxDialog(parent, wxID_ANY, "List object(s)", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE)
{
    const wxString msg = wxString::Format(
        _("In the current Universe\nThere are %d Object(s) : \n\n"), universe->GetSystemNumber());
    wxBoxSizer* sizerTop = new wxBoxSizer(wxVERTICAL);
    sizerTop->Add(Text(this, msg), 0, wxALIGN_CENTER | wxALL, 5);

    wxButton* btnOk = new wxButton(this, wxID_CANCEL, "&OK");
    const int room = RoomForEntries(parent != nullptr ? parent : this, sizerTop, btnOk);

    // The entries go into a scrolled area that is exactly their size while
    // they fit on the display. Past that, a list that draws only its visible
    // entries takes over: one control per text would take seconds to build
    // for a thousand bodies.
    wxScrolledWindow* area =
        new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    wxBoxSizer* entries = new wxBoxSizer(wxVERTICAL);
    area->SetSizer(entries);
    const int count = universe->GetSystemNumber();
    bool fits = true;
    for (int i = 0; i < count && fits; ++i)
    {
        AddEntry(area, entries, universe->GetSystem(i), i, style);
        fits = entries->GetMinSize().y <= room;
    }
    if (fits)
    {
        area->SetMinSize(entries->GetMinSize());
        sizerTop->Add(area, 0, wxEXPAND, 0);
    }
    else
    {
        area->Destroy();
        std::vector<systeme> bodies;
        bodies.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            bodies.push_back(universe->GetSystem(i));
        sizerTop->Add(new objectListCanvas(this, bodies, room, style), 0, wxEXPAND, 0);
    }

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    sizerTop->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    buttons->Add(btnOk, 20, wxALIGN_CENTER | wxALL, 5);

    SetSizer(sizerTop);
    sizerTop->SetSizeHints(this);
    sizerTop->Fit(this);

    btnOk->SetFocus();
    btnOk->SetDefault();
}

void listObjectDialog::OnButton(wxCommandEvent& event)
{
    event.Skip();
}
