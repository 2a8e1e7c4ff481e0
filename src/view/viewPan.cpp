#include "viewPan.h"

#include <cmath>

namespace
{
bool UsableZoom(float zoom)
{
    return zoom > 0.0f && std::isfinite(zoom);
}
} // namespace

ViewPan ViewPan::MovedBy(double dx, double dy, float zoom) const
{
    if (!UsableZoom(zoom))
        return *this;
    // What is drawn moves right when the centre's point moves left; screen y
    // grows downward, world y upward.
    const double z = zoom;
    ViewPan moved;
    moved.x = x - dx / z;
    moved.y = y + dy / z;
    return moved;
}

ViewPan ViewPan::ZoomedAbout(double px, double py, double cx, double cy, float zoom,
                             float newZoom) const
{
    if (!UsableZoom(zoom) || !UsableZoom(newZoom))
        return *this;
    // The point under (px, py) is (px - cx) / zoom right of the centre's
    // point before and must be (px - cx) / newZoom right of it after.
    const double shrink = 1.0 / static_cast<double>(zoom) - 1.0 / static_cast<double>(newZoom);
    ViewPan zoomed;
    zoomed.x = x + (px - cx) * shrink;
    zoomed.y = y - (py - cy) * shrink;
    return zoomed;
}

ViewPan ViewPan::Putting(double dx, double dy, int X, int Y, int cx, int cy, float zoom) const
{
    if (!UsableZoom(zoom))
        return *this;
    // Truncation toward zero lands a scaled offset of t + 0.5 (or t - 0.5
    // when negative) on t.
    auto halfOn = [](int t) { return t + (t < 0 ? -0.5 : 0.5); };
    const double z = zoom;
    ViewPan put;
    put.x = dx - halfOn(X - cx) / z;
    put.y = dy - halfOn(cy - Y) / z;
    return put;
}
