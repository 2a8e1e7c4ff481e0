#include "systemeTab.h"

#include <algorithm>
#include <string_view>

void systemeTab::Add(const systeme& item, std::size_t n)
{
    items.insert(items.end(), n, item);
    if (names)
        OwnNames().resize(items.size());
}

void systemeTab::Insert(const systeme& item, std::size_t index, std::size_t n)
{
    if (index > items.size())
        return;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), n, item);
    if (names)
    {
        std::vector<std::string>& own = OwnNames();
        own.insert(own.begin() + static_cast<std::ptrdiff_t>(index), n, std::string());
    }
}

void systemeTab::RemoveAt(std::size_t index, std::size_t n)
{
    if (index >= items.size())
        return;
    const std::size_t last = index + std::min(n, items.size() - index);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index),
                items.begin() + static_cast<std::ptrdiff_t>(last));
    if (names)
    {
        std::vector<std::string>& own = OwnNames();
        own.erase(own.begin() + static_cast<std::ptrdiff_t>(index),
                  own.begin() + static_cast<std::ptrdiff_t>(last));
        ForgetEmptyNames();
    }
}

void systemeTab::Clear()
{
    items.clear();
    names.reset();
}

const std::string& systemeTab::GetName(std::size_t index) const
{
    static const std::string none;
    return names && index < names->size() ? (*names)[index] : none;
}

void systemeTab::SetName(std::size_t index, std::string_view name)
{
    if (index >= items.size())
        return;
    std::string clean = CleanBodyName(name);
    if (clean == GetName(index))
        return;
    OwnNames()[index] = std::move(clean);
    ForgetEmptyNames();
}

std::vector<std::string>& systemeTab::OwnNames()
{
    // Another table (a recorded state, the step thread's copy) may share
    // them: those are copied before a write. Only this table can make a new
    // sharer, so one owner stays the only one while it writes.
    if (!names)
        names = std::make_shared<std::vector<std::string>>(items.size());
    else if (names.use_count() > 1)
        names = std::make_shared<std::vector<std::string>>(*names);
    return *names;
}

void systemeTab::ForgetEmptyNames()
{
    if (names &&
        std::all_of(names->begin(), names->end(), [](const std::string& n) { return n.empty(); }))
        names.reset();
}

namespace
{
// U+FFFD REPLACEMENT CHARACTER in UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// What a lead byte begins: the character's length in bytes (0 for a byte
// that begins none) and the range its second byte must be in, which rules
// out the overlong forms, the surrogates and what lies past U+10FFFF.
struct Lead
{
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
};

Lead LeadOf(unsigned char lead)
{
    Lead l;
    if (lead >= 0xC2 && lead <= 0xDF)
        l.length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        l.length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        l.length = 4;
    if (lead == 0xE0)
        l.low = 0xA0;
    else if (lead == 0xED)
        l.high = 0x9F;
    else if (lead == 0xF0)
        l.low = 0x90;
    else if (lead == 0xF4)
        l.high = 0x8F;
    return l;
}

// Bytes of a well-formed beginning of the character at text[i] (a non-ASCII
// lead byte): its whole length when it is complete.
std::size_t WellFormedBytes(std::string_view text, std::size_t i, const Lead& lead)
{
    std::size_t taken = 1;
    while (lead.length != 0 && taken < lead.length && i + taken < text.size())
    {
        const auto next = static_cast<unsigned char>(text[i + taken]);
        const unsigned char low = taken == 1 ? lead.low : 0x80;
        const unsigned char high = taken == 1 ? lead.high : 0xBF;
        if (next < low || next > high)
            break;
        ++taken;
    }
    return taken;
}

// text with every ill-formed UTF-8 sequence replaced by U+FFFD, one for
// each maximal part of a sequence that could have begun a character (as
// Unicode recommends, chapter 3): a stray continuation byte, a byte that
// begins no character (C0, C1, F5 to FF), a sequence cut short, an overlong
// form, a surrogate or a code point past U+10FFFF. Well-formed text is
// returned as it is.
std::string ValidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
        {
            out += text[i++];
            continue;
        }
        const Lead lead = LeadOf(byte);
        const std::size_t taken = WellFormedBytes(text, i, lead);
        if (lead.length != 0 && taken == lead.length)
            out.append(text.substr(i, lead.length));
        else
            out += kReplacement;
        i += taken;
    }
    return out;
}
} // namespace

std::string CleanBodyName(std::string_view name)
{
    std::string clean = ValidUtf8(name);
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    const std::size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    if (clean.size() > kMaxBodyNameBytes)
    {
        std::size_t cut = kMaxBodyNameBytes;
        // Back to the first byte of a character: continuation bytes are 10xxxxxx.
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0u) == 0x80u)
            --cut;
        clean.resize(cut);
        clean = clean.substr(0, clean.find_last_not_of(' ') + 1);
    }
    return clean;
}
