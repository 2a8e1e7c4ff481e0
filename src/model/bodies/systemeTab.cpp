#include "systemeTab.h"

#include <algorithm>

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

std::string CleanBodyName(std::string_view name)
{
    std::string clean(name);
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
