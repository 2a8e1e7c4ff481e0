#ifndef PELASTRUM_UNITSCOMMANDS_H
#define PELASTRUM_UNITSCOMMANDS_H

// View, Units: the style every number of the window is shown in, remembered
// from one run to the next in the configuration file. A file that names its
// units (its Session line) shows in them; the remembered choice is the
// user's own and changes only by the menu.

#include <wx/event.h>

#include "commandContext.h"
#include "quantityUnits.h"

/// View, Units, Scientific / Astronomical / Everyday SI, bound on the main
/// window. Scientific at start unless an earlier run chose another.
class UnitsCommands : public wxEvtHandler
{
public:
    explicit UnitsCommands(const CommandContext& context);
    ~UnitsCommands() override;
    UnitsCommands(const UnitsCommands&) = delete;
    UnitsCommands& operator=(const UnitsCommands&) = delete;

    /// The configuration key, "/View/units" (a name of units::StyleName).
    static const char* const kUnitsKey;

private:
    void OnChoose(wxCommandEvent& event);
    // Ticks the item of the session's units.
    void TickShown();

    CommandContext ctx;
    int subscription = 0;
};

#endif // PELASTRUM_UNITSCOMMANDS_H
