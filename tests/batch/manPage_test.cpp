// pelastrum-batch(1): its OPTIONS section has an entry for every option the
// command line takes, so that the page cannot miss one added later.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "batchOptions.h"

namespace
{
// The OPTIONS section of the page, as written (roff).
std::string OptionsSection()
{
    std::ifstream in(PELASTRUM_MAN_DIR "/pelastrum-batch.1");
    std::stringstream page;
    page << in.rdbuf();
    const std::string text = page.str();
    const std::size_t start = text.find("\n.SH OPTIONS\n");
    EXPECT_NE(start, std::string::npos);
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = text.find("\n.SH ", start + 1);
    return text.substr(start, end - start);
}

// Whether section has an entry (".TP" then ".B" or ".BI") for option.
bool HasEntry(const std::string& section, const std::string& option)
{
    std::string roff;
    for (char c : option)
        roff += c == '-' ? std::string("\\-") : std::string(1, c);
    for (const char* font : {"\n.TP\n.B ", "\n.TP\n.BI ", "\n.TP\n.BR "})
    {
        const std::size_t at = section.find(font + roff);
        const std::size_t after = at + std::string(font).size() + roff.size();
        if (at != std::string::npos && after < section.size() &&
            (section[after] == ' ' || section[after] == '\n'))
            return true;
    }
    return false;
}
} // namespace

TEST(BatchManPage, ListsEveryOption)
{
    const std::string section = OptionsSection();
    ASSERT_FALSE(OptionNames().empty());
    for (const std::string& option : OptionNames())
        EXPECT_TRUE(HasEntry(section, option)) << option;
    for (const char* option : {"--help", "--version"})
        EXPECT_TRUE(HasEntry(section, option)) << option;
    EXPECT_FALSE(HasEntry(section, "--no-such-option"));
}
