#ifndef PELASTRUM_INSPECTORDOCK_H
#define PELASTRUM_INSPECTORDOCK_H

// View, Inspector and View, Labels: the inspector's panel docked on the
// right of the plane view, opened and closed, its width dragged at its left
// edge, and whether it is open kept in the configuration file.

#include <wx/event.h>
#include <wx/gdicmn.h>

#include "commandContext.h"

class InspectorPanel;
class wxWindow;

/// The main window's inspector commands, bound on it. Closed at start
/// unless the configuration says it was open when the program last ran.
/// Opening widens the window by the panel's width (the view keeps its
/// size); closing gives the window back its size, and the view its pixels.
class InspectorDock : public wxEvtHandler
{
public:
    /// Width of the panel when first opened, px.
    static constexpr int kDefaultWidth = 480;
    /// The narrowest the panel and the view may be dragged, px.
    static constexpr int kMinWidth = 200;

    explicit InspectorDock(const CommandContext& context);

    /// Whether the panel is open.
    bool IsOpen() const { return panel != nullptr; }
    /// The panel while open, else null (a child of the main window).
    InspectorPanel* GetPanel() const { return panel; }
    /// Opens the panel (nothing when open) or closes it (nothing when
    /// closed); remembered in the configuration file when remember is set.
    void Open(bool remember = true);
    void Close(bool remember = true);
    /// Makes the panel width px wide (at least kMinWidth), the view taking
    /// the rest of the window's width; as a drag of the panel's edge does.
    void SetWidth(int px);
    /// The panel's width, px.
    int GetWidth() const { return width; }

private:
    void OnInspector(wxCommandEvent& event);
    void OnLabels(wxCommandEvent& event);
    void OnPickCentre(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    // The sash at the panel's left edge.
    void OnSashDown(wxMouseEvent& event);
    void OnSashMotion(wxMouseEvent& event);
    void OnSashUp(wxMouseEvent& event);
    // The view and the panel take their widths anew.
    void Relayout();

    CommandContext ctx;
    InspectorPanel* panel = nullptr; // child of the main window while open
    wxWindow* sash = nullptr;        // child of the main window while open
    int width = kDefaultWidth;       // px, the panel's and its sash's
    wxSize minBefore;                // the window's minimum size before opening
    int dragFrom = -1;               // screen x where a sash drag began; -1 for none
    int widthFrom = 0;               // the width when it began
};

#endif // PELASTRUM_INSPECTORDOCK_H
