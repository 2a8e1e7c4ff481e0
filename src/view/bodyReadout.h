#ifndef PELASTRUM_BODYREADOUT_H
#define PELASTRUM_BODYREADOUT_H

// Text only (wxBase): no toolkit GUI header may be included here.

#include <wx/string.h>

#include <optional>

#include "calendarDate.h"
#include "quantityUnits.h"
#include "univers.h"
#include "viewOrigin.h"

/// How body index of u is named to the user: "Object 3", or, for a body
/// with a name, "Object 3 (Earth)".
wxString BodyTitle(const univers& u, int index);

/// The plane view's read-out of body index of u, five lines: its title
/// (BodyTitle), mass (kg), radius (m), and its distance (m) and speed (m/s)
/// relative to origin
/// (a body, or the centre of mass: ViewOrigin::Locate), each number as style
/// shows it ("%e" SI under Scientific) under the current numeric locale.
/// Worked in double from the bodies' floats. An index outside the table
/// reads as a default body; an origin that u does not have reads as at rest
/// at (0, 0) m.
wxString BodyReadout(const univers& u, int index, const ViewOrigin& origin,
                     units::Style style = units::Style::Scientific);

/// The view's time line: "Time : 1.500000e+02 s" under Scientific, the time
/// as style shows it otherwise ("Time : 2.5 min"), and the calendar date
/// when the universe has an epoch ("Time : 2026 May 21 14:03 UTC"). time in s.
wxString TimeReadout(double time, units::Style style, const std::optional<units::Epoch>& epoch);

#endif // PELASTRUM_BODYREADOUT_H
