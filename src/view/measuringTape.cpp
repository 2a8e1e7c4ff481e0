/*
 * Keeps the two ends of a tape in metres from the view's origin, and converts them to pixels for
 * drawing and from pixels for dragging. MoveTo puts an end down free; Drop does the same and then
 * sticks it to a body found under that pixel. A stuck end is read from its body in the universe
 * passed in, so its stored place is just what Follow last wrote. After merges, Renumber has to run
 * before Follow sees the merged universe, because an old number may by then name another body.
 */
#include "measuringTape.h"

#include <cmath>

#include "bodyHitTest.h"

namespace
{
bool Located(const univers& u, const ViewOrigin& origin, ViewOrigin::State& state)
{
    return origin.Locate(u, state) && std::isfinite(state.x) && std::isfinite(state.y);
}

// The upper bound matters once bodies are gone: with 3 left, an end on body 3 counts as free and
// its stored place is used.
bool StuckToBody(const univers& u, const MeasuringTape::End& e)
{
    return e.body >= 0 && e.body < u.GetSystemNumber();
}
} // namespace

bool MeasuringTape::Where(const univers& u, const ViewOrigin& origin, int k, double& x,
                          double& y) const
{
    ViewOrigin::State state;
    if (k < 0 || k > 1 || !Located(u, origin, state))
        return false;
    const End& e = ends[k];
    if (!StuckToBody(u, e))
    {
        x = e.x;
        y = e.y;
        return true;
    }
    const systeme b = u.GetSystem(e.body);
    x = static_cast<double>(b.GetX()) - state.x;
    y = static_cast<double>(b.GetY()) - state.y;
    return true;
}

bool MeasuringTape::PixelsOf(const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                             PlaneMapping::Segment& s) const
{
    PlaneMapping::Origin o;
    if (!m.OriginOf(u, origin, o))
        return false;
    double X[2], Y[2];
    for (int k = 0; k < 2; ++k)
    {
        // A stuck end is on its body's drawn centre, as its disc is.
        if (StuckToBody(u, ends[k]))
        {
            if (!m.PixelOf(o, u.GetSystem(ends[k].body), X[k], Y[k]))
                return false;
            continue;
        }
        m.PointPixel(o, ends[k].x, ends[k].y, X[k], Y[k]);
        if (!std::isfinite(X[k]) || !std::isfinite(Y[k]))
            return false;
    }
    // Written only once both ends have finite pixels, so a false result leaves s as it was.
    s = PlaneMapping::Segment{X[0], Y[0], X[1], Y[1]};
    return true;
}

double MeasuringTape::Length(const univers& u, const ViewOrigin& origin) const
{
    double x0, y0, x1, y1;
    if (!Where(u, origin, 0, x0, y0) || !Where(u, origin, 1, x1, y1))
        return 0.0;
    return std::hypot(x1 - x0, y1 - y0);
}

wxString MeasuringTape::LengthText(const univers& u, const ViewOrigin& origin,
                                   units::Style style) const
{
    return units::Format(Length(u, origin), units::Dimension::Length, style);
}

int MeasuringTape::HandleAt(const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                            int px, int py) const
{
    PlaneMapping::Segment s;
    if (!shown || !PixelsOf(m, u, origin, s))
        return -1;
    // The reach is a circle, edge included: 3 px across and 5 down is 5.83 away and takes the
    // handle, 5 and 4 is 6.40 and misses.
    if (std::hypot(px - s.x1, py - s.y1) <= kHandleReach)
        return 1;
    if (std::hypot(px - s.x0, py - s.y0) <= kHandleReach)
        return 0;
    return -1;
}

bool MeasuringTape::MoveTo(int k, const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                           int px, int py)
{
    PlaneMapping::Origin o;
    double wx, wy;
    if (k < 0 || k > 1 || !m.OriginOf(u, origin, o) || !m.WorldOf(o, px, py, wx, wy))
        return false;
    // The origin is taken off to store an offset: world x 50 with the origin at 20 is kept as 30.
    // The -1 also frees an end that was stuck.
    ends[k] = End{-1, wx - o.ox, wy - o.oy};
    return true;
}

void MeasuringTape::Drop(int k, const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                         int px, int py)
{
    if (!MoveTo(k, m, u, origin, px, py))
        return;
    const int body = BodyHitTest::BodyAt(m, u, origin, px, py);
    if (body < 0)
        return;
    ends[k].body = body;
    // Replaces the pointer's point with the body's centre at once, so that the end is left there
    // if the body goes before the next Follow.
    Follow(u, origin);
}

void MeasuringTape::Place(const PlaneMapping& m, const univers& u, const ViewOrigin& origin)
{
    const int row = m.Height() / 2;
    // A width of 401 puts the ends at columns 100 and 301. If either move fails, placed keeps its
    // value.
    if (MoveTo(0, m, u, origin, m.Width() / 4, row) &&
        MoveTo(1, m, u, origin, m.Width() - m.Width() / 4, row))
        placed = true;
}

void MeasuringTape::Follow(const univers& u, const ViewOrigin& origin)
{
    for (int k = 0; k < 2; ++k)
    {
        End& e = ends[k];
        if (e.body < 0)
            continue;
        if (!StuckToBody(u, e))
        {
            e.body = -1; // gone: left where it was last seen
            continue;
        }
        double x, y;
        // When the origin can't be found, the end stays stuck and keeps its last place.
        if (Where(u, origin, k, x, y))
        {
            e.x = x;
            e.y = y;
        }
    }
}

void MeasuringTape::Renumber(const MergeReport& report)
{
    for (End& e : ends)
        if (e.body >= 0)
            e.body = report.Follow(e.body);
}
