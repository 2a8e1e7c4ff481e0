/*
 * Builds the translated text that names a body and reports its figures and the simulated time.
 * BodyReadout puts BodyTitle on its first line, then measures the body against the state Locate
 * fills in; TimeReadout works alone. Nothing is stored between calls.
 */
#include "bodyReadout.h"

#include <wx/intl.h>

#include <cmath>
#include <string>

namespace
{
// Length of (x1 - x0, y1 - y0), the differences taken in double.
double Norm(float x1, double x0, float y1, double y0)
{
    // Widened first, because squares can outgrow float: a 1e20 m difference squares to 1e40, past
    // float's limit of about 3.4e38.
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y1) - y0;
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

wxString BodyTitle(const univers& u, int index)
{
    const wxString number = wxString::Format(_("Object %d"), index);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    const std::string& name =
        index >= 0 ? u.GetBodies().GetName(static_cast<std::size_t>(index)) : std::string();
    return name.empty() ? number : number + " (" + wxString::FromUTF8(name) + ")";
}

wxString BodyReadout(const univers& u, int index, const ViewOrigin& origin, units::Style style)
{
    const systeme b = u.GetSystem(index);
    ViewOrigin::State o; // at rest at (0, 0) m unless found
    origin.Locate(u, o);
    const double distance = Norm(b.GetX(), o.x, b.GetY(), o.y);
    // Length of the velocity difference, not a difference of speeds: (0, 5) seen from (0, -5) m/s
    // gives 10, not 0.
    const double speed = Norm(b.GetVx(), o.vx, b.GetVy(), o.vy);
    if (style == units::Style::Scientific)
        return BodyTitle(u, index) + "\n" +
               wxString::Format(_("Mass = %e kg"), static_cast<double>(b.GetMass())) + "\n" +
               wxString::Format(_("Radius = %e m"), static_cast<double>(b.GetRadius())) + "\n" +
               wxString::Format(_("Distance = %e m"), distance) + "\n" +
               wxString::Format(_("Speed = %e m/s"), speed);
    using units::Dimension;
    return BodyTitle(u, index) + "\n" + _("Mass = ") +
           units::Format(static_cast<double>(b.GetMass()), Dimension::Mass, style) + "\n" +
           _("Radius = ") +
           units::Format(static_cast<double>(b.GetRadius()), Dimension::Length, style) + "\n" +
           _("Distance = ") + units::Format(distance, Dimension::Length, style) + "\n" +
           _("Speed = ") + units::Format(speed, Dimension::Speed, style);
}

wxString TimeReadout(double time, units::Style style, const std::optional<units::Epoch>& epoch)
{
    // Tested before the style, so a date wins even under Scientific.
    if (epoch)
    {
        const wxString date = units::FormatDate(*epoch, time, style);
        // An empty date falls through to the elapsed time.
        if (!date.empty())
            return _("Time : ") + date;
    }
    if (style == units::Style::Scientific)
        return wxString::Format(_("Time : %e s"), time);
    return _("Time : ") + units::Format(time, units::Dimension::Time, style);
}
