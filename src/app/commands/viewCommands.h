#ifndef PELASTRUM_VIEWCOMMANDS_H
#define PELASTRUM_VIEWCOMMANDS_H

// The View menu: zoom, origin, Fit All and the Graphs window.

#include <wx/event.h>
#include <wx/weakref.h>

#include "commandContext.h"
#include "graphsWindow.h"

/// The View menu's commands and the wheel's zoom, bound on the main window.
class ViewCommands : public wxEvtHandler
{
public:
    explicit ViewCommands(const CommandContext& context);

    /// The Graphs window while it is open, else null (a child of the main window).
    graphsWindow* GetGraphs() const { return graphs.get(); }

private:
    void OnZoom(wxCommandEvent& event);
    void OnUnZoom(wxCommandEvent& event);
    // A notch of the wheel: zoom in or out about the pointer.
    void OnWheelZoom(wxCommandEvent& event);
    void OnChangeOrigin(wxCommandEvent& event);
    void OnCentreOfMass(wxCommandEvent& event);
    void OnFitAll(wxCommandEvent& event);
    // The opening zoom and step, centred on body 0; the trails stay.
    void OnResetView(wxCommandEvent& event);
    // Opens the Graphs window beside the main window, or raises it when open.
    void OnGraphs(wxCommandEvent& event);
    // The scale changed: the status bar says so and the view repaints.
    void Rescaled();

    CommandContext ctx;
    wxWeakRef<graphsWindow> graphs; // the Graphs window while open
};

#endif // PELASTRUM_VIEWCOMMANDS_H
