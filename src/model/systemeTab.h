#ifndef PELASTRUM_SYSTEMETAB_H
#define PELASTRUM_SYSTEMETAB_H

#include <cstddef>
#include <vector>

#include "systeme.h"

/// Owning, ordered table of bodies. Elements are stored by value in one
/// contiguous block, so copying a table is a single allocation.
class systemeTab
{
public:
    /// Appends n copies of item at the end.
    void Add(const systeme& item, std::size_t n = 1) { items.insert(items.end(), n, item); }
    /// Inserts n copies of item before position index; an index past the end does nothing.
    void Insert(const systeme& item, std::size_t index, std::size_t n = 1);
    /// Removes the n elements that start at index (fewer if the table ends first);
    /// an index at or beyond the count does nothing.
    void RemoveAt(std::size_t index, std::size_t n = 1);
    /// Removes every element.
    void Clear() { items.clear(); }
    /// Same as Clear.
    void Empty() { items.clear(); }
    /// Number of elements.
    std::size_t GetCount() const { return items.size(); }
    /// The stored element itself; index must be below GetCount().
    systeme& operator[](std::size_t index) { return items[index]; }
    const systeme& operator[](std::size_t index) const { return items[index]; }

private:
    std::vector<systeme> items;
};

#endif // PELASTRUM_SYSTEMETAB_H
