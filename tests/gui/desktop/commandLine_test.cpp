// The desktop program's command line: what each one does, from parsing to
// the window that comes up. Those that end the program are also run on the
// real program, without a display.

#include "gui/desktopSupport.h"

#include <unistd.h>

#include <wx/log.h>
#include <wx/statusbr.h>

#include <random>
#include <string>
#include <vector>

#include "batch/childProcess.h"
#include "commandLine.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"

#ifndef PELASTRUM_PROGRAM
#error "PELASTRUM_PROGRAM must name the pelastrum executable"
#endif

using guitest::kTwoBodies;
using testsupport::FirstDifference;

namespace
{
// The help text starts with this line and a refused command line's error text ends with it, so one
// constant serves both checks, its line end included.
const std::string kUsage = "Usage: pelastrum [--help] [--version] [FILE.plm]\n";

CommandLine Parse(const std::vector<std::string>& args)
{
    // The parser takes argc and argv as main gets them. The strings must all be in place before
    // their addresses are taken, since a vector that grows may move them. Parse({"-x"}) passes
    // argc 2 and argv {"pelastrum", "-x", null}.
    std::vector<std::string> strings = {"pelastrum"};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    // C ends argv with a null pointer that argc does not count.
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(strings.size()), argv.data());
}

// What the window shows when it comes up.
enum class Shows
{
    Exits,    // no window: the program ends
    Starting, // the six starting bodies
    File      // the universe of the file named
};

struct Case
{
    const char* name;
    std::vector<std::string> args;
    Shows shows;
    int status;               // exit status, when the program ends
    std::string out;          // standard output starts with this
    std::string errStart;     // standard error starts with this...
    std::string errEnd;       // ...and ends with this
    std::string file;         // the file opened, in the test's folder
    std::string message;      // Open's message; "" for none
    // False where the text after the first line is not pinned down, as for the missing file.
    bool messageWhole = true; // the message whole, else its start
};
} // namespace

// Each test runs inside a fresh folder with its own configuration, so relative names can be given
// just as a user would type them.
class CommandLineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::WriteBytes(folder / "two.plm", kTwoBodies);
        // A name that starts with a dash would be read as an option, so the table passes it after
        // "--".
        testsupport::WriteBytes(folder / "-odd.plm", kTwoBodies);
        std::string noise(500, '\0');
        // The fixed seed gives the same noise in each run, so a failure can be repeated.
        std::mt19937 rng(21);
        for (char& c : noise)
            c = static_cast<char>(rng() & 0xFFu);
        testsupport::WriteBytes(folder / "garbled.plm", noise);
        // Relative names on the command line are relative to here.
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        before = cwd;
        // An ASSERT that fails in SetUp keeps the test body from running, so no case is tried from
        // the wrong folder.
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
    }
    void TearDown() override
    {
        // The working folder belongs to the whole process. Without this the next test would start
        // in the folder of this one.
        EXPECT_EQ(chdir(before.c_str()), 0);
        // The table test sets frame back to null after each window, so there this closes one only
        // when an ASSERT left the loop early.
        guitest::CloseWindow(frame);
    }

    // The real program, without a display.
    batchtest::ChildResult RunProgram(const std::vector<std::string>& args)
    {
        batchtest::ChildSetup setup;
        setup.program = PELASTRUM_PROGRAM;
        // Both variables are emptied, since the toolkit can reach a display through X11 or through
        // Wayland.
        setup.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
        return batchtest::RunTool(args, output, setup);
    }

    std::string Abs(const std::string& name) const { return folder / name; }

    testsupport::TempFolder folder;
    testsupport::TempFolder output;
    guitest::ConfigHome config;
    std::string before;
    MyFrame* frame = nullptr;
};

