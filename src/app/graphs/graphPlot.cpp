#include "graphPlot.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{
const wxColour kGrid(228, 228, 228);
const wxColour kFrame(150, 150, 150);
const wxColour kInk(60, 60, 60);

// The finite values of every curve, times sign for a log scale (sign 0: as
// they are).
std::vector<double> Values(const std::vector<GraphPlot::Curve>& curves, int sign)
{
    std::vector<double> out;
    for (const GraphPlot::Curve& c : curves)
        for (double v : c.y)
            if (std::isfinite(v))
                out.push_back(sign == 0 ? v : sign * v);
    return out;
}
// The time axis' title: its unit, or that its labels are dates.
wxString TimeTitle(bool dated, const GraphUnit& unit)
{
    return dated ? wxString("date (UTC)") : wxString("time (") + unit.name + ")";
}
} // namespace

GraphPlot::GraphPlot(const wxString& plotTitle, const wxString& valueUnit, bool logWhenHelps)
    : title(plotTitle), unit(valueUnit), logWhenItHelps(logWhenHelps)
{
}

wxRect GraphPlot::PlotArea(const wxRect& area)
{
    return wxRect(area.x + kLeft, area.y + kTop, std::max(1, area.width - kLeft - kRight),
                  std::max(1, area.height - kTop - kBottom));
}

GraphAxis GraphPlot::TimeAxis(GraphUnit* timeUnit) const
{
    double first = 0.0, last = 0.0;
    if (!times.empty())
    {
        const auto [lo, hi] = std::minmax_element(times.begin(), times.end());
        first = *lo;
        last = *hi;
    }
    const GraphUnit u = GraphAxis::TimeUnit(last - first);
    if (timeUnit)
        *timeUnit = u;
    return GraphAxis::Linear(first / u.size, last / u.size, false, true);
}

GraphAxis GraphPlot::ValueAxis(int* sign) const
{
    const std::vector<double> all = Values(curves, 0);
    const int s = logWhenItHelps ? GraphAxis::LogScaleSign(all) : 0;
    if (sign)
        *sign = s;
    const std::vector<double> shown = s == 0 ? all : Values(curves, s);
    if (shown.empty())
        return s == 0 ? GraphAxis::Linear(0.0, 1.0) : GraphAxis::Log(1.0, 10.0);
    const auto [lo, hi] = std::minmax_element(shown.begin(), shown.end());
    return s == 0 ? GraphAxis::Linear(*lo, *hi) : GraphAxis::Log(*lo, *hi);
}

wxString GraphPlot::TimeLabel(const GraphAxis& axis, double tick, const GraphUnit& timeUnit) const
{
    if (!calendar)
        return axis.Label(tick);
    const double span = (axis.High() - axis.Low()) * timeUnit.size;
    const units::DateParts parts =
        span < 2.0 * 86400.0 ? units::DateParts::TimeOnly : units::DateParts::DateOnly;
    return units::FormatDate(*calendar, tick * timeUnit.size, dateStyle, parts);
}

wxString GraphPlot::TitleText() const
{
    int sign = 0;
    const GraphAxis axis = ValueAxis(&sign);
    wxString text = title;
    if (sign > 0)
        text += ", log scale";
    else if (sign < 0)
        text += wxString::FromUTF8(", log scale of \xE2\x88\x92value"); // all negative
    wxString scaleAndUnit;
    if (axis.Exponent() != 0)
        scaleAndUnit = wxString::FromUTF8("\xC3\x97") + GraphAxis::PowerOfTen(axis.Exponent());
    if (!unit.empty())
        scaleAndUnit += (scaleAndUnit.empty() ? "" : " ") + unit;
    if (!scaleAndUnit.empty())
        text += " (" + scaleAndUnit + ")";
    return text;
}

