#include "systemeTab.h"

#include <algorithm>

void systemeTab::Insert(const systeme& item, std::size_t index, std::size_t n)
{
    if (index > items.size())
        return;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), n, item);
}

void systemeTab::RemoveAt(std::size_t index, std::size_t n)
{
    if (index >= items.size())
        return;
    const std::size_t last = index + std::min(n, items.size() - index);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index),
                items.begin() + static_cast<std::ptrdiff_t>(last));
}
