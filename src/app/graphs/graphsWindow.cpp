#include "graphsWindow.h"

#include <wx/accel.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "bodyReadout.h"
#include "commandIds.h"
#include "view2DWindow.h"

namespace
{
// The plots' area when the window opens, px: three panels of 230 px.
const wxSize kCanvasSize(640, 690);
// Gap between the main window and the Graphs window beside it, px.
constexpr int kGap = 8;

const wxColour kTotal(20, 20, 20);

// A value as plotted: one that is not finite leaves a gap.
double Plotted(double value)
{
    return std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}
const wxColour kKinetic(200, 50, 40);
const wxColour kPotential(40, 90, 200);
const wxColour kDrift(0, 130, 70);
const wxColour kDistance(130, 60, 160);
} // namespace

graphsWindow::graphsWindow(wxWindow* parent, Session& plotted)
    : wxFrame(parent, wxID_ANY, "Graphs"), session(plotted)
{
    wxPanel* top = new wxPanel(this);
    chooser = new wxSpinCtrl(top, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, 0, 0, 0);
    originText = new wxStaticText(top, wxID_ANY, wxEmptyString);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(top, wxID_ANY, _("Distance of Object")), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
    row->Add(chooser, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(originText, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);

    canvas = new wxWindow(top, wxID_ANY, wxDefaultPosition, kCanvasSize, wxFULL_REPAINT_ON_RESIZE);
    canvas->SetBackgroundStyle(wxBG_STYLE_PAINT); // the plots cover every pixel
    canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaintPlots(); });
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND);
    column->Add(canvas, 1, wxEXPAND);
    top->SetSizer(column);
    wxBoxSizer* whole = new wxBoxSizer(wxVERTICAL);
    whole->Add(top, 1, wxEXPAND);
    SetSizerAndFit(whole);

    chooser->Bind(wxEVT_SPINCTRL, &graphsWindow::OnBodyChosen, this);
    Bind(wxEVT_CHAR_HOOK, &graphsWindow::OnCharHook, this);
    // Ctrl+W and Escape close the window, as they close a tool window.
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'W', wxID_CLOSE},
                                 {wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE}};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);

    if (parent)
    {
        // To the right of the main window, moved left (over it) or up as far
        // as it takes to be whole on the main window's display.
        wxPoint at(parent->GetRect().GetRight() + kGap, parent->GetPosition().y);
        const int index = wxDisplay::GetFromWindow(parent);
        const wxRect screen =
            wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
        const wxSize size = GetSize();
        at.x = std::max(screen.x, std::min(at.x, screen.GetRight() + 1 - size.x));
        at.y = std::max(screen.y, std::min(at.y, screen.GetBottom() + 1 - size.y));
        SetPosition(at);
    }

    // The first body other than the origin, as a user comparing the two wants.
    const int count = session.GetUniverse().GetSystemNumber();
    const ViewOrigin& origin = session.GetOrigin();
    reference.body = count > 1 && !origin.centreOfMass && origin.body == 0 ? 1 : 0;
    Follow();
    // Every change of the session may move, add or drop points.
    sessionKey = session.Subscribe([this](const SessionChanged& c) {
        Follow();
        if (c.Has(SessionChanged::kUnits))
            canvas->Refresh(false); // the same points in other units
    });
}

graphsWindow::~graphsWindow()
{
    session.Unsubscribe(sessionKey);
}

void graphsWindow::Follow()
{
    reference.baseline = session.GetBaseline();
    reference.origin = session.GetOrigin();
    UpdateChooser();
    const History& history = session.GetHistory();
    if (series.Follow(history.GetSnapshots(), history.GetEnergies(), history.GetBaselines(),
                      reference))
        canvas->Refresh(false);
}

void graphsWindow::SetBody(int body)
{
    reference.body = std::clamp(body, chooser->GetMin(), chooser->GetMax());
    if (chooser->GetValue() != reference.body)
        chooser->SetValue(reference.body);
    Follow();
}

void graphsWindow::OnCharHook(wxKeyEvent& event)
{
    // With or without Shift, as in the main window.
    const int modifiers = event.GetModifiers() & ~wxMOD_SHIFT;
    int id = wxID_NONE;
    switch (modifiers == wxMOD_NONE ? event.GetKeyCode() : 0)
    {
    case 'R':
        id = ID_TIME_START;
        break;
    case 'P':
        id = ID_TIME_STOP;
        break;
    case 'S':
        id = ID_TIME_STEP;
        break;
    case 'L':
        id = ID_TIME_ACC;
        break;
    case 'K':
        id = ID_TIME_DEC;
        break;
    default:
        break;
    }
    if (id == wxID_NONE || GetParent() == nullptr)
    {
        event.Skip();
        return;
    }
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    GetParent()->ProcessWindowEvent(command);
}

