#ifndef PELASTRUM_LISTOBJECTENTRY_H
#define PELASTRUM_LISTOBJECTENTRY_H

// The texts of one entry of the list dialog, shared by its two ways of
// showing entries (one control per text, or drawn by objectListCanvas).

#include <wx/intl.h>
#include <wx/string.h>

#include "quantityUnits.h"
#include "systeme.h"

/// The blank label shown in the body's colour.
inline wxString SwatchText()
{
    return _("       ");
}

/// "   Object i :", bodies numbered from 0.
inline wxString EntryTitle(int i)
{
    return wxString::Format(_("   Object %d :"), i);
}

/// Mass, radius, position and speed, three lines: in %e notation and SI
/// units under Scientific, else as style shows them.
inline wxString EntryParameters(const systeme& body, units::Style style = units::Style::Scientific)
{
    if (style == units::Style::Scientific)
        return wxString::Format(_("Mass = %e kg; Radius = %e m\nPosition X = %e m; Y = %e m\n"
                                  "Speed VX = %e m/s; VY = %e m/s\n"),
                                double(body.GetMass()), double(body.GetRadius()),
                                double(body.GetX()), double(body.GetY()), double(body.GetVx()),
                                double(body.GetVy()));
    using units::Dimension;
    const auto shown = [style](float value, Dimension dimension) {
        return units::Format(static_cast<double>(value), dimension, style);
    };
    return _("Mass = ") + shown(body.GetMass(), Dimension::Mass) + _("; Radius = ") +
           shown(body.GetRadius(), Dimension::Length) + "\n" + _("Position X = ") +
           shown(body.GetX(), Dimension::Length) + _("; Y = ") +
           shown(body.GetY(), Dimension::Length) + "\n" + _("Speed VX = ") +
           shown(body.GetVx(), Dimension::Speed) + _("; VY = ") +
           shown(body.GetVy(), Dimension::Speed) + "\n";
}

#endif // PELASTRUM_LISTOBJECTENTRY_H
