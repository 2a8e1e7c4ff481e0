#ifndef PELASTRUM_SYSTEMETAB_H
#define PELASTRUM_SYSTEMETAB_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "systeme.h"

/// Owning, ordered table of bodies, and the names some of them may have.
/// Bodies are stored by value in one contiguous block, so copying a table is
/// a single allocation; the names, kept beside them (and none at all until a
/// body is named), are shared between copies until one of them changes a
/// name, so the recorded states of a named universe cost no more than those
/// of an unnamed one. A name follows its body through Insert and RemoveAt;
/// operator[] replaces a body and keeps the name at its place.
class systemeTab
{
public:
    /// Appends n copies of item at the end, without a name.
    void Add(const systeme& item, std::size_t n = 1);
    /// Inserts n copies of item before position index, without a name; an
    /// index past the end does nothing.
    void Insert(const systeme& item, std::size_t index, std::size_t n = 1);
    /// Removes the n elements that start at index (fewer if the table ends first);
    /// an index at or beyond the count does nothing.
    void RemoveAt(std::size_t index, std::size_t n = 1);
    /// Removes every element.
    void Clear();
    /// Number of elements.
    std::size_t GetCount() const { return items.size(); }
    /// The stored element itself; index must be below GetCount().
    systeme& operator[](std::size_t index) { return items[index]; }
    const systeme& operator[](std::size_t index) const { return items[index]; }

    /// The name of body index, UTF-8; empty for a body without a name or an
    /// index outside the table.
    const std::string& GetName(std::size_t index) const;
    /// Names body index (nothing for an index outside the table): name is
    /// cleaned first (CleanBodyName); an empty name takes the name away.
    void SetName(std::size_t index, std::string_view name);
    /// True when at least one body has a name.
    bool HasNames() const { return names != nullptr; }

private:
    // The names beside items, for writing: this table's own (copied first
    // when another table shares them; made, as many as items, when there
    // are none). The caller keeps them as many as items.
    std::vector<std::string>& OwnNames();
    // Drops the names when none is left.
    void ForgetEmptyNames();

    std::vector<systeme> items;
    // items.size() names, shared between copies (never changed while
    // shared); null when no body has one.
    std::shared_ptr<std::vector<std::string>> names;
};

/// The longest name a body keeps, bytes of UTF-8.
inline constexpr std::size_t kMaxBodyNameBytes = 200;

/// name as a body keeps it: well-formed UTF-8, each ill-formed sequence (a
/// file written in another encoding, a byte gone wrong) replaced by U+FFFD
/// so that the rest of the name still shows; every control character (a
/// line end, a tab) becomes a space, the spaces at either end go, and the
/// text is cut to kMaxBodyNameBytes without splitting a UTF-8 character.
std::string CleanBodyName(std::string_view name);

#endif // PELASTRUM_SYSTEMETAB_H
