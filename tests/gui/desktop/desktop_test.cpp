// The ways into the program besides File, Open: files dropped on the window,
// File, Open Example and File, Open Recent (kept from one run to the next),
// and the window's icon.

#include "gui/desktopSupport.h"
#include "gui/shellFixture.h"

#include <sys/stat.h>

#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "afterFirstPaint.h"
#include "configFile.h"
#include "exampleFiles.h"
#include "menuTable.h"
#include "planeMapping.h"
#include "recentFiles.h"
#include "savedSessionFile.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"

#ifndef PELASTRUM_SOURCE_EXAMPLES_DIR
#error "PELASTRUM_SOURCE_EXAMPLES_DIR must name the source tree's examples folder"
#endif

using guitest::CloseWindow;
using guitest::ConfigHome;
using guitest::kTwoBodies;
using guitest::WaitForFileLists;
using testsupport::FirstDifference;

namespace
{
// Names the encoding outright, since the plain conversion from std::string goes by the current
// locale.
wxString U(const std::string& text)
{
    return wxString::FromUTF8(text);
}

// The items of a submenu of the File menu, as (identifier, label) pairs.
std::vector<std::pair<int, std::string>> SubmenuItems(MyFrame* frame, int id)
{
    std::vector<std::pair<int, std::string>> items;
    // FindItem also looks inside submenus. An item that is absent and one without a submenu both
    // give an empty list, so a test that expects entries fails on the comparison and not on a null
    // pointer.
    wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
    if (item == nullptr || item->GetSubMenu() == nullptr)
        return items;
    for (const wxMenuItem* entry : item->GetSubMenu()->GetMenuItems())
        items.emplace_back(entry->GetId(), entry->GetItemLabel().utf8_string());
    return items;
}

// Records every log message, so that a test can say none was written.
class LogRecorder : public wxLog
{
public:
    // Becomes the active target as soon as it is made and puts the former one back when it goes,
    // so it must be a local that ends before the target it replaced.
    LogRecorder() : previous(wxLog::SetActiveTarget(this)) {}
    ~LogRecorder() override { wxLog::SetActiveTarget(previous); }
    std::vector<std::string> messages;

protected:
    // The base class is not called, so a recorded message is not shown anywhere.
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        messages.push_back(msg.utf8_string());
    }

private:
    wxLog* previous;
};
} // namespace

// ------------------------------------------------------------------ the File menu

TEST_F(ShellTest, TheFileMenuOpensExamplesAndRecentFilesAfterOpen)
{
    const std::vector<MenuItemSpec>& file = MenuTable().front().items;
    std::vector<int> ids;
    for (const MenuItemSpec& item : file)
        ids.push_back(item.id);
    // The order matters as much as the set: the labels below are looked up by position, with Open
    // Example at 3 and Open Recent at 4, separators counted.
    EXPECT_EQ(
        ids, (std::vector<int>{ID_NEW, wxID_SEPARATOR, ID_OPEN, ID_OPEN_EXAMPLE, ID_OPEN_RECENT,
                               ID_SAVE, ID_SAVE_SESSION, ID_RESTORE_LAST_SESSION, wxID_SEPARATOR,
                               ID_EXPORT_PICTURE, ID_RECORD_ANIMATION, wxID_SEPARATOR, wxID_EXIT}));
    EXPECT_STREQ(file[3].label, "Open Exa&mple");
    EXPECT_STREQ(file[4].label, "Open Rece&nt");
    EXPECT_STREQ(file.back().label, "E&xit\tCTRL-X");
    // The numbers are pinned, so identifiers put in before these may not shift them.
    EXPECT_EQ(ID_OPEN_EXAMPLE, 6200);
    EXPECT_EQ(ID_OPEN_RECENT, 6201);
    for (int id : {ID_OPEN_EXAMPLE, ID_OPEN_RECENT})
    {
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsSubMenu());
    }
}

TEST(WindowIcon, TheMainWindowHasTheProgramsIconInSeveralSizes)
{
    // Made before the window, so that the window finds the test's configuration and not the
    // user's.
    ConfigHome config;
    MyFrame* frame = ShowMainWindow(wxString());
    const wxIconBundle icons = frame->GetIcons();
    EXPECT_EQ(icons.GetIconCount(), 5u);
    for (int size : {16, 32, 48, 64, 128})
    {
        // Asks for the exact size: a missing one gives an icon that is not Ok, where a looser
        // request could answer with a neighbouring size.
        const wxIcon icon = icons.GetIconOfExactSize(size);
        EXPECT_TRUE(icon.IsOk()) << size;
    }
    CloseWindow(frame);
}

