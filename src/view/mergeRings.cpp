/*
 * Turns each merge of a report into a ring that is stepped frame by frame and dropped after its
 * last one. Add copies the merged body's place, size and colour, so a ring needs no universe
 * afterwards; RadiusPx and ColourAt work out its look from the frame that Advance counts.
 */
#include "mergeRings.h"

#include <algorithm>
#include <cmath>

void MergeRings::Add(const univers& after, const MergeReport& report, const ViewOrigin& origin)
{
    ViewOrigin::State o;
    origin.Locate(after, o);
    for (const MergeReport::Pair& pair : report.merges)
    {
        // The kept body may itself have merged into another since, so its final number is looked
        // up.
        const int body = report.Follow(pair.kept);
        if (body < 0 || body >= after.GetSystemNumber())
            continue;
        const systeme b = after.GetSystem(body);
        MergeRing ring;
        ring.dx = static_cast<double>(b.GetX()) - o.x;
        ring.dy = static_cast<double>(b.GetY()) - o.y;
        ring.radius = b.GetRadius();
        ring.red = b.GetRed();
        ring.green = b.GetGreen();
        ring.blue = b.GetBlue();
        rings.push_back(ring);
    }
}

bool MergeRings::Advance()
{
    for (MergeRing& ring : rings)
        ++ring.frame;
    rings.erase(std::remove_if(rings.begin(), rings.end(),
                               [](const MergeRing& r) { return r.frame >= kFrames; }),
                rings.end());
    return !rings.empty();
}

double MergeRings::RadiusPx(const MergeRing& ring, float zoom)
{
    // Truncated and floored as a body's disc is drawn (at least 3 px).
    const double disc = std::max(3.0, std::trunc(ring.radius * static_cast<double>(zoom)));
    // A 10 px disc at frame 2 gives 10 + 4 + 6 = 20 px.
    return disc + 4.0 + kGrowthPx * ring.frame;
}

void MergeRings::ColourAt(const MergeRing& ring, unsigned char rgb[3])
{
    // At frame 6 of 12 the fade is 0.5, which takes a channel of 100 to 178.
    const double fade = static_cast<double>(ring.frame) / kFrames; // 0 new, towards 1
    const unsigned char c[3] = {ring.red, ring.green, ring.blue};
    for (int k = 0; k < 3; ++k)
        rgb[k] = static_cast<unsigned char>(std::lround(c[k] + (255.0 - c[k]) * fade));
}
