#include "univArray.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace
{
// Serial numbers for snapshots, shared by every history of the process so
// that none is given twice.
std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

void univArray::Add(const univers& item, std::size_t nInsert)
{
    for (std::size_t k = 0; k < nInsert; ++k)
    {
        if (count < slots.size())
        {
            // A spare slot follows the live range: copy-assigning into it
            // keeps its body vector's capacity.
            Entry& e = slots[Slot(count)];
            *e.state = item;
            e.serial = NextSerial();
        }
        else
        {
            // The ring is full. Unroll it so that the live range starts at 0,
            // then grow at the end; this happens only while the history is
            // longer than it has ever been.
            std::rotate(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(head),
                        slots.end());
            head = 0;
            slots.push_back(Entry{std::make_unique<univers>(item), NextSerial()});
        }
        ++count;
    }
}

void univArray::RemoveAt(std::size_t uiIndex, std::size_t nRemove)
{
    if (uiIndex >= count || nRemove == 0)
        return;
    nRemove = std::min(nRemove, count - uiIndex);
    if (uiIndex == 0)
    {
        // The common case (the history's cap): the oldest ones become spares.
        head = Slot(nRemove);
    }
    else
    {
        // Move the later snapshots down by swapping pointers, which carries
        // the removed ones to the end of the live range, where they become
        // spares.
        for (std::size_t k = uiIndex; k + nRemove < count; ++k)
            std::swap(slots[Slot(k)], slots[Slot(k + nRemove)]);
    }
    count -= nRemove;
}

void univArray::Clear()
{
    slots.clear();
    slots.shrink_to_fit();
    head = 0;
    count = 0;
}