void graphsWindow::OnBodyChosen(wxSpinEvent& event)
{
    SetBody(event.GetPosition());
}

void graphsWindow::UpdateChooser()
{
    const int count = session.GetUniverse().GetSystemNumber();
    const int last = std::max(0, count - 1);
    if (chooser->GetMax() != last)
        chooser->SetRange(0, last);
    reference.body = std::clamp(reference.body, 0, last);
    if (chooser->GetValue() != reference.body)
        chooser->SetValue(reference.body);
    chooser->Enable(count > 0);
    // A named body's name beside its number: "(Earth) from Object 0 (Sun)".
    const std::string& name =
        session.GetUniverse().GetBodies().GetName(static_cast<std::size_t>(reference.body));
    const wxString from = (name.empty() ? wxString() : "(" + wxString::FromUTF8(name) + ") ") +
                          wxString::Format(_("from %s"), OriginName());
    if (originText->GetLabel() != from)
        originText->SetLabel(from);
}

wxString graphsWindow::OriginName() const
{
    const ViewOrigin& origin = reference.origin;
    if (origin.OnCentreOfMass(session.GetUniverse()))
        return _("the centre of mass");
    return BodyTitle(session.GetUniverse(), origin.centreOfMass ? 0 : origin.body);
}

std::vector<GraphPlot> graphsWindow::Plots() const
{
    const std::size_t n = series.Count();
    std::vector<double> t(n), kinetic(n), potential(n), total(n), distance(n);
    std::vector<double> driftTimes, drift; // a gap (NaN) before each new segment
    driftTimes.reserve(n);
    drift.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const GraphSeries::Point& p = series[i];
        t[i] = p.time;
        // An infinite energy (bodies in one place) is a gap, not a value.
        kinetic[i] = Plotted(p.energy.kinetic);
        potential[i] = Plotted(p.energy.potential);
        total[i] = Plotted(p.energy.total);
        distance[i] = p.distance;
        if (p.segmentStart)
        {
            driftTimes.push_back(p.time);
            drift.push_back(std::numeric_limits<double>::quiet_NaN());
        }
        driftTimes.push_back(p.time);
        drift.push_back(p.drift);
    }
    const wxString nothingYet = _("No recorded steps yet: run the clock (R) or step (S)");

    GraphPlot energy(_("Energy"), "J");
    energy.SetTimes(t);
    energy.AddCurve({_("total"), kTotal, std::move(total)});
    energy.AddCurve({_("kinetic"), kKinetic, std::move(kinetic)});
    energy.AddCurve({_("potential"), kPotential, std::move(potential)});
    energy.SetEmptyNote(nothingYet);

    GraphPlot driftPlot(wxString::FromUTF8("Energy drift (E \xE2\x88\x92 E0) / |E0|"), "", true);
    driftPlot.SetTimes(driftTimes);
    driftPlot.AddCurve({_("drift"), kDrift, std::move(drift)});
    driftPlot.SetEmptyNote(n == 0 ? nothingYet
                                  : _("No drift: it needs two bodies with mass and E0 not 0"));

    // Distances in the unit the largest reads in (m under Scientific units).
    double farthest = 0.0;
    for (const double d : distance)
        if (std::isfinite(d))
            farthest = std::max(farthest, std::fabs(d));
    const units::Unit length =
        units::UnitFor(farthest, units::Dimension::Length, session.GetUnits());
    if (length.si != 1.0)
        for (double& d : distance)
            d /= length.si;
    GraphPlot distancePlot(wxString::Format(_("Distance of %s from %s"),
                                            BodyTitle(session.GetUniverse(), reference.body),
                                            OriginName()),
                           wxString::FromUTF8(length.symbol.data(), length.symbol.size()));
    distancePlot.SetTimes(std::move(t));
    distancePlot.AddCurve({_("distance"), kDistance, std::move(distance)});
    distancePlot.SetEmptyNote(
        n == 0 ? nothingYet
               : wxString::Format(_("Object %d is not in the recorded states"), reference.body));

    std::vector<GraphPlot> plots = {energy, driftPlot, distancePlot};
    for (GraphPlot& plot : plots)
        plot.SetCalendar(session.GetEpoch(), session.GetUnits());
    return plots;
}

void graphsWindow::PaintPlots(wxDC& dc, const wxSize& size) const
{
    const std::vector<GraphPlot> plots = Plots();
    const int h = size.y / static_cast<int>(plots.size());
    for (std::size_t k = 0; k < plots.size(); ++k)
    {
        const int y = static_cast<int>(k) * h;
        // The last panel takes the pixels the division leaves over.
        const int height = k + 1 == plots.size() ? size.y - y : h;
        plots[k].Paint(dc, wxRect(0, y, size.x, height));
    }
}

void graphsWindow::OnPaintPlots()
{
    wxPaintDC dc(canvas);
    PaintPlots(dc, canvas->GetClientSize());
}