// ------------------------------------------------------------------ examples

TEST(ExampleFiles, TitlesComeFromTheTableElseFromTheName)
{
    EXPECT_EQ(ExampleTitle("earth-satellites.plm"), "Earth and satellites");
    EXPECT_EQ(ExampleTitle("inner-planets.plm"), "Inner planets");
    EXPECT_EQ(ExampleTitle("binary-star.plm"), "Binary star");
    EXPECT_EQ(ExampleTitle("figure-eight.plm"), "Figure eight");
    EXPECT_EQ(ExampleTitle("ring-1000.plm"), "Ring of 1000");
    EXPECT_EQ(ExampleTitle("solar-system-2026.plm"), "Solar System, 1 January 2026");
    // A name the table lacks loses its last extension and keeps the rest as it is, dashes and
    // inner dots included: "two.dots.plm" gives "two.dots".
    EXPECT_EQ(ExampleTitle("my-orbit.plm"), "my-orbit");
    EXPECT_EQ(ExampleTitle("two.dots.plm"), "two.dots");
}

TEST(ExampleFiles, TheInstalledFolderComesFirstThenTheSourceTree)
{
    const std::vector<wxString> folders = ExampleFolders();
    ASSERT_EQ(folders.size(), 2u);
    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    // GetPath is taken twice to go up from the program to the folder above its own. With the
    // program at /opt/p/bin/test, the first gives /opt/p/bin; read as a file name, that gives
    // /opt/p, and the folder expected is /opt/p/share/pelastrum/examples.
    EXPECT_EQ(folders[0], wxFileName(exe.GetPath()).GetPath() + "/share/pelastrum/examples");
    EXPECT_EQ(folders[1], PELASTRUM_SOURCE_EXAMPLES_DIR);
}

TEST(ExampleFiles, TheFirstFolderThatHoldsUniversesIsListedTableFirst)
{
    testsupport::TempFolder empty, mine, other;
    testsupport::WriteBytes(empty / "notes.txt", "not a universe\n");
    // Written out of order, with a hidden universe and a text file among them, so that both the
    // sorting and the choice of files are tested.
    for (const char* name : {"zeta.plm", "binary-star.plm", "a & b.plm", "earth-satellites.plm",
                             ".hidden.plm", "readme.txt"})
        testsupport::WriteBytes(mine / name, kTwoBodies);
    testsupport::WriteBytes(other / "other.plm", kTwoBodies);
    // Just a name; the folder is not created.
    const wxString missing = U(empty / "missing");

    // A folder that is missing and one without universes are passed over, then mine is taken. The
    // search ends there, so other.plm must not appear. The last argument limits the number of
    // files.
    const std::vector<ExampleFile> found = FindExamples(
        {missing, U(empty.path.string()), U(mine.path.string()), U(other.path.string())}, 90);
    std::vector<std::string> titles, paths;
    for (const ExampleFile& e : found)
    {
        titles.push_back(e.title.utf8_string());
        paths.push_back(e.path.utf8_string());
    }
    // The two names the table knows come first, in the table's order, though "binary-star" sorts
    // before "earth-satellites". The others follow by name.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Earth and satellites", "Binary star", "a & b", "zeta"}));
    EXPECT_EQ(paths,
              (std::vector<std::string>{mine / "earth-satellites.plm", mine / "binary-star.plm",
                                        mine / "a & b.plm", mine / "zeta.plm"}));
    // Four files qualify, but the limit is 2.
    EXPECT_EQ(FindExamples({U(mine.path.string())}, 2).size(), 2u);
    EXPECT_TRUE(FindExamples({missing, U(empty.path.string())}, 90).empty());

    wxMenu menu;
    // Identifiers count up from ID_EXAMPLE_FIRST in the order of the list, so an item's identifier
    // less that value is its index in found.
    AppendExampleItems(menu, found, ID_EXAMPLE_FIRST);
    ASSERT_EQ(menu.GetMenuItemCount(), 4u);
    EXPECT_EQ(menu.FindItemByPosition(2)->GetId(), ID_EXAMPLE_FIRST + 2);
    // A single ampersand in a label marks a shortcut key, so one that belongs to the title is
    // doubled. GetItemLabelText undoes that, and the help text carries the path as it is.
    EXPECT_EQ(menu.FindItemByPosition(2)->GetItemLabel(), "a && b");
    EXPECT_EQ(menu.FindItemByPosition(2)->GetItemLabelText(), "a & b");
    EXPECT_EQ(menu.FindItemByPosition(2)->GetHelp(), U(mine / "a & b.plm"));
}

