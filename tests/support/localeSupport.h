#ifndef PELASTRUM_TESTS_LOCALESUPPORT_H
#define PELASTRUM_TESTS_LOCALESUPPORT_H

// The German locale (',' as decimal separator) for tests that must hold under
// either separator. Under CI (PELASTRUM_REQUIRE_LOCALE set, not "0") a missing
// locale is a failure, elsewhere the test is skipped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <wx/intl.h>
#include <wx/log.h>

namespace testsupport
{
/// True when the run must not skip a test for want of the German locale.
inline bool LocaleRequired()
{
    const char* required = std::getenv("PELASTRUM_REQUIRE_LOCALE");
    return required != nullptr && *required != '\0' && std::string(required) != "0";
}

/// Switches the toolkit and the C library to German while it lives, and back
/// to "C" when it goes. Call Start() in a test's SetUp, under ASSERT_NO_FATAL_FAILURE.
class GermanLocale
{
public:
    /// Fails or skips the calling test (see above) when the locale is missing.
    void Start()
    {
        if (!wxLocale::IsAvailable(wxLANGUAGE_GERMAN))
        {
            if (LocaleRequired())
                FAIL() << "the de_DE.UTF-8 locale is missing (run make deps)";
            GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
        }
        wxLogNull quiet;
        locale = std::make_unique<wxLocale>(wxLANGUAGE_GERMAN, wxLOCALE_DONT_LOAD_DEFAULT);
        ASSERT_EQ(wxString::Format("%.1f", 2.5), "2,5") << "the German locale did not take effect";
    }
    /// Back to the "C" locale.
    void Stop() { locale.reset(); }

private:
    std::unique_ptr<wxLocale> locale;
};
} // namespace testsupport

#endif // PELASTRUM_TESTS_LOCALESUPPORT_H
