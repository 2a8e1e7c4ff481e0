#ifndef PELASTRUM_CLOCKSTATUS_H
#define PELASTRUM_CLOCKSTATUS_H

// The text of the status bar's clock field: whether time runs, the time step
// and the scale of the view, in units a reader takes in at a glance.

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "mergeTouching.h"
#include "quantityUnits.h"
#include "univers.h"
#include "universeEnergy.h"

/// seconds (s) in the largest of s, min, h, d, yr (365.25 d) in which the
/// value is at least 10 (s when none is), as "%.3g unit": "150 s", "25 min".
wxString FormatTimeStep(double seconds);

/// metres in the largest of m, km, Mm, AU in which the value is at least 1
/// (m when none is), as "%.3g unit": "500 km".
wxString FormatLength(double metres);

/// "Running · step 150 s · 1 px = 500 km" (or "Paused ..."): step in s,
/// zoom in pixels per metre. With substeps (the adaptive integrator's count
/// in the last tick; 0 for none), "Running · step 150 s (12 substeps) · ...".
/// Under units other than Scientific the step and the scale are shown in
/// them (units::Format): "step 1.778 d · 1 px = 0.0065 AU".
wxString ClockStatusText(bool running, float step, float zoom, std::uint64_t substeps = 0,
                         units::Style style = units::Style::Scientific);

/// "Energy drift: +3.2e-05": (E - E0) / |E0| with E = now.total and E0 =
/// baseline.total (J). Empty when now has no pair of bodies with mass or E0
/// is 0; "No drift: bodies share a place" when either energy is not finite.
wxString EnergyDriftText(const UniverseEnergy& baseline, const UniverseEnergy& now);

/// "Trails keep the last 212 steps: the history may take 1 GiB": said when
/// a universe is too large for the history's budget (bytes) to hold every
/// step of the trails; steps is how many it holds.
wxString TrailLimitText(std::size_t steps, std::size_t budgetBytes);

/// What the status bar says of a step's merges: "Objects 0 and 6 merged
/// into Object 0 (Earth), now 5.980250e+24 kg", the mass in style's units,
/// with "(and 2 more merges)" when there were others; after is the universe
/// just after them. Empty when report has none.
wxString MergeText(const univers& after, const MergeReport& report, units::Style style);

/// How much of real time the running clock keeps up with: the steps taken
/// per period of the clock's timer, over its last kWindow periods. A step
/// that takes longer than a period makes the clock wait for it, so fewer
/// steps than periods go by.
class ClockPace
{
public:
    /// Periods looked back over (3 s at 150 ms).
    static constexpr int kWindow = 20;
    /// Periods needed before the pace is told.
    static constexpr int kLeast = 5;
    /// Below this percentage the clock is said to be behind.
    static constexpr int kBehindBelow = 95;

    /// A period of the timer went by.
    void Ticked();
    /// A step was taken and recorded.
    void Stepped();
    /// Forgets the periods so far (the clock started or stopped).
    void Reset();
    /// Steps per period over the window, in percent (at most 100); 100
    /// while fewer than kLeast periods went by.
    int Percent() const;
    /// True when the clock keeps up with less than kBehindBelow percent.
    bool Behind() const { return Percent() < kBehindBelow; }

private:
    std::array<int, kWindow> steps{}; // per period, a ring; the current one at next - 1
    int periods = 0;                  // periods begun, up to kWindow + 1 counted
    int next = 0;                     // the ring's slot for the next period
};

/// "Running at 63 % of real time".
wxString ClockPaceText(int percent);

#endif // PELASTRUM_CLOCKSTATUS_H