// The test program is not installed: the source tree's examples are listed,
// and each opens as File, Open would open it.
TEST_F(ShellTest, OpenExampleListsTheExamplesAndOpensEach)
{
    // The lists are filled after the first paint, so the menu cannot be checked before this
    // returns.
    ASSERT_TRUE(WaitForFileLists(frame));
    const std::vector<std::pair<int, std::string>> items = SubmenuItems(frame, ID_OPEN_EXAMPLE);
    std::vector<std::pair<int, std::string>> expected;
    // Counted up with the titles, so the comparison covers the identifiers as well as the order.
    int id = ID_EXAMPLE_FIRST;
    for (const char* title :
         {"Earth and satellites", "Inner planets", "Binary star", "Figure eight", "Ring of 1000",
          "Solar System, 1 January 2026", "Galaxy of 10000"})
        expected.emplace_back(id++, title);
    EXPECT_EQ(items, expected);
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_OPEN_EXAMPLE));

    const std::vector<ExampleFile>& examples = frame->GetExamples();
    ASSERT_EQ(examples.size(), 7u);
    for (size_t i = 0; i < examples.size(); ++i)
    {
        SCOPED_TRACE(examples[i].title.utf8_string());
        EXPECT_EQ(wxFileName(examples[i].path).GetPath(), PELASTRUM_SOURCE_EXAMPLES_DIR);
        // Sets the clock running and moves the origin, so that the checks below show the opening
        // resetting them. Without this they could hold merely because nothing had changed since
        // the last example.
        Command(ID_TIME_START);
        Command(ID_CHANGE_ORIGIN);
        Command(ID_EXAMPLE_FIRST + static_cast<int>(i));
        // The same file read by the model alone, to compare with what the window holds.
        univers expect;
        ASSERT_TRUE(expect.LoadUniverse(examples[i].path).ok);
        EXPECT_EQ(FirstDifference(Universe(), expect), "");
        EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
        EXPECT_EQ(View().GetSystemOrigin(), 0);
        EXPECT_EQ(View().GetHistory().GetCount(), 0u);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), examples[i].path);
        // Opening from this menu counts as a use of the file, so it goes to the top of the recent
        // files.
        EXPECT_EQ(frame->GetRecentFiles().Files().front(), examples[i].path);

        // Its Session line sets the view and the clock, and it opens with
        // bodies in view besides the one at the centre.
        sessionfile::Loaded file;
        ASSERT_TRUE(sessionfile::LoadFile(examples[i].path, &file).ok);
        // The settings are optional in a universe file but required of an example; the lines below
        // read them without a further check.
        ASSERT_TRUE(file.session.settings.has_value());
        EXPECT_TRUE(file.session.warnings.empty());
        EXPECT_EQ(View().GetZoom(), file.session.settings->zoom);
        EXPECT_EQ(frame->GetSession().GetClock().GetTimeStep(), file.session.settings->step);
        EXPECT_EQ(frame->GetSession().GetSimulation().GetIntegrator().GetKind(),
                  file.session.settings->integrator);
        EXPECT_EQ(View().IsCentreOfMass(), file.session.settings->centreOfMass);
        const wxSize size = View().GetClientSize();
        // Built from the view's own size and zoom, so that it places bodies where the view draws
        // them.
        const PlaneMapping mapping(size.GetWidth(), size.GetHeight(), View().GetZoom());
        PlaneMapping::Origin origin;
        ASSERT_TRUE(mapping.OriginOf(Universe(), View().GetSettings().Origin(), origin));
        int inView = 0;
        for (int b = 0; b < Universe().GetSystemNumber(); ++b)
        {
            double x = 0, y = 0;
            // The ranges include 0 and leave out the width and height: in an area 600 wide, x may
            // run from 0 to just under 600. A body whose pixel cannot be worked out is not
            // counted.
            if (mapping.PixelOf(origin, Universe().GetSystem(b), x, y) && x >= 0 &&
                x < size.GetWidth() && y >= 0 && y < size.GetHeight())
                ++inView;
        }
        // One of the two may be the body at the centre, which would be in view at any zoom; the
        // second shows that the zoom suits the example.
        EXPECT_GE(inView, 2) << "bodies in the client area";
    }
}

// ------------------------------------------------------------------ drops

