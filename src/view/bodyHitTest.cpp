#include "bodyHitTest.h"

#include <algorithm>

int BodyHitTest::BodyAt(const PlaneMapping& m, const univers& u, const ViewOrigin& origin, int px,
                        int py)
{
    if (px < 0 || py < 0 || px >= m.Width() || py >= m.Height())
        return -1;
    PlaneMapping::Origin o;
    if (!m.OriginOf(u, origin, o))
        return -1;
    // Last drawn first: the first match from the top is the one on top.
    for (int i = u.GetSystemNumber() - 1; i >= 0; --i)
    {
        PlaneMapping::Disc d;
        if (!m.DiscOf(o, u.GetSystem(i), d))
            continue;
        // Centres and radii are below 2^129 px even far outside the area:
        // their squares stay finite in double.
        const double dx = px - d.x;
        const double dy = py - d.y;
        const double reach = std::max(d.r, kMinReach);
        if (dx * dx + dy * dy <= reach * reach)
            return i;
    }
    return -1;
}