TEST_F(CommandLineTest, EachCommandLineEndsOrOpensTheWindowAsItShould)
{
    const std::string version = std::string("pelastrum ") + PELASTRUM_VERSION + "\n";
    const std::string notAUniverse = "\nIt is not a Pelastrum universe file.";
    // The values follow the order of Case's fields. messageWhole comes last and may be left out,
    // which means true.
    const Case cases[] = {
        {"a good file", {"two.plm"}, Shows::File, 0, "", "", "", "two.plm", ""},
        {"a good file, absolute", {Abs("two.plm")}, Shows::File, 0, "", "", "", "two.plm", ""},
        {"a missing file",
         {"missing.plm"},
         Shows::Starting,
         0,
         "",
         "",
         "",
         "missing.plm",
         "Cannot open the file " + Abs("missing.plm") + "\n",
         false},
        {"a garbled file",
         {"garbled.plm"},
         Shows::Starting,
         0,
         "",
         "",
         "",
         "garbled.plm",
         "Cannot open the file " + Abs("garbled.plm") + notAUniverse},
        {"a file named like an option",
         {"--", "-odd.plm"},
         Shows::File,
         0,
         "",
         "",
         "",
         "-odd.plm",
         ""},
        {"--help", {"--help"}, Shows::Exits, 0, kUsage, "", "", "", ""},
        {"-h", {"-h"}, Shows::Exits, 0, kUsage, "", "", "", ""},
        {"--help with a file", {"two.plm", "--help"}, Shows::Exits, 0, kUsage, "", "", "", ""},
        {"--version", {"--version"}, Shows::Exits, 0, version, "", "", "", ""},
        {"--version with a file",
         {"--version", "two.plm"},
         Shows::Exits,
         0,
         version,
         "",
         "",
         "",
         ""},
        {"a bad option",
         {"--bogus"},
         Shows::Exits,
         2,
         "",
         "pelastrum: Unknown long option 'bogus'\n",
         kUsage,
         "",
         ""},
        {"a bad short option", {"-x"}, Shows::Exits, 2, "", "pelastrum: ", kUsage, "", ""},
        {"-h with a letter after it",
         {"-hx"},
         Shows::Exits,
         2,
         "",
         "pelastrum: Unknown option 'hx'\n",
         kUsage,
         "",
         ""},
        {"a bad option after --help",
         {"--help", "--bogus"},
         Shows::Exits,
         2,
         "",
         "pelastrum: Unknown long option 'bogus'\n",
         kUsage,
         "",
         ""},
        {"a bad option after a file and --version",
         {"two.plm", "--version", "-x"},
         Shows::Exits,
         2,
         "",
         "pelastrum: ",
         kUsage,
         "",
         ""},

        {"a value for --help", {"--help=yes"}, Shows::Exits, 2, "", "pelastrum: ", kUsage, "", ""},
        {"two files",
         {"two.plm", "garbled.plm"},
         Shows::Exits,
         2,
         "",
         "pelastrum: ",
         kUsage,
         "",
         ""},
        {"an empty file name",
         {""},
         Shows::Exits,
         2,
         "",
         "pelastrum: the file name is empty\n",
         kUsage,
         "",
         ""},
    };

    // Compared again after each parse, so a log target left behind is reported under the case that
    // left it.
    wxLog* const logBefore = wxLog::GetActiveTarget();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CommandLine command = Parse(c.args);
        EXPECT_EQ(wxLog::GetActiveTarget(), logBefore) << "the parser's log target stayed";
        EXPECT_EQ(command.exit, c.shows == Shows::Exits);
        if (c.shows == Shows::Exits)
        {
            EXPECT_EQ(command.exitStatus, c.status);
            // rfind with position 0 looks at the start of the text alone: it gives 0 when the text
            // begins with c.out and npos otherwise. An empty c.out matches any text, so the next
            // line also asks that both be empty or neither.
            EXPECT_EQ(command.out.rfind(c.out, 0), 0u) << command.out;
            EXPECT_EQ(command.out.empty(), c.out.empty()) << command.out;
            EXPECT_EQ(command.err.rfind(c.errStart, 0), 0u) << command.err;
            // Without enough characters the subtraction below would wrap round, the sizes being
            // unsigned.
            EXPECT_GE(command.err.size(), c.errEnd.size());
            // kUsage has 49 characters, so for a refused command line the last 49 characters of
            // the error text are compared. With an empty errEnd the substring is empty too, and
            // the check holds.
            EXPECT_EQ(command.err.substr(command.err.size() - c.errEnd.size()), c.errEnd)
                << command.err;
            // The real program says the same without a display.
            const batchtest::ChildResult run = RunProgram(c.args);
            // The table gives starts and ends; here the two outputs must agree whole, so the
            // program may add nothing of its own to what the parser returned.
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.out, command.out);
            EXPECT_EQ(run.err, command.err);
            continue;
        }

        // A relative name is completed with the current folder, the one SetUp changed to:
        // "two.plm" and its absolute form must give the same path.
        const wxString path = StartFilePath(command.file);
        EXPECT_EQ(path, wxString::FromUTF8(Abs(c.file)));
        // The message comes up inside ShowMainWindow and is modal, so the call itself must run
        // under wxTEST_DIALOG, which answers the dialog and fails if none appears.
        if (c.message.empty())
            frame = ShowMainWindow(path);
        else
            wxTEST_DIALOG(frame = ShowMainWindow(path),
                          ExpectMessage(wxString::FromUTF8(c.message), wxID_OK,
                                        c.messageWhole ? ExpectMessage::Match::Whole
                                                       : ExpectMessage::Match::Start,
                                        "Open"));
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(frame->GetTitle(), "Pelastrum");
        EXPECT_FALSE(frame->GetSession().GetClock().IsRunning());
        // The expected universe is built by the model alone, without a window. After a file that
        // could not be opened it is the starting one, as if no file had been named.
        univers expected;
        if (c.shows == Shows::File)
            ASSERT_TRUE(expected.LoadUniverse(path).ok);
        else
            AddStartingBodies(expected);
        EXPECT_EQ(FirstDifference(frame->GetSession().GetUniverse(), expected), "");
        EXPECT_EQ(frame->GetView()->GetSystemOrigin(), 0);
        // A failed opening leaves the greeting in place, so the status bar names a file just when
        // that file is the one shown.
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0),
                  c.shows == Shows::File ? path : wxString("Welcome to Pelastrum!"));
        // Closed before the next case, and set to null so that TearDown does not close it a second
        // time.
        guitest::CloseWindow(frame);
        frame = nullptr;
    }
}