class DropTest : public FileShellTest
{
protected:
    wxString Path(const std::string& name) const { return U(folder / name); }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }

    // Drops files on the window as the toolkit would, and lets the drop end.
    bool Drop(const std::vector<std::string>& names)
    {
        // The cast gives null both when there is no drop target and when it is one of another
        // kind.
        auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
        EXPECT_NE(target, nullptr) << "the window takes no files";
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, so the null is handled here.
        if (target == nullptr)
            return false;
        wxArrayString files;
        // A plain name is put in the test's folder; an absolute or an empty one is passed as it
        // stands.
        for (const std::string& name : names)
            files.Add(name.empty() || name[0] == '/' ? U(name) : Path(name));
        const bool taken = target->OnDropFiles(20, 30, files);
        // Runs the event loop for a moment, so that work the drop left for later is done before
        // the test looks at the result.
        guitest::PumpFor(50);
        return taken;
    }
};

TEST_F(DropTest, ADroppedFileOpensAsOpenWouldWhateverItsName)
{
    // The extension is not .plm on purpose: a drop goes by the content, not by the name.
    testsupport::WriteBytes(folder / "two bodies.txt", kTwoBodies);
    Command(ID_TIME_START);
    Command(ID_CHANGE_ORIGIN);
    EXPECT_TRUE(Drop({"two bodies.txt"}));
    EXPECT_EQ(Universe().GetSystemNumber(), 2);
    EXPECT_EQ(Universe().GetSystem(1).GetMass(), 2e24f);
    EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
    EXPECT_EQ(View().GetSystemOrigin(), 0);
    EXPECT_EQ(Status(), Path("two bodies.txt"));
}

TEST_F(DropTest, OfSeveralDroppedFilesTheFirstOpens)
{
    testsupport::WriteBytes(folder / "first.plm", kTwoBodies);
    // A valid universe with no bodies, so opening it by mistake would show 0 bodies and not 2.
    // third.plm is not written here, yet it counts among the 3 in the status text.
    testsupport::WriteBytes(folder / "second.plm", "// Pelastrum save file\n\n// 0 Object(s)\n\n");
    EXPECT_TRUE(Drop({"first.plm", "second.plm", "third.plm"}));
    EXPECT_EQ(Universe().GetSystemNumber(), 2);
    EXPECT_EQ(Status(), "Opened the first of 3 dropped files");
    // The recent files are read after the first paint, so the list is looked at once that is done.
    ASSERT_TRUE(guitest::WaitForFileLists(frame));
    EXPECT_EQ(frame->GetRecentFiles().Files().front(), Path("first.plm"));
}

TEST_F(DropTest, ADroppedFileThatCannotBeReadSaysWhyAndChangesNothing)
{
    // One step leaves one entry in the history. The count of 1 below then shows that the failed
    // opening did not clear it.
    Command(ID_TIME_STEP);
    const univers before = Universe();
    // Drop returns true although the file cannot be read: the drop was taken, and the message
    // tells the rest. The event loop runs inside the macro too, so a message that comes after
    // OnDropFiles returns is still answered.
    wxTEST_DIALOG(EXPECT_TRUE(Drop({"missing.plm", "two.plm"})),
                  ExpectMessage("Cannot open the file " + Path("missing.plm") + "\n", wxID_OK,
                                ExpectMessage::Match::Start, "Open"));
    EXPECT_EQ(FirstDifference(Universe(), before), "");
    EXPECT_EQ(View().GetHistory().GetCount(), 1u);
    EXPECT_EQ(Status(), "Welcome to Pelastrum!");
}

TEST_F(DropTest, ADropOfNoFilesIsRefused)
{
    const univers before = Universe();
    // False tells the toolkit that the drop was not accepted.
    EXPECT_FALSE(Drop({}));
    EXPECT_EQ(FirstDifference(Universe(), before), "");
}

// ------------------------------------------------------------------ recent files

class RecentFilesTest : public testing::Test
{
protected:
    void TearDown() override { CloseWindow(frame); }

    // One run of the program: a main window as it starts, its lists read.
    void Start()
    {
        // Ends the run before, if there is one. config and folder outlive it, so what one run
        // leaves on disk is what the next one finds.
        CloseWindow(frame);
        frame = ShowMainWindow(wxString());
        // Returns the test's answer in place of the dialog's own path, so no file has to be picked
        // on screen. The answer is read when the dialog closes, not here; a cancelled dialog gives
        // an empty string.
        frame->SetFileDialogRunner([this](wxFileDialog& dialog) {
            return dialog.ShowModal() == wxID_OK ? answer : wxString();
        });
        ASSERT_TRUE(WaitForFileLists(frame));
    }

    wxString Path(const std::string& name) const { return U(folder / name); }
    void Write(const std::string& name) { testsupport::WriteBytes(folder / name, kTwoBodies); }

