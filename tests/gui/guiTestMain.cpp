// Test runner for the windows: starts the toolkit on the display (run it
// under xvfb-run -a, or from ctest with the display resource that
// tools/run-tests.sh hands out), turns toolkit assertions into test failures, and keeps
// log messages on stderr instead of in pop-up dialogs. XDG_CONFIG_HOME,
// XDG_STATE_HOME and XDG_DATA_HOME point at temporary folders for the whole
// run, set before the toolkit starts (GTK reads them once), so that no test
// reads or writes the user's list of recent files, kept session or the
// desktop's list of recent files (recently-used.xbel). The toolkit's own
// settings (the file chooser's size and folder) stay in memory.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/guiTestSupport.h"
#include "support/fileSupport.h"

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "toolkit assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " "
        << msg.utf8_string();
}

// When ctest gave this run a display (the resource "display", offered by
// tools/run-tests.sh as "d<number>"), DISPLAY is set to it, for the toolkit
// and for any program the tests start. CTest's variable reads
// "id:d<number>,slots:1".
void UseResourceDisplay()
{
    const char* given = getenv("CTEST_RESOURCE_GROUP_0_DISPLAY");
    if (given == nullptr)
        return;
    const char* id = std::strstr(given, "id:d");
    if (id == nullptr)
        return;
    id += std::strlen("id:d");
    const std::string number(id, std::strspn(id, "0123456789"));
    if (!number.empty())
        setenv("DISPLAY", (":" + number).c_str(), 1);
}
} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS(); // test discovery needs no display

    UseResourceDisplay();
    const testsupport::TempFolder configHome;
    setenv("XDG_CONFIG_HOME", configHome.path.c_str(), 1);
    const testsupport::TempFolder stateHome;
    setenv("XDG_STATE_HOME", stateHome.path.c_str(), 1);
    const testsupport::TempFolder dataHome;
    setenv("XDG_DATA_HOME", dataHome.path.c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);

    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "cannot open a display: run under xvfb-run -a\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    wxSetAssertHandler(FailOnAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);

    const int result = RUN_ALL_TESTS();

    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