// A file name as the file system spells it, whatever the bytes: UTF-8, and
// bytes that are not UTF-8 at all.
TEST_F(CommandLineTest, FileNamesKeepTheirBytes)
{
    // The first name holds an e with a grave accent in UTF-8. The bytes ff and fe cannot occur in
    // UTF-8, and the tilde must not turn into the home folder. A hex escape runs on while hex
    // digits follow; here "m" and "." end it.
    for (const std::string name : {"Syst\xc3\xa8me solaire.plm", "odd\xff\xfe.plm", "~tilde.plm"})
    {
        SCOPED_TRACE(name);
        testsupport::WriteBytes(folder / name, kTwoBodies);
        const CommandLine command = Parse({name});
        ASSERT_FALSE(command.exit) << command.err;
        // Compared as bytes, before any conversion to wxString.
        EXPECT_EQ(command.file, name);
        const wxString path = StartFilePath(command.file);
        // The path is a wxString by now, so finding the file shows that it converts back to the
        // same bytes.
        EXPECT_TRUE(wxFileExists(path)) << path.utf8_string();
        univers u;
        EXPECT_TRUE(u.LoadUniverse(path).ok);
        EXPECT_EQ(u.GetSystemNumber(), 2);
    }
}

TEST_F(CommandLineTest, HelpAndVersionAreShortTexts)
{
    const CommandLine help = Parse({"--help"});
    // The table checks just the first line of the help; here the whole text counts, so a new
    // option has to be added here too.
    EXPECT_EQ(help.out, kUsage + "\n"
                                 "Pelastrum shows point masses moving in a plane under Newtonian "
                                 "gravity.\n"
                                 "Given FILE.plm, a Pelastrum universe file, it opens that file at "
                                 "start,\n"
                                 "as File, Open would.\n"
                                 "\n"
                                 "  -h, --help   print this text and exit\n"
                                 "  --version    print the version and exit\n");
    EXPECT_EQ(Parse({"--version"}).out, std::string("pelastrum ") + PELASTRUM_VERSION + "\n");
    // The number is written out, so a change of version must change this line as well.
    EXPECT_EQ(std::string(PELASTRUM_VERSION), "0.1.0");
}

TEST_F(CommandLineTest, WithoutAFileTheProgramStartsAsItAlwaysHas)
{
    // The program's name is still passed, so argc is 1 here, not 0.
    const CommandLine command = Parse({});
    EXPECT_FALSE(command.exit);
    EXPECT_EQ(command.file, "");
    EXPECT_EQ(command.out, "");
    EXPECT_EQ(command.err, "");
    // An empty path stands for no file: no message is expected, and the starting bodies come up.
    frame = ShowMainWindow(wxString());
    univers expected;
    AddStartingBodies(expected);
    EXPECT_EQ(FirstDifference(frame->GetSession().GetUniverse(), expected), "");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Welcome to Pelastrum!");
    EXPECT_EQ(frame->GetTitle(), "Pelastrum");
}