    // Open or Save with name chosen in the file dialog.
    void Choose(int command, const std::string& name)
    {
        // Set before the event is sent, because the runner reads it while the event is being
        // handled.
        answer = Path(name);
        wxCommandEvent event(wxEVT_MENU, command);
        wxTEST_DIALOG(frame->ProcessWindowEvent(event),
                      Drive<wxFileDialog>([](wxFileDialog*) { return wxID_OK; }));
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        // Handled before the call returns, so a test may check the result on its next line.
        frame->ProcessWindowEvent(event);
    }

    std::vector<std::string> Listed() const
    {
        // The names without their folders, most recent first.
        std::vector<std::string> names;
        for (const wxString& f : frame->GetRecentFiles().Files())
            names.push_back(wxFileName(f).GetFullName().utf8_string());
        return names;
    }
    std::vector<std::string> MenuLabels() const
    {
        // Read from the menu itself and not from the list behind it, so a menu that was not
        // brought up to date is noticed.
        std::vector<std::string> labels;
        for (const auto& [id, label] : SubmenuItems(frame, ID_OPEN_RECENT))
            labels.push_back(label);
        return labels;
    }
    bool RecentEnabled() const { return frame->GetMenuBar()->IsEnabled(ID_OPEN_RECENT); }

    ConfigHome config;
    testsupport::TempFolder folder;
    MyFrame* frame = nullptr;
    wxString answer;
};

TEST_F(RecentFilesTest, TheConfigurationFileIsWhereXdgSays)
{
    // Here XDG_CONFIG_HOME is set to an absolute folder; the cases below are those where it does
    // not count.
    EXPECT_EQ(RecentFiles::DefaultConfigFile(), U(config.file));
    testsupport::TempFolder home;
    guitest::ScopedEnv homeEnv("HOME", home.path.string());
    // Unset, empty and relative: the XDG rules ask for an absolute path, so all three fall back to
    // .config in the home folder.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("relative/config")})
    {
        // Lasts for one turn of the loop; HOME stays replaced until the test ends.
        guitest::ScopedEnv env("XDG_CONFIG_HOME", value);
        EXPECT_EQ(RecentFiles::DefaultConfigFile(), U(home / ".config/pelastrum/pelastrum.conf"));
    }
}

TEST_F(RecentFilesTest, OpenedAndSavedFilesAreListedInTheNextRun)
{
    Start();
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(RecentEnabled());
    EXPECT_FALSE(wxFileExists(U(config.file))) << "nothing written before a change";

    Write("a.plm");
    Write("b.plm");
    Choose(ID_OPEN, "a.plm");
    Choose(ID_OPEN, "b.plm");
    // The name is given without an extension and is listed as "saved.plm". A saved file goes to
    // the top just as an opened one does.
    Choose(ID_SAVE, "saved");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"saved.plm", "b.plm", "a.plm"}));
    // The toolkit names files in the folder of the first by their names alone.
    EXPECT_EQ(MenuLabels(), (std::vector<std::string>{"&1 saved.plm", "&2 b.plm", "&3 a.plm"}));
    EXPECT_TRUE(RecentEnabled());
    // Written at once: the program ends with exit(0), which flushes nothing.
    const std::string written = testsupport::ReadBytes(config.file);
    EXPECT_NE(written.find("[RecentFiles]"), std::string::npos) << written;
    // The entries are numbered from the most recent, so file1 is the one saved last.
    EXPECT_NE(written.find("file1=" + (folder / "saved.plm")), std::string::npos) << written;

    Start(); // the next run
    EXPECT_EQ(Listed(), (std::vector<std::string>{"saved.plm", "b.plm", "a.plm"}));
    EXPECT_EQ(MenuLabels().size(), 3u);
    EXPECT_TRUE(RecentEnabled());

    // Opening from the list puts the file on top.
    Command(wxID_FILE3);
    // The list was saved, b, a, so the third item is a.plm. Opening it moves it to the front and
    // shifts the other two down.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), Path("a.plm"));
    EXPECT_EQ(frame->GetSession().GetUniverse().GetSystemNumber(), 2);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.plm", "saved.plm", "b.plm"}));

    // A file that is gone says so as Open does, and leaves the list.
    ASSERT_TRUE(wxRemoveFile(Path("b.plm")));
    const univers before = frame->GetSession().GetUniverse();
    // After that move the third item is b.plm, the file just removed.
    wxTEST_DIALOG(Command(wxID_FILE3), ExpectMessage("Cannot open the file " + Path("b.plm") + "\n",
                                                     wxID_OK, ExpectMessage::Match::Start, "Open"));
    EXPECT_EQ(FirstDifference(frame->GetSession().GetUniverse(), before), "");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.plm", "saved.plm"}));
    EXPECT_EQ(MenuLabels().size(), 2u);

    Start(); // and the run after that
    // The removal was written to the configuration too, otherwise b.plm would be back in this run.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.plm", "saved.plm"}));
}

