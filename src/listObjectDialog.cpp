#include "listObjectDialog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "Pelastrum.h"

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
} // namespace

listObjectDialog::listObjectDialog(wxWindow* parent, univers* universe)
    : wxDialog(parent, wxID_ANY, "List object(s)", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      univ(universe)
{
    const wxString msg = wxString::Format(_("In the current Universe\nThere are %d Object(s) : \n\n"),
                                          univ->GetSystemNumber());
    wxBoxSizer* sizerTop = new wxBoxSizer(wxVERTICAL);
    sizerTop->Add(Text(this, msg), 0, wxALIGN_CENTER | wxALL, 5);

    // The entries live in a scrolled area that is exactly as tall as they
    // are when the dialog fits on the display, and shorter (with a scroll
    // bar) when a large universe would make it taller than the display.
    wxScrolledWindow* area = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                  wxVSCROLL);
    wxBoxSizer* entries = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < univ->GetSystemNumber(); ++i)
    {
        const systeme body = univ->GetSystem(i);
        wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);

        wxString description = _("       "); // blank label: the colour swatch
        wxStaticText* tmp = Text(area, description);
        tmp->SetBackgroundColour(wxColour(body.GetRed(), body.GetGreen(), body.GetBlue(), 255));
        sizer->Add(tmp, 0, wxALL, 1);

        description = wxString::Format(_("   Object %d :"), i);
        sizer->Add(Text(area, description), 0, wxALIGN_CENTER | wxALL, 1);
        entries->Add(sizer, 0, wxALL, 1);

        description = wxString::Format(
            _("Mass = %e kg; Radius = %e m\nPosition X = %e m; Y = %e m\nSpeed VX = %e m/s; "
              "VY = %e m/s\n"),
            double(body.GetMass()), double(body.GetRadius()), double(body.GetX()),
            double(body.GetY()), double(body.GetVx()), double(body.GetVy()));
        entries->Add(Text(area, description), 0, wxALIGN_CENTER | wxALL, 1);
    }
    area->SetSizer(entries);
    sizerTop->Add(area, 0, wxEXPAND, 0);

    wxBoxSizer* itembtn = new wxBoxSizer(wxHORIZONTAL);
    sizerTop->Add(itembtn, 0, wxALIGN_CENTER | wxALL, 5);
    wxButton* btnOk = new wxButton(this, wxID_CANCEL, "&OK");
    itembtn->Add(btnOk, 20, wxALIGN_CENTER | wxALL, 5);

    // Cap the list's height so that header, list and button fit the display.
    const wxSize content = entries->GetMinSize();
    const int displayIndex = wxDisplay::GetFromWindow(parent != nullptr ? parent : this);
    const wxRect screen =
        wxDisplay(displayIndex == wxNOT_FOUND ? 0u : unsigned(displayIndex)).GetClientArea();
    const int frameAllowance = 80; // title bar and borders added by the window manager
    const int others = sizerTop->GetMinSize().y - area->GetMinSize().y;
    const int room = std::max(100, screen.height - frameAllowance - others);
    if (content.y > room)
    {
        area->SetScrollRate(0, 10);
        const int scrollbar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, area);
        area->SetMinSize(wxSize(content.x + std::max(scrollbar, 0), room));
    }
    else
    {
        area->SetMinSize(content);
    }

    SetSizer(sizerTop);
    sizerTop->SetSizeHints(this);
    sizerTop->Fit(this);

    btnOk->SetFocus();
    btnOk->SetDefault();
}

void listObjectDialog::SetUnivers(univers* universe)
{
    univ = universe;
}

void listObjectDialog::OnButton(wxCommandEvent& event)
{
    event.Skip();
}

void MyFrame::OnList(wxCommandEvent& /*event*/)
{
    const bool wasRunning = m_running;
    StopClock();
    {
        listObjectDialog dialog(this, punivers.get());
        dialog.SetUnivers(punivers.get());
        dialog.ShowModal();
    }
    if (wasRunning)
    {
        m_timer->Start(-1, wxTIMER_CONTINUOUS);
        m_running = true;
    }
}
