#ifndef PELASTRUM_VIEW2DWINDOW_H
#define PELASTRUM_VIEW2DWINDOW_H

#include <wx/window.h>

#include "framePainter.h"
#include "univArray.h"
#include "univers.h"

/// The plane view: draws the bound universe around its origin body, with
/// trails from a bounded history of snapshots. Child of the main window.
class view2DWindow : public wxWindow
{
public:
    /// Creates a 600 x 450 window named "2DWindow"; no universe bound yet.
    view2DWindow(wxWindow* parent, wxWindowID id);
    ~view2DWindow() override;

    /// Binds the universe to draw and record (not owned); history and origin untouched.
    void SetUnivers(univers* universe);
    /// Stores the origin body index as given, without a range check.
    void SetSystemOrigin(int csystemOrigin);
    /// The origin body index.
    int GetSystemOrigin() const;
    /// Zoom in by 2 (single precision).
    void ZoomX2();
    /// Zoom out by 2 (single precision).
    void UnZoomX2();
    /// Appends a deep copy of the bound universe to the history (at most 1001 kept).
    void Record();
    /// Empties the history.
    void ClearCache();
    /// Makes the parent's client size this view's minimum and maximum size.
    void OnResize();

    /// Scale of positions and radii, pixels per metre.
    float GetZoom() const;
    /// Everything a frame is drawn from besides the universe and history.
    const ViewSettings& GetSettings() const;
    /// The trace history, oldest snapshot first.
    const univArray& GetHistory() const;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    wxWindow* owner;           // the main window, whose client size is ours; not owned
    univers* m_univ = nullptr; // drawn and recorded; not owned
    univArray univData;        // trace history, oldest first
    ViewSettings settings;     // zoom, vector zoom, origin index, layer switches

    wxDECLARE_EVENT_TABLE();
};

#endif // PELASTRUM_VIEW2DWINDOW_H
