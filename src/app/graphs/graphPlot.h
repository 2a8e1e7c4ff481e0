#ifndef PELASTRUM_GRAPHPLOT_H
#define PELASTRUM_GRAPHPLOT_H

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <optional>
#include <vector>

#include "calendarDate.h"
#include "graphAxis.h"

class wxDC;

/// One panel of the Graphs window as data: a title, the times of the points
/// (s) and one or more curves over them that share a y axis, with a legend
/// when there are several. Paint draws it with the toolkit's graphics
/// context, antialiased, onto any wxDC (a window's or a memory bitmap's).
/// A plain value; it owns copies of its numbers.
class GraphPlot
{
public:
    /// One line of the plot: its legend text, colour and one value per time
    /// (NaN or infinite values leave a gap).
    struct Curve
    {
        wxString name;
        wxColour colour;
        std::vector<double> y;
    };

    /// Margins around the curves within a plot's area, px: room for the
    /// title above, tick labels left and below.
    static constexpr int kLeft = 66, kRight = 14, kTop = 24, kBottom = 34;

    /// title: the quantity, shown above the plot ("Energy"); unit: the unit
    /// of its values ("J", "m"; empty for a ratio); logWhenItHelps: a log
    /// scale when GraphAxis::LogScaleSign says the values read better on one
    /// (of their magnitudes, when all are negative).
    GraphPlot(const wxString& title, const wxString& unit, bool logWhenItHelps = false);

    /// Labels the time axis with calendar dates (UTC, as style writes them)
    /// for a universe whose time 0 s is epoch; plain times without one.
    void SetCalendar(const std::optional<units::Epoch>& epoch, units::Style style)
    {
        calendar = epoch;
        dateStyle = style;
    }
    /// The label of axis' tick at tick (in timeUnit): under a calendar the date,
    /// or the time of day when the axis spans less than two days; else the
    /// number.
    wxString TimeLabel(const GraphAxis& axis, double tick, const GraphUnit& timeUnit) const;
    /// The times of the points, s; every curve has one value per time.
    void SetTimes(std::vector<double> seconds) { times = std::move(seconds); }
    void AddCurve(Curve curve) { curves.push_back(std::move(curve)); }
    /// The curves, in the order they are drawn (the last on top).
    const std::vector<Curve>& Curves() const { return curves; }
    /// What the plot says in its middle when no curve has a value to show.
    void SetEmptyNote(const wxString& note) { emptyNote = note; }

    /// The axes the plot is drawn with, worked out from its numbers: time in
    /// the unit GraphAxis::TimeUnit chooses (its size in timeUnit when given).
    GraphAxis TimeAxis(GraphUnit* timeUnit = nullptr) const;
    /// The value axis; sign (when given) is 1 or -1 for a log scale of the
    /// values or of their negatives, 0 for a linear scale.
    GraphAxis ValueAxis(int* sign = nullptr) const;
    /// The title as drawn: the quantity, the scale and the unit
    /// ("Energy, ×10^33 J", "Relative energy drift, log scale").
    wxString TitleText() const;
    /// Where the curves go within area, px.
    static wxRect PlotArea(const wxRect& area);

    /// Paints the plot over area of dc (white background, grid, ticks and
    /// labels, curves, legend), clipped to area; the dc's pen, brush and
    /// font are left as they were.
    void Paint(wxDC& dc, const wxRect& area) const;

private:
    wxString title;
    wxString unit;
    bool logWhenItHelps;
    wxString emptyNote;
    std::optional<units::Epoch> calendar;
    units::Style dateStyle = units::Style::Scientific;
    std::vector<double> times; // s
    std::vector<Curve> curves;
};

#endif // PELASTRUM_GRAPHPLOT_H
