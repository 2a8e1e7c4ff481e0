#include "keysAndMouse.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

#include "commandIds.h"
#include "gestureTable.h"
#include "menuTable.h"

namespace
{
// label without its mnemonic and accelerator: "&Undo\tCtrl+Z" -> "Undo".
wxString Plain(const char* label)
{
    return wxStripMenuCodes(wxGetTranslation(label), wxStrip_All);
}

// The accelerators of items, with the menus they are in, as lines.
void AddAccelerators(const std::vector<MenuItemSpec>& items, const wxString& path, wxString& out)
{
    for (const MenuItemSpec& it : items)
    {
        if (!it.submenu.empty())
        {
            AddAccelerators(it.submenu, path + ", " + Plain(it.label), out);
            continue;
        }
        std::unique_ptr<wxAcceleratorEntry> accel(
            wxAcceleratorEntry::Create(wxString::FromUTF8(it.label)));
        if (accel)
            out << accel->ToString() << '\t' << path << ", " << Plain(it.label) << '\n';
    }
}

const char kTitle[] = "Keys and Mouse";
} // namespace

wxString KeysAndMouseText()
{
    wxString out;
    out << _("Keys") << '\n';
    for (const MenuSpec& menu : MenuTable())
        AddAccelerators(menu.items, Plain(menu.title), out);
    for (const GestureSpec& g : ViewKeyTable())
        out << wxGetTranslation(g.gesture) << '\t' << wxGetTranslation(g.does) << '\n';
    out << '\n' << _("Mouse") << '\n';
    for (const GestureSpec& g : MouseTable())
        out << wxGetTranslation(g.gesture) << '\t' << wxGetTranslation(g.does) << '\n';
    return out;
}

void BindKeysAndMouse(wxFrame& frame)
{
    frame.Bind(
        wxEVT_MENU,
        [&frame](wxCommandEvent&) {
            // One window: a second call raises it.
            for (wxWindow* child : frame.GetChildren())
            {
                if (child->IsTopLevel() && child->GetName() == kTitle)
                {
                    child->Raise();
                    return;
                }
            }
            auto* window = new wxFrame(&frame, wxID_ANY, _(kTitle), wxDefaultPosition,
                                       wxSize(560, 520), wxDEFAULT_FRAME_STYLE, kTitle);
            auto* text =
                new wxTextCtrl(window, wxID_ANY, KeysAndMouseText(), wxDefaultPosition,
                               wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(text, 1, wxEXPAND);
            window->SetSizer(sizer);
            // Ctrl+W and Escape close it, as they close the Graphs window.
            wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'W', wxID_CLOSE},
                                         {wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE}};
            window->SetAcceleratorTable(wxAcceleratorTable(2, keys));
            window->Bind(
                wxEVT_MENU, [window](wxCommandEvent&) { window->Close(); }, wxID_CLOSE);
            window->Show();
        },
        ID_KEYS_AND_MOUSE);
}
