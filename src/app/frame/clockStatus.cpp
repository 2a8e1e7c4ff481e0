/*
 * Turns the clock's state, energies, merges and trail limit into status bar text, and measures how
 * well the running clock keeps pace. Times, lengths and byte budgets in the plain style share one
 * helper that picks a unit from a table; other styles go through units::Format. The text functions
 * keep nothing between calls, while ClockPace holds a ring of step counts that Ticked advances,
 * Stepped fills and Percent sums.
 */
#include "clockStatus.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <wx/translation.h>

#include "bodyReadout.h"

namespace
{
struct Unit
{
    const char* name;
    double size; // in the base unit (s or m)
};

// units from the smallest up; the value is shown in the largest unit in
// which it is at least least, in the first unit when it is in none.
template <std::size_t N> wxString InLargestUnit(double value, const Unit (&units)[N], double least)
{
    const Unit* chosen = &units[0];
    // A later match replaces an earlier one, so each table must run from small to large. With
    // least 10, 1500 s passes as s (1500) and min (25) but not as h (0.42), giving "25 min". The
    // absolute value lets negative amounts choose a unit the same way.
    for (const Unit& u : units)
        if (std::fabs(value) / u.size >= least)
            chosen = &u;
    return wxString::Format("%.3g %s", value / chosen->size, chosen->name);
}
} // namespace

wxString FormatTimeStep(double seconds)
{
    static const Unit kUnits[] = {
        {"s", 1.0}, {"min", 60.0}, {"h", 3600.0}, {"d", units::kDay}, {"yr", units::kJulianYear}};
    return InLargestUnit(seconds, kUnits, 10.0);
}

wxString FormatLength(double metres)
{
    static const Unit kUnits[] = {
        {"m", 1.0}, {"km", 1e3}, {"Mm", 1e6}, {"AU", units::kAstronomicalUnit}};
    return InLargestUnit(metres, kUnits, 1.0);
}

wxString EnergyDriftText(const UniverseEnergy& baseline, const UniverseEnergy& now)
{
    if (!HasEnergyDrift(baseline, now))
        return wxString();
    // Bodies in one place have an infinite potential: no drift can be told.
    const double drift = EnergyDrift(baseline, now);
    if (!std::isfinite(drift))
        return _("No drift: bodies share a place");
    return wxString::Format(_("Energy drift: %+.1e"), drift);
}

wxString ClockStatusText(bool running, float step, float zoom, std::uint64_t substeps,
                         units::Style style)
{
    const wxString separator = wxString::FromUTF8(" \xC2\xB7 "); // a middle dot between spaces
    const bool scientific = style == units::Style::Scientific;
    // Zoom is in pixels per metre, so its reciprocal is the metres one pixel covers: 2e-6 gives
    // 500000 m, shown as "500 km".
    const double pixel = 1.0 / static_cast<double>(zoom);
    wxString text = (running ? _("Running") : _("Paused")) + separator + _("step") + " " +
                    (scientific ? FormatTimeStep(static_cast<double>(step))
                                : units::Format(step, units::Dimension::Time, style));
    if (substeps > 0)
        text += wxString::Format(substeps == 1 ? _(" (%llu substep)") : _(" (%llu substeps)"),
                                 static_cast<unsigned long long>(substeps));
    return text + separator + "1 px = " +
           (scientific ? FormatLength(pixel)
                       : units::Format(pixel, units::Dimension::Length, style));
}

wxString TrailLimitText(std::size_t steps, std::size_t budgetBytes)
{
    static const Unit kUnits[] = {
        {"bytes", 1.0}, {"KiB", 1024.0}, {"MiB", 1048576.0}, {"GiB", 1073741824.0}};
    const wxString budget = InLargestUnit(static_cast<double>(budgetBytes), kUnits, 1.0);
    return wxString::Format(steps == 1
                                ? _("Trails keep the last %zu step: the history may take %s")
                                : _("Trails keep the last %zu steps: the history may take %s"),
                            steps, budget);
}

wxString MergeText(const univers& after, const MergeReport& report, units::Style style)
{
    if (report.merges.empty())
        return wxString();
    const MergeReport::Pair last = report.merges.back();
    const int body = report.Follow(last.kept);
    wxString text = wxString::Format(_("Objects %d and %d merged"), last.kept, last.removed);
    // The range check keeps GetSystem within the universe as it stands after the merges; when it
    // fails, the text ends after the two numbers.
    if (body >= 0 && body < after.GetSystemNumber())
        text += _(" into ") + BodyTitle(after, body) + _(", now ") +
                units::Format(after.GetSystem(body).GetMass(), units::Dimension::Mass, style);
    // Cannot wrap below zero, because an empty report has already returned.
    const std::size_t others = report.merges.size() - 1;
    if (others > 0)
        text += wxString::Format(
            others == 1 ? _(" (and 1 more merge)") : _(" (and %zu more merges)"), others);
    return text;
}

void ClockPace::Ticked()
{
    // The slot still holds the count from kWindow periods ago, so it is cleared before it becomes
    // the current one.
    steps[static_cast<std::size_t>(next)] = 0;
    next = (next + 1) % kWindow;
    periods = std::min(periods + 1, kWindow + 1);
}

void ClockPace::Stepped()
{
    // Steps before the first tick belong to no period and are dropped. Adding kWindow keeps the
    // index from going negative: with next at 0 the current slot is 19.
    if (periods > 0)
        ++steps[static_cast<std::size_t>((next + kWindow - 1) % kWindow)];
}

void ClockPace::Reset()
{
    steps.fill(0);
    periods = 0;
    next = 0;
}

int ClockPace::Percent() const
{
    // The periods that are over: every one begun but the current.
    const int over = std::min(periods - 1, kWindow - 1);
    if (over < kLeast)
        return 100;
    int taken = 0;
    // k = 1 would be the current period, left out because its step may still come. A full window
    // thus sums 19 finished periods, and 12 steps in them give 1200 / 19 = 63, rounded down.
    for (int k = 2; k <= over + 1; ++k)
        taken += steps[static_cast<std::size_t>((next + kWindow - k) % kWindow)];
    return std::min(100, taken * 100 / over);
}

wxString ClockPaceText(int percent)
{
    return wxString::Format(_("Running at %d %% of real time"), percent);
}
