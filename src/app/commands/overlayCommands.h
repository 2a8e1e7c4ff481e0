#ifndef PELASTRUM_OVERLAYCOMMANDS_H
#define PELASTRUM_OVERLAYCOMMANDS_H

// The View menu's switches for what is drawn over and under the bodies:
// Velocity Arrows, Grid, Scale Bar, Gravity Arrows, Measuring Tape and
// Predicted Paths, each remembered from one run to the next in the
// configuration file.

#include <wx/event.h>

#include "commandContext.h"

/// View, Velocity Arrows (V), Grid (G), Scale Bar, Gravity Arrows (A),
/// Measuring Tape (D) and Predicted Paths (T), bound on the main window. All
/// off at start unless an earlier run left them on.
class OverlayCommands : public wxEvtHandler
{
public:
    explicit OverlayCommands(const CommandContext& context);

    /// The configuration keys, "/View/..." ("1" on, "0" off).
    static const char* const kVelocityArrowsKey;
    static const char* const kGridKey;
    static const char* const kScaleBarKey;
    static const char* const kGravityArrowsKey;
    static const char* const kMeasuringTapeKey;
    static const char* const kPredictedPathsKey;

private:
    // Switches the overlay of the event's item: a menu click and its key
    // both flip what is shown.
    void OnSwitch(wxCommandEvent& event);
    // Shows overlay id as on, ticks its item.
    void Show(int id, bool on);
    // Whether overlay id is shown now.
    bool Shown(int id) const;

    CommandContext ctx;
};

#endif // PELASTRUM_OVERLAYCOMMANDS_H