// The desktop's list of recent files (GTK's recently-used.xbel) is the test
// run's own, never the user's. The program puts there the file opened or
// saved, as the toolkit does for any program, and not the files its Open
// Recent lists from an earlier run, which were not used now.
TEST_F(RecentFilesTest, TheDesktopsRecentListGetsTheFileOpenedAndNoOther)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // ASSERT and not EXPECT, here and for the folder below: the test must stop before it opens a
    // file that would go into the user's own list.
    ASSERT_NE(dataHome, nullptr) << "the desktop's list would be the user's";
    const std::filesystem::path data = dataHome;
    ASSERT_EQ(data.parent_path(), std::filesystem::temp_directory_path()) << data;
    const std::filesystem::path xbel = data / "recently-used.xbel";
    const auto uri = [this](const std::string& name) { return "file://" + (folder / name); };

    std::filesystem::create_directories(std::filesystem::path(config.file).parent_path());
    // Written by hand, as an earlier run would leave it. Opening the two files here instead would
    // put them in the desktop's list and spoil the test.
    testsupport::WriteBytes(config.file, "[RecentFiles]\nfile1=" + (folder / "listed-1.plm") +
                                             "\nfile2=" + (folder / "listed-2.plm") + "\n");
    Write("listed-1.plm");
    Write("listed-2.plm");
    Write("opened.plm");
    Start();
    // Shows that the program did read the two names, without which their absence from the
    // desktop's list would prove nothing.
    ASSERT_EQ(Listed(), (std::vector<std::string>{"listed-1.plm", "listed-2.plm"}));
    Choose(ID_OPEN, "opened.plm");
    // The toolkit may write its list some time later, so the file is read again and again for up
    // to five seconds.
    EXPECT_TRUE(guitest::PumpUntil(
        [&] { return testsupport::ReadBytes(xbel).find(uri("opened.plm")) != std::string::npos; },
        5000))
        << "the opened file is not in " << xbel;
    // Read after the opened file has arrived, so the list has been written at least once by the
    // time the other two are looked for.
    const std::string listed = testsupport::ReadBytes(xbel);
    EXPECT_EQ(listed.find(uri("listed-1.plm")), std::string::npos) << listed;
    EXPECT_EQ(listed.find(uri("listed-2.plm")), std::string::npos) << listed;
}

TEST_F(RecentFilesTest, TheListHoldsTheLastNineOnce)
{
    Start();
    // Two more than the list holds: opening 10.plm pushes out 1.plm, and 11.plm pushes out 2.plm,
    // which leaves 11 down to 3.
    for (int i = 1; i <= 11; ++i)
    {
        Write(std::to_string(i) + ".plm");
        EXPECT_TRUE(frame->OpenUniverseFile(Path(std::to_string(i) + ".plm")));
    }
    EXPECT_TRUE(frame->OpenUniverseFile(Path("5.plm"))); // again: to the top, once
    // 5.plm moves from the middle to the top. It was listed already, so nothing more falls out and
    // 3.plm stays last.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"5.plm", "11.plm", "10.plm", "9.plm", "8.plm",
                                                  "7.plm", "6.plm", "4.plm", "3.plm"}));
    EXPECT_EQ(MenuLabels().size(), RecentFiles::kMaxFiles);
    Start();
    EXPECT_EQ(Listed().size(), RecentFiles::kMaxFiles);
    EXPECT_EQ(Listed().front(), "5.plm");
}

// The command line's file is opened before the first paint; the list is read
// after it, and the file still goes to its top.
TEST_F(RecentFilesTest, TheListIsReadAfterTheFirstPaint)
{
    Write("a.plm");
    Write("b.plm");
    Start();
    // Leaves a.plm in the configuration, so that the next run has an entry to join with its own
    // file.
    ASSERT_TRUE(frame->OpenUniverseFile(Path("a.plm")));
    CloseWindow(frame);

    // Not Start, which waits until the lists are read; the state before that is what is checked
    // here.
    frame = ShowMainWindow(Path("b.plm"));
    EXPECT_FALSE(frame->GetRecentFiles().IsLoaded()) << "read before the window painted";
    EXPECT_TRUE(frame->GetExamples().empty());
    ASSERT_TRUE(WaitForFileLists(frame));
    // b.plm was opened before the list was read, and reading must not drop it: it stays above the
    // entry that came from the configuration.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"b.plm", "a.plm"}));
    EXPECT_EQ(frame->GetExamples().size(), 7u);
}

