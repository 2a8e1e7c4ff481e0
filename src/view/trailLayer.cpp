#include "trailLayer.h"

#include <algorithm>

#include "dotRows.h"
#include "pairWorker.h"

namespace
{
constexpr int kColourBits = 24;
constexpr std::uint64_t kColourMask = (std::uint64_t{1} << kColourBits) - 1;

// Writes the dots of some snapshots into a w x h layer of packed pixels
// (serial and colour, TrailLayer::pixels), as the sink of
// PlaneMapping::ForEachDot; the snapshot's serial is set before its dots.
class PackedDots
{
public:
    PackedDots(std::uint64_t* layer, int width, int height) : out(layer), w(width), h(height) {}

    void SetSerial(std::uint64_t serial) { high = serial << kColourBits; }

    void Dot(int x, int y, int /*index*/, const systeme& b)
    {
        const std::uint64_t value = high | std::uint64_t{b.GetRed()} |
                                    std::uint64_t{b.GetGreen()} << 8 |
                                    std::uint64_t{b.GetBlue()} << 16;
        dotrows::ForEachDotRow(x, y, w, h, [&](int x0, int y0, int count) {
            std::uint64_t* p = out + std::ptrdiff_t{y0} * w + x0;
            std::fill(p, p + count, value);
        });
    }

private:
    std::uint64_t* out;     // not owned
    int w, h;               // px
    std::uint64_t high = 0; // the snapshot's serial, shifted above the colour
};

// The dots of history's snapshots [first, last) into layer, in order.
void DrawSnapshots(const PlaneMapping& m, const univArray& history, const ViewOrigin& origin,
                   std::size_t first, std::size_t last, std::uint64_t* layer)
{
    PackedDots dots(layer, m.Width(), m.Height());
    for (std::size_t s = first; s < last; ++s)
    {
        dots.SetSerial(history.GetSerial(s));
        m.ForEachDot(history, origin, dots, s, s + 1);
    }
}
} // namespace

bool TrailLayer::Placement::operator==(const Placement& p) const
{
    // Values compared as numbers: a zero of either sign places every dot on
    // the same pixel, and a NaN, equal to nothing, draws everything again.
    return w == p.w && h == p.h && zoom == p.zoom && panX == p.panX && panY == p.panY &&
           origin.body == p.origin.body && origin.centreOfMass == p.origin.centreOfMass;
}

long TrailLayer::NewestDrawnAt(const univArray& history) const
{
    if (history.GetCount() == 0)
        return -1;
    // The states drawn that are older than history's oldest were dropped from
    // its start; the rest must be its first states, in order. Serials grow
    // along both.
    const auto kept =
        std::lower_bound(drawnSerials.begin(), drawnSerials.end(), history.GetSerial(0));
    const auto count = static_cast<std::size_t>(drawnSerials.end() - kept);
    if (count == 0 || count > history.GetCount())
        return -1;
    for (std::size_t k = 0; k < count; ++k)
        if (history.GetSerial(k) != kept[static_cast<std::ptrdiff_t>(k)])
            return -1;
    return static_cast<long>(count) - 1;
}

void TrailLayer::RedrawAll(const PlaneMapping& m, const univArray& history,
                           const ViewOrigin& origin, PairWorker* worker)
{
    const std::size_t area =
        static_cast<std::size_t>(m.Width()) * static_cast<std::size_t>(m.Height());
    pixels.assign(area, 0);
    std::size_t dots = 0;
    const std::size_t half = dotrows::HalfOfDots(history, dots);
    const PairWorker::Lease lease(worker, dots >= dotrows::kDotsWorthSharing);
    if (!lease.Held())
    {
        DrawSnapshots(m, history, origin, 0, history.GetCount(), pixels.data());
        return;
    }
    // Each thread takes half of the snapshots into a layer of its own; a
    // later dot has the larger packed value, so the larger of the two is the
    // pixel that drawing in order leaves.
    helperPixels.assign(area, 0);
    lease.RunBoth(
        [&] { DrawSnapshots(m, history, origin, 0, half, pixels.data()); },
        [&] { DrawSnapshots(m, history, origin, half, history.GetCount(), helperPixels.data()); });
    for (std::size_t k = 0; k < area; ++k)
        pixels[k] = std::max(pixels[k], helperPixels[k]);
}

void TrailLayer::Update(const PlaneMapping& m, const univArray& history, const ViewOrigin& origin,
                        PairWorker* worker)
{
    const Placement now{m.Width(), m.Height(), m.Zoom(), m.PanX(), m.PanY(), origin};
    const long newestAt = now == placement ? NewestDrawnAt(history) : -1;
    redrewAll = newestAt < 0;
    if (redrewAll)
    {
        placement = now;
        RedrawAll(m, history, origin, worker);
    }
    else
    {
        DrawSnapshots(m, history, origin, static_cast<std::size_t>(newestAt) + 1,
                      history.GetCount(), pixels.data());
    }
    drawnSerials.clear();
    for (std::size_t s = 0; s < history.GetCount(); ++s)
        drawnSerials.push_back(history.GetSerial(s));
}

void TrailLayer::DrawOnto(unsigned char* rows, int rowStride, int redOffset, int greenOffset,
                          int blueOffset) const
{
    if (drawnSerials.empty())
        return;
    // The first packed value still shown: the oldest state's in the history.
    const std::uint64_t shown = drawnSerials.front() << kColourBits;
    for (int y = 0; y < placement.h; ++y)
    {
        const std::uint64_t* from = pixels.data() + std::ptrdiff_t{y} * placement.w;
        unsigned char* to = rows + std::ptrdiff_t{y} * rowStride;
        for (int x = 0; x < placement.w; ++x, to += 3)
        {
            const std::uint64_t v = from[x];
            if (v < shown)
                continue;
            const std::uint64_t colour = v & kColourMask;
            to[redOffset] = static_cast<unsigned char>(colour);
            to[greenOffset] = static_cast<unsigned char>(colour >> 8);
            to[blueOffset] = static_cast<unsigned char>(colour >> 16);
        }
    }
}
