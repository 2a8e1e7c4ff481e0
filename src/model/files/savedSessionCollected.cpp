// The session lines met while a universe file is read, kept beside its
// blocks (savedSessionLines.h): each taken as it comes, checked against the block
// it follows, and a warning for each one that cannot be used.

#include "savedSessionLines.h"

#include <string_view>
#include <utility>

namespace sessionfile
{
void Collected::Warn(std::size_t line, std::string why)
{
    warnings.push_back({line, std::move(why)});
}

void Collected::TooLong(std::size_t line)
{
    Warn(line, "it is longer than " + std::to_string(kMaxLineBytes) + " bytes");
}

void Collected::StrayName(std::size_t line)
{
    Warn(line, "it does not follow the lines of an object");
}

int Collected::Take(std::string_view text, std::size_t line, int previousBlockBody,
                    int previousExactBody)
{
    if (StartsWith(text, kSessionPrefix))
        TakeSettings(text, line);
    else if (StartsWith(text, kExactPrefix))
        return TakeExact(text, line, previousBlockBody);
    else if (StartsWith(text, kIas15Prefix))
        TakeIas15(text, line, previousExactBody);
    return -1;
}

void Collected::TakeSettings(std::string_view text, std::size_t line)
{
    std::string why;
    if (settings)
        Warn(line, "the Session line of line " + std::to_string(settingsLine) + " is the one used");
    else if (std::optional<Settings> s = ParseSettings(text, &why))
    {
        settings = s;
        settingsLine = line;
    }
    else
        Warn(line, why);
}

int Collected::TakeExact(std::string_view text, std::size_t line, int previousBlockBody)
{
    // After a block that was dropped it has no body, quietly: the drop is told.
    std::string why;
    std::optional<ExactBody> b;
    if (previousBlockBody >= 0)
    {
        b = ParseExact(text, &why);
        if (!b)
            Warn(line, why);
    }
    else if (previousBlockBody != -1)
        Warn(line, "it does not follow the nine lines of an object");
    if (!b)
    {
        ignoredExactLine = line;
        return -1;
    }
    b->line = line;
    const auto i = static_cast<std::size_t>(previousBlockBody);
    if (exact.size() <= i)
        exact.resize(i + 1);
    exact[i] = b;
    return previousBlockBody;
}

void Collected::TakeIas15(std::string_view text, std::size_t line, int previousExactBody)
{
    // After an Exact line that was ignored it is ignored too, quietly.
    if (previousExactBody < 0)
    {
        if (ignoredExactLine == 0 || ignoredExactLine + 1 != line)
            Warn(line, "it does not follow an Exact line");
        return;
    }
    std::string why;
    std::optional<Ias15Body> b = ParseIas15(text, &why);
    if (!b)
    {
        Warn(line, why);
        return;
    }
    const auto i = static_cast<std::size_t>(previousExactBody);
    if (ias15.size() <= i)
    {
        ias15.resize(i + 1);
        ias15Lines.resize(i + 1, 0);
    }
    ias15[i] = b;
    ias15Lines[i] = line;
}

std::size_t Collected::Ias15Line(std::size_t i) const
{
    return i < ias15Lines.size() ? ias15Lines[i] : 0;
}

const std::optional<ExactBody>& Collected::Exact(std::size_t i) const
{
    static const std::optional<ExactBody> none;
    return i < exact.size() ? exact[i] : none;
}

const std::optional<Ias15Body>& Collected::Ias15(std::size_t i) const
{
    static const std::optional<Ias15Body> none;
    return i < ias15.size() ? ias15[i] : none;
}
} // namespace sessionfile
