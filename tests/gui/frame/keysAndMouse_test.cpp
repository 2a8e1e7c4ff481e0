// Help, Keys and Mouse and the manual page: every accelerator of the menu
// table and every gesture of the view's tables is listed in both, so neither
// can go stale.

#include "gui/shellFixture.h"
#include "gui/widgetDriving.h"

#include <wx/accel.h>
#include <wx/ffile.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/uiaction.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gestureTable.h"
#include "keysAndMouse.h"
#include "menuTable.h"

namespace
{
// Every accelerator of items and their submenus, as the toolkit writes it.
void Accelerators(const std::vector<MenuItemSpec>& items, std::vector<wxString>& out)
{
    for (const MenuItemSpec& it : items)
    {
        Accelerators(it.submenu, out);
        std::unique_ptr<wxAcceleratorEntry> accel(
            wxAcceleratorEntry::Create(wxString::FromUTF8(it.label)));
        if (accel)
            out.push_back(accel->ToString());
    }
}

std::vector<wxString> TableAccelerators()
{
    std::vector<wxString> out;
    for (const MenuSpec& m : MenuTable())
        Accelerators(m.items, out);
    return out;
}

// The text of section title (".SH title") of the manual page, its roff
// escapes for dashes and fonts taken out.
wxString ManSection(const wxString& title)
{
    wxString page;
    wxFFile file(PELASTRUM_EXAMPLES_DIR "/../data/man/pelastrum.1");
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&page));
    const int start = page.Find(".SH " + title + "\n");
    EXPECT_NE(start, wxNOT_FOUND) << title.utf8_string();
    wxString section = page.Mid(static_cast<size_t>(start) + 5 + title.length());
    const int end = section.Find("\n.SH ");
    if (end != wxNOT_FOUND)
        section.Truncate(static_cast<size_t>(end));
    section.Replace("\\-", "-");
    for (const char* font : {"\\fB", "\\fR", "\\fI"})
        section.Replace(font, "");
    return section;
}
} // namespace

// F1 opens one window titled "Keys and Mouse" listing every accelerator of
// the menus, the view's own keys and every mouse gesture.
TEST_F(ShellTest, KeysAndMouseListsEveryKeyAndGesture)
{
    View().SetFocus();
    guitest::PumpFor(50);
    wxUIActionSimulator sim;
    sim.Char(WXK_F1);
    wxWindow* window = nullptr;
    ASSERT_TRUE(guitest::PumpUntil(
        [&] {
            window = wxWindow::FindWindowByName("Keys and Mouse", frame);
            return window != nullptr && window->IsShown();
        },
        2000));
    EXPECT_EQ(window->GetLabel(), "Keys and Mouse");
    const std::vector<wxTextCtrl*> texts = guitest::Find<wxTextCtrl>(window);
    ASSERT_EQ(texts.size(), 1u);
    const wxString shown = texts[0]->GetValue();
    EXPECT_EQ(shown, KeysAndMouseText());
    const std::vector<wxString> accelerators = TableAccelerators();
    EXPECT_GE(accelerators.size(), 25u);
    for (const wxString& a : accelerators)
        EXPECT_TRUE(shown.StartsWith(a + "\t") || shown.Contains("\n" + a + "\t"))
            << a.utf8_string();
    for (const auto* table : {&ViewKeyTable(), &MouseTable()})
        for (const GestureSpec& g : *table)
            EXPECT_TRUE(
                shown.Contains(wxString::FromUTF8(g.gesture) + "\t" + wxString::FromUTF8(g.does)))
                << g.gesture;

    // Asked again, the same window comes forward.
    Command(ID_KEYS_AND_MOUSE);
    int open = 0;
    for (wxWindow* child : frame->GetChildren())
        open += child->GetName() == "Keys and Mouse" ? 1 : 0;
    EXPECT_EQ(open, 1);
}

// The manual page's KEYS section names every accelerator of the menu table
// and every key of the view, its MOUSE section every gesture.
TEST(ManualPage, ListsEveryKeyAndGesture)
{
    const wxString keys = ManSection("KEYS");
    std::set<wxString> tokens;
    wxStringTokenizer words(keys, " ,\"\n");
    while (words.HasMoreTokens())
        tokens.insert(words.GetNextToken());
    for (const wxString& a : TableAccelerators())
        EXPECT_EQ(tokens.count(a), 1u) << a.utf8_string() << " is not in the KEYS section";
    for (const char* key : {"Left", "Right", "Up", "Down", "Escape"})
        EXPECT_EQ(tokens.count(key), 1u) << key;
    const wxString mouse = ManSection("MOUSE");
    for (const GestureSpec& g : MouseTable())
    {
        wxString gesture = wxString::FromUTF8(g.gesture);
        EXPECT_TRUE(mouse.Contains("\n" + gesture + "\n")) << g.gesture;
    }
}
