#include "keysAndMouse.h"

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/sizer.h>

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

// text with the characters HTML gives a meaning written as entities.
wxString Escaped(const wxString& text)
{
    wxString out;
    for (const wxUniChar c : text)
    {
        if (c == '&')
            out << "&amp;";
        else if (c == '<')
            out << "&lt;";
        else if (c == '>')
            out << "&gt;";
        else if (c == '"')
            out << "&quot;";
        else
            out << c;
    }
    return out;
}

// One row of a table: a key or gesture, then the cells after it. A key is
// kept on one line (nowrap); a gesture, a phrase, wraps like the rest.
void Row(wxString& out, const wxString& key, const std::vector<wxString>& cells,
         bool oneLine = false)
{
    out << "<tr><td valign=\"top\"" << (oneLine ? " nowrap" : "") << "><b>" << Escaped(key)
        << "</b></td>";
    for (const wxString& cell : cells)
        out << "<td valign=\"top\">" << Escaped(cell) << "</td>";
    out << "</tr>\n";
}

// The rows of the accelerators of items, with the menus they are in and what
// the items do.
void AddAcceleratorRows(const std::vector<MenuItemSpec>& items, const wxString& path, wxString& out)
{
    for (const MenuItemSpec& it : items)
    {
        if (!it.submenu.empty())
        {
            AddAcceleratorRows(it.submenu, path + ", " + Plain(it.label), out);
            continue;
        }
        std::unique_ptr<wxAcceleratorEntry> accel(
            wxAcceleratorEntry::Create(wxString::FromUTF8(it.label)));
        if (accel)
            Row(out, accel->ToString(),
                {path + ", " + Plain(it.label), it.help ? wxGetTranslation(it.help) : wxString()},
                true);
    }
}

void GestureRows(const std::vector<GestureSpec>& table, wxString& out)
{
    for (const GestureSpec& g : table)
        Row(out, wxGetTranslation(g.gesture), {wxGetTranslation(g.does)});
}

const char kTitle[] = "Keys and Mouse";
} // namespace

wxString KeysAndMouseHtml()
{
    const char* table = "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" border=\"0\">\n";
    wxString out;
    out << "<html><head><title>" << Escaped(_(kTitle)) << "</title></head><body>\n";
    out << "<h3>" << Escaped(_(kTitle)) << "</h3>\n";
    out << "<p>"
        << Escaped(_("Pelastrum moves point masses in a plane under Newtonian gravity. Add "
                     "bodies with Universe, Add Object or by dragging on empty space, then run "
                     "the clock with R and pause it with P. Every key of the menus, the keys "
                     "the view takes itself and the mouse in the view are listed below."))
        << "</p>\n";
    out << "<h4>" << Escaped(_("Keys")) << "</h4>\n" << table;
    out << "<tr><th align=\"left\">" << Escaped(_("Key")) << "</th><th align=\"left\">"
        << Escaped(_("Menu item")) << "</th><th align=\"left\">" << Escaped(_("What it does"))
        << "</th></tr>\n";
    for (const MenuSpec& menu : MenuTable())
        AddAcceleratorRows(menu.items, Plain(menu.title), out);
    out << "</table>\n";
    out << "<h4>" << Escaped(_("Keys of the view")) << "</h4>\n" << table;
    GestureRows(ViewKeyTable(), out);
    out << "</table>\n";
    out << "<h4>" << Escaped(_("Mouse")) << "</h4>\n" << table;
    GestureRows(MouseTable(), out);
    out << "</table>\n</body></html>\n";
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
            // An HTML page wraps its text to the window's width and lines the
            // keys up in a table; it scrolls only up and down.
            auto* page = new wxHtmlWindow(window, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxHW_SCROLLBAR_AUTO);
            page->SetPage(KeysAndMouseHtml());
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(page, 1, wxEXPAND);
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