TEST_F(RecentFilesTest, AMissingOrGarbledConfigurationIsIgnoredSilently)
{
    Write("a.plm");
    std::string noise(3000, '\0');
    std::mt19937 rng(5);
    for (char& c : noise)
        c = static_cast<char>(rng() & 0xFFu);
    const std::string absolute = folder / "a.plm";
    struct Case
    {
        const char* name;
        std::string content;
        std::vector<std::string> listed;
    };
    // In the third case an empty and a relative path are dropped, the same path under file3 and
    // file4 is listed once, and file12 is not listed, nine entries being the most. A gap does not
    // end the reading: file7 alone is found. The last case has a good entry after 2097152 filler
    // characters, so an empty list there shows that the size stopped the reading.
    const Case cases[] = {
        {"random bytes", noise, {}},
        {"lines that are no settings",
         "[RecentFiles\nfile1\n=x\n \t= y\n[]\n[\n]\n\x01\x02\n[RecentFiles]\n=\nfile1\n",
         {}},
        {"entries that are no paths",
         "[RecentFiles]\nfile1=\nfile2=relative.plm\nfile3=" + absolute + "\nfile4=" + absolute +
             "\nfile12=/x.plm\n",
         {"a.plm"}},
        {"an entry past a gap", "[RecentFiles]\nfile7=" + absolute + "\n", {"a.plm"}},
        {"too large to be ours",
         std::string(2 << 20, '#') + "\n[RecentFiles]\nfile1=" + absolute,
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(config.folder.path / "pelastrum");
        testsupport::WriteBytes(config.file, c.content);
        // In place before the window starts, so that messages written while the configuration is
        // read are caught.
        LogRecorder log;
        Start();
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(RecentEnabled(), !c.listed.empty());
        // A change writes a clean file.
        EXPECT_TRUE(frame->OpenUniverseFile(Path("a.plm")));
        EXPECT_EQ(Listed(), (std::vector<std::string>{"a.plm"}));
        // The whole file is compared: what was unreadable in it is gone, not carried along.
        EXPECT_EQ(testsupport::ReadBytes(config.file), "[RecentFiles]\nfile1=" + absolute + "\n");
        // Closed while the recorder still listens, so messages from closing count as well. Set to
        // null so that the next Start has no window to close.
        CloseWindow(frame);
        frame = nullptr;
        // front() is evaluated only when the check fails, and then there is at least one message.
        EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    }

    // A folder, or a pipe that nobody writes into, where the file should be:
    // nothing is read from it (a pipe could block), no message is shown, and
    // the list still works for this run.
    for (const char* kind : {"folder", "pipe"})
    {
        SCOPED_TRACE(kind);
        // Clears what the turn before left, be it the last case's file or the folder; remove_all
        // takes either.
        std::filesystem::remove_all(config.file);
        if (std::string(kind) == "folder")
            std::filesystem::create_directories(config.file);
        else
            ASSERT_EQ(mkfifo(config.file.c_str(), 0600), 0);
        LogRecorder log;
        Start();
        EXPECT_TRUE(Listed().empty());
        EXPECT_TRUE(frame->OpenUniverseFile(Path("a.plm")));
        // The list is kept in memory, so it works though the configuration cannot be read.
        EXPECT_EQ(Listed(), (std::vector<std::string>{"a.plm"}));
        CloseWindow(frame);
        frame = nullptr;
        EXPECT_TRUE(log.messages.empty()) << log.messages.front();
    }
}

TEST_F(RecentFilesTest, NamesAreKeptAsTheyAre)
{
    Start();
    // Each name holds something that a configuration reader or a menu may treat in its own way: a
    // variable, an ampersand, spaces at the ends, a backslash, a letter outside ASCII.
    for (const std::string name : {"$HOME.plm", "a & b.plm", " lead and trail .plm",
                                   "back\\slash.plm", "Syst\xc3\xa8me.plm"})
    {
        Write(name);
        EXPECT_TRUE(frame->OpenUniverseFile(Path(name))) << name;
    }
    Start();
    // Read back from the configuration by a new run, so writing and reading must undo each other
    // exactly.
    EXPECT_EQ(Listed(),
              (std::vector<std::string>{"Syst\xc3\xa8me.plm", "back\\slash.plm",
                                        " lead and trail .plm", "a & b.plm", "$HOME.plm"}));
    // The fourth entry: "&4" marks the shortcut key, while the ampersand of the name is doubled.
    EXPECT_EQ(MenuLabels()[3], "&4 a && b.plm");
    // The fifth and oldest entry. Opening it shows that the path behind the item is the true one,
    // with "$HOME" left unexpanded.
    Command(wxID_FILE5);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), Path("$HOME.plm"));
}

