// Help, Keys and Mouse and the manual page: every accelerator of the menu
// table and every gesture of the view's tables is listed in both, so neither
// can go stale.

#include "gui/shellFixture.h"
#include "gui/widgetDriving.h"

#include <wx/accel.h>
#include <wx/ffile.h>
#include <wx/html/htmlwin.h>
#include <wx/tokenzr.h>
#include <wx/uiaction.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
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

// Everything the toolkit writes to stderr while f runs (its warnings and
// criticals go there), as text.
std::string StderrOf(const std::function<void()>& f)
{
    std::fflush(stderr);
    char path[] = "/tmp/pelastrum-stderr-XXXXXX";
    const int file = mkstemp(path);
    EXPECT_GE(file, 0);
    const int saved = dup(2);
    dup2(file, 2);
    f();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string out;
    char buf[4096];
    lseek(file, 0, SEEK_SET);
    for (ssize_t got; (got = read(file, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(got));
    close(file);
    unlink(path);
    return out;
}

// F1 opens one window titled "Keys and Mouse": an HTML page, its text
// wrapped to the window, with a table of every accelerator of the menus and
// the view's own keys, and every mouse gesture; without a word from the
// toolkit on stderr.
TEST_F(ShellTest, KeysAndMouseListsEveryKeyAndGesture)
{
    View().SetFocus();
    guitest::PumpFor(50);
    wxWindow* window = nullptr;
    const std::string logged = StderrOf([&] {
        wxUIActionSimulator sim;
        sim.Char(WXK_F1);
        EXPECT_TRUE(guitest::PumpUntil(
            [&] {
                window = wxWindow::FindWindowByName("Keys and Mouse", frame);
                return window != nullptr && window->IsShown();
            },
            2000));
        guitest::PumpFor(200); // laid out and painted
        if (window)
        {
            window->SetSize(wxSize(420, 360)); // narrower: the text wraps again
            guitest::PumpFor(200);
        }
    });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(logged.find("Gtk-CRITICAL"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("Gtk-WARNING"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("GLib-GObject"), std::string::npos) << logged;
    EXPECT_EQ(window->GetLabel(), "Keys and Mouse");

    const std::vector<wxHtmlWindow*> pages = guitest::Find<wxHtmlWindow>(window);
    ASSERT_EQ(pages.size(), 1u);
    wxHtmlWindow* page = pages[0];
    EXPECT_LE(page->GetVirtualSize().x, page->GetClientSize().x) << "no line runs past the window";
    const wxString shown = page->ToText();
    const std::vector<wxString> accelerators = TableAccelerators();
    EXPECT_GE(accelerators.size(), 25u);
    for (const wxString& a : accelerators)
        EXPECT_TRUE(shown.StartsWith(a) || shown.Contains("\n" + a)) << a.utf8_string();
    for (const auto* table : {&ViewKeyTable(), &MouseTable()})
        for (const GestureSpec& g : *table)
        {
            EXPECT_TRUE(shown.Contains(wxString::FromUTF8(g.gesture))) << g.gesture;
            EXPECT_TRUE(shown.Contains(wxString::FromUTF8(g.does))) << g.does;
        }
    // Each accelerator's row names its menu and item, and says what it does.
    EXPECT_TRUE(shown.Contains("Ctrl+Z")) << shown.utf8_string();
    EXPECT_TRUE(shown.Contains("Edit, Undo"));
    EXPECT_TRUE(shown.Contains("List every key and mouse gesture"));

    // The keys line up in a table: below the header "Key  Menu item", each
    // accelerator starts in the header's first column and the menu after it
    // in its second.
    std::vector<const wxHtmlCell*> words;
    const wxHtmlContainerCell* root = page->GetInternalRepresentation();
    for (wxHtmlTerminalCellsInterator it(root->GetFirstTerminal(), root->GetLastTerminal()); it;
         ++it)
        if (!it->ConvertToText(nullptr).empty()) // not a change of font or colour
            words.push_back(*it);
    auto find = [&](const wxString& text, std::size_t from) {
        for (std::size_t k = from; k < words.size(); ++k)
            if (words[k]->ConvertToText(nullptr) == text)
                return k;
        return words.size();
    };
    const std::size_t header = find(_("Key"), 0);
    ASSERT_LT(header + 1, words.size());
    const int keyColumn = words[header]->GetAbsPos().x;
    const int menuColumn = words[header + 1]->GetAbsPos().x;
    EXPECT_GT(menuColumn, keyColumn);
    std::size_t at = header + 2;
    for (const wxString& a : accelerators)
    {
        at = find(a, at);
        ASSERT_LT(at + 1, words.size()) << a.utf8_string();
        EXPECT_EQ(words[at]->GetAbsPos().x, keyColumn) << a.utf8_string();
        EXPECT_EQ(words[at + 1]->GetAbsPos().x, menuColumn) << a.utf8_string();
        ++at;
    }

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
