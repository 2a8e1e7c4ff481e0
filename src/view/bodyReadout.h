#ifndef PELASTRUM_BODYREADOUT_H
#define PELASTRUM_BODYREADOUT_H

// Text only (wxBase): no toolkit GUI header may be included here.

#include <wx/string.h>

#include "univers.h"

/// The plane view's read-out of body index of u, five lines: its index, mass
/// (kg), radius (m), and its distance (m) and speed (m/s) relative to body
/// originIndex, each number in "%e" form under the current numeric locale.
/// Worked in double from the bodies' floats. An index outside the table reads
/// as a default body; so does an origin outside it (at rest at (0, 0) m).
wxString BodyReadout(const univers& u, int index, int originIndex);

#endif // PELASTRUM_BODYREADOUT_H