void GraphPlot::Paint(wxDC& dc, const wxRect& area) const
{
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc)
        return;
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    gc->Clip(area.x, area.y, area.width, area.height);
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(*wxWHITE_BRUSH);
    gc->DrawRectangle(area.x, area.y, area.width, area.height);

    const wxRect plot = PlotArea(area);
    GraphUnit timeUnit{"s", 1.0};
    const GraphAxis xAxis = TimeAxis(&timeUnit);
    int sign = 0;
    const GraphAxis yAxis = ValueAxis(&sign);
    // Pixel coordinates of a time (s) and of a value; NaN where none.
    auto px = [&](double t) { return plot.x + xAxis.Fraction(t / timeUnit.size) * plot.width; };
    // of a value as the axis shows it (negated for a log scale of negatives)
    auto yOfShown = [&](double s) {
        return plot.GetBottom() + 1 - yAxis.Fraction(s) * plot.height;
    };
    auto py = [&](double v) { return yOfShown(sign == 0 ? v : sign * v); };

    wxFont font(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
    gc->SetFont(font, kInk);
    double tw = 0, th = 0;

    // Grid and tick labels.
    gc->SetPen(wxPen(kGrid, 1));
    for (double v : yAxis.Ticks())
    {
        const double y = std::round(yOfShown(v)) + 0.5;
        gc->StrokeLine(plot.x, y, plot.GetRight() + 1, y);
        const wxString label = yAxis.Label(v);
        gc->GetTextExtent(label, &tw, &th);
        gc->DrawText(label, plot.x - 6 - tw, y - th / 2);
    }
    for (double v : xAxis.Ticks())
    {
        const double x = std::round(plot.x + xAxis.Fraction(v) * plot.width) + 0.5;
        gc->StrokeLine(x, plot.y, x, plot.GetBottom() + 1);
        const wxString label = TimeLabel(xAxis, v, timeUnit);
        gc->GetTextExtent(label, &tw, &th);
        gc->DrawText(label, x - tw / 2, plot.GetBottom() + 5);
    }
    gc->SetPen(wxPen(kFrame, 1));
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    gc->DrawRectangle(plot.x + 0.5, plot.y + 0.5, plot.width, plot.height);

    // Titles: the quantity above, the time's unit under the right end.
    const wxString timeTitle = TimeTitle(calendar.has_value(), timeUnit);
    gc->GetTextExtent(timeTitle, &tw, &th);
    gc->DrawText(timeTitle, plot.GetRight() - tw, area.GetBottom() - th - 1);
    gc->SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Bold()), kInk);
    gc->DrawText(TitleText(), area.x + 8, area.y + 4);

    // The curves, inside the plot only.
    gc->ResetClip();
    gc->Clip(plot.x, plot.y, plot.width + 1, plot.height + 1);
    bool any = false;
    for (const Curve& c : curves)
    {
        wxGraphicsPath path = gc->CreatePath();
        const std::size_t n = std::min(c.y.size(), times.size());
        auto shown = [&](std::size_t i) {
            return std::isfinite(px(times[i])) && std::isfinite(py(c.y[i]));
        };
        bool inRun = false; // the previous point was drawn
        for (std::size_t i = 0; i < n; ++i)
        {
            if (!shown(i))
            {
                inRun = false;
                continue;
            }
            const double x = px(times[i]), y = py(c.y[i]);
            if (inRun)
                path.AddLineToPoint(x, y);
            else if (i + 1 < n && shown(i + 1))
                path.MoveToPoint(x, y);
            else
                path.AddCircle(x, y, 1.0); // a lone point shows as a dot
            inRun = true;
            any = true;
        }
        gc->SetPen(wxPen(c.colour, 2));
        gc->StrokePath(path);
    }

    gc->ResetClip();
    gc->SetFont(font, kInk);
    if (!any && !emptyNote.empty())
    {
        gc->GetTextExtent(emptyNote, &tw, &th);
        gc->DrawText(emptyNote, plot.x + (plot.width - tw) / 2, plot.y + (plot.height - th) / 2);
    }

    // Legend, in the plot's top right corner.
    if (curves.size() > 1)
    {
        double widest = 0;
        for (const Curve& c : curves)
        {
            gc->GetTextExtent(c.name, &tw, &th);
            widest = std::max(widest, tw);
        }
        const double rowH = th + 2;
        const double boxW = widest + 34, boxH = rowH * static_cast<double>(curves.size()) + 6;
        const double bx = plot.GetRight() - boxW - 6, by = plot.y + 6;
        gc->SetPen(wxPen(kFrame, 1));
        gc->SetBrush(wxBrush(wxColour(255, 255, 255, 220)));
        gc->DrawRectangle(bx + 0.5, by + 0.5, boxW, boxH);
        for (std::size_t k = 0; k < curves.size(); ++k)
        {
            const double y = by + 3 + rowH * static_cast<double>(k) + rowH / 2;
            gc->SetPen(wxPen(curves[k].colour, 2));
            gc->StrokeLine(bx + 6, y, bx + 24, y);
            gc->DrawText(curves[k].name, bx + 28, y - th / 2);
        }
    }
}
