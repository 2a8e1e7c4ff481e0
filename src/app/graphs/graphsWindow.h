#ifndef PELASTRUM_GRAPHSWINDOW_H
#define PELASTRUM_GRAPHSWINDOW_H

#include <wx/frame.h>

#include <functional>
#include <vector>

#include "graphPlot.h"
#include "graphSeries.h"
#include "session.h"

class wxDC;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;

/// The Graphs window (View, Graphs): over the states the plane view has
/// recorded, the total, kinetic and potential energy (J), the relative energy
/// drift of the status bar against its E0, and the distance of a chosen body
/// from the view's origin (m), on three panels. Non-modal; a child of the
/// main window, destroyed with it.
///
/// It reads what it plots through its Source and follows it when told
/// (Follow): after each recorded step and each change, the frame calls
/// Follow, which works out only the points of new snapshots and asks for a
/// repaint; the plots are painted when the event loop gets to it.
class graphsWindow : public wxFrame
{
public:
    /// Builds the window titled "Graphs", not yet shown, beside parent
    /// (to its right), plotting session (not owned; it must outlive the
    /// window), which it listens to.
    graphsWindow(wxWindow* parent, Session& session);
    ~graphsWindow() override;

    /// Brings the plots in step with the source: new snapshots, a shortened or
    /// restarted history, a new E0, origin or body count. Repaints (later)
    /// only when something changed.
    void Follow();

    /// The body whose distance is plotted (the chooser's value).
    int GetBody() const { return reference.body; }
    /// Chooses the body whose distance is plotted, as the chooser would;
    /// clamped to the bodies there are.
    void SetBody(int body);
    /// The points behind the plots.
    const GraphSeries& GetSeries() const { return series; }

    /// The three plots as they are drawn now, top to bottom: energy, drift,
    /// distance.
    std::vector<GraphPlot> Plots() const;
    /// Paints the three plots stacked over an area of size from dc's top-left
    /// corner, as the window shows them.
    void PaintPlots(wxDC& dc, const wxSize& size) const;

private:
    void OnPaintPlots();
    void OnBodyChosen(wxSpinEvent& event);
    // The clock's keys (R, P, S, L, K), which the plots' hint tells the user
    // to press, go to the main window instead of the object-number box.
    void OnCharHook(wxKeyEvent& event);
    // The chooser's range and the origin's name, set only where they changed.
    void UpdateChooser();
    // "Object 3", "the centre of mass".
    wxString OriginName() const;

    Session& session;   // plotted; not owned
    int sessionKey = 0; // our subscription to session
    GraphSeries series;
    GraphSeries::Reference reference;   // E0, body and origin the series uses
    wxWindow* canvas = nullptr;         // the plots; child window
    wxSpinCtrl* chooser = nullptr;      // the body of the distance plot; child window
    wxStaticText* originText = nullptr; // "from Object 0"; child window
};

#endif // PELASTRUM_GRAPHSWINDOW_H