// ------------------------------------------------------------------ first paint

TEST(AfterFirstPaintTest, RunsOnceAfterThePaintOrAfterTheFallback)
{
    wxFrame* shown = new wxFrame(nullptr, wxID_ANY, "painted");
    wxWindow* child = new wxWindow(shown, wxID_ANY, wxPoint(0, 0), wxSize(100, 80));
    bool painted = false;
    child->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        painted = true;
        // Passes the paint on to any other handler, so this one merely notes that it came.
        event.Skip();
    });
    int runs = 0;
    bool paintedFirst = false;
    {
        AfterFirstPaint later(child, [&] {
            ++runs;
            // Keeps what painted was when the action ran; reading painted after the loop could not
            // tell which came first.
            paintedFirst = painted;
        });
        shown->Show();
        // Showing the window is not enough: the action must wait for the event loop.
        EXPECT_EQ(runs, 0);
        EXPECT_TRUE(guitest::PumpUntil([&] { return runs > 0; }, 3000));
        // Asks for a second paint while the object still lives. The count must stay at 1.
        child->Refresh();
        guitest::PumpFor(100);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(paintedFirst);

    // A window that never paints: the fallback runs the action.
    wxFrame* hidden = new wxFrame(nullptr, wxID_ANY, "hidden");
    int hiddenRuns = 0;
    {
        // The window is not shown, so no paint comes, and the last argument sets the fallback to
        // 100 milliseconds.
        AfterFirstPaint later(
            hidden, [&] { ++hiddenRuns; }, 100);
        EXPECT_TRUE(guitest::PumpUntil([&] { return hiddenRuns > 0; }, 3000));
    }
    EXPECT_EQ(hiddenRuns, 1);

    // Gone before it ran: nothing runs.
    int cancelledRuns = 0;
    {
        // Destroyed at the closing brace, before the event loop has run.
        AfterFirstPaint later(
            hidden, [&] { ++cancelledRuns; }, 50);
    }
    // Waits 150 milliseconds, well past the fallback of 50, so an action that was not cancelled
    // would have run by now.
    guitest::PumpFor(150);
    EXPECT_EQ(cancelledRuns, 0);

    CloseWindow(shown);
    CloseWindow(hidden);
}

// The integrator chosen is the next run's, kept in the configuration file
// beside the recent files; each keeps the other. Without a configuration,
// Classic.
TEST_F(RecentFilesTest, TheChosenIntegratorIsTheNextRunsBesideTheRecentFiles)
{
    Start();
    EXPECT_EQ(frame->GetSession().GetSimulation().GetIntegrator().GetKind(),
              IntegratorKind::Classic);
    Write("a.plm");
    Choose(ID_OPEN, "a.plm");
    // Nothing is saved by hand: choosing the item is what stores it for the next run.
    Command(ID_INTEGRATOR_PEFRL);

    Start();
    EXPECT_EQ(frame->GetSession().GetSimulation().GetIntegrator().GetKind(), IntegratorKind::Pefrl);
    // The tick must follow the stored choice and not just the default of the menu.
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_INTEGRATOR_PEFRL));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.plm"})) << "the choice kept the list";
    Write("b.plm");
    // Writes the list of files again, this time into a configuration that already holds the
    // integrator.
    Choose(ID_OPEN, "b.plm");

    Start();
    EXPECT_EQ(frame->GetSession().GetSimulation().GetIntegrator().GetKind(), IntegratorKind::Pefrl)
        << "the list kept the choice";
    EXPECT_EQ(Listed(), (std::vector<std::string>{"b.plm", "a.plm"}));

    // A name that is no integrator's starts Classic.
    CloseWindow(frame);
    // The window is closed before the file is changed, so this run cannot write over the value set
    // below.
    frame = nullptr;
    ASSERT_TRUE(configfile::WriteValue(U(config.file), "/Integrator/kind", "rk4"));
    Start();
    EXPECT_EQ(frame->GetSession().GetSimulation().GetIntegrator().GetKind(),
              IntegratorKind::Classic);
    // The menu must agree with the integrator in use, also when the stored name was not accepted.
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_INTEGRATOR_CLASSIC));
}
