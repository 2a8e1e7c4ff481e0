// Entry point of the test programs without a window. The toolkit's base
// library is initialised (wxLocale needs it), and a toolkit assertion fails
// the running test instead of being printed and passed over.

#include <gtest/gtest.h>

#include <cstdio>

#include <wx/init.h>
#include <wx/string.h>

namespace
{
void FailOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg)
{
    ADD_FAILURE_AT(static_cast<const char*>(file.utf8_str()), line)
        << "toolkit assertion in " << func << ": " << cond << " " << msg;
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk())
    {
        std::fprintf(stderr, "%s: the toolkit's base library did not initialise\n", argv[0]);
        return 1;
    }
    wxSetAssertHandler(FailOnToolkitAssert);
    return RUN_ALL_TESTS();
}
